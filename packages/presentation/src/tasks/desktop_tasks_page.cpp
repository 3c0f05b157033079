/*
 * Lays out the desktop tasks view: a sidebar with search, smart lists and project lists, a column
 * of tasks, and a detail pane that slides open beside it. What the column shows follows from the
 * search field and m_selection; a search covers the selection without forgetting it. Searches and
 * smart lists read the shared TaskController, while a project list gets a TaskListController of
 * its own inside ProjectTasks. Changes come back through bindings to the refresh methods.
 * setOpenTask() receives the open task, and placeDetail() fits the pane to it. The shared
 * controller may be absent, so the code checks for it before use.
 */
#include "presentation/tasks/desktop_tasks_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_detail_page.h"
#include "presentation/tasks/task_list_controller.h"
#include "presentation/tasks/task_row_delegate.h"
#include "presentation/tasks/task_styles.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_state.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/pane_header.h"
#include "shared/widgets/controls/buttons/icon_button.h"
#include "task_form_parts.h"

namespace presentation {

using namespace shared;
using tms_domain::ProjectEntity;

namespace tasks_detail {

// The tasks of one project list while it is shown: its own TaskListController,
// deleted with it.
class ProjectTasks : public BaseState<TaskListController> {
public:
    // The base is initialised before the member, so the lambda has copied project.id by the time
    // the project is moved from. The project is a copy kept for the column's title and colour, and
    // does not follow later changes in the shared list of projects.
    explicit ProjectTasks(ProjectEntity project)
        : BaseState([id = project.id] { return std::make_unique<TaskListController>(id); }),
          project(std::move(project)) {
        initState();
    }
    ~ProjectTasks() override { dispose(); }

    const ProjectEntity project;
    // "project:" and the list's id: the column's identity.
    QString identity() const { return QStringLiteral("project:") + QString::number(project.id); }
};

// The shape every sidebar row shares: a leading mark, the title, an optional count, the selected look.
class SidebarRow : public Tappable {
public:
    // A new row has a size and a tap action but no content. It shows a title, mark and count once
    // set() is called, which refreshSidebar() does for the project rows.
    SidebarRow(std::function<void()> onTap, QWidget* parent) : Tappable(std::move(onTap), parent) {
        setFixedHeight(qRound(units::h(40)));
    }
    // Stores everything paintEvent() needs and asks for a repaint. The accessible name has to be
    // set as well, because the title is painted and not held by a label.
    void set(const QString& title, const QString& icon, const QColor& mark, std::optional<qint64> count,
             bool selected) {
        m_title = title;
        m_icon = icon;
        m_mark = mark;
        m_count = count;
        m_selected = selected;
        setAccessibleName(title);
        update();
    }
    bool selected() const { return m_selected; }
    QString title() const { return m_title; }
    std::optional<qint64> count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Hover and keyboard focus share one light ground; the selected colour takes precedence
        // over both. The ground is painted first so that the mark and texts lie on top.
        if (m_selected || underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_selected ? argb(0xFFD3EBE2) : argb(0xFFEEF1F4));
            p.drawRoundedRect(QRectF(rect()).adjusted(units::w(8), 2, -units::w(8), -2), units::r(8), units::r(8));
        }
        const qreal mark = units::h(24);
        const QRectF circle(units::w(16), (height() - mark) / 2, mark, mark);
        p.setPen(Qt::NoPen);
        p.setBrush(m_mark);
        p.drawEllipse(circle);
        const qreal icon = units::h(14);
        taskIcon(m_icon, Qt::white, icon)
            .paint(p, QRectF(circle.center().x() - icon / 2, circle.center().y() - icon / 2, icon, icon));
        const QFont countFont = TextStyles::medium.style({.size = 16}).font();
        const QString count = m_count ? QString::number(*m_count) : QString();
        const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(count);
        const qreal left = circle.right() + units::w(10);
        // The title gets what the count leaves over. At a scale of 1, a row 260 wide with a count
        // 20 wide has its title from 50 to 214, so 164 for the text; without a count it would
        // reach 242.
        const qreal right = width() - units::w(18) - countWidth - (count.isEmpty() ? 0 : units::w(8));
        // The selected title is bold and so wider. The same font is used to draw and to measure,
        // otherwise the shortened text could run past its space.
        const QFont titleFont = (m_selected ? TextStyles::bold : TextStyles::medium).style({.size = 17}).font();
        p.setFont(titleFont);
        p.setPen(argb(0xFF0B1420));
        p.drawText(QRectF(left, 0, right - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, int(right - left)));
        if (!count.isEmpty()) {
            p.setFont(countFont);
            p.setPen(argb(0xFF8A95A4));
            // The extra pixel gives the measured width some slack, so that rounding does not cut
            // off a digit.
            p.drawText(QRectF(width() - units::w(18) - countWidth, 0, countWidth + 1, height()),
                       Qt::AlignRight | Qt::AlignVCenter, count);
        }
    }

private:
    QString m_title;
    QString m_icon;
    QColor m_mark;
    std::optional<qint64> m_count;
    bool m_selected = false;
};

// A smart list's card: its icon in a small circle, its count and its label;
// filled with its accent when selected.
class SmartListCard : public Tappable {
public:
    SmartListCard(TaskSmartList list, std::function<void()> onTap, QWidget* parent)
        : Tappable(std::move(onTap), parent), m_list(list) {
        setObjectName(QStringLiteral("smartListCard"));
        setFixedHeight(qRound(units::h(72)));
    }
    // No count while the summary failed to load: 0 would say the list is empty.
    void set(std::optional<qint64> count, bool selected) {
        m_count = count;
        m_selected = selected;
        // The count is painted, not held in a label, so this property makes the text on the card
        // readable from outside, including the dash for an unknown count.
        setProperty("countText", countText());
        setAccessibleName(shared::tr(taskSmartListStyle(m_list).labelKey));
        update();
    }
    TaskSmartList list() const { return m_list; }
    bool selected() const { return m_selected; }
    std::optional<qint64> count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TaskSmartListStyle style = taskSmartListStyle(m_list);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel of inset puts the middle of the one-pixel border on the middle of a pixel,
        // which keeps the whole line inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_selected ? QPen(Qt::NoPen)
                            : QPen(underMouse() || hasFocus() ? argb(0xFFB5BCC5) : argb(0xFFE3E8EE), 1));
        p.setBrush(m_selected ? style.accent() : QColor(Qt::white));
        p.drawRoundedRect(box, units::r(12), units::r(12));
        const qreal circle = units::h(26);
        const QRectF iconCircle(units::w(10), units::h(10), circle, circle);
        // The colours swap on selection: a pale accent circle with an accent icon on white becomes
        // a translucent white circle with a white icon on the accent.
        QColor ground = m_selected ? QColor(Qt::white) : style.accent();
        ground.setAlphaF(m_selected ? 0.25 : 0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawEllipse(iconCircle);
        const qreal icon = units::h(15);
        taskIcon(style.iconName, m_selected ? QColor(Qt::white) : style.accent(), icon)
            .paint(p, QRectF(iconCircle.center().x() - icon / 2, iconCircle.center().y() - icon / 2, icon, icon));
        const QColor text = m_selected ? QColor(Qt::white) : argb(0xFF0B1420);
        p.setFont(TextStyles::bold.style({.size = 24}).font());
        p.setPen(text);
        p.drawText(QRectF(0, units::h(6), width() - units::w(10), units::h(32)), Qt::AlignRight | Qt::AlignVCenter,
                   countText());
        const QFont labelFont = TextStyles::medium.style({.size = 16}).font();
        p.setFont(labelFont);
        p.setPen(m_selected ? QColor(Qt::white) : argb(0xFF3F4A5A));
        const qreal labelWidth = width() - units::w(20);
        // The label is translated while painting, so a repaint is enough after a language change.
        // refreshSidebar() brings one about through set().
        p.drawText(QRectF(units::w(10), height() - units::h(28), labelWidth, units::h(22)),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(labelFont).elidedText(shared::tr(style.labelKey), Qt::ElideRight, int(labelWidth)));
    }

private:
    QString countText() const { return m_count ? QString::number(*m_count) : QStringLiteral("–"); }

    TaskSmartList m_list;
    std::optional<qint64> m_count = 0;
    bool m_selected = false;
};

}  // namespace tasks_detail

namespace {

// A grey icon `side` across with a light rounded ground under the pointer.
IconButton* iconButton(const QString& icon, const QString& tooltipKey, std::function<void()> onTap, QWidget* parent,
                       int side = qRound(units::h(32))) {
    const qreal glyph = units::h(18);
    auto* button =
        new IconButton(taskIcon(icon, AppColors::foreground.s2, glyph),
                       {.size = QSize(side, side), .iconBox = glyph, .ground = AppColors::surface.s7, .radius = 8},
                       std::move(onTap), parent, {.pressInside = true});
    // An empty key means no tooltip, as for the refresh button.
    if (!tooltipKey.isEmpty()) onLanguage(button, [button, tooltipKey] { button->setToolTip(shared::tr(tooltipKey)); });
    return button;
}

// A vertical line at one edge of a widget.
class EdgeLine : public QWidget {
public:
    explicit EdgeLine(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), argb(0xFFEAEEF2)); }
};

}  // namespace

// Builds the sidebar, the column and the pane before it connects anything, because
// refreshSidebar() and refreshColumn() touch widgets from several of these sections. The task to
// open may be null, which leaves the pane closed.
DesktopTasksPage::DesktopTasksPage(TaskRow openTask, std::function<void(const TaskRow&)> onOpenTask, QWidget* parent)
    : QWidget(parent), m_openTask(std::move(openTask)), m_onOpenTask(std::move(onOpenTask)) {
    setObjectName(QStringLiteral("desktopTasksPage"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // ---- the sidebar ----
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("tasksSidebar"));
    sidebar->setFixedWidth(kSidebarWidth);
    sidebar->setStyleSheet(QStringLiteral("#tasksSidebar{background:%1;}").arg(cssColor(AppColors::surface.s6)));
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    auto* head = new QWidget(sidebar);
    head->setFixedHeight(56);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 0, 10, 0);
    auto* title = new QLabel(head);
    TextStyles::bold.style({.size = 24}).applyTo(title);
    onLanguage(title, [title] { title->setText(shared::tr(QStringLiteral("tasks"))); });
    m_newTask = iconButton(
        QStringLiteral("plus"), QStringLiteral("task_new"), [this] { newTask(); }, head);
    m_newTask->setObjectName(QStringLiteral("desktopNewTask"));
    headRow->addWidget(title, 1);
    headRow->addWidget(m_newTask);
    side->addWidget(head);

    // The search field: a search icon, the hint, a clear button while it holds text.
    auto* searchBox = new QWidget(sidebar);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(12, 0, 12, 10);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("desktopTaskSearch"));
    m_search->setFixedHeight(36);
    m_search->setFont(TextStyles::regular.style({.size = 17}).font());
    m_search->addAction(taskIcon(QStringLiteral("search"), argb(0xFF8A95A4), 16).icon(), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:10px;padding:0 28px 0 4px;"
                       "color:%2;}QLineEdit:focus{border:1px solid %3;}")
            .arg(cssColor(AppColors::border.s4), cssColor(AppColors::foreground.s1),
                 cssColor(AppColors::secondary.s2)));
    onLanguage(m_search, [this] { m_search->setPlaceholderText(shared::tr(QStringLiteral("search"))); });
    m_clear = new QPushButton(m_search);
    m_clear->setObjectName(QStringLiteral("desktopTaskSearchClear"));
    m_clear->setFixedSize(24, 24);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(taskIcon(QStringLiteral("close"), argb(0xFF8A95A4), 14).icon());
    m_clear->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    m_clear->hide();
    // The layout lies on the line edit itself and holds the clear button at its right end. The
    // button is 24 wide with 6 beside it, so its centred icon of 14 ends 25 from the edge, and the
    // style's padding of 28 keeps the text clear of it.
    auto* inField = new QHBoxLayout(m_search);
    inField->setContentsMargins(0, 0, 6, 0);
    inField->addStretch();
    inField->addWidget(m_clear);
    searchRow->addWidget(m_search);
    side->addWidget(searchBox);

    QScrollArea* scroll = tasks_detail::verticalScroll(sidebar);
    auto* lists = new QWidget;
    lists->setObjectName(QStringLiteral("tasksSidebarLists"));
    lists->setStyleSheet(QStringLiteral("#tasksSidebarLists{background:%1;}").arg(cssColor(AppColors::surface.s6)));
    auto* listColumn = new QVBoxLayout(lists);
    listColumn->setContentsMargins(0, 2, 0, 12);
    listColumn->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 0, 12, 0);
    grid->setSpacing(8);
    // Two cards to a row: index 3 goes to row 1, column 1. The index changes just the place, since
    // each card carries its own smart list.
    for (int i = 0; i < int(kTaskSmartLists.size()); ++i) {
        const TaskSmartList list = kTaskSmartLists[i];
        auto* card = new tasks_detail::SmartListCard(
            list,
            [this, list] {
                select({std::nullopt, list});
            },
            lists);
        m_cards << card;
        grid->addWidget(card, i / 2, i % 2);
    }
    listColumn->addLayout(grid);
    listColumn->addSpacing(14);
    m_listsHead = new QWidget(lists);
    m_listsHead->setObjectName(QStringLiteral("myListsHead"));
    auto* listsHeadRow = new QHBoxLayout(m_listsHead);
    listsHeadRow->setContentsMargins(16, 0, 10, 0);
    auto* listsTitle = new QLabel(m_listsHead);
    TextStyles::bold.style({.color = AppColors::foreground.s4, .size = 14}).applyTo(listsTitle);
    onLanguage(listsTitle, [listsTitle] { listsTitle->setText(shared::tr(QStringLiteral("my_lists")).toUpper()); });
    m_newList = iconButton(
        QStringLiteral("plus"), QStringLiteral("list_add"), [this] { newList(); }, m_listsHead, 26);
    m_newList->setObjectName(QStringLiteral("desktopNewList"));
    listsHeadRow->addWidget(listsTitle, 1);
    listsHeadRow->addWidget(m_newList);
    listColumn->addWidget(m_listsHead);
    // The indicator, the empty text and the failure panel share this spot above the project rows.
    // refreshSidebar() shows at most one of them, and none once there are projects.
    m_projectsBusy = new LoadingIndicatorWidget(18, shared::AppColors::secondary.s2, lists);
    m_projectsBusy->setObjectName(QStringLiteral("projectsBusy"));
    listColumn->addWidget(m_projectsBusy, 0, Qt::AlignHCenter);
    m_projectsEmpty = new QLabel(lists);
    m_projectsEmpty->setObjectName(QStringLiteral("projectsEmpty"));
    m_projectsEmpty->setContentsMargins(16, 4, 16, 4);
    TextStyles::regular.style({.color = AppColors::foreground.s4, .size = 16}).applyTo(m_projectsEmpty);
    onLanguage(m_projectsEmpty, [this] { m_projectsEmpty->setText(shared::tr(QStringLiteral("tasks_empty"))); });
    listColumn->addWidget(m_projectsEmpty);
    m_projectsFailure = tasks_detail::loadFailure(
        [] {
            if (TaskController* c = TaskController::findShared())
                common::detach(c->reload(), QStringLiteral("reloading the task lists"));
        },
        lists, 14);
    m_projectsFailure->setObjectName(QStringLiteral("projectsFailure"));
    listColumn->addWidget(m_projectsFailure);
    // The project rows have a layout of their own, so rebuildProjectRows() can add new ones in the
    // right place without disturbing the widgets around them.
    m_projectRows = new QVBoxLayout;
    m_projectRows->setSpacing(0);
    listColumn->addLayout(m_projectRows);
    listColumn->addStretch();
    scroll->setWidget(lists);
    side->addWidget(scroll, 1);

    // The service's own site, at the bottom.
    auto* web = new QPushButton(sidebar);
    web->setObjectName(QStringLiteral("tasksWebLink"));
    web->setCursor(Qt::PointingHandCursor);
    web->setFixedHeight(44);
    // The reversed direction puts the icon after the text, as a mark that the link leads
    // elsewhere.
    web->setLayoutDirection(Qt::RightToLeft);
    web->setIcon(taskIcon(QStringLiteral("open_in_new"), shared::AppColors::foreground.s3, 16).icon());
    web->setFont(TextStyles::medium.style({.size = 16}).font());
    web->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-top:1px solid %1;background:transparent;"
                       "color:%2;text-align:right;padding:0 16px;}"
                       "QPushButton:hover{background:%3;}")
            .arg(cssColor(AppColors::border.s3), cssColor(AppColors::foreground.s2), cssColor(AppColors::surface.s7)));
    onLanguage(web, [web] { web->setText(shared::tr(QStringLiteral("task_open_tms"))); });
    // The address is asked for at the click rather than when the button is made, so it fits the
    // state of the controller at that time. Without one, refreshSidebar() hides the button.
    connect(web, &QPushButton::clicked, this, [this] {
        TaskController* c = tasks();
        const auto address = c ? c->tmsWebUrl() : std::nullopt;
        if (address)
            common::detach(MainAppRouter::openWebViewPage(*address, QStringLiteral("TMS")),
                           QStringLiteral("opening the task service's site"));
    });
    m_webLink = web;
    side->addWidget(web);
    row->addWidget(sidebar);
    row->addWidget(new EdgeLine(this));

    // ---- the list column ----
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("tasksColumn"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    auto* columnHead = new shared::PaneHeader({.divider = shared::AppColors::border.s3}, column);
    m_columnTitle = new QLabel(columnHead);
    m_columnTitle->setObjectName(QStringLiteral("tasksColumnTitle"));
    m_columnCount = new QLabel(columnHead);
    m_columnCount->setObjectName(QStringLiteral("tasksColumnCount"));
    m_columnCount->setAlignment(Qt::AlignCenter);
    m_columnCount->setMinimumWidth(26);
    m_columnCount->setFixedHeight(24);
    // refreshColumn() puts the reload action of the current list into m_reload. This button and
    // the column's failure panel both call it, so neither needs to know which list is shown.
    m_refresh = iconButton(
        QStringLiteral("refresh"), QString(),
        [this] {
            if (m_reload) m_reload();
        },
        columnHead);
    m_refresh->setObjectName(QStringLiteral("tasksRefresh"));
    columnHead->addLead(m_columnTitle);
    columnHead->addLead(m_columnCount, 0, Qt::AlignVCenter);
    columnHead->addAction(m_refresh, {});
    columnLayout->addWidget(columnHead);
    m_columnStack = new QStackedWidget(column);
    m_rows = new TaskRowsView(m_columnStack);
    m_rows->setOnOpen([this](const TaskRow& task) {
        if (m_onOpenTask) m_onOpenTask(task);
    });
    // The second page of the stack, index 1, stands in for the rows when there are none. Its
    // indicator, icon with text, and failure panel are switched by showColumn().
    auto* empty = new QWidget(m_columnStack);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    emptyColumn->setSpacing(8);
    m_columnBusy = new LoadingIndicatorWidget(24, shared::AppColors::secondary.s2, empty);
    m_columnBusy->setObjectName(QStringLiteral("tasksColumnBusy"));
    m_emptyIcon = taskIcon(QStringLiteral("done_all"), argb(0xFFB5BCC5), 40).widget(empty);
    auto* emptyText = new QLabel(empty);
    emptyText->setObjectName(QStringLiteral("tasksColumnEmpty"));
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 17}).applyTo(emptyText);
    onLanguage(emptyText, [emptyText] { emptyText->setText(shared::tr(QStringLiteral("tasks_empty"))); });
    m_emptyText = emptyText;
    emptyColumn->addWidget(m_columnBusy, 0, Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyIcon, 0, Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignCenter);
    m_columnFailure = tasks_detail::loadFailure(
        [this] {
            if (m_reload) m_reload();
        },
        empty);
    m_columnFailure->setMinimumWidth(360);  // its text on one line
    emptyColumn->addWidget(m_columnFailure, 0, Qt::AlignCenter);
    m_columnStack->addWidget(m_rows);
    m_columnStack->addWidget(empty);
    columnLayout->addWidget(m_columnStack, 1);
    row->addWidget(column, 1);

    // ---- the detail pane ----
    m_pane = new QWidget(this);
    m_pane->setObjectName(QStringLiteral("taskDetailPane"));
    // The pane starts closed. placeDetail() gives it its width, at once or through the animation,
    // whose steps arrive in the valueChanged handler below.
    m_pane->setFixedWidth(0);
    auto* paneRow = new QHBoxLayout(m_pane);
    paneRow->setContentsMargins(0, 0, 0, 0);
    paneRow->setSpacing(0);
    // The edge line takes index 0 and the stretch follows it. placeDetail() inserts the detail
    // page at index 1, between the two, so a change of order here has to be matched there.
    paneRow->addWidget(new EdgeLine(m_pane));
    paneRow->addStretch();
    row->addWidget(m_pane);
    m_paneAnimation.setParent(this);
    m_paneAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_paneAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_pane->setFixedWidth(v.toInt()); });

    // ---- behaviour ----
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (TaskController* c = tasks()) c->search.set(text);
        refreshSidebar();
        refreshColumn();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_search->clear(); });

    if (TaskController* c = tasks()) {
        // New project rows are empty until refreshSidebar() fills them, so the rebuild must come
        // first.
        shared::bind<QList<ProjectEntity>>(c->projects, this, [this](const auto&) {
            rebuildProjectRows();
            refreshSidebar();
        });
        shared::bind<bool>(c->loadingProjects, this, [this](const bool&) { refreshSidebar(); });
        // A failure changes more than the sidebar: a smart list without a known count is shown as
        // failed in the column too.
        const auto failed = [this](const bool&) {
            refreshSidebar();
            refreshColumn();
        };
        shared::bind<bool>(c->projectsFailed, this, failed);
        shared::bind<bool>(c->summaryFailed, this, failed);
        shared::bind<std::optional<tms_domain::MyTasksSummaryEntity>>(c->summary, this,
                                                                      [this](const auto&) { refreshSidebar(); });
        for (auto* rows : {&c->tasks, &c->assignedTasks})
            shared::bind<QList<TaskRow>>(*rows, this, [this](const auto&) {
                refreshSidebar();
                refreshColumn();
            });
        shared::bind<bool>(c->assignedLoaded, this, [this](const bool&) { refreshSidebar(); });
        shared::bind<QString>(c->search, this, [this](const QString& text) {
            // The field follows a search text set elsewhere (cleared on a new selection).
            if (m_search->text() != text) m_search->setText(text);
        });
    }
    onLanguage(this, [this] {
        refreshSidebar();
        refreshColumn();
    });
    // The bindings above exist only with a shared controller. These calls give the page its first
    // state in either case, and placeDetail() opens the pane for a task passed to the constructor.
    refreshSidebar();
    refreshColumn();
    placeDetail();
}

// The project's controller goes first, while the page's widgets still exist. The search text
// belongs to the shared controller, so it is emptied here and does not carry over to whatever uses
// that controller next.
DesktopTasksPage::~DesktopTasksPage() {
    m_projectTasks.reset();
    if (TaskController* c = tasks()) c->search.set(QString());
}

TaskController* DesktopTasksPage::tasks() const { return TaskController::findShared(); }

// Blanks alone do not count as a search, although the clear button shows for them, since it goes
// by the untrimmed text.
bool DesktopTasksPage::searching() const { return !m_search->text().trimmed().isEmpty(); }

// Choosing a list ends any search. The field is emptied with its signals blocked, because its
// handler would refresh the page while m_selection still holds the old choice. What that handler
// does is therefore done by hand here: hide the clear button, empty the controller's text, and
// refresh once the new selection is in place.
void DesktopTasksPage::select(Selection selection) {
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    m_clear->hide();
    if (TaskController* c = tasks()) c->search.set(QString());
    m_selection = std::move(selection);
    refreshSidebar();
    refreshColumn();
}

void DesktopTasksPage::showSmartList(TaskSmartList list) { select({std::nullopt, list}); }

// Returns false when there is no controller or the project is not among those loaded, and the
// selection then stays as it was.
bool DesktopTasksPage::showProject(qint64 projectId) {
    TaskController* c = tasks();
    if (!c) return false;
    for (const ProjectEntity& project : c->projects.value())
        if (project.id == projectId) {
            select({project, std::nullopt});
            return true;
        }
    return false;
}

void DesktopTasksPage::newList() {
    // The callback does not capture the page, so the new list reaches the shared controller even
    // if the page has closed in the meantime.
    common::detach(MainAppRouter::openCreateListSheet([](std::optional<ProjectEntity> project) {
                       if (TaskController* c = TaskController::findShared()) c->addProject(project);
                   }),
                   QStringLiteral("the new-list sheet"));
}

void DesktopTasksPage::newTask() {
    TaskController* c = tasks();
    if (!c) return;
    // The sheet may outlast the page. The task is added to the shared controller in any case, and
    // the page is used only if it still exists and a task was passed.
    QPointer<DesktopTasksPage> self(this);
    common::detach(MainAppRouter::openCreateTaskSheet(
                       [self](const TaskRow& task) {
                           // Adding comes before showing, so that the smart list chosen by
                           // showAddedTask() can already contain the new task.
                           if (TaskController* shared = TaskController::findShared()) shared->addTask(task);
                           if (self && task) self->showAddedTask(*task);
                       },
                       c->nextTaskKey()),
                   QStringLiteral("the new-task sheet"));
}

void DesktopTasksPage::showAddedTask(const TaskViewItem& task) {
    // The column shows the new task: the chosen smart list when it holds it,
    // else the smart list of its due period.
    const bool shown = !searching() && !m_selection.project && m_selection.smartList &&
                       taskSmartListMatches(*m_selection.smartList, task);
    // With "today" selected, a task whose period is next is not in the list, so the column moves
    // to the scheduled list. A search or a project list on screen counts as not showing the task,
    // so the column moves in those cases as well.
    if (!shown) {
        TaskSmartList list = TaskSmartList::noDate;
        switch (task.period()) {
            case TaskPeriod::overdue: list = TaskSmartList::overdue; break;
            case TaskPeriod::today: list = TaskSmartList::today; break;
            case TaskPeriod::next: list = TaskSmartList::scheduled; break;
            case TaskPeriod::noDate: list = TaskSmartList::noDate; break;
        }
        select({std::nullopt, list});
    }
    AppRouter::showSnackBar(this, QStringLiteral("task_added"));
}

void DesktopTasksPage::rebuildProjectRows() {
    // The rows change in number with the lists: only they are made again.
    for (auto& [id, widget] : m_projectWidgets) widget->deleteLater();
    // deleteLater() removes the old rows only when control is back in the event loop. Clearing the
    // list now keeps refreshSidebar() and the lookups from reaching them until then.
    m_projectWidgets.clear();
    TaskController* c = tasks();
    if (!c) return;
    for (const ProjectEntity& project : c->projects.value()) {
        // The lambda holds a copy of the project, so a tap works without a lookup. The parent is
        // the widget that holds the whole sidebar list, the same one the head sits in.
        auto* rowWidget = new tasks_detail::SidebarRow(
            [this, project] {
                select({project, std::nullopt});
            },
            m_listsHead->parentWidget());
        rowWidget->setObjectName(QStringLiteral("projectRow"));
        m_projectRows->addWidget(rowWidget);
        m_projectWidgets.append({project.id, rowWidget});
    }
}

// Brings the cards and project rows in line with the controller, the search and the selection. It
// creates no widgets, so it can run as often as needed, and without a controller it shows zero
// counts and hides the link.
void DesktopTasksPage::refreshSidebar() {
    TaskController* c = tasks();
    const bool search = searching();
    for (tasks_detail::SmartListCard* card : std::as_const(m_cards)) {
        // During a search no card is marked, though m_selection is kept. A selected project also
        // leaves the cards unmarked, so a single entry at most stands out.
        card->set(c ? c->shownCountOf(card->list()) : 0,
                  !search && !m_selection.project && m_selection.smartList == card->list());
    }
    const bool lists = hasProjectSource();
    const bool none = !c || c->projects.isEmpty();
    m_listsHead->setVisible(lists);
    const bool loading = c && c->loadingProjects.value();
    const bool failed = c && c->projectsFailed.value();
    // These three matter only while there are no projects, and loading comes before failure: a
    // retry after a failure shows the indicator, not the old error. If a reload fails with
    // projects present, their rows stay and no panel appears.
    m_projectsBusy->setVisible(lists && none && loading);
    m_projectsFailure->setVisible(lists && none && !loading && failed);
    m_projectsEmpty->setVisible(lists && none && !loading && !failed);
    if (c) {
        const QList<ProjectEntity>& projects = c->projects.value();
        // Rows and projects are matched by position, which holds because rebuildProjectRows()
        // creates the rows in the order of the projects. Both sizes are checked, as the projects
        // may have changed before the rows were made again.
        for (qsizetype i = 0; i < m_projectWidgets.size() && i < projects.size(); ++i) {
            const ProjectEntity& p = projects[i];
            m_projectWidgets[i].second->setVisible(lists);
            // The count is what remains to be done: 12 tasks with 5 done give 7.
            m_projectWidgets[i].second->set(p.name, ProjectListStyle::iconName(p),
                                            ProjectListStyle::accentOrFallback(p), p.tasksTotal - p.tasksDone,
                                            !search && m_selection.project && m_selection.project->id == p.id);
        }
    }
    m_webLink->setVisible(c && c->tmsWebUrl().has_value());
}

// The common end of each path through refreshColumn(). With rows, they are shown whatever the
// flags say. Without rows the second page appears, with the indicator if loading, else the failure
// panel if failed, else the empty text.
void DesktopTasksPage::showColumn(const QString& title, const QColor& color, const QList<TaskRow>& rows, bool loading,
                                  bool failed) {
    m_columnTitle->setText(title);
    TextStyles::bold.style({.color = color, .size = 24}).applyTo(m_columnTitle);
    QColor badge = color;
    badge.setAlphaF(0.12);
    // A dash stands for an unknown number: after a failure without rows, 0 would claim that the
    // list is empty.
    m_columnCount->setText(rows.isEmpty() && failed ? QStringLiteral("–") : QString::number(rows.size()));
    m_columnCount->setFont(TextStyles::bold.style({.size = 15}).font());
    // HexArgb keeps the alpha of 0.12 in the badge's colour; the plain form of name() would drop
    // it and give a solid ground in the same colour as the text.
    m_columnCount->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:12px;padding:0 8px;")
                                     .arg(badge.name(QColor::HexArgb), color.name()));
    m_rows->setRows(rows);
    m_rows->rowsModel()->setOpenTask(m_openTask);
    const bool empty = rows.isEmpty();
    m_columnStack->setCurrentIndex(empty ? 1 : 0);
    m_columnBusy->setVisible(empty && loading);
    m_columnFailure->setVisible(empty && !loading && failed);
    m_emptyIcon->setVisible(empty && !loading && !failed);
    m_emptyText->setVisible(empty && !loading && !failed);
}

// Chooses the source of the column and the action behind m_reload. A search wins over the
// selection, and a project list is used only when no search is under way. Repeated calls with the
// same selection are expected, since bindings and language changes lead here.
void DesktopTasksPage::refreshColumn() {
    TaskController* c = tasks();
    if (searching() || !m_selection.project) {
        // The task controller's own lists: never a busy indicator.
        m_projectTasks.reset();
        QPointer<DesktopTasksPage> self(this);
        m_reload = [self] {
            if (TaskController* shared = TaskController::findShared())
                common::detach(shared->reload(), QStringLiteral("reloading the task lists"));
        };
        if (searching()) {
            showColumn(shared::tr(QStringLiteral("search")), argb(0xFF1F2328), c ? c->visibleTasks() : QList<TaskRow>{},
                       false, false);
        } else {
            // With neither a project nor a smart list chosen, the column falls back to all tasks.
            const TaskSmartList list = m_selection.smartList.value_or(TaskSmartList::all);
            const TaskSmartListStyle style = taskSmartListStyle(list);
            // A smart list's count comes with the summary: without it, an empty list is not known to be empty.
            showColumn(shared::tr(style.labelKey), style.accent(), c ? c->smartList(list) : QList<TaskRow>{}, false,
                       c && !c->shownCountOf(list));
        }
        return;
    }
    // A project list: its own controller, made anew when another list (or
    // the same one after a search) is shown.
    const ProjectEntity& project = *m_selection.project;
    // Only another project id brings a new controller. For the same project, a refresh keeps the
    // one in use with the rows it has loaded, and just shows them again.
    if (!m_projectTasks || m_projectTasks->project.id != project.id) {
        // The new holder has to be in m_projectTasks before the bindings are made, because
        // showProjectTasks() ignores a controller that is not the current one. The assignment also
        // ends the previous list's controller.
        m_projectTasks = std::make_unique<tasks_detail::ProjectTasks>(project);
        TaskListController* list = m_projectTasks->controller();
        // The controller may outlive the page by a tick: the page is looked up first.
        QPointer<DesktopTasksPage> self(this);
        auto show = [self, list] {
            if (self) self->showProjectTasks(list);
        };
        // The bindings end with the controller.
        shared::bind<QList<TaskRow>>(list->tasks, list, [show](const auto&) { show(); });
        shared::bind<bool>(list->loading, list, [show](const bool&) { show(); });
        shared::bind<bool>(list->failed, list, [show](const bool&) { show(); });
        // m_reload is a member and can stay in place after this controller has gone, so it holds a
        // guarded pointer and then does nothing.
        QPointer<TaskListController> guarded(list);
        m_reload = [guarded] {
            if (guarded) common::detach(guarded->load(), QStringLiteral("reloading a list's tasks"));
        };
    } else {
        showProjectTasks(m_projectTasks->controller());
    }
}

void DesktopTasksPage::showProjectTasks(TaskListController* list) {
    // An earlier list's controller, still going, shows nothing.
    if (!m_projectTasks || m_projectTasks->controller() != list) return;
    const ProjectEntity& p = m_projectTasks->project;
    showColumn(p.name, ProjectListStyle::accentOrFallback(p), list->tasks.value(), list->loading.value(),
               list->failed.value());
}

// Setting the same task again changes nothing, so the pane does not restart. Otherwise the mark in
// the rows and the pane are changed together; null closes the pane.
void DesktopTasksPage::setOpenTask(const TaskRow& task) {
    if (task == m_openTask) return;
    m_openTask = task;
    m_rows->rowsModel()->setOpenTask(task);
    placeDetail();
}

// Compares the page in the pane with m_openTask and handles three changes: a task opens, another
// one replaces it, or it closes. The page is settled first and the width after that, so the pane
// opens with its content already in place.
void DesktopTasksPage::placeDetail() {
    const int target = m_openTask ? kPaneWidth : 0;
    // Another task object: a new detail page and controller.
    if (m_detail && (!m_openTask || m_detail->task() != m_openTask)) {
        if (!m_openTask) {
            // The page stays while the pane closes, then goes.
            QPointer<TaskDetailPage> leaving(m_detail);
            // The delay is the same duration as the pane's closing animation. The guarded pointer
            // covers a page that is deleted before the timer fires.
            QTimer::singleShot(motion::duration(kPaneMs), this, [leaving] {
                if (leaving) leaving->deleteLater();
            });
        } else {
            // A replaced page is hidden at once, as its successor takes the same place without an
            // animation. deleteLater() lets a handler of the old page that is still running finish
            // first.
            m_detail->hide();
            m_detail->deleteLater();
        }
        // From here the page is no longer tracked, and the block below creates a new one if a task
        // is open.
        m_detail = nullptr;
    }
    if (m_openTask && !m_detail) {
        QPointer<DesktopTasksPage> self(this);
        // Closing from the detail page only reports null through m_onOpenTask. The pane itself
        // changes when setOpenTask() is called with the new state.
        m_detail = new TaskDetailPage(m_openTask, true, [self] {
            if (self && self->m_onOpenTask) self->m_onOpenTask(nullptr);
        });
        m_detail->setParent(m_pane);
        // One pixel of the pane's width belongs to the edge line. The fixed width also means the
        // sliding pane uncovers the page instead of squeezing it.
        m_detail->setFixedWidth(kPaneWidth - 1);
        static_cast<QHBoxLayout*>(m_pane->layout())->insertWidget(1, m_detail);
        m_detail->show();
    }
    // The state is checked as well as the width, because a running animation can be heading for
    // another width even when the current one happens to match.
    if (m_pane->width() == target && m_paneAnimation.state() != QAbstractAnimation::Running) return;
    m_paneAnimation.stop();
    m_paneAnimation.setDuration(motion::duration(kPaneMs));
    // Starting from the current width lets a change of mind turn round smoothly: a pane stopped at
    // 200 while opening closes from 200, not from its full width.
    m_paneAnimation.setStartValue(m_pane->width());
    m_paneAnimation.setEndValue(target);
    // With a duration of 0 there is nothing to animate, so the final width is set directly.
    if (m_paneAnimation.duration() == 0)
        m_pane->setFixedWidth(target);
    else
        m_paneAnimation.start();
}

// Returns null if no card stands for the list.
QWidget* DesktopTasksPage::smartCard(TaskSmartList list) const {
    for (auto* card : m_cards)
        if (card->list() == list) return card;
    return nullptr;
}

// Finds the row by project id and returns null for an unknown one. The pointer holds only until
// the next rebuildProjectRows(), which deletes the rows.
QWidget* DesktopTasksPage::projectRow(qint64 id) const {
    for (const auto& [rowId, widget] : m_projectWidgets)
        if (rowId == id) return widget;
    return nullptr;
}

// Reports what the card was last told by refreshSidebar(), not m_selection itself, so it is false
// during a search even for the list that comes back afterwards.
bool DesktopTasksPage::isCardSelected(TaskSmartList list) const {
    for (auto* card : m_cards)
        if (card->list() == list) return card->selected();
    return false;
}

// Goes by the row's own state in the same way; an id without a row gives false.
bool DesktopTasksPage::isProjectSelected(qint64 id) const {
    for (const auto& [rowId, widget] : m_projectWidgets)
        if (rowId == id) return widget->selected();
    return false;
}

}  // namespace presentation
