/*
 * Makes the readable text and the HTML of a message from the body parts of a JMAP email object.
 * Both go through joinParts, which pairs the parts of a body list with the entries of "bodyValues"
 * by part id. HTML that has to be shown as text passes through plain(), a fixed series of
 * replacements in which each step relies on the ones before it.
 */
#include "mail_data/repositories/mail_bodies.h"
#include "mail_data/sources/jmap_field.h"

#include <QRegularExpression>

#include "mail_domain/text/mail_html_scan.h"

namespace mail_data {

using common::Json;

namespace {

using mail_domain::MailHtmlScan;

// Each script, style or head element with its content.
QString withoutHiddenElements(const QString& text) {
    return MailHtmlScan::withoutElements(text,
                                         {QLatin1String("script"), QLatin1String("style"), QLatin1String("head")});
}

// Tags that start with `prefix` (letter case ignored) and run to the first
// ">", each replaced by `replacement`; with an empty prefix every tag of at
// least one character between "<" and ">".
QString replaceTags(const QString& text, QLatin1String prefix, const QString& replacement) {
    mail_domain::MailNextClose nextClose(text);
    return MailHtmlScan::replaceAtTags(
        text,
        [&](qsizetype at) -> qsizetype {
            // For "<li>" at 0 the prefix ends at 3, where the search for ">" starts, and the match
            // ends at 4. With an empty prefix the search starts one character later, so that
            // character always belongs to the tag.
            const qsizetype from = at + 1 + prefix.size();
            // "<>" is no tag: at least one character stands between the two.
            const bool named = prefix.isEmpty() ? at + 1 < text.size() && text[at + 1] != u'>'
                                                : MailHtmlScan::startsWithAt(text, at + 1, prefix);
            if (!named) return -1;
            const qsizetype end = nextClose.from(prefix.isEmpty() ? from + 1 : from);
            // No ">" after this: nothing later matches either.
            return end < 0 ? MailHtmlScan::kNoMoreMatches : end + 1;
        },
        [&](qsizetype, qsizetype) { return replacement; });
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
        // 0x10FFFF is the last Unicode code point. "&#8364;" becomes the euro sign; "&#1114112;",
        // one past the limit, and numbers too long for 64 bits become a blank.
        if (ok && code <= 0x10FFFF) {
            const char32_t c = char32_t(code);
            out += QString::fromUcs4(&c, 1);
        } else {
            out += u' ';
        }
        copied = match.capturedEnd();
    }
    // The text after the last reference, or the whole text when there was none.
    out += QStringView(text).mid(copied);
    return out;
}

// Each line with its runs of blanks and tabs made one blank, trimmed (of
// every white space, as QString::trimmed does).
QString foldedLines(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    // The bound includes text.size() so that the empty line after a final line break is visited
    // too. The last line has no break to add, and its end + 1 then stops the loop.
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
            // A run is written only when the next other character arrives, so "a \t b" gives "a
            // b".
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
    // Either of the two missing means there is nothing to pair, and the callers see an empty text.
    if (!parts.is_array() || !values.is_object()) return {};
    for (const Json& part : parts) {
        if (!part.is_object()) continue;
        const Json& partId = jmapField(part, "partId");
        if (!partId.is_string()) continue;
        // A part whose value the server did not send, such as an image in the body list, is
        // skipped here.
        const Json& value = jmapField(values, partId.get<std::string>().c_str());
        if (!value.is_object()) continue;
        const Json& type = jmapField(part, "type");
        const bool isHtml = type.is_string() && type.get<std::string>() == "text/html";
        // When HTML is wanted, parts of other types are dropped; when text is wanted, they are
        // kept and only the HTML ones are converted.
        if (!htmlAsText && !isHtml) continue;
        const Json& content = jmapField(value, "value");
        const QString text = content.is_string() ? QString::fromStdString(content.get<std::string>()) : QString();
        texts.append(htmlAsText && isHtml ? MailBodies::plain(text) : text);
    }
    return texts.join(htmlAsText ? QStringLiteral("\n\n") : QStringLiteral("\n"));
}

}  // namespace

// "textBody" may itself name HTML parts, so it is converted as well. "htmlBody" is the second
// choice, used when the first gives only white space.
QString MailBodies::body(const Json& email) {
    const QString text = joinParts(email, "textBody", true).trimmed();
    if (!text.isEmpty()) return text;
    return joinParts(email, "htmlBody", true).trimmed();
}

// Null, not an empty text, when there is no HTML part or only white space, so the caller can tell
// that body() is all there is.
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

    // Hidden elements go first, while their tags still mark where they end; stripping the tags
    // earlier would leave scripts and styles in the text.
    QString text = withoutHiddenElements(html);
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(blockEnd, QStringLiteral("\n\n"));
    // Line breaks and bullets must be made before the next step, which removes the tags they are
    // made from.
    text = replaceTags(text, QLatin1String("li"), QStringLiteral("• "));
    text = replaceTags(text, QLatin1String(""), QString());
    // References are decoded after the tags are gone, so a written "&lt;b&gt;" ends up as the
    // visible text "<b>" and is not removed as a tag.
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text = decimalReferences(text);
    text = foldedLines(text);
    // Works because the folding has already emptied lines of mere blanks: "a\n \n \nb" is
    // "a\n\n\nb" by now and leaves here as "a\n\nb".
    text.replace(emptyLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

}  // namespace mail_data
