/*
 * Turns HTML into plain text through a fixed sequence of replacements, each working on the result
 * of the one before, so their order is part of the result.
 */
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace mail_test {

// HTML to text by the patterns themselves, step by step: what the linear
// form must agree with.
inline QString plainByPatterns(QString text) {
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    // Contents go together with these tags; the general tag removal below would leave scripts and
    // styles behind as text.
    text.replace(QRegularExpression(QStringLiteral("<(script|style|head)[^>]*>[\\s\\S]*?</\\1>"), ci), QString());
    text.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), ci), QStringLiteral("\n"));
    text.replace(QRegularExpression(QStringLiteral("</(p|div|h[1-6]|li|tr|blockquote)>"), ci), QStringLiteral("\n\n"));
    text.replace(QRegularExpression(QStringLiteral("<li[^>]*>"), ci), QStringLiteral("• "));
    text.replace(QRegularExpression(QStringLiteral("<[^>]+>")), QString());
    // Tags are already gone, so a decoded < stays. "&amp;lt;" ends as "<", but "&amp;nbsp;" stays
    // "&nbsp;".
    text.replace("&nbsp;", " ").replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
    text.replace("&quot;", "\"").replace("&#39;", "'");
    QString out;
    qsizetype copied = 0;
    auto it = QRegularExpression(QStringLiteral("&#(\\d+);")).globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(copied, m.capturedStart() - copied);
        bool ok = false;
        const qulonglong code = m.captured(1).toULongLong(&ok);
        const char32_t c = char32_t(code);
        // &#65; gives A; a number beyond 0x10FFFF or too long to parse gives a space.
        out += ok && code <= 0x10FFFF ? QString::fromUcs4(&c, 1) : QStringLiteral(" ");
        copied = m.capturedEnd();
    }
    text = out + text.mid(copied);
    QStringList lines = text.split(u'\n');
    // Trimming empties blank lines, so their newlines become adjacent and collapse below.
    for (QString& line : lines) line = line.replace(QRegularExpression(QStringLiteral("[ \\t]+")), " ").trimmed();
    return lines.join(u'\n').replace(QRegularExpression(QStringLiteral("\\n{3,}")), "\n\n").trimmed();
}

}  // namespace mail_test
