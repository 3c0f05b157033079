/*
 * Puts the CRM calendar on one page: a top bar, the month bar and the calendar view, with one
 * controller behind them. Tapping an entry opens a sheet, and joining from that sheet closes it
 * and launches the meeting's address. An empty slot and the top bar's plus button both lead to the
 * new meeting page. The launched tasks are detached, so their callbacks carry what they need
 * instead of relying on the page.
 */
#include "crm/pages/calendar/crm_calendar_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/routing/crm_router.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/calendar/mobile_event_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

using shared::CalendarEntryViewItem;

namespace {

void openNewMeeting() { common::detach(CrmAppRouter::openNewMeetingPage(), QStringLiteral("opening a new meeting")); }

// CRM meetings take no answers from here.
QCoro::Task<bool> noAnswer(shared::CalendarRsvp) { co_return false; }

}  // namespace

CrmCalendarPage::CrmCalendarPage(CrmCalendarPageArgs args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<CrmCalendarController>(); }), m_args(std::move(args)) {
    setObjectName(QStringLiteral("crmCalendarPage"));
    // Runs before any child is made, since the bars and the view below are built on controller().
    initState();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar());
    column->addWidget(new shared::CalendarMonthBar(controller(), this));
    m_view = new shared::MobileCalendarView(
        controller(), [this](const CalendarEntryViewItem& entry) { openEntry(entry); },
        [](const QDateTime&) { openNewMeeting(); }, 0, this);
    column->addWidget(m_view, 1);
}

CrmCalendarPage::~CrmCalendarPage() {
    // Deleted by hand because the view works on controller(): as a plain child it would go only in
    // QWidget's destructor, after dispose() has run.
    delete m_view;
    m_view = nullptr;
    dispose();
}

QString CrmCalendarPage::getTag() const {
    // The page's address keeps the tags of two pages open at the same time apart.
    return QStringLiteral("crm_calendar_") + QString::number(reinterpret_cast<quintptr>(this));
}

QWidget* CrmCalendarPage::topBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("crmCalendarTopBar"));
    bar->setFixedHeight(qRound(shared::units::h(64)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(qRound(shared::units::w(16)), 0, qRound(shared::units::w(16)), 0);
    row->setSpacing(0);
    QWidget* back = shared::makeMiniAppBackButton(
        [this] {
            if (m_args.onBack) m_args.onBack();
        },
        bar);
    row->addWidget(back);
    // What takes the click: the round button inside its spacing, or its press area.
    QWidget* button = back->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0, back);
    // With no direct child, the lookup above falls back to `back` itself. A focus proxy, where one
    // is set, is preferred to the widget that names it.
    m_back = button->focusProxy() ? button->focusProxy() : button;
    row->addWidget(new shared::CalendarTitle(shared::MiniAppText::title().style, bar), 1);
    row->addSpacing(12);
    m_refresh = new shared::CalendarRefreshButton(controller(), bar);
    m_refresh->setObjectName(QStringLiteral("crmCalendarRefresh"));
    row->addWidget(m_refresh);
    row->addSpacing(8);
    m_new = new shared::CalendarSquareButton(
        shared::AppIcons::headerPlus({shared::CalendarColors::primaryText, 20}).widget(), [] { openNewMeeting(); },
        shared::tr(QStringLiteral("calendar_new")), bar);
    m_new->setObjectName(QStringLiteral("crmCalendarNewMeeting"));
    row->addWidget(m_new);
    return bar;
}

void CrmCalendarPage::openEntry(const CalendarEntryViewItem& entry) {
    // The inner lambda copies the entry and captures no page, so joining still works when the view
    // has replaced its entries while the sheet was open.
    common::detach(
        shared::MobileEventSheet::open(
            entry, [entry] { common::detach(join(entry), QStringLiteral("joining a CRM meeting")); }, noAnswer),
        QStringLiteral("CRM meeting sheet"));
}

// Takes the entry by value: the coroutine's frame then owns the payload that `meeting` points
// into.
QCoro::Task<> CrmCalendarPage::join(CalendarEntryViewItem entry) {
    const crm_domain::CrmMeetingEntity* meeting = CrmCalendarController::meetingOf(entry);
    const std::optional<QUrl> address = meeting ? CrmCalendarController::joinAddress(*meeting) : std::nullopt;
    // Checked before the pop, so an entry without a usable address leaves the sheet open.
    if (!address) co_return;
    // The sheet is closed first, then the address is launched. The address is already worked out
    // and nothing after this touches the page.
    if (auto* navigator = shared::AppRouter::navigator()) navigator->pop();
    co_await shared::UrlLauncherUtils::launchBasicUrl(address->toString());
}

}  // namespace crm
