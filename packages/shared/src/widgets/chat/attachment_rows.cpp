/*
 * Holds the rules behind attachment rows, free of painting: the kind and icon of a file, its size
 * as text, the sources of a picture grid, the boxes pictures fill, and the gallery a tap opens.
 * The functions keep no state between calls, apart from fixed lists of name endings.
 * imageGridSources decides whether a row is a grid at all; its list then feeds imageGridTiles for
 * the layout and imageGridOpening for the tap, and both refer to pictures by their index in it.
 */
#include "shared/widgets/chat/attachment_rows.h"

#include <cmath>

namespace shared {

// A picture, audio or video MIME type decides at once, whatever the name says. After that the
// order of the checks matters: "notes.txt" sent as application/zip is an archive, because archives
// are tested before texts.
FileKind fileKindOf(const QString& name, const QString& mimeType) {
    const QString mime = mimeType.toLower();
    if (mime.startsWith(QLatin1String("image/"))) return FileKind::picture;
    if (mime.startsWith(QLatin1String("audio/"))) return FileKind::audio;
    if (mime.startsWith(QLatin1String("video/"))) return FileKind::video;
    static const QStringList archives{"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst"};
    static const QStringList texts{"txt", "md", "csv", "log", "json", "xml", "yaml", "yml", "ini", "tsv"};
    static const QStringList documents{"pdf", "doc",  "docx", "odt",   "rtf",     "xls", "xlsx", "ods",
                                       "ppt", "pptx", "odp",  "pages", "numbers", "key", "epub"};
    static const QStringList pictures{"png", "jpg", "jpeg", "gif", "webp", "heic", "bmp", "svg", "tif", "tiff"};
    static const QStringList sounds{"mp3", "m4a", "wav", "ogg", "oga", "opus", "flac", "aac"};
    static const QStringList videos{"mp4", "mov", "mkv", "webm", "avi", "m4v"};
    const qsizetype dot = name.lastIndexOf(u'.');
    // Just the part after the last dot counts: "backup.tar.gz" gives "gz". A name without a dot
    // gives an empty ending, which is in none of the lists.
    const QString ending = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (archives.contains(ending) || mime.contains(QLatin1String("zip")) || mime.contains(QLatin1String("compressed")))
        return FileKind::archive;
    if (documents.contains(ending) || mime == QLatin1String("application/pdf") ||
        mime.contains(QLatin1String("officedocument")) || mime.contains(QLatin1String("opendocument")) ||
        mime == QLatin1String("application/msword"))
        return FileKind::document;
    if (texts.contains(ending) || mime.startsWith(QLatin1String("text/"))) return FileKind::text;
    if (pictures.contains(ending)) return FileKind::picture;
    if (sounds.contains(ending)) return FileKind::audio;
    if (videos.contains(ending)) return FileKind::video;
    return FileKind::other;
}

QString fileKindIcon(FileKind kind) {
    switch (kind) {
        case FileKind::archive: return QStringLiteral("icons/file_archive.svg");
        case FileKind::text: return QStringLiteral("icons/file_text.svg");
        case FileKind::document: return QStringLiteral("icons/file_document.svg");
        case FileKind::picture: return QStringLiteral("icons/file_picture.svg");
        case FileKind::audio: return QStringLiteral("icons/file_audio.svg");
        case FileKind::video: return QStringLiteral("icons/file_video.svg");
        case FileKind::other: break;
    }
    return QStringLiteral("icons/file_other.svg");
}

// An unknown size gives an empty text, while a known 0 gives "0 B". Kilobytes have one decimal
// below 10240 bytes and none from there on: 1536 gives "1.5 KB" and 20480 gives "20 KB". Megabytes
// are the largest unit.
QString formatFileSize(std::optional<qint64> size) {
    if (!size) return {};
    const qint64 bytes = *size;
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1024 * 1024) {
        const double kb = double(bytes) / 1024.0;
        return QString::number(kb, 'f', bytes < 10240 ? 1 : 0) + QStringLiteral(" KB");
    }
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QStringList imageGridSources(const ChatRow& row) {
    const QVariant value = row.meta(QStringLiteral("image_sources"));
    QStringList sources;
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        sources = value.toStringList();
    } else if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        for (const QVariant& item : value.toList()) {
            // One item that isn't a string discards the whole list, so the indexes never shift
            // against the stored ones.
            if (item.metaType() != QMetaType::fromType<QString>()) return {};
            sources << item.toString();
        }
    }
    // A single source is no grid; the empty list sends the caller to the row's own picture.
    return sources.size() > 1 ? sources : QStringList();
}

QString heroTagOf(const ChatRow& row) { return QStringLiteral("hero_img_") + row.id; }

// Scales the picture to touch the box on its tighter side and keeps its proportions: 400 by 200 in
// a 200 square becomes 200 by 100. Smaller pictures are enlarged too. An unknown or empty size
// gives a square of the shorter side, which also avoids a division by zero.
QSizeF fittedPictureBox(std::optional<QSize> pictureSize, QSizeF maximum) {
    if (!pictureSize || pictureSize->width() <= 0 || pictureSize->height() <= 0) {
        const qreal side = qMin(maximum.width(), maximum.height());
        return {side, side};
    }
    const qreal w = pictureSize->width(), h = pictureSize->height();
    const qreal s = qMin(maximum.width() / w, maximum.height() / h);
    return {w * s, h * s};
}

// A given height wins. Otherwise it is three quarters of the width with a scaled cap: at scale 1,
// width 300 gives 225 and width 600 gives 420 instead of 450.
qreal fittedModeHeight(qreal width, std::optional<qreal> height, qreal scale) {
    return height.value_or(qMin(0.75 * width, 420 * scale));
}

QList<ImageGridTile> imageGridTiles(qsizetype count, QSizeF size) {
    constexpr qreal gap = 2;
    const qreal W = size.width(), H = size.height();
    // Half of what the gap leaves: in a box of 202 the tiles are 100 wide and the second starts at
    // 102.
    const qreal g = (W - gap) / 2, k = (H - gap) / 2;
    QList<ImageGridTile> tiles;
    switch (count) {
        case 0: break;
        case 1: tiles << ImageGridTile{0, QRectF(0, 0, W, H), {}}; break;
        case 2:
            tiles << ImageGridTile{0, QRectF(0, 0, g, H), {}} << ImageGridTile{1, QRectF(g + gap, 0, g, H), {}};
            break;
        case 3:
            tiles << ImageGridTile{0, QRectF(0, 0, g, H), {}} << ImageGridTile{1, QRectF(g + gap, 0, g, k), {}}
                  << ImageGridTile{2, QRectF(g + gap, k + gap, g, k), {}};
            break;
        default:
            // The lowest bit of i picks the column and i / 2 the row, so the tiles run left to
            // right, then down. Further pictures get no tile of their own: with six, the fourth
            // tile shows "+3".
            for (int i = 0; i < 4; ++i)
                tiles << ImageGridTile{i, QRectF(i % 2 ? g + gap : 0, i / 2 ? k + gap : 0, g, k), {}};
            // The covered fourth picture counts among the rest.
            if (count > 4) tiles[3].overlay = QStringLiteral("+") + QString::number(count - 3);
    }
    return tiles;
}

// Empty sources are left out of the gallery, so the start index counts the filled ones before the
// tapped picture: for "a", "", "c" and index 2 it is 1. The tags keep the original positions, here
// _0 and _2. Tapping an empty source or an index out of range opens nothing.
std::optional<GalleryOpening> imageGridOpening(const QStringList& sources, const QString& tagPrefix, int index) {
    if (index < 0 || index >= sources.size() || sources[index].isEmpty()) return std::nullopt;
    GalleryOpening opening;
    for (int j = 0; j < sources.size(); ++j) {
        if (sources[j].isEmpty()) continue;
        if (j < index) ++opening.initialIndex;
        opening.images << FullscreenChatImage{tagPrefix + u'_' + QString::number(j), sources[j]};
    }
    return opening;
}

}  // namespace shared
