#pragma once

#include <functional>

#include <QList>
#include <QString>

// Scans of mail HTML that stay linear in the length of the text, whatever
// the text holds: every search goes forward from where the last one ended,
// so a run of unclosed tags costs no more than the text itself.
namespace mail_domain {

// The first '>' at or after a position. Positions asked for only grow between
// two edits, so the search never goes over the same text twice.
class MailNextClose {
public:
    explicit MailNextClose(const QString& text) : m_text(text) {}
    qsizetype from(qsizetype position);

private:
    const QString& m_text;
    qsizetype m_from = 0;
    qsizetype m_found = -2;  // -2: not searched yet; -1: none
};

class MailHtmlScan {
public:
    // What a match function says when nothing starts at a position nor later.
    static constexpr qsizetype kNoMoreMatches = -2;

    // Whether `word` stands at `at`, in any letter case.
    static bool startsWithAt(const QString& text, qsizetype at, QLatin1String word);

    // Every match that starts at a "<" replaced by what `replacementAt` gives
    // for it, left to right without overlap. `matchAt` gives the end (one
    // past) of the match that starts at a position, -1 when none does, or
    // kNoMoreMatches.
    static QString replaceAtTags(const QString& text, const std::function<qsizetype(qsizetype)>& matchAt,
                                 const std::function<QString(qsizetype start, qsizetype end)>& replacementAt);

    // Each element of one of `names` with its content: from an opening tag
    // ("<style" and any characters up to the first ">", so "<header …>" too
    // for "head") to the nearest closing tag of the same name, in any letter
    // case. An opening tag without one stays.
    static QString withoutElements(const QString& text, const QList<QLatin1String>& names);

    // Each comment "<!--" … "-->" taken out; an unclosed one stays.
    static QString withoutComments(const QString& text);
};

}  // namespace mail_domain
