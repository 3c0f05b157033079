#pragma once

#include <functional>

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace shared {

// Looks that do not change from paint to paint (a card's frame, a rounded
// block in its colours), drawn once into a picture and copied at each paint.
// The raster engine hands the fill of any shape taller than about 96 lines to
// its thread pool, and waking it costs more than the fill, while a picture
// drawn at a whole pixel without smoothing is copied line by line. A picture
// is kept per key, size, pixel ratio and the box's fraction of a pixel (in
// eighths: antialiased edges fall differently); past `capacity` pictures
// the stamps start afresh.
class PaintStamps {
public:
    using Draw = std::function<void(QPainter&, const QRectF&)>;

    explicit PaintStamps(qsizetype capacity = 2000) : m_capacity(capacity) {}

    // Draws the look of `key` in `box`: `draw` paints it into `at` (the box
    // inside a picture `margin` larger on every side) the first time only.
    // Under a rotating or scaling transform it is drawn directly.
    void draw(QPainter& painter, const QString& key, const QRectF& box, qreal margin, const Draw& draw);

    qsizetype size() const { return m_made.size(); }
    void clear() { m_made.clear(); }

    // Draws `pixmap` unscaled with its top left at `at`: without smoothing the
    // engine copies it line by line instead of sampling it.
    static void blit(QPainter& painter, const QPointF& at, const QPixmap& pixmap);

    // A picture that was painted once, to keep: a picture a QPainter drew into
    // holds the raster engine's state (about 2.5 KiB) for as long as it lives,
    // its copy only the pixels. A floor keeps thousands of small pictures.
    static QImage kept(const QImage& painted);
    static QPixmap kept(const QPixmap& painted);

    // A look at a size, pixel ratio (in hundredths) and fraction of a pixel (in eighths).
    struct Key {
        QString look;
        int width = 0;
        int height = 0;
        int ratio = 0;
        int fractionX = 0;
        int fractionY = 0;
        bool operator==(const Key&) const = default;
    };

private:
    qsizetype m_capacity;
    QHash<Key, QPixmap> m_made;
};

size_t qHash(const PaintStamps::Key& key, size_t seed = 0);

}  // namespace shared
