/*
 * Turns the text of a chat message into plain text or into a flat list of styled runs. Markdown is
 * matched first and its content is handled again by recursion, so styles nest; the stretches
 * without markdown are then searched for bare web addresses and mention tokens. All entry points
 * share the same patterns, and the numbers of the capture groups tie the patterns to the code that
 * reads them.
 */
#include "shared/widgets/chat/message_text_widget.h"

#include "shared/framework/translations.h"

namespace shared {

namespace {
// Group 1 is the label and group 2 the address. The label cannot span lines, and the address ends
// at the first bracket or space.
const QString kLinkSource = QStringLiteral(R"(\[([^\]\n]+)\]\(((?:https?://|www\.)[^\s()<>]+)\))");
// The groups are bold, underline, strike and italic, in that order. The conditions around the
// single underscore keep names such as snake_case_name whole.
const QString kFormatSource =
    QStringLiteral(R"(\*\*(.+?)\*\*|__(.+?)__|~~(.+?)~~|(?<![\w_])_(?![_\s])(.+?)(?<![_\s])_(?![\w_]))");
}  // namespace

const QRegularExpression& MessageTextWidget::linkPattern() {
    static const QRegularExpression pattern(kLinkSource, QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& MessageTextWidget::formatPattern() {
    static const QRegularExpression pattern(kFormatSource, QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// The link's two groups come first here, so the four format groups move from 1-4 to 3-6. A new
// group in either source shifts the numbers used in plain() and formattedRuns().
const QRegularExpression& MessageTextWidget::markdownPattern() {
    static const QRegularExpression pattern(
        kLinkSource + u'|' + kFormatSource,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// Works from the outside in: "**a _b_** c" first yields the inner text "a _b_", which the
// recursive call turns into "a b", and the result is "a b c". The recursion ends because the
// content is shorter than its match. Mention tokens stay as they are.
QString MessageTextWidget::plain(const QString& text) {
    QString out;
    qsizetype consumed = 0;
    auto matches = markdownPattern().globalMatch(text);
    if (!matches.hasNext()) return text;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(consumed, match.capturedStart() - consumed);
        QString inner;
        // Group 2 is left out, so a link keeps its label and loses its address.
        for (int group : {1, 3, 4, 5, 6})
            if (match.hasCaptured(group)) {
                inner = match.captured(group);
                break;
            }
        out += plain(inner);
        consumed = match.capturedEnd();
    }
    out += QStringView(text).mid(consumed);
    return out;
}

namespace {
const QRegularExpression& tokenPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+|<@([^>\s]+)>|<!all>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

void appendRun(QList<TextRun>& out, TextRun run) {
    if (!run.text.isEmpty()) out.append(std::move(run));
}

// Bare addresses and mentions in a run without markdown, styled like `base`.
void tokenRuns(QList<TextRun>& out, const QString& text, const TextRun& base, const QHash<QString, QString>& mentions,
               bool mentionsTappable) {
    // Inside a link the text stays one run, so an address or mention in the label cannot replace
    // the link's own target.
    if (base.link) {
        TextRun run = base;
        run.text = text;
        appendRun(out, std::move(run));
        return;
    }
    static const QRegularExpression trailing(QStringLiteral(R"([.,;:!?)\]]+$)"));
    qsizetype consumed = 0;
    auto plainRun = [&](QString part) {
        TextRun run = base;
        run.text = std::move(part);
        appendRun(out, std::move(run));
    };
    auto matches = tokenPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        plainRun(text.mid(consumed, match.capturedStart() - consumed));
        consumed = match.capturedEnd();
        const QString token = match.captured(0);
        TextRun run = base;
        // This token has no capture either, so it must be tested before the branch that takes a
        // missing group 1 to mean an address.
        if (token.compare(QStringLiteral("<!all>"), Qt::CaseInsensitive) == 0) {
            run.text = u'@' + tr(QStringLiteral("all_key"));
            run.mentionStyle = true;
            appendRun(out, std::move(run));
        } else if (!match.hasCaptured(1)) {
            // Punctuation at the end belongs to the sentence. A token of 20 characters ending in
            // ")." becomes a link of 18, and the last two follow as a plain run.
            const QRegularExpressionMatch cut = trailing.match(token);
            const qsizetype end = cut.hasMatch() ? cut.capturedStart() : token.size();
            run.text = token.left(end);
            run.linkStyle = true;
            run.link = run.text;
            appendRun(out, std::move(run));
            plainRun(token.mid(end));
        } else if (const auto name = mentions.constFind(match.captured(1)); name != mentions.cend()) {
            run.text = u'@' + *name;
            run.mentionStyle = true;
            // Without an id the mention keeps its look but carries nothing to act on.
            if (mentionsTappable) run.mentionId = match.captured(1);
            appendRun(out, std::move(run));
        } else {
            // An id with no known name is shown as the raw token.
            plainRun(token);
        }
    }
    plainRun(text.mid(consumed));
}

}  // namespace

void MessageTextWidget::formattedRuns(QList<TextRun>& out, const QString& text, const TextRun& base,
                                      const QHash<QString, QString>& mentions, bool mentionsTappable) {
    qsizetype consumed = 0;
    auto matches = markdownPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        tokenRuns(out, text.mid(consumed, match.capturedStart() - consumed), base, mentions, mentionsTappable);
        consumed = match.capturedEnd();
        // Starting from a copy of the base adds the new style to the outer ones: "**a _b_**" gives
        // "a " in bold, then "b" in bold and italic.
        TextRun inner = base;
        int group = 1;
        if (match.hasCaptured(1)) {
            inner.linkStyle = true;
            inner.link = match.captured(2);
        } else if (match.hasCaptured(3)) {
            inner.bold = true, group = 3;
        } else if (match.hasCaptured(4)) {
            inner.underline = true, group = 4;
        } else if (match.hasCaptured(5)) {
            inner.strike = true, group = 5;
        } else {
            inner.italic = true, group = 6;
        }
        formattedRuns(out, match.captured(group), inner, mentions, mentionsTappable);
    }
    tokenRuns(out, text.mid(consumed), base, mentions, mentionsTappable);
}

QList<TextRun> MessageTextWidget::runs(const QString& text, const QHash<QString, QString>& mentions,
                                       bool mentionsTappable) {
    QList<TextRun> out;
    formattedRuns(out, text, TextRun(), mentions, mentionsTappable);
    return out;
}

}  // namespace shared
