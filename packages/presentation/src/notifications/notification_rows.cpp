/*
 * Groups notifications by period into one flat list model, then measures, draws and hit-tests each
 * row. The model keeps rows and their unread flags in per-period lists and translates flat row
 * numbers to positions in them. The layout turns an item, its unread state and a width into
 * row-local rectangles, where an empty rectangle means the part is absent. The delegate caches
 * those layouts and uses the same ones for the size hint, painting and mouse releases, so what is
 * drawn and what reacts to a click agree. Fonts used for measuring must therefore match those used
 * for painting.
 */
#include "presentation/notifications/notification_rows.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "presentation/home/line_glyphs.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace presentation {

namespace notification_rows_parts {

// Horizontally these add up to the text column: 16 + 44 + 12 puts its left edge at x = 72.
constexpr int kSide = 16;
constexpr int kTop = 14;
constexpr int kTile = 44;
constexpr int kGap = 12;
const QColor kTeal = shared::AppColors::secondary.s2;
const QColor kInk = QColor::fromRgb(0x0B1420);
const QColor kGrey = shared::AppColors::foreground.s3;

// Bold wins over medium when both are set. Most callers pass (size, unread, !unread), which gives
// bold for unread rows and medium for read ones.
QFont rowFont(int size, bool bold, bool medium = false) {
    return (bold     ? shared::TextStyles::bold
            : medium ? shared::TextStyles::medium
                     : shared::TextStyles::regular)
        .style({.size = qreal(size)})
        .font();
}

struct TileLook {
    QColor tile;
    QColor glyph;
};

// An item without an application shares the neutral colours of tms; drawAppGlyph tells the two
// apart by drawing a bell for it.
TileLook tileStyle(std::optional<NotificationApp> app) {
    if (!app) return {QColor::fromRgb(0xEEF1F4), QColor::fromRgb(0x3D4550)};
    switch (*app) {
        case NotificationApp::chat: return {QColor::fromRgb(0xE3F1EC), kTeal};
        case NotificationApp::crm: return {QColor::fromRgb(0x94A3F8), Qt::white};
        case NotificationApp::tms: return {QColor::fromRgb(0xEEF1F4), QColor::fromRgb(0x3D4550)};
        case NotificationApp::hrm: return {QColor::fromRgb(0xB7AED9), Qt::white};
    }
    return {};
}

// The application glyph, drawn in a 24-unit box.
void drawAppGlyph(QPainter& p, std::optional<NotificationApp> app, const QRectF& box, const QColor& color) {
    if (!app) return drawBellGlyph(p, box, color);
    if (*app == NotificationApp::chat) return drawSparkleGlyph(p, box, color);
    p.save();
    p.translate(box.topLeft());
    // Shapes below use 24-unit coordinates and the pen scales with them: in a 20-pixel box the
    // factor is 20/24, so the 1.9 stroke comes out about 1.6 pixels wide.
    p.scale(box.width() / 24, box.height() / 24);
    p.setPen(QPen(color, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (*app == NotificationApp::crm) {  // two people
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn. Starting at
        // 0 it draws the upper half of the ellipse, leaving the shoulders open at the bottom.
        p.drawArc(QRectF(3, 13, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(16.5, 9), 2.6, 2.6);
        p.drawArc(QRectF(13, 14, 9, 8), 0, 180 * 16);
    } else if (*app == NotificationApp::tms) {  // square with a check
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 4, 4);
        p.drawPolyline(QPolygonF{QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5)});
    } else {  // briefcase
        p.drawRoundedRect(QRectF(3.5, 7.5, 17, 12), 2.5, 2.5);
        p.drawRoundedRect(QRectF(9, 4, 6, 3.5), 1, 1);
        p.drawLine(QPointF(3.5, 12.5), QPointF(20.5, 12.5));
    }
    p.restore();
}

// The kind badge's colour; none for info.
std::optional<QColor> badgeColor(NotificationKind kind) {
    switch (kind) {
        case NotificationKind::mention: return QColor::fromRgb(0x7C3AED);
        case NotificationKind::call: return QColor::fromRgb(0xC9372C);
        case NotificationKind::move: return QColor::fromRgb(0x2F6FED);
        case NotificationKind::won: return QColor::fromRgb(0x1F9D55);
        case NotificationKind::info: return std::nullopt;
    }
    return std::nullopt;
}

void drawBadgeGlyph(QPainter& p, NotificationKind kind, const QRectF& box) {
    p.save();
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = box.center();
    switch (kind) {
        case NotificationKind::mention:
            p.setFont(rowFont(10, true));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("@"));
            break;
        case NotificationKind::call: {
            // When called from paint(), the brush still holds the badge colour, so the area this
            // path encloses is filled in the badge's own colour and only the white curve shows.
            QPainterPath handset;
            handset.moveTo(c.x() - 3.5, c.y() - 3.5);
            handset.quadTo(c.x() - 3.5, c.y() + 3.5, c.x() + 3.5, c.y() + 3.5);
            p.drawPath(handset);
            break;
        }
        case NotificationKind::move:
            p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
            p.drawPolyline(QPolygonF{QPointF(c.x() + 0.5, c.y() - 3), QPointF(c.x() + 3.5, c.y()),
                                     QPointF(c.x() + 0.5, c.y() + 3)});
            break;
        case NotificationKind::won:
            p.drawPolyline(QPolygonF{QPointF(c.x() - 3.5, c.y()), QPointF(c.x() - 1, c.y() + 2.5),
                                     QPointF(c.x() + 3.5, c.y() - 2.5)});
            break;
        case NotificationKind::info: break;
    }
    p.restore();
}

// Without a lineHeight the measured height is returned as is. With one, the line count is
// recovered from that height and multiplied out: 51 pixels at a line spacing of 17 is 3 lines, and
// with a font height of 17 and a factor of 1.45 the result is 73.95. The 100000-high box leaves
// the width as the only limit on wrapping.
qreal wrappedHeight(const QFont& f, const QString& text, qreal width, qreal lineHeight = 0) {
    if (text.isEmpty()) return 0;
    const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, int(width), 100000), Qt::TextWordWrap, text);
    if (lineHeight <= 0) return r.height();
    const int lines = std::max(1, int(std::round(double(r.height()) / QFontMetrics(f).lineSpacing())));
    return lines * QFontMetricsF(f).height() * lineHeight;
}

}  // namespace notification_rows_parts

// Replaces the whole content. Rows are regrouped by period but keep their relative order inside
// one: input periods 1, 0, 1 show the second item first, then the first and the third.
void NotificationListModel::setRows(const QList<NotificationViewItem>& rows, const IsUnread& isUnread) {
    beginResetModel();
    for (Period& period : m_periods) {
        period.rows.clear();
        period.unread.clear();
    }
    m_places.clear();
    m_count = 0;
    for (const NotificationViewItem& r : rows) {
        Period& period = m_periods.at(size_t(r.period));
        // The index is the list size before the append, so it names the slot this row is about to
        // take. An id maps to a list of places because it may occur more than once.
        m_places[r.id].append({int(r.period), int(period.rows.size())});
        period.rows.append(r);
        // rows and unread are parallel lists: an index must mean the same item in both, so they
        // are always appended to and cleared together.
        period.unread.append(isUnread(r));
        ++m_count;
    }
    endResetModel();
}

void NotificationListModel::appendRows(const QList<NotificationViewItem>& rows, const IsUnread& isUnread) {
    // A page is mostly of one period (the last one held): one insertion.
    for (int p = 0; p < kPeriods; ++p) {
        const auto inPeriod = [p](const NotificationViewItem& r) { return int(r.period) == p; };
        const int count = int(std::count_if(rows.cbegin(), rows.cend(), inPeriod));
        if (count == 0) continue;
        Period& period = m_periods.at(size_t(p));
        // Computed inside the loop, so it already counts rows that earlier passes inserted. New
        // rows go to the end of their own period, which is the middle of the flat list if later
        // periods hold rows.
        const int at = firstRowOf(p) + int(period.rows.size());
        beginInsertRows({}, at, at + count - 1);
        for (const NotificationViewItem& r : rows) {
            if (!inPeriod(r)) continue;
            m_places[r.id].append({p, int(period.rows.size())});
            period.rows.append(r);
            period.unread.append(isUnread(r));
        }
        // Raised before endInsertRows() because data() rejects rows at or past m_count, and views
        // may ask for the new rows as soon as the insertion ends.
        m_count += count;
        endInsertRows();
    }
}

// Re-evaluates the unread flags and signals only real changes. An empty id means all rows; an
// unknown id finds no places and does nothing.
void NotificationListModel::refreshUnread(const QString& id, const IsUnread& isUnread) {
    if (id.isEmpty()) {
        int first = -1;
        int last = -1;
        // start is the flat row of the period's first item. The increment adds the size of period
        // p before p moves on, so the order of the two expressions matters.
        for (int p = 0, start = 0; p < kPeriods; start += int(m_periods.at(size_t(p)).rows.size()), ++p) {
            Period& period = m_periods.at(size_t(p));
            for (int i = 0; i < period.rows.size(); ++i) {
                const bool now = isUnread(period.rows.at(i));
                if (now == period.unread.at(i)) continue;
                period.unread[i] = now;
                if (first < 0) first = start + i;
                last = start + i;
            }
        }
        // One signal spans the first to the last changed row, unchanged ones between them
        // included. With periods of 3 and 5 rows, changes at index 1 of the first and 2 of the
        // second give rows 1 to 5.
        if (first >= 0) emit dataChanged(index(first), index(last));
        return;
    }
    for (const Place place : m_places.value(id)) {
        const bool now = isUnread(m_periods.at(size_t(place.period)).rows.at(place.index));
        if (now == m_periods.at(size_t(place.period)).unread.at(place.index)) continue;
        m_periods.at(size_t(place.period)).unread[place.index] = now;
        const QModelIndex changed = index(firstRowOf(place.period) + place.index);
        emit dataChanged(changed, changed);
    }
}

// Subtracts period sizes until the row fits. With sizes 3, 0 and 5, row 4 becomes 1, stays 1 past
// the empty period, and ends as period 2, index 1. A row past the end yields period kPeriods,
// which row() and unread() do not check, so their callers must pass an existing row.
NotificationListModel::Place NotificationListModel::placeOf(int row) const {
    for (int p = 0; p < kPeriods; ++p) {
        const int size = int(m_periods.at(size_t(p)).rows.size());
        if (row < size) return {p, row};
        row -= size;
    }
    return {kPeriods, row};
}

int NotificationListModel::firstRowOf(int period) const {
    int row = 0;
    for (int p = 0; p < period; ++p) row += int(m_periods.at(size_t(p)).rows.size());
    return row;
}

// The reference points into the model's own list, so it must not be kept across setRows() or
// appendRows().
const NotificationViewItem& NotificationListModel::row(int i) const {
    const Place place = placeOf(i);
    return m_periods.at(size_t(place.period)).rows.at(place.index);
}

bool NotificationListModel::unread(int i) const {
    const Place place = placeOf(i);
    return m_periods.at(size_t(place.period)).unread.at(place.index);
}

QVariant NotificationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count) return {};
    // Only the subject is exposed through roles; the delegate reads the full item through row().
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return row(index.row()).subject;
    return {};
}

// Stacks the parts from top to bottom, with y holding the lowest edge so far. Parts the item lacks
// keep their default empty rectangle, which paint() tests for.
NotificationRowLayout NotificationRowLayout::of(const NotificationViewItem& item, bool unread, int width) {
    using namespace notification_rows_parts;
    NotificationRowLayout l;
    l.tile = QRectF(kSide, kTop, kTile, kTile);
    const qreal textLeft = kSide + kTile + kGap;
    // An unread row gives up 19 pixels for the 9-pixel dot and a 10-pixel gap. At width 360 the
    // text ends at 325 and the dot starts at 335; in a read row the text ends at 344.
    const qreal right = width - kSide - (unread ? 9 + 10 : 0);
    if (unread) l.dot = QRectF(width - kSide - 9, kTop + 6, 9, 9);
    const QFont timeFont = rowFont(12, unread, !unread);
    const qreal timeWidth = item.time.isEmpty() ? 0 : QFontMetricsF(timeFont).horizontalAdvance(item.time) + 1;
    // The subject shares its line with the time and stays 8 pixels clear of it. The floor of 40
    // keeps a usable wrapping width in very narrow rows.
    const qreal subjectWidth = std::max<qreal>(40, right - textLeft - (timeWidth > 0 ? timeWidth + 8 : 0));
    const QFont subjectFont = rowFont(15, unread, !unread);
    l.subject = QRectF(textLeft, kTop, subjectWidth, wrappedHeight(subjectFont, item.subject, subjectWidth));
    l.time = QRectF(right - timeWidth, kTop + 2, timeWidth, QFontMetricsF(timeFont).height());
    qreal y = l.subject.bottom();
    if (!item.body.isEmpty()) {
        const qreal h = wrappedHeight(rowFont(14, false), item.body, right - textLeft, 1.45);
        l.body = QRectF(textLeft, y + 3, right - textLeft, h);
        y = l.body.bottom();
    }
    if (item.changeFrom && item.changeTo) {
        l.chips = QRectF(textLeft, y + 6, right - textLeft, 24);
        y = l.chips.bottom();
    }
    // Short text must not pull the button or the row's end up beside the tile, whose bottom is at
    // 58. A one-line row without a button is thus 58 + 14 = 72 high.
    y = std::max(y, l.tile.bottom());
    if (item.action) {
        const QString label = NotificationRowDelegate::actionLabel(*item.action);
        // Measured in bold for read rows too, although paint() draws those in medium, so the
        // button keeps its width when the unread state flips.
        const qreal w = QFontMetricsF(rowFont(13, true)).horizontalAdvance(label) + 28;
        l.action = QRectF(kSide + 52, y + 10, w, 34);
        y = l.action.bottom();
    }
    l.height = int(std::ceil(y + kTop));
    return l;
}

QString NotificationRowDelegate::actionLabel(NotificationAction action) {
    switch (action) {
        case NotificationAction::openTask: return shared::tr(QStringLiteral("notifications_open_task"));
        case NotificationAction::openOpportunity: return shared::tr(QStringLiteral("notifications_open_opportunity"));
        case NotificationAction::openLead: return shared::tr(QStringLiteral("notifications_open_lead"));
        case NotificationAction::open: return shared::tr(QStringLiteral("notifications_open"));
    }
    return {};
}

// Computes a layout on first use and returns a reference into m_cache. Use it before calling
// again, as a later call may insert another entry.
const NotificationRowLayout& NotificationRowDelegate::layoutOf(const NotificationListModel& model, int row,
                                                               int width) const {
    const NotificationViewItem& item = model.row(row);
    const bool unread = model.unread(row);
    // Unread state and width are part of the key because both move the edges: id n7, unread, at
    // width 360 gives n7u360.
    const QString key = item.id + (unread ? u'u' : u'r') + QString::number(width);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) it = m_cache.insert(key, NotificationRowLayout::of(item, unread, width));
    return *it;
}

QSize NotificationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast looks at the index's direct model, so with a proxy in between it fails and the row
    // gets no size; paint() and editorEvent() give up in the same way.
    const auto* model = qobject_cast<const NotificationListModel*>(index.model());
    if (!model) return {};
    // Falls back to 360 while the option carries no usable width, since the wrapped heights need
    // one.
    const int width = option.rect.width() > 0 ? option.rect.width() : 360;
    return {width, layoutOf(*model, index.row(), width).height};
}

void NotificationRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    using namespace notification_rows_parts;
    const auto* model = qobject_cast<const NotificationListModel*>(index.model());
    if (!model) return;
    const NotificationViewItem& item = model->row(index.row());
    const bool unread = model->unread(index.row());
    const NotificationRowLayout& l = layoutOf(*model, index.row(), option.rect.width());
    p->save();
    // Layout rectangles are relative to the row's top left corner, so the painter is moved there
    // first.
    p->translate(option.rect.topLeft());
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, option.rect.width(), option.rect.height());
    if (unread) p->fillRect(all, QColor::fromRgb(0xF4FAF7));
    p->fillRect(QRectF(0, all.bottom() - 1, all.width(), 1), QColor::fromRgb(0xEAEEF2));

    // The application tile and the kind badge.
    const TileLook style = tileStyle(item.app);
    // The visible tile is inset by 2 to 40 pixels, while the badge below is anchored to the full
    // 44-pixel rectangle and so overhangs the tile's corner by 2.
    const QRectF tile = l.tile.adjusted(2, 2, -2, -2);
    p->setPen(Qt::NoPen);
    p->setBrush(style.tile);
    p->drawRoundedRect(tile, 12, 12);
    drawAppGlyph(*p, item.app, QRectF(tile.center() - QPointF(10, 10), QSizeF(20, 20)), style.glyph);
    if (const auto badge = badgeColor(item.kind)) {
        const QRectF b(l.tile.right() - 20, l.tile.bottom() - 20, 20, 20);
        p->setPen(QPen(Qt::white, 2));
        p->setBrush(*badge);
        // The inset of 1 keeps the 2-pixel white ring, which is centred on the outline, inside the
        // 20-pixel box.
        p->drawEllipse(b.adjusted(1, 1, -1, -1));
        drawBadgeGlyph(*p, item.kind, b);
    }

    p->setPen(kInk);
    p->setFont(rowFont(15, unread, !unread));
    p->drawText(l.subject, Qt::TextWordWrap, item.subject);
    p->setFont(rowFont(12, unread, !unread));
    p->setPen(unread ? kTeal : kGrey);
    p->drawText(l.time, Qt::AlignRight | Qt::AlignTop, item.time);
    if (!l.body.isEmpty()) {
        p->setFont(rowFont(14, false));
        p->setPen(kInk);
        p->drawText(l.body, Qt::TextWordWrap, item.body);
    }
    // The layout sets chips only when both changeFrom and changeTo are present, which is what
    // allows dereferencing them below.
    if (!l.chips.isEmpty()) {
        const QFont chipFont = rowFont(12, false, true);
        const QFontMetricsF fm(chipFont);
        p->setFont(chipFont);
        // The 24 pixels set aside hold the arrow: 6 of space, 12 of line, 6 of space. In a read
        // row 360 wide the chips area is 272, so each chip may take up to 124 before its text is
        // elided.
        const qreal half = (l.chips.width() - 24) / 2;
        const auto chip = [&](qreal x, const QString& text, const QColor& bg, const QColor& fg) {
            const qreal w = std::min(half, fm.horizontalAdvance(text) + 16);
            const QRectF r(x, l.chips.top(), w, l.chips.height());
            p->setPen(Qt::NoPen);
            p->setBrush(bg);
            p->drawRoundedRect(r, 6, 6);
            p->setPen(fg);
            p->drawText(r.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        fm.elidedText(text, Qt::ElideRight, r.width() - 16));
            // The right edge is returned because a chip shrinks to its text, and the arrow and
            // second chip are placed from where the first really ends.
            return r.right();
        };
        const qreal after = chip(l.chips.left(), *item.changeFrom, QColor::fromRgb(0xF1F3F5), kGrey);
        p->setPen(QPen(kGrey, 1.5, Qt::SolidLine, Qt::RoundCap));
        const qreal cy = l.chips.center().y();
        p->drawLine(QPointF(after + 6, cy), QPointF(after + 18, cy));
        p->drawLine(QPointF(after + 14, cy - 4), QPointF(after + 18, cy));
        p->drawLine(QPointF(after + 14, cy + 4), QPointF(after + 18, cy));
        chip(after + 24, *item.changeTo, QColor::fromRgb(0xBED9D7), QColor::fromRgb(0x115E59));
    }
    if (!l.dot.isEmpty()) {
        p->setPen(Qt::NoPen);
        p->setBrush(kTeal);
        p->drawEllipse(l.dot);
    }
    if (!l.action.isEmpty()) {
        // Unread rows get a filled button without a border, read rows a white one with a thin
        // outline.
        p->setPen(unread ? Qt::NoPen : QPen(QColor::fromRgb(0xD7DCE2), 1));
        p->setBrush(unread ? kTeal : QColor(Qt::white));
        p->drawRoundedRect(l.action.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        p->setFont(rowFont(13, unread, !unread));
        p->setPen(unread ? QColor(Qt::white) : kInk);
        p->drawText(l.action, Qt::AlignCenter, actionLabel(*item.action));
    }
    p->restore();
}

// Handles only the release of the left button; returning false leaves other events unhandled here.
bool NotificationRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const auto* rows = qobject_cast<const NotificationListModel*>(model);
    if (!rows || e->button() != Qt::LeftButton) return false;
    // The item is copied and the hit test finished before any callback runs, so a callback that
    // changes the model does not affect what the second one receives.
    const NotificationViewItem item = rows->row(index.row());
    const NotificationRowLayout& l = layoutOf(*rows, index.row(), option.rect.width());
    const QPointF at = e->position() - QPointF(option.rect.topLeft());
    // Rows without an action have an empty rectangle here, which contains no point.
    const bool hitAction = l.action.contains(at);
    // A release on the button counts as a tap on the row as well: onTap runs first, then onAction.
    if (onTap) onTap(item);
    if (hitAction && onAction) onAction(item);
    return true;
}

}  // namespace presentation
