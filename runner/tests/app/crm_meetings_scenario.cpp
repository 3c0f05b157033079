/*
 * Walks from the more tab's Meetings row through the calendar, its month view and a meeting's
 * sheet to Join, then fetches the joined address to see which page answers. AddressRecorder stands
 * between the program and the desktop for the whole run, so the address is caught in a list that
 * the coroutine can poll. The title read from the agenda card is carried on and looked for in the
 * fetched page. A step that cannot go on ends the run early, mostly with a line saying what was
 * absent.
 */
#include "crm_meetings_scenario.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>

#include "crm/pages/calendar/crm_calendar_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/calendar/mobile_event_sheet.h"

namespace runner_scenarios {

namespace {

// Takes the web addresses the program hands to the desktop.
class AddressRecorder : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler's slot by its name, so `open` has to stay a slot with
    // this spelling and the class needs Q_OBJECT. Both schemes are taken because the joined
    // address may use either.
    AddressRecorder() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are removed before the object dies; otherwise QDesktopServices would keep
    // pointing at a destroyed receiver.
    ~AddressRecorder() override {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

void shootMeetings(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

}  // namespace

QCoro::Task<> useCrmMeetings(ScenarioSteps steps, QPointer<crm::CrmMorePage> more) {
    QWidget* row = more ? more->row(QStringLiteral("Meetings")) : nullptr;
    if (!row) {
        steps.say(QStringLiteral("scenario: crm no meetings row"));
        co_return;
    }
    // Lives in the coroutine's frame, so it stays registered across the waits and is unregistered
    // on whichever co_return ends the run.
    AddressRecorder recorder;
    QTest::mouseClick(row, Qt::LeftButton);
    QPointer<crm::CrmCalendarPage> page;
    // The page is looked up again on each poll, as it appears some time after the click. Entries
    // are required as well as the end of loading: before loading starts, `loading` may be false
    // while the list is still empty.
    if (!co_await steps.until(
            [&] {
                page = shownWidget<crm::CrmCalendarPage>();
                return page && page->controller() && !page->controller()->loading() &&
                       !page->controller()->entries.isEmpty();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: crm no calendar"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootMeetings(QStringLiteral("calendar_day"));
    // A tag beginning with "crm_calendar_" is printed as "own controller"; a different tag is
    // printed as it is, so an unexpected controller shows up in the output.
    steps.say(QStringLiteral("scenario: crm calendar %1 meetings, %2")
                  .arg(page->controller()->entries.size())
                  .arg(page->tag().startsWith(QLatin1String("crm_calendar_")) ? QStringLiteral("own controller")
                                                                              : page->tag()));

    // The month view: today's meetings under the grid.
    QPointer<shared::MobileCalendarView> view = page->view();
    QTest::mouseClick(view->tabs(), Qt::LeftButton, {}, view->tabRect(shared::CalendarView::month).center());
    // The month widget is tested before its cards, since it may not exist until the tab has been
    // switched.
    co_await steps.until([&] { return view && view->monthWidget() && !view->monthWidget()->agendaCards().isEmpty(); },
                         5000);
    co_await steps.until(windowsAtRest, 5000);
    if (!view || !view->monthWidget()) co_return;
    shootMeetings(QStringLiteral("calendar_month"));
    // The sample's call of today, about to start.
    QPointer<shared::MobileAgendaCardWidget> call;
    int joinable = 0;
    for (auto* card : view->monthWidget()->agendaCards()) {
        // A canceled meeting is left out even if it can be joined, so the count and the chosen
        // card come from meetings still on.
        if (!card->entry().canJoin || card->entry().isCanceled) continue;
        ++joinable;
        if (card->entry().title == QLatin1String("Northwind renewal call")) call = card;
    }
    // Copied now because the card may not outlive the steps that follow, while the title is needed
    // again for the meeting's page.
    const QString title = call ? call->entry().title : QStringLiteral("none");
    steps.say(QStringLiteral("scenario: crm calendar today %1, %2 joinable, %3")
                  .arg(view->monthWidget()->agendaCards().size())
                  .arg(joinable)
                  .arg(title));
    if (!call) co_return;

    // Its sheet, and Join.
    QTest::mouseClick(call, Qt::LeftButton);
    QPointer<shared::MobileEventSheet> sheet;
    if (!co_await steps.until([&] { return (sheet = shownWidget<shared::MobileEventSheet>()) != nullptr; }, 5000)) {
        steps.say(QStringLiteral("scenario: crm no meeting sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootMeetings(QStringLiteral("calendar_sheet"));
    if (!sheet || !sheet->joinButton()) {
        steps.say(QStringLiteral("scenario: crm meeting sheet without join"));
        co_return;
    }
    QTest::mouseClick(sheet->joinButton(), Qt::LeftButton);
    // The recorder's list is filled by the slot, so a first entry proves that Join reached the
    // desktop call.
    if (!co_await steps.until([&] { return !recorder.opened.isEmpty(); }, 5000)) {
        steps.say(QStringLiteral("scenario: crm meeting joined nothing"));
        co_return;
    }
    // The result is not tested here; the line printed next looks again and says whether the sheet
    // is open or closed.
    co_await steps.until([] { return shownWidget<shared::MobileEventSheet>() == nullptr; }, 5000);
    const QUrl joined = recorder.opened.first();
    steps.say(QStringLiteral("scenario: crm meeting joined %1 on %2, sheet %3")
                  .arg(joined.path(), joined.host(),
                       shownWidget<shared::MobileEventSheet>() ? QStringLiteral("open") : QStringLiteral("closed")));
    // The address is the stand-in's page of that meeting.
    QNetworkAccessManager network;
    QPointer<QNetworkReply> reply = network.get(QNetworkRequest(joined));
    // A reply that has been destroyed ends the wait too, so a lost request does not use up the
    // whole time.
    co_await steps.until([&] { return !reply || reply->isFinished(); }, 10000);
    // Stays 0 when there is no reply or no HTTP status came back, for example when the connection
    // failed.
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    // The title is escaped as the page's HTML would have it: a title "A & B" is searched for as
    // "<h1>A &amp; B</h1>". The heading tags keep a mention elsewhere on the page from counting.
    const bool named = reply && reply->readAll().contains("<h1>" + title.toHtmlEscaped().toUtf8() + "</h1>");
    steps.say(QStringLiteral("scenario: crm meeting room %1, %2")
                  .arg(status)
                  .arg(named ? QStringLiteral("named") : QStringLiteral("unnamed")));
    if (reply) reply->deleteLater();

    // Back to the more tab.
    if (page) QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // Either outcome counts as closed: the page destroyed, or kept but hidden.
    co_await steps.until([&] { return !page || !page->isVisible(); }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm calendar closed, more %1")
                  .arg(more && more->isVisible() ? QStringLiteral("shown") : QStringLiteral("gone")));
}

}  // namespace runner_scenarios

#include "crm_meetings_scenario.moc"
