/*
 * Shows one candidate as a column of cards with a tab for tasks and one for documents, inside a
 * scroll area that can be pulled to refresh. Changes in the candidate controller's observables
 * lead to updateContent(), which picks between error, progress and content and fills the cards;
 * updateTabs() then settles what lies under the tab bar. The tasks have a controller of their own,
 * made by tasks() on first need. User actions are coroutines that wait for a sheet or a controller
 * and check that the page still exists before touching it again.
 */
#include "hrm/pages/hrm_candidate_page.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "hrm/pages/hrm_candidate_look.h"
#include "hrm/pages/hrm_candidate_sections.h"
#include "hrm/pages/hrm_candidate_tasks_tab.h"
#include "hrm/sheets/hrm_candidate_sheets.h"
#include "hrm/widgets/hrm_document_list.h"
#include "shared/framework/app_router.h"
#include "shared/framework/url_launcher.h"
#include "shared/popups/date_sheet.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

namespace hrm {

using hrm_domain::HrmOptionEntity;
using hrm_domain::HrmOptionKind;
using shared::MiniAppColors;
namespace units = shared::units;

namespace {

// Hands an address to the desktop; what cannot be opened (an address the
// launcher's allow-list refuses) is logged and opens nothing.
void launch(QCoro::Task<> opening, const char* what) { common::detach(std::move(opening), QString::fromLatin1(what)); }

}  // namespace

// The sections are built first and bound last, because updateContent() reaches into all of them.
// Visibility is left to that method, so a new section must be added there as well as to the layout
// here.
HrmCandidatePage::HrmCandidatePage(qint64 id, QWidget* parent)
    : QWidget(parent), BaseState([id] { return std::make_unique<HrmCandidateController>(id); }), id(id) {
    setObjectName(QStringLiteral("hrmCandidatePage"));
    initState();
    HrmCandidateController* c = controller();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header sits outside the scroll area, so it stays in place while the content scrolls.
    m_header = new shared::MiniAppPageHeader(
        {.title = QStringLiteral("Candidate"), .onBack = [this] { shared::AppRouter::pop(this); }}, this);
    m_header->setContentsMargins(qRound(units::w(16)), qRound(units::h(12)), qRound(units::w(16)), qRound(units::h(8)));
    column->addWidget(m_header);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("candidateContent"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(qRound(units::w(16)), qRound(units::h(8)), qRound(units::w(16)), qRound(units::h(24)));
    body->setSpacing(qRound(units::h(12)));

    m_tryAgain = shared::makeMiniAppTextButton(
        QStringLiteral("Try again"), [c] { common::detach(c->load(), QStringLiteral("loading an HR candidate")); });
    m_tryAgain->setObjectName(QStringLiteral("candidateTryAgain"));
    m_error =
        shared::makeMiniAppEmptyCard(QStringLiteral("Couldn't load the candidate"),
                                     QStringLiteral("Check the connection and try again."), {m_tryAgain}, content);
    m_error->setObjectName(QStringLiteral("candidateError"));
    body->addWidget(m_error);
    m_progress = new shared::LoadingIndicatorWidget(units::h(28), MiniAppColors::accent, content);
    m_progress->setObjectName(QStringLiteral("candidateProgress"));
    body->addWidget(m_progress, 0, Qt::AlignHCenter);

    m_identity = new HrmCandidateIdentityCard(content);
    m_application = new HrmCandidateApplicationCard(
        {.onRefuse = [this] { common::detach(refuse(), QStringLiteral("refusing a candidate")); },
         .onPromote = [this] { common::detach(advance(), QStringLiteral("moving a candidate on")); }},
        content);
    m_personal = new HrmCandidatePersonalCard(
        {.onEmail = [](const QString& email) { launch(shared::UrlLauncherUtils::sendEmail(email), "a new mail"); },
         .onCall = [](const QString& phone) { launch(shared::UrlLauncherUtils::launchCall(phone), "a call"); },
         .onLinkedIn =
             [](const QString& address) {
                 launch(shared::UrlLauncherUtils::launchBasicUrl(candidate_look::withScheme(address)),
                        "a LinkedIn page");
             }},
        content);
    // Index 0 is the tasks tab and anything else the documents tab; updateTabs() uses the same
    // mapping in the other direction.
    m_tabs = new HrmCandidateTabs([this](int index) { selectTab(index == 0 ? Tab::tasks : Tab::documents); }, content);
    m_tasksTab = new HrmCandidateTasksTab(
        {.onPickRange = [this] { common::detach(pickDeadlineRange(), QStringLiteral("picking a deadline range")); },
         .onAddTask = [this] { common::detach(addTask(), QStringLiteral("adding an HR task")); }},
        content);
    m_documents = new HrmDocumentListView(content);
    // A document's address opens as the service gave it.
    m_documents->setOnOpen(
        [](const QString& url) { launch(shared::UrlLauncherUtils::launchBasicUrl(url), "a document"); });
    m_documentsEmpty = shared::makeMiniAppEmptyCard(
        QStringLiteral("No documents"), QStringLiteral("Files added to this candidate show here."), {}, content);
    m_documentsEmpty->setObjectName(QStringLiteral("documentsEmpty"));
    for (QWidget* section :
         QList<QWidget*>{m_identity, m_application, m_personal, m_tabs, m_tasksTab, m_documents, m_documentsEmpty})
        body->addWidget(section);
    // Takes up the spare height, so a short page keeps its cards at the top instead of spreading
    // them out.
    body->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("candidateScroll"));
    m_scroll->setWidget(content);
    // The content follows the viewport's width, which is why the horizontal scroll bar can be
    // switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own grey shows through.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_refresher = new shared::SmartRefresher(
        m_scroll, {.onRefresh = [this] { common::detach(reload(), QStringLiteral("reloading an HR candidate")); }},
        this);
    column->addWidget(m_refresher, 1);

    // One handler serves all three observables. It ignores the value it is handed and reads the
    // current state of the controller, so the order in which they change does not matter.
    const auto follow = [this](const auto&) { updateContent(); };
    shared::bind<std::optional<hrm_domain::HrmCandidateEntity>>(c->candidate, this, follow);
    shared::bind<bool>(c->failed, this, follow);
    shared::bind<bool>(c->busy, this, follow);
}

HrmCandidatePage::~HrmCandidatePage() {
    // The tasks controller exists only if tasks() was called, and this page put it there under its
    // own tag, so this page has to remove it.
    if (m_tasks) shared::Controllers::remove<HrmTasksController>(tag());
    dispose();
}

// The page's address makes the tag unique among living pages, so two open pages for the same
// candidate do not share controllers.
QString HrmCandidatePage::getTag() const {
    return QStringLiteral("hrm_candidate_") + QString::number(reinterpret_cast<quintptr>(this));
}

// The first call creates the controller for this candidate, attaches it to the tasks tab and
// follows its total for the count in the tab bar; later calls return the same one. The result is
// never null, but code that waits holds it in a QPointer, since it can go away with the page.
HrmTasksController* HrmCandidatePage::tasks() {
    if (m_tasks) return m_tasks;
    m_tasks = shared::Controllers::put(std::make_unique<HrmTasksController>(id), tag());
    m_tasksTab->attach(m_tasks);
    shared::bind<std::optional<qint64>>(m_tasks->total, this, [this](const auto&) { updateTabs(); });
    return m_tasks;
}

// A held candidate wins over a failure, so the error card appears only when there is nothing else
// to show. Neither of the two means the first load is still running.
QString HrmCandidatePage::shownState() const {
    if (controller()->candidate.value()) return QStringLiteral("candidate");
    return controller()->failed.value() ? QStringLiteral("error") : QStringLiteral("progress");
}

void HrmCandidatePage::updateContent() {
    const auto& candidate = controller()->candidate.value();
    const QString state = shownState();
    m_error->setVisible(state == u"error");
    m_progress->setVisible(state == u"progress");
    for (QWidget* section : QList<QWidget*>{m_identity, m_personal, m_tabs}) section->setVisible(candidate.has_value());
    // Everything below dereferences the candidate, so without one the remaining sections are
    // hidden and the method ends here.
    if (!candidate) {
        for (QWidget* section : QList<QWidget*>{m_application, m_tasksTab, m_documents, m_documentsEmpty})
            section->hide();
        return;
    }
    m_identity->setCandidate(*candidate);
    m_application->setVisible(candidate->application.has_value());
    // The busy flag goes along with the candidate, which is why a change of busy alone also has to
    // run this method.
    m_application->setCandidate(*candidate, controller()->busy.value());
    m_personal->setCandidate(*candidate);
    m_documents->documentModel()->setDocuments(candidate->documents);
    // The tab bar is drawn from here on, and with it the candidate's tasks.
    tasks();
    updateTabs();
}

// Runs on a tab change, a new task total and each content update. Once a candidate is present,
// exactly one of the tasks tab, the document list and the empty card is visible.
void HrmCandidatePage::updateTabs() {
    const auto& candidate = controller()->candidate.value();
    if (!candidate) return;
    // The task count is none until the tasks controller exists and knows a total; the document
    // count comes from the candidate itself.
    m_tabs->setState(m_tab == Tab::tasks ? 0 : 1, m_tasks ? m_tasks->total.value() : std::nullopt,
                     candidate->documents.size());
    const bool documents = m_tab == Tab::documents;
    m_tasksTab->setVisible(!documents);
    m_documents->setVisible(documents && !candidate->documents.isEmpty());
    m_documentsEmpty->setVisible(documents && candidate->documents.isEmpty());
}

void HrmCandidatePage::selectTab(Tab tab) {
    if (tab == m_tab) return;
    m_tab = tab;
    updateTabs();
}

// Neither load reports a result here, so the refresh indicator closes after a failure too; the
// controllers' own failed flags carry that news.
QCoro::Task<> HrmCandidatePage::reload() {
    auto alive = common::guard(this);
    QPointer<shared::SmartRefresher> refresher = m_refresher;
    // Both at once; the indicator closes when both have answered.
    QCoro::Task<> candidate = controller()->load();
    // A QCoro task starts running when it is called, not when it is awaited, so this request is
    // already under way while the first is awaited below.
    QCoro::Task<> taskList = tasks()->load();
    co_await candidate;
    co_await taskList;
    if (alive && refresher) refresher->refreshCompleted();
}

// Success shows no message: the controller has reloaded the candidate by then, and the cards
// follow it. False also comes back when another action was still running.
QCoro::Task<> HrmCandidatePage::advance() {
    auto alive = common::guard(this);
    const auto& candidate = controller()->candidate.value();
    if (!candidate || !candidate->application) co_return;
    const bool moved = co_await controller()->advance(candidate->application->id);
    if (alive && !moved) shared::AppRouter::showSnackBar(this, QStringLiteral("Couldn't move the candidate on"), true);
}

QCoro::Task<> HrmCandidatePage::refuse() {
    auto alive = common::guard(this);
    const auto& candidate = controller()->candidate.value();
    if (!candidate || !candidate->application) co_return;
    // Copied before the sheet opens, because a reload while it is open can replace the candidate
    // that the reference points into.
    const qint64 applicationId = candidate->application->id;
    QPointer<HrmTasksController> taskList = tasks();
    const auto refusal =
        co_await HrmRefuseSheet::show([taskList]() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
            // The sheet may ask after the tasks controller is gone; it then gets none, the same
            // answer as for a failed request. The reasons come from that controller's cache after
            // the first successful request.
            if (!taskList) co_return std::nullopt;
            co_return co_await taskList->optionsOf(HrmOptionKind::refusalReasons);
        });
    // A sheet closed without a refusal ends the action silently.
    if (!alive || !refusal) co_return;
    const bool refused = co_await controller()->refuse(applicationId, refusal->comment, refusal->reason.intId());
    if (!alive) co_return;
    if (refused)
        shared::AppRouter::showSnackBar(this, QStringLiteral("Candidate refused"));
    else
        shared::AppRouter::showSnackBar(this, QStringLiteral("Couldn't refuse the candidate"), true);
}

// Two waits, two checks: the page or its tasks controller may go while the sheet is open, and the
// page again while the task is being created. createTask() reloads the list itself, so only the
// message is left to do here.
QCoro::Task<> HrmCandidatePage::addTask() {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> taskList = tasks();
    const auto task = co_await HrmNewTaskSheet::show(id, taskList);
    if (!alive || !task || !taskList) co_return;
    const bool added = co_await taskList->createTask(*task);
    if (!alive) co_return;
    if (added)
        shared::AppRouter::showSnackBar(this, QStringLiteral("Task added"));
    else
        shared::AppRouter::showSnackBar(this, QStringLiteral("Couldn't add the task"), true);
}

QCoro::Task<> HrmCandidatePage::pickDeadlineRange() {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> taskList = tasks();
    const QDate today = QDate::currentDate();
    shared::DateSheetArgs args;
    args.title = QStringLiteral("Deadline");
    args.isRange = true;
    args.from = taskList->deadlineFrom.value();
    args.to = taskList->deadlineTo.value();
    // The range runs from 1 January five years back to 1 January five years ahead: in 2030 that is
    // 01.01.2025 to 01.01.2035, so the last year offers just its first day.
    args.firstDay = QDate(today.year() - 5, 1, 1);
    args.lastDay = QDate(today.year() + 5, 1, 1);
    args.clearable = false;
    const auto range = co_await shared::DateSheet::open(args);
    // A closed sheet or a range without a start leaves the current filter as it was.
    if (!alive || !taskList || !range || !range->from) co_return;
    const QDate from = *range->from;
    // A single picked day becomes a range of one day: 12 May alone gives 12 May to 12 May.
    const QDate to = range->to.value_or(from);
    // Both ends change inside one setFilters() call, so the list is requested once with the full
    // range. Capturing by reference works because the change runs before setFilters() returns.
    taskList->setFilters([&] {
        taskList->deadlineFrom.set(from);
        taskList->deadlineTo.set(to);
    });
}

}  // namespace hrm
