#pragma once

#include <QString>

#include "shared/framework/rx.h"

namespace shared {

// What the composer holds: its text and the selection (start == end for a caret).
struct ComposerValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const ComposerValue&) const = default;
};

// The composer's text as the chat's controller sees it: an observable value
// that tells its listeners on every change, of the text or of the selection
// alone.
class ComposerTextController {
public:
    const ComposerValue& value() const { return m_value.value(); }
    const QString& text() const { return m_value.value().text; }

    void setValue(ComposerValue value) { m_value.set(std::move(value)); }
    // The text with the caret at its end.
    void setText(const QString& text) { setValue({text, int(text.size()), int(text.size())}); }
    void clear() { setText(QString()); }

    [[nodiscard]] common::Subscription listen(std::function<void(const ComposerValue&)> onChange,
                                              QObject* context = nullptr) const {
        return m_value.listen(std::move(onChange), context);
    }

private:
    Rx<ComposerValue> m_value;
};

}  // namespace shared
