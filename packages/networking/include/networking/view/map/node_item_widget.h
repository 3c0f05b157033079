#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

#include "networking/view_items/section_items.h"

namespace networking {

// One node of the connections map, painted by the map's view: an outer
// white circle bordered in the node's colour (orange for the root) around a
// disc that shows "+N" for a node with N hidden links, else the initials of
// the node's name.
struct NodeItemWidget {
    static inline const QColor kRootBorder = QColor(0xFD, 0x8C, 0x22);
    static inline const QColor kRootTop = QColor(0xFD, 0xBA, 0x23);
    static inline const QColor kRootBottom = QColor(0xFD, 0x6F, 0x23);

    // The colour of a node with `hidden` links not shown yet.
    static QColor nodeColor(int hidden);
    // The side of the node's box in design units, before screen scaling.
    static qreal nodeSize(int hidden, bool isRoot);
    // The text inside the disc: "+N", or the initials ("- -" for no name).
    static QString label(const NodeViewItem& item, int hidden);
    // Paints the node centred in `box` (of the node's scaled size).
    static void paint(QPainter& painter, const QRectF& box, const NodeViewItem& item, int hidden);
    // The same as a picture for `devicePixelRatio`, made once for each look
    // and kept in the application's pixmap cache; with its shadow it is a
    // little larger than `side`, centred on the node.
    static QPixmap sprite(const NodeViewItem& item, int hidden, qreal side, qreal devicePixelRatio);
    // How far the sprite reaches past the node's box on each side.
    static qreal spriteMargin();
};

}  // namespace networking
