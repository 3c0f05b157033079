/*
 * Turns the activity feed's enums into qualified names, labels and colours, decides whether a feed
 * item passes a filter, and builds a fixed list of sample items. The qualified names come from
 * tables indexed by the enumerator's integer value, while labels and colours go through switches
 * that don't depend on enumerator order. In an item, source and kind steer label, colour and
 * filtering, and the detail fields carry a call history, a message thread or an app record.
 * Nothing here keeps mutable state between calls, so the functions can be called in any order.
 */
#include "presentation/activity/activity_view_item.h"

#include "shared/framework/translations.h"

namespace presentation {

namespace activity_view_item_parts {

// Builds "Type.name" by using the enumerator's integer value as a position in the table. With
// ActivityKind, value 2 picks "call" and gives "ActivityKind.call". N is deduced from the table
// but the index isn't compared with it, so callers must pass a value from 0 to N-1. The table must
// list names in enumerator order: a new enumerator in the middle needs its name at the same
// position, or the later values come out under the wrong name.
template <size_t N>
QString enumText(const char* type, const char* const (&names)[N], int index) {
    return QLatin1String(type) + u'.' + QLatin1String(names[index]);
}

// Uses fromRgba because the plain QColor(QRgb) constructor ignores the alpha byte. Values are
// written as 0xAARRGGBB, so 0xFFC9372C becomes alpha 255, red 201, green 55, blue 44. A value
// written without the leading FF would come out fully transparent.
QColor colorOf(QRgb value) { return QColor::fromRgba(value); }

// The braces fill the view item by position, so the arguments must stay in the order its fields
// are declared. The sample entries that were missed or not answered leave out the duration, and
// those that connected pass one such as "6 min". Both texts are display strings and aren't parsed
// here.
CallLogViewItem callLog(CallLogType type, bool video, const char* when, const char* duration = "") {
    return {type, video, QString::fromUtf8(when), QString::fromUtf8(duration)};
}

}  // namespace activity_view_item_parts

// The table is static, so it is built once and shared by later calls; the returned QString is a
// new one each time.
QString toString(ActivitySource value) {
    using namespace activity_view_item_parts;
    static const char* const names[] = {"call", "chat", "crm", "tms", "hrm", "calendar"};
    return enumText("ActivitySource", names, int(value));
}
// Ten names for ten positions, 0 to 9. The kinds are also handled in activityKindColor, so a new
// kind needs both a name here and a case there.
QString toString(ActivityKind value) {
    using namespace activity_view_item_parts;
    static const char* const names[] = {"missedCall", "missedVideo", "call",        "noAnswer", "mention",
                                        "reply",      "invite",      "stageChange", "won",      "application"};
    return enumText("ActivityKind", names, int(value));
}
QString toString(ActivityFilter value) {
    using namespace activity_view_item_parts;
    static const char* const names[] = {"all", "calls", "mentions", "apps"};
    return enumText("ActivityFilter", names, int(value));
}
QString toString(ActivityPeriod value) {
    using namespace activity_view_item_parts;
    static const char* const names[] = {"today", "yesterday", "thisWeek"};
    return enumText("ActivityPeriod", names, int(value));
}
QString toString(ActivityAction value) {
    using namespace activity_view_item_parts;
    static const char* const names[] = {"openOpportunity",   "message", "openTask",  "reviewApplication",
                                        "scheduleInterview", "accept",  "tentative", "decline"};
    return enumText("ActivityAction", names, int(value));
}
QString toString(CallLogType value) {
    using namespace activity_view_item_parts;
    static const char* const names[] = {"missed", "noAnswer", "incoming", "outgoing"};
    return enumText("CallLogType", names, int(value));
}

// Three sources go through the translation lookup, and the three app abbreviations are fixed text
// that reads the same in every language. The switch has no default, which lets a compiler with
// switch warnings on point out an enumerator that was added without a label.
QString activitySourceLabel(ActivitySource source) {
    switch (source) {
        case ActivitySource::call: return shared::tr(QStringLiteral("activity_tag_call"));
        case ActivitySource::chat: return shared::tr(QStringLiteral("chat"));
        case ActivitySource::crm: return QStringLiteral("CRM");
        case ActivitySource::tms: return QStringLiteral("TMS");
        case ActivitySource::hrm: return QStringLiteral("HRM");
        case ActivitySource::calendar: return shared::tr(QStringLiteral("calendar"));
    }
    // Reached just when the value matches no case, for example an integer cast to the enum. The
    // result is then a null QString.
    return {};
}

// Several kinds share a colour on purpose of grouping: both missed kinds are red, a connected call
// and a won deal are green, no answer and a stage change are blue, a mention and an invite are
// purple. Changing one shared value therefore recolours both kinds in its group.
QColor activityKindColor(ActivityKind kind) {
    using namespace activity_view_item_parts;
    switch (kind) {
        case ActivityKind::missedCall:
        case ActivityKind::missedVideo: return colorOf(0xFFC9372C);
        case ActivityKind::call:
        case ActivityKind::won: return colorOf(0xFF1F9D55);
        case ActivityKind::noAnswer:
        case ActivityKind::stageChange: return colorOf(0xFF2F6FED);
        case ActivityKind::mention:
        case ActivityKind::invite: return colorOf(0xFF7C3AED);
        case ActivityKind::reply: return colorOf(0xFF0F7B5F);
        case ActivityKind::application: return colorOf(0xFFDB2777);
    }
    // A value outside the cases gives a default-constructed QColor, for which isValid() is false,
    // so a caller can tell it from a real colour.
    return {};
}

// The filters look at different fields: calls and apps test the source, mentions tests the kind.
// They are therefore not exclusive by construction; an item from an app source with kind mention
// would pass both mentions and apps. In the sample list they happen to split cleanly: four items
// pass calls, two pass mentions and five pass apps, which adds up to the eleven that pass all.
bool ActivityViewItem::matches(ActivityFilter filter) const {
    switch (filter) {
        case ActivityFilter::all: return true;
        case ActivityFilter::calls: return source == ActivitySource::call;
        // A reply counts as a mention here, so sample item r1 is found under this filter although
        // nobody is mentioned in it.
        case ActivityFilter::mentions: return kind == ActivityKind::mention || kind == ActivityKind::reply;
        // Defined by exclusion, so a newly added source lands under apps unless it is ruled out
        // here. The calendar counts as an app: sample item i1 passes.
        case ActivityFilter::apps: return source != ActivitySource::call && source != ActivitySource::chat;
    }
    // An unknown filter value matches nothing rather than everything.
    return false;
}

// Returns a newly built list on each call, so a caller may change its copy freely. Items are
// appended newest first, from today 11:06 down to Monday, and grouped by period. Nothing sorts
// them afterwards, so a new item has to be inserted at its right place.
QList<ActivityViewItem> sampleActivity() {
    using namespace activity_view_item_parts;
    using S = ActivitySource;
    using K = ActivityKind;
    using P = ActivityPeriod;
    using A = ActivityAction;
    using T = CallLogType;
    // Named once so that a person keeps the same colour across items. Some are shared more widely:
    // item h1 uses the colour of item c2, so editing that value changes both.
    const QColor mira = colorOf(0xFF2F6FED), dorin = colorOf(0xFF7C3AED), ilka = colorOf(0xFFDB2777),
                 teo = colorOf(0xFF0F7B5F), sales = colorOf(0xFF1D4FB8), vera = colorOf(0xFFB54708),
                 nadia = colorOf(0xFF9D174D), paul = colorOf(0xFF3D4550);
    QList<ActivityViewItem> items;
    // Designated initialisers must follow the declaration order of the fields, and a field left
    // out keeps the struct's own default. The count of 4 is typed by hand and has to agree with
    // the title and with the four missed entries in calls; the two older entries are earlier
    // history and aren't counted.
    items << ActivityViewItem{
        .id = "c1",
        .source = S::call,
        .kind = K::missedCall,
        .period = P::today,
        .time = "11:06",
        .title = "4 missed calls from Mira Castellan",
        .subtitle = QString::fromUtf8("Last at 11:06 · Voice"),
        .person = "Mira Castellan",
        .initials = "MC",
        .color = mira,
        .count = 4,
        .unread = true,
        .calls = {callLog(T::missed, false, "Today 11:06"), callLog(T::missed, false, "Today 11:05"),
                  callLog(T::missed, false, "Today 11:04"), callLog(T::missed, false, "Today 11:01"),
                  callLog(T::outgoing, false, "Yesterday 17:42", "6 min"),
                  callLog(T::incoming, true, "Mon 10:15", "24 min")}};
    // Chat items fill conversation and thread instead of calls. The last flag in a message is true
    // for the one the activity is about: its time, 10:41, equals the item's time, and the earlier
    // message at 10:32 is context.
    items << ActivityViewItem{
        .id = "m1",
        .source = S::chat,
        .kind = K::mention,
        .period = P::today,
        .time = "10:41",
        .title = "Dorin Vale mentioned you in #launch-room",
        .subtitle = "@Ana can you confirm the pricing slide before noon?",
        .person = "Dorin Vale",
        .initials = "DV",
        .color = dorin,
        .unread = true,
        .conversation = "#launch-room",
        .thread = {
            {"TR", teo, "Teo Ruske", "10:32", "The deck is in the shared folder, last version from today.", false},
            {"DV", dorin, "Dorin Vale", "10:41",
             "@Ana can you confirm the pricing slide before noon? Legal wants a last look.", true}}};
    // A missed video call has its own kind, and the first log entry repeats that with video set to
    // true. The history may mix both types, as the older voice call shows.
    items << ActivityViewItem{
        .id = "c2",
        .source = S::call,
        .kind = K::missedVideo,
        .period = P::today,
        .time = "10:20",
        .title = "Missed video call from Ilka Bran",
        .subtitle = QString::fromUtf8("Video · rang for 32 s"),
        .person = "Ilka Bran",
        .initials = "IB",
        .color = ilka,
        .unread = true,
        .calls = {callLog(T::missed, true, "Today 10:20"), callLog(T::incoming, false, "Tue 16:05", "3 min")}};
    // A connected call that leaves unread unset. The 12 min in the subtitle repeats the duration
    // of the first log entry, so the two must be edited together.
    items << ActivityViewItem{.id = "c3",
                              .source = S::call,
                              .kind = K::call,
                              .period = P::today,
                              .time = "09:40",
                              .title = "Call with Teo Ruske",
                              .subtitle = QString::fromUtf8("Incoming · 12 min"),
                              .person = "Teo Ruske",
                              .initials = "TR",
                              .color = teo,
                              .calls = {callLog(T::incoming, false, "Today 09:40", "12 min"),
                                        callLog(T::outgoing, false, "Mon 14:22", "4 min")}};
    // Items from app sources carry a record. This one has no change, since an invitation moves
    // nothing from one state to another, and its actions are the three possible answers.
    items << ActivityViewItem{
        .id = "i1",
        .source = S::calendar,
        .kind = K::invite,
        .period = P::today,
        .time = "09:12",
        .title = "Vera Lind invited you to Q3 roadmap review",
        .subtitle = QString::fromUtf8("Thu 19 Jun · 14:00–15:00 · 6 guests"),
        .person = "Vera Lind",
        .initials = "VL",
        .color = vera,
        .unread = true,
        .record = ActivityRecordViewItem{
            .reference = QString::fromUtf8("Thursday, 19 June · 14:00–15:00"),
            .title = "Q3 roadmap review",
            .body = "Vera invited you to agree on the three bets for the next quarter and who owns each one.",
            .fields =
                {{"Organizer", "Vera Lind"}, {"Guests", "6 people"}, {"Where", "Room Orion"}, {"Calendar", "Product"}},
            .actions = {A::accept, A::tentative, A::decline}}};
    // A direct chat, so conversation holds a person's name where item m1 holds a channel name.
    items << ActivityViewItem{
        .id = "r1",
        .source = S::chat,
        .kind = K::reply,
        .period = P::yesterday,
        .time = "18:02",
        .title = "Paul Weiss replied to your message",
        .subtitle = "Sounds good, I will send the contract tonight.",
        .person = "Paul Weiss",
        .initials = "PW",
        .color = paul,
        .conversation = "Paul Weiss",
        .thread = {{"AP", teo, "You", "17:55", "Can we close the supplier contract this week?", false},
                   {"PW", paul, "Paul Weiss", "18:02", "Sounds good, I will send the contract tonight.", true}}};
    items << ActivityViewItem{
        .id = "c4",
        .source = S::call,
        .kind = K::noAnswer,
        .period = P::yesterday,
        .time = "16:30",
        .title = "Nadia Roth did not answer",
        .subtitle = QString::fromUtf8("Outgoing · no answer"),
        .person = "Nadia Roth",
        .initials = "NR",
        .color = nadia,
        .calls = {callLog(T::noAnswer, false, "Yesterday 16:30"), callLog(T::missed, true, "Today 10:20")}};
    // The change reads as field, old value, new value: Stage went from New to Negotiation. The new
    // value has to agree with the title.
    items << ActivityViewItem{.id = "o1",
                              .source = S::crm,
                              .kind = K::stageChange,
                              .period = P::yesterday,
                              .time = "13:15",
                              .title = "Sales team moved Northwind renewal to Negotiation",
                              .subtitle = QString::fromUtf8("OP20417 · Northwind renewal"),
                              .person = "Sales team",
                              .initials = "ST",
                              .color = sales,
                              .unread = true,
                              .record = ActivityRecordViewItem{
                                  .reference = "OP20417",
                                  .title = "Northwind renewal",
                                  .body = "Mira moved the opportunity after the buyer accepted the revised terms.",
                                  .change = ActivityChange{"Stage", "New", "Negotiation"},
                                  .fields = {{"Amount", QString::fromUtf8("€48,500.00")},
                                             {"Owner", "Mira Castellan"},
                                             {"Contact", "Jon Hale"},
                                             {"Expected close", "30 June"}},
                                  .actions = {A::openOpportunity, A::message}}};
    // For the thisWeek period the time field holds a weekday instead of a clock time, so it can't
    // be parsed or compared as one.
    items << ActivityViewItem{
        .id = "h1",
        .source = S::hrm,
        .kind = K::application,
        .period = P::thisWeek,
        .time = "Tue",
        .title = "Lena Ortiz applied for Senior Designer",
        .subtitle = "Applied through the careers page",
        .person = "Lena Ortiz",
        .initials = "LO",
        .color = ilka,
        .unread = true,
        .record = ActivityRecordViewItem{
            .reference = QString::fromUtf8("Senior Designer · Product design"),
            .title = "Lena Ortiz",
            .body = "Seven years of product design, most recently on a payments app.",
            .fields = {{"Stage", "New"}, {"Source", "Careers page"}, {"Location", "Remote"}, {"Applied", "Tuesday"}},
            .actions = {A::reviewApplication, A::scheduleInterview}}};
    // The same kind as item o1 but from another source, so the two share a colour while their
    // labels differ. It shows that kind alone doesn't tell which app an item came from.
    items << ActivityViewItem{
        .id = "t1",
        .source = S::tms,
        .kind = K::stageChange,
        .period = P::thisWeek,
        .time = "Mon",
        .title = "A task's status changed",
        .subtitle = "Export invoices to CSV · T-214",
        .person = "Teo Ruske",
        .initials = "TR",
        .color = teo,
        .record = ActivityRecordViewItem{
            .reference = QString::fromUtf8("T-214 · Billing"),
            .title = "Export invoices to CSV",
            .body = "Teo moved the task forward and asked for a review.",
            .change = ActivityChange{"Status", "In progress", "In review"},
            .fields = {{"Assignee", "Teo Ruske"}, {"Due", "Friday"}, {"Project", "Billing"}, {"Priority", "High"}},
            .actions = {A::openTask}}};
    // Winning is a kind of its own, so this item gets the green of a connected call although its
    // record still describes a stage change like that of o1.
    items << ActivityViewItem{
        .id = "o2",
        .source = S::crm,
        .kind = K::won,
        .period = P::thisWeek,
        .time = "Mon",
        .title = "Mira Castellan won Fabrikam expansion",
        .subtitle = QString::fromUtf8("Won · €120,000.00"),
        .person = "Mira Castellan",
        .initials = "MC",
        .color = mira,
        .record = ActivityRecordViewItem{.reference = "OP20388",
                                         .title = "Fabrikam expansion",
                                         .body = "Mira closed the opportunity as won after the board signed.",
                                         .change = ActivityChange{"Stage", "Negotiation", "Won"},
                                         .fields = {{"Amount", QString::fromUtf8("€120,000.00")},
                                                    {"Owner", "Mira Castellan"},
                                                    {"Contact", "Ada Kern"},
                                                    {"Closed", "Monday"}},
                                         .actions = {A::openOpportunity}}};
    return items;
}

}  // namespace presentation
