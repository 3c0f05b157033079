#include "mail_data/repositories/mail_bodies.h"
#include "mail_data/sources/jmap_field.h"

#include <array>
#include <functional>

#include <QRegularExpression>

namespace mail_data {

using common::Json;

namespace {

// The first '>' at or after a position. Positions asked for only grow between
// two edits, so the search never goes over the same text twice.
class NextClose {
public:
    explicit NextClose(const QString& text) : m_text(text) {}
    qsizetype from(qsizetype position) {
        if (m_found != -2 && (m_found == -1 || m_found >= position) && position >= m_from) return m_found;
        m_from = position;
        m_found = m_text.indexOf(u'>', position);
        return m_found;
    }

private:
    const QString& m_text;
    qsizetype m_from = 0;
    qsizetype m_found = -2;  // -2: not searched yet; -1: none
};

bool startsWithAt(const QString& text, qsizetype at, QLatin1String word) {
    return QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// What a match function says when nothing starts at a position nor later.
constexpr qsizetype kNoMoreMatches = -2;

// Every match that starts at a "<" replaced by `replacement`, left to right
// without overlap. `matchAt` gives the end (one past) of the match that
// starts at a position, -1 when none does, or kNoMoreMatches.
QString replaceAtTags(const QString& text, const QString& replacement,
                      const std::function<qsizetype(qsizetype)>& matchAt) {
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0;) {
        const qsizetype end = matchAt(at);
        if (end == kNoMoreMatches) break;
        if (end < 0) {
            at = text.indexOf(u'<', at + 1);
            continue;
        }
        out += QStringView(text).mid(copied, at - copied);
        out += replacement;
        copied = end;
        at = text.indexOf(u'<', end);
    }
    out += QStringView(text).mid(copied);
    return out;
}

// Each script, style or head element with its content: from an opening tag
// ("<style" and any characters up to the first ">", so "<header …>" too) to
// the nearest closing tag of the same name. An opening tag without one stays.
QString withoutHiddenElements(const QString& text) {
    static const std::array<QLatin1String, 3> names = {QLatin1String("script"), QLatin1String("style"),
                                                       QLatin1String("head")};
    struct Closer {
        QString tag;
        qsizetype searchedFrom = -1;
        qsizetype found = -1;
    };
    std::array<Closer, 3> closers;
    for (size_t i = 0; i < names.size(); ++i) closers[i].tag = QStringLiteral("</") + names[i] + u'>';
    NextClose nextClose(text);
    return replaceAtTags(text, QString(), [&](qsizetype at) -> qsizetype {
        for (size_t i = 0; i < names.size(); ++i) {
            if (!startsWithAt(text, at + 1, names[i])) continue;
            const qsizetype openEnd = nextClose.from(at + 1 + names[i].size());
            if (openEnd < 0) return kNoMoreMatches;  // no ">" later: no opening tag either
            Closer& closer = closers[i];
            // The nearest closer at or after a later start is the one found
            // before, unless that lies before the start.
            if (closer.searchedFrom < 0 || (closer.found >= 0 && closer.found <= openEnd)) {
                closer.searchedFrom = openEnd + 1;
                closer.found = text.indexOf(closer.tag, openEnd + 1, Qt::CaseInsensitive);
            }
            return closer.found >= 0 ? closer.found + closer.tag.size() : -1;
        }
        return -1;
    });
}

// Tags that start with `prefix` (letter case ignored) and run to the first
// ">", each replaced by `replacement`; with an empty prefix every tag of at
// least one character between "<" and ">".
QString replaceTags(const QString& text, QLatin1String prefix, const QString& replacement) {
    NextClose nextClose(text);
    return replaceAtTags(text, replacement, [&](qsizetype at) -> qsizetype {
        const qsizetype from = at + 1 + prefix.size();
        // "<>" is no tag: at least one character stands between the two.
        const bool named =
            prefix.isEmpty() ? at + 1 < text.size() && text[at + 1] != u'>' : startsWithAt(text, at + 1, prefix);
        if (!named) return -1;
        const qsizetype end = nextClose.from(prefix.isEmpty() ? from + 1 : from);
        return end < 0 ? kNoMoreMatches : end + 1;  // no ">" after this: nothing later matches either
    });
}

QString decimalReferences(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype copied = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(copied, match.capturedStart() - copied);
        bool ok = false;
        const qulonglong code = match.capturedView(1).toULongLong(&ok);
        if (ok && code <= 0x10FFFF) {
            const char32_t c = char32_t(code);
            out += QString::fromUcs4(&c, 1);
        } else {
            out += u' ';
        }
        copied = match.capturedEnd();
    }
    out += QStringView(text).mid(copied);
    return out;
}

// Each line with its runs of blanks and tabs made one blank, trimmed (of
// every white space, as QString::trimmed does).
QString foldedLines(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        QString line;
        line.reserve(end - start);
        bool blank = false;
        for (qsizetype i = start; i < end; ++i) {
            const QChar c = text[i];
            if (c == u' ' || c == u'\t') {
                blank = true;
                continue;
            }
            if (blank) line += u' ';
            blank = false;
            line += c;
        }
        if (blank) line += u' ';
        out += line.trimmed();
        if (end < text.size()) out += u'\n';
        start = end + 1;
    }
    return out;
}

// The joined texts of the parts of `list` that name a body value.
QString joinParts(const Json& email, const char* list, bool htmlAsText) {
    const Json& values = jmapField(email, "bodyValues");
    const Json& parts = jmapField(email, list);
    QStringList texts;
    if (!parts.is_array() || !values.is_object()) return {};
    for (const Json& part : parts) {
        if (!part.is_object()) continue;
        const Json& partId = jmapField(part, "partId");
        if (!partId.is_string()) continue;
        const Json& value = jmapField(values, partId.get<std::string>().c_str());
        if (!value.is_object()) continue;
        const Json& type = jmapField(part, "type");
        const bool isHtml = type.is_string() && type.get<std::string>() == "text/html";
        if (!htmlAsText && !isHtml) continue;
        const Json& content = jmapField(value, "value");
        const QString text = content.is_string() ? QString::fromStdString(content.get<std::string>()) : QString();
        texts.append(htmlAsText && isHtml ? MailBodies::plain(text) : text);
    }
    return texts.join(htmlAsText ? QStringLiteral("\n\n") : QStringLiteral("\n"));
}

}  // namespace

QString MailBodies::body(const Json& email) {
    const QString text = joinParts(email, "textBody", true).trimmed();
    if (!text.isEmpty()) return text;
    return joinParts(email, "htmlBody", true).trimmed();
}

std::optional<QString> MailBodies::html(const Json& email) {
    const QString html = joinParts(email, "htmlBody", false).trimmed();
    if (html.isEmpty()) return std::nullopt;
    return html;
}

QString MailBodies::plain(const QString& html) {
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("</(p|div|h[1-6]|li|tr|blockquote)>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression emptyLines(QStringLiteral("\\n{3,}"));

    QString text = withoutHiddenElements(html);
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(blockEnd, QStringLiteral("\n\n"));
    text = replaceTags(text, QLatin1String("li"), QStringLiteral("• "));
    text = replaceTags(text, QLatin1String(""), QString());
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text = decimalReferences(text);
    text = foldedLines(text);
    text.replace(emptyLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

}  // namespace mail_data
