/*
 * Turns mail bodies into laid-out QTextDocuments that load nothing by themselves: pictures are
 * decoded here and added to the document as resources. body() cleans HTML, splits off the quoted
 * text and applies the limit before it hands on to html() or plain(), while part() goes to those
 * two directly. Remote pictures take two rounds: html() lists their addresses in remoteSources,
 * MailPictureLoader::fetch() gets the bytes, and a later html() call draws them from `pictures`
 * once remoteShown is set. A document stays with the thread that built it until handOver() moves
 * it.
 */
#include "mail/pages/widgets/mail_body_documents.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QUrl>

#include "common/http/http_client.h"
#include "mail/pages/widgets/mail_body_parts.h"
#include "mail/pages/widgets/mail_theme.h"
#include "mail_domain/text/mail_html_scan.h"
#include "web_view/web_address_policy.h"

namespace mail {

namespace {

// A document that reads nothing by itself: what it shows was added to it.
class SealedBodyDocument : public QTextDocument {
protected:
    // QTextDocument asks here for a resource that was not given to it through addResource(). The
    // stock version can read local files, so the empty answer keeps a file named in the mail from
    // being opened.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The two-argument arg() fills both places in one pass, so an alternative text such as "50%1 off"
// is not taken for a placeholder. The text is escaped because it goes back into HTML that
// setHtml() parses.
QString failureView(const QString& alt) {
    if (alt.trimmed().isEmpty()) return {};
    return QStringLiteral("<span style=\"color:%1;font-size:12px\">%2</span>")
        .arg(MailColors::secondary.name(), alt.toHtmlEscaped());
}

// The default style sheet works only on HTML parsed after it is set, so it is in place before
// html() calls setHtml(). It does nothing for text inserted through a cursor, which is why plain()
// sets its own line height.
std::unique_ptr<QTextDocument> sealedDocument(const QFont& font) {
    auto document = std::make_unique<SealedBodyDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    // Lines 1.6 high in every block, set by the style sheet: going over the
    // blocks afterwards costs more than the parse of a large body.
    document->setDefaultStyleSheet(QStringLiteral("body { margin: 0; color: %1; } a { color: %2; } "
                                                  "p, div, li, td, th, h1, h2, h3, h4, h5, h6, blockquote, pre, span "
                                                  "{ line-height: 160%; }")
                                       .arg(MailColors::ink.name(), MailColors::accent.name()));
    return document;
}

// Tables wider than the text are given the text's width: a newsletter laid
// out for 600 pixels is cut off in a narrower reader otherwise.
QString narrowTables(const QString& html, qreal width) {
    // Finds the attribute form "width=" only; a "width:" inside a style is not matched.
    static const QRegularExpression fixedWidth(QStringLiteral("(\\bwidth\\s*=\\s*[\"']?)(\\d+)(?:px)?"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (width <= 0) return html;
    mail_domain::MailNextClose nextClose(html);
    QString tag;
    return mail_domain::MailHtmlScan::replaceAtTags(
        html,
        [&](qsizetype at) -> qsizetype {
            if (!mail_domain::MailHtmlScan::startsWithAt(html, at + 1, QLatin1String("table"))) return -1;
            const qsizetype end = nextClose.from(at + 6);
            // Without a closing ">" from here on, no later table tag can be complete either, so
            // the whole search ends instead of moving to the next tag.
            if (end < 0) return mail_domain::MailHtmlScan::kNoMoreMatches;
            tag = html.mid(at, end + 1 - at);
            const QRegularExpressionMatch match = fixedWidth.match(tag);
            if (!match.hasMatch() || match.captured(2).toDouble() <= width) return -1;
            // The replaced span runs from the digits to the end of the whole match, so a "px" goes
            // with them: width="600px" in a text 400.7 wide becomes width="400". Cutting off the
            // fraction keeps the number within the text's width.
            tag.replace(match.capturedStart(2), match.capturedEnd() - match.capturedStart(2),
                        QString::number(int(width)));
            return end + 1;
        },
        [&](qsizetype, qsizetype) { return tag; });
}

}  // namespace

// Strict parsing makes a malformed address invalid instead of letting QUrl repair it. html() and
// the loader both ask here, so the addresses listed are judged by the same rule as the addresses
// fetched.
bool MailBodyDocuments::isRemote(const QString& source) {
    return web_view::WebAddressPolicy::isAllowed(QUrl(source, QUrl::StrictMode));
}

// A null image is the one answer for all failures: empty, too large or unreadable bytes and
// unusable dimensions. html() then shows the alternative text.
QImage MailBodyDocuments::picture(const QByteArray& bytes, bool svg) {
    if (bytes.isEmpty() || bytes.size() > MailBodyParts::kMaxPictureBytes) return {};
    if (svg) {
        QSvgRenderer renderer(MailBodyParts::sealedSvg(bytes));
        if (!renderer.isValid()) return {};
        QSize size = renderer.defaultSize();
        if (size.isEmpty()) size = QSize(64, 64);
        size = size.boundedTo(QSize(kMaxPictureSide, kMaxPictureSide));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before the drawing is painted over
        // it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
        return image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size is asked for before read() decodes the pixels, so a small file that declares huge
    // dimensions costs no memory for them. A format that cannot tell its size is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return {};
    return reader.read();
}

MailBodyDocument MailBodyDocuments::html(const QString& part, qreal width, const QFont& font,
                                         const MailPictures& pictures) {
    MailBodyDocument built;
    built.document = sealedDocument(font);
    QTextDocument& document = *built.document;
    int next = 0;
    const QString html = MailBodyParts::replacePictures(part, [&](const MailPictureTag& tag) -> QString {
        const bool svg = MailBodyParts::isSvg(tag.source);
        QImage image;
        if (tag.source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            const auto data = MailBodyParts::decodeDataUri(tag.source);
            if (svg && !data) return {};  // an unreadable SVG address shows nothing at all
            if (data && data->mediaType.startsWith(QLatin1String("image/"))) image = picture(data->bytes, svg);
        } else if (isRemote(tag.source)) {
            // Listed once each, in order of appearance and even while remote pictures are hidden,
            // so that the caller knows what there is to fetch.
            if (!built.remoteSources.contains(tag.source)) built.remoteSources.append(tag.source);
            // An address missing from `fetched` gives empty bytes, hence a null image and the
            // alternative text.
            if (pictures.remoteShown) image = picture(pictures.fetched.value(tag.source), svg);
        }
        if (image.isNull()) return failureView(tag.alt);
        // Each shown picture gets its own name, even when two tags share a source, and the mail's
        // own address does not reach the new tag. The resource has to be added before the layout
        // below, as loadResource() would answer with nothing.
        const QUrl name(QStringLiteral("mail-picture:%1").arg(next++));
        document.addResource(QTextDocument::ImageResource, name, image);
        // The picture's own size unless the tag gives one, never wider than the text.
        double w =
            tag.width.value_or(tag.height ? *tag.height * image.width() / std::max(1, image.height()) : image.width());
        double h = tag.height.value_or(w * image.height() / std::max(1, image.width()));
        // Both sides shrink by the same factor. A 600 by 400 image with a tag width of 300 gets h
        // = 300 * 400 / 600 = 200; in a text 150 wide that becomes 150 by 100. A width of 0 or
        // less sets no bound.
        if (width > 0 && w > width) {
            h = h * width / w;
            w = width;
        }
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
            .arg(name.toString())
            .arg(qRound(w))
            .arg(qRound(h));
    });
    document.setHtml(narrowTables(html, width));
    document.setTextWidth(width);
    (void)document.size();  // lays the whole document out here, not when first painted
    return built;
}

MailBodyDocument MailBodyDocuments::plain(const QStringList& paragraphs, qreal width, const QFont& font) {
    MailBodyDocument built;
    built.document = sealedDocument(font);
    QTextCursor cursor(built.document.get());
    QTextBlockFormat format;
    format.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
    // The gap belongs to the later paragraphs only, so the text starts at the very top of the
    // document.
    QTextBlockFormat spaced = format;
    spaced.setTopMargin(10);
    cursor.setBlockFormat(format);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) cursor.insertBlock(spaced);
        // Single line breaks stay inside the paragraph.
        QString text = paragraphs[i];
        text.replace(u'\n', QChar::LineSeparator);
        cursor.insertText(text);
    }
    built.document->setTextWidth(width);
    (void)built.document->size();
    return built;
}

MailBodyDocument MailBodyDocuments::body(const MailBodySource& source, qreal width, const QFont& font,
                                         const MailPictures& pictures, qsizetype limit) {
    // A negative limit means no cut. The cut falls on the first `at` character from the limit on,
    // so the result can be longer than the limit: with limit 1000 and the next "<" at 1012, 1012
    // characters stay. Stopping before a "<" leaves a tag that spans the limit whole; if none
    // follows, the text is kept in full.
    const auto cut = [limit](const QString& text, QChar at) {
        if (limit < 0 || text.size() <= limit) return text;
        const qsizetype end = text.indexOf(at, limit);
        return end < 0 ? text : text.left(end);
    };
    if (!source.html) {
        const MailBodySplit split = MailBodyParts::splitPlain(source.text);
        // The limit applies to the visible text alone, after the split, so it does not shorten
        // `quoted`.
        MailBodyDocument built = plain(MailBodyParts::paragraphs(cut(split.visible, u'\n')), width, font);
        built.quoted = split.quoted;
        return built;
    }
    const MailBodySplit split = MailBodyParts::splitHtml(MailBodyParts::clean(source.text));
    MailBodyDocument built = html(cut(split.visible, u'<'), width, font, pictures);
    built.quoted = split.quoted;
    return built;
}

// Runs no clean(), no split and no limit. That suits the `quoted` text of body(), which was
// cleaned before it was split off.
MailBodyDocument MailBodyDocuments::part(const MailBodySource& part, qreal width, const QFont& font,
                                         const MailPictures& pictures) {
    return part.html ? html(part.text, width, font, pictures)
                     : plain(MailBodyParts::paragraphs(part.text), width, font);
}

// The list is taken by value because a coroutine may outlive its caller's arguments once it is
// suspended.
QCoro::Task<QHash<QString, QByteArray>> MailPictureLoader::fetch(QStringList sources) {
    common::BaseOptions options;
    // The same bound as in picture(), so nothing is downloaded that would be refused there for its
    // size.
    options.maxResponseBytes = MailBodyParts::kMaxPictureBytes;
    options.deadline = std::chrono::seconds(20);
    // No interceptors: no token, no organisation, nothing of the session.
    const common::HttpClientPtr client = common::HttpClient::create(options);
    std::vector<std::pair<QString, QCoro::Task<common::HttpResponse>>> running;
    for (const QString& source : sources) {
        // Counts requests begun, so addresses skipped by isRemote() do not use up the allowance.
        if (int(running.size()) >= kMaxPictures) break;
        if (!MailBodyDocuments::isRemote(source)) continue;
        common::HttpRequest request;
        request.path = source;
        request.responseType = common::ResponseType::Bytes;
        running.emplace_back(source, client->fetch(std::move(request)));
    }
    QHash<QString, QByteArray> fetched;
    // The requests were all made before the first wait, so they can run side by side. A failed one
    // only leaves its address out of the result and does not stop the others.
    for (auto& [source, task] : running) {
        try {
            const common::HttpResponse response = co_await std::move(task);
            fetched.insert(source, response.rawBody);
        } catch (const std::exception&) {
            // A picture that cannot be fetched shows its alternative text.
        }
    }
    co_return fetched;
}

// moveToThread() has to be called from the thread the document lives in, so this is the building
// thread's last step with it.
void MailBodyDocuments::handOver(MailBodyDocument& built, QThread* target) {
    if (built.document && built.document->thread() != target) built.document->moveToThread(target);
}

}  // namespace mail
