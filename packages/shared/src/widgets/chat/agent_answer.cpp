/*
 * Turns an answer in HTML or Markdown into a laid-out text document of a given width. Text that
 * looks like HTML goes in directly, and the rest passes through md4c first; markdownDocument skips
 * that check and takes its own style sheet and font. Both ways end in a sealed document that the
 * caller owns.
 */
#include "shared/widgets/chat/agent_answer.h"

#include <md4c-html.h>

#include <QRegularExpression>
#include <QUrl>

#include "shared/theme/text_styles.h"

namespace shared {

namespace {
// A document that loads nothing it names: pictures, style sheets and
// anything else stay empty.
class SealedDocument : public QTextDocument {
protected:
    // The base version can read local files and data URLs named in the text; an empty variant
    // leaves them unresolved.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

const QString kStyleSheet = QStringLiteral(
    "body { color: #0A1F1D; margin: 0; padding: 0; background: transparent; }"
    "p { font-size: 16px; font-weight: 400; }"
    "strong, b { font-weight: 700; }"
    "th { font-size: 14px; font-weight: 500; text-align: left; }"
    "td { font-size: 13px; font-weight: 400; }"
    "table { border-color: #D7DCE2; }"
    "blockquote { background: #F1F3F5; border-left: 3px solid #9AA4B0; }");

// md4c hands over its output in pieces that aren't null-terminated, so the size must go along;
// `out` is the QByteArray given to md_html.
void appendHtml(const MD_CHAR* text, MD_SIZE size, void* out) {
    static_cast<QByteArray*>(out)->append(text, qsizetype(size));
}
}  // namespace

bool AgentAnswer::isHtml(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("<[^>]+"));
    return tag.match(text).hasMatch();
}

// MD_FLAG_NOHTML makes raw tags in the Markdown come out as plain text, so the tags in the result
// are those md4c writes itself.
QString AgentAnswer::markdownToHtml(const QString& markdown) {
    const QByteArray source = markdown.toUtf8();
    QByteArray html;
    md_html(source.constData(), MD_SIZE(source.size()), appendHtml, &html,
            MD_FLAG_NOHTML | MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEURLAUTOLINKS, 0);
    // Table borders and cell spacing are attributes to the document, not styles.
    return QString::fromUtf8(html).replace(QStringLiteral("<table>"),
                                           QStringLiteral("<table border=\"0.5\" cellspacing=\"0\" cellpadding=\"6\" "
                                                          "style=\"border-color: #D7DCE2; border-style: solid;\">"));
}

std::unique_ptr<QTextDocument> AgentAnswer::document(const QString& text, qreal width) {
    auto document = std::make_unique<SealedDocument>();
    document->setDefaultFont(TextStyles::regular.builder(16, QColor(0xFF0A1F1D)).font());
    // The default style sheet applies to HTML set after it, so it has to come before setHtml.
    document->setDefaultStyleSheet(kStyleSheet);
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    document->setHtml(isHtml(text) ? text : markdownToHtml(text));
    document->setTextWidth(width);
    return document;
}

// The text is always read as Markdown here, even if it contains tags.
std::unique_ptr<QTextDocument> AgentAnswer::markdownDocument(const QString& markdown, qreal width,
                                                             const QString& styleSheet, const QFont& font) {
    auto document = std::make_unique<SealedDocument>();
    document->setDefaultFont(font);
    document->setDefaultStyleSheet(styleSheet);
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    document->setHtml(markdownToHtml(markdown));
    document->setTextWidth(width);
    return document;
}

}  // namespace shared
