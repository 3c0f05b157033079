/*
 * Shows reminders in tabbed category lists, a searchable page around them, a searchable page of
 * recent reminders, and a painted placeholder block. In the tabbed section the tab bar leads and
 * the stack of lists follows through showList(), which also fades the old list out and refits the
 * height. Tabs, lists and stack pages are added in the same loop, so one index serves all three.
 * Both pages share the same search field builder and layout, and pass the searching state down to
 * their lists.
 */
#include "networking/pages/relationships/reminders/reminders_page.h"

#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/logger.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace {

// Finds the category by comparing title keys, since the view item carries no type here; a key that
// matches none falls back to missed.
ReminderCategoryType categoryOf(const ReminderCategoryViewItem& item) {
    for (const ReminderCategoryType type : allValues<ReminderCategoryType>())
        if (titleKey(type) == item.titleKey) return type;
    return ReminderCategoryType::missed;
}

// The search field of the reminder pages: a text searches through `search`
// and sets the searching look; clearing empties the results and drops it.
SearchWidget* reminderSearch(QWidget* page, std::function<void(bool)> setSearching,
                             std::function<void(const QString&)> search) {
    // Both callbacks need setSearching, so each captures its own copy, while the search function
    // is used by one and is moved into it.
    return new SearchWidget(
        false,
        [setSearching] {
            searchContactsController().resetFiler();
            setSearching(false);
        },
        [setSearching, search = std::move(search)](const QString& text) {
            // An empty text neither searches nor changes the look; going back to the plain list is
            // left to the clearing callback.
            if (text.isEmpty()) return;
            // The lists switch to their searching look before the search starts.
            setSearching(true);
            search(text);
        },
        page);
}

// A reminder page: the search field over the page's list.
void layOutReminderPage(QWidget* page, const QString& name, QWidget* search, QWidget* list) {
    page->setObjectName(name);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(search);
    column->addWidget(list, 1);
    page->setMinimumHeight(480);
}

}  // namespace

YourRemindersSectionWidget::YourRemindersSectionWidget(QList<ReminderCategoryViewItem> categories,
                                                       std::optional<int> limit, bool searching,
                                                       std::optional<int> initialIndex,
                                                       std::function<void(int)> onTabChange,
                                                       std::function<void(const ContactViewItem&)> onRowTap,
                                                       QWidget* parent)
    : QWidget(parent), m_limit(limit), m_onTabChange(std::move(onTabChange)) {
    setObjectName(QStringLiteral("yourReminders"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("reminderTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(shared::TextStyles::medium.style(relationship_colors::ink, 14).font());
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px 12px; color: %1; border: none; }"
                                         "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }")
                              .arg(relationship_colors::grey.name(), relationship_colors::secondary.name()));
    m_stack = new QStackedWidget(this);
    for (const ReminderCategoryViewItem& item : categories) {
        m_tabs->addTab(shared::tr(item.titleKey));
        auto* list = new CategoryRemindersListWidget(categoryOf(item), searching, onRowTap, limit, m_stack);
        m_lists << list;
        m_stack->addWidget(list);
        // Without a limit the stack takes whatever room the layout gives, so new rows need no
        // refit. With one, the stack's height is fixed and has to follow the rows.
        if (limit) connect(list, &CategoryRemindersListWidget::rowsChanged, this, [this] { fitHeight(); });
    }
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(relationship_colors::divider.name()));
    column->addWidget(m_tabs);
    column->addWidget(divider);
    column->addWidget(m_stack, 1);
    // Keeps a wanted tab inside the list: with three categories 5 becomes 2 and -1 becomes 0. The
    // inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
    const int first = std::clamp(initialIndex.value_or(0), 0, std::max(0, int(categories.size()) - 1));
    // Set before currentChanged is connected, so the first tab is neither faded in nor reported to
    // onTabChange.
    m_tabs->setCurrentIndex(first);
    m_stack->setCurrentIndex(first);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // A move asked for shows its list when it has settled, and is not reported.
        if (m_moving) return;
        showList(index);
        if (m_onTabChange) m_onTabChange(index);
    });
    // Has to exist before the fitHeight() call below, which stops it before doing anything else
    // with the height.
    m_height = new QVariantAnimation(this);
    m_height->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_height, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_stack->setFixedHeight(value.toInt()); });
    fitHeight();
}

namespace {

// How long a transition of the section runs; 0 when it is not to be seen.
int transitionMs(const QWidget* section, int ms) {
    // During construction the section isn't visible yet, so the first height is set at once and
    // not animated.
    if (!section->isVisible() || shared::motion::animationsDisabled()) return 0;
    return shared::motion::duration(ms);
}

}  // namespace

void YourRemindersSectionWidget::showList(int index) {
    // Switches the stack to the list at index. The picture of the old list must be taken before
    // the switch, because afterwards it is no longer the current page.
    QWidget* leaving = m_stack->currentWidget();
    const int ms = transitionMs(this, kFadeMs);
    // The picture stays null when there is no old list, the index is already shown or transitions
    // are off; the null check below then skips the fade.
    const QPixmap before = leaving && index != m_stack->currentIndex() && ms > 0 ? leaving->grab() : QPixmap();
    m_stack->setCurrentIndex(index);
    fitHeight();
    if (before.isNull()) return;
    // The list that goes, as it looked, fades out above the one that comes.
    delete m_fade.data();
    auto* cover = new QLabel(m_stack);
    cover->setObjectName(QStringLiteral("fadingReminderList"));
    // The cover lies over the new list while it fades, so it must let clicks and scrolling through
    // to it.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cover->setPixmap(before);
    // Uses logical size, not raw pixels: on a screen with ratio 2 a picture 720 pixels wide covers
    // 360 units, exactly where the list was.
    cover->setGeometry(QRect(QPoint(), before.deviceIndependentSize().toSize()));
    auto* opacity = new QGraphicsOpacityEffect(cover);
    cover->setGraphicsEffect(opacity);
    auto* fade = new QPropertyAnimation(opacity, "opacity", cover);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(ms);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The cover owns both the effect and the animation, so deleting it when the fade ends releases
    // them too.
    connect(fade, &QPropertyAnimation::finished, cover, &QObject::deleteLater);
    cover->show();
    cover->raise();
    // Remembered so that a quick second switch can remove this cover before it puts up its own.
    m_fade = cover;
    fade->start();
}

// Fits the stack to the content of the current list, at once or animated; it does something just
// when the section has a limit.
void YourRemindersSectionWidget::fitHeight() {
    if (!m_limit) return;
    auto* shown = qobject_cast<CategoryRemindersListWidget*>(m_stack->currentWidget());
    if (!shown) return;
    const int target = shown->contentHeight();
    // A running animation would go on writing its old heights over the new target. Stopping it
    // leaves the stack where it stands, and the next run starts from there.
    m_height->stop();
    const int ms = transitionMs(this, kHeightMs);
    const int from = m_stack->height();
    // An equal height is still set, since the stack may have got it from the layout and not yet be
    // fixed to it.
    if (ms <= 0 || from == target) {
        m_stack->setFixedHeight(target);
        return;
    }
    m_height->setStartValue(from);
    m_height->setEndValue(target);
    m_height->setDuration(ms);
    m_height->start();
}

int YourRemindersSectionWidget::shownIndex() const { return m_stack->currentIndex(); }

void YourRemindersSectionWidget::setSearching(bool searching) {
    for (CategoryRemindersListWidget* list : m_lists) list->setSearching(searching);
}

// Moves the tab at once and the list after a delay, without calling onTabChange. An index outside
// the lists is ignored.
void YourRemindersSectionWidget::changeTabPosition(int index) {
    if (index < 0 || index >= m_lists.size()) return;
    // setCurrentIndex emits currentChanged before it returns, so the flag needs to be up just
    // around this call to silence the handler.
    m_moving = true;
    m_tabs->setCurrentIndex(index);
    m_moving = false;
    QTimer::singleShot(shared::motion::duration(kSettleMs), this, [this, index] {
        // Drops a move that was overtaken: after calls with 1 and then 2, the first timer finds
        // tab 2 and leaves the list alone.
        if (m_tabs->currentIndex() != index) return;
        showList(index);
    });
}

RemindersPage::RemindersPage(std::optional<int> firstTab, QWidget* parent) : QWidget(parent) {
    // The callback reaches m_section, which is made further down, so it must not run before the
    // constructor has got there.
    m_search = reminderSearch(
        this, [this](bool searching) { setSearching(searching); },
        [](const QString& text) {
            common::detach(searchContactsController().searchMyNetworkingContacts(text),
                           QStringLiteral("search the reminders"));
        });
    QList<ReminderCategoryViewItem> categories;
    for (const ReminderCategoryType type :
         {ReminderCategoryType::missed, ReminderCategoryType::thisWeek, ReminderCategoryType::upcoming}) {
        ReminderCategoryViewItem item;
        item.titleKey = titleKey(type);
        categories << item;
    }
    // No limit is passed, so the section fills the page and fitHeight() returns early; the empty
    // tab callback is checked before use.
    m_section = new YourRemindersSectionWidget(categories, std::nullopt, false, firstTab, {}, {}, this);
    layOutReminderPage(this, QStringLiteral("remindersPage"), m_search, m_section);
}

void RemindersPage::setSearching(bool searching) {
    m_searching = searching;
    m_section->setSearching(searching);
}

RecentRemindersPage::RecentRemindersPage(QWidget* parent) : QWidget(parent) {
    m_search = reminderSearch(
        this, [this](bool searching) { setSearching(searching); },
        [](const QString& text) {
            // The text is lowered first, so the recent search gets the same query however it was
            // typed.
            remindersController().getRecentReminders(text.toLower());
            common::consoleLog(QStringLiteral("get search items ") +
                               QString::number(searchContactsController().searchResults.size()));
        });
    m_list = new CategoryRemindersListWidget(ReminderCategoryType::recent, false, {}, std::nullopt, this);
    layOutReminderPage(this, QStringLiteral("recentRemindersPage"), m_search, m_list);
}

void RecentRemindersPage::setSearching(bool searching) {
    m_searching = searching;
    m_list->setSearching(searching);
}

ReminderSectionPlaceholderWidget::ReminderSectionPlaceholderWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reminderSectionPlaceholder"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(shared::units::h(216))));
}

// The card's area: full height, with the scaled margin left free on both sides. If the margin is
// 24, a width of 360 leaves 312, and a width of 40 gives 0 instead of -8.
QRectF ReminderSectionPlaceholderWidget::block() const {
    const qreal margin = shared::units::w(24);
    return QRectF(margin, 0, std::max<qreal>(width() - 2 * margin, 0), height());
}

QSize ReminderSectionPlaceholderWidget::sizeHint() const {
    // Rounds the height up as the constructor does, so hint and fixed height agree.
    return QSize(int(shared::units::w(360)), int(std::ceil(shared::units::h(216))));
}

void ReminderSectionPlaceholderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(relationship_colors::white);
    const qreal radius = shared::units::r(24);
    painter.drawRoundedRect(block(), radius, radius);
}

}  // namespace networking
