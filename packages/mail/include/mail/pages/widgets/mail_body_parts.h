#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text work behind a message body, free of widgets so that it runs off
// the UI thread: the quoted tail split off, HTML cleaned, divider cells
// rewritten, pictures found and judged. Every scan is linear in its text.
namespace mail {

// A body's part shown at once and its quoted tail, folded at first.
struct MailBodySplit {
    QString visible;
    std::optional<QString> quoted;
    bool operator==(const MailBodySplit&) const = default;
};

// One picture tag of an HTML text: where it stands and what it names.
struct MailPictureTag {
    qsizetype start = 0;
    qsizetype end = 0;  // one past the closing ">"
    QString source;
    QString alt;
    std::optional<double> width;
    std::optional<double> height;
};

// A "data:" address read: its media type and its bytes.
struct MailDataUri {
    QString mediaType;
    QByteArray bytes;
};

class MailBodyParts {
public:
    // The largest picture a "data:" address or a fetched picture may hold.
    static constexpr qsizetype kMaxPictureBytes = 4 * 1024 * 1024;

    // A plain body split at its first reply header ("On … wrote:", "Pe … a
    // scris:") or line beginning with ">"; whole when nothing stands before it.
    static MailBodySplit splitPlain(const QString& body);
    // The text's paragraphs: split at blank lines (also ones holding only
    // blanks), each trimmed, the empty ones left out.
    static QStringList paragraphs(const QString& text);

    // Comments, script, style, head and title elements taken out, divider
    // cells rewritten.
    static QString clean(const QString& html);
    // Each table cell of only blanks, "&nbsp;", "&#160;" or line breaks that
    // is at most 4 wide and coloured drawn as a left border of its colour.
    static QString dividers(const QString& html);
    // Cleaned HTML split at the first quote marker (a Gmail or Thunderbird
    // quote, a cited blockquote, an Outlook reply header); whole when nothing
    // meaningful stands before it.
    static MailBodySplit splitHtml(const QString& cleaned);
    // Whether anything is left without the tags, "&nbsp;" and white space.
    static bool meaningful(const QString& html);

    // Whether a picture source is SVG: a "data:image/svg" address, or an
    // address whose path ends in ".svg", in any letter case.
    static bool isSvg(const QString& source);
    // The picture tags of an HTML text, in order.
    static QList<MailPictureTag> pictureTags(const QString& html);
    // The text with each picture tag replaced by what `replacement` makes of it.
    static QString replacePictures(const QString& html,
                                   const std::function<QString(const MailPictureTag&)>& replacement);
    // A "data:" address (RFC 2397, Base64 or percent-encoded) read; none on a
    // format error or past `maxBytes`.
    static std::optional<MailDataUri> decodeDataUri(const QString& uri, qsizetype maxBytes = kMaxPictureBytes);
    // SVG that names nothing outside itself: every image and feImage
    // element, every reference that is not to an id of the document, every
    // style sheet and document type declaration taken out.
    static QByteArray sealedSvg(const QByteArray& svg);
};

}  // namespace mail
