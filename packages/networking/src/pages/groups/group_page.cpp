/*
 * Shows groups as cards in one flat list: each card is a header row, followed when open by an add
 * button row and one row per subgroup. A list from the controller goes to the model's setGroups,
 * which merges it with what is on show and starts animations for cards that come, go or change.
 * Their ticks reach the view as motionChanged, and it lays out and repaints with heights and
 * opacities the delegate reads back from the model. The delegate's rectangles serve both painting
 * and click tests, so the two must change together. Clicks return to the page through callbacks,
 * which toggle a card, open a popup or ask the controller to remove a group.
 */
#include "networking/pages/groups/group_page.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/group_controller.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/row_presence.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace networking {

namespace colors = relationship_colors;
namespace units = shared::units;
using Kind = GroupRowsModel::Kind;

// ---- the rows ----

int GroupRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

// Group titles and the add row's text go through translation, while a subgroup's title is given as
// stored, the same as when painted. An index past the last row yields an empty value.
QVariant GroupRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == kRowRole) return index.row();
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole) {
        const Row& row = m_rows.at(index.row());
        switch (row.kind) {
            case Kind::group: return shared::tr(groupOf(row).title);
            case Kind::addSubgroup: return shared::tr(QStringLiteral("add_subgroup"));
            case Kind::subgroup: return subgroupOf(row).title;
        }
    }
    return {};
}

namespace {

// An item without a controller counts as closed; setExpanded creates one the first time it is
// needed.
bool isOpen(const GroupViewItem& g) { return g.expandableController && g.expandableController->value(); }

// Whether a card of `a` is drawn as one of `b`.
bool looksTheSame(const GroupViewItem& a, const GroupViewItem& b) {
    // The sizes are compared before the loop below, so indexing both subgroup lists with the same
    // position stays in range.
    if (a.title != b.title || a.isPublic != b.isPublic || a.countSubgroups != b.countSubgroups ||
        isOpen(a) != isOpen(b) || a.subgroups.size() != b.subgroups.size())
        return false;
    for (qsizetype s = 0; s < a.subgroups.size(); ++s)
        if (a.subgroups.at(s).id != b.subgroups.at(s).id || a.subgroups.at(s).title != b.subgroups.at(s).title)
            return false;
    return true;
}

}  // namespace

// Exactly one row of a card carries lastOfCard, and that row gets the rounded bottom and the gap
// below. It is the header when closed, the add row when open without subgroups, otherwise the last
// subgroup. An open item with two subgroups gives four rows: header, add, subgroup 0, subgroup 1.
QList<GroupRowsModel::Row> GroupRowsModel::rowsFor(const GroupViewItem& item, int group) {
    const bool open = isOpen(item);
    QList<Row> rows{{Kind::group, group, -1, !open}};
    if (!open) return rows;
    rows.append({Kind::addSubgroup, group, -1, item.subgroups.isEmpty()});
    for (int s = 0; s < item.subgroups.size(); ++s)
        rows.append({Kind::subgroup, group, s, s == item.subgroups.size() - 1});
    return rows;
}

// Gives no model signals itself, so callers wrap it in a model reset.
void GroupRowsModel::rebuild() {
    m_rows.clear();
    for (int g = 0; g < m_groups.size(); ++g) m_rows.append(rowsOf(g));
}

// Takes a new list in three steps: merge it with the cards on show, reset the rows, then start the
// motions. Dropped cards stay in m_groups until their motion ends, so m_groups can be longer than
// the list given here.
void GroupRowsModel::setGroups(const QList<GroupViewItem>& groups, int transitionMs, int changeMs) {
    // The first list also lands here, so cards do not animate in when there was nothing before.
    // Deleting the running animations does not emit finished, so none of them calls back to remove
    // a card.
    if (m_groups.isEmpty() || transitionMs <= 0) {
        // Shown as it is: what was coming, going or changing is done.
        qDeleteAll(m_motion);
        m_motion.clear();
        m_leaving.clear();
        stopChanges();
        beginResetModel();
        m_groups = groups;
        rebuild();
        endResetModel();
        return;
    }
    QSet<qint64> incoming;
    for (const GroupViewItem& g : groups) incoming.insert(g.id);
    // Copied before m_groups is replaced. It also holds cards still on their way out, which is how
    // a returning card is told from a new one below, and it keeps the old look for startChange.
    QHash<qint64, GroupViewItem> present;
    for (const GroupViewItem& g : m_groups) present.insert(g.id, g);
    // The new list in its order, with each card it drops kept after the new
    // cards that came before it until it is gone.
    QList<GroupViewItem> merged;
    QList<qint64> leaving;
    qsizetype next = 0;
    // Moves new cards over up to and including `id`. With A, B, C on show and A, D, C coming, A is
    // taken, B is kept as leaving, then D and C are taken, which gives A, B, D, C. If `id` was
    // already taken because the order changed, this runs to the end of the new list, so no card is
    // added twice.
    const auto takeUpTo = [&](qint64 id) {
        while (next < groups.size()) {
            merged.append(groups.at(next));
            if (groups.at(next++).id == id) return;
        }
    };
    for (const GroupViewItem& old : m_groups) {
        if (incoming.contains(old.id)) {
            takeUpTo(old.id);
        } else {
            merged.append(old);
            leaving.append(old.id);
        }
    }
    while (next < groups.size()) merged.append(groups.at(next++));
    // The reset comes before any motion starts, because a motion's tick makes the view lay out at
    // once and it must find the merged rows.
    beginResetModel();
    m_groups = merged;
    rebuild();
    endResetModel();
    for (const GroupViewItem& g : groups) {
        if (!present.contains(g.id)) {
            move(g.id, 1, transitionMs);
        } else if (m_leaving.remove(g.id)) {
            move(g.id, 1, transitionMs);  // back before it was gone
        } else if (const GroupViewItem& was = present[g.id]; changeMs > 0 && !looksTheSame(was, g)) {
            startChange(g.id, was, changeMs);
        }
    }
    for (const qint64 id : leaving) {
        // sizeHint and paint look at before() ahead of presence(), so a card still marked as
        // changing would not shrink or fade as it leaves.
        endChange(id);
        // A card dropped by an earlier list keeps the motion it has instead of starting over.
        if (m_leaving.contains(id)) continue;
        m_leaving.insert(id);
        move(id, 0, transitionMs);
    }
}

// Runs a card's presence to 1 (coming) or 0 (going), replacing any motion it has. The new one
// starts from the old one's current value, so a reversal halfway does not jump; without an old one
// it starts from the opposite end.
void GroupRowsModel::move(qint64 id, qreal to, int ms) {
    QVariantAnimation*& motion = m_motion[id];
    const qreal from = motion ? motion->currentValue().toReal() : 1 - to;
    // Deleting the old animation also drops its connections, so an interrupted departure cannot
    // remove a card that has come back.
    delete motion;
    motion = new QVariantAnimation(this);
    motion->setStartValue(from);
    motion->setEndValue(to);
    // The time is scaled to the distance left: a card called back at 0.25 has 0.75 to go, so 200
    // ms becomes 150 ms. The floor of 1 keeps a tiny remainder from becoming a zero duration.
    motion->setDuration(std::max(1, int(ms * std::abs(to - from))));
    connect(motion, &QVariantAnimation::valueChanged, this, [this] { emit motionChanged(); });
    connect(motion, &QVariantAnimation::finished, this, [this, id, to] {
        // Taken out of the hash so that presence() falls back to 1, its value for a settled card.
        // The deletion is deferred because the animation is still emitting this signal.
        if (QVariantAnimation* done = m_motion.take(id)) done->deleteLater();
        if (to == 0 && m_leaving.remove(id)) removeLeft(id);
        emit motionChanged();
    });
    motion->start();
}

// Keeps a copy of the card's old look and runs its change from 0 to 1. A change already running is
// ended first, so the fade then begins from the look passed in here, not from the half-faded
// picture.
void GroupRowsModel::startChange(qint64 id, const GroupViewItem& before, int ms) {
    endChange(id);
    Changing& changing = m_changes[id];
    changing.before = before;
    changing.motion = new QVariantAnimation(this);
    changing.motion->setStartValue(0.0);
    changing.motion->setEndValue(1.0);
    changing.motion->setDuration(ms);
    connect(changing.motion, &QVariantAnimation::valueChanged, this, [this] { emit motionChanged(); });
    connect(changing.motion, &QVariantAnimation::finished, this, [this, id] {
        endChange(id);
        emit motionChanged();
    });
    changing.motion->start();
}

// Also called from the animation's own finished signal, hence deleteLater. The entry is erased
// first, so before() and change() already report a settled card, and disconnecting before stop()
// keeps the model from being called back.
void GroupRowsModel::endChange(qint64 id) {
    const auto found = m_changes.constFind(id);
    if (found == m_changes.cend()) return;
    QVariantAnimation* motion = found->motion;
    m_changes.erase(found);
    disconnect(motion, nullptr, this, nullptr);
    motion->stop();
    motion->deleteLater();
}

void GroupRowsModel::stopChanges() {
    // keys() makes a copy, which the loop needs because endChange erases from m_changes.
    for (const qint64 id : m_changes.keys()) endChange(id);
}

// A group that is not changing, or an index out of range, reads as 1, meaning the new look is
// fully shown.
qreal GroupRowsModel::change(int group) const {
    if (group < 0 || group >= m_groups.size()) return 1;
    const auto found = m_changes.constFind(m_groups.at(group).id);
    return found == m_changes.cend() ? 1 : found->motion->currentValue().toReal();
}

// Null when the card is not changing. The pointer leads into m_changes, so use it at once and do
// not keep it across a call that starts or ends a change.
const GroupViewItem* GroupRowsModel::before(int group) const {
    if (group < 0 || group >= m_groups.size()) return nullptr;
    const auto found = m_changes.constFind(m_groups.at(group).id);
    return found == m_changes.cend() ? nullptr : &found->before;
}

// Drops a card whose departure has finished. A card's rows lie together behind its header, so one
// contiguous range is removed.
void GroupRowsModel::removeLeft(qint64 id) {
    qsizetype group = -1;
    for (qsizetype g = 0; g < m_groups.size(); ++g)
        if (m_groups.at(g).id == id) group = g;
    if (group < 0) return;
    const int header = headerRow(int(group));
    int shown = 1;
    while (header + shown < m_rows.size() && m_rows.at(header + shown).group == group) ++shown;
    beginRemoveRows({}, header, header + shown - 1);
    m_rows.remove(header, shown);
    m_groups.removeAt(group);
    // Rows refer to groups by position, so those behind the removed card move down by one: with
    // group 1 gone, rows of group 2 now point to 1. This has to happen before endRemoveRows, when
    // views may read the rows again.
    for (Row& row : m_rows)
        if (row.group > group) --row.group;
    endRemoveRows();
}

// A card without a motion is fully there and reads as 1, while an index out of range reads as 0.
qreal GroupRowsModel::presence(int group) const {
    if (group < 0 || group >= m_groups.size()) return 0;
    const QVariantAnimation* motion = m_motion.value(m_groups.at(group).id);
    return motion ? motion->currentValue().toReal() : 1;
}

bool GroupRowsModel::isLeaving(int group) const {
    return group >= 0 && group < m_groups.size() && m_leaving.contains(m_groups.at(group).id);
}

int GroupRowsModel::headerRow(int group) const {
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).kind == Kind::group && m_rows.at(r).group == group) return r;
    return -1;
}

// Opens or closes one card in place, without a reset: the rows below the header are removed, the
// header is refreshed, and the new rows are inserted. Each step has its own model signals, so the
// view never sees a row count that differs from m_rows.
void GroupRowsModel::setExpanded(int group, bool expanded) {
    if (group < 0 || group >= m_groups.size()) return;
    GroupViewItem& item = m_groups[group];
    endChange(item.id);  // opened or closed, it is as it looks now
    if (!item.expandableController) item.expandableController = std::make_shared<shared::Rx<bool>>(false);
    item.expandableController->set(expanded);
    item.isExpanded = expanded;
    const int header = headerRow(group);
    if (header < 0) return;
    int shown = 0;
    while (header + 1 + shown < m_rows.size() && m_rows.at(header + 1 + shown).group == group) ++shown;
    // Read after the controller is set, because the rows of a card depend on whether it is open.
    const QList<Row> rows = rowsOf(group);
    if (shown > 0) {
        beginRemoveRows({}, header + 1, header + shown);
        m_rows.remove(header + 1, shown);
        endRemoveRows();
    }
    // The header's lastOfCard flips here and its height with it: 74 when closed, with the gap, and
    // 64 when open. dataChanged tells the view about it.
    m_rows[header] = rows.first();
    emit dataChanged(index(header), index(header));
    if (rows.size() > 1) {
        beginInsertRows({}, header + 1, header + int(rows.size()) - 1);
        for (int r = 1; r < rows.size(); ++r) m_rows.insert(header + r, rows.at(r));
        endInsertRows();
    }
}

// ---- painting ----

namespace {

constexpr int kGap = 10;
constexpr int kHeader = 64;
constexpr int kAddRow = 52;
constexpr int kSubgroupRow = 44;
constexpr int kPad = 16;
constexpr int kIcon = 20;
constexpr qreal kCardRadius = 14;

// The icons of the rows, drawn once per size.
const QPixmap& iconPixmap(shared::VectorIcon (*make)(const shared::IconArgs&), QColor color, int size, qreal dpr) {
    // The key covers everything that alters the pixels, including the device pixel ratio, so a
    // screen with another scale gets its own pixmap. The reference returned is good only until the
    // next insertion into the cache.
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(quintptr(make)).arg(color.rgba()).arg(size).arg(dpr);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.insert(key, make({.color = color, .width = qreal(size)}).pixmap(dpr));
    return *found;
}

// The icon is made for the box's width and centred in the box at its own size, without stretching,
// so a box that is not square leaves it undistorted.
void drawIcon(QPainter* p, shared::VectorIcon (*make)(const shared::IconArgs&), QColor color, const QRect& box) {
    const QPixmap& pixmap = iconPixmap(make, color, box.width(), p->device()->devicePixelRatioF());
    const QSizeF size = pixmap.deviceIndependentSize();
    p->drawPixmap(
        QPointF(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2), pixmap);
}

// The texts of one row as they fit one width.
struct RowTexts {
    QString title;
    QString count;
};

struct CachedTexts {
    // No card has this width, so the first lookup of a key always counts as out of date.
    int width = -1;
    QString source;
    RowTexts texts;
};

// The texts of the row `key` made from `source` for `width`: made again when
// either is another.
RowTexts& textsFor(const QString& key, int width, const QString& source) {
    static QHash<QString, CachedTexts> cache;
    // Comparing the source matters during a change, when the old and the new card are painted in
    // the same frame under one id but perhaps with different titles. The reference returned must
    // be used before the next call, since a new key can move the entries.
    CachedTexts& entry = cache[key];
    if (entry.width != width || entry.source != source) {
        entry.width = width;
        entry.source = source;
        entry.texts = {};
    }
    return entry.texts;
}

// Starts from a fully rounded box and squares off the top or bottom half by laying a rectangle
// over it. A row in the middle of a card has both halves squared, so neighbouring rows join
// without notches.
QPainterPath cardPath(const QRectF& box, bool roundTop, bool roundBottom) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);  // the square halves cover the round corners, not cut them out
    path.addRoundedRect(box, kCardRadius, kCardRadius);
    if (!roundTop) path.addRect(box.adjusted(0, 0, 0, -box.height() / 2));
    if (!roundBottom) path.addRect(box.adjusted(0, box.height() / 2, 0, 0));
    return path.simplified();
}

}  // namespace

// The last row's height includes the gap to the next card. A closed card is 64 + 10 = 74; an open
// one with two subgroups is 64 + 52 + 44 + 60 = 220.
int GroupRowDelegate::heightOf(Kind kind, bool lastOfCard) {
    const int gap = lastOfCard ? kGap : 0;
    switch (kind) {
        case Kind::group: return kHeader + gap;
        case Kind::addSubgroup: return kAddRow + gap;
        // cardOf takes off only kGap, so the extra 6 stays inside the card as padding under the
        // last subgroup.
        case Kind::subgroup: return kSubgroupRow + (lastOfCard ? kGap + 6 : 0);
    }
    return kHeader;
}

// The part of a row that belongs to the card. The gap is left out, so it is neither painted nor
// clickable.
QRect GroupRowDelegate::cardOf(const QRect& row, bool lastOfCard) {
    return lastOfCard ? row.adjusted(0, 0, 0, -kGap) : row;
}

QRect GroupRowDelegate::menuOf(const QRect& row) { return {row.left() + kPad - 4, row.top() + 12, 32, 40}; }

QRect GroupRowDelegate::chevronOf(const QRect& row) { return {row.right() - kPad - 20, row.top() + 22, 20, 20}; }

QRect GroupRowDelegate::addButtonOf(const QRect& row) {
    const int w = 160;
    return {row.center().x() - w / 2, row.top() + 10, w, 34};
}

// Must not overlap removeOf, because the click handler tests both one after the other. This one
// spans right - 72 to right - 45 and the other right - 40 to right - 13, which leaves 4 pixels
// between them.
QRect GroupRowDelegate::editOf(const QRect& row) {
    return {row.right() - kPad - 2 * kIcon - 16, row.top() + 8, 28, 28};
}

QRect GroupRowDelegate::removeOf(const QRect& row) { return {row.right() - kPad - kIcon - 4, row.top() + 8, 28, 28}; }

qreal GroupRowDelegate::sizeOf(qreal presence) { return row_presence::sizeOf(presence); }

qreal GroupRowDelegate::opacityOf(qreal presence) { return row_presence::opacityOf(presence); }

qreal GroupRowDelegate::changeOf(qreal change) { return row_presence::eased(change); }

// The group index given to rowsFor does not affect heights, so 0 will do for any item.
int GroupRowDelegate::cardHeight(const GroupViewItem& item) {
    int height = 0;
    for (const GroupRowsModel::Row& row : GroupRowsModel::rowsFor(item, 0))
        height += heightOf(row.kind, row.lastOfCard);
    return height;
}

// The index has to come straight from a GroupRowsModel, as the cast is unchecked; a proxy model in
// between would break it.
QSize GroupRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const GroupRowsModel*>(index.model());
    const GroupRowsModel::Row& row = model->rowAt(index.row());
    const int full = heightOf(row.kind, row.lastOfCard);
    if (const GroupViewItem* before = row.kind == Kind::group ? model->before(row.group) : nullptr) {
        // The whole card goes from its old height to its new one; its other
        // rows are at their own heights.
        const int was = cardHeight(*before);
        const int now = cardHeight(model->groupOf(row));
        const qreal at = was + (now - was) * changeOf(model->change(row.group));
        // The header row alone absorbs the difference, so the other rows' heights (now - full) are
        // subtracted. For a card going from open with two subgroups (220) to closed (74), an eased
        // change of 0.5 gives 147 for the card, and 147 - 0 for the header. Negative results are
        // cut to 0.
        return {option.rect.width(), std::max(0, int(std::lround(at)) - (now - full))};
    }
    const qreal presence = model->presence(row.group);
    return {option.rect.width(), presence >= 1 ? full : int(std::lround(full * sizeOf(presence)))};
}

// Draws one row in one of three states: changing, coming or going, or settled. The early return in
// the first one must restore the painter itself, to match the save below.
void GroupRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const GroupRowsModel*>(index.model());
    const GroupRowsModel::Row& row = model->rowAt(index.row());
    const GroupViewItem& group = model->groupOf(row);
    const qreal presence = model->presence(row.group);
    if (presence <= 0) return;
    p->save();
    // Both animated states paint at full height into a row that may be shorter, so without the
    // clip they would spill over the neighbouring rows.
    p->setClipRect(option.rect, Qt::IntersectClip);
    QRect slot = option.rect;
    const int full = heightOf(row.kind, row.lastOfCard);
    if (const GroupViewItem* before = row.kind == Kind::group ? model->before(row.group) : nullptr) {
        // Changing: the card as it was, all its rows, fades into the new one.
        const qreal change = changeOf(model->change(row.group));
        // paintRow leaves the opacity alone, so what is set here holds for everything it draws.
        p->setOpacity(1 - change);
        int top = slot.top();
        for (const GroupRowsModel::Row& old : GroupRowsModel::rowsFor(*before, row.group)) {
            const int height = heightOf(old.kind, old.lastOfCard);
            paintRow(p, QRect(slot.left(), top, slot.width(), height), old, *before);
            top += height;
        }
        p->setOpacity(change);
        paintRow(p, QRect(slot.left(), slot.top(), slot.width(), full), row, group);
        p->restore();
        return;
    }
    if (presence < 1) {
        // Coming or going: the row as it is drawn in full, cut to the height it
        // has now about its middle, and faded.
        p->setOpacity(opacityOf(presence));
        // For a row of full height 74 that now has 37 pixels from y = 100, the centre is 118, so
        // the slot starts at 81 and the clip shows its middle part.
        slot = QRect(slot.left(), slot.center().y() - full / 2, slot.width(), full);
    }
    paintRow(p, slot, row, group);
    if (option.state & QStyle::State_HasFocus && presence >= 1) {
        p->setPen(QPen(colors::secondary, 2));
        p->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so insetting by 1 keeps the whole stroke
        // inside the card.
        p->drawRoundedRect(QRectF(cardOf(slot, row.lastOfCard)).adjusted(1, 1, -1, -1), kCardRadius, kCardRadius);
    }
    p->restore();
}

// Needs nothing from the model beyond its arguments, which lets paint() draw the old look of a
// changing card with it. Text and icon positions come from the card rectangle without the gap.
void GroupRowDelegate::paintRow(QPainter* p, const QRect& slot, const GroupRowsModel::Row& row,
                                const GroupViewItem& group) {
    p->save();
    const QRect card = cardOf(slot, row.lastOfCard);
    p->setRenderHint(QPainter::Antialiasing);
    // Grey cards on the white sheet.
    p->setPen(Qt::NoPen);
    p->setBrush(colors::groupBox);
    p->drawPath(cardPath(card, row.kind == Kind::group, row.lastOfCard));
    const int width = card.width();
    switch (row.kind) {
        case Kind::group: {
            drawIcon(p, &shared::AppIcons::moreSquare, colors::ink, menuOf(card).adjusted(4, 8, -4, -8));
            const QFont bold = shared::TextStyles::bold.style(colors::ink, 16).font();
            const QFont small = shared::TextStyles::regular.style(colors::grey, 13).font();
            // The lock shows only when isPublic is set and false; an item where it is unset gets
            // none.
            const bool locked = group.isPublic.has_value() && !*group.isPublic;
            const int left = card.left() + kPad + 36;
            // Ends the title before the chevron and, if locked, keeps 22 for the lock: a 6 pixel
            // space and a 16 pixel icon. A card 320 wide starting at 0 gives 319 - 16 - 36 - 52 =
            // 215, or 193 with the lock.
            const int titleWidth = card.right() - kPad - 36 - left - (locked ? 22 : 0);
            RowTexts& texts =
                textsFor(QStringLiteral("g%1%2").arg(group.id).arg(locked ? "l" : ""), width, group.title);
            if (texts.title.isEmpty())
                texts.title = QFontMetrics(bold).elidedText(shared::tr(group.title), Qt::ElideRight, titleWidth);
            p->setFont(bold);
            p->setPen(colors::ink);
            const QRect title(left, card.top() + 12, titleWidth, 22);
            p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter, texts.title);
            if (locked) {
                const int x = left + QFontMetrics(bold).horizontalAdvance(texts.title) + 6;
                drawIcon(p, &shared::AppIcons::lock, colors::grey, QRect(x, title.top() + 3, 16, 16));
            }
            drawIcon(p, &shared::AppIcons::twoPeople, colors::grey, QRect(left, card.top() + 38, 16, 16));
            p->setFont(small);
            p->setPen(colors::grey);
            p->drawText(QRect(left + 22, card.top() + 36, titleWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::number(group.countSubgroups));
            const bool open = group.expandableController && group.expandableController->value();
            drawIcon(p, open ? &shared::AppIcons::chevronUp : &shared::AppIcons::chevronDown, colors::ink,
                     chevronOf(card));
            break;
        }
        case Kind::addSubgroup: {
            p->setPen(QPen(colors::divider, 1));
            // The half pixel puts the 1 pixel line in the middle of a pixel row, so antialiasing
            // does not smear it over two.
            p->drawLine(QPointF(card.left() + kPad, card.top() + 0.5), QPointF(card.right() - kPad, card.top() + 0.5));
            const QRect button = addButtonOf(card);
            p->setPen(QPen(colors::divider, 1));
            p->setBrush(colors::white);
            // A radius of 17 is half the button's height of 34, which makes its ends full half
            // circles.
            p->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 17, 17);
            const QFont font = shared::TextStyles::medium.style(colors::ink, 14).font();
            const QString text = shared::tr(QStringLiteral("add_subgroup"));
            const int textWidth = QFontMetrics(font).horizontalAdvance(text);
            // Icon and text are centred as one block; the 22 is the 16 pixel icon plus a 6 pixel
            // space.
            const int x = button.center().x() - (textWidth + 22) / 2;
            drawIcon(p, &shared::AppIcons::plusIcon, colors::ink, QRect(x, button.top() + 9, 16, 16));
            p->setFont(font);
            p->setPen(colors::ink);
            p->drawText(QRect(x + 22, button.top(), textWidth + 2, button.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        text);
            break;
        }
        case Kind::subgroup: {
            const GroupViewItem& sub = group.subgroups.at(row.subgroup);
            const QFont font = shared::TextStyles::regular.style(colors::ink, 15).font();
            const QRect edit = editOf(card);
            const int left = card.left() + kPad + 36;
            RowTexts& texts = textsFor(QStringLiteral("s%1").arg(sub.id), width, sub.title);
            if (texts.title.isEmpty())
                texts.title = QFontMetrics(font).elidedText(sub.title, Qt::ElideRight, edit.left() - 8 - left);
            p->setFont(font);
            p->setPen(colors::ink);
            // Uses kSubgroupRow instead of the card's height, so the last subgroup's title stays
            // level with its icons although its card is 6 pixels taller.
            p->drawText(QRect(left, card.top(), edit.left() - 8 - left, kSubgroupRow), Qt::AlignLeft | Qt::AlignVCenter,
                        texts.title);
            drawIcon(p, &shared::AppIcons::headerEdit, colors::ink, edit.adjusted(4, 4, -4, -4));
            drawIcon(p, &shared::AppIcons::closeCircle, colors::red, removeOf(card).adjusted(4, 4, -4, -4));
            break;
        }
    }
    p->restore();
}

// ---- the list ----

GroupListView::GroupListView(QWidget* parent) : QListView(parent), m_model(new GroupRowsModel(this)) {
    setObjectName(QStringLiteral("groupList"));
    setModel(m_model);
    setItemDelegate(new GroupRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows differ in height by kind, by place in the card and during motion, so the view must ask
    // for each size.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // A card that comes or goes changes its rows' heights on every frame: laid
    // out at once, so that a row's height and its fade are of the same moment.
    connect(m_model, &GroupRowsModel::motionChanged, this, [this] {
        doItemsLayout();
        viewport()->update();
    });
}

// Finds the action by testing the click against the rectangles the delegate painted with. On a
// header, everything outside the menu icon toggles the card, the chevron included.
void GroupListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) return;
    // The row, and the group and subgroup below, are copies, because a callback may toggle a card
    // or bring a new list and so replace what the model holds.
    const GroupRowsModel::Row row = m_model->rowAt(index.row());
    if (m_model->isLeaving(row.group)) return;  // on its way out
    const QRect card = GroupRowDelegate::cardOf(visualRect(index), row.lastOfCard);
    if (!card.contains(at)) return;
    const GroupViewItem group = m_model->groupOf(row);
    switch (row.kind) {
        case Kind::group:
            if (GroupRowDelegate::menuOf(card).contains(at)) {
                if (onMenu) onMenu(group);
            } else if (onToggle) {
                onToggle(row.group);
            }
            break;
        case Kind::addSubgroup:
            if (GroupRowDelegate::addButtonOf(card).contains(at) && onAddSubgroup) onAddSubgroup(group);
            break;
        case Kind::subgroup: {
            const GroupViewItem sub = m_model->subgroupOf(row);
            if (GroupRowDelegate::editOf(card).contains(at) && onEditSubgroup) onEditSubgroup(sub);
            if (GroupRowDelegate::removeOf(card).contains(at) && onRemoveSubgroup) onRemoveSubgroup(sub);
            break;
        }
    }
}

// ---- the page ----

GroupPage::GroupPage(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_onClose(std::move(onClose)), m_controller(groupController()) {
    setObjectName(QStringLiteral("groupPage"));
    setMinimumHeight(int(units::h(520)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* plus = new QWidget;
    auto* plusRow = new QHBoxLayout(plus);
    plusRow->setContentsMargins(int(units::w(8)), int(units::h(8)), int(units::w(16)), int(units::h(8)));
    plusRow->addWidget(shared::AppIcons::headerPlus({.color = colors::ink, .width = units::w(20)}).widget());
    auto* add = new shared::BouncingWidget(plus, [this] { onAdd(); });
    add->setObjectName(QStringLiteral("groupsAdd"));
    add->setAccessibleName(shared::tr(QStringLiteral("add_group")));
    // The bar is shown outside the page's own layout, so its handler checks a pointer that turns
    // null with the page; a press after that does nothing.
    QPointer<GroupPage> self(this);
    auto* bar = new shared::SimpleNavBarWidget({.backgroundColorNavBar = colors::white,
                                                .onPressBackButton =
                                                    [self] {
                                                        if (!self) return;
                                                        if (self->m_onClose) self->m_onClose();
                                                        shared::AppRouter::pop(self);
                                                    },
                                                .rightWidget = add,
                                                .titleKey = QStringLiteral("groups")},
                                               this);
    bar->setObjectName(QStringLiteral("groupsToolbar"));
    // The sheet shows it as its header.
    bar->hide();
    m_toolbar = bar;
    // Holds the list, the loading indicator and the empty notice as pages, of which showContent()
    // picks one.
    m_content = new QStackedWidget(this);
    m_list = new GroupListView(m_content);
    m_list->onMenu = [this](const GroupViewItem& group) { selectAction(group); };
    m_list->onToggle = [this](int group) { toggle(group); };
    m_list->onAddSubgroup = [this](const GroupViewItem& group) {
        // The popup's callback captures the controller's address and not the page, so it does not
        // reach into page members when it runs later. The other popup callbacks in this class do
        // the same.
        GroupController* controller = &m_controller;
        AppPopup::openAddGroupWidgetPopUp(
            group, [controller](const QString&, const QStringList&) { common::detach(controller->initItem(), {}); },
            QStringLiteral("add_subgroup"), {.parentId = group.id});
    };
    m_list->onEditSubgroup = [this](const GroupViewItem& sub) {
        GroupController* controller = &m_controller;
        AppPopup::openAddGroupWidgetPopUp(
            sub, [controller](const QString&, const QStringList&) { common::detach(controller->initItem(), {}); },
            QStringLiteral("edit_subgroup"), {.editMode = true});
    };
    m_list->onRemoveSubgroup = [this](const GroupViewItem& sub) { m_controller.removeGroup(sub.id); };
    m_refresher = new shared::SmartRefresher(m_list, {.onRefresh = [this] { refresh(); }}, m_content);
    m_refresher->setObjectName(QStringLiteral("groupsRefresher"));
    m_content->addWidget(m_refresher);
    m_loading = new QWidget(m_content);
    auto* loadingColumn = new QVBoxLayout(m_loading);
    // One part of the free height goes above and two below, so the indicator sits a third of the
    // way down.
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new shared::LoadingIndicatorWidget(30, colors::secondary), 0, Qt::AlignCenter);
    loadingColumn->addStretch(2);
    m_content->addWidget(m_loading);
    m_empty = new shared::EmptyDataWidget({.text = QStringLiteral("no_groups")}, m_content);
    m_empty->setObjectName(QStringLiteral("groupsEmpty"));
    m_content->addWidget(m_empty);
    auto* inset = new QWidget(this);
    auto* insetColumn = new QVBoxLayout(inset);
    insetColumn->setContentsMargins(int(units::w(16)), int(units::h(8)), int(units::w(16)), 0);
    insetColumn->addWidget(m_content);
    column->addWidget(inset, 1);
    // Every list from the store brings new items, all closed.
    m_itemsSubscription = m_controller.items.listen(
        [this](const QList<GroupViewItem>& items) {
            // Cards come and go in sight only; a list out of sight shows as it is.
            const bool seen = m_list->isVisible() && !shared::motion::animationsDisabled();
            // Runs before showContent() on purpose: while the loading page is still in front, the
            // list is not visible, so its first content is set without motion.
            m_list->rows()->setGroups(items, seen ? shared::motion::duration(GroupRowsModel::kEnterLeaveMs) : 0,
                                      seen ? shared::motion::duration(GroupRowsModel::kChangeMs) : 0);
            showContent();
        },
        this);
    // The page to show depends on both items and loaded, so a change of either one has to decide
    // again.
    m_loadedSubscription = m_controller.loaded.listen([this](const bool&) { showContent(); }, this);
    // The groups loader's answer ends a pull.
    m_refreshSubscription = m_controller.pageLoader.refreshController.refreshState.listen(
        [this](const shared::RefreshController::RefreshState& state) {
            if (state == shared::RefreshController::RefreshState::completed) m_refresher->refreshCompleted();
            if (state == shared::RefreshController::RefreshState::failed) m_refresher->refreshFailed();
        },
        this);
    // Fills the page with what the controller already holds. The model is still empty here, so the
    // cards appear without motion.
    m_list->rows()->setGroups(m_controller.items.value());
    showContent();
}

// The base class answers -1 when the layout has no height that depends on width; taking the
// maximum turns that into the minimum height.
int GroupPage::heightForWidth(int width) const { return std::max(minimumHeight(), QWidget::heightForWidth(width)); }

// Not loaded wins over everything, so items that are present while loaded is false still show the
// loading page. The empty notice appears only once loading is done and the list is empty.
void GroupPage::showContent() {
    const QList<GroupViewItem>& items = m_controller.items.value();
    if (!items.isEmpty() && m_controller.loaded.value()) {
        m_content->setCurrentWidget(m_refresher);
    } else if (!m_controller.loaded.value()) {
        m_content->setCurrentWidget(m_loading);
    } else {
        m_content->setCurrentWidget(m_empty);
    }
}

void GroupPage::refresh() {
    // Each pull waits for its own answer.
    m_controller.pageLoader.refreshController.resetHeader();
    common::detach(m_controller.initItem(true), QStringLiteral("refresh the groups"));
}

// F5 does the same as a pull on the list; other keys go on to the base class.
void GroupPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The index must be valid, since at() is unchecked here. The list passes the group of the row just
// clicked, and the new state is worked out before setExpanded alters the item.
void GroupPage::toggle(int group) {
    const GroupViewItem& item = m_list->rows()->groups().at(group);
    m_list->rows()->setExpanded(group, !(item.expandableController && item.expandableController->value()));
}

void GroupPage::onAdd() {
    GroupController* controller = &m_controller;
    AppPopup::openAddGroupWidgetPopUp(
        std::nullopt,
        [controller](const QString&, const QStringList&) { common::detach(controller->initItem(true), {}); },
        QStringLiteral("add_group"), {.editMode = true});
}

void GroupPage::selectAction(const GroupViewItem& group) {
    // The position in this list becomes the entry's index, and the callback below tests for 0 and
    // 1, so changing the order here means changing it there too.
    const QList<MenuItemType> kinds{MenuItemType::editGroup, MenuItemType::remove};
    QList<SimpleMenuItemViewItem> entries;
    for (int i = 0; i < kinds.size(); ++i) {
        SimpleMenuItemViewItem entry;
        entry.index = i;
        entry.title = titleKey(kinds.at(i));
        entry.isSelected = false;
        entries.append(entry);
    }
    GroupController* controller = &m_controller;
    AppPopup::openSimpleMenuPopupWidget(
        entries,
        [controller, group](const SimpleMenuItemViewItem& chosen) {
            if (chosen.index == 0)
                AppPopup::openAddGroupWidgetPopUp(group,
                                                  [controller](const QString&, const QStringList&) {
                                                      common::detach(controller->initItem(true), {});
                                                  },
                                                  QStringLiteral("edit_group"), {.editMode = true});
            else if (chosen.index == 1)
                controller->removeGroup(group.id);
        },
        QStringLiteral("groups"));
}

}  // namespace networking
