#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTextDocument>

// The laid-out documents of message bodies. A body document loads nothing it
// names by itself: its pictures are the ones put into it when it is built,
// from "data:image/" addresses and, once the reader asked for them, remote
// pictures fetched beforehand; every other address (a file, an absolute
// path, an asset, a style sheet) reads nothing. Building works on any
// thread, so the reader builds off the UI thread.
namespace mail {

// The remote pictures a body may show.
struct MailPictures {
    // Whether the reader chose "Show pictures" for this message.
    bool remoteShown = false;
    // The bytes fetched for each remote address.
    QHash<QString, QByteArray> fetched;
};

struct MailBodyDocument {
    std::unique_ptr<QTextDocument> document;
    // The remote addresses of pictures the HTML names, each once.
    QStringList remoteSources;
    // The folded quoted tail, not laid out yet; none without one.
    std::optional<QString> quoted;
};

// A body's text and what kind of text it is.
struct MailBodySource {
    QString text;
    bool html = false;
};

class MailBodyDocuments {
public:
    // The largest side a picture is drawn with.
    static constexpr int kMaxPictureSide = 4096;

    // Whether a picture address is fetched after "Show pictures": https, or
    // http to a loopback host while loopback is allowed (tests).
    static bool isRemote(const QString& source);
    // An HTML part laid out at `width` in `font`, its "body" without margin,
    // lines 1.6 high. A picture that cannot be shown gives its alternative
    // text in small grey, or nothing; an SVG "data:" address that cannot be
    // read gives nothing.
    static MailBodyDocument html(const QString& part, qreal width, const QFont& font,
                                 const MailPictures& pictures = {});
    // Paragraphs of plain text, 10 apart, lines 1.6 high.
    static MailBodyDocument plain(const QStringList& paragraphs, qreal width, const QFont& font);
    // A whole body: split, its visible part laid out, its quoted tail kept
    // as text (cleaned, for HTML).
    // With a `limit`, only about the first `limit` characters of the visible
    // part: the first screen of a large body, shown while the whole is laid out.
    static MailBodyDocument body(const MailBodySource& source, qreal width, const QFont& font,
                                 const MailPictures& pictures = {}, qsizetype limit = -1);
    // One part of a body already split (the quoted tail) laid out.
    static MailBodyDocument part(const MailBodySource& part, qreal width, const QFont& font,
                                 const MailPictures& pictures = {});
    // A picture's bytes decoded (SVG sealed first); null when they cannot be.
    static QImage picture(const QByteArray& bytes, bool svg);
    // The document moved to the thread of `target` (the UI thread).
    static void handOver(MailBodyDocument& built, QThread* target);
};

// Fetches remote pictures anonymously (no token, no sign-in), each at most
// MailBodyParts::kMaxPictureBytes, only addresses MailBodyDocuments::isRemote
// allows, at most kMaxPictures of them. What fails is left out.
class MailPictureLoader {
public:
    static constexpr int kMaxPictures = 40;
    static QCoro::Task<QHash<QString, QByteArray>> fetch(QStringList sources);
};

}  // namespace mail
