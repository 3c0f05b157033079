/*
 * Draws the rows of the section tree and tells the view how tall each one is. Both paint and
 * sizeHint fetch the node behind the index and ask presenceOf how far the row has come or gone, so
 * that a row in transition is drawn into the height it was given. paintNode does the drawing
 * inside the rectangles from boxOf and loadMoreButtonOf, which can also be asked for without
 * painting. Cut titles are cached on the node, and SectionTreeModel clears that cache when a row
 * changes.
 */
#include "networking/pages/contacts/section_row_delegate.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "networking/util/enums_icons.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "networking/view/row_presence.h"
#include "shared/framework/translations.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

namespace {

constexpr int kHeaderHeight = 56;
constexpr int kGroupHeight = 52;
constexpr int kContactHeight = 56;
constexpr int kLoadMoreHeight = 48;
constexpr int kRadius = 12;
constexpr int kIndent = 16;

// Contact and load-more rows carry no section and so count as closed.
bool isOpen(const SectionNode& node) { return node.section && node.section->isOpen(); }

// The path of a box whose lower corners are square while `squareBottom`.
QPainterPath roundedBox(const QRectF& box, bool squareBottom) {
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    // A plain rectangle over the lower half covers the two lower round corners. For a header box
    // 48 high it starts 24 down, well clear of the upper corners with their radius of 12.
    if (squareBottom) {
        QPainterPath bottom;
        bottom.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        path = path.united(bottom);
    }
    return path;
}

// The fill behind a row of an open block: white inside a fixed section, grey inside a group.
void paintBlockBackground(QPainter* p, const SectionNode& node, const QRect& row) {
    // Top-level rows hang from the model's root, which has no section, so they get no fill.
    if (!node.parent || !node.parent->section) return;
    // The parent's depth decides, not the row's own: a contact directly in a fixed section gets
    // white, one inside a group at depth 1 gets grey.
    const QColor fill = node.parent->depth == 0 ? colors::white : colors::groupBox;
    p->fillRect(row, fill);
}

// Measures the text again only when the width differs from the one stored on the node. Neither the
// text nor the font is part of that check, so whoever changes a title must set layoutWidth to -1,
// as SectionTreeModel::take does.
QString elided(const SectionNode& node, const QString& text, const QFont& font, int width) {
    if (node.layoutWidth != width) {
        node.layoutWidth = width;
        node.elidedTitle = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
    }
    return node.elidedTitle;
}

void paintChevron(QPainter* p, const QPointF& centre, bool up) {
    QPen pen(colors::ink, 2);
    pen.setCapStyle(Qt::RoundCap);
    p->setPen(pen);
    // Painter y grows downwards, so d = -3 puts the tip 3 above the centre and the two ends 3
    // below it, which points up.
    const qreal d = up ? -3 : 3;
    p->drawPolyline(QPolygonF{centre + QPointF(-5, -d), centre + QPointF(0, d), centre + QPointF(5, -d)});
}

void paintLock(QPainter* p, const QRectF& box) {
    p->setPen(QPen(colors::grey, 1.5));
    p->setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree; this is the upper half of an ellipse, and
    // the filled body below hides its lower ends.
    p->drawArc(QRectF(box.left() + 3, box.top(), box.width() - 6, box.height() * 0.8), 0, 180 * 16);
    p->setBrush(colors::grey);
    p->drawRoundedRect(QRectF(box.left() + 1, box.center().y(), box.width() - 2, box.height() / 2), 1.5, 1.5);
}

void paintSpinner(QPainter* p, const QPointF& centre) {
    QPen pen(colors::secondary, 2);
    pen.setCapStyle(Qt::RoundCap);
    p->setPen(pen);
    // Starts at the top and runs 270 degrees anticlockwise, which leaves the upper right quarter
    // open.
    p->drawArc(QRectF(centre - QPointF(8, 8), QSizeF(16, 16)), 90 * 16, 270 * 16);
}

}  // namespace

// Gives the height of a fully present row; sizeHint and paint apply the presence themselves.
int SectionRowDelegate::heightOf(const SectionNode& node) {
    switch (node.kind) {
        case SectionNode::Kind::section: return node.depth == 0 ? kHeaderHeight : kGroupHeight;
        case SectionNode::Kind::contact: return kContactHeight;
        case SectionNode::Kind::loadMore: return kLoadMoreHeight;
    }
    return kContactHeight;
}

// Gives the part of the row that is drawn as its box. Section boxes leave 8 free at the top as the
// gap to the row above. Nesting moves the left edge: a group at depth 1 starts at 12 and one at
// depth 2 at 28, while a contact at depth 2 starts at 28 + 12 = 40 to sit inside its group.
QRect SectionRowDelegate::boxOf(const SectionNode& node, const QRect& row) {
    if (node.kind == SectionNode::Kind::section && node.depth == 0) return row.adjusted(0, 8, 0, 0);
    const int inset = 12 + kIndent * std::max(0, node.depth - 1);
    if (node.kind == SectionNode::Kind::section) return row.adjusted(inset, 8, -12, 0);
    return row.adjusted(inset + (node.depth > 1 ? 12 : 0), 0, -12, 0);
}

// Uses the same placement as the contact case of paintNode, so the rectangle matches the drawn
// mark. It is empty for other kinds of row and for contacts whose action draws nothing.
QRect SectionRowDelegate::moreMarkOf(const SectionNode& node, const QRect& row) {
    if (node.kind != SectionNode::Kind::contact) return {};
    const ContactActionElement element = ContactActionWidgetFactory::actionOnContact(node.actionType);
    return element.isEmpty() ? QRect() : element.placeIn(boxOf(node, row));
}

// Placed from the whole row rather than from boxOf, so nesting does not shift the button. In a row
// 48 high it leaves 4 above and 12 below.
QRect SectionRowDelegate::loadMoreButtonOf(const QRect& row) {
    return QRect(row.center().x() - 60, row.top() + 4, 120, 32);
}

// A missing formatted number counts as valid; only one that is present but empty makes the phone
// show in the invalid colour.
bool SectionRowDelegate::isValid(const ContactViewItem& contact) {
    return !contact.formattedPhoneNumber || !contact.formattedPhoneNumber->isEmpty();
}

// Each case leaves through break, not return, so that the restore at the end balances this save.
void SectionRowDelegate::paintNode(QPainter* p, const SectionNode& node, const QRect& row, bool focused) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Fills the whole row, not just the box, so the gap above a nested header has the colour of
    // its block too.
    paintBlockBackground(p, node, row);
    const QRect box = boxOf(node, row);
    switch (node.kind) {
        case SectionNode::Kind::section: {
            const GroupParentViewItem& section = *node.section;
            const bool open = isOpen(node);
            p->setPen(Qt::NoPen);
            p->setBrush(node.depth == 0 ? colors::white : colors::groupBox);
            p->drawPath(roundedBox(box, open));
            const QString count = QString::number(section.count);
            const shared::TextStyle countStyle = shared::TextStyles::medium.style(colors::grey, 14);
            p->setFont(countStyle.font());
            p->setPen(countStyle.color);
            // The count is placed from the right edge first, because the title gets what is left
            // between it and the icon or chevron.
            const int countWidth = QFontMetrics(countStyle.font()).horizontalAdvance(count);
            const QRect countBox(box.right() - 20 - countWidth, box.top(), countWidth, box.height());
            p->drawText(countBox, Qt::AlignVCenter | Qt::AlignRight, count);
            int x = box.left() + 16;
            if (node.depth == 0 && section.icon) {
                section.icon->paint(*p, QRectF(x, box.center().y() - 12, 24, 24));
                x += 24 + 8;
            } else if (node.depth > 0) {
                paintChevron(p, QPointF(x + 8, box.center().y()), open);
                x += 16 + 12;
            }
            const shared::TextStyle title = shared::TextStyles::bold.style(colors::ink, 16);
            p->setFont(title.font());
            p->setPen(title.color);
            // A group whose isPublic is not set counts as private and gets the lock.
            const bool locked = section.group && !section.group->isPublic.value_or(false);
            // With the text starting at 48 and the count at 340, the title may take 284, or 268
            // when locked. The 24 kept for the lock covers its gap of 6 and its width of 12.
            const int room = countBox.left() - x - (locked ? 24 : 8);
            // Titles at depth 0 are translation keys; deeper ones are shown as they are.
            const QString text =
                elided(node, node.depth == 0 ? shared::tr(section.title) : section.title, title.font(), room);
            p->drawText(QRect(x, box.top(), room, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
            if (locked) {
                // Measured on the cut text, so the lock stands right behind the last visible
                // letter.
                const int after = x + QFontMetrics(title.font()).horizontalAdvance(text) + 6;
                paintLock(p, QRectF(after, box.center().y() - 7, 12, 14));
            }
            if (open) {
                p->setPen(QPen(colors::divider, 1));
                p->drawLine(box.left() + 12, box.bottom(), box.right() - 12, box.bottom());
            }
            break;
        }
        case SectionNode::Kind::contact: {
            const ContactViewItem& contact = node.contact();
            // One of the three signs is enough for the badge: the action of the row, the action of
            // the contact, or a CRM id.
            const bool crm = node.actionType == ContactActionType::crm ||
                             contact.actionType == ContactActionType::crm || contact.crmId.has_value();
            const ContactActionElement element = ContactActionWidgetFactory::actionOnContact(node.actionType);
            element.paint(*p, element.placeIn(box));
            // The right limit for the text moves left as things are placed. From 300, a label 24
            // wide makes a pill of 40 starting at 260, and the text must end at 252.
            int right = element.contentRight(box);
            if (crm) {
                const shared::TextStyle badge = shared::TextStyles::medium.style(colors::crmBadge, 12);
                const QString label = shared::tr(QStringLiteral("crm"));
                const int w = QFontMetrics(badge.font()).horizontalAdvance(label) + 16;
                const QRectF pill(right - w, box.center().y() - 11, w, 22);
                p->setPen(QPen(colors::crmBadge, 1));
                p->setBrush(Qt::NoBrush);
                p->drawRoundedRect(pill, 11, 11);
                p->setFont(badge.font());
                p->drawText(pill, Qt::AlignCenter, label);
                right = int(pill.left()) - 8;
            }
            const shared::TextStyle title = shared::TextStyles::medium.style(colors::ink, 16);
            const bool hasPhone = !contact.phone.isEmpty();
            // With a phone the row has two lines: in a box 56 high the name takes 8 to 30 and the
            // phone starts at 31, since QRect::bottom is one less than top plus height. Without
            // one the name is centred over the full height.
            const QRect titleBox(box.left(), box.top() + (hasPhone ? 8 : 0), right - box.left(),
                                 hasPhone ? 22 : box.height());
            p->setFont(title.font());
            p->setPen(title.color);
            p->drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
                        elided(node, contact.getFullName(), title.font(), titleBox.width()));
            if (hasPhone) {
                const shared::TextStyle phone =
                    shared::TextStyles::medium.style(isValid(contact) ? colors::grey : colors::invalidPhone, 12);
                p->setFont(phone.font());
                p->setPen(phone.color);
                p->drawText(QRect(box.left(), titleBox.bottom() + 2, titleBox.width(), 18),
                            Qt::AlignVCenter | Qt::AlignLeft, contact.phone);
            }
            break;
        }
        case SectionNode::Kind::loadMore: {
            const QRect button = loadMoreButtonOf(row);
            // While loading, the spinner takes the place of the button, around the same centre.
            if (node.loadMore && node.loadMore->isLoading) {
                paintSpinner(p, button.center());
                break;
            }
            p->setPen(Qt::NoPen);
            p->setBrush(colors::secondary);
            p->drawRoundedRect(button, 16, 16);
            const shared::TextStyle label = shared::TextStyles::medium.style(colors::white, 14);
            p->setFont(label.font());
            p->setPen(label.color);
            p->drawText(button, Qt::AlignCenter, shared::tr(QStringLiteral("load_more")));
            break;
        }
    }
    if (focused) {
        p->setPen(QPen(colors::secondary, 2));
        p->setBrush(Qt::NoBrush);
        // Drawn 1 inside the box, so that the pen of width 2 does not reach past its edge.
        p->drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
    p->restore();
}

void SectionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SectionNode* node = SectionTreeModel::nodeOf(index);
    if (!node) return;
    // Without a presenceOf callback each row counts as fully present.
    const qreal presence = presenceOf ? presenceOf(*node) : 1;
    if (presence >= 1) {
        paintNode(painter, *node, option.rect, option.state.testFlag(QStyle::State_HasFocus));
        return;
    }
    if (presence <= 0) return;
    // Coming or going: the row as it is drawn in full, cut to the height it
    // has now about its middle, and faded.
    const int full = heightOf(*node);
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    // Multiplied rather than set, so an opacity already on the painter still counts.
    painter->setOpacity(painter->opacity() * row_presence::opacityOf(presence));
    // For a row of 56 shown at height 20 the top lies (20 - 56) / 2 = -18 from the visible top, so
    // the clip shows its middle 20.
    const QRect whole(option.rect.left(), option.rect.top() + (option.rect.height() - full) / 2, option.rect.width(),
                      full);
    paintNode(painter, *node, whole, false);
    painter->restore();
}

// Must shrink by the same presence that paint reads, or the cut row would not fit its slot. A size
// factor of 0.5 turns a group header of 52 into 26. An index without a node gets the contact
// height.
QSize SectionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SectionNode* node = SectionTreeModel::nodeOf(index);
    const int full = node ? heightOf(*node) : kContactHeight;
    const qreal presence = node && presenceOf ? presenceOf(*node) : 1;
    return {option.rect.width(), presence >= 1 ? full : int(std::lround(full * row_presence::sizeOf(presence)))};
}

}  // namespace networking
