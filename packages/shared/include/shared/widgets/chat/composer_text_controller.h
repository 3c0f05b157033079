#pragma once

#include <QString>

#include "shared/framework/rx.h"

namespace shared {

// What the composer holds: its text, the selection (base and extent offsets,
// equal for a caret, both -1 when there is none) and the input method's
// composing range (both -1 when nothing is being composed). Positions count
// UTF-16 code units.
struct ComposerValue {
    QString text;
    int selectionStart = 0;  // the base offset
    int selectionEnd = 0;    // the extent offset
    int composingStart = -1;
    int composingEnd = -1;

    bool hasSelection() const { return selectionStart >= 0 && selectionEnd >= 0; }
    bool isCollapsed() const { return hasSelection() && selectionStart == selectionEnd; }
    bool isComposing() const { return composingStart >= 0 && composingEnd >= composingStart; }
    // The text with a collapsed caret at `caret`.
    static ComposerValue collapsed(QString text, int caret) { return {std::move(text), caret, caret}; }

    bool operator==(const ComposerValue&) const = default;
};

// How a stretch of the composer's text is drawn: as written, as a link's
// label (the link style), or hidden ("[" and "](address)": kept in the text
// and in the caret arithmetic, but taking no visible room).
struct ComposerSpan {
    enum class Kind { plain, link, hidden };
    int start = 0;
    int length = 0;
    Kind kind = Kind::plain;

    bool operator==(const ComposerSpan&) const = default;
};

// The composer's text as the chat's controller sees it: an observable value
// that tells its listeners on every change, of the text or of the selection
// alone. The text may hold markdown links "[label](address)"; every value
// stored goes through _keepLinksWhole, so a link is never cut.
class ComposerTextController {
public:
    const ComposerValue& value() const { return m_value.value(); }
    const QString& text() const { return m_value.value().text; }

    void setValue(ComposerValue value) { m_value.set(_keepLinksWhole(m_value.value(), std::move(value))); }
    // The text with the caret at its end.
    void setText(const QString& text) { setValue(ComposerValue::collapsed(text, int(text.size()))); }
    void clear() { setText(QString()); }

    [[nodiscard]] common::Subscription listen(std::function<void(const ComposerValue&)> onChange,
                                              QObject* context = nullptr) const {
        return m_value.listen(std::move(onChange), context);
    }

    // The value to store in place of `next` after `old`: a deletion that
    // touches a link's "[" or its hidden part ("]", the address and ")")
    // removes the whole link and leaves the caret where "[" was; a collapsed
    // caret inside the hidden part moves past the link, or to the end of the
    // label when the caret moved left. Anything else is stored as it is.
    static ComposerValue _keepLinksWhole(const ComposerValue& old, const ComposerValue& next);

    // How the text field draws `value`: one plain span for a text without
    // links, or while an input method composes (`withComposing` and a valid
    // composing range: the raw text shows); otherwise the text around each
    // link plain, its "[" hidden, its label as a link, and from "]" to the
    // link's end hidden.
    static QList<ComposerSpan> displaySpans(const ComposerValue& value, bool withComposing = true);
    QList<ComposerSpan> displaySpans(bool withComposing = true) const { return displaySpans(value(), withComposing); }

private:
    Rx<ComposerValue> m_value;
};

}  // namespace shared
