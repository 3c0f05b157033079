#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

namespace tessival {

// Whether the multi-window system writes its diagnostic log.
struct LogParams {
    bool enabled = false;
};

// The multi-window system's structured log of its decisions: one entry per
// call with a level letter, a scope, a message and fields. Off by default; a
// switched-off log writes nothing.
class TslLog {
public:
    struct Entry {
        char level;  // 'I', 'W' or 'E'
        QString scope;
        QString message;
        QVariantMap fields;
    };
    using Sink = void (*)(const Entry& entry);

    static TslLog& instance();  // process-wide: every window writes to the one log

    void configure(LogParams params) { m_params = params; }
    const LogParams& params() const { return m_params; }

    void info(const QString& scope, const QString& message, const QVariantMap& fields = {});
    void warn(const QString& scope, const QString& message, const QVariantMap& fields = {});
    void error(const QString& scope, const QString& message, const QVariantMap& fields = {});
    // Logs view ids and reports impossible ones (a creation error code, a
    // negative real id, a public id below 1) as errors.
    void ids(const QString& scope, const QString& message, qint64 realId, std::optional<qint64> publicId = {},
             std::optional<qint64> shift = {}, const QVariantMap& extra = {});

    // Where entries go; the console when none is set (tests catch them here).
    void setSink(Sink sink) { m_sink = sink; }
    // The console line of one entry: "I [scope] message key=value ...".
    static QString format(const Entry& entry);

private:
    void write(char level, const QString& scope, const QString& message, const QVariantMap& fields);

    LogParams m_params;
    Sink m_sink = nullptr;
};

}  // namespace tessival
