/*
 * Shows one task with its fields and its activity, and lets the user change some of them. The
 * widgets are built once; after that the bindings on the controller call showTask and
 * showActivity, which fill them from its present values. A tap opens a picker sheet, the choice
 * goes to a setter of the controller, and the new value comes back through the bindings. The row
 * given at the start supplies the title, key, description and due date, and stands in for the
 * status and priority when the domain task has none. Waiting coroutines reach the page through
 * guards, as it may close before they end.
 */
#include "presentation/tasks/task_detail_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "presentation/account/main_app_router.h"
#include "presentation/tasks/assignee_sheet.h"
#include "presentation/tasks/task_activity_widget.h"
#include "presentation/tasks/task_option_sheet.h"
#include "presentation/tasks/task_styles.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "task_detail_parts.h"
#include "task_form_parts.h"

namespace presentation {

using namespace shared;
using tms_domain::TaskEntity;
using tms_domain::TaskPriorityLevel;
using tms_domain::TaskStatusEntity;
using tms_domain::TmsUserEntity;

namespace tasks_detail {

// One line of the details card: icon, label, value; a value with an action
// ends with a chevron and is tapped as a whole.
class FieldRow : public QWidget {
public:
    // The label key is also the row's identity: it ends the object name, as in
    // "taskField_task_status", and showTask and the field lookups find the row by it.
    FieldRow(const QString& icon, const QString& labelKey, QWidget* parent) : QWidget(parent), m_labelKey(labelKey) {
        setObjectName(QStringLiteral("taskField_") + labelKey);
        setMinimumHeight(qRound(units::h(48)));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(qRound(units::w(14)), qRound(units::h(6)), qRound(units::w(12)), qRound(units::h(6)));
        row->setSpacing(qRound(units::w(10)));
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(taskIcon(icon, argb(0xFF8A95A4), units::h(17)).pixmap(2));
        iconLabel->setFixedWidth(qRound(units::h(17)));
        row->addWidget(iconLabel);
        auto* label = new QLabel(this);
        label->setFixedWidth(qRound(units::w(104)));
        // A longer name ("Timp înregistrat") takes a second line instead of being cut.
        label->setWordWrap(true);
        TextStyles::regular.style({.color = AppColors::foreground.s4, .size = 16}).applyTo(label);
        onLanguage(label, [label, labelKey] { label->setText(shared::tr(labelKey)); });
        row->addWidget(label);
        m_value = new QWidget(this);
        m_value->setObjectName(QStringLiteral("taskFieldValue"));
        m_valueRow = new QHBoxLayout(m_value);
        m_valueRow->setContentsMargins(0, 0, 0, 0);
        m_valueRow->setSpacing(qRound(units::w(6)));
        m_text = new QLabel(m_value);
        m_text->setWordWrap(true);
        m_valueRow->addWidget(m_text, 1);
        m_chevron = new QLabel(m_value);
        m_chevron->setPixmap(taskIcon(QStringLiteral("chevron_down"), argb(0xFF8A95A4), units::h(16)).pixmap(2));
        m_valueRow->addWidget(m_chevron);
        row->addWidget(m_value, 1);
        // The value is a plain widget without a click signal, so the row watches its events and
        // handles the tap in eventFilter.
        m_value->installEventFilter(this);
        // These two calls give the row its starting state, empty and without an action. They come
        // last because they use the text and the chevron made above.
        setText(QString());
        setOnTap({});
    }

    const QString& labelKey() const { return m_labelKey; }
    // Null tells the caller that the row has no action.
    QWidget* tapTarget() const { return m_onTap ? m_value : nullptr; }
    QString valueText() const { return m_custom ? m_customText : m_text->text(); }

    // Any widget set before is removed first, so a row can go from a drawn value to plain text and
    // back in any order.
    void setText(const QString& text, const QColor& color = argb(0xFF0B1420)) {
        clearCustom();
        m_text->show();
        m_text->setText(text);
        TextStyles::medium.style({.color = color, .size = 17.5}).applyTo(m_text);
    }
    // A value drawn by a widget of its own, with the text tests read.
    void setCustom(QWidget* widget, const QString& text) {
        clearCustom();
        m_text->hide();
        m_custom = widget;
        m_customText = text;
        // Placed before the hidden text and the chevron, so the chevron stays at the end. The
        // layout makes the widget a child of the value, which is why callers may create it without
        // a parent.
        m_valueRow->insertWidget(0, widget, 1);
    }
    // The chevron and the hand cursor follow the action. An empty function takes both away and
    // turns the row back into plain text.
    void setOnTap(std::function<void()> onTap) {
        m_onTap = std::move(onTap);
        m_chevron->setVisible(bool(m_onTap));
        m_value->setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_value && event->type() == QEvent::MouseButtonRelease && m_onTap) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The release goes to the widget that was pressed even if the pointer has left it, so
            // the position is checked: dragging off the value before letting go cancels the tap.
            if (mouse->button() == Qt::LeftButton && m_value->rect().contains(mouse->position().toPoint())) {
                // Runs from a copy, because the action may lead to showTask, which gives this row
                // a new function while the old one is still running.
                auto onTap = m_onTap;
                onTap();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void clearCustom() {
        // Out of sight and out of the row at once: the value drawn anew must not stand beside it until it goes.
        if (m_custom) {
            m_custom->hide();
            m_valueRow->removeWidget(m_custom);
            // Deleted later and not at once, so that an event still being handled inside the
            // widget can finish.
            m_custom->deleteLater();
        }
        m_custom = nullptr;
        m_customText.clear();
    }

    QString m_labelKey;
    QWidget* m_value = nullptr;
    QHBoxLayout* m_valueRow = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_chevron = nullptr;
    // Null while the row shows plain text; valueText uses this to choose between the label and
    // m_customText.
    QWidget* m_custom = nullptr;
    QString m_customText;
    std::function<void()> m_onTap;
};

}  // namespace tasks_detail

namespace {

// The bordered white card, rounded by `radius`.
QString cardStyle(int radius) {
    return QStringLiteral("border:1px solid %1;border-radius:%2px;background:white;")
        .arg(cssColor(AppColors::border.s4))
        .arg(radius);
}

// The bordered card of the details rows, with a thin line between rows.
class FieldsCard : public QWidget {
public:
    explicit FieldsCard(QWidget* parent) : QWidget(parent) {
        m_column = new QVBoxLayout(this);
        // One pixel on each side keeps the rows off the border that paintEvent draws.
        m_column->setContentsMargins(1, 1, 1, 1);
        m_column->setSpacing(0);
    }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(argb(0xFFE3E8EE), 1));
        p.setBrush(Qt::white);
        // The half pixel puts the middle of the one-pixel pen between pixel edges: a line at 0.5
        // covers 0 to 1, so the straight sides stay sharp and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), units::r(14), units::r(14));
        // A line under every shown row but the last.
        QList<QWidget*> shown;
        // Rows without data are hidden, so the lines are counted over the shown ones only: six
        // shown rows of nine get five lines.
        for (int i = 0; i < m_column->count(); ++i)
            if (QWidget* w = m_column->itemAt(i)->widget(); w && w->isVisible()) shown << w;
        // Written as i + 1 < size so that no line is drawn for an empty list or a single row.
        for (qsizetype i = 0; i + 1 < shown.size(); ++i)
            p.fillRect(QRectF(1, shown[i]->geometry().bottom() + 0.5, width() - 2, 1), argb(0xFFEAEEF2));
    }

private:
    QVBoxLayout* m_column;
};

// Without a start date the general word for it is returned and present is set to false, which lets
// the caller draw it in a paler colour.
QString startText(const std::optional<TaskEntity>& task, const QString& locale, bool* present) {
    *present = task && task->startDate;
    if (!*present) return shared::tr(QStringLiteral("task_start"));
    return QLocale(locale).toString(task->startDate->toLocal().toQDateTime().date(), QStringLiteral("d MMM yyyy"));
}

}  // namespace

// The bases are initialised before the members, so the controller's factory has copied the row by
// the time it is moved into m_task.
TaskDetailPage::TaskDetailPage(TaskRow task, bool embedded, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      BaseState([task] { return std::make_unique<TaskDetailController>(task); }),
      m_task(std::move(task)),
      m_embedded(embedded),
      m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("taskDetailPage"));
    initState();
    TaskDetailController* c = controller();

    // The top bar reads the web address once.
    SimpleNavBarArgs bar{.backgroundColorNavBar = Qt::white, .showBottomLine = false};
    // An embedded page has no back button. It gets a close button if a callback was given, and
    // otherwise an empty widget in that place.
    if (m_embedded) {
        bar.showBack = false;
        if (m_onClose) {
            // The button holds its own copy of the callback and does not read the page's member
            // when tapped.
            auto onCloseTap = m_onClose;
            m_close = new AppNavBarCircleButton(taskIcon(QStringLiteral("close"), argb(0xFF3F4A5A), units::h(20)),
                                                [onCloseTap] { onCloseTap(); });
            m_close->setObjectName(QStringLiteral("taskDetailClose"));
            bar.backWidget = m_close;
        } else {
            bar.backWidget = new QWidget;
        }
    }
    m_key = new QLabel(m_task->key);
    m_key->setObjectName(QStringLiteral("taskDetailKey"));
    m_key->setAlignment(Qt::AlignCenter);
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 18}).applyTo(m_key);
    bar.middleWidget = m_key;
    const QString webUrl = c->tmsTask() ? c->tmsTask()->webUrl.value_or(QString()) : QString();
    // The right end keeps the same space from the edge as the left one.
    auto* right = new QWidget;
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, qRound(units::h(16)), 0);
    if (!webUrl.isEmpty()) {
        const QString title = m_task->key;
        m_openWeb = new AppNavBarCircleButton(taskIcon(QStringLiteral("open_in_new"), argb(0xFF3F4A5A), units::h(20)),
                                              [webUrl, title] {
                                                  // The address and the title are captured by value,
                                                  // so opening the web page does not depend on this
                                                  // page staying open.
                                                  common::detach(MainAppRouter::openWebViewPage(webUrl, title),
                                                                 QStringLiteral("opening a task's web page"));
                                              });
        m_openWeb->setObjectName(QStringLiteral("taskDetailOpenWeb"));
        rightRow->addWidget(m_openWeb);
    } else {
        // With no web address an empty square takes the button's place, so the right end keeps its
        // width.
        auto* space = new QWidget;
        space->setFixedSize(qRound(units::h(44)), qRound(units::h(44)));
        rightRow->addWidget(space);
    }
    bar.rightWidget = right;
    auto* navBar = new SimpleNavBarWidget(bar);
    // Asked for only when the bar was made with a back button, that is, when the page is not
    // embedded.
    if (!m_embedded) m_back = navBar->backButton();

    // The page comes before the bindings below: the ones for the tab and the filter use m_tabBar,
    // m_tabs and m_filterBar without a test, and buildBody creates these.
    auto* page = new BasePage({.body = [this](QWidget* context) { return buildBody(context); },
                               .pendingIds = {},
                               .appBar = navBar,
                               .backgroundColor = QColor(Qt::white),
                               .bodyColor = QColor(Qt::white)});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // The activity is worked out from the task's own dates and people, so a changed task needs
    // both parts drawn again.
    shared::bind<std::optional<TaskEntity>>(c->tmsTaskValue, this, [this](const auto&) {
        showTask();
        showActivity();
    });
    shared::bind<QList<TaskStatusEntity>>(c->statuses, this, [this](const auto&) { showTask(); });
    shared::bind<TaskDetailTab>(c->tab, this, [this](const TaskDetailTab& tab) {
        // The enum's number is used as the index. The order of TaskDetailTab must therefore match
        // both the labels of the tab bar and the order in which buildBody adds the pages.
        m_tabBar->setCurrent(int(tab));
        m_tabs->setCurrentIndex(int(tab));
    });
    shared::bind<TaskActivityFilter>(c->filter, this, [this](const TaskActivityFilter& filter) {
        // Here too the number is the index, so the labels in buildActivity must follow the order
        // of TaskActivityFilter. The bar is only marked; the list itself is filtered by the
        // controller.
        m_filterBar->setCurrent(int(filter));
        showActivity();
    });
    // Texts set by the two show methods are written again. The two bars were given functions for
    // their labels, not fixed strings, so they are only asked to repaint.
    onLanguage(this, [this] {
        showTask();
        showActivity();
        m_tabBar->update();
        m_filterBar->update();
    });
}

TaskDetailPage::~TaskDetailPage() { dispose(); }

// The object's address makes the tag differ between two pages open at the same time, even for the
// same task. It is written in base 16, so an address of 255 would end the tag with "ff".
QString TaskDetailPage::getTag() const {
    return QStringLiteral("task:") + QString::number(reinterpret_cast<quintptr>(this), 16);
}

QString TaskDetailPage::locale() const { return Translations::instance().locale().value(); }

QWidget* TaskDetailPage::buildBody(QWidget* context) {
    TaskDetailController* c = controller();
    auto* body = new QWidget(context);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* divider = new QWidget(body);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(AppColors::border.s3)));
    column->addWidget(divider);
    column->addWidget(buildHeader(body));
    // A tap only writes the tab to the controller. The binding then moves the bar and the stack
    // together, so the two cannot show different tabs.
    m_tabBar = new tasks_detail::SegmentedTabBar(
        [] {
            return QStringList{shared::tr(QStringLiteral("task_tab_details")),
                               shared::tr(QStringLiteral("task_activity"))};
        },
        qRound(units::h(44)), 15, [c](int index) { c->tab.set(TaskDetailTab(index)); }, body);
    m_tabBar->setObjectName(QStringLiteral("taskDetailTabs"));
    column->addWidget(m_tabBar);
    m_tabs = new QStackedWidget(body);
    // Details first, activity second: the index is the number of the TaskDetailTab value.
    m_tabs->addWidget(buildDetails(m_tabs));
    m_tabs->addWidget(buildActivity(m_tabs));
    column->addWidget(m_tabs, 1);
    return body;
}

QWidget* TaskDetailPage::buildHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(qRound(units::w(20)), qRound(units::h(16)), qRound(units::w(20)), qRound(units::h(14)));
    column->setSpacing(qRound(units::h(8)));
    // The title comes from the row and is set only here. The creator line and the pills are left
    // empty and are filled by showTask.
    m_title = new QLabel(m_task->title, header);
    m_title->setObjectName(QStringLiteral("taskDetailTitle"));
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TextStyles::bold.style({.size = 27.5}).applyTo(m_title);
    column->addWidget(m_title);
    m_creator = new QLabel(header);
    m_creator->setObjectName(QStringLiteral("taskDetailCreator"));
    m_creator->setWordWrap(true);
    TextStyles::regular.style({.color = AppColors::foreground.s4, .size = 16}).applyTo(m_creator);
    column->addWidget(m_creator);
    auto* pills = new QWidget(header);
    auto* flow = new tasks_detail::FlowLayout(pills, qRound(units::h(8)));
    m_statusPill = new tasks_detail::Pill(pills);
    m_statusPill->setObjectName(QStringLiteral("taskStatusPill"));
    m_priorityPill = new tasks_detail::Pill(pills);
    m_priorityPill->setObjectName(QStringLiteral("taskPriorityPill"));
    m_blockedPill = new tasks_detail::Pill(pills);
    m_blockedPill->setObjectName(QStringLiteral("taskBlockedPill"));
    flow->addWidget(m_statusPill);
    flow->addWidget(m_priorityPill);
    flow->addWidget(m_blockedPill);
    column->addWidget(pills);
    return header;
}

QWidget* TaskDetailPage::buildDetails(QWidget* parent) {
    QScrollArea* scroll = tasks_detail::verticalScroll(parent);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("taskDetailsTab"));
    // The rule names this one widget, so the white background is not passed on to the widgets
    // inside it.
    content->setStyleSheet(QStringLiteral("#taskDetailsTab{background:white;}"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(qRound(units::w(20)), qRound(units::h(16)), qRound(units::w(20)), qRound(units::h(24)));
    column->setSpacing(qRound(units::h(10)));
    auto* card = new FieldsCard(content);
    // The order here is the order on screen. The second text is both the label's translation key
    // and the key that showTask branches on, so a new line needs a branch there; without one the
    // row would be shown with an empty value.
    const std::pair<const char*, const char*> rows[] = {
        {"person", "task_assignees"},   {"radio", "task_status"},   {"flag", "task_priority"},
        {"category", "task_type"},      {"calendar", "task_dates"}, {"folder", "task_tag_project"},
        {"timer", "task_time_tracked"}, {"tree", "task_subtasks"},  {"comment", "task_comments"}};
    for (const auto& [icon, key] : rows) {
        auto* row = new tasks_detail::FieldRow(QLatin1String(icon), QLatin1String(key), card);
        card->column()->addWidget(row);
        m_fields << row;
    }
    column->addWidget(card);
    column->addSpacing(qRound(units::h(6)));
    auto* heading = new QLabel(content);
    TextStyles::bold.style({.size = 18.75}).applyTo(heading);
    onLanguage(heading, [heading] { heading->setText(shared::tr(QStringLiteral("task_description"))); });
    column->addWidget(heading);
    m_description = new QLabel(content);
    m_description->setObjectName(QStringLiteral("taskDetailDescription"));
    m_description->setWordWrap(true);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_description->setContentsMargins(qRound(units::w(14)), qRound(units::h(12)), qRound(units::w(14)),
                                      qRound(units::h(12)));
    column->addWidget(m_description);
    column->addStretch();
    // The content was made without a parent; the scroll area takes ownership of it here, after its
    // layout has been filled.
    scroll->setWidget(content);
    return scroll;
}

QWidget* TaskDetailPage::buildActivity(QWidget* parent) {
    TaskDetailController* c = controller();
    QScrollArea* scroll = tasks_detail::verticalScroll(parent);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("taskActivityTab"));
    content->setStyleSheet(QStringLiteral("#taskActivityTab{background:white;}"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(qRound(units::w(20)), qRound(units::h(12)), qRound(units::w(20)), qRound(units::h(24)));
    column->setSpacing(qRound(units::h(12)));
    // As with the tabs, a tap only writes the filter, and the binding marks the bar and draws the
    // list again. The labels stand in the order of TaskActivityFilter.
    m_filterBar = new tasks_detail::SegmentedTabBar(
        [] {
            return QStringList{shared::tr(QStringLiteral("all_key")), shared::tr(QStringLiteral("task_comments")),
                               shared::tr(QStringLiteral("task_changes"))};
        },
        qRound(units::h(38)), 13.5, [c](int index) { c->filter.set(TaskActivityFilter(index)); }, content);
    m_filterBar->setObjectName(QStringLiteral("taskActivityFilter"));
    column->addWidget(m_filterBar);
    // This label and the list below share the column. showActivity shows the label only when there
    // are no groups.
    m_activityEmpty = new QLabel(content);
    m_activityEmpty->setObjectName(QStringLiteral("taskActivityEmpty"));
    m_activityEmpty->setAlignment(Qt::AlignCenter);
    m_activityEmpty->setContentsMargins(0, qRound(units::h(24)), 0, 0);
    TextStyles::medium.style({.color = AppColors::foreground.s4, .size = 16}).applyTo(m_activityEmpty);
    column->addWidget(m_activityEmpty);
    m_activity = new QWidget(content);
    m_activity->setObjectName(QStringLiteral("taskActivityList"));
    m_activityColumn = new QVBoxLayout(m_activity);
    m_activityColumn->setContentsMargins(0, 0, 0, 0);
    m_activityColumn->setSpacing(qRound(units::h(8)));
    column->addWidget(m_activity);
    column->addStretch();
    scroll->setWidget(content);
    return scroll;
}

// Writes all parts that depend on the task, whatever changed, so it can be called any number of
// times. It does not write to the controller, so the reference t stays valid throughout and no
// binding is set off.
void TaskDetailPage::showTask() {
    // The language and value callbacks may come before the body is built; there is nothing to fill
    // then.
    if (!m_statusPill || m_fields.isEmpty()) return;
    TaskDetailController* c = controller();
    const std::optional<TaskEntity>& t = c->tmsTask();
    const bool canEdit = c->canEdit();

    // The creator line.
    const bool hasCreator = t && t->author && !t->author->fullName.isEmpty() && t->createdAt;
    // The sentence needs both a name and a date, so if either is missing the whole line is hidden
    // and not shown with a gap.
    m_creator->setVisible(hasCreator);
    if (hasCreator) {
        m_creator->setText(shared::tr(
            QStringLiteral("task_created_by_on"),
            {t->author->fullName,
             QLocale(locale()).toString(t->createdAt->toLocal().toQDateTime(), QStringLiteral("d MMM, HH:mm"))}));
    }

    // The pills.
    auto statusTap = canEdit ? std::function<void()>([this] { common::detach(pickStatus(), QStringLiteral("status")); })
                             : std::function<void()>();
    // An empty function means no action. The same one is given to the priority row further down,
    // so the pill and the row can be tapped under the same condition.
    auto priorityTap =
        canEdit ? std::function<void()>([this] { common::detach(pickPriority(), QStringLiteral("priority")); })
                : std::function<void()>();
    // The domain task's status is preferred, with its own name and colour. Without one the row's
    // status is shown in the app's fixed wording and colours.
    if (t && t->status)
        m_statusPill->set(taskStatusText(t->status->name), statusColor(*t->status), QString(), statusTap);
    else
        m_statusPill->set(shared::tr(TaskStatusStyle::labelKey(m_task->status)),
                          TaskStatusStyle::colors(m_task->status)[2], QString(), statusTap);
    // The row's priority is turned into text as well, so both sources go through the same
    // priorityStyle.
    const std::optional<QString> priorityText =
        t && t->priority ? t->priority : std::optional(taskPriorityName(m_task->priority));
    const PriorityLook priority = priorityStyle(priorityText);
    m_priorityPill->set(shared::tr(priority.labelKey), priority.color, QStringLiteral("flag"), priorityTap);
    // The text is set each time, so it follows the language even while the pill is hidden.
    m_blockedPill->set(shared::tr(QStringLiteral("task_blocked")), argb(0xFFCF1322), QString(), {});
    m_blockedPill->setVisible(t && t->isBlocked);

    // The details rows.
    for (tasks_detail::FieldRow* row : std::as_const(m_fields)) {
        const QString& key = row->labelKey();
        // Branches that need the domain task set this to false when their data is missing.
        // Priority and dates leave it true, because they have the row or a general word to fall
        // back on.
        bool present = true;
        if (key == QLatin1String("task_assignees")) {
            present = t.has_value();
            if (present) {
                const QList<TmsUserEntity> people = t->assignees;
                if (people.isEmpty()) {
                    row->setText(shared::tr(QStringLiteral("task_unassigned")), AppColors::foreground.s4);
                } else {
                    // Has no parent yet; setCustom puts it into the row, which then owns it and
                    // removes it at the next call.
                    auto* avatars = new QWidget;
                    auto* line = new QHBoxLayout(avatars);
                    line->setContentsMargins(0, 0, 0, 0);
                    line->setSpacing(qRound(units::w(4)));
                    QStringList names;
                    // At most five people are drawn. Their names are gathered alongside, as the
                    // avatars carry no text that valueText could give.
                    for (qsizetype i = 0; i < std::min<qsizetype>(5, people.size()); ++i) {
                        line->addWidget(new UserAvatarWidget(people[i].fullName, people[i].photoUrl.value_or(QString()),
                                                             units::h(26), 10));
                        names << people[i].fullName;
                    }
                    // One person alone has room for the full name beside the avatar; with two or
                    // more only the avatars are shown.
                    if (people.size() == 1) {
                        auto* name = new QLabel(people.first().fullName);
                        TextStyles::medium.style({.size = 17.5}).applyTo(name);
                        line->addWidget(name, 1);
                    }
                    // Seven people give five avatars and "+2", and the row's text ends with ", +2"
                    // after the fifth name.
                    if (people.size() > 5) {
                        auto* more = new QLabel(QStringLiteral("+%1").arg(people.size() - 5));
                        TextStyles::bold.style({.color = AppColors::foreground.s3, .size = 16}).applyTo(more);
                        line->addWidget(more);
                        names << more->text();
                    }
                    line->addStretch();
                    row->setCustom(avatars, names.join(QStringLiteral(", ")));
                }
                row->setOnTap([this] { common::detach(pickAssignees(), QStringLiteral("assignees")); });
            }
        } else if (key == QLatin1String("task_status")) {
            present = t && t->status;
            if (present) {
                row->setText(taskStatusText(t->status->name));
                row->setOnTap([this] { common::detach(pickStatus(), QStringLiteral("status")); });
            }
        } else if (key == QLatin1String("task_priority")) {
            row->setText(shared::tr(priority.labelKey));
            row->setOnTap(priorityTap);
        } else if (key == QLatin1String("task_type")) {
            present = t && t->type;
            if (present) row->setText(taskTypeText(t->type->name));
        } else if (key == QLatin1String("task_dates")) {
            bool hasStart = false;
            const QString start = startText(t, locale(), &hasStart);
            QString due;
            QString dueColor = cssColor(AppColors::foreground.s4);
            // The due date is read from the row, while the start comes from the domain task, so a
            // due date can be shown even when there is no domain task.
            if (m_task->dueDate) {
                const QDateTime d = m_task->dueDate->toLocalTime();
                // With a time the text reads like "3 May, 14:30"; without one the year takes the
                // place of the hour. The empty QTime becomes midnight and is not printed.
                due = QLocale(locale()).toString(
                    m_task->hasDueTime ? d : QDateTime(d.date(), QTime()),
                    m_task->hasDueTime ? QStringLiteral("d MMM, HH:mm") : QStringLiteral("d MMM yyyy"));
                dueColor =
                    cssColor(m_task->period() == TaskPeriod::overdue ? AppColors::danger.s2 : AppColors::foreground.s1);
            } else {
                due = shared::tr(QStringLiteral("task_due"));
            }
            auto* dates = new QLabel;
            dates->setWordWrap(true);
            TextStyles::medium.style({.size = 17.5}).applyTo(dates);
            // The four texts go into one arg call, which fills all the places in a single pass, so
            // a "%1" inside a translation is left alone. The dates are escaped because the label
            // reads HTML.
            dates->setText(QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;&nbsp;→&nbsp;&nbsp;"
                                          "<span style=\"color:%3\">%4</span>")
                               .arg(cssColor(hasStart ? AppColors::foreground.s1 : AppColors::foreground.s4),
                                    start.toHtmlEscaped(), dueColor, due.toHtmlEscaped()));
            row->setCustom(dates, start + QStringLiteral(" → ") + due);
        } else if (key == QLatin1String("task_tag_project")) {
            present = t && t->project;
            if (present) row->setText(t->project->name + QStringLiteral(" · ") + t->project->key);
        } else if (key == QLatin1String("task_time_tracked")) {
            present = t.has_value();
            if (present) row->setText(durationText(t->trackedMinutes));
        } else if (key == QLatin1String("task_subtasks")) {
            present = t.has_value();
            if (present) {
                // With 3 of 5 done the translation receives "3" and "5"; a task without subtasks
                // shows a dash and not 0 of 0.
                row->setText(t->subtaskCount != 0
                                 ? shared::tr(QStringLiteral("task_subtasks_done"),
                                              {QString::number(t->subtaskDoneCount), QString::number(t->subtaskCount)})
                                 : QStringLiteral("-"));
            }
        } else if (key == QLatin1String("task_comments")) {
            present = t.has_value();
            if (present) row->setText(QString::number(t->commentCount));
        }
        // The state set here is what FieldsCard uses to place its lines and what the field lookups
        // go by.
        row->setVisible(present);
    }

    // The description.
    const QString description = m_task->description.trimmed();
    // The text is trimmed first, so a description of spaces alone also gets the placeholder and
    // its paler colour.
    m_description->setText(description.isEmpty() ? shared::tr(QStringLiteral("task_no_description")) : description);
    m_description->setStyleSheet(
        cardStyle(qRound(units::r(12))) +
        QStringLiteral("color:%1;")
            .arg(cssColor(description.isEmpty() ? AppColors::foreground.s4 : AppColors::foreground.s1)));
    m_description->setFont(TextStyles::regular.style({.size = 18}).font());
}

void TaskDetailPage::showActivity() {
    // The column is made together with the filter bar and the empty label, so this one test covers
    // all three.
    if (!m_activityColumn) return;
    TaskDetailController* c = controller();
    // The groups change in number: only they are made again.
    while (QLayoutItem* item = m_activityColumn->takeAt(0)) {
        // takeAt only removes the item from the layout. The item must be deleted here, and its
        // widget, still a child of m_activity, needs a deletion of its own. The loop ends when
        // takeAt returns null.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    const QList<TaskActivityGroup> groups = c->activityByDay(locale());
    m_activityEmpty->setVisible(groups.isEmpty());
    // The comments filter has its own words for an empty list; the other two filters share one
    // message.
    m_activityEmpty->setText(shared::tr(c->filter.value() == TaskActivityFilter::comments
                                            ? QStringLiteral("task_no_comments")
                                            : QStringLiteral("task_no_activity")));
    for (const TaskActivityGroup& group : groups) {
        auto* head = new QWidget(m_activity);
        auto* line = new QHBoxLayout(head);
        line->setContentsMargins(0, qRound(units::h(4)), 0, 0);
        line->setSpacing(qRound(units::w(6)));
        auto* label = new QLabel(group.label, head);
        label->setObjectName(QStringLiteral("taskActivityDay"));
        TextStyles::bold.style({.color = AppColors::foreground.s2, .size = 16}).applyTo(label);
        auto* count = new QLabel(QString::number(group.items.size()), head);
        count->setAlignment(Qt::AlignCenter);
        count->setMinimumWidth(qRound(units::h(20)));
        count->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:%2px;padding:1px 6px;")
                                 .arg(cssColor(AppColors::secondary.s2))
                                 .arg(qRound(units::h(9))));
        count->setFont(TextStyles::bold.style({.size = 14}).font());
        line->addWidget(label);
        line->addWidget(count);
        line->addStretch();
        // The day's heading and its entries go into the same column one after another, so the loop
        // at the top can clear them all without going into nested layouts.
        m_activityColumn->addWidget(head);
        for (const TaskActivityViewItem& entry : group.items)
            m_activityColumn->addWidget(new TaskActivityWidget(entry, m_activity));
    }
}

// Gives the rows that have data, in screen order. isHidden asks about the row itself, whereas
// isVisible would also be false while the page or its tab is off the screen.
QStringList TaskDetailPage::fieldKeys() const {
    QStringList keys;
    for (const auto* row : m_fields)
        if (!row->isHidden()) keys << row->labelKey();
    return keys;
}

// An unknown key and a hidden row both give an empty text.
QString TaskDetailPage::fieldText(const QString& key) const {
    for (const auto* row : m_fields)
        if (row->labelKey() == key && !row->isHidden()) return row->valueText();
    return {};
}

// Null has three causes: no row with this key, a hidden row, or a shown row without an action.
QWidget* TaskDetailPage::fieldTapTarget(const QString& key) const {
    for (const auto* row : m_fields)
        if (row->labelKey() == key && !row->isHidden()) return row->tapTarget();
    return nullptr;
}

// The status's own colour wins if it can be read. Otherwise the state decides, and a finished
// status is green while open and grey once closed. An absent or unknown state ends at the last
// grey.
QColor TaskDetailPage::statusColor(const TaskStatusEntity& status) {
    if (auto color = colorFromHexText(status.color)) return *color;
    const QString state = status.state.value_or(QString());
    if (state == QLatin1String("in_progress") || state == QLatin1String("started")) return argb(0xFF1677FF);
    if (state == QLatin1String("done") || state == QLatin1String("completed"))
        return status.isClosed ? argb(0xFF8C8C8C) : argb(0xFF52C41A);
    if (state == QLatin1String("to_do")) return argb(0xFF64748B);
    return argb(0xFF8C8C8C);
}

// Comparing an empty optional with a text is false, so a missing priority falls through to normal,
// as does any text not listed here.
TaskDetailPage::PriorityLook TaskDetailPage::priorityStyle(const std::optional<QString>& priority) {
    if (priority == QLatin1String("urgent")) return {QStringLiteral("task_priority_urgent"), argb(0xFFF5222D)};
    if (priority == QLatin1String("high")) return {QStringLiteral("task_priority_high"), argb(0xFFFA8C16)};
    if (priority == QLatin1String("low")) return {QStringLiteral("task_priority_low"), argb(0xFF8C8C8C)};
    return {QStringLiteral("task_priority_normal"), argb(0xFF1677FF)};
}

// 135 minutes give "2h 15m", 120 give "2h" and 45 give "45m": a part that is zero is left out.
// Zero and negative values give a dash, so the joined text is never empty.
QString TaskDetailPage::durationText(qint64 minutes) {
    if (minutes < 1) return QStringLiteral("-");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    QStringList parts;
    if (hours > 0) parts << QString::number(hours) + u'h';
    if (rest > 0) parts << QString::number(rest) + u'm';
    return parts.join(u' ');
}

QCoro::Task<> TaskDetailPage::pickStatus() {
    TaskDetailController* c = controller();
    // Tested here as well as for the pill, because the status row gets its action whenever the
    // task has a status.
    if (!c->canEdit()) co_return;
    auto alive = common::guard(this);
    // The sheet is given functions and not ready lists, so it can ask again for the options and
    // the marked one when the controller's values change.
    auto* sheet = makeTaskOptionSheet<qint64>(
        shared::tr(QStringLiteral("task_status")),
        [c] {
            QList<TaskOption<qint64>> options;
            for (const TaskStatusEntity& s : c->statuses.value()) {
                // Either the closed flag or the state group is enough for the check icon. The icon
                // tells finished statuses apart and does not mark the current one.
                const bool done =
                    s.isClosed || s.stateGroup == QLatin1String("done") || s.stateGroup == QLatin1String("closed");
                options << TaskOption<qint64>{s.id, taskStatusText(s.name), statusColor(s),
                                              done ? QStringLiteral("check_circle") : QStringLiteral("circle")};
            }
            return options;
        },
        [c]() -> std::optional<qint64> {
            // Without a task or a status there is no current option to mark.
            const auto& t = c->tmsTask();
            return t && t->status ? std::optional(t->status->id) : std::nullopt;
        },
        [this, alive](qint64 id) {
            if (!alive) return;
            // Only the id comes back from the sheet, so the status is looked up in the
            // controller's present list. An id that is no longer there changes nothing.
            for (const TaskStatusEntity& s : controller()->statuses.value()) {
                if (s.id != id) continue;
                common::detach(reportChange(alive, controller()->setStatus(s)),
                               QStringLiteral("changing a task's status"));
                return;
            }
        });
    auto* optionSheet = static_cast<TaskOptionSheetWidget*>(sheet);
    // The statuses are loaded in the background from the controller's start, so the sheet may open
    // before they arrive; it is drawn again when they do.
    optionSheet->redrawOn(c->statuses);
    optionSheet->redrawOn(c->tmsTaskValue);
    // Nothing after this wait touches the page, so no guard is tested here.
    co_await AppRouter::showSheetAny(sheet, {.backgroundColor = QColor(Qt::transparent)});
}

QCoro::Task<> TaskDetailPage::pickPriority() {
    TaskDetailController* c = controller();
    if (!c->canEdit()) co_return;
    auto alive = common::guard(this);
    auto* sheet = makeTaskOptionSheet<TaskPriorityLevel>(
        shared::tr(QStringLiteral("task_priority")),
        [] {
            QList<TaskOption<TaskPriorityLevel>> options;
            // The levels are fixed and listed from the most urgent down, so unlike the statuses
            // there is no list to wait for, and the sheet follows the task alone.
            for (TaskPriorityLevel level : {TaskPriorityLevel::urgent, TaskPriorityLevel::high,
                                            TaskPriorityLevel::normal, TaskPriorityLevel::low}) {
                // Goes through the same text and priorityStyle as the pill, so an option looks
                // just like the pill it will produce.
                const PriorityLook look = priorityStyle(tms_domain::wireText(level));
                options << TaskOption<TaskPriorityLevel>{level, shared::tr(look.labelKey), look.color,
                                                         QStringLiteral("flag")};
            }
            return options;
        },
        [c] { return c->tmsTask() ? tms_domain::taskPriorityLevelFromValue(c->tmsTask()->priority) : std::nullopt; },
        [this, alive](TaskPriorityLevel level) {
            if (!alive) return;
            common::detach(reportChange(alive, controller()->setPriority(level)),
                           QStringLiteral("changing a task's priority"));
        });
    static_cast<TaskOptionSheetWidget*>(sheet)->redrawOn(c->tmsTaskValue);
    co_await AppRouter::showSheetAny(sheet, {.backgroundColor = QColor(Qt::transparent)});
}

QCoro::Task<> TaskDetailPage::pickAssignees() {
    TaskDetailController* c = controller();
    if (!c->tmsTask()) co_return;
    QPointer<TaskDetailPage> alive(this);
    // The sheet starts from the people assigned when it was opened. What it hands back is treated
    // as the whole new list, not as a difference, and setAssignees sends nothing if it holds the
    // same people.
    auto* sheet = new AssigneeSheet(c->tmsTask()->assignees, [this, alive](QList<TmsUserEntity> users) {
        if (!alive) return;
        common::detach(reportChange(alive, controller()->setAssignees(users)),
                       QStringLiteral("changing a task's assignees"));
    });
    co_await AppRouter::showSheetAny(sheet, {.backgroundColor = QColor(Qt::transparent)});
}

// The pointer and the running change are taken by value, so they live in the coroutine until it
// ends. The change thus runs to its end even if the page is closed, and the page is reached only
// through the pointer.
QCoro::Task<> TaskDetailPage::reportChange(QPointer<TaskDetailPage> page, QCoro::Task<bool> change) {
    const bool ok = co_await std::move(change);
    if (page) page->saved(ok);
}

void TaskDetailPage::saved(bool ok) {
    // Success is already visible in the fields. On failure the controller has put the old value
    // back, and the message is shown only if the page is on screen to explain it.
    if (ok || !isVisible()) return;
    AppRouter::showSnackBar(this, shared::tr(QStringLiteral("task_update_failed")), true);
}

}  // namespace presentation
