/*
 * Builds the phone calendar page and its navigation bar, and carries taps on them to the sheets
 * that answer them. The page stacks a month bar over the calendar view, both working on
 * controller(), while navBar() is built apart from the page and works on the controller that
 * kept() finds or registers under the phone tag. A tapped entry opens the event sheet, whose
 * answers run through rsvpOn() and join(); a chosen time opens the new meeting sheet with that
 * start.
 */
#include "presentation/calendar/mobile_calendar_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/meetings/meeting_calendar_entries.h"
#include "presentation/calendar/new_meeting_sheet.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/calendar/mobile_event_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

namespace presentation {

using shared::CalendarEntryViewItem;

namespace {

// The answer of the entry sheet, sent through the phone calendar's controller.
QCoro::Task<bool> rsvpOn(QPointer<CalendarController> controller, CalendarEntryViewItem entry,
                         shared::CalendarRsvp answer) {
    // The pointer is read when the answer is given, which may be after the controller has gone;
    // the answer then counts as not sent.
    if (!controller) co_return false;
    co_return co_await controller->rsvp(std::move(entry), answer);
}

// The bar's content: as wide as the bar, so the title takes the free width.
class FullWidthRow : public QWidget {
public:
    // Only the width is replaced: in a parent 390 wide, a hint of 120x40 becomes 390x40. Without a
    // parent the layout's own hint stands.
    QSize sizeHint() const override {
        const QSize hint = QWidget::sizeHint();
        return parentWidget() ? QSize(parentWidget()->width(), hint.height()) : hint;
    }
};

}  // namespace

// The first call registers a controller under the tag, and later calls find that one, so repeated
// calls share its state while it stays registered.
CalendarController* MobileCalendarPage::kept() {
    const QString tag = QString::fromLatin1(CalendarController::kMobileTag);
    if (shared::Controllers::isRegistered<CalendarController>(tag))
        return &shared::Controllers::find<CalendarController>(tag);
    return shared::Controllers::put(std::make_unique<CalendarController>(), tag, true);
}

QWidget* MobileCalendarPage::navBar() {
    auto* right = new FullWidthRow;
    auto* row = new QHBoxLayout(right);
    row->setContentsMargins(qRound(shared::units::w(16)), 0, qRound(shared::units::w(16)), 0);
    row->setSpacing(0);
    row->addWidget(new shared::CalendarTitle, 1);
    row->addSpacing(12);
    auto* refresh = new shared::CalendarRefreshButton(kept());
    refresh->setObjectName(QStringLiteral("calendarRefresh"));
    row->addWidget(refresh);
    row->addSpacing(8);
    // The click calls kept() again instead of holding the pointer from build time.
    auto* plus = new shared::CalendarSquareButton(
        shared::AppIcons::headerPlus({shared::CalendarColors::primaryText, 20}).widget(),
        [] { common::detach(NewMeetingSheet::open(kept()), QStringLiteral("new meeting")); },
        shared::tr(QStringLiteral("calendar_new")));
    plus->setObjectName(QStringLiteral("calendarNewMeeting"));
    row->addWidget(plus);
    shared::SimpleNavBarArgs args;
    args.navBarHeight = shared::units::h(64);
    args.backgroundColorNavBar = shared::CalendarColors::lightSurface;
    args.showBack = false;
    args.showBottomLine = false;
    args.rightWidget = right;
    auto* bar = new shared::SimpleNavBarWidget(args);
    bar->setObjectName(QStringLiteral("mobileCalendarNavBar"));
    return bar;
}

MobileCalendarPage::MobileCalendarPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<CalendarController>(); }) {
    setObjectName(QStringLiteral("mobileCalendarPage"));
    initState();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new shared::CalendarMonthBar(controller(), this));
    m_view = new shared::MobileCalendarView(
        controller(), [this](const CalendarEntryViewItem& entry) { openEntry(entry); },
        [this](const QDateTime& start) {
            common::detach(NewMeetingSheet::open(controller(), start), QStringLiteral("new meeting"));
        },
        shared::units::h(84), this);
    column->addWidget(m_view, 1);
}

MobileCalendarPage::~MobileCalendarPage() {
    // The view works on controller(), so it goes before dispose(). Deleting it also takes it out
    // of the child list, so QWidget's destructor does not delete it a second time.
    delete m_view;
    m_view = nullptr;
    dispose();
}

void MobileCalendarPage::openEntry(const CalendarEntryViewItem& entry) {
    // The answer callback can run long after this call, so it holds a QPointer and its own copy of
    // the entry.
    QPointer<CalendarController> c(controller());
    common::detach(shared::MobileEventSheet::open(
                       entry, [this, entry] { common::detach(join(entry), QStringLiteral("joining a meeting")); },
                       [c, entry](shared::CalendarRsvp answer) { return rsvpOn(c, entry, answer); }),
                   QStringLiteral("entry sheet"));
}

QCoro::Task<> MobileCalendarPage::join(CalendarEntryViewItem entry) {
    // The guard is taken before the first suspension. The sheet is popped before joining starts,
    // and a failed join is reported only while the page still exists to show it on.
    auto alive = common::guard(this);
    if (auto* navigator = shared::AppRouter::navigator()) navigator->pop();
    const bool joined = co_await conversation::CalendarEntryMeeting::joinMeeting(entry);
    if (alive && !joined) shared::AppRouter::showSnackBar(this, QStringLiteral("meeting_join_failed"), true);
}

}  // namespace presentation
