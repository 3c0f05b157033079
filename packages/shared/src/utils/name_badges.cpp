/*
 * Computes a repeatable nonzero number from a text, and up to two upper-case initials from a name.
 */
#include "shared/utils/name_badges.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace shared {

quint32 textHash(const QString& text) {
    quint32 h = 0;
    for (const QChar unit : text) {
        h += unit.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    // Keeps 30 bits and turns 0 into 1, so the result lies between 1 and 0x3FFFFFFF.
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1 : h;
}

QString twoInitials(const QString& name, InitialsOf of) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression others(QStringLiteral("[^\\p{L}\\p{M}\\p{Nd}]"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    if (of == InitialsOf::lettersAndDigits) {
        for (QString& word : words) word.remove(others);
        // Words made only of signs are empty by now and would use up a place: "- Ann Lee" gives
        // AL.
        words.removeAll(QString());
    }
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        const QString& word = words[i];
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
        // A grapheme may span several QChars, as a letter with a combining mark does; cutting
        // after one QChar could split it.
        const qsizetype end = graphemes.toNextBoundary();
        initials += word.left(end > 0 ? end : word.size()).toUpper();
    }
    return initials;
}

}  // namespace shared
