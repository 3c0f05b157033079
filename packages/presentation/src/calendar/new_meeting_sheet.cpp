/*
 * Builds the new meeting form and runs it from the first tap to the finished request. The
 * constructor creates the widgets once; after that the setters store a choice and call refresh(),
 * which derives texts, styles and visibility from the stored state. Guests, picked colleagues and
 * search results are lists of changing length, so showGuests(), showPicked() and showResults()
 * delete and rebuild their rows instead. create() copies the state into a NewMeetingRules::Form
 * and sends it through the controller. The member coroutines take a guard before they suspend and
 * check it before touching the sheet again, since it can be closed meanwhile.
 */
#include "presentation/calendar/new_meeting_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "calendar_look.h"
#include "common/detach.h"
#include "common/guard.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/menus/desktop_action_menu.h"
#include "tasks/task_form_parts.h"
#include "tasks/task_sheet_surface.h"

namespace presentation {

using namespace calendar_look;
using conversation_domain::UserEntity;
using shared::units::h;

namespace new_meeting_sheet_parts {

constexpr QColor kAccent = shared::AppColors::secondary.s2;
constexpr QColor kBorder = shared::argb(0xFFD0D5DD);

QLabel* sectionTitle(const QString& key, QWidget* parent) {
    auto* label = new QLabel(parent);
    shared::TextStyles::bold.style({.color = kGrey, .size = 12}).applyTo(label);
    // The text is set inside the language callback, and upper case is applied to the translated
    // text, so the translations themselves can stay in normal case.
    shared::onLanguage(label, [label, key] { label->setText(shared::tr(key).toUpper()); });
    return label;
}

QLabel* helpLine(const QString& key, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    shared::TextStyles::regular.style({.color = kGrey, .size = 12}).applyTo(label);
    shared::onLanguage(label, [label, key] { label->setText(shared::tr(key)); });
    return label;
}

// The button comes without text. refresh() fills in the date, time, repeat and reminder, because
// those depend on the form's state.
QPushButton* fieldButton(const shared::VectorIcon& icon, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setIcon(icon.icon());
    b->setFixedHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(lookFont(shared::TextStyles::medium, 14));
    b->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid %1;border-radius:10px;"
                                    "text-align:left;padding:0 12px;color:%2;}")
                         .arg(kBorder.name(), kDark.name()));
    return b;
}

QWidget* borderedBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("meetingBox"));
    // A plain QWidget paints the background and border of a style sheet reliably only with this
    // attribute. The #meetingBox selector keeps the border on the box; a rule without a selector
    // would also reach the chips and fields inside it.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#meetingBox{background:white;border:1px solid %1;border-radius:10px;}").arg(kBorder.name()));
    return box;
}

// Name of the dynamic property that tells which picture a button shows: false for the initials,
// true once the photo has been drawn.
const char* const kAvatarPhoto = "avatarPhoto";

QIcon avatarIcon(const QString& name, qreal size) {
    // The pixmap has twice the pixels and a device pixel ratio of 2, so it stays sharp on dense
    // screens while the painter below works in logical units. A size of 22 gives 44x44 pixels,
    // drawn on as 22x22.
    QPixmap pixmap(QSize(qCeil(size * 2), qCeil(size * 2)));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(NewMeetingRules::avatarColor(name));
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setPen(Qt::white);
    p.setFont(shared::TextStyles::bold.style({.size = size * 0.38}).font());
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, NewMeetingRules::initials(name));
    return QIcon(pixmap);
}

// A colleague's initials on `button` at once; their photo, through the image
// loader, once it has come. A photo that cannot be fetched or read leaves the
// initials.
void showAvatar(QPushButton* button, const QString& name, const std::optional<QString>& photoUrl, qreal size) {
    // The initials are set before any loading starts, so each early return here and in the
    // callback leaves a complete button behind.
    button->setIcon(avatarIcon(name, size));
    button->setIconSize(QSize(qRound(size), qRound(size)));
    button->setProperty(kAvatarPhoto, false);
    if (!photoUrl || photoUrl->isEmpty()) return;
    shared::NetworkImageLoader::instance().load(
        *photoUrl, std::nullopt, button, [button, size](const std::optional<QByteArray>& bytes) {
            QImage image;
            if (!bytes || !image.loadFromData(*bytes)) return;
            const QSize pixels(qCeil(size * 2), qCeil(size * 2));
            // Expanding makes the shorter side fit and lets the longer one run over; the source
            // rectangle below then cuts out the middle. For size 22, a 200x100 photo becomes
            // 88x44, and the cut starts at x = (88 - 44) / 2 = 22 and is 44 wide.
            image = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            QPixmap pixmap(pixels);
            pixmap.setDevicePixelRatio(2);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath circle;
            circle.addEllipse(QRectF(0, 0, size, size));
            // The clip keeps the photo inside the circle; the corners stay transparent from the
            // fill above.
            p.setClipPath(circle);
            const QRectF source((image.width() - pixels.width()) / 2.0, (image.height() - pixels.height()) / 2.0,
                                pixels.width(), pixels.height());
            p.drawImage(QRectF(0, 0, size, size), image, source);
            // Painting must end before the pixmap goes into the icon, so that the icon is made
            // from finished pixels.
            p.end();
            button->setIcon(QIcon(pixmap));
            button->setProperty(kAvatarPhoto, true);
        });
}

QPushButton* meetingChip(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFixedHeight(30);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(lookFont(shared::TextStyles::medium, 13));
    b->setStyleSheet(QStringLiteral("QPushButton{background:#F2F4F7;border:none;border-radius:15px;padding:0 10px;"
                                    "color:%1;}")
                         .arg(kDark.name()));
    return b;
}

// Empties a layout and deletes the widgets in it. A layout item does not own its widget, so both
// are deleted, the widget first because it is reached through the item. Widgets inside a nested
// layout would not be deleted, so this suits layouts that hold their widgets directly. A widget
// that must survive has to be taken out beforehand, as showGuests() does with the input field.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// pickFrom() calls its label function with a value and the start time. These two adapters give
// both menus that one signature; the reminder text has no use for the date and ignores it.
QString repeatText(MeetingRepeat r, const QDateTime& start) { return NewMeetingRules::repeatLabel(r, start); }
QString reminderText(int minutes, const QDateTime&) { return NewMeetingRules::reminderLabel(minutes); }

}  // namespace new_meeting_sheet_parts

NewMeetingSheet::NewMeetingSheet(CalendarController* controller, std::optional<QDateTime> start,
                                 std::optional<QString> title, std::optional<QString> conversationId, bool desktop,
                                 QWidget* parent)
    : QWidget(parent), m_controller(controller), m_conversationId(std::move(conversationId)), m_desktop(desktop) {
    using namespace new_meeting_sheet_parts;
    setObjectName(QStringLiteral("newMeetingSheet"));
    // A start passed in wins. Otherwise the day under the controller's cursor sets the default, or
    // today when there is no controller.
    m_start =
        start ? *start
              : NewMeetingRules::defaultStart(controller ? controller->cursor() : TaskClock::today(), TaskClock::now());

    m_surface = tasks_detail::fillSheet(
        this, Qt::white, [desktop](int window) { return desktop ? int(window * 0.9) : int(window * 0.92); });
    QVBoxLayout* column = m_surface->column();
    column->addWidget(tasks_detail::sheetHeader(QStringLiteral("meeting_new"), this, &m_close));

    QWidget* body = nullptr;
    QWidget* scroll = tasks_detail::scrollBody(this, QStringLiteral("newMeetingBody"), &body);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(20, 4, 20, 12);
    form->setSpacing(10);

    m_title = new QLineEdit(body);
    m_title->setObjectName(QStringLiteral("meetingTitle"));
    m_title->setFixedHeight(44);
    m_title->setFont(lookFont(shared::TextStyles::medium, 16));
    m_title->setStyleSheet(
        desktop
            ? QStringLiteral("QLineEdit{border:none;border-bottom:1px solid %1;background:white;}").arg(kBorder.name())
            : QStringLiteral("QLineEdit{border:1px solid %1;border-radius:10px;background:#F8FAFB;"
                             "padding:0 12px;}")
                  .arg(kBorder.name()));
    shared::onLanguage(m_title,
                       [this] { m_title->setPlaceholderText(shared::tr(QStringLiteral("meeting_title_hint"))); });
    // The text goes in before textChanged is connected further down, so a preset title does not
    // call refresh() while the widgets it needs are still missing.
    if (title) m_title->setText(*title);
    form->addWidget(m_title);

    auto* kinds = new QWidget(body);
    kinds->setObjectName(QStringLiteral("meetingKinds"));
    kinds->setAttribute(Qt::WA_StyledBackground);
    kinds->setStyleSheet(QStringLiteral("#meetingKinds{background:#F2F4F7;border-radius:10px;}"));
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(3, 3, 3, 3);
    kindRow->setSpacing(2);
    // The order of this list is fixed by its readers: kindButton() and refresh() use a kind's
    // integer value as the index into m_kinds, and refresh() gives index 0 the text for a
    // scheduled meeting.
    for (MeetingKind k : {MeetingKind::scheduled, MeetingKind::linkOnly}) {
        auto* b = new QPushButton(kinds);
        b->setObjectName(k == MeetingKind::scheduled ? QStringLiteral("meetingScheduled")
                                                     : QStringLiteral("meetingLinkOnly"));
        b->setFixedHeight(30);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, k] { setKind(k); });
        kindRow->addWidget(b, desktop ? 0 : 1);
        m_kinds << b;
    }
    if (desktop) kindRow->addStretch();
    auto* kindLine = new QHBoxLayout;
    kindLine->addWidget(kinds, desktop ? 0 : 1);
    if (desktop) kindLine->addStretch();
    form->addLayout(kindLine);

    // When.
    m_when = new QWidget(body);
    m_when->setObjectName(QStringLiteral("meetingWhen"));
    auto* when = new QVBoxLayout(m_when);
    when->setContentsMargins(0, 6, 0, 0);
    when->setSpacing(8);
    when->addWidget(sectionTitle(QStringLiteral("meeting_when"), m_when));
    auto* dateRow = new QHBoxLayout;
    m_date = fieldButton(shared::AppIcons::calendarIcon({kGrey, 16}), m_when);
    m_date->setObjectName(QStringLiteral("meetingDate"));
    m_time = fieldButton(shared::AppIcons::clockIcon({kGrey, 16}), m_when);
    m_time->setObjectName(QStringLiteral("meetingTime"));
    dateRow->addWidget(m_date, 7);
    dateRow->addWidget(m_time, 5);
    when->addLayout(dateRow);
    auto* durations = new QHBoxLayout;
    durations->setSpacing(6);
    // The chips are added in the order of kMeetingDurations, so chip i stands for entry i.
    // durationChip() and refresh() depend on this.
    for (int minutes : kMeetingDurations) {
        QPushButton* b = meetingChip(NewMeetingRules::durationLabel(minutes), m_when);
        b->setObjectName(QStringLiteral("meetingDuration%1").arg(minutes));
        connect(b, &QPushButton::clicked, this, [this, minutes] { setDuration(minutes); });
        durations->addWidget(b);
        m_durations << b;
    }
    durations->addStretch();
    when->addLayout(durations);
    m_ends = new QLabel(m_when);
    m_ends->setObjectName(QStringLiteral("meetingEnds"));
    shared::TextStyles::regular.style({.color = kGrey, .size = 13}).applyTo(m_ends);
    when->addWidget(m_ends);
    m_repeatField = fieldButton(shared::AppIcons::repeat({kGrey, 16}), m_when);
    m_repeatField->setObjectName(QStringLiteral("meetingRepeat"));
    when->addWidget(m_repeatField);
    form->addWidget(m_when);

    m_linkNote = new QWidget(body);
    auto* noteRow = new QHBoxLayout(m_linkNote);
    noteRow->setContentsMargins(0, 6, 0, 0);
    noteRow->addWidget(shared::AppIcons::link({kAccent, 18}).widget(m_linkNote), 0, Qt::AlignTop);
    noteRow->addWidget(helpLine(QStringLiteral("meeting_link_only_help"), m_linkNote), 1);
    form->addWidget(m_linkNote);

    // Colleagues, unless the meeting belongs to a conversation.
    if (!m_conversationId) {
        // This section is built only for a meeting outside a conversation. Code that also runs for
        // a conversation's meeting must therefore test these pointers first, as refresh(),
        // showPicked() and showResults() do.
        m_colleagues = new QWidget(body);
        m_colleagues->setObjectName(QStringLiteral("meetingColleagues"));
        auto* section = new QVBoxLayout(m_colleagues);
        section->setContentsMargins(0, 6, 0, 0);
        section->setSpacing(8);
        section->addWidget(sectionTitle(QStringLiteral("meeting_colleagues"), m_colleagues));
        m_pickedBox = borderedBox(m_colleagues);
        // The layout installs itself on the box it is given, so no pointer is kept; later code
        // reaches it through layout().
        new tasks_detail::FlowLayout(m_pickedBox, 6);
        m_pickedBox->layout()->setContentsMargins(8, 8, 8, 8);
        section->addWidget(m_pickedBox);
        m_picker = borderedBox(m_colleagues);
        auto* picker = new QVBoxLayout(m_picker);
        picker->setContentsMargins(8, 8, 8, 8);
        m_search = new QLineEdit(m_picker);
        m_search->setObjectName(QStringLiteral("meetingSearch"));
        m_search->setFixedHeight(36);
        m_search->addAction(shared::AppIcons::searchIcon({kGrey, 16}).icon(), QLineEdit::LeadingPosition);
        m_search->setStyleSheet(QStringLiteral("QLineEdit{border:none;background:#F8FAFB;border-radius:8px;}"));
        shared::onLanguage(m_search, [this] { m_search->setPlaceholderText(shared::tr(QStringLiteral("search"))); });
        picker->addWidget(m_search);
        auto* busy = new QLabel(QStringLiteral("…"), m_picker);
        busy->setAlignment(Qt::AlignCenter);
        m_searchBusy = busy;
        picker->addWidget(m_searchBusy);
        // Created without a parent, because setWidget() below hands it to the scroll area, which
        // then owns it.
        m_resultsBox = new QWidget;
        m_resultsBox->setObjectName(QStringLiteral("meetingResults"));
        m_resultsColumn = new QVBoxLayout(m_resultsBox);
        m_resultsColumn->setContentsMargins(0, 0, 0, 0);
        m_resultsColumn->setSpacing(0);
        m_resultsScroll = tasks_detail::verticalScroll(m_picker);
        m_resultsScroll->setWidget(m_resultsBox);
        picker->addWidget(m_resultsScroll);
        section->addWidget(m_picker);
        section->addWidget(helpLine(QStringLiteral("meeting_colleagues_help"), m_colleagues));
        form->addWidget(m_colleagues);
        // Every change of the text starts a search at once, so several can be running together.
        // searchPeople() sorts out which reply counts.
        connect(m_search, &QLineEdit::textChanged, this,
                [this] { common::detach(searchPeople(), QStringLiteral("colleague search")); });
    }

    // Guests.
    auto* guests = new QWidget(body);
    auto* guestSection = new QVBoxLayout(guests);
    guestSection->setContentsMargins(0, 6, 0, 0);
    guestSection->setSpacing(8);
    guestSection->addWidget(sectionTitle(QStringLiteral("meeting_guests"), guests));
    m_guestBox = borderedBox(guests);
    new tasks_detail::FlowLayout(m_guestBox, 6);
    m_guestBox->layout()->setContentsMargins(8, 8, 8, 8);
    // The field has no parent yet. The showGuests() call at the end of the constructor puts it
    // into the guest box, after the chips.
    m_guestInput = new QLineEdit;
    m_guestInput->setObjectName(QStringLiteral("meetingGuestInput"));
    m_guestInput->setMinimumWidth(160);
    m_guestInput->setFixedHeight(30);
    m_guestInput->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_guestInput->setStyleSheet(QStringLiteral("QLineEdit{border:none;background:transparent;}"));
    shared::onLanguage(m_guestInput,
                       [this] { m_guestInput->setPlaceholderText(shared::tr(QStringLiteral("meeting_guests_hint"))); });
    guestSection->addWidget(m_guestBox);
    guestSection->addWidget(helpLine(QStringLiteral("meeting_guests_help"), guests));
    form->addWidget(guests);
    connect(m_guestInput, &QLineEdit::returnPressed, this, [this] { addGuest(); });

    // Reminder.
    m_reminderSection = new QWidget(body);
    auto* reminder = new QVBoxLayout(m_reminderSection);
    reminder->setContentsMargins(0, 6, 0, 0);
    reminder->setSpacing(8);
    reminder->addWidget(sectionTitle(QStringLiteral("meeting_reminder"), m_reminderSection));
    m_reminderField = fieldButton(shared::AppIcons::bellRing({kGrey, 16}), m_reminderSection);
    m_reminderField->setObjectName(QStringLiteral("meetingReminder"));
    reminder->addWidget(m_reminderField);
    form->addWidget(m_reminderSection);
    form->addStretch();
    column->addWidget(scroll, 1);

    // Footer.
    if (desktop) {
        const tasks_detail::ButtonPair buttons = tasks_detail::buttonPair(QStringLiteral("meeting_create"), 1, this);
        m_cancel = buttons.cancel;
        m_create = buttons.main;
        m_cancel->setFixedHeight(40);
        m_create->setFixedHeight(40);
        column->addWidget(buttons.row);
        // Cancel only closes the sheet; the phone form has no such button, so m_cancel is set for
        // the desktop alone.
        connect(m_cancel, &QPushButton::clicked, this, [this] { shared::AppRouter::pop(this); });
    } else {
        auto* footer = new QWidget(this);
        auto* row = new QHBoxLayout(footer);
        row->setContentsMargins(20, 8, 20, 16);
        m_create = new QPushButton(footer);
        m_create->setFixedHeight(qRound(h(52)));
        row->addWidget(m_create);
        column->addWidget(footer);
    }
    m_create->setObjectName(QStringLiteral("meetingCreate"));
    m_create->setFont(lookFont(shared::TextStyles::bold, 15));
    connect(m_create, &QPushButton::clicked, this, [this] { common::detach(create(), QStringLiteral("new meeting")); });
    connect(m_date, &QPushButton::clicked, this, [this] { common::detach(pickDate(), QStringLiteral("meeting day")); });
    connect(m_time, &QPushButton::clicked, this,
            [this] { common::detach(pickTime(), QStringLiteral("meeting time")); });
    // The current choice is read at the moment of the click, so the menu marks what the form holds
    // then. The same goes for the reminder below.
    connect(m_repeatField, &QPushButton::clicked, this, [this] {
        common::detach(
            pickFrom<MeetingRepeat>(m_repeatField, kMeetingRepeats, &repeatText, m_repeat, &NewMeetingSheet::setRepeat),
            QStringLiteral("repeat menu"));
    });
    connect(m_reminderField, &QPushButton::clicked, this, [this] {
        common::detach(
            pickFrom<int>(m_reminderField, kMeetingReminders, &reminderText, m_reminder, &NewMeetingSheet::setReminder),
            QStringLiteral("reminder menu"));
    });
    connect(m_title, &QLineEdit::textChanged, this, [this] { refresh(); });
    // refresh() uses widgets from nearly every section, the create button included, so it is
    // connected only after all of them exist.
    shared::onLanguage(this, [this] { refresh(); });
    showGuests();
    showPicked();
    showResults();
    // showGuests() has just asked for the focus for the guest field. On the desktop the title
    // takes it back once control returns to the event loop; with m_title as the timer's context,
    // nothing runs if the field is gone by then.
    if (desktop) QTimer::singleShot(0, m_title, [title = m_title] { title->setFocus(Qt::OtherFocusReason); });
}

QCoro::Task<> NewMeetingSheet::open(CalendarController* controller, std::optional<QDateTime> start,
                                    std::optional<QString> title, std::optional<QString> conversationId) {
    // The layout is chosen once, on opening, and kept by the sheet for its lifetime. The sheet is
    // created without a parent and handed to the router.
    const bool desktop = shared::isDesktopLayout(shared::AppRouter::navigator());
    co_await shared::AppRouter::showSheetAny(
        new NewMeetingSheet(controller, std::move(start), std::move(title), std::move(conversationId), desktop));
}

QList<QString> NewMeetingSheet::pickedSsoIds() const {
    QList<QString> ids;
    // A colleague without an id adds an empty string, so the list keeps the length and order of
    // m_picked.
    for (const UserEntity& u : m_picked) ids << u.ssoId.value_or(QString());
    return ids;
}

// A title of spaces alone does not count. The m_creating part holds off a second request while one
// is running; refresh() uses the same test for the button that create() uses for itself.
bool NewMeetingSheet::canCreate() const { return !m_title->text().trimmed().isEmpty() && !m_creating; }

// value() gives a null pointer when the index is outside the list.
QPushButton* NewMeetingSheet::kindButton(MeetingKind kind) const { return m_kinds.value(int(kind)); }

QPushButton* NewMeetingSheet::durationChip(int minutes) const {
    for (qsizetype i = 0; i < qsizetype(kMeetingDurations.size()); ++i)
        if (kMeetingDurations[i] == minutes) return m_durations.value(i);
    return nullptr;
}

// Switching to a link-only meeting leaves the start, repeat and reminder as they are, so switching
// back shows the earlier choices again. NewMeetingRules::params() is what keeps the repeat and
// reminder out of a link-only request.
void NewMeetingSheet::setKind(MeetingKind kind) {
    m_kind = kind;
    refresh();
}
void NewMeetingSheet::setDuration(int minutes) {
    m_duration = minutes;
    refresh();
}
void NewMeetingSheet::setRepeat(MeetingRepeat repeat) {
    m_repeat = repeat;
    refresh();
}
void NewMeetingSheet::setReminder(int minutes) {
    m_reminder = minutes;
    refresh();
}
// More than the date and time fields hangs on the start: the end line and the repeat text follow
// it too. With a weekly repeat, moving the start from a Tuesday to a Friday changes the weekday in
// that text.
void NewMeetingSheet::setStart(const QDateTime& start) {
    m_start = start;
    refresh();
}

// Reads the state and writes only to widgets, so it can be called at any time after construction
// and as often as needed. It must not change the title, because the title's textChanged signal
// leads back here. The rows of guests, colleagues and results are not redrawn here; whoever
// changes those lists calls the matching show method.
void NewMeetingSheet::refresh() {
    using namespace new_meeting_sheet_parts;
    const bool scheduled = m_kind == MeetingKind::scheduled;
    for (int i = 0; i < m_kinds.size(); ++i) {
        const bool current = int(m_kind) == i;
        m_kinds[i]->setText(
            shared::tr(i == 0 ? QStringLiteral("meeting_scheduled") : QStringLiteral("meeting_link_only")));
        m_kinds[i]->setProperty("current", current);
        m_kinds[i]->setFont(lookFont(current ? shared::TextStyles::bold : shared::TextStyles::medium, 13));
        m_kinds[i]->setStyleSheet(current ? QStringLiteral("QPushButton{background:white;border:1px solid #E4E7EC;"
                                                           "border-radius:8px;padding:0 14px;color:%1;}")
                                                .arg(kDark.name())
                                          : QStringLiteral("QPushButton{background:transparent;border:none;"
                                                           "padding:0 14px;color:%1;}")
                                                .arg(kGrey.name()));
    }
    m_when->setVisible(scheduled);
    m_linkNote->setVisible(!scheduled);
    m_reminderSection->setVisible(scheduled);
    m_date->setText(
        formatDate(m_start.date(), m_desktop ? QStringLiteral("dddd, d MMMM") : QStringLiteral("ddd, d MMM")));
    m_time->setText(formatTime(m_start));
    for (qsizetype i = 0; i < m_durations.size(); ++i) {
        // Chip i is compared with entry i of the list it was built from, so a duration that is not
        // in the list leaves every chip unmarked.
        const bool current = kMeetingDurations[i] == m_duration;
        m_durations[i]->setProperty("current", current);
        m_durations[i]->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;border:none;border-radius:15px;padding:0 12px;color:%2;}")
                .arg(current ? kAccent.name() : QStringLiteral("#F2F4F7"),
                     current ? QStringLiteral("white") : kDark.name()));
    }
    m_ends->setText(shared::tr(QStringLiteral("meeting_ends_at"), {formatTime(end())}));
    m_repeatField->setText(NewMeetingRules::repeatLabel(m_repeat, m_start));
    m_reminderField->setText(NewMeetingRules::reminderLabel(m_reminder));
    m_create->setText(
        m_creating ? QStringLiteral("…")
                   : shared::tr(scheduled ? QStringLiteral("meeting_create") : QStringLiteral("meeting_create_link")));
    const bool enabled = canCreate();
    tasks_detail::styleMainButton(m_create, enabled);
    m_create->setEnabled(enabled);
    // Null when the meeting belongs to a conversation.
    if (m_picker) {
        m_picker->setVisible(m_pickerOpen);
        // The busy mark shows only while there is nothing to list. During a later search the
        // previous results stay visible until the new ones replace them.
        m_searchBusy->setVisible(m_searching && m_results.isEmpty());
    }
}

void NewMeetingSheet::addGuest() {
    const QString address = m_guestInput->text().trimmed();
    // A refused or repeated address stays in the field, where it can be corrected. The comparison
    // respects case, so two spellings that differ only in capitals count as two guests.
    if (!NewMeetingRules::isGuestAddress(address) || m_guests.contains(address)) return;
    m_guests << address;
    m_guestInput->clear();
    showGuests();
}

void NewMeetingSheet::showGuests() {
    using namespace new_meeting_sheet_parts;
    // The input field lives in the same layout as the chips. Taking it out of the box first
    // removes it from the layout too; otherwise clearLayout() would delete it along with them.
    m_guestInput->setParent(nullptr);
    clearLayout(m_guestBox->layout());
    for (const QString& guest : m_guests) {
        QPushButton* c = meetingChip(guest, m_guestBox);
        c->setObjectName(QStringLiteral("meetingGuest"));
        // Reversing the direction puts the icon, here the closing cross, to the right of the
        // address.
        c->setLayoutDirection(Qt::RightToLeft);
        c->setIcon(shared::AppIcons::closeThin({kGrey, 12}).icon());
        connect(c, &QPushButton::clicked, this, [this, guest] {
            m_guests.removeAll(guest);
            showGuests();
        });
        m_guestBox->layout()->addWidget(c);
    }
    m_guestInput->setParent(m_guestBox);
    m_guestBox->layout()->addWidget(m_guestInput);
    // setParent() hides a widget, so the field has to be shown again. It then takes the focus,
    // ready for the next address.
    m_guestInput->show();
    m_guestInput->setFocus();
}

void NewMeetingSheet::togglePeople() {
    // The flag changes first because both calls below read it: showPicked() for the icon on the
    // add chip, refresh() for the visibility of the picker. A search starts only if there are no
    // results to show, so reopening the picker with a filled list shows that list at once.
    m_pickerOpen = !m_pickerOpen;
    showPicked();
    refresh();
    if (m_pickerOpen && m_results.isEmpty()) common::detach(searchPeople(), QStringLiteral("colleague search"));
}

void NewMeetingSheet::togglePicked(const UserEntity& user) {
    // Colleagues are matched by ssoId alone, so a fresh search result for someone already picked
    // removes them, even if their name or photo has changed. The list is updated before the two
    // redraws, which both read it.
    const auto at =
        std::find_if(m_picked.begin(), m_picked.end(), [&](const UserEntity& u) { return u.ssoId == user.ssoId; });
    if (at == m_picked.end())
        m_picked << user;
    else
        m_picked.erase(at);
    showPicked();
    showResults();
}

void NewMeetingSheet::showPicked() {
    using namespace new_meeting_sheet_parts;
    // There is no such box when the meeting belongs to a conversation.
    if (!m_pickedBox) return;
    clearLayout(m_pickedBox->layout());
    for (const UserEntity& user : m_picked) {
        const QString name = NewMeetingRules::colleagueName(user);
        // The chip shows just the first word while the avatar uses the whole name: "Anna Lee"
        // reads "Anna" beside the initials AL. If the name is an email address, it has no space
        // and appears in full.
        QPushButton* c = meetingChip(name.split(u' ').value(0), m_pickedBox);
        c->setObjectName(QStringLiteral("meetingPicked"));
        showAvatar(c, name, user.photoUrl, 22);
        connect(c, &QPushButton::clicked, this, [this, user] { togglePicked(user); });
        m_pickedBox->layout()->addWidget(c);
    }
    // The add chip sits in the same layout and was deleted with the others, so it is made anew
    // each time and m_addPeople points to the latest one.
    m_addPeople = meetingChip(shared::tr(QStringLiteral("meeting_add")), m_pickedBox);
    m_addPeople->setObjectName(QStringLiteral("meetingAddPeople"));
    m_addPeople->setIcon(
        (m_pickerOpen ? shared::AppIcons::chevronUp({kAccent, 12}) : shared::AppIcons::plusIcon({kAccent, 12})).icon());
    connect(m_addPeople, &QPushButton::clicked, this, [this] { togglePeople(); });
    m_pickedBox->layout()->addWidget(m_addPeople);
}

void NewMeetingSheet::showResults() {
    using namespace new_meeting_sheet_parts;
    if (!m_resultsColumn) return;
    clearLayout(m_resultsColumn);
    m_resultRows.clear();
    const QList<QString> picked = pickedSsoIds();
    for (const UserEntity& user : m_results) {
        const QString name = NewMeetingRules::colleagueName(user);
        auto* row = new QPushButton(name, m_resultsBox);
        row->setObjectName(QStringLiteral("meetingResult"));
        row->setCheckable(true);
        // The mark comes from m_picked and not from the button's own toggling: a click calls
        // togglePicked(), which rebuilds all rows from the list.
        row->setChecked(picked.contains(user.ssoId.value_or(QString())));
        row->setFixedHeight(44);
        showAvatar(row, name, user.photoUrl, 32);
        row->setFont(lookFont(shared::TextStyles::medium, 14));
        row->setStyleSheet(QStringLiteral("QPushButton{border:none;text-align:left;padding:0 6px;color:%1;"
                                          "background:white;}QPushButton:checked{background:#EEF6F2;}")
                               .arg(kDark.name()));
        connect(row, &QPushButton::clicked, this, [this, user] { togglePicked(user); });
        m_resultsColumn->addWidget(row);
        m_resultRows << row;
    }
    // The list is as tall as its rows, 44 each, up to a limit. If h(240) is 240, three rows give
    // 132, ten rows stop at 240 and scroll, and an empty list takes no height.
    m_resultsScroll->setFixedHeight(std::min(qRound(h(240)), int(m_results.size()) * 44));
}

QCoro::Task<> NewMeetingSheet::searchPeople() {
    if (!m_controller) co_return;
    auto alive = common::guard(this);
    // Each search takes the next number. If "An" gets 1 and "Ann" gets 2 before the first reply
    // arrives, that reply finds 1 against 2 and is dropped, whatever order the replies come in.
    const int mine = ++m_searchCount;
    m_searching = true;
    refresh();
    const QList<UserEntity> found = co_await m_controller->searchColleagues(m_search ? m_search->text() : QString());
    // Only the latest search may change what is shown.
    if (!alive || mine != m_searchCount) co_return;
    m_results = found;
    // Only the latest search gets here, so an older reply cannot end the busy state while a newer
    // search is still waiting.
    m_searching = false;
    showResults();
    refresh();
}

QCoro::Task<> NewMeetingSheet::create() {
    if (!canCreate() || !m_controller) co_return;
    auto alive = common::guard(this);
    // Takes in an address that was typed but not confirmed with Enter. This must come before
    // m_guests is copied into the form. Text that is not a valid address stays in the field and is
    // not sent.
    addGuest();
    // Set before the request suspends, so that canCreate() turns down another click until the
    // reply is in.
    m_creating = true;
    refresh();
    NewMeetingRules::Form form;
    form.title = m_title->text();
    form.kind = m_kind;
    form.start = m_start;
    form.duration = m_duration;
    form.repeat = m_repeat;
    form.reminder = m_reminder;
    form.memberSsoIds = pickedSsoIds();
    form.guests = m_guests;
    form.conversationId = m_conversationId;
    QPointer<CalendarController> controller = m_controller;
    const auto result = co_await controller->createMeeting(
        NewMeetingRules::params(form, TaskClock::now(), NewMeetingRules::timezoneName()));
    // The sheet may have been closed during the request, so nothing of it is touched before this
    // check.
    if (!alive) co_return;
    m_creating = false;
    refresh();
    // After a failure the sheet stays open with everything entered, and the refresh above has
    // already enabled the button for another try.
    if (result.isLeft()) {
        shared::AppRouter::showSnackBar(this, QStringLiteral("meeting_create_failed"), true);
        co_return;
    }
    shared::AppRouter::pop(this);
}

QCoro::Task<> NewMeetingSheet::pickDate() {
    auto alive = common::guard(this);
    const auto picked = co_await shared::DateSheet::open({.title = shared::tr(QStringLiteral("select_date")),
                                                          .from = m_start.date(),
                                                          .firstDay = TaskClock::today(),
                                                          .clearable = false,
                                                          .today = [] { return TaskClock::today(); }});
    if (!alive || !picked || !picked->from) co_return;
    // Only the day changes: a start at 15:00 on the 3rd moved to the 7th is still at 15:00. A
    // sheet closed without a day leaves the start alone.
    setStart(QDateTime(*picked->from, m_start.time()));
}

QCoro::Task<> NewMeetingSheet::pickTime() {
    auto alive = common::guard(this);
    const auto picked = co_await shared::TimeSheet::pick(m_start.time(), shared::tr(QStringLiteral("time")));
    if (!alive || !picked) co_return;
    // The day stays, and the time is built from hour and minute alone, so the seconds are zero.
    setStart(QDateTime(m_start.date(), QTime(picked->hour(), picked->minute())));
}

// Opens a menu at a button for any list of choices and passes the chosen value to a setter of this
// class. The anchor and the values are used only before the menu is awaited, so neither has to
// outlive that point. The setter is responsible for calling refresh().
template <class T, class Values>
QCoro::Task<> NewMeetingSheet::pickFrom(QPushButton* anchor, const Values& values,
                                        QString (*label)(T, const QDateTime&), T current,
                                        void (NewMeetingSheet::*apply)(T)) {
    using namespace new_meeting_sheet_parts;
    auto alive = common::guard(this);
    QList<shared::DesktopMenuEntry<T>> items;
    for (T v : values)
        items << shared::DesktopMenuItem<T>{
            v, v == current ? shared::AppIcons::simpleCheckMark({kAccent, 16}) : shared::VectorIcon(),
            label(v, m_start), std::nullopt};
    shared::Navigator* root = shared::Navigator::rootOf(anchor);
    // The button's place is given in the coordinates of the root navigator: a 300x40 button at
    // (20, 400) yields that position and size. Without a root, the button's own rectangle is used,
    // which starts at (0, 0).
    const QRectF at =
        root ? QRectF(QPointF(anchor->mapTo(root, QPoint(0, 0))), QSizeF(anchor->size())) : QRectF(anchor->rect());
    const auto chosen = co_await shared::showDesktopActionMenu<T>(this, at, items, false);
    // Closing the menu without a choice leaves the current value as it was.
    if (alive && chosen) (this->*apply)(*chosen);
}

}  // namespace presentation
