/*
 * Builds a scrolling page from a header and three cards, and rebuilds a card's rows whenever the
 * matching controller section gets new items. The page creates the controller itself and registers
 * it under a tag made from its own address, so two pages open at once do not share one. Data flows
 * from the controller's sections through follow() into the row builders, while a card's state line
 * can call that section's loader again. Bindings and callbacks hold raw pointers into the
 * controller, so the widgets have to be destroyed before it is removed.
 */
#include "crm/pages/overview/crm_overview_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/overview/crm_overview_controller.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_card_parts.h"
#include "crm/widgets/crm_labels.h"
#include "crm/widgets/crm_task_record.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmActivityEntity;
using crm_domain::CrmMeetingEntity;
using shared::argb;
using shared::MiniAppText;

namespace {

QString hhmm(const common::DateTime& time) { return time.toLocal().toQDateTime().toString(QStringLiteral("HH:mm")); }

QLabel* label(const QString& text, const shared::MiniAppTextStyle& style, QWidget* parent, int maxLines = 1) {
    auto* l = new CrmClampedLabel(text, maxLines, parent);
    style.applyTo(l);
    return l;
}

// Opens an address of the service only when it is one the desktop may open.
void launchChecked(const QString& address) {
    if (!shared::UrlLauncherUtils::isAllowed(QUrl(address))) return;
    common::detach(shared::UrlLauncherUtils::launchBasicUrl(address), QStringLiteral("opening a meeting"));
}

// Done, dimmed and joinable are worked out once from the `now` passed in, so a row keeps its look
// until follow() builds the rows again.
QWidget* meetingRow(const CrmMeetingEntity& meeting, const common::DateTime& now, bool last,
                    const std::function<void()>& onOpen) {
    const bool done = meeting.endsAt.isBefore(now);
    const bool dimmed = done || meeting.isCanceled();
    // The button is offered from ten minutes before the start until the end. For a meeting from
    // 10:00 to 10:30 it appears in rows built just after 9:50 and is gone from rows built after
    // 10:30.
    const bool joinable =
        meeting.onlineMeetingUrl && !meeting.isCanceled() && !done && meeting.startsAt.addSeconds(-600).isBefore(now);
    // The detail line has at most two parts: a state, then the attendees, or the location when
    // nobody is listed. Canceled wins over Done, so a canceled meeting that is already over reads
    // "Canceled · Room 2".
    QStringList detail;
    if (meeting.isCanceled())
        detail << QStringLiteral("Canceled");
    else if (done)
        detail << QStringLiteral("Done");
    QStringList names;
    for (const auto& attendee : meeting.attendees) names << attendee.name;
    if (!names.isEmpty())
        detail << names.join(QStringLiteral(", "));
    else if (!meeting.location.isEmpty())
        detail << meeting.location;

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(10)));
    const QColor ink = dimmed ? argb(0xFF5B6470) : argb(0xFF1F2328);
    auto* times = new QWidget(content);
    // A minimum width rather than a fixed one lines the titles up across rows while still letting
    // a longer text widen the column.
    times->setMinimumWidth(qRound(units::w(46)));
    auto* timeColumn = new QVBoxLayout(times);
    timeColumn->setContentsMargins(0, 0, 0, 0);
    timeColumn->setSpacing(qRound(units::h(2)));
    // Short texts: plain labels as wide as they are.
    const auto plain = [](const QString& text, const shared::MiniAppTextStyle& style, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        style.applyTo(l);
        return l;
    };
    auto* start = plain(meeting.isAllDay ? QStringLiteral("All day") : hhmm(meeting.startsAt),
                        MiniAppText::rowTitle({.color = ink, .size = 13}), times);
    start->setObjectName(QStringLiteral("meetingTime"));
    timeColumn->addWidget(start);
    // An all-day meeting shows no length, since its start label already says it.
    if (!meeting.isAllDay) {
        auto* length = plain(CrmOverviewPage::lengthOf(meeting), MiniAppText::tiny(), times);
        length->setObjectName(QStringLiteral("meetingLength"));
        timeColumn->addWidget(length);
    }
    timeColumn->addStretch();
    row->addWidget(times);
    auto* bar = new QWidget(content);
    bar->setFixedWidth(qRound(units::w(3)));
    // A plain child widget paints its palette's Window colour only with this switched on. Without
    // it the bar would take up space but stay invisible.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, dimmed ? argb(0xFFC5CBD3) : CrmColors::accent);
    bar->setPalette(palette);
    row->addWidget(bar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* title = label(meeting.title, MiniAppText::rowTitle({.color = ink}), content, 2);
    title->setObjectName(QStringLiteral("meetingTitle"));
    // The font is copied, changed and set again because a widget hands out its font as a constant.
    if (meeting.isCanceled()) {
        QFont struck = title->font();
        struck.setStrikeOut(true);
        title->setFont(struck);
    }
    texts->addWidget(title);
    if (!detail.isEmpty()) {
        auto* line = label(detail.join(QStringLiteral(" · ")), MiniAppText::small(), content);
        line->setObjectName(QStringLiteral("meetingDetail"));
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    if (joinable) {
        // The address is copied into the callback. `meeting` refers to an item of a list that may
        // have been replaced by the time the button is pressed.
        auto* button = shared::makeMiniAppTextButton(QStringLiteral("Join"),
                                                     [url = *meeting.onlineMeetingUrl] { launchChecked(url); });
        button->setObjectName(QStringLiteral("meetingJoin"));
        button->setParent(content);
        button->setFixedHeight(qRound(units::h(36)));
        button->setStyleSheet(QStringLiteral("QPushButton{background:#0F7B5F;color:white;border-radius:%1px;"
                                             "padding:0 %2px;}")
                                  .arg(qRound(units::h(10)))
                                  .arg(qRound(units::w(14))));
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    auto* tapRow = new shared::MiniAppRow({.child = content,
                                           .onTap = onOpen,
                                           .isLast = last,
                                           .color = joinable ? std::optional(argb(0xFFF7FBF9)) : std::nullopt});
    tapRow->setObjectName(QStringLiteral("meetingRow"));
    return tapRow;
}

// The task must have a deadline, because it is dereferenced below without a check. loadTasks()
// collects only tasks that have one.
QWidget* taskRow(const crm_domain::TaskEntity& task, const common::DateTime& now, bool last,
                 const std::function<void()>& onOpen) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));
    row->addWidget(shared::makeMiniAppTaskRing(CrmColors::faint, content), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* title = label(task.title, MiniAppText::rowTitle(), content, 2);
    title->setObjectName(QStringLiteral("taskTitle"));
    texts->addWidget(title);
    // The record line is added only when recordLabel() gives a text, so other tasks take one line
    // less.
    if (const auto record = recordLabel(task)) {
        auto* line = label(*record, MiniAppText::small(), content);
        line->setObjectName(QStringLiteral("taskRecord"));
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    const QString due = CrmOverviewPage::dueOf(*task.deadline, now);
    // The style is chosen by comparing the text that dueOf() returns. Changing the wording of
    // "Overdue" or "Today" there without changing it here would give the label the wrong colour
    // and weight.
    const bool overdue = due == QLatin1String("Overdue");
    const bool today = due == QLatin1String("Today");
    auto* when = new QLabel(due, content);
    when->setObjectName(QStringLiteral("taskDue"));
    (today ? MiniAppText::small({.color = argb(0xFF3D4550), .weight = 400})
           : MiniAppText::small({.color = overdue ? CrmColors::alert : argb(0xFFB54708), .weight = 600}))
        .applyTo(when);
    row->addWidget(when, 0, Qt::AlignTop);
    auto* r = new shared::MiniAppRow({.child = content, .onTap = onOpen, .isLast = last});
    r->setObjectName(QStringLiteral("taskRow"));
    return r;
}

// The match is exact and case-sensitive. "document" has no tint of its own and falls through to
// grey together with unknown categories, although activityIcon() does give it an icon.
shared::MiniAppTint activityTint(const QString& category) {
    if (category == QLatin1String("task")) return CrmColors::amber;
    if (category == QLatin1String("chat")) return CrmColors::blue;
    if (category == QLatin1String("note")) return CrmColors::violet;
    if (category == QLatin1String("lifecycle")) return CrmColors::green;
    return CrmColors::grey;
}

shared::IconBuilder activityIcon(const QString& category) {
    if (category == QLatin1String("task")) return shared::AppIcons::taskCheckCircle;
    if (category == QLatin1String("chat")) return shared::AppIcons::messageIcon;
    if (category == QLatin1String("note")) return shared::AppIcons::fileText;
    if (category == QLatin1String("document")) return shared::AppIcons::fileDocument;
    if (category == QLatin1String("lifecycle")) return shared::AppIcons::taskArrowNorthEast;
    return shared::AppIcons::clockIcon;
}

// Unlike the meeting and task rows, this one is given no tap callback.
QWidget* activityRow(const CrmActivityEntity& entry, const common::DateTime& now, bool last) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));
    row->addWidget(
        shared::makeMiniAppTintedIcon(
            {.tint = activityTint(entry.category), .icon = activityIcon(entry.category), .size = 32}, content),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    // Only the language part of the locale name is passed on: "de_DE" becomes "de".
    const QString language = QLocale().name().section(u'_', 0, 0);
    auto* description = label(entry.describedIn(language), MiniAppText::body({.color = argb(0xFF1F2328)}), content, 3);
    description->setObjectName(QStringLiteral("activityText"));
    texts->addWidget(description);
    if (entry.comment) {
        auto* comment = label(*entry.comment, MiniAppText::small(), content, 2);
        QFont italic = comment->font();
        italic.setItalic(true);
        comment->setFont(italic);
        texts->addWidget(comment);
    }
    // Author and record are left out when absent or unnamed. The time is added in every case, so
    // the line is never empty and never starts with a separator.
    QStringList meta;
    if (entry.createdBy && !entry.createdBy->name.isEmpty()) meta << entry.createdBy->name;
    if (entry.record && !entry.record->name.isEmpty()) meta << entry.record->name;
    meta << CrmOverviewPage::whenOf(entry.createdAt, now);
    auto* line = label(meta.join(QStringLiteral(" · ")), MiniAppText::small(), content);
    line->setObjectName(QStringLiteral("activityMeta"));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* r = new shared::MiniAppRow({.child = content, .isLast = last});
    r->setObjectName(QStringLiteral("activityRow"));
    return r;
}

// Keeps a card showing its section: the rows made anew from the items by
// `rowOf`, the count in the title and the state line.
template <class T, class RowOf>
void follow(QObject* owner, const CrmCard& card, CrmCardStateLine* state, CrmOverviewSection<T>& section, RowOf rowOf) {
    // The section is captured by reference and lives in the controller, so the controller has to
    // outlive these bindings. The card, the state line pointer and the row builder are captured by
    // value, because they are used long after follow() has returned.
    const auto fill = [card, state, &section, rowOf] {
        // Old rows are cleared first, since the loop appends one widget for each item and would
        // otherwise repeat those already shown.
        clearCrmCardRows(card);
        const QList<T>& items = section.items.value();
        // A card may come without a count label, hence the check.
        if (card.count) card.count->setText(QString::number(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i)
            card.rows->layout()->addWidget(rowOf(items[i], i + 1 == items.size()));
        // The state line's own callback asks whether there are items, so it has to be refreshed
        // after the items change and not only when loading or error does.
        state->refresh();
    };
    shared::bind<QList<T>>(section.items, owner, [fill](const QList<T>&) { fill(); });
    shared::bind<bool>(section.loading, state, [state](bool) { state->refresh(); });
    shared::bind<bool>(section.error, state, [state](bool) { state->refresh(); });
}

}  // namespace

// Whole minutes, with leftover seconds cut off. 45 minutes gives "45 min", 60 gives "1 h", 90
// gives "1 h 30" and 65 gives "1 h 5", without a leading zero.
QString CrmOverviewPage::lengthOf(const CrmMeetingEntity& meeting) {
    const qint64 minutes = meeting.endsAt.differenceInMicroseconds(meeting.startsAt) / (60 * 1'000'000LL);
    if (minutes < 60) return QStringLiteral("%1 min").arg(minutes);
    const qint64 rest = minutes % 60;
    return rest == 0 ? QStringLiteral("%1 h").arg(minutes / 60) : QStringLiteral("%1 h %2").arg(minutes / 60).arg(rest);
}

// Days are counted by local calendar date, not in spans of 24 hours: an entry from 23:50 read at
// 00:10 says "Yesterday 23:50". Today's entries, and any dated later than `now`, show only the
// clock. Older ones show day and month, with the year added when it differs from the current one.
QString CrmOverviewPage::whenOf(const common::DateTime& time, const common::DateTime& now) {
    const QDateTime local = time.toLocal().toQDateTime();
    const qint64 days = local.date().daysTo(now.toLocal().date());
    const QString clock = local.toString(QStringLiteral("HH:mm"));
    if (days < 1) return clock;
    if (days == 1) return QStringLiteral("Yesterday ") + clock;
    const QLocale locale;
    const bool thisYear = local.date().year() == now.toLocal().date().year();
    return locale.toString(local.date(), thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy")) + u' ' +
           clock;
}

// The order of the checks matters: 23:59 yesterday must come out as "Overdue", so the past is
// tested before the 23:59 rule. A deadline at 23:59 local time is treated as one for the whole
// day, and any other shows its time, such as "17:30". The date itself is not checked, so "Today"
// is right only because loadTasks() leaves out deadlines from tomorrow on.
QString CrmOverviewPage::dueOf(const common::DateTime& deadline, const common::DateTime& now) {
    if (deadline.isBefore(now)) return QStringLiteral("Overdue");
    const common::DateTime local = deadline.toLocal();
    if (local.hour() == 23 && local.minute() == 59) return QStringLiteral("Today");
    return hhmm(deadline);
}

// Some locales write weekday names in lower case, so the first letter is raised: French "lundi, 3
// mars" becomes "Lundi, 3 mars".
QString CrmOverviewPage::dayTitle(const common::DateTime& now) {
    const QLocale locale;
    const QString text = locale.toString(now.toLocal().date(), QStringLiteral("dddd, d MMMM"));
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

CrmOverviewPage::CrmOverviewPage(CrmOverviewPageArgs args, QWidget* parent)
    : QWidget(parent),
      m_args(std::move(args)),
      m_tag(QStringLiteral("crm_overview_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmOverviewPage"));
    // The destructor removes the controller by this same tag, so m_tag must not change during the
    // page's life.
    m_controller = shared::Controllers::put(std::make_unique<CrmOverviewController>(m_args.now), m_tag);
    CrmOverviewController* controller = m_controller;

    auto* header =
        new shared::MiniAppPageHeader({.title = QStringLiteral("Overview"), .subtitle = dayTitle(controller->now())});
    header->setObjectName(QStringLiteral("crmOverviewHeader"));

    // The callback is looked up in m_args at the moment of the tap. If none was given, the tap
    // does nothing.
    const auto openMeetings = [this] {
        if (m_args.onOpenMeetings) m_args.onOpenMeetings();
    };
    const auto openTasks = [this] {
        if (m_args.onOpenTasks) m_args.onOpenTasks();
    };

    CrmCard meetings = makeCrmCard(QStringLiteral("My meetings today"), openMeetings);
    meetings.card->setObjectName(QStringLiteral("crmMeetingsCard"));
    // The first lambda tells the state line whether there are rows to show. The last one reloads
    // this section alone, leaving the other two cards as they are.
    auto* meetingsState = new CrmCardStateLine(
        controller->meetings.loading, controller->meetings.error,
        [controller] { return !controller->meetings.items.isEmpty(); }, QStringLiteral("No meetings today"),
        [controller] { common::detach(controller->loadMeetings(), QStringLiteral("loading the meetings")); });
    // The position counts the widgets makeCrmCard() has already put into the body, so a change to
    // the card's layout there also moves this line.
    meetings.body->insertWidget(1, meetingsState);
    m_meetings = meetings.card;

    CrmCard tasks = makeCrmCard(QStringLiteral("My tasks today"), openTasks);
    tasks.card->setObjectName(QStringLiteral("crmTasksCard"));
    auto* tasksState = new CrmCardStateLine(
        controller->tasks.loading, controller->tasks.error, [controller] { return !controller->tasks.items.isEmpty(); },
        QStringLiteral("Nothing due today"),
        [controller] { common::detach(controller->loadTasks(), QStringLiteral("loading the tasks")); });
    tasks.body->insertWidget(1, tasksState);
    m_tasks = tasks.card;

    // This card is made with an empty open callback, as the page arguments used here offer no
    // target for activity.
    CrmCard activity = makeCrmCard(QStringLiteral("Recent activity"), {});
    activity.card->setObjectName(QStringLiteral("crmActivityCard"));
    auto* activityState = new CrmCardStateLine(
        controller->activity.loading, controller->activity.error,
        [controller] { return !controller->activity.items.isEmpty(); }, QStringLiteral("Nothing happened yet"),
        [controller] { common::detach(controller->loadActivity(), QStringLiteral("loading the activity")); });
    activity.body->insertWidget(2, activityState);
    m_activity = activity.card;

    auto* page = new shared::MiniAppScrollPage({header, m_meetings, m_tasks, m_activity}, 16, 1, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);

    // Following starts once the card and its state line both exist, because the fill step writes
    // to both. The row lambdas ask the controller for the time on every rebuild, so labels such as
    // "Done" or "Overdue" are judged at that moment and not at the time the page was opened.
    follow(this, meetings, meetingsState, controller->meetings,
           [controller, openMeetings](const CrmMeetingEntity& m, bool last) {
               return meetingRow(m, controller->now(), last, openMeetings);
           });
    follow(this, tasks, tasksState, controller->tasks,
           [controller, openTasks](const crm_domain::TaskEntity& t, bool last) {
               return taskRow(t, controller->now(), last, openTasks);
           });
    follow(this, activity, activityState, controller->activity,
           [controller](const CrmActivityEntity& e, bool last) { return activityRow(e, controller->now(), last); });
}

// Leaving the children to Qt would be too late: its base destructor deletes them after this body
// has run, when the controller is already removed and their pointers to it dangle.
CrmOverviewPage::~CrmOverviewPage() {
    // The cards and their bindings go before the values they follow.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
    shared::Controllers::remove<CrmOverviewController>(m_tag);
}

}  // namespace crm
