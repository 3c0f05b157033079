/*
 * Turns task and project values into what the screens show: colours, translation keys, icon names,
 * icons and dates. The style functions return keys and names instead of finished texts and icons,
 * and the caller passes them on to shared::tr and taskIcon. An icon name therefore has to exist in
 * the table of taskIcon, where an unknown one becomes a folder. Names and colours that come as
 * free text are matched against fixed tables, each with its own answer for text it does not know.
 */
#include "presentation/tasks/task_styles.h"

#include <QHash>
#include <QLocale>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"

namespace presentation {

using shared::AppIcons;
using shared::IconArgs;

namespace {

// Takes the colours as 0xAARRGGBB in the order light, dark, accent; the alpha byte has to be
// given, as fromRgba would make a colour without it transparent.
TaskColors triple(QRgb light, QRgb dark, QRgb accent) {
    return {QColor::fromRgba(light), QColor::fromRgba(dark), QColor::fromRgba(accent)};
}

// Read at each call instead of being kept, so dates follow a change of language at once.
QLocale interfaceLocale() { return QLocale(shared::Translations::instance().locale().value()); }

}  // namespace

TaskColors TaskPriorityStyle::colors(TaskPriority priority) {
    switch (priority) {
        case TaskPriority::high: return triple(0xFFFFEDD5, 0xFFC2410C, 0xFFF97316);
        case TaskPriority::normal: return triple(0xFFFFF6DB, 0xFF7A5600, 0xFFE5A500);
        case TaskPriority::low: return triple(0xFFF1F5F9, 0xFF5B6675, 0xFF8A95A4);
    }
    // Reached only by a value outside the enum. The switch has no default, which lets the compiler
    // warn when a new priority lacks its colours.
    return {};
}

// The key is built from the plain name, so high gives task_priority_high. Changing a name in
// taskPriorityName changes the translation key with it.
QString TaskPriorityStyle::labelKey(TaskPriority priority) {
    return QStringLiteral("task_priority_") + taskPriorityName(priority);
}

// A separate choice from colors(): high repeats the dark colour there and low the accent, but
// normal is 0xFF2F6FED here against an accent of 0xFFE5A500 there.
QColor TaskPriorityStyle::flagColor(TaskPriority priority) {
    switch (priority) {
        case TaskPriority::high: return QColor::fromRgba(0xFFC2410C);
        case TaskPriority::normal: return QColor::fromRgba(0xFF2F6FED);
        case TaskPriority::low: return QColor::fromRgba(0xFF8A95A4);
    }
    return {};
}

// The round mark in the task row does not use these; paintStatusMark sets its own colours, so a
// new shade has to be considered in both places.
TaskColors TaskStatusStyle::colors(TaskStatus status) {
    switch (status) {
        case TaskStatus::todo: return triple(0xFFEAF0FD, 0xFF1D4FB8, 0xFF2F6FED);
        case TaskStatus::inProgress: return triple(0xFFE6F2F0, 0xFF115E59, 0xFF0F766E);
        case TaskStatus::inReview: return triple(0xFFFFEDD5, 0xFFC2410C, 0xFFF97316);
    }
    return {};
}

// Written out in full because the keys use underscores where the enum names do not: inProgress
// becomes task_status_in_progress.
QString TaskStatusStyle::labelKey(TaskStatus status) {
    switch (status) {
        case TaskStatus::todo: return QStringLiteral("task_status_todo");
        case TaskStatus::inProgress: return QStringLiteral("task_status_in_progress");
        case TaskStatus::inReview: return QStringLiteral("task_status_in_review");
    }
    return {};
}

namespace {

// The built-in English name, compared without case, and the key of its text.
QString builtInText(const QString& serviceName, std::initializer_list<std::pair<const char*, const char*>> names) {
    // Only the comparison uses the trimmed name. " in progress " finds "In progress" and is
    // translated, while a name that is not in the list comes back exactly as given, spaces
    // included.
    const QString name = serviceName.trimmed();
    for (const auto& [english, key] : names)
        if (name.compare(QLatin1String(english), Qt::CaseInsensitive) == 0) return shared::tr(QString::fromLatin1(key));
    return serviceName;
}

}  // namespace

// Works on the service's display name, not on TaskStatus, and so also covers done, cancelled and
// blocked, for which the enum switches here have no case. A custom status name is shown
// untranslated.
QString taskStatusText(const QString& serviceName) {
    return builtInText(serviceName, {{"To do", "task_status_todo"},
                                     {"In progress", "task_status_in_progress"},
                                     {"In review", "task_status_in_review"},
                                     {"Done", "task_status_done"},
                                     {"Cancelled", "task_status_cancelled"},
                                     {"Blocked", "task_blocked"}});
}

// Follows the same rule as the status names: the five listed types are translated in any letter
// case, and a custom type keeps its own name.
QString taskTypeText(const QString& serviceName) {
    return builtInText(serviceName, {{"Task", "task_type_task"},
                                     {"Bug", "task_type_bug"},
                                     {"Feature", "task_type_feature"},
                                     {"Story", "task_type_story"},
                                     {"Epic", "task_type_epic"}});
}

// The row passes each of these through shared::tr, including the two short literals that do not
// have the form of the other keys.
QString TaskSourceStyle::tagKey(TaskSource source) {
    switch (source) {
        case TaskSource::personal: return QStringLiteral("task_source_personal");
        case TaskSource::crm: return QStringLiteral("CRM");
        case TaskSource::hrm: return QStringLiteral("HRM");
        case TaskSource::project: return QStringLiteral("task_tag_project");
    }
    return {};
}

QColor TaskSourceStyle::tagColor(TaskSource source) {
    switch (source) {
        case TaskSource::personal: return QColor::fromRgba(0xFF5B21B6);
        case TaskSource::crm: return QColor::fromRgba(0xFF1D4FB8);
        case TaskSource::hrm: return QColor::fromRgba(0xFF9D174D);
        case TaskSource::project: return QColor::fromRgba(0xFF115E59);
    }
    return {};
}

QColor TaskSourceStyle::tagBackground(TaskSource source) {
    switch (source) {
        case TaskSource::personal: return QColor::fromRgba(0xFFF4EFFE);
        case TaskSource::crm: return QColor::fromRgba(0xFFEAF0FD);
        case TaskSource::hrm: return QColor::fromRgba(0xFFFDEEF5);
        case TaskSource::project: return QColor::fromRgba(0xFFE6F2F0);
    }
    return {};
}

QString TaskSourceStyle::tagIconName(TaskSource source) {
    switch (source) {
        case TaskSource::personal: return QStringLiteral("person");
        case TaskSource::crm: return QStringLiteral("two_people");
        case TaskSource::hrm: return QStringLiteral("briefcase");
        case TaskSource::project: return QStringLiteral("folder");
    }
    // Unlike the colours and keys, which fall back to an empty value, an icon name always has a
    // drawable answer.
    return QStringLiteral("folder");
}

// Accepts six hex digits with or without a hash: "#1677FF" becomes 0xFF1677FF, fully opaque. The
// short form "#FFF" and forms with an alpha pair fail the length test and give nullopt, as does a
// missing text.
std::optional<QColor> colorFromHexText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString digits = *text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0) digits.remove(hash, 1);
    if (digits.size() != 6) return std::nullopt;
    for (const QChar c : digits) {
        // toUInt returns 0 for text it cannot read, which would turn into solid black, so each
        // character is checked first and the conversion below needs no success flag.
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex) return std::nullopt;
    }
    return QColor::fromRgba(0xFF000000u | digits.toUInt(nullptr, 16));
}

// The icon's own colour goes first. If it is missing or malformed, the project's named colour is
// tried: an icon colour of "#FFF" with the project colour "red" gives 0xFFF5222D. With neither,
// the caller gets nullopt and has to choose a colour itself.
std::optional<QColor> ProjectListStyle::accent(const tms_domain::ProjectEntity& project) {
    if (project.icon) {
        if (auto color = colorFromHexText(project.icon->color)) return color;
    }
    static const QHash<QString, QRgb> named = {
        {QStringLiteral("blue"), 0xFF1677FF},   {QStringLiteral("geekblue"), 0xFF2F54EB},
        {QStringLiteral("purple"), 0xFF722ED1}, {QStringLiteral("magenta"), 0xFFEB2F96},
        {QStringLiteral("red"), 0xFFF5222D},    {QStringLiteral("volcano"), 0xFFFA541C},
        {QStringLiteral("orange"), 0xFFFA8C16}, {QStringLiteral("gold"), 0xFFFAAD14},
        {QStringLiteral("lime"), 0xFFA0D911},   {QStringLiteral("green"), 0xFF52C41A},
        {QStringLiteral("cyan"), 0xFF13C2C2}};
    if (!project.color) return std::nullopt;
    // The lookup is exact, so "Blue" with a capital finds nothing.
    const auto it = named.constFind(*project.color);
    if (it == named.constEnd()) return std::nullopt;
    return QColor::fromRgba(*it);
}

// Translates the service's icon names into those of taskIcon; several may share one picture, as
// bed-double and bed do. Each value on the right has to be a name in the table of taskIcon.
QString ProjectListStyle::iconName(const tms_domain::ProjectEntity& project) {
    static const QHash<QString, QString> icons = {{QStringLiteral("wrench"), QStringLiteral("wrench")},
                                                  {QStringLiteral("wallet"), QStringLiteral("wallet")},
                                                  {QStringLiteral("bed-double"), QStringLiteral("bed")},
                                                  {QStringLiteral("bed"), QStringLiteral("bed")},
                                                  {QStringLiteral("heart-pulse"), QStringLiteral("heart_monitor")},
                                                  {QStringLiteral("heart"), QStringLiteral("heart_monitor")},
                                                  {QStringLiteral("utensils"), QStringLiteral("restaurant")},
                                                  {QStringLiteral("briefcase"), QStringLiteral("briefcase")},
                                                  {QStringLiteral("tarvik"), QStringLiteral("launch")},
                                                  {QStringLiteral("code"), QStringLiteral("code")},
                                                  {QStringLiteral("users"), QStringLiteral("group")},
                                                  {QStringLiteral("shopping-cart"), QStringLiteral("cart")},
                                                  {QStringLiteral("calendar"), QStringLiteral("calendar_month")},
                                                  {QStringLiteral("star"), QStringLiteral("star")}};
    if (!project.icon) return QStringLiteral("folder");
    // A name outside the table gets the same folder as a project without an icon.
    return icons.value(project.icon->name, QStringLiteral("folder"));
}

// Looks up the function that builds the named icon and calls it with this colour and size. The
// table holds plain function pointers and is built once, on the first call; the icon itself is
// made anew each time.
shared::VectorIcon taskIcon(const QString& name, const QColor& color, qreal size) {
    using Builder = shared::VectorIcon (*)(const IconArgs&);
    static const QHash<QString, Builder> builders = {
        {QStringLiteral("today"), &AppIcons::taskToday},
        {QStringLiteral("calendar_month"), &AppIcons::taskCalendarMonth},
        {QStringLiteral("inbox"), &AppIcons::taskInbox},
        {QStringLiteral("flag"), &AppIcons::taskFlag},
        {QStringLiteral("flag_filled"), &AppIcons::taskFlagFilled},
        {QStringLiteral("alarm"), &AppIcons::taskAlarm},
        {QStringLiteral("event_busy"), &AppIcons::taskEventBusy},
        {QStringLiteral("folder"), &AppIcons::taskFolder},
        {QStringLiteral("person"), &AppIcons::taskPerson},
        {QStringLiteral("two_people"), &AppIcons::taskTwoPeople},
        {QStringLiteral("briefcase"), &AppIcons::taskBriefcase},
        {QStringLiteral("wrench"), &AppIcons::taskWrench},
        {QStringLiteral("wallet"), &AppIcons::taskWallet},
        {QStringLiteral("bed"), &AppIcons::taskBed},
        {QStringLiteral("heart_monitor"), &AppIcons::taskHeartMonitor},
        {QStringLiteral("restaurant"), &AppIcons::taskRestaurant},
        {QStringLiteral("launch"), &AppIcons::taskLaunch},
        {QStringLiteral("code"), &AppIcons::taskCode},
        {QStringLiteral("group"), &AppIcons::taskGroup},
        {QStringLiteral("cart"), &AppIcons::taskCart},
        {QStringLiteral("star"), &AppIcons::taskStar},
        {QStringLiteral("plus"), &AppIcons::taskPlus},
        {QStringLiteral("pencil"), &AppIcons::taskPencil},
        {QStringLiteral("comment"), &AppIcons::taskComment},
        {QStringLiteral("check"), &AppIcons::taskCheck},
        {QStringLiteral("check_circle"), &AppIcons::taskCheckCircle},
        {QStringLiteral("circle"), &AppIcons::taskCircle},
        {QStringLiteral("close"), &AppIcons::taskClose},
        {QStringLiteral("open_in_new"), &AppIcons::taskOpenInNew},
        {QStringLiteral("chevron_down"), &AppIcons::taskChevronDown},
        {QStringLiteral("timer"), &AppIcons::taskTimer},
        {QStringLiteral("tree"), &AppIcons::taskTree},
        {QStringLiteral("category"), &AppIcons::taskCategory},
        {QStringLiteral("radio"), &AppIcons::taskRadio},
        {QStringLiteral("globe"), &AppIcons::taskGlobe},
        {QStringLiteral("lock"), &AppIcons::taskLock},
        {QStringLiteral("tag"), &AppIcons::taskTag},
        {QStringLiteral("arrow_north_east"), &AppIcons::taskArrowNorthEast},
        {QStringLiteral("arrow_right"), &AppIcons::taskArrowRight},
        {QStringLiteral("refresh"), &AppIcons::taskRefresh},
        {QStringLiteral("calendar"), &AppIcons::taskCalendar},
        {QStringLiteral("search"), &AppIcons::taskSearch},
        {QStringLiteral("done_all"), &AppIcons::taskDoneAll},
        {QStringLiteral("clock"), &AppIcons::taskClock}};
    // An unknown or misspelt name shows a folder and raises no error, so a wrong name is noticed
    // only on the screen.
    const Builder build = builders.value(name, &AppIcons::taskFolder);
    return build({.color = color, .width = size});
}

// Formats the date as it stands, so a caller that starts from a QDateTime converts it to local
// time first, as taskDueLook does. Month and day names come in the interface language, not that of
// the system.
QString taskDateText(const QDate& date, const QString& pattern) { return interfaceLocale().toString(date, pattern); }

// Converts to local time itself, so a UTC time can be passed directly.
QString taskDateTimeText(const QDateTime& time, const QString& pattern) {
    return interfaceLocale().toString(time.toLocalTime(), pattern);
}

}  // namespace presentation
