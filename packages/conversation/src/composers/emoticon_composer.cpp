/*
 * Turns a typed emoticon into its emoji when a blank is typed after it, and turns it back if the
 * next edit is a backspace. onChanged compares the field's text with the text of the previous
 * call, so it must see each change in order. Three remembered values link the calls: the last
 * text, the last replacement and the place of the last undo.
 */
#include "conversation/composers/emoticon_composer.h"

#include <QHash>

namespace conversation {

namespace {

// Lookup is exact and case-sensitive, so variants such as :P and :p have entries of their own.
const QHash<QString, QString>& emoticonTable() {
    static const QHash<QString, QString> table{
        {QStringLiteral(":)"), QStringLiteral("\U0001F642")}, {QStringLiteral(":-)"), QStringLiteral("\U0001F642")},
        {QStringLiteral(":D"), QStringLiteral("\U0001F603")}, {QStringLiteral(":-D"), QStringLiteral("\U0001F603")},
        {QStringLiteral(";)"), QStringLiteral("\U0001F609")}, {QStringLiteral(";-)"), QStringLiteral("\U0001F609")},
        {QStringLiteral(":("), QStringLiteral("\U0001F641")}, {QStringLiteral(":-("), QStringLiteral("\U0001F641")},
        {QStringLiteral(":P"), QStringLiteral("\U0001F61B")}, {QStringLiteral(":-P"), QStringLiteral("\U0001F61B")},
        {QStringLiteral(":p"), QStringLiteral("\U0001F61B")}, {QStringLiteral(":O"), QStringLiteral("\U0001F62E")},
        {QStringLiteral(":o"), QStringLiteral("\U0001F62E")}, {QStringLiteral("<3"), QStringLiteral("\u2764\uFE0F")},
        {QStringLiteral("XD"), QStringLiteral("\U0001F606")}, {QStringLiteral("xD"), QStringLiteral("\U0001F606")},
    };
    return table;
}

// The removal of the one unit at `at` from `longer` gives `shorter`.
bool removingUnitGives(const QString& longer, qsizetype at, const QString& shorter) {
    // Units are UTF-16 units. The size and range tests come first, then the parts before and after
    // `at` are compared: removing unit 1 from abc gives ac.
    return longer.size() == shorter.size() + 1 && at >= 0 && at < longer.size() &&
           QStringView(longer).left(at) == QStringView(shorter).left(at) &&
           QStringView(longer).mid(at + 1) == QStringView(shorter).mid(at);
}

// What `\s` matches: the ASCII blanks.
bool isBlankUnit(QChar c) { return c == u' ' || (c.unicode() >= 9 && c.unicode() <= 13); }

}  // namespace

const QRegularExpression& EmoticonComposer::_whitespace() {
    static const QRegularExpression pattern(QStringLiteral("\\s"));
    return pattern;
}

std::optional<QString> EmoticonComposer::emojiOf(const QString& emoticon) {
    const auto it = emoticonTable().constFind(emoticon);
    if (it == emoticonTable().constEnd()) return std::nullopt;
    return it.value();
}

// Returns true if it rewrote the field. Typing a blank after "hi :)" gives "hi :) " with the caret
// at 6; the token starts at 3, the emoji takes two units, and the caret is again put at 3 + 2 + 1
// = 6.
bool EmoticonComposer::onChanged(shared::ComposerTextController& field) {
    const QString previous = lastText;
    const shared::ComposerValue value = field.value();
    const QString& text = value.text;
    lastText = text;
    const int caret = value.selectionStart;
    // A selection or a caret at the very start cannot follow a typed blank or the backspace that
    // undoes one.
    if (!value.isCollapsed() || caret <= 0 || caret > text.size()) return false;

    // Taken and cleared at once, so only the first edit that gets this far can undo the
    // replacement.
    const std::optional<Replacement> replacement = std::exchange(lastReplacement, std::nullopt);
    if (replacement) {
        const int end = replacement->start + int(replacement->emoji.size());
        // True when the blank right after the emoji was just deleted and the emoji itself is
        // intact. In the example the emoji starts at 3 and ends at 5, so the caret must be at 5.
        if (caret == end && removingUnitGives(previous, caret, text) &&
            QStringView(text).mid(replacement->start, caret - replacement->start) == replacement->emoji) {
            // Remembered so that the next blank typed after the restored emoticon does not convert
            // it again.
            undoneAt = replacement->start;
            const QString restored = text.left(replacement->start) + replacement->emoticon + text.mid(caret);
            _write(field, restored, replacement->start + int(replacement->emoticon.size()));
            return true;
        }
    }

    const int space = caret - 1;
    // Only a single inserted unit counts, so pasted text of several units is not converted.
    if (!removingUnitGives(text, space, previous)) return false;
    if (!_whitespace().match(QStringView(text).mid(space, 1)).hasMatch()) return false;
    int tokenStart = space;
    while (tokenStart > 0 && !isBlankUnit(text.at(tokenStart - 1))) --tokenStart;
    // Cleared by the next typed blank whether or not it matches, so an undo holds back one
    // conversion at most. An empty value never equals a position.
    if (std::exchange(undoneAt, std::nullopt) == tokenStart) return false;
    const QString token = text.mid(tokenStart, space - tokenStart);
    const std::optional<QString> emoji = emojiOf(token);
    if (!emoji) return false;
    const QString replaced = text.left(tokenStart) + *emoji + text.mid(space);
    _write(field, replaced, tokenStart + int(emoji->size()) + 1);
    // Kept after the write: the write's own change must not consume it.
    lastReplacement = Replacement{*emoji, token, tokenStart};
    return true;
}

void EmoticonComposer::_write(shared::ComposerTextController& field, const QString& text, int caret) {
    // Set before the field is written. If the write leads back into onChanged, the previous and
    // the new text are equal there and nothing is converted.
    lastText = text;
    field.setValue(shared::ComposerValue::collapsed(text, caret));
}

}  // namespace conversation
