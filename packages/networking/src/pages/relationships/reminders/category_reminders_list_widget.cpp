/*
 * Shows the contacts of one reminder category as a scrollable list, or a centred label when there
 * are none. The widget listens to the controllers' observable lists; its handlers ignore the
 * emitted value and call update(), which asks RelationshipContactsListContainer for the rows again
 * and hands them to the model. The delegate then paints each row from strings already elided for
 * the current width. A click goes to the row-tap callback if one was given, otherwise to a popup
 * menu. The child widgets must exist before follow() runs, because it ends in update().
 */
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "networking/view/lists/contacts_list_containers.h"
#include "shared/framework/translations.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

namespace {
const QColor kContactTint(0xE7, 0xF1, 0xF0);
constexpr int kContactAvatar = 40;
constexpr int kContactPad = 16;

// Compares what a row's look and menu depend on: names, phone and company supply the drawn text,
// while reminderId and reminderStatus decide whether menuOf() adds dismiss. A field newly drawn by
// the delegate belongs here too, or two records differing only in it would count as equal.
bool sameRow(const ContactViewItem& a, const ContactViewItem& b) {
    return a.firstName == b.firstName && a.lastName == b.lastName && a.contactFullName == b.contactFullName &&
           a.phone == b.phone && a.companyName == b.companyName && a.reminderId == b.reminderId &&
           a.reminderStatus == b.reminderStatus;
}
}  // namespace

// paint() uses this rectangle both to draw the mark and to find where the text must end. For a row
// that starts at 0 and is 360 wide, right() is 359, so the mark begins at 359 - 16 - 28 = 315.
QRect ReminderContactDelegate::moreMarkOf(const QRect& row) {
    return QRect(row.right() - kContactPad - 28, row.center().y() - 14, 28, 28);
}

// First name "ada" and last name "lovelace" give "AL". The full name is consulted only when both
// parts are empty and then adds a single letter; with no name at all the result is empty and the
// avatar circle stays blank.
QString ReminderContactDelegate::initialsOf(const ContactViewItem& contact) {
    QString initials;
    if (!contact.firstName.isEmpty()) initials += contact.firstName.front().toUpper();
    if (!contact.lastName.isEmpty()) initials += contact.lastName.front().toUpper();
    if (initials.isEmpty() && !contact.getFullName().isEmpty()) initials = contact.getFullName().front().toUpper();
    return initials;
}

// An empty company name counts as missing, so the phone takes its place. The result can still be
// empty, which paint() treats as a one-line row.
QString ReminderContactDelegate::secondLineOf(const ContactViewItem& contact) {
    if (contact.companyName && !contact.companyName->isEmpty()) return *contact.companyName;
    return contact.phone;
}

const ReminderContactDelegate::Layout& ReminderContactDelegate::layoutOf(const QModelIndex& index, int width) const {
    const ContactViewItem* contact = ContactRowsModel::recordOf(index);
    const quint64 revision = index.data(ContactRowsModel::kRevisionRole).value<quint64>();
    // The layout depends on the available width and on the record's text, so width and revision go
    // into the key next to the id. An index without a record uses -1 and yields an empty layout.
    return m_cache.get(contact ? contact->id.value_or(-1) : -1, width, revision, [&] {
        Layout layout;
        if (!contact) return layout;
        // The 12 is the gap after the avatar, and the 36 is the 28 wide mark plus the 8 in front
        // of it. A width of 360 leaves 360 - 32 - 40 - 12 - 36 = 240 for text. Keep these numbers
        // in step with left and right in paint(), or names are cut too early or run into the mark.
        const int room = width - 2 * kContactPad - kContactAvatar - 12 - 36;
        layout.initials = initialsOf(*contact);
        layout.name = QFontMetrics(shared::TextStyles::medium.style(colors::ink, 15).font())
                          .elidedText(contact->getFullName(), Qt::ElideRight, room);
        layout.second = QFontMetrics(shared::TextStyles::regular.style(colors::grey, 12).font())
                            .elidedText(secondLineOf(*contact), Qt::ElideRight, room);
        return layout;
    });
}

void ReminderContactDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Layout& layout = layoutOf(index, option.rect.width());
    const QRect row = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF avatar(row.left() + kContactPad, row.center().y() - kContactAvatar / 2.0, kContactAvatar,
                        kContactAvatar);
    p->setPen(Qt::NoPen);
    p->setBrush(kContactTint);
    p->drawEllipse(avatar);
    const shared::TextStyle initials = shared::TextStyles::bold.style(colors::secondary, 14);
    p->setFont(initials.font());
    p->setPen(initials.color);
    p->drawText(avatar, Qt::AlignCenter, layout.initials);
    const int left = int(avatar.right()) + 12;
    const int right = moreMarkOf(row).left() - 8;
    const bool twoLines = !layout.second.isEmpty();
    const shared::TextStyle name = shared::TextStyles::medium.style(colors::ink, 15);
    p->setFont(name.font());
    p->setPen(name.color);
    p->drawText(QRect(left, twoLines ? row.top() + 11 : row.top(), right - left, twoLines ? 22 : row.height()),
                Qt::AlignVCenter | Qt::AlignLeft, layout.name);
    if (twoLines) {
        const shared::TextStyle second = shared::TextStyles::regular.style(colors::grey, 12);
        p->setFont(second.font());
        p->setPen(second.color);
        p->drawText(QRect(left, row.top() + 33, right - left, 18), Qt::AlignVCenter | Qt::AlignLeft, layout.second);
    }
    // The mark is only painted and has no hit area of its own, so a click on it is handled as a
    // click on the row.
    ContactActionWidgetFactory::actionOnContact(ContactActionType::details).paint(*p, moreMarkOf(row));
    p->setPen(QPen(colors::divider, 1));
    p->drawLine(left, row.bottom(), row.right() - kContactPad, row.bottom());
    // The focus ring is drawn last to lie on top of the content. The brush must be cleared first,
    // since drawRoundedRect would otherwise fill the row and cover the text.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        p->setPen(QPen(colors::secondary, 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(row).adjusted(2, 2, -2, -2), 12, 12);
    }
    p->restore();
}

// The height is the same for every row, which setUniformItemSizes(true) and the multiplication in
// contentHeight() both rely on.
QSize ReminderContactDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

QList<MenuItemType> CategoryRemindersListWidget::menuOf(const ContactViewItem& contact) {
    QList<MenuItemType> items{MenuItemType::call, MenuItemType::markAsContacted, MenuItemType::setReminder,
                              MenuItemType::message, MenuItemType::email};
    // Dismissing needs an active reminder as well as its id, so a contact that lacks either gets
    // just the five basic entries.
    if (contact.reminderStatus == ReminderStatusType::active && contact.reminderId) items << MenuItemType::dismiss;
    return items;
}

CategoryRemindersListWidget::CategoryRemindersListWidget(ReminderCategoryType category, bool searching,
                                                         std::function<void(const ContactViewItem&)> onRowTap,
                                                         std::optional<int> limit, QWidget* parent)
    : QWidget(parent), m_category(category), m_searching(searching), m_onRowTap(std::move(onRowTap)), m_limit(limit) {
    setObjectName(QStringLiteral("categoryReminders_") + textForm(category));
    m_model = new ContactRowsModel([](const ContactViewItem& c) { return c.id.value_or(0); }, sameRow, this);
    m_delegate = new ReminderContactDelegate(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("categoryRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setCursor(Qt::PointingHandCursor);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("emptyCategory"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    const shared::TextStyle emptyStyle = shared::TextStyles::medium.style(colors::grey, 14);
    m_empty->setFont(emptyStyle.font());
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(emptyStyle.color.name()));
    m_stack = new QStackedLayout(this);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const ContactViewItem* contact = ContactRowsModel::recordOf(index);
        if (!contact) return;
        // A supplied callback replaces the menu entirely; the two never run for the same click.
        if (m_onRowTap) {
            m_onRowTap(*contact);
            return;
        }
        // The completion callback captures nothing, so it does not depend on this widget still
        // existing when the popup finishes.
        AppPopup::openMenuPopupWidget(
            menuOf(*contact), *contact, [] { remindersController().getReminders(); }, contact->phone);
    });
    follow();
}

void CategoryRemindersListWidget::setSearching(bool searching) {
    // An unchanged flag returns early, so repeated calls neither rebuild the rows nor emit
    // rowsChanged().
    if (m_searching == searching) return;
    m_searching = searching;
    update();
}

void CategoryRemindersListWidget::follow() {
    RemindersController& reminders = remindersController();
    const shared::RxList<ContactViewItem>* list = nullptr;
    // A new category needs its own case here: list starts as null and is dereferenced right after
    // the switch.
    switch (m_category) {
        case ReminderCategoryType::missed: list = &reminders.missedReminders; break;
        case ReminderCategoryType::thisWeek: list = &reminders.thisWeekReminders; break;
        case ReminderCategoryType::upcoming: list = &reminders.upcomingReminders; break;
        case ReminderCategoryType::recent: list = &reminders.recentReminders; break;
    }
    m_listSubscription = list->listen([this](const QList<ContactViewItem>&) { update(); }, this);
    m_searchSubscription = searchContactsController().searchResults.listen(
        [this](const QList<ContactViewItem>&) {
            // Search results matter to the rows only while searching, so other changes to them are
            // skipped.
            if (m_searching) update();
        },
        this);
    // The empty label's text depends on whether getReminders is pending, so the pending set has to
    // be followed even when no list changes.
    m_pendingSubscription = reminders.pendingIds.listen([this](const QList<QString>&) { update(); }, this);
    m_crmSubscription =
        crmController().importedContacts.listen([this](const QList<ContactViewItem>&) { update(); }, this);
    m_networkSubscription =
        contactsController().myNetworkingContacts.listen([this](const QList<ContactViewItem>&) { update(); }, this);
    update();
}

// Hides QWidget::update(): calling it on this class rebuilds the rows instead of just scheduling a
// repaint.
void CategoryRemindersListWidget::update() {
    const QList<ContactViewItem> rows = RelationshipContactsListContainer::choose(
        RelationshipContactsListContainer::current(m_category), m_limit, m_searching);
    m_model->setRecords(rows);
    // Runs after setRecords() because contentHeight() counts the model's rows. Without a limit the
    // height is left to the surrounding layout and the list scrolls.
    if (m_limit) setFixedHeight(contentHeight());
    if (!rows.isEmpty()) {
        m_stack->setCurrentWidget(m_list);
        emit rowsChanged();
        return;
    }
    // While the request is pending the label stays blank, so the user is not told that there is
    // nothing before the answer has arrived.
    const bool loading = remindersController().containPendingKey(QStringLiteral("getReminders"));
    m_empty->setText(loading
                         ? QString()
                         : shared::tr(m_category == ReminderCategoryType::recent ? QStringLiteral("empty_contacts")
                                                                                 : QStringLiteral("empty_reminders")));
    m_stack->setCurrentWidget(m_empty);
    // Emitted after the page switch on both paths, so a slot that calls showsEmpty() or
    // contentHeight() sees the new state.
    emit rowsChanged();
}

int CategoryRemindersListWidget::contentHeight() const {
    const int rows = m_model->rowCount();
    return rows > 0 ? rows * ReminderContactDelegate::kRowHeight : 56;
}

// Also true during loading, when the label is current but has no text.
bool CategoryRemindersListWidget::showsEmpty() const { return m_stack->currentWidget() == m_empty; }

}  // namespace networking
