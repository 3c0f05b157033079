/*
 * Prepares the text of mail bodies for display: removes what is not shown, separates a reply from
 * the text it quotes, and finds, decodes and seals pictures. It works on character positions in
 * the string and builds no tree of the HTML. An HTML body goes through clean(), which ends with
 * dividers(), then splitHtml(), and its picture tags are then swapped by replacePictures(); plain
 * text goes through splitPlain() and paragraphs(). The functions keep no state between calls apart
 * from constant patterns, so each can be used on its own.
 */
#include "mail/pages/widgets/mail_body_parts.h"

#include <cmath>

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "mail_domain/text/mail_html_scan.h"

namespace mail {

using mail_domain::MailHtmlScan;
using mail_domain::MailNextClose;

namespace {

// The colon and hyphen count as part of a name, so "data-src" and "xlink:href" are read as whole
// names and not mistaken for "src" or "href".
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':'; }

// Whether the tag `name` opens at `at` ("<td" not followed by another name character).
bool opensTag(const QString& text, qsizetype at, QLatin1String name) {
    if (!MailHtmlScan::startsWithAt(text, at + 1, name)) return false;
    const qsizetype next = at + 1 + name.size();
    return next >= text.size() || !isNameChar(text[next]);
}

// The length of the white space, "&nbsp;", "&#160;" or "<br>" (also "<br/>",
// "<br />") at `at`; 0 when none stands there.
qsizetype blankAt(const QString& text, qsizetype at) {
    // Reads text[at] unchecked, so `at` has to lie inside the text; dividers() tests that before
    // each call.
    if (text[at].isSpace()) return 1;
    if (MailHtmlScan::startsWithAt(text, at, QLatin1String("&nbsp;"))) return 6;
    if (MailHtmlScan::startsWithAt(text, at, QLatin1String("&#160;"))) return 6;
    if (!MailHtmlScan::startsWithAt(text, at, QLatin1String("<br"))) return 0;
    // For "<br />" the index moves past the space and the slash to ">", giving a length of 6. A
    // "<br" with attributes is not blank and gives 0.
    qsizetype i = at + 3;
    while (i < text.size() && text[i].isSpace()) ++i;
    if (i < text.size() && text[i] == u'/') ++i;
    return i < text.size() && text[i] == u'>' ? i + 1 - at : 0;
}

// A cell's attribute text rewritten as a divider, or none when it is no divider.
std::optional<QString> dividerCell(const QString& attributes) {
    // The character before "width" must be the start, a semicolon, white space or a quote, so
    // "min-width" and "border-width" are not taken for the cell's width.
    static const QRegularExpression widthOf(
        QStringLiteral("(?:^|[;\\s\"])width\\s*[:=]\\s*\"?\\s*(\\d+(?:\\.\\d+)?)(?:px)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colourOf(
        QStringLiteral("background(?:-color)?\\s*:\\s*([^;\"]+)|bgcolor\\s*=\\s*\"?([^\"\\s>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch width = widthOf.match(attributes);
    if (!width.hasMatch()) return std::nullopt;
    const double w = width.captured(1).toDouble();
    const QRegularExpressionMatch colour = colourOf.match(attributes);
    // Group 1 holds a style's background, group 2 a bgcolor attribute; only one of them is filled,
    // by whichever stands first in the text.
    const QString c = (colour.hasCaptured(1) ? colour.captured(1) : colour.captured(2)).trimmed();
    // Only a cell at most 4 wide and with a colour counts as a divider; others are left as they
    // are. So width="2" bgcolor="#ddd" is rewritten with "2.0", 1.5 stays "1.5" and 0.5 becomes
    // "1".
    if (w > 4 || c.isEmpty()) return std::nullopt;
    // A whole number is written as a decimal one ("2.0"), a width below 1 as 1.
    const QString written = w < 1                ? QStringLiteral("1")
                            : w == std::floor(w) ? QString::number(w, 'f', 1)
                                                 : width.captured(1);
    return QStringLiteral("<td style=\"border-left:") + written + QStringLiteral("px solid ") + c +
           QStringLiteral(";padding:0;width:") + written + QStringLiteral("px\">&nbsp;</td>");
}

// The value of attribute `name` inside one tag's text, entities of "&amp;"
// read; none when the tag has no such attribute.
std::optional<QString> attributeOf(QStringView tag, QLatin1String name) {
    qsizetype i = 0;
    while (i < tag.size()) {
        // The next attribute name after white space.
        while (i < tag.size() && !tag[i].isSpace()) ++i;
        while (i < tag.size() && tag[i].isSpace()) ++i;
        const qsizetype nameStart = i;
        while (i < tag.size() && isNameChar(tag[i])) ++i;
        const QStringView found = tag.mid(nameStart, i - nameStart);
        while (i < tag.size() && tag[i].isSpace()) ++i;
        if (i >= tag.size() || tag[i] != u'=') {
            if (i == nameStart) ++i;
            continue;
        }
        ++i;
        while (i < tag.size() && tag[i].isSpace()) ++i;
        // A quoted value may hold spaces and ">" and ends at the same kind of quote that opened
        // it; when that is missing, it runs to the end of the tag. An unquoted value ends at white
        // space or ">".
        qsizetype valueStart = i;
        qsizetype valueEnd;
        if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
            const QChar quote = tag[i];
            valueStart = i + 1;
            valueEnd = tag.indexOf(quote, valueStart);
            if (valueEnd < 0) valueEnd = tag.size();
            i = valueEnd + 1;
        } else {
            while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>') ++i;
            valueEnd = i;
        }
        // The first match is returned at once, so a later duplicate of the attribute has no
        // effect. An attribute present but empty gives an empty string, not none.
        if (found.compare(name, Qt::CaseInsensitive) == 0)
            return tag.mid(valueStart, valueEnd - valueStart)
                .toString()
                .replace(QLatin1String("&amp;"), QLatin1String("&"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""));
    }
    return std::nullopt;
}

// "120" and "120px" both give 120. A percentage, zero or a negative number gives none, and the
// picture's size is then worked out from the image itself.
std::optional<double> numberOf(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    QString text = value->trimmed();
    if (text.endsWith(QLatin1String("px"), Qt::CaseInsensitive)) text.chop(2);
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok && n > 0 ? std::optional<double>(n) : std::nullopt;
}

// Whether one opening tag's text marks the start of a quote.
bool marksQuote(QStringView tag) {
    // Compared as whole pieces of text with their double quotes, in any letter case.
    static const QLatin1String markers[] = {QLatin1String("type=\"cite\""), QLatin1String("id=\"appendonsend\""),
                                            QLatin1String("id=\"divRplyFwdMsg\"")};
    for (const QLatin1String& marker : markers)
        if (tag.contains(marker, Qt::CaseInsensitive)) return true;
    // Looks only between the quotes of each class attribute, so the same words in another
    // attribute do not count. Since contains() is used, a longer class name that includes one of
    // them marks a quote too. The 7 is the length of the searched text up to and including its
    // opening quote.
    for (qsizetype at = tag.indexOf(QLatin1String("class=\""), 0, Qt::CaseInsensitive); at >= 0;
         at = tag.indexOf(QLatin1String("class=\""), at + 7, Qt::CaseInsensitive)) {
        qsizetype end = tag.indexOf(u'"', at + 7);
        if (end < 0) end = tag.size();
        const QStringView value = tag.mid(at + 7, end - at - 7);
        if (value.contains(QLatin1String("gmail_quote"), Qt::CaseInsensitive) ||
            value.contains(QLatin1String("moz-cite-prefix"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace

MailBodySplit MailBodyParts::splitPlain(const QString& body) {
    // The dot does not match a line break, so an introduction has to stand on one line. In
    // "Thanks", "On 3 May they wrote:", "> hi" as three lines, the visible part is the first line
    // and the second starts the quote.
    static const QRegularExpression quoteStart(QStringLiteral("^(On .{4,200} wrote:|Pe .{4,200} a scris:|>.*)$"),
                                               QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = quoteStart.match(body);
    if (!match.hasMatch()) return {body, std::nullopt};
    const QString visible = body.left(match.capturedStart());
    // A body that is nothing but a quote stays visible as a whole; the reader would otherwise open
    // on an empty message.
    if (visible.trimmed().isEmpty()) return {body, std::nullopt};
    return {visible, body.mid(match.capturedStart())};
}

QStringList MailBodyParts::paragraphs(const QString& text) {
    // The white space between the two breaks may itself hold line breaks, so several blank lines
    // in a row separate once. Single breaks stay within a piece, and an empty text gives an empty
    // list.
    static const QRegularExpression blankLine(QStringLiteral("\\n\\s*\\n"));
    QStringList out;
    for (const QString& piece : text.split(blankLine)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) out.append(trimmed);
    }
    return out;
}

QString MailBodyParts::clean(const QString& html) {
    // Comments go first, so that a "<script>" written inside one is no longer there when elements
    // are looked for. dividers() comes last, because a cell holding only a comment looks blank
    // only after the comment is gone.
    const QString text = MailHtmlScan::withoutElements(
        MailHtmlScan::withoutComments(html),
        {QLatin1String("script"), QLatin1String("style"), QLatin1String("head"), QLatin1String("title")});
    return dividers(text);
}

QString MailBodyParts::dividers(const QString& html) {
    MailNextClose nextClose(html);
    // The cell found with its rewrite, handed from the match to the replacement.
    QString rewritten;
    return MailHtmlScan::replaceAtTags(
        html,
        [&](qsizetype at) -> qsizetype {
            // Answering -1 leaves this tag as it stands and lets the search go on with the next
            // one.
            if (!opensTag(html, at, QLatin1String("td"))) return -1;
            const qsizetype openEnd = nextClose.from(at + 3);
            if (openEnd < 0) return MailHtmlScan::kNoMoreMatches;
            qsizetype i = openEnd + 1;
            // The cell has to be blank right up to its "</td>": "&nbsp;<br/>" passes, while a
            // letter or another tag stops the loop and the test below then fails.
            while (i < html.size()) {
                const qsizetype blank = blankAt(html, i);
                if (blank == 0) break;
                i += blank;
            }
            if (!MailHtmlScan::startsWithAt(html, i, QLatin1String("</td>"))) return -1;
            const auto cell = dividerCell(html.mid(at + 3, openEnd - at - 3));
            if (!cell) return -1;
            rewritten = *cell;
            // The match ends behind the 5 characters of "</td>", so the whole cell is replaced and
            // not just its opening tag.
            return i + 5;
        },
        [&](qsizetype, qsizetype) { return rewritten; });
}

MailBodySplit MailBodyParts::splitHtml(const QString& cleaned) {
    MailNextClose nextClose(cleaned);
    qsizetype marker = -1;
    // Stops at the first div or blockquote that marks a quote, so quotes nested further down stay
    // inside the quoted part.
    for (qsizetype at = cleaned.indexOf(u'<'); at >= 0 && marker < 0; at = cleaned.indexOf(u'<', at + 1)) {
        qsizetype nameEnd;
        if (MailHtmlScan::startsWithAt(cleaned, at + 1, QLatin1String("div")))
            nameEnd = at + 4;
        else if (MailHtmlScan::startsWithAt(cleaned, at + 1, QLatin1String("blockquote")))
            nameEnd = at + 11;
        else
            continue;
        const qsizetype end = nextClose.from(nameEnd);
        // No ">" follows, so no later tag can be complete.
        if (end < 0) break;
        if (marksQuote(QStringView(cleaned).mid(nameEnd, end - nameEnd))) marker = at;
    }
    const QString before = marker < 0 ? cleaned : cleaned.left(marker);
    // When only tags and blanks precede the marker, the whole body stays visible, as in
    // splitPlain(). Otherwise <p>Hi</p><blockquote type="cite"> is cut right before the
    // blockquote, and the quoted part keeps its opening tag.
    if (!meaningful(before)) return {cleaned, std::nullopt};
    if (marker < 0) return {cleaned, std::nullopt};
    return {before, cleaned.mid(marker)};
}

// Tags count for nothing here, not even an img, so a lone picture before a quote does not make
// that part meaningful. Of the entities only a lower-case "&nbsp;" is blank; any other one counts
// as text.
bool MailBodyParts::meaningful(const QString& html) {
    MailNextClose nextClose(html);
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'<') {
            const qsizetype end = nextClose.from(i + 1);
            if (end < 0) return true;  // a "<" that opens no tag is text
            i = end + 1;
        } else if (MailHtmlScan::startsWithAt(html, i, QLatin1String("&nbsp;")) &&
                   QStringView(html).mid(i, 6) == QLatin1String("&nbsp;")) {
            i += 6;
        } else {
            return true;
        }
    }
    return false;
}

bool MailBodyParts::isSvg(const QString& source) {
    if (source.toLower().startsWith(QLatin1String("data:image/svg"))) return true;
    const QUrl url(source);
    // The path leaves out query and fragment, so "logo.svg?v=2" is recognised as well.
    return url.isValid() && url.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// The tags come in text order and do not overlap, which replacePictures() needs in order to copy
// the text between them.
QList<MailPictureTag> MailBodyParts::pictureTags(const QString& html) {
    QList<MailPictureTag> tags;
    MailNextClose nextClose(html);
    for (qsizetype at = html.indexOf(u'<'); at >= 0;) {
        if (!opensTag(html, at, QLatin1String("img"))) {
            at = html.indexOf(u'<', at + 1);
            continue;
        }
        const qsizetype end = nextClose.from(at + 4);
        if (end < 0) break;
        // Starts at the name and stops before ">", because attributeOf() skips the first word as
        // the tag's name.
        const QStringView tag = QStringView(html).mid(at + 1, end - at - 1);
        MailPictureTag picture;
        picture.start = at;
        picture.end = end + 1;
        picture.source = attributeOf(tag, QLatin1String("src")).value_or(QString()).trimmed();
        picture.alt = attributeOf(tag, QLatin1String("alt")).value_or(QString());
        picture.width = numberOf(attributeOf(tag, QLatin1String("width")));
        picture.height = numberOf(attributeOf(tag, QLatin1String("height")));
        tags.append(picture);
        // Goes on behind this tag, so a "<" inside one of its attribute values is not taken for a
        // new tag.
        at = html.indexOf(u'<', end);
    }
    return tags;
}

QString MailBodyParts::replacePictures(const QString& html,
                                       const std::function<QString(const MailPictureTag&)>& replacement) {
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    // The positions refer to the original text, which is not changed here, and inserted text is
    // not searched again. The callback runs once for each tag in text order; html() numbers its
    // pictures by that.
    for (const MailPictureTag& tag : pictureTags(html)) {
        out += QStringView(html).mid(copied, tag.start - copied);
        out += replacement(tag);
        copied = tag.end;
    }
    out += QStringView(html).mid(copied);
    return out;
}

std::optional<MailDataUri> MailBodyParts::decodeDataUri(const QString& uri, qsizetype maxBytes) {
    if (!uri.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype comma = uri.indexOf(u',');
    if (comma < 0) return std::nullopt;
    // Base64 takes 4 characters for 3 bytes; percent-encoding 3 for 1 at most.
    if ((uri.size() - comma - 1) / 4 * 3 > maxBytes * 3) return std::nullopt;
    // The 5 is the length of "data:". For "data:image/PNG;base64,AAAA" the header is "image/PNG"
    // and "base64", which gives the type "image/png" and 3 bytes; "data:,hi" has an empty header
    // and becomes "text/plain". The base64 mark counts only in last place.
    QStringList header = uri.mid(5, comma - 5).split(u';');
    bool base64 = false;
    if (!header.isEmpty() && header.last().trimmed().compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0) {
        base64 = true;
        header.removeLast();
    }
    MailDataUri out;
    out.mediaType = header.isEmpty() || header.first().trimmed().isEmpty() ? QStringLiteral("text/plain")
                                                                           : header.first().trimmed().toLower();
    const QByteArray payload = uri.mid(comma + 1).toLatin1();
    if (base64) {
        // Percent signs are resolved first, since "+", "/" and "=" may be written as escapes.
        // White space from wrapped lines has to go as well, because the strict decoding below
        // gives up on any foreign character.
        QByteArray compact = QByteArray::fromPercentEncoding(payload);
        compact.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        out.bytes = decoded.decoded;
    } else {
        out.bytes = QByteArray::fromPercentEncoding(payload);
    }
    if (out.bytes.size() > maxBytes) return std::nullopt;
    return out;
}

// Copies the drawing piece by piece and leaves out what is not wanted, so that rendering it draws
// on nothing but the document itself. Names are compared without their namespace prefix and in
// lower case.
QByteArray MailBodyParts::sealedSvg(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int skipping = 0;  // depth inside a dropped element
    const auto outside = [](QStringView value) {
        const QString v = value.trimmed().toString().toLower();
        if (v.startsWith(u'#')) return false;
        // A reference "url(…)" is kept only to an id of the document.
        for (qsizetype at = v.indexOf(QLatin1String("url(")); at >= 0; at = v.indexOf(QLatin1String("url("), at + 4)) {
            // A quote before the target is passed over, so both url(#g) and url("#g") are kept.
            QString inner = v.mid(at + 4).trimmed();
            if (inner.startsWith(u'"') || inner.startsWith(u'\'')) inner = inner.mid(1);
            if (!inner.startsWith(u'#')) return true;
        }
        return false;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                const QString name = reader.name().toString().toLower();
                if (skipping > 0 || name == u"image" || name == u"feimage" || name == u"style" || name == u"script" ||
                    name == u"foreignobject") {
                    // Once inside a dropped element, each start adds one and each end takes one
                    // away, so copying resumes exactly after its own end: a style with one child
                    // counts 1, 2, 1, 0.
                    ++skipping;
                    break;
                }
                writer.writeStartElement(reader.qualifiedName().toString());
                // Elements and attributes are written with their prefixes as plain text, so the
                // declarations have to be copied too; a prefix such as "xlink" would otherwise be
                // unbound in the result.
                for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations()) {
                    if (d.prefix().isEmpty())
                        writer.writeDefaultNamespace(d.namespaceUri().toString());
                    else
                        writer.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
                }
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    const QString attribute = a.name().toString().toLower();
                    // The name comes without its prefix, so "xlink:href" is covered by the same
                    // test. A reference to an id inside the drawing, such as "#shape", stays.
                    if (attribute == u"href" && !a.value().trimmed().startsWith(u'#')) continue;
                    if (attribute.startsWith(QLatin1String("on"))) continue;
                    if (outside(a.value()) && (attribute == u"href" || a.value().contains(QLatin1String("url("))))
                        continue;
                    writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (skipping > 0)
                    --skipping;
                else
                    writer.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (skipping == 0) writer.writeCharacters(reader.text().toString());
                break;
            case QXmlStreamReader::StartDocument: writer.writeStartDocument(); break;
            case QXmlStreamReader::EndDocument: writer.writeEndDocument(); break;
            default:  // document type declarations, entities, processing instructions: never written
                break;
        }
    }
    // Malformed or empty XML gives no bytes at all instead of the part written so far; picture()
    // then finds the renderer invalid and returns a null image.
    if (reader.hasError()) return {};
    return out;
}

}  // namespace mail
