/*
 * Builds the tasks tab and the page for a single smart list, both fed by one registered
 * TaskController. A change in the observed controller values runs showHome(), which rereads the
 * controller and refills the tiles, project rows and search results. One shared search flag joins
 * the nav bar to the page: the toggle sets it, and a worker on the page answers by fading from one
 * layer to the other. Taps and menu choices open sheets and pages through MainAppRouter as
 * detached coroutines. TaskPage registers the controller if none exists, while SmartListPage only
 * looks it up.
 */
#include "presentation/tasks/task_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/services/registered.h"
#include "presentation/account/main_app_router.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/task_list_view.h"
#include "presentation/tasks/task_styles.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/menus/desktop_action_menu.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "task_form_parts.h"

namespace presentation {

using shared::argb;

namespace {

constexpr QColor kGround = argb(0xFFF4F6F8);
constexpr QColor kDarkText = argb(0xFF0B1420);
constexpr QColor kGreyText = shared::AppColors::foreground.s3;

// A smart list's tile: its gradient, icon, count and label.
class SmartListTile : public tasks_detail::Tappable {
public:
    // The tap handler is left empty because TaskPage wraps each tile in a BouncingWidget, which
    // opens the list.
    SmartListTile(TaskSmartList list, QWidget* parent) : Tappable({}, parent), m_list(list) {
        setObjectName(QStringLiteral("smartListTile_") + toString(list));
        setFixedHeight(96);
        setCursor(Qt::PointingHandCursor);
    }
    // No count while the summary failed to load: 0 would say the list is empty.
    void setCount(std::optional<qint64> count) {
        m_count = count;
        update();
    }
    std::optional<qint64> count() const { return m_count; }

protected:
    // The card is inset to leave room for its shadow inside the fixed height: at 96 high it spans
    // y 2 to 92, and the shadow, moved down by 3, ends at 95. Larger offsets would be clipped at
    // the widget's edge.
    void paintEvent(QPaintEvent*) override {
        const TaskSmartListStyle style = taskSmartListStyle(m_list);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -4);
        QColor shadow = style.gradientEnd;
        shadow.setAlphaF(0.25);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(card.translated(0, 3), 16, 16);
        QLinearGradient gradient(card.topLeft(), card.bottomRight());
        gradient.setColorAt(0, style.gradientStart);
        gradient.setColorAt(1, style.gradientEnd);
        p.setBrush(gradient);
        p.drawRoundedRect(card, 16, 16);
        taskIcon(style.iconName, Qt::white, 22).paint(p, QRectF(card.left() + 14, card.top() + 14, 22, 22));
        p.setPen(Qt::white);
        p.setFont(shared::TextStyles::bold.style({.size = 26}).font());
        // An absent count is drawn as a dash, so a real 0 and an unknown count look different.
        p.drawText(card.adjusted(0, 8, -14, 0), Qt::AlignRight | Qt::AlignTop,
                   m_count ? QString::number(*m_count) : QStringLiteral("–"));
        p.setFont(shared::TextStyles::bold.style({.size = 14}).font());
        const QString label = shared::tr(style.labelKey);
        p.drawText(card.adjusted(14, 0, -14, -12), Qt::AlignLeft | Qt::AlignBottom,
                   QFontMetricsF(p.font()).elidedText(label, Qt::ElideRight, card.width() - 28));
    }

private:
    TaskSmartList m_list;
    // Starts at 0 rather than absent, so a tile shows 0, not the dash, until setCount() is first
    // called.
    std::optional<qint64> m_count = 0;
};

// One project in the home list. It holds a copy of the project, so a row never updates itself;
// showHome() deletes the rows and builds new ones when the data changes.
class ProjectRow : public tasks_detail::Tappable {
public:
    // The base class is built before m_project, so the tap handler copies the id from the argument
    // instead of reading the member. The caller passes separator as false for the last row.
    ProjectRow(const tms_domain::ProjectEntity& project, bool separator, QWidget* parent)
        : Tappable(
              [id = project.id] {
                  common::detach(MainAppRouter::openTaskListPage(id), QStringLiteral("project list"));
              },
              parent),
          m_project(project),
          m_separator(separator) {
        setObjectName(QStringLiteral("projectRow"));
        setFixedHeight(56);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centred vertically: in the 56-high row the circle's top is (56 - 32) / 2 = 12. The white
        // icon is then inset by 8 on each side, leaving 16 of the 32.
        const QRectF circle(16, (height() - 32) / 2.0, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(ProjectListStyle::accentOrFallback(m_project));
        p.drawEllipse(circle);
        taskIcon(ProjectListStyle::iconName(m_project), Qt::white, 16).paint(p, circle.adjusted(8, 8, -8, -8));
        // The row shows what is left to do, not the total: 12 tasks with 5 done gives 7.
        const qint64 open = m_project.tasksTotal - m_project.tasksDone;
        const QFont countFont = shared::TextStyles::regular.style({.size = 14}).font();
        const QString count = QString::number(open);
        const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(count);
        // The right part is laid out backwards from this edge. In a row 343 wide it is 311: the
        // chevron spans 313 to 327, and the count ends at 303.
        const qreal right = width() - 16 - 16;
        shared::AppIcons::chevronRightThin({kGreyText, 14}).paint(p, QRectF(right + 2, (height() - 14) / 2.0, 14, 14));
        p.setFont(countFont);
        p.setPen(kGreyText);
        p.drawText(QRectF(right - 8 - countWidth, 0, countWidth, height()), Qt::AlignVCenter, count);
        const QFont name = shared::TextStyles::medium.style({.size = 15}).font();
        p.setFont(name);
        p.setPen(kDarkText);
        // The name gets what the count leaves over. With right at 311 and a count 10 wide, that is
        // 311 - 16 - 10 - 48 - 12 = 225, so the name runs from 60 to 285 and stays 8 clear of the
        // count, which starts at 293. Longer names are elided.
        const qreal nameWidth = right - 16 - countWidth - circle.right() - 12;
        p.drawText(QRectF(circle.right() + 12, 0, nameWidth, height()), Qt::AlignVCenter,
                   QFontMetricsF(name).elidedText(m_project.name, Qt::ElideRight, nameWidth));
        // Starts at 60, the same x as the name, so the line does not run under the circle.
        if (m_separator) p.fillRect(QRectF(60, height() - 1, width() - 60, 1), argb(0xFFEAEEF2));
    }

private:
    tms_domain::ProjectEntity m_project;
    bool m_separator;
};

// Takes the QPointer by value, so the coroutine has its own copy and checks it when it runs. With
// the controller gone it finishes without doing anything.
QCoro::Task<> reloadShared(QPointer<TaskController> controller) {
    if (controller) co_await controller->reload();
}

// The top bar's 44-unit rounded square buttons.
void makeSquare(QPushButton* b, const QString& name) {
    b->setObjectName(name);
    b->setFixedSize(44, 44);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid %1;border-radius:12px;}")
                         .arg(shared::cssColor(shared::AppColors::border.s3)));
}

// The button is returned without a parent; the layout it is added to gives it one.
QPushButton* squareButton(const shared::VectorIcon& icon, const QString& name) {
    auto* b = new QPushButton;
    makeSquare(b, name);
    b->setIcon(icon.icon());
    b->setIconSize(QSize(20, 20));
    return b;
}

// A picture of the page as it was, painted over the page with an opacity:
// the layer fading out. It takes no pointer events; the layer below has them.
class FadeCover : public QWidget {
public:
    explicit FadeCover(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("taskFadeCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // Passing an empty pixmap drops the picture, which is as large as the page, once the fade no
    // longer needs it.
    void setPicture(QPixmap picture) { m_picture = std::move(picture); }
    void setOpacity(qreal opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1;
};

// The key does three jobs: it is the translation key of the label, the lookup key for the icon in
// showMoreMenu(), and what moreEntries() reports.
struct MoreEntry {
    QString key;
    std::function<void()> run;
};

// Builds the menu afresh on each call, since the entries depend on the current state. A new task
// is always offered; the other two need a project source, and the last one also a web address on
// the controller.
QList<MoreEntry> moreMenu() {
    TaskController* shared = TaskController::findShared();
    QList<MoreEntry> entries;
    entries << MoreEntry{QStringLiteral("task_new"), [shared] {
                             if (!shared) return;
                             // The sheet can stay open for long, so its callback holds a QPointer
                             // and drops the new row if the controller has gone by then.
                             QPointer<TaskController> c(shared);
                             common::detach(MainAppRouter::openCreateTaskSheet(
                                                [c](const TaskRow& row) {
                                                    if (c) c->addTask(row);
                                                },
                                                shared->nextTaskKey()),
                                            QStringLiteral("new task"));
                         }};
    if (!hasProjectSource()) return entries;
    entries << MoreEntry{
        QStringLiteral("list_add"), [] {
            common::detach(MainAppRouter::openCreateListSheet([](std::optional<tms_domain::ProjectEntity> project) {
                               // The controller is looked up when the sheet reports back, not when
                               // the menu is built, so the list goes to whichever controller is
                               // shared at that moment. The optional is passed on even when it is
                               // empty.
                               if (TaskController* c = TaskController::findShared()) c->addProject(project);
                           }),
                           QStringLiteral("new list"));
        }};
    if (shared && shared->tmsWebUrl()) {
        // The address is copied into the action, which then does not need the controller when it
        // runs.
        const QString url = *shared->tmsWebUrl();
        entries << MoreEntry{QStringLiteral("task_open_tms"), [url] {
                                 common::detach(MainAppRouter::openWebViewPage(url, QStringLiteral("TMS")),
                                                QStringLiteral("task service"));
                             }};
    }
    return entries;
}

// Shows the menu at the anchor and runs the chosen action. The entries live in the coroutine's
// frame, so their closures last through the wait for the user's choice.
QCoro::Task<> showMoreMenu(QPointer<QWidget> anchor) {
    if (!anchor) co_return;
    const QList<MoreEntry> entries = moreMenu();
    QList<shared::DesktopMenuEntry<int>> items;
    // Must have an entry for each key in moreMenu(); a key not listed here yields an empty icon
    // name.
    static const QMap<QString, QString> icons{{QStringLiteral("task_new"), QStringLiteral("plus")},
                                              {QStringLiteral("list_add"), QStringLiteral("folder")},
                                              {QStringLiteral("task_open_tms"), QStringLiteral("globe")}};
    for (int i = 0; i < entries.size(); ++i)
        items << shared::DesktopMenuItem<int>{i, taskIcon(icons.value(entries[i].key), kGreyText, 16),
                                              shared::tr(entries[i].key), std::nullopt};
    shared::Navigator* root = shared::Navigator::rootOf(anchor);
    // The menu position is given in the root navigator's coordinates: a 44 by 44 button at (300,
    // 12) inside it gives the rectangle (300, 12, 44, 44). Without a root the button's own
    // rectangle is used, which starts at (0, 0).
    const QRectF at =
        root ? QRectF(QPointF(anchor->mapTo(root, QPoint(0, 0))), QSizeF(anchor->size())) : QRectF(anchor->rect());
    const auto chosen = co_await shared::showDesktopActionMenu<int>(anchor, at, items, true);
    // Each item's value is its index in entries, so both lists must keep the same order. An empty
    // result means nothing was chosen, and nothing runs.
    if (chosen && *chosen < entries.size()) entries[*chosen].run();
}

// The tab's search flag, which the top bar and the page share.
struct TaskSearchState {
    shared::Rx<bool> searching{false};
};

}  // namespace

// The flag lives outside the page, so the nav bar can read and set it without a pointer to a
// TaskPage.
shared::Rx<bool>& TaskPage::isSearching() { return common::wiringState<TaskSearchState>()->searching; }

// Draws its own two icons instead of using setIcon(), as a button icon can neither rotate nor
// blend. The animation only supplies a value from 0 to 1, and each step asks for a repaint.
TaskSearchToggle::TaskSearchToggle(QWidget* parent) : QPushButton(parent), m_switch(new QVariantAnimation(this)) {
    makeSquare(this, QStringLiteral("taskSearchToggle"));
    m_switch->setStartValue(0.0);
    m_switch->setEndValue(1.0);
    connect(m_switch, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Counts as finished whenever the animation is not running, so a switch made without animation
// shows the final icon at once.
qreal TaskSearchToggle::progress() const {
    return m_switch->state() == QAbstractAnimation::Running ? m_switch->currentValue().toReal() : 1.0;
}

void TaskSearchToggle::setSearching(bool searching) {
    // A repeated value returns early; otherwise it would restart the turn towards the icon already
    // shown.
    if (searching == m_searching) return;
    m_searching = searching;
    m_switch->stop();
    const int ms = shared::motion::duration(200);
    // With a duration of 0 or a hidden button the animation is skipped, and the update() below
    // paints the end state directly.
    if (ms > 0 && isVisible()) {
        m_switch->setDuration(ms);
        m_switch->start();
    }
    update();
}

void TaskSearchToggle::paintEvent(QPaintEvent* event) {
    // The base class paints the style sheet's background and border first; the icons go on top of
    // them.
    QPushButton::paintEvent(event);
    const qreal ratio = devicePixelRatioF();
    // The icons are rendered once for each pixel ratio and reused by every animation frame. They
    // are made again when the ratio changes, for instance on a screen with another scale, so they
    // stay sharp.
    if (ratio != m_iconRatio) {
        m_iconRatio = ratio;
        m_icons[0] = shared::AppIcons::headerSearch({kDarkText, 20}).icon().pixmap(QSize(20, 20), ratio);
        m_icons[1] = shared::AppIcons::closeThin({kDarkText, 20}).icon().pixmap(QSize(20, 20), ratio);
    }
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The icon going turns a quarter back as it fades out; the one coming
    // turns in from a quarter back as it fades in.
    const qreal t = progress();
    auto draw = [&](bool closeMark, qreal opacity, qreal degrees) {
        if (opacity <= 0) return;
        p.save();
        p.setOpacity(opacity);
        p.translate(QRectF(rect()).center());
        p.rotate(degrees);
        // The painter's origin is now the button's centre, so a 20 by 20 icon drawn from (-10,
        // -10) turns about its own middle.
        p.drawPixmap(QPointF(-10, -10), m_icons[closeMark ? 1 : 0]);
        p.restore();
    };
    // At t = 0.25 the old icon has opacity 0.75 and an angle of -22.5 degrees, and the new one
    // 0.25 and -67.5. At t = 1 the old one is skipped and the new one stands upright.
    draw(!m_searching, 1 - t, -90 * t);
    draw(m_searching, t, -90 * (1 - t));
}

// Reads the same list that the menu is built from, so the keys match what the menu would offer at
// this moment.
QStringList TaskPage::moreEntries() {
    QStringList keys;
    for (const MoreEntry& e : moreMenu()) keys << e.key;
    return keys;
}

// Takes the focus off the current widget before the flag changes, because the page's worker then
// hides the search field that may hold it.
void TaskPage::closeSearch() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    isSearching().set(false);
}

// Returns a bar without a parent, so the caller has to place it in a widget tree. It keeps no link
// to a page: the toggle follows the shared flag, and a click only changes that flag.
QWidget* TaskPage::navBar() {
    auto* left = new QWidget;
    auto* titles = new QVBoxLayout(left);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    auto* title = new QLabel(left);
    shared::TextStyles::bold.style({.color = kDarkText, .size = 22}).applyTo(title);
    auto* date = new QLabel(left);
    shared::TextStyles::regular.style({.color = kGreyText, .size = 13}).applyTo(date);
    shared::onLanguage(title, [title, date] {
        title->setText(shared::tr(QStringLiteral("tasks")));
        date->setText(QLocale().toString(TaskClock::today(), QStringLiteral("dddd, d MMMM")));
    });
    titles->addWidget(title);
    titles->addWidget(date);

    auto* right = new QWidget;
    auto* row = new QHBoxLayout(right);
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(8);
    auto* search = new TaskSearchToggle;
    // The icon follows the flag and not the click, so it also turns when the search is closed
    // another way, such as with Escape.
    shared::bind<bool>(isSearching(), search, [search](const bool& searching) { search->setSearching(searching); });
    QObject::connect(search, &QPushButton::clicked, search, [] {
        if (isSearching().value())
            closeSearch();
        else
            isSearching().set(true);
    });
    QPushButton* more = squareButton(shared::AppIcons::headerMore({kDarkText, 20}), QStringLiteral("taskMore"));
    QObject::connect(more, &QPushButton::clicked, more,
                     [more] { common::detach(showMoreMenu(more), QStringLiteral("tasks more menu")); });
    row->addWidget(search);
    row->addWidget(more);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("taskPageNavBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#taskPageNavBar{background:%1;}").arg(kGround.name()));
    bar->setFixedHeight(68);
    auto* barRow = new QHBoxLayout(bar);
    // The right margin is 0 because the button row brings its own 16.
    barRow->setContentsMargins(16, 8, 0, 8);
    barRow->addWidget(left, 1);
    barRow->addWidget(right);
    return bar;
}

TaskPage::TaskPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("taskPage"));
    // The shared controller, made here while no one else made it; the more
    // menu and the smart-list pages read the same one.
    if (!shared::Controllers::isRegistered<TaskController>()) {
        shared::Controllers::put(std::make_unique<TaskController>());
        // Remembered for the destructor, which may remove only a controller that this page
        // registered itself.
        m_madeController = true;
    }
    m_controller = &shared::Controllers::find<TaskController>();
    TaskController* c = m_controller;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below is tied to the object name so that it does not spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#taskPage{background:%1;}").arg(kGround.name()));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("taskSearch"));
    m_search->setFixedHeight(44);
    m_search->addAction(shared::AppIcons::searchIcon({kGreyText, 18}).icon(), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:12px;"
                                           "margin:0 16px;}")
                                .arg(shared::cssColor(shared::AppColors::border.s3)));
    shared::onLanguage(m_search, [this] { m_search->setPlaceholderText(shared::tr(QStringLiteral("search"))); });
    column->addWidget(m_search);
    // Typing reaches the results through the controller: search changes, its listener runs
    // showHome(), and that hands visibleTasks() to m_results.
    connect(m_search, &QLineEdit::textChanged, this, [c](const QString& text) { c->search.set(text); });

    // The home layer: tiles and project lists.
    auto* scroll = tasks_detail::verticalScroll(this);
    scroll->setObjectName(QStringLiteral("taskHome"));
    m_home = new QWidget;
    m_home->setObjectName(QStringLiteral("taskHomeContent"));
    m_home->setStyleSheet(QStringLiteral("#taskHomeContent{background:%1;}").arg(kGround.name()));
    auto* home = new QVBoxLayout(m_home);
    // The bottom margin keeps the end of the list clear of the floating add button, which is 56
    // high and sits 16 above the bottom edge, so it covers about the last 72.
    home->setContentsMargins(16, 8, 16, 96);
    home->setSpacing(12);
    for (int r = 0; r < 3; ++r) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        for (int i = 0; i < 2; ++i) {
            // Rows are filled from left to right: row 1, column 0 takes index 2, and the last tile
            // index 5. The tiles are appended in the same order, which showHome() relies on when
            // it pairs m_tiles[i] with kTaskSmartLists[i].
            const TaskSmartList list = kTaskSmartLists[r * 2 + i];
            auto* tile = new SmartListTile(list, m_home);
            // The wrapper takes the taps and shrinks the tile while pressed.
            auto* tap = new shared::BouncingWidget(
                tile, [list] { common::detach(MainAppRouter::openSmartListPage(list), QStringLiteral("smart list")); });
            tap->setFocusRadius(16);
            m_tiles << tile;
            m_tileTaps << tap;
            row->addWidget(tap);
        }
        home->addLayout(row);
    }
    auto* heading = new QLabel(m_home);
    heading->setObjectName(QStringLiteral("myListsHeading"));
    shared::TextStyles::bold.style({.color = kDarkText, .size = 18}).applyTo(heading);
    shared::onLanguage(heading, [heading] { heading->setText(shared::tr(QStringLiteral("my_lists"))); });
    m_heading = heading;
    home->addWidget(m_heading);
    m_projects = new QWidget(m_home);
    m_projects->setObjectName(QStringLiteral("projectsCard"));
    m_projects->setAttribute(Qt::WA_StyledBackground);
    m_projects->setStyleSheet(QStringLiteral("#projectsCard{background:white;border-radius:16px;}"));
    m_projectColumn = new QVBoxLayout(m_projects);
    m_projectColumn->setContentsMargins(0, 4, 0, 4);
    m_projectColumn->setSpacing(0);
    home->addWidget(m_projects);
    home->addStretch();
    scroll->setWidget(m_home);
    m_refresher = new shared::SmartRefresher(
        scroll, {.onRefresh = [this] { common::detach(refreshHome(), QStringLiteral("refreshing tasks")); }}, this);
    column->addWidget(m_refresher, 1);

    // Shares the column with m_refresher at the same stretch; showSearch() keeps just one of them
    // visible, and that one takes all the free height.
    m_results = new TaskListView({.title = std::nullopt,
                                  .color = shared::AppColors::secondary.s2,
                                  .onOpen =
                                      [](const TaskRow& row) {
                                          common::detach(MainAppRouter::openTaskDetailPage(row),
                                                         QStringLiteral("opening a task"));
                                      },
                                  .onRefresh = {}},
                                 this);
    m_results->setObjectName(QStringLiteral("taskSearchResults"));
    column->addWidget(m_results, 1);

    m_addButton = new QPushButton;
    m_addButton->setObjectName(QStringLiteral("taskAdd"));
    m_addButton->setFixedSize(56, 56);
    m_addButton->setIcon(shared::AppIcons::plusIcon({kDarkText, 22}).icon());
    m_addButton->setIconSize(QSize(22, 22));
    m_addButton->setFocusPolicy(Qt::NoFocus);
    // Its wrapper takes the taps and shrinks it while pressed.
    m_addButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_addButton->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid %1;border-radius:18px;}")
                                   .arg(shared::cssColor(shared::AppColors::border.s3)));
    // Not added to the column, because it floats over the content. It therefore needs adjustSize()
    // for its size, and resizeEvent() for its position.
    m_add = new shared::BouncingWidget(m_addButton, {}, true, this);
    m_add->setFocusRadius(18);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->adjustSize();
    m_add->setOnPressed([c] {
        QPointer<TaskController> guard(c);
        common::detach(MainAppRouter::openCreateTaskSheet(
                           [guard](const TaskRow& row) {
                               if (guard) guard->addTask(row);
                           },
                           c->nextTaskKey()),
                       QStringLiteral("new task"));
    });

    auto* holder = new shared::BindingHolder(this);
    // The generic parameter lets one lambda serve lists, flags and text alike. The value is
    // ignored because showHome() reads everything from the controller again.
    auto home_ = [this](const auto&) { showHome(); };
    holder->keep(c->tasks.listen(home_, this));
    holder->keep(c->projects.listen(home_, this));
    holder->keep(c->summary.listen(home_, this));
    holder->keep(c->loadingProjects.listen(home_, this));
    holder->keep(c->projectsFailed.listen(home_, this));
    holder->keep(c->summaryFailed.listen(home_, this));
    holder->keep(c->search.listen(home_, this));
    // showHome() asks hasProjectSource() each time, so a change of the user's applications can
    // show or hide the project section.
    if (shared::Controllers::isRegistered<CurrentUserController>())
        holder->keep(shared::Controllers::find<CurrentUserController>().applications.listen(home_, this));
    m_cover = new FadeCover(this);
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    // The animation runs from 0 to 1 while the old layer fades out, hence the reversal: a value of
    // 0.25 paints the cover at 0.75.
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { static_cast<FadeCover*>(m_cover)->setOpacity(1 - value.toReal()); });
    // Comes only when the fade runs to its end, not after stop(), so crossFade() has to clean up
    // by itself in the case where it does not start a new fade.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_cover->hide();
        static_cast<FadeCover*>(m_cover)->setPicture({});
    });
    m_searchWorker = shared::ever<bool>(
        isSearching(),
        [this](const bool& searching) {
            // Has to come first: it takes a picture of the page, and after the next two calls the
            // old layer and the typed text would be gone from it.
            crossFade();
            if (!searching) m_controller->search.set(QString());
            showSearch(searching);
        },
        this);
    // The flag may already be set when the page is built, so the current state is applied once,
    // directly and without a fade. All the widgets that these two calls touch must exist by now.
    showSearch(isSearching().value());
    showHome();
}

TaskPage::~TaskPage() {
    // The worker is released before the flag is reset; otherwise the reset would run crossFade()
    // and showSearch() on a page that is being destroyed.
    m_searchWorker.dispose();
    isSearching().set(false);
    if (m_madeController) shared::Controllers::remove<TaskController>();
}

void TaskPage::crossFade() {
    // The press-scale effects of the home list cannot sit inside an opacity
    // effect, so the layer going is painted once into a picture that fades
    // out over the layer coming (the home layer's taps are gone at once).
    auto* cover = static_cast<FadeCover*>(m_cover);
    m_fade->stop();
    const int ms = shared::motion::duration(220);
    if (ms <= 0 || !isVisible()) {
        cover->hide();
        cover->setPicture({});
        return;
    }
    // If an earlier fade was cut short, its cover is still visible and becomes part of this
    // picture, so the new fade starts from the blend on screen and does not jump.
    cover->setPicture(grab());
    cover->setOpacity(1);
    cover->setGeometry(rect());
    cover->show();
    cover->raise();
    m_fade->setDuration(ms);
    m_fade->start();
}

// Switches the layers at once; the fade is only painted over the result. Leaving the search also
// empties the field, so the next search starts blank.
void TaskPage::showSearch(bool searching) {
    m_search->setVisible(searching);
    if (!searching) m_search->clear();
    m_results->setVisible(searching);
    m_refresher->setVisible(!searching);
    m_add->setVisible(!searching);
    if (searching) m_search->setFocus();
}

QCoro::Task<> TaskPage::refreshHome() {
    auto alive = common::guard(this);
    co_await m_controller->reload();
    // The page can be destroyed during the reload, so the guard is checked before a member is
    // touched again.
    if (alive) m_refresher->refreshCompleted();
}

// Brings the tiles, the project section and the search results in line with the controller. It can
// be called at any time and in any order of changes, since it keeps nothing from the previous call
// except the widgets it replaces.
void TaskPage::showHome() {
    TaskController* c = m_controller;
    for (int i = 0; i < m_tiles.size(); ++i)
        static_cast<SmartListTile*>(m_tiles[i])->setCount(c->shownCountOf(kTaskSmartLists[i]));
    const bool projects = hasProjectSource();
    m_heading->setVisible(projects);
    m_projects->setVisible(projects);
    // takeAt() hands over the layout item but not its widget, so both are deleted here. Without
    // that the old rows would remain as children of the card.
    while (QLayoutItem* item = m_projectColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_projectRows.clear();
    const QList<tms_domain::ProjectEntity> list = c->projects();
    for (int i = 0; i < list.size(); ++i) {
        // Every row but the last gets a separator: with three projects, rows 0 and 1.
        auto* row = new ProjectRow(list[i], i + 1 < list.size(), m_projects);
        m_projectRows << row;
        m_projectColumn->addWidget(row);
    }
    // The failure notice needs an empty list that is not loading. If a reload fails while projects
    // are still held, their rows stay and no notice appears.
    if (list.isEmpty() && !c->loadingProjects() && c->projectsFailed()) {
        QPointer<TaskController> guard(c);
        m_projectColumn->addWidget(tasks_detail::loadFailure(
            [guard] {
                if (guard) common::detach(guard->reload(), QStringLiteral("reloading the task lists"));
            },
            m_projects, 14));
        m_projectColumn->itemAt(m_projectColumn->count() - 1)->widget()->show();
    } else if (list.isEmpty()) {
        auto* empty = new QLabel(m_projects);
        empty->setObjectName(QStringLiteral("projectsEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(56);
        shared::TextStyles::regular.style({.color = kGreyText, .size = 14}).applyTo(empty);
        // An empty list that is still loading shows an ellipsis, so the text for no lists appears
        // only once loading is over.
        empty->setText(c->loadingProjects() ? QStringLiteral("…") : shared::tr(QStringLiteral("tasks_empty")));
        m_projectColumn->addWidget(empty);
    }
    m_results->setTasks(c->visibleTasks());
}

void TaskPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the add button 16 from the right and bottom edges: on a page of 400 by 700, a wrapper
    // of 56 by 56 goes to (328, 628).
    m_add->move(width() - 16 - m_add->width(), height() - 16 - m_add->height());
    m_add->raise();
    if (!m_cover) return;
    m_cover->setGeometry(rect());
    // Raised after the add button, so a running fade also covers the button.
    m_cover->raise();
}

void TaskPage::keyPressEvent(QKeyEvent* event) {
    // Back while searching closes the search instead of leaving the tab.
    if (event->key() == Qt::Key_Escape && isSearching().value()) {
        closeSearch();
        // Returning without calling the base class leaves the key event accepted, so it does not
        // travel on to the parent widgets.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shows one smart list from the shared controller. It registers no controller of its own.
SmartListPage::SmartListPage(TaskSmartList smartList, QWidget* parent) : QWidget(parent), m_smartList(smartList) {
    setObjectName(QStringLiteral("smartListPage"));
    TaskController* c = TaskController::findShared();
    const TaskSmartListStyle style = taskSmartListStyle(smartList);
    auto* bar = new shared::SimpleNavBarWidget({.backgroundColorNavBar = kGround, .showBottomLine = false});
    auto* page = new shared::BasePage({.body =
                                           [this, c, style](QWidget* context) {
                                               QPointer<TaskController> guard(c);
                                               // m_list is set inside this callback and used right
                                               // after the page is added to the layout, so the
                                               // callback must have run by then.
                                               m_list = new TaskListView(
                                                   {.title = shared::tr(style.labelKey),
                                                    .color = style.accent(),
                                                    .onOpen =
                                                        [](const TaskRow& row) {
                                                            common::detach(MainAppRouter::openTaskDetailPage(row),
                                                                           QStringLiteral("opening a task"));
                                                        },
                                                    .onRefresh = [guard] { return reloadShared(guard); }},
                                                   context);
                                               return m_list;
                                           },
                                       .appBar = bar,
                                       .backgroundColor = kGround,
                                       .bodyColor = kGround});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    m_list->setLoading(false);
    // Without a controller the page stays on an empty list that is not loading, and no listeners
    // are added.
    if (!c) {
        m_list->setTasks({});
        return;
    }
    auto show = [this, c](const auto&) {
        // The count comes with the summary: without it an empty list is not known to be empty.
        m_list->setFailed(!c->shownCountOf(m_smartList));
        m_list->setTasks(c->smartList(m_smartList));
    };
    auto* holder = new shared::BindingHolder(m_list);
    holder->keep(c->tasks.listen(show, m_list));
    holder->keep(c->summary.listen(show, m_list));
    holder->keep(c->summaryFailed.listen(show, m_list));
    holder->keep(c->projects.listen(show, m_list));
    // The listeners report later changes, so the present state is shown once by hand. The 0 only
    // fills the unused parameter.
    show(0);
}

}  // namespace presentation
