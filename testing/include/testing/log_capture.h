/*
 * Swaps the log sink for one that appends to a list and restores the earlier sink at destruction,
 * so nested captures must end in reverse order.
 */
#pragma once

#include <QStringList>

#include "common/logger.h"

namespace testing_support {

// Collects every console log line while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds `this`, so it must be replaced before the object dies.
        m_previous = common::setLogSink([this](const QString& line) { m_lines << line; });
    }
    ~LogCapture() { common::setLogSink(std::move(m_previous)); }

    const QStringList& lines() const { return m_lines; }
    QString all() const { return m_lines.join(u'\n'); }
    // Searches the joined lines, so `text` may span a line break.
    bool contains(const QString& text) const { return all().contains(text); }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
    common::LogSink m_previous;
};

}  // namespace testing_support
