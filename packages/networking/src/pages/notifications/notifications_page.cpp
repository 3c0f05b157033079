/*
 * Lists notifications grouped by day, with filter chips above. The controller starts a sync,
 * listens to the stored list and turns each new one into day groups: groups keeps the full result,
 * while shownGroups holds what the chips let through. The page listens to shownGroups, flattens it
 * into header and item rows for the model, and a delegate measures and paints them. A chip tap
 * changes filterBar first and then runs setFilter, which always starts again from groups. The
 * listeners have to be attached before initItem runs.
 */
#include "networking/pages/notifications/notifications_page.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QStackedWidget>
#include <QTextLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/logger.h"
#include "domain/modules/notifications/usecases/notification_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view/layout_helpers.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace colors = relationship_colors;
namespace units = shared::units;

namespace {

// Added and removed under the same id; if the two differed, the pending state would never end.
const QString kPending = QStringLiteral("getNotifications");

// Gives the button text for a chip. The switch has no default, so compilers that check enum
// switches can warn when a new type lacks a text; a value outside the enum falls through to a null
// string.
QString chipKey(NotificationType type) {
    switch (type) {
        case NotificationType::none: return QStringLiteral("All");
        case NotificationType::addContact: return QStringLiteral("add_contact");
        case NotificationType::remindContact: return QStringLiteral("Upcoming Reminder");
        case NotificationType::sortContact: return QStringLiteral("Sorted");
        case NotificationType::shareContact: return QStringLiteral("Shared Contact");
    }
    return {};
}

}  // namespace

// ---- the controller ----

void NotificationsController::initItem() {
    // Told even when equal: view items compare as their base does.
    filterBar.update([](NotificationFilterListViewItem& bar) { bar.initData(); });
    getNotifications([this](const QList<NotificationViewItem>& rows) {
        // The unfiltered groups are kept apart so that setFilter can widen the choice again
        // without asking the store.
        groups = assignNotifications(rows);
        // A new list shows everything again; the chips keep their selection.
        shownGroups.assignAll(groups);
    });
}

// Does two independent things: a detached sync, which is not awaited here, and a subscription that
// delivers the stored list and its later changes to onRows.
void NotificationsController::getNotifications(std::function<void(const QList<NotificationViewItem>&)> onRows) {
    common::detach(
        [](std::shared_ptr<domain::SyncNotificationsUseCase> sync) -> QCoro::Task<> {
            // The use case is passed as a parameter, not captured. Parameters are copied into the
            // coroutine frame, whereas captures would vanish with the temporary lambda at the
            // first suspension.
            co_await sync->call();
        }(getUseCase<domain::SyncNotificationsUseCase>()),
        QStringLiteral("sync the notifications"));
    // A second call replaces the earlier subscription; without the cancel both listeners would
    // deliver rows.
    m_subscription.cancel();
    addPendingIds({kPending});
    std::optional<qint64> id = currentCoreUserId();
    // Starts as nullopt, so the first list passes the comparison below even when it is empty, and
    // the pending id is cleared. It is shared because the lambda is not mutable and may be copied,
    // yet has to remember the previous list.
    auto last = std::make_shared<std::optional<domain::NotificationList>>();
    m_subscription = getUseCase<domain::StreamNotificationsUseCase>()
                         ->callStream(id ? QString::number(*id) : QString())
                         .listen(
                             [this, last, onRows = std::move(onRows)](const domain::NotificationList& list) {
                                 // Dropping a repeated list does more than save work: onRows
                                 // resets shownGroups to everything, which would undo the
                                 // filtering the user sees.
                                 if (*last == list) return;
                                 *last = list;
                                 removePendingIds({kPending});
                                 QList<NotificationViewItem> rows;
                                 rows.reserve(list.size());
                                 for (const domain::NotificationEntity& entity : list)
                                     rows.append(NotificationExtension::toItem(entity));
                                 if (onRows) onRows(rows);
                             },
                             this);
}

// Sorts its own copy newest first and cuts it into days. With today 5/3/2024 and rows at 4/3
// 09:00, 5/3 10:00 and 4/3 20:00, the result is "today" with one row, then "4/3/2024" with 20:00
// before 09:00. Days without rows get no group, so empty input gives an empty list.
QList<NotificationListViewItem> NotificationsController::assignNotifications(QList<NotificationViewItem> rows,
                                                                             QDate today) {
    // The stable sort keeps rows with the same moment in their incoming order, so they do not swap
    // places between updates.
    std::stable_sort(rows.begin(), rows.end(), [](const NotificationViewItem& a, const NotificationViewItem& b) {
        return a.dateTime.isAfter(b.dateTime);
    });
    NotificationListViewItem todays;
    todays.title = QStringLiteral("today");
    QList<NotificationListViewItem> days;
    QHash<QString, qsizetype> dayIndex;
    for (const NotificationViewItem& row : rows) {
        // Days are counted in local time: a moment shortly before midnight UTC can belong to the
        // next day for the user.
        const QDate date = row.dateTime.toLocal().date();
        if (date == today) {
            todays.rows.append(row);
            continue;
        }
        const QString title = QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
        auto found = dayIndex.find(title);
        if (found == dayIndex.end()) {
            // days.size() is the position the group takes with the append below. The stored
            // positions hold because the loop just appends.
            found = dayIndex.insert(title, days.size());
            NotificationListViewItem day;
            day.title = title;
            days.append(day);
        }
        days[*found].rows.append(row);
    }
    // Today goes in front after the loop, since an earlier prepend would shift each position held
    // in dayIndex by one.
    if (!todays.rows.isEmpty()) days.prepend(todays);
    return days;
}

// Filters by the selected chips. With the none chip selected the full groups are shown; otherwise
// the matching rows are flattened and grouped anew, so days left without a match lose their header
// too.
void NotificationsController::setFilter() {
    QList<NotificationType> selected;
    for (const NotificationFilterViewItem& chip : filterBar.value().filters)
        if (chip.isSelected) selected.append(chip.type);
    if (selected.contains(NotificationType::none)) {
        shownGroups.assignAll(groups);
        return;
    }
    QList<NotificationViewItem> rows;
    for (const NotificationListViewItem& group : groups)
        for (const NotificationViewItem& row : group.rows)
            if (selected.contains(row.type)) rows.append(row);
    shownGroups.assignAll(assignNotifications(rows));
}

// Toggles one chip and then restores the rule that the none chip excludes the others. From All,
// tapping Sorted leaves just Sorted; tapping Sorted again leaves nothing selected, so All comes
// back. Tapping All clears the other chips, and tapping it while it is the sole selection keeps it
// on. An index outside the list is ignored.
void NotificationsController::tapChip(NotificationFilterListViewItem& bar, int index) {
    if (index < 0 || index >= bar.filters.size()) return;
    QList<NotificationFilterViewItem>& chips = bar.filters;
    chips[index].isSelected = !chips[index].isSelected;
    // Taken after the toggle and before the loop, which rewrites the selection it is computed
    // from.
    const bool any = std::any_of(chips.cbegin(), chips.cend(), [](const auto& c) { return c.isSelected; });
    for (NotificationFilterViewItem& chip : chips) {
        if (!any)
            chip.isSelected = chip.type == NotificationType::none;
        else if (chips[index].type == NotificationType::none)
            chip.isSelected = chip.type == NotificationType::none;
        else if (chip.type == NotificationType::none)
            chip.isSelected = false;
    }
}

void NotificationsController::onClose() {
    // The list stops following the store with the page.
    m_subscription.cancel();
    BaseGetXController::onClose();
}

// Opens the popup for the first id alone; a missing or empty list does nothing.
void NotificationMethodUtils::remindContact(const std::optional<QList<qint64>>& contactIds) {
    if (!contactIds || contactIds->isEmpty()) return;
    AppPopup::openRelationshipPopUpWidget(contactIds->first());
}

// Returns a callable function for every type, a no-op where there is no action, so the click
// handler can invoke it without a check. The ids are captured by copy and do not depend on the row
// staying in the model.
std::function<void()> MapNotificationTypeIconExtenssion::action(NotificationType type,
                                                                const std::optional<QList<qint64>>& contactIds) {
    if (type == NotificationType::remindContact)
        return [contactIds] { NotificationMethodUtils::remindContact(contactIds); };
    return [] {};
}

// ---- the rows ----

int NotificationRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Supplies plain text for the view and for screen readers. The delegate does not use these roles;
// it reads the whole row through rowAt.
QVariant NotificationRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row.header ? shared::tr(row.title) : row.item.title;
    return {};
}

// Flattens the groups: a header, then its items, with the last field true on the closing item. A
// group of two becomes three rows, flagged false, false, true. The reset tells the view to drop
// all old indexes.
void NotificationRowsModel::setGroups(const QList<NotificationListViewItem>& groups) {
    beginResetModel();
    m_rows.clear();
    for (const NotificationListViewItem& group : groups) {
        m_rows.append({true, group.title, {}, false});
        for (qsizetype i = 0; i < group.rows.size(); ++i)
            m_rows.append({false, {}, group.rows.at(i), i == group.rows.size() - 1});
    }
    endResetModel();
}

namespace {

// Heights and gaps used by both sizeHint and paint; a change made for one of them alone would make
// rows overlap or be cut off.
constexpr int kHeaderHeight = 40;
constexpr int kBadge = 44;
constexpr int kPadV = 12;
constexpr int kTitleLine = 22;

QFont titleFont() { return shared::TextStyles::bold.style(colors::ink, 15).font(); }
QFont bodyFont() { return shared::TextStyles::regular.style(colors::grey, 13).font(); }
QFont timeFont() { return shared::TextStyles::regular.style(colors::grey, 12).font(); }

// Keeps one pixmap per type and device pixel ratio, so a screen with another scale gets its own
// sharp copy. The reference points into the hash and may be invalidated by a later insert, so use
// it before the next call.
const QPixmap& badgeIcon(NotificationType type, qreal dpr) {
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1/%2").arg(int(type)).arg(dpr);
    auto found = cache.find(key);
    if (found == cache.end()) {
        IconSpec spec = notificationIcon(type);
        spec.size = 20;
        spec.color = Qt::white;
        found = cache.insert(key, spec.make().pixmap(dpr));
    }
    return *found;
}

}  // namespace

QString NotificationRowDelegate::timeOf(const common::DateTime& moment) {
    const QTime time = moment.toLocal().toQDateTime().time();
    // An invalid moment leaves the time column blank.
    if (!time.isValid()) return {};
    return QLocale().toString(time, QLocale::ShortFormat);
}

// Measures the texts of one row for a width and stores the result per item id, so that sizeHint
// and paint need not repeat it. At width 360 the text starts at 44 + 12 = 56, the body wraps
// within 304, and the title gets 304 less the width of the time and its gap of 8.
const NotificationRowDelegate::Layout& NotificationRowDelegate::layoutFor(const NotificationViewItem& item,
                                                                          int width) const {
    // A view asks before it knows its width: lay out for a usable one.
    width = std::max(width, 240);
    Layout& layout = m_layouts[item.id];
    if (layout.width == width) return layout;
    layout.width = width;
    const int textLeft = kBadge + 12;
    const QString time = timeOf(item.dateTime);
    const int timeWidth = QFontMetrics(timeFont()).horizontalAdvance(time) + 8;
    layout.title = QFontMetrics(titleFont()).elidedText(item.title, Qt::ElideRight, width - textLeft - timeWidth);
    // The 10000 height is just generous room, so the wrapped text reports its full height.
    const QRect bounds =
        QFontMetrics(bodyFont()).boundingRect(QRect(0, 0, width - textLeft, 10000), Qt::TextWordWrap, item.body);
    layout.body = item.body;
    // An empty body counts as zero height instead of a blank line.
    layout.bodyHeight = item.body.isEmpty() ? 0 : bounds.height();
    return layout;
}

// An item is as tall as the badge or the text, whichever is taller, plus the padding and one pixel
// for the divider. A body of 34 gives max(44, 22 + 4 + 34) + 24 + 1 = 85; without a body it is 44
// + 25 = 69.
QSize NotificationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked: the view has to use NotificationRowsModel directly, as a proxy model
    // in between would break it here and in paint.
    const auto* model = static_cast<const NotificationRowsModel*>(index.model());
    const NotificationRowsModel::Row& row = model->rowAt(index.row());
    if (row.header) return {option.rect.width(), kHeaderHeight};
    const Layout& layout = layoutFor(row.item, option.rect.width());
    return {option.rect.width(), std::max(kBadge, kTitleLine + 4 + layout.bodyHeight) + 2 * kPadV + 1};
}

void NotificationRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const NotificationRowsModel*>(index.model());
    const NotificationRowsModel::Row& row = model->rowAt(index.row());
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (row.header) {
        p->setFont(shared::TextStyles::bold.style(colors::ink, 16).font());
        p->setPen(colors::ink);
        p->drawText(r.adjusted(0, 8, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shared::tr(row.title));
        p->restore();
        return;
    }
    // Asks for the same width as sizeHint did, so the stored layout is normally reused and the
    // body fits the height reserved for it.
    const Layout& layout = layoutFor(row.item, r.width());
    QColor teal = colors::secondary;
    teal.setAlphaF(0.6);
    const QRectF badge(r.left(), r.top() + kPadV, kBadge, kBadge);
    p->setPen(Qt::NoPen);
    p->setBrush(teal);
    p->drawEllipse(badge);
    const QPixmap& icon = badgeIcon(row.item.type, p->device()->devicePixelRatioF());
    // The logical size is needed for centring, because on a dense screen the pixmap holds more
    // pixels than it covers.
    const QSizeF size = icon.deviceIndependentSize();
    p->drawPixmap(QPointF(badge.center().x() - size.width() / 2, badge.center().y() - size.height() / 2), icon);
    const int left = r.left() + kBadge + 12;
    p->setFont(titleFont());
    p->setPen(colors::ink);
    p->drawText(QRect(left, r.top() + kPadV, r.right() - left, kTitleLine), Qt::AlignLeft | Qt::AlignVCenter,
                layout.title);
    p->setFont(timeFont());
    p->setPen(colors::grey);
    p->drawText(QRect(left, r.top() + kPadV, r.right() - left, kTitleLine), Qt::AlignRight | Qt::AlignVCenter,
                timeOf(row.item.dateTime));
    p->setFont(bodyFont());
    p->drawText(QRect(left, r.top() + kPadV + kTitleLine + 4, r.right() - left, layout.bodyHeight), Qt::TextWordWrap,
                layout.body);
    p->setPen(QPen(colors::divider, 1));
    // QRect::bottom() is the last pixel row, so adding 0.5 centres the line in it. For a row 69
    // high at the top, bottom is 68 and the line runs at 68.5.
    p->drawLine(QPointF(left, r.bottom() + 0.5), QPointF(r.right(), r.bottom() + 0.5));
    p->restore();
}

// ---- the filter bar ----

FilterNotificationWidget::FilterNotificationWidget(shared::Rx<NotificationFilterListViewItem>* bar,
                                                   std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_bar(bar), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("notificationFilters"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget;
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(int(units::w(8)));
    auto* scroll = sidewaysScroll(row, this);
    scroll->setFixedHeight(int(units::h(44)));
    outer->addWidget(scroll);
    refresh();
}

// Builds the chips when their number differs from the filters, and otherwise restyles the existing
// ones. This matters because a chip's own press handler calls refresh: tapChip never changes the
// number, so the button is not deleted while its handler is running.
void FilterNotificationWidget::refresh() {
    const QList<NotificationFilterViewItem>& filters = m_bar->value().filters;
    if (m_chips.size() != filters.size()) {
        clearLayout(m_row);
        m_chips.clear();
        for (int i = 0; i < filters.size(); ++i) {
            auto* chip = new shared::ButtonWidget({.onPressed =
                                                       [this, i] {
                                                           m_bar->update([i](NotificationFilterListViewItem& bar) {
                                                               NotificationsController::tapChip(bar, i);
                                                           });
                                                           refresh();
                                                           // Runs after the bar has changed, as setFilter reads
                                                           // the selection from it.
                                                           if (m_onChanged) m_onChanged();
                                                       },
                                                   .text = chipKey(filters.at(i).type),
                                                   .height = units::h(36),
                                                   .fontSize = 14,
                                                   .contentSize = shared::ContentSize::min});
            chip->setObjectName(QStringLiteral("notificationChip"));
            m_chips.append(chip);
            m_row->addWidget(chip);
        }
        m_row->addStretch(1);
    }
    for (int i = 0; i < filters.size(); ++i) {
        auto* chip = static_cast<shared::ButtonWidget*>(m_chips.at(i));
        const bool selected = filters.at(i).isSelected;
        auto args = chip->args();
        args.color = selected ? colors::secondary : colors::white;
        args.borderColor = selected ? colors::secondary : colors::divider;
        args.textColor = selected ? colors::white : colors::ink;
        chip->setArgs(std::move(args));
        chip->setProperty("selected", selected);
    }
}

// ---- the page ----

NotificationsPage::NotificationsPage(QWidget* parent)
    : QWidget(parent), m_controller(std::make_unique<NotificationsController>()) {
    setObjectName(QStringLiteral("notificationsPage"));
    setMinimumHeight(int(units::h(520)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(8)));
    m_controller->onInit();
    m_filter = new FilterNotificationWidget(
        &m_controller->filterBar, [this] { m_controller->setFilter(); }, this);
    column->addWidget(m_filter);
    m_content = new QStackedWidget(this);
    m_model = new NotificationRowsModel(this);
    m_list = new QListView(m_content);
    m_list->setObjectName(QStringLiteral("notificationList"));
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate; the parent argument is what deletes it.
    m_list->setItemDelegate(new NotificationRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const NotificationRowsModel::Row& row = m_model->rowAt(index.row());
        // Headers share the list with the items but carry no notification, so clicks on them are
        // ignored.
        if (!row.header) MapNotificationTypeIconExtenssion::action(row.item.type, row.item.contactIds)();
    });
    // The order of the pages matters to show(): index 0 is the list and 1 the empty page. The
    // waiting page comes third and is not shown again once groups have arrived.
    m_content->addWidget(m_list);
    auto* emptyPage = new QWidget(m_content);
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->addSpacing(int(units::h(120)));
    m_empty = new shared::EmptyDataWidget({.text = QStringLiteral("looks_like_nothing_here_yet"),
                                           .icon = shared::AppIcons::boxIcon({.width = units::w(64)})},
                                          emptyPage);
    m_empty->setObjectName(QStringLiteral("notificationsEmpty"));
    emptyColumn->addWidget(m_empty, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_content->addWidget(emptyPage);
    // Nothing until the store delivered its first list: the sheet's busy
    // overlay shows meanwhile.
    auto* waiting = new QWidget(m_content);
    m_content->addWidget(waiting);
    m_content->setCurrentWidget(waiting);
    column->addWidget(m_content, 1);
    // Both listeners are in place before initItem, which updates filterBar straight away and
    // shownGroups when rows arrive; the page learns of both through them alone.
    m_filterSubscription =
        m_controller->filterBar.listen([this](const NotificationFilterListViewItem&) { m_filter->refresh(); }, this);
    m_groupsSubscription =
        m_controller->shownGroups.listen([this](const QList<NotificationListViewItem>& groups) { show(groups); }, this);
    m_controller->initItem();
}

// The listeners go first, so nothing calls refresh or show on a page being torn down, and then
// onClose ends the stream. Child widgets are deleted later by the QWidget destructor, after the
// controller, so the filter widget must not touch its bar pointer when it is destroyed.
NotificationsPage::~NotificationsPage() {
    m_groupsSubscription.cancel();
    m_filterSubscription.cancel();
    m_controller->onClose();
}

// Empty groups also result when the chips match no row, so the empty page does not imply that the
// store has no notifications.
void NotificationsPage::show(const QList<NotificationListViewItem>& groups) {
    m_model->setGroups(groups);
    m_content->setCurrentIndex(groups.isEmpty() ? 1 : 0);
}

}  // namespace networking
