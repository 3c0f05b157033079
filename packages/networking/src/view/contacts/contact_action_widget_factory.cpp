/*
 * Draws the action at the right end of a contact row and turns mouse clicks on it into an action,
 * without a widget per row. The contact's action type picks an element, the element gives its
 * size, place and painting, and the same placement can serve as the hit area for clicks. The click
 * filter sits on the view's viewport and takes left-button events that start on an element, so the
 * view does not also treat them as clicks on the row. The text and icon caches are function
 * statics shared by the elements.
 */
#include "networking/view/contacts/contact_action_widget_factory.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

namespace {

constexpr int kMoreSide = 28;
constexpr int kChipHeight = 28;
constexpr int kChipPadding = 10;
constexpr int kChipIcon = 14;
constexpr int kChipGap = 4;
constexpr int kRowInset = 16;

shared::TextStyle chipStyle() { return shared::TextStyles::medium.style(colors::ink, 12); }

// The chip's text and width, measured once per language.
struct ChipText {
    QString text;
    int width = 0;
};
// A change of language shows up as a different text and forces a new measurement; the zero width
// covers the first call. A text 50 wide gives 10 + 14 + 4 + 50 + 10 = 88.
const ChipText& chipText() {
    static ChipText cached;
    const QString text = shared::tr(QStringLiteral("add_note"));
    if (cached.text != text || cached.width == 0) {
        cached.text = text;
        cached.width = kChipPadding + kChipIcon + kChipGap + QFontMetrics(chipStyle().font()).horizontalAdvance(text) +
                       kChipPadding;
    }
    return cached;
}

// The element's icons, rendered once per pixel ratio: a long list paints
// pictures, not SVG files.
const QPixmap& iconPixmap(ContactActionElement::Kind kind, qreal ratio) {
    // The key holds the kind and the ratio in hundredths, so 1.25 becomes 125. Colour and size are
    // not part of it, so a colour that varied at run time would need a wider key. The returned
    // reference lasts until the next insertion; paint asks for one icon and finishes with it
    // before asking again.
    static QHash<QPair<int, int>, QPixmap> cache;
    const QPair<int, int> key(int(kind), qRound(ratio * 100));
    auto found = cache.find(key);
    if (found == cache.end()) {
        const shared::VectorIcon icon =
            kind == ContactActionElement::Kind::more
                ? shared::AppIcons::moreSquare({.color = colors::grey, .width = qreal(kMoreSide)})
                : shared::AppIcons::edit2({.color = colors::ink, .width = qreal(kChipIcon)});
        found = cache.insert(key, icon.pixmap(ratio));
    }
    return *found;
}

}  // namespace

QSize ContactActionElement::size() const {
    switch (m_kind) {
        case Kind::nothing: return {0, 0};
        case Kind::more: return {kMoreSide, kMoreSide};
        case Kind::addNote: return {chipText().width, kChipHeight};
    }
    return {0, 0};
}

// Aligned to the right edge and centred vertically. QRect::right() is left + width - 1, hence the
// + 1: in a box from 0 with width 100, right() is 99 and an element 28 wide starts at 72 and ends
// on 99.
QRect ContactActionElement::placeIn(const QRect& box) const {
    const QSize s = size();
    return QRect(box.right() + 1 - s.width(), box.center().y() - s.height() / 2, s.width(), s.height());
}

// Gives the x where the row's own content must stop. A visible element keeps a gap of at least 8,
// so the 28 wide one above yields 72 - 8 = 64 with no inset. An empty one has no width, so an
// inset of 16 yields 100 - 16 = 84.
int ContactActionElement::contentRight(const QRect& box) const {
    const QRect at = placeIn(box);
    if (isEmpty()) return at.left() - m_leadingInset;
    return at.left() - std::max(8, m_leadingInset);
}

void ContactActionElement::paint(QPainter& p, const QRect& where) const {
    if (isEmpty()) return;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : qApp->devicePixelRatio();
    const QPixmap& icon = iconPixmap(m_kind, ratio);
    const QSizeF iconSize = icon.deviceIndependentSize();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (m_kind == Kind::more) {
        p.drawPixmap(QRectF(QPointF(where.center()) - QPointF(iconSize.width(), iconSize.height()) / 2, iconSize)
                         .toAlignedRect(),
                     icon);
        p.restore();
        return;
    }
    // Half a pixel in on each side, so the one-pixel outline falls inside the rectangle and is not
    // cut off.
    const QRectF chip = QRectF(where).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colors::divider, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    const QRectF iconBox(where.left() + kChipPadding, where.center().y() - iconSize.height() / 2, iconSize.width(),
                         iconSize.height());
    p.drawPixmap(iconBox.toAlignedRect(), icon);
    const shared::TextStyle style = chipStyle();
    p.setFont(style.font());
    p.setPen(style.color);
    const int textLeft = where.left() + kChipPadding + kChipIcon + kChipGap;
    // For a chip 88 wide starting at 0, right() is 87 and the text starts at 28, so its box is 87
    // - 28 - 10 + 2 = 51 wide, one more than the measured 50.
    p.drawText(QRect(textLeft, where.top(), where.right() - textLeft - kChipPadding + 2, where.height()),
               Qt::AlignVCenter | Qt::AlignLeft, chipText().text);
    p.restore();
}

ContactActionElement ContactActionWidgetFactory::actionOnContact(std::optional<ContactActionType> type) {
    if (!type) return {};
    switch (*type) {
        case ContactActionType::addContact: return {ContactActionElement::Kind::addNote, kRowInset};
        case ContactActionType::details: return {ContactActionElement::Kind::more, 0};
        // Nothing is drawn here, but the inset still keeps the content off the row's edge through
        // contentRight.
        case ContactActionType::crm: return {ContactActionElement::Kind::nothing, kRowInset};
        case ContactActionType::none: return {};
    }
    return {};
}

// The order of the list is the order of the entries. Marking as contacted and setting a reminder
// need a contactId, and dismissing needs both an active status and a reminder id.
QList<MenuItemType> ContactActionWidgetFactory::detailsMenu(const ContactViewItem& contact) {
    QList<MenuItemType> items{MenuItemType::call, MenuItemType::editContact, MenuItemType::share, MenuItemType::email};
    if (!contact.contactId.isEmpty()) items << MenuItemType::markAsContacted << MenuItemType::setReminder;
    items << MenuItemType::message << MenuItemType::whatsApp;
    if (contact.reminderStatus == ReminderStatusType::active && contact.reminderId) items << MenuItemType::dismiss;
    return items;
}

void ContactActionWidgetFactory::onTap(std::optional<ContactActionType> type, const ContactViewItem& contact) {
    // An absent type compares unequal to details, so it takes the path below like the remaining
    // types.
    if (type == ContactActionType::details) {
        AppPopup::openMenuPopupWidget(detailsMenu(contact), contact, {}, contact.phone);
        return;
    }
    // A contact the service does not know has nothing to note an interaction on.
    if (contact.id.value_or(0) == 0) return;
    IntentViewItem intent;
    intent.pageType = InteractionPageType::interaction;
    // The check above has already ruled out an absent id, so it can be dereferenced.
    intent.contactId = *contact.id;
    AppPopup::newInteractionPopUpWidget(false, intent, [](auto&&...) {});
}

ContactActionClicks::ContactActionClicks(QAbstractItemView* view, ElementOf elementOf,
                                         std::function<void(const QModelIndex&)> onAction)
    : QObject(view), m_view(view), m_elementOf(std::move(elementOf)), m_onAction(std::move(onAction)) {
    // Mouse events of an item view arrive at its viewport, and their positions are in the
    // coordinates that indexAt and visualRect use. The view is the parent, so the filter goes away
    // with it.
    view->viewport()->installEventFilter(this);
}

// The row is found first, then the point is tested against the element's rectangle in that row. A
// rectangle of zero size contains no point, so such a row leaves its clicks to the view.
QModelIndex ContactActionClicks::elementAt(const QPoint& at) const {
    const QModelIndex index = m_view->indexAt(at);
    if (!index.isValid() || !m_elementOf(index, m_view->visualRect(index)).contains(at)) return {};
    return index;
}

bool ContactActionClicks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
    const QModelIndex index = elementAt(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        // A press the view never saw has no release for it either.
        const bool ours = m_pressed.isValid() || m_swallowRelease;
        // The action needs press and release on the same element. The persistent index follows its
        // row when the model changes in between and turns invalid if the row is removed.
        const bool act = m_pressed.isValid() && index.isValid() && QModelIndex(m_pressed) == index;
        // Both flags are reset before the callback runs, since it may open a popup or change the
        // model and must not find a press still pending.
        m_pressed = QPersistentModelIndex();
        m_swallowRelease = false;
        if (act) m_onAction(index);
        return ours;
    }
    if (!index.isValid()) {
        m_swallowRelease = false;  // a new press elsewhere: its release is the view's
        return QObject::eventFilter(watched, event);
    }
    // The second press of a double click acts no more than once.
    if (type == QEvent::MouseButtonDblClick)
        m_swallowRelease = true;
    else
        m_pressed = index;
    return true;
}

}  // namespace networking
