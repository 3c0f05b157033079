/*
 * Shows the task board as one page per status, under a header, a row of chips and a strip of
 * status titles. A change to the controller's columns, loading or failed value runs refresh(),
 * which shows a placeholder while there are no columns and otherwise hands each column its tasks.
 * The pages and the strip are built again when the list of column keys changes, and m_index
 * carries the current page across that. A card drag runs through the press, start and drop
 * callbacks and ends in move(), which asks the controller for the new status and tells the user if
 * that was not saved.
 */
#include "crm/pages/tasks/crm_tasks_page.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_chip.h"
#include "crm/widgets/crm_labels.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::TaskBoardColumnEntity;
using crm_domain::TaskEntity;

// ---- CrmTaskColumn ----

CrmTaskColumn::CrmTaskColumn(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                             std::function<void(shared::SmartRefresher*)> onRefresh, std::function<void()> onAdd,
                             QWidget* parent)
    : CrmBoardColumn(1.5, parent) {
    setObjectName(QStringLiteral("crmTaskColumn"));
    QVBoxLayout* column = this->column();
    m_due = new QLabel(this);
    m_due->setObjectName(QStringLiteral("crmColumnDue"));
    column->addWidget(m_due);

    m_list = CrmBoardColumn::newCardList(QStringLiteral("crmTaskCards"), this);
    m_model = new CrmTaskCardModel(m_list);
    m_list->setModel(m_model);
    m_delegate = new CrmTaskCardDelegate(pictures, std::move(now), m_list);
    m_list->setItemDelegate(m_delegate);
    // A picture can become ready after its card was painted, so the whole viewport is repainted
    // then. qOverload<> picks the update() without arguments from its overloads.
    connect(pictures, &shared::ChatPictures::pictureReady, m_list->viewport(), qOverload<>(&QWidget::update));
    // The callback reads m_refresher through this when a pull happens, by which time the
    // assignment is done. Capturing the pointer itself here would copy it before it is set.
    m_refresher = new shared::SmartRefresher(
        m_list, {.onRefresh = [this, onRefresh = std::move(onRefresh)] { onRefresh(m_refresher); }}, this);
    column->addWidget(m_refresher, 1);
    // The retry callback is empty because show() passes false for both flags of this state, so it
    // serves for its text and its add button. It has the same stretch as the list, and show()
    // makes one of the two visible at a time.
    m_empty = new CrmPipelineEmptyState([] {}, this);
    m_empty->setAction(QStringLiteral("Add task"), std::move(onAdd));
    column->addWidget(m_empty, 1);
}

// Refills the column in place, so the page can call it after a controller change without building
// widgets again. The key is stored because the page compares keys to find a column and to judge a
// drop.
void CrmTaskColumn::show(const TaskBoardColumnEntity& column, const common::DateTime& now) {
    m_key = column.key;
    const QColor color = CrmTaskTexts::columnColor(column);
    setHead(column.label, color);
    // The count covers the loaded tasks: 20 loaded with more to come reads "20+", and 20 with
    // nothing left reads "20".
    setCount(QString::number(column.tasks.size()) + (column.hasMore ? QStringLiteral("+") : QString()));
    const CrmTaskDue line = CrmTaskTexts::columnLine(column.tasks, now);
    m_due->setText(line.text);
    shared::MiniAppText::small({.color = line.color}).applyTo(m_due);
    m_model->setColumn(column.label, color, column.hasMore);
    m_model->setRows(column.tasks);
    const bool empty = column.tasks.isEmpty();
    m_refresher->setVisible(!empty);
    m_empty->setVisible(empty);
    if (empty) {
        m_empty->showState(false, false, QStringLiteral("No tasks in ") + column.label,
                           QStringLiteral("Add one here or drag a card from another status."));
    }
}

// isHidden() looks at the widget's own flag and not at whether it is on screen, so the answer also
// holds for a column whose page is not showing.
QString CrmTaskColumn::emptyState() const { return m_empty->isHidden() ? QString() : m_empty->state(); }
QAbstractButton* CrmTaskColumn::emptyAddButton() const { return m_empty->actionButton(); }

// ---- CrmTasksPage ----

CrmTasksPage::CrmTasksPage(CrmTasksPageArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_tag(QStringLiteral("crm_tasks_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmTasksPage"));
    // Both callbacks get their defaults before they are used: now is passed to the controller
    // below, and a tap on a card calls openTask without a test.
    if (!m_args.now) m_args.now = [] { return common::DateTime::now(); };
    if (!m_args.openTask)
        m_args.openTask = [](CrmTasksController* controller, qint64 id) {
            common::detach(CrmAppRouter::openTaskPage(controller, id), QStringLiteral("opening a task"));
        };
    m_pictures = new shared::ChatPictures(this);
    // The tag contains this page's address, so two live pages get a controller each. The
    // destructor removes the controller by the same tag.
    m_controller = shared::Controllers::put(std::make_unique<CrmTasksController>(m_args.now), m_tag);

    m_addButton = new shared::MiniAppSquareButton(
        shared::AppIcons::plusIcon, [this] { comingSoon(); }, true);
    m_addButton->setObjectName(QStringLiteral("crmTasksAddButton"));
    // A local copy for the header's lambda, which then holds the controller itself and does not
    // reach it through the page.
    CrmTasksController* controller = m_controller;
    auto* header = new shared::MiniAppPageHeader({.title = QStringLiteral("Tasks"),
                                                  .subtitleOf = [this] { return subtitle(); },
                                                  .watchSubtitle =
                                                      [controller](std::function<void()> onChange) {
                                                          return controller->columns.listen(
                                                              [onChange](const auto&) { onChange(); });
                                                      },
                                                  .actions = {m_addButton},
                                                  .onBack = m_args.onBack});
    header->setObjectName(QStringLiteral("crmTasksHeader"));

    // The chips answer a press with their tint and do nothing more yet.
    const std::pair<const char*, std::pair<shared::IconBuilder, bool>> chipLooks[] = {
        {"Assigned to me", {nullptr, true}},
        {"Due date", {nullptr, true}},
        {"Filters", {shared::AppIcons::settingsOutline, false}},
        {"Sort", {shared::AppIcons::calendarArrowDown, false}}};
    for (const auto& [label, look] : chipLooks) {
        auto* chip = new CrmChip(look.first, look.second);
        chip->setState(QString::fromUtf8(label), false);
        m_chips << chip;
    }
    QWidget* chipScroll = CrmChip::row(QStringLiteral("crmTaskChips"), m_chips);

    auto* top = new shared::MiniAppScrollPage({header, chipScroll}, 8, 2);
    // Of this scroll page the header and the chips are used. Its scroll area is hidden because the
    // forms below take the remaining height and each column scrolls its own list.
    top->scrollArea()->hide();
    m_forms = new QStackedWidget(this);
    m_forms->setObjectName(QStringLiteral("crmTasksForms"));
    m_placeholder = new QWidget;
    m_placeholder->setObjectName(QStringLiteral("crmTasksPlaceholder"));
    auto* placeholderColumn = new QVBoxLayout(m_placeholder);
    placeholderColumn->setContentsMargins(qRound(units::w(8)), 0, qRound(units::w(8)), 0);
    m_placeholderState = new CrmPipelineEmptyState(
        [this] { common::detach(m_controller->load(), QStringLiteral("loading the task board")); }, m_placeholder);
    placeholderColumn->addWidget(m_placeholderState);
    m_forms->addWidget(m_placeholder);
    m_board = new QWidget;
    m_board->setObjectName(QStringLiteral("crmTasksBoard"));
    auto* boardColumn = new QVBoxLayout(m_board);
    boardColumn->setContentsMargins(0, 0, 0, 0);
    boardColumn->setSpacing(qRound(units::h(8)));
    m_forms->addWidget(m_board);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top, 0);
    column->addWidget(m_forms, 1);

    // The drag helper works with CrmBoardColumn, so these callbacks cast back to CrmTaskColumn.
    // That holds because the columns given to it, here and through watch(), are all created in
    // rebuildBoard(). m_pressed is the card under the press, and m_dragged is set once the drag
    // has started.
    m_drag = new CrmBoardDrag(this, {.longPressMs = m_args.longPressMs,
                                     .schedule = m_args.schedule,
                                     .columns =
                                         [this] {
                                             // Copied one by one, since a list of derived pointers
                                             // does not convert to a list of base pointers. The
                                             // list is made on each call because rebuildBoard()
                                             // replaces the columns.
                                             QList<CrmBoardColumn*> out;
                                             for (CrmTaskColumn* c : m_columns) out << c;
                                             return out;
                                         },
                                     .press = [this](CrmBoardColumn* board, int row) -> std::optional<QSizeF> {
                                         auto* c = static_cast<CrmTaskColumn*>(board);
                                         // A list also holds add and more rows. They return no
                                         // size here, so they are not offered as something to
                                         // drag.
                                         if (c->model()->itemAt(row) != CrmTaskCardModel::Item::card)
                                             return std::nullopt;
                                         // The task is copied, so the drag can still paint it and
                                         // knows its id if a refresh refills the model's rows in
                                         // the meantime.
                                         m_pressed = c->model()->at(row);
                                         m_pressedColumn = c;
                                         // The card is the column's width less 20 units, but at
                                         // least 40. At a scale of one, a column 300 wide gives
                                         // 280 and a column 50 wide gives 40 instead of 30.
                                         const qreal width = std::max<qreal>(40, c->width() - units::w(20));
                                         return QSizeF(width, c->delegate()->cardHeight(*m_pressed, width));
                                     },
                                     .start =
                                         [this] {
                                             if (!m_pressed || !m_pressedColumn) return;
                                             m_dragged = CrmDraggedTask{*m_pressed, m_pressedColumn->key()};
                                             m_pressedColumn->model()->setDragging(m_pressed->id);
                                         },
                                     .paint =
                                         [this](QPainter& p, const QRectF& rect) {
                                             if (m_pressed && m_pressedColumn)
                                                 m_pressedColumn->delegate()->paintCard(
                                                     p, rect, *m_pressed, m_pressedColumn->model()->color());
                                         },
                                     .accepts =
                                         [this](CrmBoardColumn* board) {
                                             // The column the card came from does not accept it,
                                             // since the drop would change nothing.
                                             return m_dragged &&
                                                    static_cast<CrmTaskColumn*>(board)->key() != m_dragged->fromKey;
                                         },
                                     .index = [this] { return m_index; },
                                     .turn = [this](int target, int ms) { m_pager->goToPage(target, true, ms); },
                                     .drop =
                                         [this](CrmBoardColumn* target) {
                                             // The mark is cleared in all columns, also when the
                                             // card was dropped on no target.
                                             for (CrmTaskColumn* c : m_columns) c->model()->setDragging(std::nullopt);
                                             // Copied out before the reset because move() still
                                             // needs it. m_dragged has to be empty afterwards, or
                                             // the click handler of the rows would go on ignoring
                                             // clicks.
                                             const auto dragged = m_dragged;
                                             m_dragged.reset();
                                             m_pressed.reset();
                                             if (dragged && target)
                                                 move(*dragged, static_cast<CrmTaskColumn*>(target)->key());
                                         }});

    // The listeners come after the widgets and the drag helper that refresh() needs. The direct
    // call at the end shows the controller's present state without waiting for a change.
    m_columnsChanged = m_controller->columns.listen([this](const auto&) { refresh(); }, this);
    m_loadingChanged = m_controller->loading.listen([this](const bool&) { refresh(); }, this);
    m_failedChanged = m_controller->failed.listen([this](const bool&) { refresh(); }, this);
    refresh();
}

CrmTasksPage::~CrmTasksPage() {
    // Listening stops first, then the drag helper goes while the members its callbacks read still
    // exist. The controller is removed last, because the subscriptions belong to its values.
    m_columnsChanged.cancel();
    m_loadingChanged.cancel();
    m_failedChanged.cancel();
    delete m_drag;
    m_drag = nullptr;
    shared::Controllers::remove<CrmTasksController>(m_tag);
}

QString CrmTasksPage::subtitle() const {
    if (m_controller->columns.isEmpty()) return QStringLiteral("Tasks by status");
    bool more = false;
    // One column with more to load is enough for the plus sign: 35 loaded tasks with one such
    // column read "35+ tasks".
    for (const TaskBoardColumnEntity& c : m_controller->columns.value()) more = more || c.hasMore;
    return QString::number(m_controller->loadedCount()) + (more ? QStringLiteral("+") : QString()) +
           QStringLiteral(" tasks");
}

QStringList CrmTasksPage::chipTexts() const {
    QStringList out;
    for (QAbstractButton* chip : m_chips) out << chip->text();
    return out;
}

QString CrmTasksPage::placeholderState() const {
    return m_forms->currentWidget() == m_placeholder ? m_placeholderState->state() : QString();
}

QWidget* CrmTasksPage::placeholderRetry() const { return m_placeholderState->retryButton(); }

CrmTaskColumn* CrmTasksPage::column(const QString& key) const {
    for (CrmTaskColumn* c : m_columns)
        if (c->key() == key) return c;
    return nullptr;
}

void CrmTasksPage::comingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

void CrmTasksPage::refresh() {
    const QList<TaskBoardColumnEntity>& board = m_controller->columns.value();
    if (board.isEmpty()) {
        m_forms->setCurrentWidget(m_placeholder);
        // A failure wins over a running load, so its message and retry are shown even while
        // loading is set. With neither, an empty board reads as having no tasks. A later failure
        // does not hide loaded columns, as this branch is taken for an empty board alone.
        const bool failed = m_controller->failed.value();
        const bool busy = !failed && m_controller->loading.value();
        m_placeholderState->showState(
            busy, failed, failed ? QStringLiteral("Couldn't load the tasks") : QStringLiteral("No tasks yet"),
            failed ? QStringLiteral("Check the connection and try again.")
                   : QStringLiteral("Tasks set up in the CRM show here."));
        return;
    }
    m_forms->setCurrentWidget(m_board);
    QStringList keys;
    for (const TaskBoardColumnEntity& c : board) keys << c.key;
    // The keys are compared in order, so a status that was added, removed or moved builds the
    // board again, while a change to the tasks alone keeps the pages.
    if (keys != m_keys) rebuildBoard();
    // Read once, so the due lines of all columns are judged against the same moment. Column i
    // belongs to board[i] because rebuildBoard() creates the columns in board order.
    const common::DateTime now = m_args.now();
    for (qsizetype i = 0; i < board.size() && i < m_columns.size(); ++i) m_columns[i]->show(board[i], now);
}

void CrmTasksPage::rebuildBoard() {
    // The columns change only when the service's statuses do: built again then.
    const QList<TaskBoardColumnEntity>& board = m_controller->columns.value();
    m_keys.clear();
    for (const TaskBoardColumnEntity& c : board) m_keys << c.key;
    delete m_stripHolder;
    delete m_pager;
    delete m_pages;
    // The strip was a child of the holder and went with it. onPageChanged() tests this pointer for
    // null.
    m_strip = nullptr;
    m_columns.clear();
    auto* layout = static_cast<QVBoxLayout*>(m_board->layout());
    QStringList titles;
    QList<QColor> colors;
    for (const TaskBoardColumnEntity& c : board) {
        titles << c.label;
        colors << CrmTaskTexts::columnColor(c);
    }
    // Keeps the user's place and pulls it back when there are fewer columns: index 4 with three
    // columns becomes 2. refresh() comes here with at least one column, so the upper bound is not
    // below the lower one, which std::clamp requires.
    m_index = std::clamp(m_index, 0, int(board.size()) - 1);
    m_stripHolder = new QWidget(m_board);
    auto* stripLine = new QHBoxLayout(m_stripHolder);
    stripLine->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), 0);
    m_strip = new shared::MiniAppBoardStrip(
        {.titles = titles, .colors = colors, .current = m_index, .onSelect = [this](int i) { select(i); }},
        m_stripHolder);
    m_strip->setObjectName(QStringLiteral("crmTasksStrip"));
    stripLine->addWidget(m_strip);
    layout->addWidget(m_stripHolder);
    QList<QWidget*> pages;
    for (qsizetype i = 0; i < board.size(); ++i) {
        auto* page = new CrmTaskColumn(
            m_pictures, m_args.now,
            [this](shared::SmartRefresher* refresher) {
                // The lambda captures nothing because it is gone once this expression ends, while
                // the coroutine runs on. Its parameters live in the coroutine's frame, and as
                // QPointers they turn null when the object is deleted.
                common::detach(
                    [](QPointer<CrmTasksController> c, QPointer<shared::SmartRefresher> r) -> QCoro::Task<> {
                        co_await c->load();
                        // The refresher may be gone by now: a load that brings other statuses
                        // leads to rebuildBoard(), which replaces the columns.
                        if (!r || !c) co_return;
                        if (c->failed.value())
                            r->refreshFailed();
                        else
                            r->refreshCompleted();
                    }(m_controller, refresher),
                    QStringLiteral("reloading the task board"));
            },
            [this] { comingSoon(); });
        QListView* list = page->list();
        m_drag->watch(page, list);
        connect(list, &QListView::clicked, this, [this, page](const QModelIndex& index) {
            // While a card is being dragged, a click must not open a task as well.
            if (m_dragged || !index.isValid()) return;
            switch (page->model()->itemAt(index.row())) {
                case CrmTaskCardModel::Item::card:
                    m_args.openTask(m_controller, page->model()->at(index.row()).id);
                    break;
                case CrmTaskCardModel::Item::add: comingSoon(); break;
                case CrmTaskCardModel::Item::more: break;
            }
        });
        m_columns << page;
        pages << page;
    }
    m_pages = new shared::MiniAppPageController(0.86, m_board);
    m_pager = new shared::MiniAppPagedView(
        m_pages, pages, false, [this](int i) { onPageChanged(i); }, m_board);
    m_pager->setObjectName(QStringLiteral("crmTasksPager"));
    // Goes to the kept index without animation, so a rebuilt board opens where the user was.
    m_pager->goToPage(m_index, false);
    layout->addWidget(m_pager, 1);
}

void CrmTasksPage::onPageChanged(int index) {
    // During a turn started by select() the index and the strip are already set, so reports from
    // the pager are dropped and the mark stays on the chosen title.
    if (m_jumping || index == m_index) return;
    m_index = index;
    if (m_strip) m_strip->setCurrent(index);
}

void CrmTasksPage::select(int index) {
    if (!m_pager || index == m_index || index < 0 || index >= m_columns.size()) return;
    m_index = index;
    m_strip->setCurrent(index);
    m_jumping = true;
    // A second tap can come before the first turn ends. Each turn takes a number, and its timer
    // clears the flag only while that number is the latest: after two taps the timer of turn 1
    // finds m_jumps at 2 and leaves the flag to the timer of turn 2.
    const int jump = ++m_jumps;
    m_pager->goToPage(index, true, kStripTurnMs);
    // The page is the timer's context, so the callback does not run once the page is deleted.
    QTimer::singleShot(shared::motion::duration(kStripTurnMs), this, [this, jump] {
        if (jump == m_jumps) m_jumping = false;
    });
}

void CrmTasksPage::move(CrmDraggedTask dragged, QString key) {
    if (dragged.fromKey == key) return;
    shared::Haptics::mediumImpact();
    common::detach(
        [](QPointer<CrmTasksPage> self, CrmDraggedTask dragged, QString key) -> QCoro::Task<> {
            // The coroutine runs up to this first wait within the call to move(), so the page
            // still exists here. The reply may come after the page has closed, which is why self
            // is tested before the message.
            const bool saved = co_await self->m_controller->setStatus(dragged.task.id, key);
            if (!self || saved) co_return;
            shared::AppRouter::showSnackBar(
                self, QStringLiteral("Couldn't move \u201C") + dragged.task.title + QStringLiteral("\u201D"), true);
        }(this, std::move(dragged), std::move(key)),
        QStringLiteral("moving a task"));
}

}  // namespace crm
