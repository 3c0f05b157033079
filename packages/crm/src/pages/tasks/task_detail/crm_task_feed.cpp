/*
 * Builds the feed side of a task: a list of events drawn from the task and its comments, the rows
 * that show them, two scrolling pages, a field that looks like an input, and the composer where a
 * comment is typed. The two pages work alike: they listen to the controller's columns and
 * comments, and on a change they drop their rows and rebuild them from what the controller then
 * holds. The field opens the composer through the router. The composer hands its text to the
 * controller and closes, without touching the pages itself.
 */
#include "crm/pages/tasks/task_detail/crm_task_feed.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/desktop/crm_desktop_widgets.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::TaskEntity;
using shared::argb;

// The order is fixed by the code, not sorted by time: comments as given, then completion, result,
// update and creation. A finished and later edited task with two comments and a result gives six
// items, with the result in fourth place.
QList<CrmTaskFeedItem> crmTaskActivity(const TaskEntity& task, const QList<CrmTaskComment>& comments) {
    QList<CrmTaskFeedItem> items;
    for (const CrmTaskComment& c : comments)
        items << CrmTaskFeedItem{c.createdAt, shared::AppIcons::taskComment, QStringLiteral("You commented")};
    if (task.completedAt)
        items << CrmTaskFeedItem{task.completedAt, shared::AppIcons::taskCheckCircle, QStringLiteral("Completed")};
    // completionResult wins whenever it is set, even if blank; task.comment is read only when it
    // is unset. A completionResult of two spaces therefore trims to nothing and gives no result
    // item, whatever task.comment holds.
    const QString result =
        (task.completionResult ? *task.completionResult : task.comment.value_or(QString())).trimmed();
    // A result carries no time of its own, so the item gets nullopt and its row is drawn without a
    // time label.
    if (!result.isEmpty())
        items << CrmTaskFeedItem{std::nullopt, shared::AppIcons::cardPencil, QStringLiteral("Result: ") + result};
    // Equal times would only repeat the creation item, so they are skipped. These are optionals:
    // with modifiedAt set and createdAt unset they differ, and the update item is added.
    if (task.modifiedAt && task.modifiedAt != task.createdAt)
        items << CrmTaskFeedItem{
            task.modifiedAt, shared::AppIcons::taskPencil,
            task.modifiedBy ? QStringLiteral("Updated by ") + task.modifiedBy->name : QStringLiteral("Updated")};
    if (task.createdAt)
        items << CrmTaskFeedItem{
            task.createdAt, shared::AppIcons::plusRoundedIcon,
            task.createdBy ? QStringLiteral("Created by ") + task.createdBy->name : QStringLiteral("Created")};
    return items;
}

namespace {

QLabel* text(const QString& value, const shared::MiniAppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    style.applyTo(label);
    return label;
}

// The frame of the two pages: the top bar, the scrolling content, a bottom bar.
QVBoxLayout* subPage(QWidget* page, const QString& title, std::function<void()> onBack, QWidget* bottom) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CrmDetailTopBar(title, std::move(onBack), page));
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("crmTaskSubPageBody"));
    auto* rows = new QVBoxLayout(body);
    const int pad = qRound(units::w(16));
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(0);
    // The stretch must stay the last item. Cards go in at index 0 above it, so a short list sits
    // at the top of the page, and clearRows stops when it alone is left.
    rows->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Added beside the scroll area, not inside it, so the bar stays in view while the content
    // scrolls. Adding it also makes the page its parent; null means no bar.
    if (bottom) column->addWidget(bottom);
    // Callers get the layout of the scrolled content, not the page's own column, since that is the
    // part they refill.
    return rows;
}

// Takes over rows made without a parent: adding them to the layout makes the card their parent, so
// deleting the card deletes them too. The card itself has no parent until the caller inserts it
// into a layout.
QWidget* listCard(const QList<QWidget*>& rows) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("crmTaskListCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the border and the rounded corners off the rows inside the
    // card.
    card->setStyleSheet(QStringLiteral("#crmTaskListCard{background:white;border:1px solid %1;border-radius:14px;}")
                            .arg(shared::AppColors::neutral.border.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(qRound(units::w(14)), qRound(units::h(6)), qRound(units::w(14)), qRound(units::h(6)));
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Lines go between rows, not around them: three rows get two lines, a single row gets
        // none.
        if (i > 0) {
            auto* line = new QWidget(card);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:#EEF0F2;"));
            column->addWidget(line);
        }
        column->addWidget(rows[i]);
    }
    return card;
}

// Empties a layout made by subPage down to its final stretch. The widgets are deleted at once, not
// with deleteLater, so the rowCount methods, which search the widget tree, do not count old rows
// after a refresh.
void clearRows(QVBoxLayout* rows) {
    while (rows->count() > 1) {
        // takeAt passes ownership of the item to this loop and leaves the widget alive, so both
        // need deleting; the widget goes first because it is reached through the item.
        QLayoutItem* item = rows->takeAt(0);
        delete item->widget();
        delete item;
    }
}

}  // namespace

// Compares calendar days, not elapsed hours: something from 23:59 yesterday is already shown with
// its date at 00:01.
QString CrmTaskActivityRow::when(const common::DateTime& at, const common::DateTime& now) {
    // Both times are turned to local time before their dates are compared. In a zone five hours
    // ahead, 23:30 UTC is 04:30 on the next day and must count for that day.
    const QDateTime local = at.toLocal().toQDateTime();
    const QDate today = now.toLocal().date();
    const QLocale locale;
    if (local.date() == today)
        return QStringLiteral("Today, ") + locale.toString(local.time(), QStringLiteral("HH:mm"));
    // The year is left out only while it matches the current one, so an entry from 31 December
    // gains its year on 1 January.
    if (local.date().year() == today.year()) return locale.toString(local, QStringLiteral("d MMM, HH:mm"));
    return locale.toString(local, QStringLiteral("d MMM yyyy, HH:mm"));
}

CrmTaskActivityRow::CrmTaskActivityRow(const CrmTaskFeedItem& item, const common::DateTime& now, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("crmTaskActivityRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, qRound(units::h(8)), 0, qRound(units::h(8)));
    row->setSpacing(qRound(units::w(10)));
    auto* badge = shared::makeMiniAppTintedIcon(
        {.tint = {argb(0xFFF1F3F5), argb(0xFF5B6470)}, .icon = item.icon, .size = 26, .radius = 13}, this);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* label =
        text(item.text, shared::MiniAppText::body({.color = argb(0xFF1F2328), .weight = 500, .size = 14}), this);
    label->setObjectName(QStringLiteral("crmTaskActivityText"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    // Items without a time, such as the result, get no label at all, and the text takes the freed
    // width.
    if (item.at) {
        auto* time = text(when(*item.at, now), shared::MiniAppText::small({.color = CrmColors::faint}), this);
        time->setObjectName(QStringLiteral("crmTaskActivityTime"));
        row->addWidget(time, 0, Qt::AlignTop);
    }
}

// The author is fixed: name and avatar read "You" for whatever comment is passed in, and just the
// time and the text come from it.
CrmTaskCommentRow::CrmTaskCommentRow(const CrmTaskComment& comment, const common::DateTime& now, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("crmTaskCommentRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, qRound(units::h(10)), 0, qRound(units::h(10)));
    row->setSpacing(qRound(units::w(10)));
    row->addWidget(
        new CrmDeskAvatar(
            {.name = QStringLiteral("You"), .seed = QStringLiteral("you"), .size = 28, .color = argb(0xFF0F7B5F)},
            this),
        0, Qt::AlignTop);
    // Created without a parent; addLayout at the end attaches it to the row.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* head = new QHBoxLayout;
    head->setSpacing(qRound(units::w(8)));
    head->addWidget(text(QStringLiteral("You"),
                         shared::MiniAppText::body({.color = argb(0xFF1F2328), .weight = 700, .size = 14}), this));
    head->addWidget(text(CrmTaskActivityRow::when(comment.createdAt, now),
                         shared::MiniAppText::small({.color = CrmColors::faint}), this));
    head->addStretch(1);
    texts->addLayout(head);
    auto* body = text(comment.text, shared::MiniAppText::body({.color = argb(0xFF1F2328), .size = 14}), this);
    body->setObjectName(QStringLiteral("crmTaskCommentText"));
    body->setWordWrap(true);
    // QLabel guesses the format by default and could render typed tags as rich text. Plain text
    // shows the comment exactly as written.
    body->setTextFormat(Qt::PlainText);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(body);
    row->addLayout(texts, 1);
}

// ---- the write-comment field ----

CrmTaskWriteCommentField::CrmTaskWriteCommentField(CrmTasksController* controller, qint64 taskId, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_taskId(taskId) {
    setObjectName(QStringLiteral("crmTaskWriteComment"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the fill and the border would not show.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // Lets the field take focus by Tab as well as by click, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(qRound(units::h(42)));
    setStyleSheet(QStringLiteral("#crmTaskWriteComment{background:#F5F6F8;border:1px solid %1;border-radius:10px;}")
                      .arg(shared::AppColors::neutral.border.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(units::w(12)), 0, qRound(units::w(12)), 0);
    row->setSpacing(qRound(units::w(8)));
    row->addWidget(shared::AppIcons::taskPencil({.color = CrmColors::faint, .width = units::h(15)}).widget(this));
    row->addWidget(
        text(QStringLiteral("Write a comment"), shared::MiniAppText::body({.color = CrmColors::faint}), this), 1);
}

// Nothing is typed here: a click opens the composer for the same task. The returned task is
// detached because an event handler cannot wait for it.
void CrmTaskWriteCommentField::mouseReleaseEvent(QMouseEvent*) {
    if (m_controller)
        common::detach(CrmAppRouter::openTaskCommentComposer(m_controller, m_taskId),
                       QStringLiteral("writing a comment"));
}

void CrmTaskWriteCommentField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        // Passing null works because the handler ignores its event argument. If it ever starts to
        // read the event, this call has to change with it.
        mouseReleaseEvent(nullptr);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the activity page ----

CrmTaskActivityPage::CrmTaskActivityPage(CrmTasksController* controller, qint64 taskId, std::function<void()> onBack,
                                         QWidget* parent)
    : QWidget(parent), m_controller(controller), m_taskId(taskId) {
    setObjectName(QStringLiteral("crmTaskActivityPage"));
    // m_rows has to be set before the listeners and the first refresh, as refresh empties and
    // fills it.
    m_rows = subPage(this, QStringLiteral("Activity"), std::move(onBack), nullptr);
    m_watching.push_back(controller->columns.listen([this](const auto&) { refresh(); }, this));
    m_watching.push_back(controller->comments.listen([this](const auto&) { refresh(); }, this));
    refresh();
}

// Counts the live row widgets at any depth, since the rows sit inside a card and not directly
// under the page.
int CrmTaskActivityPage::rowCount() const { return int(findChildren<CrmTaskActivityRow*>().size()); }

// Rebuilds from scratch. A task the controller cannot find and a task with nothing to report both
// end in the same empty card.
void CrmTaskActivityPage::refresh() {
    clearRows(m_rows);
    const auto found = m_controller ? m_controller->find(m_taskId) : std::nullopt;
    const QList<CrmTaskFeedItem> items =
        found ? crmTaskActivity(found->task, m_controller->commentsOf(m_taskId)) : QList<CrmTaskFeedItem>{};
    if (items.isEmpty()) {
        m_rows->insertWidget(0, shared::makeMiniAppEmptyCard(QStringLiteral("No activity yet"),
                                                             QStringLiteral("Changes to the task show here."), {}));
        return;
    }
    QList<QWidget*> rows;
    for (const CrmTaskFeedItem& item : items) rows << new CrmTaskActivityRow(item, m_controller->now());
    m_rows->insertWidget(0, listCard(rows));
}

// ---- the comments page ----

CrmTaskCommentsPage::CrmTaskCommentsPage(CrmTasksController* controller, qint64 taskId, std::function<void()> onBack,
                                         QWidget* parent)
    : QWidget(parent), m_controller(controller), m_taskId(taskId) {
    setObjectName(QStringLiteral("crmTaskCommentsPage"));
    // Has no parent yet; subPage puts it under the scroll area and the page becomes its owner.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("crmTaskWriteCommentBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#crmTaskWriteCommentBar{background:white;border-top:1px solid %1;}")
                           .arg(shared::AppColors::neutral.border.name()));
    auto* barRow = new QVBoxLayout(bar);
    barRow->setContentsMargins(qRound(units::w(16)), qRound(units::h(10)), qRound(units::w(16)), qRound(units::h(10)));
    barRow->addWidget(new CrmTaskWriteCommentField(controller, taskId, bar));
    m_rows = subPage(this, QStringLiteral("Comments"), std::move(onBack), bar);
    m_watching.push_back(controller->columns.listen([this](const auto&) { refresh(); }, this));
    m_watching.push_back(controller->comments.listen([this](const auto&) { refresh(); }, this));
    refresh();
}

int CrmTaskCommentsPage::rowCount() const { return int(findChildren<CrmTaskCommentRow*>().size()); }

// Joins the non-empty label texts of the card with " / "; the result is empty while comments are
// listed.
QString CrmTaskCommentsPage::emptyState() const {
    if (!m_empty) return {};
    QStringList texts;
    for (QLabel* l : m_empty->findChildren<QLabel*>())
        if (!l->text().isEmpty()) texts << l->text();
    return texts.join(QStringLiteral(" / "));
}

void CrmTaskCommentsPage::refresh() {
    clearRows(m_rows);
    // clearRows has just deleted the card this pointed to, so it is reset before anything can read
    // it, and it stays null when comments are found.
    m_empty = nullptr;
    const QList<CrmTaskComment> comments = m_controller ? m_controller->commentsOf(m_taskId) : QList<CrmTaskComment>{};
    if (comments.isEmpty()) {
        const auto found = m_controller ? m_controller->find(m_taskId) : std::nullopt;
        // The task's own count can be above zero while the controller holds no comments. A count
        // of 1 gives "1 comment on the web" and 3 gives "3 comments on the web"; zero or an
        // unknown task gives "No comments yet".
        const qint64 count = found ? found->task.commentsCount : 0;
        m_empty = count < 1 ? shared::makeMiniAppEmptyCard(
                                  QStringLiteral("No comments yet"),
                                  QStringLiteral("Write the first comment: progress, blockers, what comes next."), {})
                            : shared::makeMiniAppEmptyCard(
                                  QString::number(count) +
                                      (count == 1 ? QStringLiteral(" comment") : QStringLiteral(" comments")) +
                                      QStringLiteral(" on the web"),
                                  QStringLiteral("They show here once the app loads comments."), {});
        m_rows->insertWidget(0, m_empty);
        return;
    }
    QList<QWidget*> rows;
    for (const CrmTaskComment& c : comments) rows << new CrmTaskCommentRow(c, m_controller->now());
    m_rows->insertWidget(0, listCard(rows));
}

// ---- the composer ----

CrmTaskCommentComposerPage::CrmTaskCommentComposerPage(CrmTasksController* controller, qint64 taskId,
                                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_taskId(taskId), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("crmTaskCommentComposer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(qRound(units::h(56)));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(qRound(units::w(6)), 0, qRound(units::w(16)), 0);
    auto* close = new CrmIconButton(
        shared::AppIcons::closeThin, [this] { m_onClose(); }, 22, argb(0xFF1F2328), bar);
    close->setObjectName(QStringLiteral("crmComposerClose"));
    barRow->addWidget(close);
    barRow->addWidget(text(QStringLiteral("New comment"),
                           shared::MiniAppText::body({.color = argb(0xFF1F2328), .weight = 700, .size = 16}), bar),
                      1);
    m_send = new QPushButton(QStringLiteral("Send"), bar);
    m_send->setObjectName(QStringLiteral("crmComposerSend"));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFixedHeight(qRound(units::h(34)));
    m_send->setStyleSheet(QStringLiteral(
        "QPushButton{background:#0F7B5F;color:white;border:none;border-radius:8px;padding:0 16px;font-weight:700;}"
        "QPushButton:disabled{background:#E9ECEF;color:#8A94A0;}"));
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    barRow->addWidget(m_send);
    column->addWidget(bar);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#EEF0F2;"));
    column->addWidget(line);
    auto* body = new QVBoxLayout;
    const int pad = qRound(units::w(16));
    body->setContentsMargins(pad, qRound(units::h(12)), pad, pad);
    body->setSpacing(qRound(units::h(10)));
    // The line naming the task is added only if the controller finds the task; the editor works
    // without it.
    if (const auto found = controller->find(taskId)) {
        m_on =
            text(QString(), shared::MiniAppText::small({.color = argb(0xFF5B6470), .weight = 500, .size = 13}), this);
        m_on->setObjectName(QStringLiteral("crmComposerOn"));
        const QString full = QStringLiteral("On \u201C") + found->task.title + QStringLiteral("\u201D");
        m_on->setText(full);
        m_on->setToolTip(full);
        // A label without word wrap asks for the full width of its text, so a long title would
        // widen the page. This lets the layout squeeze it, and the tooltip still holds the whole
        // title.
        m_on->setMinimumWidth(1);
        body->addWidget(m_on);
    }
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("crmComposerEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setPlaceholderText(QStringLiteral("Progress, blockers, what comes next\u2026"));
    m_editor->setFont(shared::TextStyles::regular.builder(units::h(16), {}).font());
    body->addWidget(m_editor, 1);
    column->addLayout(body, 1);
    // Send is enabled only while the text has something other than white space. The lambda uses
    // both m_send and m_editor, so it is connected after both exist.
    const auto follow = [this] { m_send->setEnabled(!m_editor->toPlainText().trimmed().isEmpty()); };
    connect(m_editor, &QPlainTextEdit::textChanged, this, follow);
    // textChanged has not fired yet, so this first call is what disables Send on the empty editor.
    follow();
    m_editor->setFocus();
}

// White space alone returns early and leaves the page open. Trimming serves the check only: the
// controller receives the text as typed, with outer spaces and line breaks.
void CrmTaskCommentComposerPage::send() {
    const QString typed = m_editor->toPlainText();
    if (typed.trimmed().isEmpty()) return;
    if (m_controller) m_controller->addComment(m_taskId, typed);
    // Kept last because the callback passed by the router pops this page; members should not be
    // used after it.
    m_onClose();
}

}  // namespace crm
