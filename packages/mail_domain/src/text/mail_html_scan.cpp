/*
 * Removes elements and comments from mail HTML by copying the stretches between matches into a new
 * string. Element removal supplies a match function to the general tag replacer and remembers
 * earlier search results, so repeated openers do not trigger repeated scans. Comment removal runs
 * its own simpler loop.
 */
#include "mail_domain/text/mail_html_scan.h"

namespace mail_domain {

qsizetype MailNextClose::from(qsizetype position) {
    // A found '>' still answers for a position between the last search start and itself, and -1
    // holds for later positions too. A position before m_from searches anew.
    if (m_found != -2 && (m_found == -1 || m_found >= position) && position >= m_from) return m_found;
    m_from = position;
    m_found = m_text.indexOf(u'>', position);
    return m_found;
}

bool MailHtmlScan::startsWithAt(const QString& text, qsizetype at, QLatin1String word) {
    // Near the end of the text mid gives a shorter piece, which compares unequal and is not read
    // past the end.
    return QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

QString MailHtmlScan::replaceAtTags(const QString& text, const std::function<qsizetype(qsizetype)>& matchAt,
                                    const std::function<QString(qsizetype, qsizetype)>& replacementAt) {
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0;) {
        // A match's end must lie past `at`, otherwise the loop would find the same "<" again.
        const qsizetype end = matchAt(at);
        if (end == kNoMoreMatches) break;
        if (end < 0) {
            at = text.indexOf(u'<', at + 1);
            continue;
        }
        out += QStringView(text).mid(copied, at - copied);
        out += replacementAt(at, end);
        copied = end;
        at = text.indexOf(u'<', end);
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString MailHtmlScan::withoutElements(const QString& text, const QList<QLatin1String>& names) {
    struct Closer {
        QString tag;
        qsizetype searchedFrom = -1;
        qsizetype found = -1;
    };
    QList<Closer> closers;
    for (const QLatin1String& name : names) closers.append({QStringLiteral("</") + name + u'>'});
    MailNextClose nextClose(text);
    return replaceAtTags(
        text,
        [&](qsizetype at) -> qsizetype {
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (!startsWithAt(text, at + 1, names[i])) continue;
                const qsizetype openEnd = nextClose.from(at + 1 + names[i].size());
                if (openEnd < 0) return kNoMoreMatches;  // no ">" later: no opening tag either
                Closer& closer = closers[i];
                // The nearest closer at or after a later start is the one found
                // before, unless that lies before the start.
                if (closer.searchedFrom < 0 || (closer.found >= 0 && closer.found <= openEnd)) {
                    // A search that found nothing is not repeated. In "<style>a<style>b</style>c"
                    // the first opener ends at 6 and its closer starts at 16, so the match ends at
                    // 24 and only "c" remains.
                    closer.searchedFrom = openEnd + 1;
                    closer.found = text.indexOf(closer.tag, openEnd + 1, Qt::CaseInsensitive);
                }
                // The first listed name that fits decides; later names are not tried at this
                // position.
                return closer.found >= 0 ? closer.found + closer.tag.size() : -1;
            }
            return -1;
        },
        [](qsizetype, qsizetype) { return QString(); });
}

QString MailHtmlScan::withoutComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(QLatin1String("<!--")); at >= 0;) {
        // The search starts past the opener, so its own dashes cannot count towards the end.
        // "a<!--b-->c" closes at 6, copying resumes at 9, and "ac" results.
        const qsizetype close = text.indexOf(QLatin1String("-->"), at + 4);
        if (close < 0) break;  // no end later: no comment from here on
        out += QStringView(text).mid(copied, at - copied);
        copied = close + 3;
        at = text.indexOf(QLatin1String("<!--"), copied);
    }
    out += QStringView(text).mid(copied);
    return out;
}

}  // namespace mail_domain
