#pragma once

#include <QString>
#include <QtGlobal>

namespace shared {

// A stable number for a text, over its UTF-16 code units: Jenkins'
// one-at-a-time hash in unsigned 32-bit arithmetic, kept to its low 30 bits,
// and 1 in place of 0. "abc" gives 756227931, the empty text 1. Screens pick
// a badge colour with it (the hash modulo the palette's size).
quint32 textHash(const QString& text);

// What counts of a word when its initial is taken.
enum class InitialsOf {
    anyCharacter,
    // Letters and digits of any script: a word of punctuation only is dropped.
    lettersAndDigits,
};

// The initials of a name: the first user-perceived character of each of its
// first two words (words split at runs of white space), upper-cased and
// joined; one letter for a one-word name, none for a blank one.
QString twoInitials(const QString& name, InitialsOf of = InitialsOf::anyCharacter);

}  // namespace shared
