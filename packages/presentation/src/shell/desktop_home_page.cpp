/*
 * Builds the desktop home page from the sample day: a header with date, greeting and ask bar, then
 * cards for tasks, chats, meetings, a review and goals. The constructor creates every widget once;
 * afterwards refresh rewrites the texts that depend on time and user, showNextUp folds or unfolds
 * the task list, and relayout moves the two card columns beside or below each other. A timer, the
 * user controller, the footer and resize events trigger these three. The helpers above the page
 * build single rows and cards, and home_rules holds the choices that need no widget.
 */
#include "presentation/shell/desktop_home_page.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/assets.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace presentation {

using namespace shared;

namespace desktop_home_page_parts {
// The interface language's code; English before the app-wide controller exists.
QString interfaceLanguage() {
    return Controllers::isRegistered<MainSuperAppController>() ? mainSuperAppController().currentLanguage
                                                               : QStringLiteral("en");
}

// A width in pixels that already counts as wide: 980 gives two columns, 979 gives one.
constexpr int kWide = 980;
// Next-up rows shown before the list is unfolded. showNextUp also tests for 8 rows, one more than
// this, so the two numbers go together.
constexpr int kCollapsed = 7;
const QColor kInk = QColor::fromRgba(0xFF1F2933);
const QColor kGrey = shared::AppColors::foreground.s3;
const QColor kTeal = shared::AppColors::secondary.s2;

// A family of the desktop's own files (JetBrains Mono from the system, IBM
// Plex Serif from the assets), or the default when it is not there.
QFont familyFont(const QString& family, qreal size, int weight) {
    // The serif face is bundled with the program; the first use registers it.
    static const bool plex =
        QFontDatabase::addApplicationFont(common::assetPath(QStringLiteral("fonts/IBMPlexSerif-Regular.woff"))) >= 0;
    Q_UNUSED(plex);
    // The family list is read after the registration above; before it, the bundled serif would be
    // missing and the fallback would be taken.
    QFont font(QFontDatabase::families().contains(family) ? family
                                                          : TextStyles::regular.builder(size, kInk).fontFamily);
    // Pixel sizes are whole numbers in QFont, so a size of 11.5 would become 12.
    font.setPixelSize(qRound(size));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The weight only picks one of three styles: 600 and up is bold, 500 to 599 is medium, anything
// lower is regular. Callers that set a style sheet on the label do so after this, since the text
// style is applied here.
QLabel* textLabel(const QString& value, qreal size, QColor color, int weight = 400, QWidget* parent = nullptr) {
    auto* label = new QLabel(value, parent);
    TextStyle style = (weight >= 600   ? TextStyles::bold
                       : weight >= 500 ? TextStyles::medium
                                       : TextStyles::regular)
                          .builder(size, color);
    style.applyTo(label);
    return label;
}

// A row that acts as one large button. Labels inside let mouse events through to it, while a push
// button such as the join button takes its own clicks, so these do not reach onTap.
class TapRow : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the widget that got the press, even if the pointer has left it.
        // The rectangle test lets a user cancel by dragging off the row. An empty onTap makes the
        // row ignore taps.
        if (onTap && rect().contains(event->position().toPoint())) onTap();
    }
};

QWidget* hairline(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(AppColors::workspace.rule)));
    return line;
}

QLabel* pillLabel(const std::pair<QString, HomePillTone>& pill, QWidget* parent) {
    const auto [bg, fg] = home_rules::pillColors(pill.second);
    auto* label = textLabel(QStringLiteral("● ") + pill.first, 11.5, fg, 500, parent);
    // name() writes the colour without its alpha, which loses nothing here because the colours in
    // pillColors are all opaque.
    label->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:9px;padding:2px 8px;").arg(bg.name(), fg.name()));
    return label;
}

// Tags are compared as exact, untranslated text. Each glyph ends with a space so that it can be
// put straight before the tag; an unknown tag gives an empty string and shows as text alone.
QString tagGlyph(const QString& tag) {
    if (tag == QLatin1String("CRM")) return QStringLiteral("💼 ");
    if (tag == QLatin1String("Inbox")) return QStringLiteral("📥 ");
    if (tag == QLatin1String("Tasks")) return QStringLiteral("☑ ");
    if (tag == QLatin1String("Sync")) return QStringLiteral("💬 ");
    if (tag == QLatin1String("Calendar")) return QStringLiteral("📅 ");
    return {};
}

// A white card: a 44-high header (title, tip, count, hint), the rows, an optional footer.
struct Card {
    QWidget* frame;
    QVBoxLayout* rows;
};

// The caller adds its rows to the returned layout and places the frame in a column. A missing
// count leaves the badge out, but a count of 0 still shows one, as the done card does. The header
// ends with a hairline, so the first row needs none of its own.
Card makeCard(const QString& titleKey, const QString& tipKey, std::optional<int> count, const QString& hintKey,
              QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("homeCard"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The selector limits the border and background to the card itself; without it the child
    // widgets would take on the same style.
    frame->setStyleSheet(QStringLiteral("#homeCard{background:white;border:1px solid %1;border-radius:8px;}")
                             .arg(cssColor(AppColors::neutral.border)));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(frame);
    header->setFixedHeight(44);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    auto* title = textLabel(shared::tr(titleKey), 14, kInk, 600, header);
    row->addWidget(title);
    QWidget* info = AppIcons::infoCircle({.color = kGrey, .width = 14}).widget(header);
    // The markup makes Qt treat the tool tip as rich text, which it wraps; a long plain text would
    // run on in a single line.
    info->setToolTip(QStringLiteral("<div style='max-width:280px'>%1</div>").arg(shared::tr(tipKey)));
    row->addWidget(info);
    if (count) {
        auto* badge = textLabel(QString::number(*count), 11, kGrey, 600, header);
        badge->setStyleSheet(
            QStringLiteral("background:%1;border-radius:8px;padding:1px 7px;").arg(cssColor(AppColors::neutral.fill)));
        badge->setFixedHeight(18);
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }
    // The stretch keeps title, tip and count together on the left and pushes the hint to the right
    // edge.
    row->addStretch(1);
    if (!hintKey.isEmpty()) row->addWidget(textLabel(shared::tr(hintKey), 12, kGrey, 400, header));
    column->addWidget(header);
    column->addWidget(hairline(frame));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    return {frame, rows};
}

// The tick is for a list that is empty because nothing is left to do; the done card passes false
// and shows the grey text alone.
QWidget* emptyRow(const QString& key, bool check, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 14, 16, 14);
    if (check) l->addWidget(textLabel(QStringLiteral("✓"), 14, kTeal, 600, row));
    l->addWidget(textLabel(shared::tr(key), 13, kGrey, 400, row), 1);
    return row;
}

// leading fills the small square tile: the row's number in the next-up list, or a glyph in the
// review card. Detail, pill, tags and origin can each be missing, and then their widgets are not
// created.
QWidget* itemRow(const HomeItem& item, const QString& leading, QWidget* parent) {
    auto* row = new TapRow(parent);
    row->onTap = item.onTap;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(12);
    auto* tile = textLabel(leading, 12, kTeal, 600, row);
    tile->setFixedSize(26, 26);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(cssColor(AppColors::secondary.s11)));
    l->addWidget(tile, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->setSpacing(4);
    auto* title = textLabel(item.title, 13, kInk, 600, row);
    title->setWordWrap(true);
    // Allows two lines plus 2 pixels and cuts off the rest: with a line spacing of 17 the title is
    // at most 36 pixels high.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    body->addWidget(title);
    if (item.detail) {
        auto* detail = textLabel(*item.detail, 12, kGrey, 400, row);
        detail->setWordWrap(true);
        body->addWidget(detail);
    }
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    if (item.pill) chips->addWidget(pillLabel(*item.pill, row));
    for (const QString& tag : item.tags) {
        auto* t = textLabel(tagGlyph(tag) + tag, 11.5, kGrey, 500, row);
        t->setStyleSheet(
            QStringLiteral("background:%1;border-radius:9px;padding:2px 8px;").arg(cssColor(AppColors::surface.s2)));
        chips->addWidget(t);
    }
    if (item.origin) chips->addWidget(textLabel(QStringLiteral("✦ ") + *item.origin, 11.5, kTeal, 500, row));
    // Keeps the chips at their natural width on the left instead of letting them share the whole
    // row.
    chips->addStretch(1);
    body->addLayout(chips);
    l->addLayout(body, 1);
    l->addWidget(textLabel(QStringLiteral("›"), 18, kGrey, 400, row), 0, Qt::AlignVCenter);
    return row;
}

// A meeting that is past has its time and title in grey instead of ink. The brief and the join
// button appear only when the meeting has them.
QWidget* meetingRow(const HomeMeeting& m, QWidget* parent) {
    auto* row = new TapRow(parent);
    row->onTap = m.onTap;
    const QColor ink = m.isPast ? kGrey : kInk;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 12, 16, 12);
    auto* time = new QLabel(m.time, row);
    time->setFont(familyFont(QStringLiteral("JetBrains Mono"), 12, 400));
    time->setStyleSheet(QStringLiteral("color:%1;").arg(ink.name()));
    // One fixed width for the time makes the titles of all meetings start at the same place.
    time->setFixedWidth(48);
    l->addWidget(time, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    auto* title = textLabel(m.title, 13, ink, 600, row);
    title->setWordWrap(true);
    body->addWidget(title);
    if (m.brief) {
        auto* brief = textLabel(*m.brief, 12, kGrey, 400, row);
        brief->setWordWrap(true);
        body->addWidget(brief);
    }
    l->addLayout(body, 1);
    // The button exists only for a meeting with an action, so the click never calls an empty
    // function.
    if (m.onJoin) {
        auto* join = new QPushButton(QStringLiteral("🎥 ") + shared::tr(QStringLiteral("join_call")), row);
        join->setObjectName(QStringLiteral("homeJoin"));
        join->setCursor(Qt::PointingHandCursor);
        join->setStyleSheet(QStringLiteral("#homeJoin{background:white;border:1px solid %1;border-radius:6px;"
                                           "padding:4px 10px;}")
                                .arg(cssColor(AppColors::workspace.fieldBorder)));
        // The row is the context object, so the connection ends when the row is destroyed.
        QObject::connect(join, &QPushButton::clicked, row, m.onJoin);
        l->addWidget(join, 0, Qt::AlignTop);
    }
    return row;
}

QWidget* chatRow(const HomeChat& c, QWidget* parent) {
    auto* row = new TapRow(parent);
    row->onTap = c.onTap;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(10);
    static const QRgb kColours[] = {0xFF0F766E, 0xFF7C3AED, 0xFFB45309, 0xFF1D4ED8, 0xFFBE123C, 0xFF15803D, 0xFF475569};
    // A chat without its own colour gets one from its name, so the same name has the same colour
    // on each rebuild during a run. The 7 is the length of the table above and has to change with
    // it.
    const QColor colour = c.color.value_or(QColor::fromRgba(kColours[qHash(c.name) % 7]));
    auto* avatar = textLabel(home_rules::initials(c.name), 11, Qt::white, 600, row);
    avatar->setFixedSize(28, 28);
    avatar->setAlignment(Qt::AlignCenter);
    // The radius is half of the 28-pixel side, which turns the square label into a circle.
    avatar->setStyleSheet(QStringLiteral("background:%1;border-radius:14px;").arg(colour.name()));
    l->addWidget(avatar, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->setSpacing(2);
    body->addWidget(textLabel(c.name, 13, kInk, 600, row));
    // A chat without text gets no empty line between its name and its meta line.
    if (!c.text.isEmpty()) {
        auto* t = textLabel(c.text, 12.5, kInk, 400, row);
        t->setWordWrap(true);
        body->addWidget(t);
    }
    body->addWidget(textLabel(c.meta, 11.5, kGrey, 400, row));
    l->addLayout(body, 1);
    l->addWidget(textLabel(QStringLiteral("›"), 18, kGrey, 400, row), 0, Qt::AlignVCenter);
    return row;
}

// A goal is shown as a label, a line of value, suffix and note, and a thin progress bar. This is a
// plain widget and not a TapRow, so it does not react to taps.
QWidget* goalRow(const HomeGoal& g, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 12, 16, 12);
    auto* body = new QVBoxLayout;
    body->setSpacing(4);
    auto* label = textLabel(g.label.toUpper(), 11, kGrey, 600, row);
    QFont spaced = label->font();
    // 0.44 pixels is 4 % of the 11-pixel label size. The font is copied, changed and set again,
    // because the label's own font cannot be changed in place.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    label->setFont(spaced);
    body->addWidget(label);
    auto* line = new QLabel(row);
    line->setTextFormat(Qt::RichText);
    TextStyles::regular.builder(13, kInk).applyTo(line);
    // The texts are escaped because the label reads them as rich text. All three go into one arg
    // call, which replaces the markers in a single pass, so a percent sign followed by a digit in
    // one text is not taken for a marker.
    line->setText(QStringLiteral("<b>%1</b> %2 · %3")
                      .arg(g.value.toHtmlEscaped(), g.suffix.toHtmlEscaped(), g.note.toHtmlEscaped()));
    body->addWidget(line);
    auto* bar = new QWidget(row);
    bar->setFixedHeight(4);
    // The bar is one gradient with two stops so close together that the change looks like an edge.
    // For 50 percent they lie at 0.4999 and 0.5001: filled colour before, track colour after. The
    // limits keep the stops within 0 and 1, so 0 percent gives 0 and 0.0001. The two numbers fill
    // the lowest markers first, which leaves the last two for the colours.
    bar->setStyleSheet(QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %3,stop:%1 "
                                      "%3,stop:%2 %4,stop:1 %4);border-radius:2px;")
                           .arg(std::max(0.0, g.percent / 100.0 - 0.0001))
                           .arg(std::min(1.0, g.percent / 100.0 + 0.0001))
                           .arg(cssColor(AppColors::secondary.s2), cssColor(AppColors::workspace.track)));
    body->addWidget(bar);
    l->addLayout(body, 1);
    l->addWidget(textLabel(QStringLiteral("›"), 18, kGrey, 400, row), 0, Qt::AlignVCenter);
    return row;
}

}  // namespace desktop_home_page_parts

// ---- the sample day

const QList<HomeMeeting>& HomeSample::meetings() {
    // Static because the function returns a reference, which has to stay valid after the call; the
    // other sample lists are returned by value.
    static const QList<HomeMeeting> list = {
        {QStringLiteral("11:00"),
         QStringLiteral("Demo at Brightline Kitchens' showroom"),
         QStringLiteral(
             "Brief: 3 locations, unhappy with current supplier's delivery times. Show the 3D configurator."),
         false,
         [] {},
         {}},
        {QStringLiteral("15:30"),
         QStringLiteral("Weekly sales sync"),
         QStringLiteral("Your numbers are ready in the brief."),
         false,
         [] {},
         {}},
    };
    return list;
}

// The order matters: the position in this list becomes the number on the row, and the first seven
// rows are the ones shown while the list is folded. With ten entries, three wait behind the
// footer.
QList<HomeItem> HomeSample::nextUp() {
    const QString ivra = QStringLiteral("Prepared by Ivra");
    const QString crm = QStringLiteral("CRM"), inbox = QStringLiteral("Inbox");
    return {
        {QStringLiteral("Follow up with Mihai Rusu at Delta Furniture"),
         QStringLiteral(
             "No reply in 6 days to an offer he opened twice. Deals with no contact for 7+ days close 3x less "
             "often."),
         std::pair{QStringLiteral("Goes cold this week"), HomePillTone::warn},
         {crm, inbox},
         ivra,
         {}},
        {QStringLiteral("Send the offer to Casa Verde"),
         QStringLiteral("Offer ready since Friday. The client asked for it by Monday."),
         std::pair{QStringLiteral("Client asked by today"), HomePillTone::info},
         {crm, inbox},
         ivra,
         {}},
        {QStringLiteral("Call the 2 new leads before 12:00"),
         QStringLiteral(
             "Both came from the Facebook form overnight. Leads called within 4 hours answer twice as often."),
         std::pair{QStringLiteral("Before 12:00"), HomePillTone::warn},
         {crm},
         ivra,
         {}},
        {QStringLiteral("Offer maintenance to Hotel Aurora"),
         QStringLiteral("They bought kitchen equipment 11 months ago. Warranty ends in 4 weeks."),
         std::pair{QStringLiteral("Repeat sale"), HomePillTone::neutral},
         {crm, inbox},
         QStringLiteral("Found by Reactivation agent"),
         {}},
        {QStringLiteral("Complete the Brightline Kitchens deal before the 11:00 demo"),
         QStringLiteral(
             "The decision maker is missing. Ivra found her in an e-mail signature: Elena Dobre, purchasing."),
         std::pair{QStringLiteral("Before 11:00"), HomePillTone::neutral},
         {crm, inbox},
         ivra,
         {}},
        {QStringLiteral("Ask Nordic Bakes for a review"),
         QStringLiteral("Won on Friday. Clients asked within a week leave a review 3x more often."),
         std::pair{QStringLiteral("Happy client"), HomePillTone::neutral},
         {crm, inbox},
         ivra,
         {}},
        {QStringLiteral("Confirm the meeting with Vitra Office on 4 Dec"),
         QStringLiteral("Andrei Pop has not accepted the invite. Unconfirmed meetings are missed 1 time in 3."),
         std::pair{QStringLiteral("Friday"), HomePillTone::neutral},
         {QStringLiteral("Calendar"), inbox},
         ivra,
         {}},
        {QStringLiteral("Send the drawings to Studio Lemn"),
         QStringLiteral("They have been waiting 9 days. The designer finished them on Thursday."),
         std::pair{QStringLiteral("Waiting 9 days"), HomePillTone::warn},
         {QStringLiteral("Tasks"), inbox},
         ivra,
         {}},
        {QStringLiteral("Confirm the notes from Friday's call with Delta Furniture"),
         QStringLiteral("The call was recorded. Ivra wrote up the notes and the next steps."),
         std::pair{QStringLiteral("2 min"), HomePillTone::neutral},
         {crm, QStringLiteral("Sync")},
         ivra,
         {}},
        {QStringLiteral("Fix 3 deals with close dates in the past"),
         QStringLiteral("Past close dates make the forecast wrong for your manager."),
         std::pair{QStringLiteral("Forecast"), HomePillTone::info},
         {crm},
         ivra,
         {}},
    };
}

// Each chat names its own colour here, so the choice by name in chatRow is not used for them.
QList<HomeChat> HomeSample::catchUp() {
    return {
        {QStringLiteral("Radu Ionescu"),
         QStringLiteral("Can you send me Delta Furniture's numbers before Wednesday?"),
         QStringLiteral("Sync · your manager"),
         QColor::fromRgba(0xFF1D4ED8),
         {}},
        {QStringLiteral("Ioana Marin"),
         QStringLiteral("I need the installation dates for Casa Verde."),
         QStringLiteral("Tasks · waiting on you"),
         QColor::fromRgba(0xFFB45309),
         {}},
        {QStringLiteral("Hotel Aurora"),
         QStringLiteral("Asked to move Wednesday's meeting to Thursday"),
         QStringLiteral("Inbox · client, overnight"),
         QColor::fromRgba(0xFF7C3AED),
         {}},
    };
}

// The pill is left empty, so this row shows only its tags and its origin.
HomeItem HomeSample::review() {
    return {QStringLiteral("Approve 3 first messages to new leads"),
            QStringLiteral("Drafted overnight for leads from the website form. Agents need your approval to message "
                           "clients."),
            std::nullopt,
            {QStringLiteral("CRM"), QStringLiteral("Inbox")},
            QStringLiteral("Lead scout agent"),
            {}};
}

// The last value is a percentage from 0 to 100 that sets the bar and is not worked out from the
// texts. It has to be kept in step with them by hand: 1 of 2 goes with 50, and the 62 also stands
// in the note.
QList<HomeGoal> HomeSample::goals() {
    return {{QStringLiteral("Deals to close this week"), QStringLiteral("1"), QStringLiteral("of 2"),
             QStringLiteral("Nordic Bakes won on Friday"), 50},
            {QStringLiteral("First calls with new leads"), QStringLiteral("0"), QStringLiteral("of 3"),
             QStringLiteral("2 came in overnight"), 0},
            {QStringLiteral("Pipeline in negotiation"), QStringLiteral("€ 41 900"), QStringLiteral("5 deals"),
             QStringLiteral("62% of the monthly target"), 62}};
}

QStringList HomeSample::suggestions() {
    return {QStringLiteral("How much did we sell in November?"), QStringLiteral("What's coming next month?"),
            QStringLiteral("When did I last talk to Hotel Aurora?")};
}

// The counts are fixed text and must match the lists: 10 entries in nextUp, 3 in catchUp and 2 in
// meetings. The closing advice refers to the first next-up entry.
QString HomeSample::summary() {
    return QStringLiteral(
        "10 things to do, 3 to catch up on and 2 meetings today. Start with Mihai Rusu: the Delta "
        "Furniture deal goes cold this week.");
}

// ---- the rules

namespace home_rules {

// The limits belong to the later part of the day: 11 is still morning, 12 is afternoon, 17 is
// afternoon and 18 is evening. The hours after midnight count as morning.
QString greetingKey(int hour) {
    if (hour < 12) return QStringLiteral("home_good_morning");
    if (hour < 18) return QStringLiteral("home_good_afternoon");
    return QStringLiteral("home_good_evening");
}

QString greeting(const QDateTime& at, const QString& firstName) {
    const QString hello = shared::tr(greetingKey(at.time().hour()));
    const QString name = firstName.trimmed();
    // A name that is empty or only spaces gives the greeting and a full stop; otherwise the name
    // follows after a comma.
    return name.isEmpty() ? hello + u'.' : hello + QStringLiteral(", ") + name + u'.';
}

std::pair<QColor, QColor> pillColors(HomePillTone tone) {
    static const std::pair<QRgb, QRgb> kTones[] = {{0xFFFEE2E2, 0xFFB91C1C},
                                                   {0xFFFFEDD5, 0xFFC2410C},
                                                   {0xFFE0E7FF, 0xFF1E40FF},
                                                   {0xFFDCFCE7, 0xFF15803D},
                                                   {0xFFF1F3F5, 0xFF5B6675}};
    // The tone's number is the row in the table, background first and text second, so the rows
    // must keep the order of the tones. A number above 4 falls back to the last row.
    const int at = std::min<int>(int(tone), 4);
    return {QColor::fromRgba(kTones[at].first), QColor::fromRgba(kTones[at].second)};
}

// Takes the first letter of at most two words: "Hotel Aurora" gives "HA", a third word is ignored,
// and an empty name gives an empty string.
QString initials(const QString& name) {
    QString out;
    int words = 0;
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        // A character outside the basic range, such as an emoji, takes two QChars, and cutting it
        // in half would leave an invalid one. Empty parts are skipped above, so position 0 exists.
        out += word.left(word.at(0).isHighSurrogate() ? 2 : 1).toUpper();
        if (++words == 2) break;
    }
    return out;
}

bool isWide(int width) {
    using namespace desktop_home_page_parts;
    return width >= kWide;
}

}  // namespace home_rules

// ---- the page

DesktopHomePage::DesktopHomePage(DesktopHomePageArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    using namespace desktop_home_page_parts;
    setObjectName(QStringLiteral("desktopHome"));
    // A subclass of QWidget paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#desktopHome{background:%1;}").arg(cssColor(AppColors::workspace.ground)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the view, so that the texts wrap instead of keeping
    // their own preferred width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("homeContent"));
    content->setStyleSheet(QStringLiteral("#homeContent{background:%1;}").arg(cssColor(AppColors::workspace.ground)));
    // On a wider window the surrounding centre widget fills the rest with the same ground colour.
    content->setMaximumWidth(1200);
    auto* centre = new QWidget(scroll);
    centre->setObjectName(QStringLiteral("homeCentre"));
    centre->setStyleSheet(QStringLiteral("#homeCentre{background:%1;}").arg(cssColor(AppColors::workspace.ground)));
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(0);

    // The header.
    m_date = new QLabel(content);
    m_date->setObjectName(QStringLiteral("homeDate"));
    QFont mono = familyFont(QStringLiteral("JetBrains Mono"), 11, 600);
    // 0.66 pixels is 6 % of the 11-pixel size.
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 0.66);
    m_date->setFont(mono);
    m_date->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::foreground.s3)));
    column->addWidget(m_date);
    column->addSpacing(6);
    m_greeting = new QLabel(content);
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    m_greeting->setFont(familyFont(QStringLiteral("IBM Plex Serif"), 28, 400));
    m_greeting->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::workspace.ink)));
    column->addWidget(m_greeting);
    column->addSpacing(6);
    auto* summary = textLabel(HomeSample::summary(), 14, kGrey, 400, content);
    summary->setWordWrap(true);
    column->addWidget(summary);
    column->addSpacing(18);
    m_askBar = new QWidget(content);
    m_askBar->setObjectName(QStringLiteral("homeAsk"));
    m_askBar->setAttribute(Qt::WA_StyledBackground);
    m_askBar->setStyleSheet(QStringLiteral("#homeAsk{background:white;border:1px solid %1;border-radius:10px;}")
                                .arg(cssColor(AppColors::workspace.fieldBorder)));
    auto* ask = new QHBoxLayout(m_askBar);
    ask->setContentsMargins(12, 6, 6, 6);
    ask->addWidget(textLabel(QStringLiteral("✦"), 15, kTeal, 600, m_askBar));
    m_ask = new QLineEdit(m_askBar);
    m_ask->setFrame(false);
    TextStyles::regular.builder(14, kInk).applyTo(m_ask);
    ask->addWidget(m_ask, 1);
    auto* shortcut = textLabel(QStringLiteral("⌘K"), 11, kGrey, 500, m_askBar);
    shortcut->setStyleSheet(QStringLiteral("border:1px solid %1;border-radius:4px;padding:1px 5px;")
                                .arg(cssColor(AppColors::neutral.border)));
    ask->addWidget(shortcut);
    auto* send = textLabel(QStringLiteral("↑"), 15, Qt::white, 600, m_askBar);
    send->setFixedSize(30, 30);
    send->setAlignment(Qt::AlignCenter);
    send->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(cssColor(AppColors::secondary.s2)));
    ask->addWidget(send);
    // The bar has a fixed width, set in relayout, and the alignment keeps it at the left edge of
    // the column.
    column->addWidget(m_askBar, 0, Qt::AlignLeft);
    column->addSpacing(8);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    for (const QString& suggestion : HomeSample::suggestions()) {
        auto* chip = new QPushButton(suggestion, content);
        chip->setObjectName(QStringLiteral("homeChip"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("#homeChip{background:white;border:1px solid %1;border-radius:13px;"
                                           "padding:4px 10px;color:%2;}")
                                .arg(cssColor(AppColors::neutral.border), cssColor(AppColors::foreground.s3)));
        // The suggestion is captured by value because the loop variable is gone when the click
        // comes. A click puts the text into the ask field and replaces what was there.
        connect(chip, &QPushButton::clicked, this, [this, suggestion] { m_ask->setText(suggestion); });
        m_chips << chip;
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    column->addSpacing(22);

    // The cards: next up and done today on the left, the rest on the right.
    m_cards = new QWidget(content);
    m_left = new QWidget(m_cards);
    auto* left = new QVBoxLayout(m_left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(16);
    const QList<HomeItem> items = HomeSample::nextUp();
    Card next = makeCard(QStringLiteral("home_next_up"), QStringLiteral("home_tip_next"), int(items.size()),
                         QStringLiteral("home_next_up_ready"), m_left);
    if (items.isEmpty()) next.rows->addWidget(emptyRow(QStringLiteral("desktop_nothing_due"), true, next.frame));
    for (int i = 0; i < items.size(); ++i) {
        // Each row carries the hairline above it, so that hidden rows leave none.
        auto* holder = new QWidget(next.frame);
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        holderColumn->setSpacing(0);
        // The first row has none because the card's header already ends with one.
        if (i) holderColumn->addWidget(hairline(holder));
        holderColumn->addWidget(itemRow(items[i], QString::number(i + 1), holder));
        // Kept in display order, since showNextUp decides by index which rows are visible.
        m_nextRows << holder;
        next.rows->addWidget(holder);
    }
    m_footer = new TapRow(next.frame);
    m_footer->setObjectName(QStringLiteral("homeFooter"));
    m_footer->setFixedHeight(40);
    m_footer->setCursor(Qt::PointingHandCursor);
    // The member is declared with a base type because TapRow is known only in this source file.
    // The cast holds because the object was created as a TapRow just above.
    static_cast<TapRow*>(m_footer)->onTap = [this] {
        m_expanded = !m_expanded;
        showNextUp();
    };
    auto* footerRow = new QHBoxLayout(m_footer);
    m_footerText = textLabel({}, 13, kTeal, 600, m_footer);
    footerRow->addWidget(m_footerText, 0, Qt::AlignCenter);
    next.rows->addWidget(hairline(next.frame));
    next.rows->addWidget(m_footer);
    left->addWidget(next.frame);
    // The 0 is a real count and shows as a badge, unlike nullopt, which the week card passes to
    // have none.
    Card done = makeCard(QStringLiteral("home_done_today"), QStringLiteral("home_tip_done"), 0, {}, m_left);
    done.rows->addWidget(emptyRow(QStringLiteral("home_done_empty"), false, done.frame));
    left->addWidget(done.frame);
    left->addStretch(1);

    m_right = new QWidget(m_cards);
    auto* right = new QVBoxLayout(m_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(16);
    const QList<HomeChat> chats = HomeSample::catchUp();
    Card catchUp =
        makeCard(QStringLiteral("home_catch_up"), QStringLiteral("home_tip_catch"), int(chats.size()), {}, m_right);
    for (int i = 0; i < chats.size(); ++i) {
        if (i) catchUp.rows->addWidget(hairline(catchUp.frame));
        catchUp.rows->addWidget(chatRow(chats[i], catchUp.frame));
    }
    right->addWidget(catchUp.frame);
    const QList<HomeMeeting>& meetings = HomeSample::meetings();
    Card meet = makeCard(QStringLiteral("home_meetings_today"), QStringLiteral("home_tip_meet"), int(meetings.size()),
                         {}, m_right);
    for (int i = 0; i < meetings.size(); ++i) {
        if (i) meet.rows->addWidget(hairline(meet.frame));
        meet.rows->addWidget(meetingRow(meetings[i], meet.frame));
    }
    right->addWidget(meet.frame);
    Card review = makeCard(QStringLiteral("home_review"), QStringLiteral("home_tip_review"), 1, {}, m_right);
    review.rows->addWidget(itemRow(HomeSample::review(), QStringLiteral("🤖"), review.frame));
    right->addWidget(review.frame);
    Card week = makeCard(QStringLiteral("home_this_week"), QStringLiteral("home_tip_week"), std::nullopt,
                         QStringLiteral("home_this_week_hint"), m_right);
    const QList<HomeGoal> goals = HomeSample::goals();
    for (int i = 0; i < goals.size(); ++i) {
        if (i) week.rows->addWidget(hairline(week.frame));
        week.rows->addWidget(goalRow(goals[i], week.frame));
    }
    right->addWidget(week.frame);
    right->addStretch(1);
    // The constructor with a parent installs the grid as the layout of m_cards. It stays empty
    // here; relayout adds both columns and takes the empty grid as the sign of its first run.
    new QGridLayout(m_cards);
    column->addWidget(m_cards);
    column->addSpacing(28);
    auto* note = textLabel(shared::tr(QStringLiteral("home_sample_note")), 12, kGrey, 400, content);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);
    // Called after the layouts are in place, as QScrollArea requires. The scroll area now owns
    // centre and everything in it.
    scroll->setWidget(centre);
    outer->addWidget(scroll);

    // The date and the greeting follow the clock and the user.
    m_timer = new QTimer(this);
    // Five minutes, so a change of greeting can come that much late: after a refresh at 11:58 the
    // next one is at 12:03.
    m_timer->setInterval(std::chrono::seconds(300));
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    m_timer->start();
    // Checked once, while the page is built: without the controller no bindings are made and the
    // timer alone drives the refresh. The page is passed to bind as the owner of each binding.
    if (Controllers::isRegistered<CurrentUserController>()) {
        auto& users = Controllers::find<CurrentUserController>();
        shared::bind<QList<super_domain::ApplicationEntity>>(users.applications, this,
                                                             [this](const auto&) { refresh(); });
        shared::bind<std::optional<super_domain::CurrentUserEntity>>(users.currentUser, this,
                                                                     [this](const auto&) { refresh(); });
    }
    // These three come last because they use the rows, the footer, the ask field and the grid
    // created above. Calling them here gives the page its texts and its columns before the first
    // resize or timer event.
    showNextUp();
    refresh();
    relayout();
}

DesktopHomePage::~DesktopHomePage() = default;

void DesktopHomePage::setChatEnabled(bool chatEnabled) {
    m_args.chatEnabled = chatEnabled;
    refresh();
}

void DesktopHomePage::refresh() {
    using namespace desktop_home_page_parts;
    // A clock from the arguments takes the place of the system time. It is read once, so the date
    // and the greeting cannot fall on different sides of midnight.
    const QDateTime at = m_args.clock ? m_args.clock() : QDateTime::currentDateTime();
    // Weekday and month names follow the language of the interface and not that of the system. The
    // pattern writes a single-digit day without a leading zero.
    QLocale locale(interfaceLanguage());
    m_date->setText(locale.toString(at.date(), QStringLiteral("dddd, d MMMM")).toUpper());
    // Stays empty without a controller or a user, and the greeting then leaves the name out.
    QString first;
    if (Controllers::isRegistered<CurrentUserController>())
        if (const auto& user = Controllers::find<CurrentUserController>().currentUser.value()) first = user->firstName;
    m_greeting->setText(home_rules::greeting(at, first));
    m_ask->setPlaceholderText(shared::tr(QStringLiteral("home_ask_placeholder")));
}

// Shows the first rows and sets the footer to match. Folded, with ten rows: shown is 7, three rows
// are hidden, and the footer offers 3 more of 10. Unfolded, all ten show and the footer offers to
// show fewer.
void DesktopHomePage::showNextUp() {
    using namespace desktop_home_page_parts;
    const int total = int(m_nextRows.size());
    const int shown = m_expanded ? total : std::min(total, kCollapsed);
    for (int i = 0; i < total; ++i) m_nextRows[i]->setVisible(i < shown);
    if (shown < total) {
        m_footerText->setText(
            QStringLiteral("⌄ ") + shared::tr(QStringLiteral("home_show_more"), {QString::number(total - shown)}) +
            QStringLiteral(" · ") + shared::tr(QStringLiteral("home_planned_today"), {QString::number(total)}));
        m_footer->show();
    } else if (m_expanded && total >= 8) {
        // Reached when every row shows because the list was unfolded. With seven rows or fewer
        // there is nothing to fold, so the last branch hides the footer.
        m_footerText->setText(QStringLiteral("⌃ ") + shared::tr(QStringLiteral("home_show_less")));
        m_footer->show();
    } else {
        m_footer->hide();
    }
}

int DesktopHomePage::shownNextUpRows() const {
    int n = 0;
    // Asks isHidden and not isVisible, because isVisible is false for every row while the page
    // itself is not on screen.
    for (QWidget* row : m_nextRows)
        if (!row->isHidden()) ++n;
    return n;
}

// showNextUp does not reset the label when it hides the footer, so an old text may still be in it;
// a hidden footer therefore reports an empty string.
QString DesktopHomePage::footerText() const { return m_footer->isHidden() ? QString() : m_footerText->text(); }
QWidget* DesktopHomePage::footerButton() const { return m_footer; }
QString DesktopHomePage::greetingText() const { return m_greeting->text(); }
QString DesktopHomePage::dateText() const { return m_date->text(); }

void DesktopHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // width() already holds the new size when the resize event arrives.
    relayout();
}

// Places the two card columns for the current width, and does so again only when the width crosses
// the limit in isWide. The widgets are moved and not rebuilt, so the unfolded state and the text
// in the ask field are kept.
void DesktopHomePage::relayout() {
    const bool wide = home_rules::isWide(width());
    auto* grid = static_cast<QGridLayout*>(m_cards->layout());
    // The count is 0 only on the first run, which has to go on whatever m_wide holds.
    if (grid->count() && wide == m_wide) return;
    m_wide = wide;
    // Takes the columns out of the grid without deleting them; they stay children of m_cards.
    grid->removeWidget(m_left);
    grid->removeWidget(m_right);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    // Stretch factors stay with the grid when its widgets are removed. Without the reset, the wide
    // layout's factor would keep space for an empty second column in the narrow one.
    for (int i = 0; i < 2; ++i) {
        grid->setColumnStretch(i, 0);
        grid->setRowStretch(i, 0);
    }
    if (wide) {
        grid->addWidget(m_left, 0, 0);
        grid->addWidget(m_right, 0, 1);
        grid->setColumnStretch(0, 165);
        grid->setColumnStretch(1, 100);
        // Matches the width of the left column: 64 is both side margins of 32, 16 is the gap
        // between the columns, and 165 of 265 is the left share. For a width of 1000 that is 920 *
        // 165 / 265 = 572. The product comes first because whole-number division of 165 by 265
        // would give 0.
        m_askBar->setFixedWidth(std::max(200, (width() - 64 - 16) * 165 / 265));
    } else {
        grid->addWidget(m_left, 0, 0);
        grid->addWidget(m_right, 1, 0);
        // With one column the bar takes the full width within the margins: 600 gives 536. The
        // lower limit of 200 applies once the width drops below 264.
        m_askBar->setFixedWidth(std::max(200, width() - 64));
    }
}

}  // namespace presentation
