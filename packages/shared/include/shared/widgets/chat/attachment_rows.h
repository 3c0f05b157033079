#pragma once

#include <optional>

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/fullscreen_chat_image.h"

// The rules of the chat list's picture and file rows that do not depend on
// painting: sizes, grids, file size texts and what a tap on a tile opens.
namespace shared {

// "512 B", "1.0 KB", "10 KB", "1.0 MB": under 1,024 bytes the count; under
// 1 MB kilobytes (one decimal below 10,240 bytes); from there megabytes with
// one decimal. No size gives the empty text.
QString formatFileSize(std::optional<qint64> size);

// What a file is, for the icon of its bubble: by its media type, else by the
// ending of its name.
enum class FileKind { archive, text, document, picture, audio, video, other };
FileKind fileKindOf(const QString& name, const QString& mimeType);
// The icon of a kind, white line art for the bubble's disc ("icons/file_archive.svg").
QString fileKindIcon(FileKind kind);

// The addresses of all pictures of an image row's message ("image_sources"),
// when it holds more than one: then the row shows a grid.
QStringList imageGridSources(const ChatRow& row);

// The tag linking a row's picture to the gallery: "hero_img_" and the row id.
QString heroTagOf(const ChatRow& row);

// The box of a fitted picture: with a known size (both sides above 0) the
// picture scaled to touch one bound, else a square of the smaller bound.
QSizeF fittedPictureBox(std::optional<QSize> pictureSize, QSizeF maximum);

// The height of a picture in fitted mode: the given one, else the smaller of
// 0.75 times the width and 420 design units.
qreal fittedModeHeight(qreal width, std::optional<qreal> height, qreal scale);

// One tile of an image grid: where it stands and the source it shows.
struct ImageGridTile {
    int index = 0;
    QRectF rect;
    QString overlay;  // "+N" on the fourth tile of a grid of more than four
};

// The tiles of a grid of `count` pictures in a box: 1 fills it, 2 side by
// side, 3 a tall one on the left and two stacked on the right, 4 and more
// two rows of two; 2 apart.
QList<ImageGridTile> imageGridTiles(qsizetype count, QSizeF size);

// What a tap on grid tile `index` opens: the non-empty sources with tags
// "<prefix>_<index among all>", on the tapped one. None for an empty source.
struct GalleryOpening {
    QList<FullscreenChatImage> images;
    int initialIndex = 0;

    bool operator==(const GalleryOpening&) const = default;
};
std::optional<GalleryOpening> imageGridOpening(const QStringList& sources, const QString& tagPrefix, int index);

}  // namespace shared
