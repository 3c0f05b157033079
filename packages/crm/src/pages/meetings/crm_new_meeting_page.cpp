/*
 * Builds the form for a new meeting: a fixed header, a scrolling column of cards and a fixed
 * footer, with what was chosen kept in members of the page. The constructor fills the attendee
 * list, builds the widgets from it, then runs the setters and show methods once, so that the first
 * look comes from the same code as later changes. Each setter stores a value and brings the
 * widgets that depend on it into line. The attendees live in two lists, their data and their row
 * widgets, which share one index and must change together. Adding or removing an attendee ends
 * with showCount and showNote, as the title, the dividers and the footer note all depend on the
 * number of rows.
 */
#include "crm/pages/meetings/crm_new_meeting_page.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTime>
#include <QVBoxLayout>

#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_choice_controls.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_labels.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/tap_area.h"

namespace crm {

using shared::MiniAppColors;
using shared::MiniAppText;
using shared::units::h;
using shared::units::w;

namespace {

// A plain pixel width that is not scaled by w(), unlike the margins around it. The footer and
// resizeEvent both use it, so the form and the footer's content stay equally wide.
constexpr int kMaxFormWidth = 640;
// The colours here are written alpha first, 0xFF being opaque. They are turned into a QColor with
// fromRgba, which reads that alpha byte.
constexpr QRgb kFieldFill = 0xFFF8FAFB;
constexpr QRgb kVideoFill = 0xFFF0F8F5;
constexpr QRgb kPhoneFill = 0xFFFFF6EA;
constexpr QRgb kPhoneBorder = 0xFFFBE3C2;
constexpr QRgb kLinkedFill = 0xFFEEF3FD;
constexpr QRgb kLinkedBorder = 0xFFD6E2FA;
// Shared by the title hint, the sample contact and the linked deal card, so the three name the
// same company.
const QString kSampleCompany = QStringLiteral("Northwind Studio");

// A rounded box: a fill and a hairline border.
class Box : public QWidget {
public:
    Box(QColor fill, QColor border, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_fill(fill), m_border(border), m_radius(radius) {}
    void setColors(QColor fill, QColor border) {
        m_fill = fill;
        m_border = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A fully transparent border switches the pen off. The header and the footer pass
        // Qt::transparent for this, and get a plain white bar without an outline.
        p.setPen(m_border.alpha() ? QPen(m_border, 1) : Qt::NoPen);
        p.setBrush(m_fill);
        // A 1 px line is drawn half to each side of its path, so the path is moved in by half a
        // pixel. In a box 100 wide it runs from 0.5 to 99.5 and the line covers 0 to 100; without
        // the inset the outer half would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

// Makes a styled label for text that is to be shown as it stands. It keeps to one line unless wrap
// is set.
QLabel* text(const QString& value, const shared::MiniAppTextStyle& style, QWidget* parent, bool wrap = false) {
    auto* label = new QLabel(value, parent);
    style.applyTo(label);
    label->setWordWrap(wrap);
    // By default a QLabel guesses whether its text is rich text. Fixing the format shows a value
    // with angle brackets in it literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// For text of unknown length, such as names: the clamp to one line keeps a long value from making
// its row taller.
QLabel* oneLine(const QString& value, const shared::MiniAppTextStyle& style, QWidget* parent) {
    auto* label = new CrmClampedLabel(value, 1, parent);
    style.applyTo(label);
    return label;
}

// Calls the builder for the widget and pins it to the rounded size, so a layout cannot stretch it.
// A size of 17.6 gives an 18 by 18 icon.
QWidget* icon(shared::IconBuilder builder, QColor color, qreal size, QWidget* parent) {
    QWidget* widget = builder({color, size}).widget(parent);
    widget->setFixedSize(qRound(size), qRound(size));
    return widget;
}

// Strips the input of its own frame and background, so the box or card behind it shows through.
// The style sheet names no font, which leaves the font to the setFont calls.
void styleInput(QWidget* input, qreal size, int weight = 400) {
    input->setStyleSheet(QStringLiteral("background: transparent; border: none; color: #1F2328;"));
    input->setFont(shared::TextStyles::regular.builder(h(size), MiniAppColors::ink).font());
    // The weight is put on a copy of the font just set, so the family and the scaled size stay as
    // the text style gave them.
    QFont font = input->font();
    font.setWeight(QFont::Weight(weight));
    input->setFont(font);
}

// An input 46 high in a light field: the icon, then the line.
QWidget* iconInput(shared::IconBuilder builder, const QString& hint, QLineEdit** input, QWidget* parent) {
    // The caller gets two things back: the box, to lay out or hide as a whole, and through the
    // pointer the line edit inside it. That pointer must not be null. The parent may be null when
    // the box is handed to section(), which adopts it.
    auto* box = new Box(QColor::fromRgba(kFieldFill), MiniAppColors::border, h(12), parent);
    box->setFixedHeight(qRound(h(46)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(qRound(w(12)), 0, qRound(w(12)), 0);
    row->setSpacing(qRound(w(10)));
    row->addWidget(icon(builder, MiniAppColors::muted, h(18), box));
    *input = new QLineEdit(box);
    (*input)->setPlaceholderText(hint);
    styleInput(*input, 14);
    row->addWidget(*input, 1);
    return box;
}

// A field that only shows a value: the icon and the text.
QWidget* valueField(shared::IconBuilder builder, const QString& value, QLabel** label, QWidget* parent) {
    // Built like iconInput but with a label, so the user cannot type in it. The label comes back
    // through the pointer so that code can rewrite the value, as setDuration does with the time.
    auto* box = new Box(QColor::fromRgba(kFieldFill), MiniAppColors::border, h(12), parent);
    box->setFixedHeight(qRound(h(46)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(qRound(w(12)), 0, qRound(w(12)), 0);
    row->setSpacing(qRound(w(8)));
    row->addWidget(icon(builder, MiniAppColors::muted, h(18), box));
    *label = text(value, MiniAppText::body({.color = MiniAppColors::ink, .weight = 600}), box);
    row->addWidget(*label, 1);
    return box;
}

// A white card of the form, its title upper-cased above the content.
QWidget* section(const QString& title, int gap, const QList<QWidget*>& content, QLabel** titleLabel = nullptr) {
    // The card starts without a parent; the constructor puts it under the form column. The order
    // of the content list is the order on screen.
    auto* card = new Box(Qt::white, MiniAppColors::border, h(16));
    card->setObjectName(QStringLiteral("crmMeetingSection"));
    auto* column = new QVBoxLayout(card);
    const int pad = qRound(h(16));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(h(gap)));
    // With an empty title no label is made and titleLabel is left untouched, so a caller that
    // wants the label back must pass a title.
    if (!title.isEmpty()) {
        QLabel* label = text(title.toUpper(), MiniAppText::sectionLabel(), card);
        label->setObjectName(QStringLiteral("crmMeetingSectionTitle"));
        if (titleLabel) *titleLabel = label;
        column->addWidget(label);
    }
    // The children are adopted here, which is why the section methods can create their widgets
    // without a parent.
    for (QWidget* child : content) {
        child->setParent(card);
        column->addWidget(child);
    }
    return card;
}

struct BadgeCardArgs {
    QColor fill;
    QColor border;
    shared::MiniAppTint badge;
    shared::IconBuilder icon = nullptr;
    QString title;
    QString subtitle;
};

// A tinted card: a badge with an icon, a bold line and a grey one under it.
Box* badgeCard(const BadgeCardArgs& args, QWidget* parent = nullptr) {
    // linkSection relies on this card having a QHBoxLayout: it casts the layout to that type and
    // appends a button. Changing the layout type here means changing that cast too.
    auto* card = new Box(args.fill, args.border, h(12), parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(qRound(w(12)), qRound(h(12)), qRound(w(12)), qRound(h(12)));
    row->setSpacing(qRound(w(12)));
    row->addWidget(shared::makeMiniAppTintedIcon({.tint = args.badge, .icon = args.icon, .size = h(36)}, card));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(qRound(h(2)));
    lines->addWidget(oneLine(args.title, MiniAppText::rowTitle(), card));
    lines->addWidget(text(args.subtitle, MiniAppText::small(), card, true));
    // The stretch gives the two lines the spare width, which pushes anything added to the row
    // later to the right edge.
    row->addLayout(lines, 1);
    return card;
}

// An attendee row, with a thin line under it unless it is the last.
class AttendeeRow : public QWidget {
public:
    using QWidget::QWidget;
    // showCount sets this for the rows again after each change of the list, since adding or
    // removing a row can change which one is last.
    void setDivider(bool divider) {
        m_divider = divider;
        update();
    }
    bool hasDivider() const { return m_divider; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_divider) return;
        QPainter p(this);
        // The line takes the bottom pixel row of the widget itself: in a row 57 high it is drawn
        // at y 56. It falls within the row's bottom margin, clear of the content.
        p.fillRect(QRectF(0, height() - 1, width(), 1), MiniAppColors::rowDivider);
    }

private:
    bool m_divider = false;
};

// One of the four duration buttons: its look follows the chosen duration.
class DurationButton : public shared::TapArea {
public:
    DurationButton(int minutes, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), m_minutes(minutes) {
        setObjectName(QStringLiteral("crmMeetingDuration"));
        setFixedHeight(qRound(h(40)));
        // Expanding, together with the equal stretch given in whenSection, shares the width of the
        // line among the buttons.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    // Changes the look and asks for a repaint, without running the tap callback. setDuration,
    // which that callback calls, can therefore use it on the buttons without calling itself again.
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }
    bool chosen() const { return m_chosen; }
    QSize minimumSizeHint() const override {
        // Measured in bold, the look of a chosen button, even when this one is not chosen. The
        // minimum width then stays the same when the choice moves, and the bold label has room.
        // Size 13 must match the font in paintEvent.
        const QFontMetrics metrics(shared::TextStyles::bold.style({.size = 13}).font());
        return {metrics.horizontalAdvance(CrmNewMeetingPage::durationLabel(m_minutes)) + qRound(w(12)), qRound(h(40))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the thicker 1.5 border, so that border fits inside the widget.
        // Using it for both states keeps the box from shifting when it is chosen.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        // Being chosen wins over having focus: the dark focus border appears on a focused button
        // that is not the chosen one.
        p.setPen(QPen(m_chosen ? CrmColors::accent : (hasFocus() ? MiniAppColors::ink : MiniAppColors::border),
                      m_chosen ? 1.5 : 1));
        p.setBrush(m_chosen ? CrmColors::green.background : Qt::white);
        p.drawRoundedRect(box, h(10), h(10));
        p.setFont((m_chosen ? shared::TextStyles::bold : shared::TextStyles::medium).style({.size = 13}).font());
        p.setPen(m_chosen ? CrmColors::green.foreground : MiniAppColors::muted);
        p.drawText(box, Qt::AlignCenter, CrmNewMeetingPage::durationLabel(m_minutes));
    }

private:
    int m_minutes;
    bool m_chosen = false;
};

}  // namespace

QString crmAttendeeKindLabel(CrmAttendeeKind kind) {
    switch (kind) {
        case CrmAttendeeKind::you: return QStringLiteral("You");
        case CrmAttendeeKind::contact: return QStringLiteral("Contact");
        case CrmAttendeeKind::email: return QStringLiteral("Guest");
    }
    // Reached for a value outside the named enumerators. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return {};
}

shared::MiniAppTint crmAttendeeKindTint(CrmAttendeeKind kind) {
    switch (kind) {
        case CrmAttendeeKind::you: return CrmColors::violet;
        case CrmAttendeeKind::contact: return CrmColors::green;
        case CrmAttendeeKind::email: return CrmColors::grey;
    }
    // A value outside the cases gets the same grey as an email guest.
    return CrmColors::grey;
}

QString CrmNewMeetingPage::placeLabel(Place place) {
    switch (place) {
        case Place::video: return QStringLiteral("Video");
        case Place::inPerson: return QStringLiteral("In person");
        case Place::phone: return QStringLiteral("Phone");
    }
    return {};
}

// Counts from a start fixed at 12:00, the same start that setDuration writes into its text. 90
// minutes are 5400 seconds and give "13:30". QTime wraps at midnight, so 720 gives "00:00".
QString CrmNewMeetingPage::endTime(int minutes) {
    return QTime(12, 0).addSecs(minutes * 60).toString(QStringLiteral("HH:mm"));
}

// 60 is the one value written in hours: 60 gives "1 h", while 90 gives "90 min".
QString CrmNewMeetingPage::durationLabel(int minutes) {
    return minutes == 60 ? QStringLiteral("1 h") : QString::number(minutes) + QStringLiteral(" min");
}

// rows counts the organiser too, who gets no invitation, hence the minus one. Two rows give the
// singular "1 attendee", three give "2 attendees". With invitations off the number plays no part.
QString CrmNewMeetingPage::invitationNote(bool invitationsOn, qsizetype rows) {
    if (!invitationsOn) return QStringLiteral("Attendees won't get an invitation");
    if (rows == 2) return QStringLiteral("1 attendee will get an email invitation");
    return QString::number(rows - 1) + QStringLiteral(" attendees will get an email invitation");
}

// Turns typed text into a guest, or into nothing when it does not look like an address. The
// trimmed address serves as the name, and its first letter in upper case as the initials.
std::optional<CrmAttendee> CrmNewMeetingPage::outsideAttendee(const QString& value) {
    const QString address = value.trimmed();
    // indexOf gives -1 when there is no @ and 0 when the text starts with one; both are below 1
    // and are refused. "a@b" has it at 1 and passes.
    if (address.indexOf(u'@') < 1) return std::nullopt;
    return CrmAttendee{.name = address,
                       .subtitle = QStringLiteral("Outside the CRM"),
                       .initials = address.left(1).toUpper(),
                       .color = kOutsideColor,
                       .kind = CrmAttendeeKind::email};
}

CrmNewMeetingPage::CrmNewMeetingPage(CrmNewMeetingPageArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("crmNewMeetingPage"));
    // A name made of blanks counts as missing and becomes "You". The initials are taken from this
    // same trimmed value.
    const QString you = m_args.yourName.trimmed().isEmpty() ? QStringLiteral("You") : m_args.yourName.trimmed();
    // Must be filled before attendeesSection runs, because the rows are built from this list. The
    // last entry dereferences the optional without a check, which holds because the literal has
    // text before its @.
    m_attendees = {
        {.name = you,
         .subtitle = QStringLiteral("Organizer"),
         .initials = crmInitials(you),
         .color = MiniAppColors::badgePurple,
         .kind = CrmAttendeeKind::you},
        {.name = QStringLiteral("Radu Ionescu"),
         .subtitle = QStringLiteral("Head of purchasing · ") + kSampleCompany,
         .initials = QStringLiteral("RI"),
         .color = MiniAppColors::badgeGreen,
         .kind = CrmAttendeeKind::contact},
        *outsideAttendee(QStringLiteral("mara.enache@northwind.test")),
    };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(header());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("crmNewMeetingScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, so the form reflows with the window instead of
    // scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("crmNewMeetingBody"));
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(body);
    // The side margins are a starting value that resizeEvent replaces. The top and bottom ones
    // stay, as resizeEvent reads them back.
    centre->setContentsMargins(qRound(w(16)), qRound(h(14)), qRound(w(16)), qRound(h(20)));
    m_body = body;
    m_column = new QWidget(body);
    auto* sections = new QVBoxLayout(m_column);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(qRound(h(14)));
    // A braced list is evaluated from left to right, so the sections are built in the order in
    // which they appear.
    for (QWidget* s :
         {titleSection(), whenSection(), whereSection(), attendeesSection(), invitationsSection(), linkSection()}) {
        s->setParent(m_column);
        sections->addWidget(s);
    }
    // Takes up the spare height when the window is taller than the form, so the cards stay at the
    // top and are not spread apart.
    sections->addStretch(1);
    centre->addWidget(m_column);
    scroll->setWidget(body);
    page->addWidget(scroll, 1);
    page->addWidget(footer());

    // These calls need the sections and the footer to exist: setDuration writes to the time label
    // and the buttons, showNote to the footer. Until they run, all three place views, both mail
    // icons, the link button and the linked card count as shown.
    setDuration(m_duration);
    setPlace(m_place);
    setRecordLinked(false);
    showCount();
    showNote();
}

QWidget* CrmNewMeetingPage::header() {
    auto* bar = new Box(Qt::white, Qt::transparent, 0, this);
    bar->setObjectName(QStringLiteral("crmNewMeetingHeader"));
    bar->setFixedHeight(qRound(h(60)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(qRound(w(8)), 0, qRound(w(8)), 0);
    // onClose may be empty. Calling an empty std::function throws, so a tap then does nothing.
    auto* close = new CrmIconButton(shared::AppIcons::closeThin, [this] {
        if (m_args.onClose) m_args.onClose();
    });
    close->setParent(bar);
    close->setObjectName(QStringLiteral("crmNewMeetingClose"));
    close->setToolTip(QStringLiteral("Close"));
    m_close = close;
    row->addWidget(close);
    QLabel* title = text(QStringLiteral("New meeting"), MiniAppText::cardTitle(), bar);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    // As wide as the close button, so the title stays centred.
    row->addSpacing(close->sizeHint().width());
    return bar;
}

// Both inputs are created without a parent, which section() gives them. The empty title leaves the
// card without a heading, as the large title line takes that place.
QWidget* CrmNewMeetingPage::titleSection() {
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("crmMeetingTitle"));
    m_title->setPlaceholderText(QStringLiteral("e.g. Discovery call – ") + kSampleCompany);
    styleInput(m_title, 20, 700);
    m_agenda = new QPlainTextEdit;
    m_agenda->setObjectName(QStringLiteral("crmMeetingAgenda"));
    m_agenda->setPlaceholderText(QStringLiteral("Optional agenda or talking points…"));
    styleInput(m_agenda, 14);
    // Tab moves on to the next field instead of putting a tab character into the agenda.
    m_agenda->setTabChangesFocus(true);
    m_agenda->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Measured after styleInput, since the height depends on the font set there. With a line
    // spacing of 20 the agenda is between 52 and 92 high, room for two to four lines; longer text
    // scrolls.
    const int line = QFontMetrics(m_agenda->font()).lineSpacing();
    m_agenda->setMinimumHeight(2 * line + 12);
    m_agenda->setMaximumHeight(4 * line + 12);
    m_agenda->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return section({}, 6, {m_title, m_agenda});
}

QWidget* CrmNewMeetingPage::whenSection() {
    auto* fields = new QWidget;
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(w(10)));
    QLabel* date = nullptr;
    QWidget* dateField = valueField(shared::AppIcons::calendarIcon, QStringLiteral("Wed, 11 Nov"), &date, fields);
    date->setObjectName(QStringLiteral("crmMeetingDate"));
    row->addWidget(dateField, 1);
    // The time starts empty and is filled when the constructor calls setDuration, so the label is
    // kept in a member while the date label is not.
    row->addWidget(valueField(shared::AppIcons::clockIcon, {}, &m_time, fields), 1);
    m_time->setObjectName(QStringLiteral("crmMeetingTime"));

    auto* durations = new QWidget;
    auto* buttons = new QHBoxLayout(durations);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(qRound(w(8)));
    // The buttons are stored in the order of kDurations, so one index serves both lists;
    // setDuration and durationButton depend on that. Each callback copies its minutes, because the
    // loop variable is gone when the tap comes.
    for (int minutes : kDurations) {
        auto* button = new DurationButton(
            minutes, [this, minutes] { setDuration(minutes); }, durations);
        m_durationButtons << button;
        buttons->addWidget(button, 1);
    }
    return section(QStringLiteral("When"), 12, {fields, durations});
}

// The views for all three places are built at once and setPlace shows the one that fits. An
// address already typed therefore survives a switch to another place and back.
QWidget* CrmNewMeetingPage::whereSection() {
    QStringList labels;
    // The control works with positions, which are cast to and from Place. The labels must
    // therefore stand in the order of the enumerators' values, or a tap would select another place
    // than the one it names.
    for (Place place : {Place::video, Place::inPerson, Place::phone}) labels << placeLabel(place);
    m_placeControl = new CrmSegmented(labels, int(m_place), [this](int index) { setPlace(Place(index)); });
    m_placeControl->setObjectName(QStringLiteral("crmMeetingPlace"));

    auto* video = new QWidget;
    auto* videoColumn = new QVBoxLayout(video);
    videoColumn->setContentsMargins(0, 0, 0, 0);
    videoColumn->setSpacing(qRound(h(10)));
    Box* card = badgeCard({.fill = QColor::fromRgba(kVideoFill),
                           .border = CrmColors::green.background.darker(106),
                           .badge = {CrmColors::accent, Qt::white},
                           .icon = shared::AppIcons::calendarVideo,
                           .title = QStringLiteral("Quorvel video"),
                           .subtitle = QStringLiteral("Link is created with the meeting")},
                          video);
    card->setObjectName(QStringLiteral("crmMeetingVideoCard"));
    videoColumn->addWidget(card);
    auto* other = new QLabel(video);
    other->setObjectName(QStringLiteral("crmMeetingOtherLinks"));
    MiniAppText::small().applyTo(other);
    other->setWordWrap(true);
    // The bold, coloured part of the text is markup, so this label is made by hand: text() would
    // show the tags literally.
    other->setTextFormat(Qt::RichText);
    other->setText(
        QStringLiteral("Want a Teams or Meet link instead? <b style=\"color:%1\">Connect Outlook or Gmail</b>")
            .arg(CrmColors::accent.name()));
    videoColumn->addWidget(other);
    m_video = video;

    QLineEdit* address = nullptr;
    // The member holds the whole field, icon included, because setPlace hides it as one piece. The
    // line edit itself is needed here just for its object name.
    m_address =
        iconInput(shared::AppIcons::calendarPlace, QStringLiteral("Address or meeting room"), &address, nullptr);
    address->setObjectName(QStringLiteral("crmMeetingAddress"));

    auto* phone = new Box(QColor::fromRgba(kPhoneFill), QColor::fromRgba(kPhoneBorder), h(12));
    phone->setObjectName(QStringLiteral("crmMeetingPhoneNote"));
    auto* phoneRow = new QHBoxLayout(phone);
    phoneRow->setContentsMargins(qRound(w(12)), qRound(h(12)), qRound(w(12)), qRound(h(12)));
    phoneRow->setSpacing(qRound(w(10)));
    phoneRow->addWidget(icon(shared::AppIcons::phoneIcon, CrmColors::amber.foreground, h(18), phone));
    phoneRow->addWidget(text(QStringLiteral("You'll call the attendees from your phone."),
                             MiniAppText::small({.color = CrmColors::amber.foreground}), phone, true),
                        1);
    m_phone = phone;
    return section(QStringLiteral("Where"), 12, {m_placeControl, m_video, m_address, m_phone});
}

// Makes the widgets for one attendee and stores nothing. The caller must give the row a parent,
// append it to m_rows and add it to the layout. It has to be an AttendeeRow, as showCount casts
// the rows back to that type.
QWidget* CrmNewMeetingPage::attendeeRow(const CrmAttendee& attendee) {
    auto* row = new AttendeeRow;
    row->setObjectName(QStringLiteral("crmMeetingAttendee"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, qRound(h(10)), 0, qRound(h(10)));
    line->setSpacing(qRound(w(12)));
    line->addWidget(shared::makeMiniAppAvatar(attendee.initials, attendee.color, h(36), true, 13, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(qRound(h(1)));
    QLabel* name = oneLine(attendee.name, MiniAppText::rowTitle(), row);
    name->setObjectName(QStringLiteral("crmMeetingAttendeeName"));
    names->addWidget(name);
    QLabel* subtitle = oneLine(attendee.subtitle, MiniAppText::small(), row);
    subtitle->setObjectName(QStringLiteral("crmMeetingAttendeeSubtitle"));
    names->addWidget(subtitle);
    line->addLayout(names, 1);
    QWidget* chip = shared::makeMiniAppChip(
        {.label = crmAttendeeKindLabel(attendee.kind), .tint = crmAttendeeKindTint(attendee.kind)}, row);
    chip->setObjectName(QStringLiteral("crmMeetingAttendeeChip"));
    line->addWidget(chip, 0, Qt::AlignVCenter);
    auto* remove = new CrmIconButton(
        shared::AppIcons::closeThin,
        [this, row] {
            // The index is looked up at the tap, as it shifts when rows above are removed: with
            // three rows, removing row 1 turns row 2 into row 1. A row already taken out of the
            // list gives -1 and is ignored.
            const int index = int(m_rows.indexOf(row));
            if (index >= 0) removeAttendee(index);
        },
        16, MiniAppColors::muted, row);
    remove->setObjectName(QStringLiteral("crmMeetingRemoveAttendee"));
    remove->setToolTip(QStringLiteral("Remove"));
    line->addWidget(remove);
    if (attendee.kind == CrmAttendeeKind::you) {
        // The organiser stays: the same room, no button.
        remove->hide();
        line->addSpacing(remove->sizeHint().width());
    }
    return row;
}

QWidget* CrmNewMeetingPage::attendeesSection() {
    QWidget* search =
        iconInput(shared::AppIcons::searchIcon, QStringLiteral("Search teammates or contacts"), &m_search, nullptr);
    m_search->setObjectName(QStringLiteral("crmMeetingSearch"));

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("crmMeetingAttendees"));
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // No spacing, because the rows bring their own padding and draw their divider at the bottom
    // edge.
    m_rowsLayout->setSpacing(0);
    for (const CrmAttendee& attendee : m_attendees) {
        QWidget* row = attendeeRow(attendee);
        row->setParent(rows);
        // Appended in the order of m_attendees, which gives a row and its data the same index.
        m_rows << row;
        m_rowsLayout->addWidget(row);
    }

    auto* add = new QWidget;
    auto* addRow = new QHBoxLayout(add);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(qRound(w(8)));
    addRow->addWidget(iconInput(shared::AppIcons::mailIcon, QStringLiteral("Email outside the CRM"), &m_email, add), 1);
    m_email->setObjectName(QStringLiteral("crmMeetingEmail"));
    // Pressing Enter in the field does the same as the Add button.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { addEmail(); });
    auto* addButton = new CrmSmallButton(
        QStringLiteral("Add"), [this] { addEmail(); }, add);
    addButton->setObjectName(QStringLiteral("crmMeetingAdd"));
    addButton->setFixedHeight(qRound(h(46)));
    m_add = addButton;
    addRow->addWidget(addButton);
    // The title label is kept because showCount puts the number of attendees into it.
    return section(QStringLiteral("Attendees"), 12, {search, rows, add}, &m_attendeesTitle);
}

QWidget* CrmNewMeetingPage::invitationsSection() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(w(12)));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(qRound(h(2)));
    lines->addWidget(text(QStringLiteral("Send invitations"), MiniAppText::rowTitle(), content));
    lines->addWidget(
        text(QStringLiteral("Email each attendee a calendar invite"), MiniAppText::small(), content, true));
    row->addLayout(lines, 1);
    // The switch is built with the current value, so the constructor need not call setInvitations
    // and showNote is enough for the rest.
    m_switch = new CrmSwitch(
        m_invitations, [this](bool on) { setInvitations(on); }, 52, 32, content);
    m_switch->setObjectName(QStringLiteral("crmMeetingInvitations"));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    return section({}, 12, {content});
}

QWidget* CrmNewMeetingPage::linkSection() {
    // The button and the card are both built now, and setRecordLinked shows one or the other.
    m_link = new CrmDashedButton(
        QStringLiteral("Link a contact, company or deal"), shared::AppIcons::link, [this] { setRecordLinked(true); },
        46);
    m_link->setObjectName(QStringLiteral("crmMeetingLink"));

    Box* card = badgeCard({.fill = QColor::fromRgba(kLinkedFill),
                           .border = QColor::fromRgba(kLinkedBorder),
                           .badge = {Qt::white, MiniAppColors::link},
                           .icon = shared::AppIcons::briefcase,
                           .title = QStringLiteral("Deal · ") + kSampleCompany,
                           .subtitle = QStringLiteral("Negotiation · €18.2k")});
    card->setObjectName(QStringLiteral("crmMeetingLinked"));
    // The cast holds because badgeCard gives its card a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(card->layout());
    // The right margin is narrower than the left one, since the row now ends in an icon button
    // instead of text.
    row->setContentsMargins(qRound(w(12)), qRound(h(10)), qRound(w(4)), qRound(h(10)));
    auto* unlink = new CrmIconButton(
        shared::AppIcons::closeThin, [this] { setRecordLinked(false); }, 16, MiniAppColors::muted, card);
    unlink->setObjectName(QStringLiteral("crmMeetingUnlink"));
    unlink->setToolTip(QStringLiteral("Remove the link"));
    m_unlink = unlink;
    row->addWidget(unlink);
    m_linkedCard = card;
    return section(QStringLiteral("Linked record"), 10, {m_link, m_linkedCard});
}

QWidget* CrmNewMeetingPage::footer() {
    auto* bar = new Box(Qt::white, Qt::transparent, 0, this);
    bar->setObjectName(QStringLiteral("crmNewMeetingFooter"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(qRound(w(16)), qRound(h(12)), qRound(w(16)), qRound(h(16)));
    column->setSpacing(qRound(h(10)));
    // A separate widget for the content lets the white bar run across the whole page while the
    // note and the button keep to the width of the form.
    auto* inner = new QWidget(bar);
    inner->setMaximumWidth(kMaxFormWidth);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(qRound(h(10)));
    auto* note = new QHBoxLayout;
    note->setSpacing(qRound(w(8)));
    // Both icons sit side by side in the layout, and showNote hides one of them.
    m_mailIcon = icon(shared::AppIcons::mailIcon, MiniAppColors::muted, h(16), inner);
    m_mailTickIcon = icon(shared::AppIcons::smsTracking, CrmColors::accent, h(16), inner);
    note->addWidget(m_mailIcon);
    note->addWidget(m_mailTickIcon);
    m_note = text({}, MiniAppText::small(), inner, true);
    m_note->setObjectName(QStringLiteral("crmMeetingNote"));
    note->addWidget(m_note, 1);
    innerColumn->addLayout(note);
    // Must remain a direct child of inner: resizeEvent reaches that widget through the button's
    // parentWidget to set its width.
    m_schedule = new QPushButton(QStringLiteral("Schedule meeting"), inner);
    m_schedule->setObjectName(QStringLiteral("crmMeetingSchedule"));
    m_schedule->setFixedHeight(qRound(h(52)));
    m_schedule->setCursor(Qt::PointingHandCursor);
    m_schedule->setDefault(true);
    m_schedule->setFont(shared::TextStyles::bold.style({.size = 16}).font());
    // The focus rule is needed because "border: none" also takes away the usual sign of keyboard
    // focus. The arg calls fill the accent, the corner radius and the ink colour in that order.
    m_schedule->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                             "%2px; } QPushButton:focus { border: 2px solid %3; }")
                                  .arg(CrmColors::accent.name())
                                  .arg(qRound(h(14)))
                                  .arg(MiniAppColors::ink.name()));
    connect(m_schedule, &QPushButton::clicked, this, [this] { schedule(); });
    innerColumn->addWidget(m_schedule);
    column->addWidget(inner, 0, Qt::AlignHCenter);
    return bar;
}

// At a width of 1000 the side is (1000 - 640) / 2 = 180, which leaves 640 for the form. At 360
// that sum is negative, so the scaled 16 is used instead; if it stays 16, 328 remain.
void CrmNewMeetingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On a wide window the form keeps to a centred column; the footer's content is as wide.
    const int side = std::max(qRound(w(16)), (width() - kMaxFormWidth) / 2);
    if (m_body) {
        const QMargins margins = m_body->layout()->contentsMargins();
        m_body->layout()->setContentsMargins(side, margins.top(), side, margins.bottom());
    }
    // Kept from going below zero, as a very narrow window could be smaller than the two sides
    // together.
    if (m_schedule) m_schedule->parentWidget()->setFixedWidth(std::max(0, width() - 2 * side));
}

// The position of the minutes in kDurations is the index of the button. A duration that is not
// offered gives null.
QWidget* CrmNewMeetingPage::durationButton(int minutes) const {
    const auto* at = std::find(kDurations.begin(), kDurations.end(), minutes);
    return at == kDurations.end() ? nullptr : m_durationButtons.value(int(at - kDurations.begin()));
}

// The cast is valid because whenSection puts nothing but DurationButtons into the list. An unknown
// duration gives a null button and so false.
bool CrmNewMeetingPage::isHighlighted(int minutes) const {
    const auto* button = static_cast<const DurationButton*>(durationButton(minutes));
    return button && button->chosen();
}

// Gives null for an index out of range, where value() returns a null row, and for the organiser,
// whose button exists but is hidden.
QWidget* CrmNewMeetingPage::removeButton(int index) const {
    QWidget* row = m_rows.value(index);
    if (!row) return nullptr;
    QWidget* button = row->findChild<QWidget*>(QStringLiteral("crmMeetingRemoveAttendee"));
    // isHidden is asked rather than isVisible: before the page is on screen no button is visible,
    // though just the organiser's was hidden on purpose.
    return button && !button->isHidden() ? button : nullptr;
}

// Stores the value, marks the matching button and rewrites the time: 30 gives "12:00 – 12:30". A
// value that is not in kDurations leaves no button marked but still sets the time.
void CrmNewMeetingPage::setDuration(int minutes) {
    m_duration = minutes;
    for (int i = 0; i < int(kDurations.size()); ++i)
        static_cast<DurationButton*>(m_durationButtons[i])->setChosen(kDurations[i] == minutes);
    m_time->setText(QStringLiteral("12:00 – ") + endTime(minutes));
}

// Runs from the control's callback and from the constructor, so it sets the control as well as the
// views. Hidden widgets take no room in the section's layout, so the card shrinks to the view that
// is shown.
void CrmNewMeetingPage::setPlace(Place place) {
    m_place = place;
    m_placeControl->setSelected(int(place));
    m_video->setVisible(place == Place::video);
    m_address->setVisible(place == Place::inPerson);
    m_phone->setVisible(place == Place::phone);
}

void CrmNewMeetingPage::setInvitations(bool on) {
    m_invitations = on;
    m_switch->setValue(on);
    showNote();
}

// The button and the card swap places: exactly one of them is shown, in step with m_linked.
void CrmNewMeetingPage::setRecordLinked(bool linked) {
    m_linked = linked;
    m_link->setVisible(!linked);
    m_linkedCard->setVisible(linked);
}

void CrmNewMeetingPage::removeAttendee(int index) {
    // The range is checked first, so the list is not read with a bad index. The organiser is
    // recognised by kind, not by position, and stays; invitationNote counts on that row being
    // there.
    if (index < 0 || index >= m_attendees.size() || m_attendees[index].kind == CrmAttendeeKind::you) return;
    m_attendees.removeAt(index);
    // Taken out at the same index as the data, before showCount walks the rows, so the two lists
    // agree again.
    QWidget* row = m_rows.takeAt(index);
    m_rowsLayout->removeWidget(row);
    row->hide();
    // The call usually comes from the remove button inside this very row. Deleting the row at once
    // would destroy the button while its callback is running, so the row is hidden now and deleted
    // later by the event loop.
    row->deleteLater();
    showCount();
    showNote();
}

void CrmNewMeetingPage::addEmail() {
    const std::optional<CrmAttendee> attendee = outsideAttendee(m_email->text());
    // The text stays in the field when it is refused, so the user can correct it.
    if (!attendee) return;
    m_attendees << *attendee;
    QWidget* row = attendeeRow(*attendee);
    row->setParent(m_rowsLayout->parentWidget());
    // Appended to the end of both lists, which keeps their indexes equal.
    m_rows << row;
    m_rowsLayout->addWidget(row);
    // setParent leaves a widget hidden when the new parent is already on screen, so the row is
    // shown explicitly.
    row->show();
    m_email->clear();
    showCount();
    showNote();
}

void CrmNewMeetingPage::showCount() {
    // section() upper-cases a title once, when it is built, so the text written here is already in
    // capitals. The number includes the organiser: the first three rows give "ATTENDEES · 3".
    m_attendeesTitle->setText(QStringLiteral("ATTENDEES · ") + QString::number(m_attendees.size()));
    // The last row gets no line: with three rows the values are true, true, false. After an email
    // is added, the row that was last gets its line here.
    for (int i = 0; i < m_rows.size(); ++i) static_cast<AttendeeRow*>(m_rows[i])->setDivider(i + 1 < m_rows.size());
}

void CrmNewMeetingPage::showNote() {
    m_mailIcon->setVisible(!m_invitations);
    m_mailTickIcon->setVisible(m_invitations);
    m_note->setText(invitationNote(m_invitations, m_attendees.size()));
    // The style is applied again on each call because its colour depends on whether invitations
    // are on.
    MiniAppText::small({.color = m_invitations ? CrmColors::accent : MiniAppColors::muted}).applyTo(m_note);
}

void CrmNewMeetingPage::schedule() {
    // The service cannot create CRM meetings yet: say so, and keep what was filled in.
    shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon"));
}

}  // namespace crm
