/*
 * Shows task rows with an optional title and count, and swaps them for a busy, failed or empty
 * placeholder when there are none. A stack holds the refresher with the rows on one page and the
 * three placeholders on the other. The setters store their value and end in updateEmpty(), which
 * alone decides what is visible. Pulling down and the retry button both go through refresh().
 */
#include "presentation/tasks/task_list_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "presentation/tasks/task_row_delegate.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "task_form_parts.h"

namespace presentation {

using namespace shared;

TaskListView::TaskListView(TaskListViewArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("taskListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Without a title neither label is created, which is why setTasks() and setColor() check them
    // for null.
    if (m_args.title) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(qRound(units::w(16)), qRound(units::h(16)), qRound(units::w(16)),
                                   qRound(units::h(8)));
        m_title = new QLabel(*m_args.title, this);
        m_title->setObjectName(QStringLiteral("taskListTitle"));
        m_title->setWordWrap(true);
        // Allows two wrapped lines. The size 30 has to match the one setColor() applies, or the
        // limit no longer fits the text.
        m_title->setMaximumHeight(QFontMetrics(TextStyles::bold.style({.size = 30}).font()).lineSpacing() * 2);
        m_count = new QLabel(this);
        m_count->setObjectName(QStringLiteral("taskListCount"));
        header->addWidget(m_title, 1);
        header->addWidget(m_count, 0, Qt::AlignTop);
        column->addLayout(header);
    }

    m_stack = new QStackedWidget(this);
    m_rows = new TaskRowsView(m_stack);
    m_rows->setOnOpen([this](const TaskRow& row) {
        if (m_args.onOpen) m_args.onOpen(row);
    });
    // Room for the window's bottom edge below the last row.
    m_rows->setContentsMargins(0, 0, 0, qRound(units::h(24)));
    auto* empty = new QWidget(m_stack);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    m_busy = new LoadingIndicatorWidget(units::h(24), m_args.color, empty);
    m_busy->setObjectName(QStringLiteral("taskListBusy"));
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("taskListEmpty"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 16}).applyTo(m_emptyText);
    onLanguage(m_emptyText, [this] { m_emptyText->setText(shared::tr(QStringLiteral("tasks_empty"))); });
    m_failure = tasks_detail::loadFailure(
        [this] { common::detach(refresh(), QStringLiteral("reloading a task list")); }, empty);
    emptyColumn->addWidget(m_busy, 0, Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText, 0, Qt::AlignCenter);
    m_failure->setMinimumWidth(300);  // its text on one line
    emptyColumn->addWidget(m_failure, 0, Qt::AlignCenter);
    // The refresher holds the rows and pulls them down.
    m_refresher = new SmartRefresher(
        m_rows, {.onRefresh = [this] { common::detach(refresh(), QStringLiteral("refreshing a task list")); }},
        m_stack);
    // The order gives the indexes updateEmpty() relies on: 0 for the rows, 1 for the placeholders.
    m_stack->addWidget(m_refresher);
    m_stack->addWidget(empty);
    column->addWidget(m_stack, 1);
    // Also gives the title and count their font, so it is needed even if the colour never changes.
    setColor(m_args.color);
    updateEmpty();
}

QCoro::Task<> TaskListView::refresh() {
    auto alive = common::guard(this);
    if (m_args.onRefresh) co_await m_args.onRefresh();
    // The view may have been destroyed during the wait, hence the guard. This is also reached when
    // no onRefresh is set, so the refresher is still told that the pull is over.
    if (alive) m_refresher->refreshCompleted();
}

void TaskListView::setTasks(const QList<TaskRow>& tasks) {
    // The rows go in first because updateEmpty() reads the model's row count.
    m_rows->setRows(tasks);
    if (m_count) m_count->setText(QString::number(tasks.size()));
    updateEmpty();
}

void TaskListView::setLoading(bool loading) {
    m_loading = loading;
    updateEmpty();
}

void TaskListView::setFailed(bool failed) {
    m_failed = failed;
    updateEmpty();
}

void TaskListView::setColor(const QColor& color) {
    m_args.color = color;
    for (QLabel* label : {m_title, m_count})
        if (label) TextStyles::bold.style({.color = color, .size = 30}).applyTo(label);
}

// At most one placeholder shows, with busy before failed before empty: no rows, loading and an
// earlier failure together show only the busy indicator. When there are rows they stay on screen,
// even during a reload or after a failed one.
void TaskListView::updateEmpty() {
    const bool empty = m_rows->rowsModel()->rowCount() == 0;
    m_stack->setCurrentIndex(empty ? 1 : 0);
    m_busy->setVisible(empty && m_loading);
    m_failure->setVisible(empty && !m_loading && m_failed);
    m_emptyText->setVisible(empty && !m_loading && !m_failed);
}

}  // namespace presentation
