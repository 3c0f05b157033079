// The candidate page as a person uses it: offscreen, real clicks and keys,
// on repositories whose answers the test gives.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "common/detach.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "hrm/pages/hrm_candidate_page.h"
#include "hrm/pages/hrm_candidate_sections.h"
#include "hrm/pages/hrm_candidate_tasks_tab.h"
#include "hrm/routing/hrm_app_router.h"
#include "hrm/sheets/hrm_candidate_sheets.h"
#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/widgets/hrm_document_list.h"
#include "hrm/widgets/hrm_pipeline_view.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm/widgets/hrm_task_row.h"
#include "hrm_screen_fixture.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/framework/url_launcher.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

using namespace hrm;
using namespace hrm_domain;
using namespace hrm_fakes;
using namespace hrm_screens;

namespace {

// Stages on this page are plain labels, so the colour stays empty.
HrmLabelEntity stage(qint64 id, const char* name) { return {id, QString::fromLatin1(name), std::nullopt}; }

// A candidate with everything the page can show.
HrmCandidateEntity fullCandidate() {
    // The tests below rely on these values: candidate 17 is what the task filter must carry,
    // application 31 is what advance and refuse must be called with.
    HrmCandidateEntity c;
    c.id = 17;
    c.fullName = QStringLiteral("Mara Ionescu");
    c.registrationNumber = QStringLiteral("CND-0017");
    c.email = QStringLiteral("mara.ionescu@mail.test");
    c.phone = QStringLiteral("+40 721 555 017");
    c.linkedinUrl = QStringLiteral("www.linkedin.com/in/mara-ionescu");
    c.gender = QStringLiteral("FEMALE");
    c.position = QStringLiteral("Product designer");
    // Local time, since the page shows the day: this one is expected as "03.02.2025".
    c.createdAt = common::DateTime::local(2025, 2, 3, 10, 0);
    c.source = QStringLiteral("Referral");
    c.owner = HrmPersonEntity{QStringLiteral("sso-demo-1"), QStringLiteral("Ana Petrescu"), std::nullopt};
    c.hiringManager = HrmPersonEntity{QStringLiteral("sso-demo-2"), QStringLiteral("Lee Moran"), std::nullopt};
    // The three tags cover a colour with a hash, no colour, and a colour without a hash.
    c.tags = {{5, QStringLiteral("Senior"), QStringLiteral("#2F6FED")},
              {6, QStringLiteral("Remote"), std::nullopt},
              {7, QStringLiteral("Portfolio"), QStringLiteral("0F7B5F")}};
    // One web address with a query, one file: address and one document with no address. The
    // launcher test expects just the first to open.
    c.documents = {{41, QStringLiteral("cv-mara-ionescu.pdf"), QStringLiteral("https://files.test/cv.pdf?signature=x"),
                    common::DateTime::local(2025, 2, 4, 9, 0)},
                   {42, QStringLiteral("portfolio.pdf"), QStringLiteral("file:///home/hr/portfolio.pdf"), std::nullopt},
                   {45, QStringLiteral("interview-notes.txt"), std::nullopt, std::nullopt}};
    HrmApplicationEntity a;
    a.id = 31;
    a.jobTitle = QStringLiteral("Senior product designer");
    // Upper case on purpose of the check: the chip is still expected to read "Active" and the
    // action buttons to show.
    a.status = QStringLiteral("ACTIVE");
    a.stages = {stage(201, "Applied"), stage(202, "Phone screen"), stage(203, "Interview")};
    // The middle stage leaves exactly one stage ahead, which gives the button its text "Promote to
    // Interview".
    a.currentStageId = 202;
    a.createdAt = common::DateTime::local(2025, 2, 5, 11, 0);
    c.application = a;
    return c;
}

// `shown` rows out of `count`: candidateTasks(10, 25) has ids 1 to 10 and names page 2 as the
// next, while candidateTasks(3, 3) has no next page.
TasksPageEntity candidateTasks(int shown, qint64 count) {
    QList<qint64> ids;
    for (int i = 1; i <= shown; ++i) ids << i;
    TasksPageEntity page = pageOf(ids, count, shown < count ? std::optional<qint64>(2) : std::nullopt);
    for (TaskEntity& t : page.tasks) {
        t.status = QStringLiteral("todo");
        t.type = TaskTypeEntity{1, QStringLiteral("Interview")};
        t.owner = TaskOwnerEntity{QStringLiteral("sso-demo-1"), QStringLiteral("Ana Petrescu"), std::nullopt};
        t.deadline = common::DateTime::local(2030, 1, 10, 9, 0);
    }
    return page;
}

class HrmCandidatePageTest : public HrmScreenTest {
protected:
    void SetUp() override {
        HrmScreenTest::SetUp();
        // Links opened by the page are recorded from here on and do not leave the test.
        shared::UrlLauncherUtils::setLauncher(launcher);
    }
    void TearDown() override {
        // The launcher is set globally, so it is taken out again before the base fixture tears
        // down and the next test starts.
        shared::UrlLauncherUtils::setLauncher(nullptr);
        HrmScreenTest::TearDown();
    }

    // The page opened as a task row opens it; its first load is asked.
    HrmCandidatePage* openPage(Layout layout = kNarrow) {
        // A window opened beforehand is kept; a test that needs its own layout calls openWindow
        // first.
        if (!m_window) openWindow(layout);
        HrmAppRouter::openCandidatePage(17);
        settle();
        auto* page = findShown<HrmCandidatePage>();
        // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
        // returns a pointer; a missing page is reported here but still handed back.
        EXPECT_NE(page, nullptr);
        // Exactly one load is awaited, so the list has to be empty before the page is opened. A
        // test that opens a second page clears it first.
        waitUntil([&] { return candidates->loads.size() == 1; });
        return page;
    }
    // Opened on `candidate`, its first page of tasks answered.
    HrmCandidatePage* loadedWith(const HrmCandidateEntity& candidate, const TasksPageEntity& taskPage,
                                 Layout layout = kNarrow) {
        // The order matters: the page asks for tasks once it has a candidate, so the load is
        // answered first and the task page is waited for after that.
        HrmCandidatePage* page = openPage(layout);
        candidates->loads.last()->succeed(candidate);
        waitUntil([&] { return page->shownState() == "candidate" && tasks->pages.size() == 1; });
        tasks->pages.last()->succeed(taskPage);
        waitUntil([&] { return !page->tasks()->loading.value(); });
        settle();
        return page;
    }
    // Gives a null pointer when no picker is open; pickRow reports that as a failure.
    HrmOptionSheet* openPicker() {
        settle();
        return findShown<HrmOptionSheet>();
    }
    void pickRow(HrmOptionSheet* sheet, const QString& label) {
        // A failed assertion leaves this helper only, and the calling test goes on with its next
        // line.
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->rows().size(); ++i) {
            // The first row with the label is taken, and its centre is clicked in the viewport,
            // because the rows are painted by the list and are not widgets of their own to click.
            if (sheet->rows()[i].label != label) continue;
            click(sheet->list()->viewport(), sheet->rowRect(i).center());
            settle();
            return;
        }
        ADD_FAILURE() << "no row " << label.toStdString();
    }
    // Scrolls the page so that `widget` shows, and clicks it.
    void clickInPage(HrmCandidatePage* page, QWidget* widget, std::optional<QPoint> at = std::nullopt) {
        // A click aimed at a widget outside the visible part would not reach it as a person's
        // click does, so the page is scrolled and allowed to settle first.
        page->scrollArea()->ensureWidgetVisible(widget, 0, 0);
        settle();
        click(widget, at);
    }

    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

TEST_F(HrmCandidatePageTest, SectionsFollowTheCandidateAsATable) {
    // One page is kept for the whole table and reloaded for each row, so the rows also show that
    // sections come and go on a living page.
    HrmCandidatePage* page = loadedWith(fullCandidate(), candidateTasks(2, 2));
    const struct {
        const char* name;
        // Each row starts from a new full candidate and changes one thing, so nothing carries over
        // from the row before.
        std::function<void(HrmCandidateEntity&)> change;
        bool applicationCard;
        std::optional<QString> chip;
        bool actions;
        std::optional<QString> promote;
        int current;
    } cases[] = {
        {"active, the second of three stages", [](HrmCandidateEntity&) {}, true, QStringLiteral("Active"), true,
         QStringLiteral("Promote to Interview"), 1},
        {"on hold", [](HrmCandidateEntity& c) { c.application->status = QStringLiteral("on_hold"); }, true,
         QStringLiteral("On_hold"), false, std::nullopt, 1},
        {"at the last stage", [](HrmCandidateEntity& c) { c.application->currentStageId = 203; }, true,
         QStringLiteral("Active"), true, std::nullopt, 2},
        {"a stage that matches none", [](HrmCandidateEntity& c) { c.application->currentStageId = 999; }, true,
         QStringLiteral("Active"), true, std::nullopt, -1},
        {"no application", [](HrmCandidateEntity& c) { c.application.reset(); }, false, std::nullopt, false,
         std::nullopt, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        HrmCandidateEntity c = fullCandidate();
        k.change(c);
        common::detach(page->controller()->load(), QStringLiteral("reloading"));
        // Answered calls stay in the list, so last() is the previous, completed one until the new
        // request arrives. Waiting for an open call keeps the answer from going to the old one.
        waitUntil([&] { return !candidates->loads.last()->answer.isCompleted(); });
        candidates->loads.last()->succeed(c);
        // Compares the whole entity, so the wait does not end on a candidate that differs in one
        // field.
        waitUntil([&] { return page->controller()->candidate.value() == c; });
        settle();
        HrmCandidateApplicationCard* card = page->application();
        EXPECT_EQ(card->isVisible(), k.applicationCard);
        EXPECT_EQ(page->identity()->statusChip()->isVisible(), k.chip.has_value());
        if (k.chip) EXPECT_EQ(page->identity()->statusChip()->chip().label, *k.chip);
        // The personal data and the tabs show whatever the application.
        EXPECT_TRUE(page->personal()->isVisible());
        EXPECT_TRUE(page->tabs()->isVisible());
        // With the card hidden there is no application behind its buttons and pipeline, so the
        // remaining columns do not apply.
        if (!k.applicationCard) continue;
        EXPECT_EQ(card->actionRow()->isVisible(), k.actions);
        EXPECT_EQ(card->promoteButton()->isVisible(), k.promote.has_value());
        if (k.promote) EXPECT_EQ(card->promoteButton()->text(), *k.promote);
        if (k.actions) EXPECT_TRUE(card->refuseButton()->isVisible());
        // -1 stands for no current step, as in the row where stage 999 is not among 201 to 203.
        // The application stays active there, but without a known stage there is none to promote
        // to.
        EXPECT_EQ(card->pipeline()->current(), k.current);
    }

    // Facts and people only when present; the gender in words or "—".
    HrmCandidateEntity bare = fullCandidate();
    bare.registrationNumber.reset();
    bare.createdAt.reset();
    bare.owner.reset();
    bare.hiringManager.reset();
    bare.tags.clear();
    // A present but unknown gender, which has no label and so must read as a dash just like the
    // missing email.
    bare.gender = QStringLiteral("other");
    bare.email.reset();
    bare.linkedinUrl.reset();
    common::detach(page->controller()->load(), QStringLiteral("reloading"));
    waitUntil([&] { return !candidates->loads.last()->answer.isCompleted(); });
    candidates->loads.last()->succeed(bare);
    waitUntil([&] { return page->controller()->candidate.value() == bare; });
    settle();
    EXPECT_FALSE(page->identity()->registrationLine()->isVisible());
    EXPECT_FALSE(page->identity()->createdLine()->isVisible());
    EXPECT_FALSE(page->identity()->peopleRow()->isVisible());
    EXPECT_FALSE(page->identity()->tags()->isVisible());
    EXPECT_EQ(page->personal()->genderRow()->shownValue(), "—");
    EXPECT_EQ(page->personal()->emailRow()->shownValue(), "—");
    EXPECT_FALSE(page->personal()->emailRow()->isLink());
    EXPECT_FALSE(page->personal()->mailButton()->isVisible());
    // Only the email was removed, so the call button has to survive: the two buttons depend on
    // their own values.
    EXPECT_TRUE(page->personal()->callButton()->isVisible());
    // The full one: both people, the owner first; the tags in their tints.
    common::detach(page->controller()->load(), QStringLiteral("reloading"));
    waitUntil([&] { return !candidates->loads.last()->answer.isCompleted(); });
    candidates->loads.last()->succeed(fullCandidate());
    waitUntil([&] { return page->controller()->candidate.value() == fullCandidate(); });
    settle();
    EXPECT_EQ(page->identity()->personName(0)->text(), "Ana Petrescu");
    EXPECT_EQ(page->identity()->personName(1)->text(), "Lee Moran");
    // Initials come from the first letters of "Mara" and "Ionescu".
    EXPECT_EQ(page->identity()->avatar()->args().initials, "MI");
    EXPECT_TRUE(page->identity()->avatar()->args().square);
    EXPECT_EQ(page->identity()->registrationLine()->text(), "CND-0017");
    EXPECT_EQ(page->identity()->createdLine()->text(), "03.02.2025");
    ASSERT_EQ(page->identity()->tags()->chips().size(), 3);
    EXPECT_EQ(page->identity()->tags()->chips()[0].tint.foreground, QColor(0xFF2F6FED));
    // The colour given without a hash ends up as a tint in the same way as the first tag's.
    EXPECT_EQ(page->identity()->tags()->chips()[2].tint.foreground, QColor(0xFF0F7B5F));
    EXPECT_EQ(page->personal()->genderRow()->shownValue(), "Female");
    EXPECT_EQ(page->personal()->linkedInRow()->shownValue(), "LinkedIn");
    // The two colours are checked together to show that a link is told apart from plain text; the
    // LinkedIn row also shows a word in place of the address.
    EXPECT_EQ(page->personal()->linkedInRow()->valueColor(), QColor(0xFF1D4FB8));
    EXPECT_EQ(page->personal()->genderRow()->valueColor(), QColor(0xFF1F2328));
    EXPECT_EQ(page->application()->sourceLine()->text(), "Referral");
}

TEST_F(HrmCandidatePageTest, NoTaskIsAskedWhileTheFirstLoadFailsAndAPullDownAsksBoth) {
    // Opened without an answer, so that the test sees the progress state and decides how the first
    // load ends.
    HrmCandidatePage* page = openPage();
    EXPECT_EQ(page->shownState(), "progress");
    EXPECT_TRUE(page->progress()->isVisible());
    candidates->loads[0]->fail();
    waitUntil([&] { return page->shownState() == "error"; });
    settle();
    EXPECT_TRUE(page->errorCard()->isVisible());
    // The tasks part is not made while there is no candidate, which is why no page request exists
    // either.
    EXPECT_FALSE(page->hasTasks());
    EXPECT_TRUE(tasks->pages.isEmpty());
    look(QStringLiteral("candidate_error_narrow"));

    // "Try again" asks for the candidate only.
    click(page->tryAgainButton());
    waitUntil([&] { return candidates->loads.size() == 2; });
    EXPECT_TRUE(tasks->pages.isEmpty());
    candidates->loads[1]->fail();
    waitUntil([&] { return !page->controller()->failed.value() || candidates->loads[1]->answer.isCompleted(); });
    settle();
    // With still nothing to show, a second failure leaves the error card in place.
    EXPECT_TRUE(page->errorCard()->isVisible());

    // A pull down asks for both, and closes when both have answered. The
    // tasks controller made by it starts its own first load, which the
    // pull's load overtakes: only the last answer counts.
    pullDown(page->scrollArea()->viewport());
    waitUntil([&] { return candidates->loads.size() == 3 && tasks->pages.size() == 2; });
    // The filter takes the id the page was opened with; the candidate itself has not been answered
    // yet.
    EXPECT_EQ(tasks->pages[1]->asked.filter.candidateId, 17);
    EXPECT_EQ(page->refresher()->headerStatus(), shared::RefreshStatus::refreshing);
    candidates->loads[2]->succeed(fullCandidate());
    waitUntil([&] { return page->shownState() == "candidate"; });
    // One of two answers is in. The header must keep turning, or the person would take the tasks
    // for refreshed too.
    EXPECT_EQ(page->refresher()->headerStatus(), shared::RefreshStatus::refreshing);
    // The overtaken load answers with one task and the pull's own with three; "Tasks 3" below
    // shows which one was kept.
    tasks->pages[0]->succeed(candidateTasks(1, 1));
    tasks->pages[1]->succeed(candidateTasks(3, 3));
    waitUntil([&] { return page->refresher()->headerStatus() == shared::RefreshStatus::idle; });
    EXPECT_FALSE(page->errorCard()->isVisible());
    EXPECT_EQ(page->tabs()->label(0), "Tasks 3");
    // The documents are counted from the candidate, including the one without an address.
    EXPECT_EQ(page->tabs()->label(1), "Documents 3");
}

TEST_F(HrmCandidatePageTest, PromoteIsOffWhileBusyAndItsFailureSays) {
    HrmCandidatePage* page = loadedWith(fullCandidate(), candidateTasks(1, 1));
    HrmCandidateApplicationCard* card = page->application();
    clickInPage(page, card->promoteButton());
    waitUntil([&] { return candidates->advances.size() == 1; });
    // The stage move is asked for the application, 31, and not for the candidate, 17.
    EXPECT_EQ(candidates->advances[0]->asked, 31);
    settle();
    // Refusing is off as well: both buttons follow the controller's single busy state, while only
    // the pressed one shows that it is working.
    EXPECT_FALSE(card->promoteButton()->isEnabled());
    EXPECT_FALSE(card->refuseButton()->isEnabled());
    EXPECT_TRUE(card->promoteButton()->isBusy());
    // A second press sends nothing while it runs.
    click(card->promoteButton());
    click(card->refuseButton());
    settle();
    // The count proves the ignored press on promote, the missing sheet the ignored press on
    // refuse.
    EXPECT_EQ(candidates->advances.size(), 1u);
    EXPECT_EQ(findShown<HrmRefuseSheet>(), nullptr);
    candidates->advances[0]->fail();
    waitUntil([&] { return snackText() == "Couldn't move the candidate on"; });
    EXPECT_TRUE(card->promoteButton()->isEnabled());
    EXPECT_FALSE(card->promoteButton()->isBusy());
    // Nothing changed on the other side, so a failed move leaves the first load as the only one.
    EXPECT_EQ(candidates->loads.size(), 1u);

    // A success reloads, and the chip, pipeline and button follow in place.
    click(card->promoteButton());
    waitUntil([&] { return candidates->advances.size() == 2; });
    candidates->advances[1]->succeed({});
    waitUntil([&] { return candidates->loads.size() == 2; });
    // Stage 203 is the last, so after this answer there is no next stage to name and the promote
    // button goes, while refusing stays possible.
    HrmCandidateEntity moved = fullCandidate();
    moved.application->currentStageId = 203;
    candidates->loads[1]->succeed(moved);
    waitUntil([&] { return card->pipeline()->current() == 2; });
    EXPECT_FALSE(card->promoteButton()->isVisible());
    EXPECT_TRUE(card->refuseButton()->isEnabled());
    // The same card object as before the reload. Pointers taken earlier in the test stay usable
    // because the page updates its sections and does not rebuild them.
    EXPECT_EQ(page->application(), card);
}

TEST_F(HrmCandidatePageTest, TheRefuseSheetNeedsAReasonAndPassesTheCommentAsTyped) {
    HrmCandidatePage* page = loadedWith(fullCandidate(), candidateTasks(1, 1));
    clickInPage(page, page->application()->refuseButton());
    settle();
    auto* sheet = findShown<HrmRefuseSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->refuseButton()->isEnabled());
    EXPECT_EQ(sheet->reasonField()->shownText(), "Pick a reason");
    look(QStringLiteral("candidate_refuse_sheet_narrow"));

    // The reasons come through the tasks controller's option lists.
    click(sheet->reasonField()->box());
    HrmOptionSheet* reasons = openPicker();
    // The picker is already open while its options are still being asked for; its rows come with
    // the answer, so isLoaded is awaited before a row is picked.
    waitUntil([&] { return tasks->options.size() == 1; });
    EXPECT_EQ(tasks->options[0]->asked, HrmOptionKind::refusalReasons);
    // One key is a number and the other is not, for the two refusals below: "3" is sent as reason
    // id 3, "other" as no id.
    tasks->options[0]->succeed(
        {{QStringLiteral("3"), QStringLiteral("Position filled")}, {QStringLiteral("other"), QStringLiteral("Other")}});
    waitUntil([&] { return reasons->isLoaded(); });
    pickRow(reasons, QStringLiteral("Position filled"));
    EXPECT_TRUE(sheet->refuseButton()->isEnabled());
    EXPECT_EQ(sheet->reasonField()->shownText(), "Position filled");
    // "Any" takes it away again.
    click(sheet->reasonField()->box());
    // "Any" is not among the two options answered above; the picker adds it itself. The list is
    // not waited for again, since it has been loaded once.
    pickRow(openPicker(), QStringLiteral("Any"));
    EXPECT_FALSE(sheet->refuseButton()->isEnabled());
    click(sheet->reasonField()->box());
    pickRow(openPicker(), QStringLiteral("Position filled"));
    typeText(sheet->commentField()->input(), QStringLiteral(" Took another offer "));
    click(sheet->refuseButton());
    waitUntil([&] { return candidates->refusals.size() == 1; });
    EXPECT_EQ(candidates->refusals[0]->asked.applicationId, 31);
    EXPECT_EQ(candidates->refusals[0]->asked.reasonId, 3);
    // The spaces around the text are still there: neither the sheet nor the controller trims the
    // comment.
    EXPECT_EQ(candidates->refusals[0]->asked.comment, " Took another offer ");
    candidates->refusals[0]->succeed({});
    waitUntil([&] { return candidates->loads.size() == 2; });
    HrmCandidateEntity refused = fullCandidate();
    refused.application->status = QStringLiteral("refused");
    candidates->loads[1]->succeed(refused);
    // The success message comes after the reload has been answered, so by then the page already
    // shows the new status.
    waitUntil([&] { return snackText() == "Candidate refused"; });
    settle();
    EXPECT_FALSE(page->application()->actionRow()->isVisible());
    EXPECT_EQ(page->identity()->statusChip()->chip().label, "Refused");

    // A reason whose key is not a number refuses without one; a failure says so.
    HrmCandidateEntity again = fullCandidate();
    // An active candidate is loaded again, because the refused one has no action row from which to
    // open the sheet a second time.
    common::detach(page->controller()->load(), QStringLiteral("reloading"));
    waitUntil([&] { return candidates->loads.size() == 3; });
    candidates->loads[2]->succeed(again);
    waitUntil([&] { return page->application()->actionRow()->isVisible(); });
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    click(page->application()->refuseButton());
    settle();
    sheet = findShown<HrmRefuseSheet>();
    ASSERT_NE(sheet, nullptr);
    click(sheet->reasonField()->box());
    pickRow(openPicker(), QStringLiteral("Other"));
    click(sheet->refuseButton());
    waitUntil([&] { return candidates->refusals.size() == 2; });
    // The picked reason still enables the button; only its id is missing from the request. The
    // untouched comment goes as empty text.
    EXPECT_EQ(candidates->refusals[1]->asked.reasonId, std::nullopt);
    EXPECT_EQ(candidates->refusals[1]->asked.comment, "");
    candidates->refusals[1]->fail();
    waitUntil([&] { return snackText() == "Couldn't refuse the candidate"; });

    // Dismissed: nothing is sent.
    click(page->application()->refuseButton());
    settle();
    sheet = findShown<HrmRefuseSheet>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet->parentWidget()->parentWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(findShown<HrmRefuseSheet>(), nullptr);
    // Still the two refusals from before, so leaving with Escape sent none.
    EXPECT_EQ(candidates->refusals.size(), 2u);
}

TEST_F(HrmCandidatePageTest, TheNewTaskSheetBuildsTheTaskFieldByField) {
    HrmCandidatePage* page = loadedWith(fullCandidate(), candidateTasks(2, 2));
    HrmCandidateTasksTab* tab = page->tasksTab();
    clickInPage(page, tab->addButton());
    // The sheet needs two things before it can add: a title that is more than spaces, and a type
    // whose key is a whole number. The steps below supply them one at a time.
    settle();
    auto* sheet = findShown<HrmNewTaskSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->addButton()->isEnabled());

    // A title of spaces and a type keep it off until the title has text.
    typeText(sheet->titleField()->input(), QStringLiteral("   "));
    click(sheet->typeField()->box());
    HrmOptionSheet* types = openPicker();
    waitUntil([&] { return tasks->options.size() == 1; });
    EXPECT_EQ(tasks->options[0]->asked, HrmOptionKind::taskTypes);
    // "4" can serve as a type id and "call" cannot, so picking "Call" fills the field but leaves
    // the sheet incomplete.
    tasks->options[0]->succeed(
        {{QStringLiteral("4"), QStringLiteral("Offer")}, {QStringLiteral("call"), QStringLiteral("Call")}});
    waitUntil([&] { return types->isLoaded(); });
    pickRow(types, QStringLiteral("Call"));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    typeText(sheet->titleField()->input(), QStringLiteral("Send the offer "));
    // A type whose key is not a whole number keeps it off.
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    click(sheet->typeField()->box());
    pickRow(openPicker(), QStringLiteral("Offer"));
    EXPECT_TRUE(sheet->addButton()->isEnabled());

    click(sheet->assigneeField()->box());
    HrmOptionSheet* people = openPicker();
    // Each kind of option is asked for on its first use, so the count rises by one per new field:
    // types, people, priorities.
    waitUntil([&] { return tasks->options.size() == 2; });
    tasks->options[1]->succeed({{QStringLiteral("sso-demo-2"), QStringLiteral("Lee Moran")}});
    waitUntil([&] { return people->isLoaded(); });
    pickRow(people, QStringLiteral("Lee Moran"));
    click(sheet->priorityField()->box());
    HrmOptionSheet* priorities = openPicker();
    waitUntil([&] { return tasks->options.size() == 3; });
    tasks->options[2]->succeed({{QStringLiteral("3"), QStringLiteral("High")}});
    waitUntil([&] { return priorities->isLoaded(); });
    pickRow(priorities, QStringLiteral("High"));

    // The deadline: a day, then the time picker dismissed, gives 23:59.
    click(sheet->deadlineField()->box());
    settle();
    auto* days = findShown<shared::DateSheet>();
    ASSERT_NE(days, nullptr);
    // Read once, so that the day clicked and the day expected are the same value.
    const QDate today = QDate::currentDate();
    // From 1 January of last year to 1 January five years on: in 2025 that is 01.01.2024 to
    // 01.01.2030.
    expectPickableDays(days, QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1));
    click(days->grid(), days->dayRect(today).center());
    settle();
    auto* time = findShown<shared::TimeSheet>();
    ASSERT_NE(time, nullptr);
    // The suggestion for a sheet without a deadline. It is not taken over by cancelling, as the
    // 23:59 below shows.
    EXPECT_EQ(time->chosenTime(), QTime(18, 0));
    // Cancelling gives up the time and not the day that was already picked.
    click(time->cancelButton());
    settle();
    // An assertion, because the next line reads the optional.
    ASSERT_TRUE(sheet->deadline());
    EXPECT_EQ(*sheet->deadline(), QDateTime(today, QTime(23, 59)));
    EXPECT_EQ(sheet->deadlineField()->shownText(), today.toString("dd.MM.yyyy") + " · 23:59");
    typeText(sheet->descriptionField()->input(), QStringLiteral("With the salary "));
    look(QStringLiteral("candidate_new_task_sheet_narrow"));

    click(sheet->addButton());
    waitUntil([&] { return tasks->creates.size() == 1; });
    // The title arrives without its surrounding spaces, while the description keeps its trailing
    // one. Type and priority are numbers made from the option keys "4" and "3"; the assignee stays
    // a text key.
    HrmNewTask expected{QStringLiteral("Send the offer"),
                        4,
                        17,
                        QStringLiteral("With the salary "),
                        QStringLiteral("sso-demo-2"),
                        3,
                        common::DateTime::fromQDateTime(QDateTime(today, QTime(23, 59)))};
    EXPECT_EQ(tasks->creates[0]->asked, expected);
    // "Add task" is off while it is created; then the list loads again.
    settle();
    EXPECT_FALSE(tab->addButton()->isEnabled());
    // Success without a task in the answer is enough: the new row comes from loading the list
    // again, not from this result.
    tasks->creates[0]->succeed(std::nullopt);
    waitUntil([&] { return tasks->pages.size() == 2; });
    tasks->pages[1]->succeed(candidateTasks(3, 3));
    waitUntil([&] { return snackText() == "Task added"; });
    // The button is on again once the reload has been answered.
    EXPECT_TRUE(tab->addButton()->isEnabled());
    EXPECT_EQ(tab->list()->taskModel()->rowCount(), 3);

    // A failure says so; the sheet is gone by then.
    clickInPage(page, tab->addButton());
    settle();
    sheet = findShown<HrmNewTaskSheet>();
    ASSERT_NE(sheet, nullptr);
    typeText(sheet->titleField()->input(), QStringLiteral("Call back"));
    click(sheet->typeField()->box());
    pickRow(openPicker(), QStringLiteral("Offer"));  // from the cache
    click(sheet->addButton());
    waitUntil([&] { return tasks->creates.size() == 2; });
    // Fields left alone are sent as absent and not as empty text or zero.
    EXPECT_EQ(tasks->creates[1]->asked.ownerKey, std::nullopt);
    EXPECT_EQ(tasks->creates[1]->asked.priorityId, std::nullopt);
    EXPECT_EQ(tasks->creates[1]->asked.deadline, std::nullopt);
    tasks->creates[1]->fail();
    waitUntil([&] { return snackText() == "Couldn't add the task"; });
    settle();
    // The person sees the message on the page itself, since the sheet closed when the task was
    // sent off.
    EXPECT_EQ(findShown<HrmNewTaskSheet>(), nullptr);
}

TEST_F(HrmCandidatePageTest, TheTasksTabSearchesFiltersByDeadlineAndShowsTheFirstPageOnly) {
    // Ten of 25, so a next page exists and scrolling to the end would have something to ask for.
    HrmCandidatePage* page = loadedWith(fullCandidate(), candidateTasks(10, 25));
    HrmCandidateTasksTab* tab = page->tasksTab();
    // The first page only, while the label counts all.
    EXPECT_EQ(tab->list()->taskModel()->rowCount(), 10);
    EXPECT_EQ(page->tabs()->label(0), "Tasks 25");
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    // The far end of the page is where an endless list would load more; the count below shows that
    // this one does not.
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(tasks->pages.size(), 1u);
    // A row here takes no taps.
    bar->setValue(0);
    // Tapping a row elsewhere may open a candidate page; here the same page must still be the one
    // shown.
    clickInPage(page, tab->list()->viewport(), tab->list()->rowRect(0).center());
    EXPECT_EQ(findShown<HrmCandidatePage>(), page);

    // No range: the chip reads so, inactive, without "Clear".
    EXPECT_EQ(tab->deadlineChip()->label(), "Deadline start → end");
    EXPECT_FALSE(tab->deadlineChip()->isActive());
    EXPECT_FALSE(tab->clearChip()->isVisible());
    clickInPage(page, tab->deadlineChip());
    settle();
    auto* range = findShown<shared::DateSheet>();
    ASSERT_NE(range, nullptr);
    const QDate today = QDate::currentDate();
    expectPickableDays(range, QDate(today.year() - 5, 1, 1), QDate(today.year() + 5, 1, 1));
    const QDate first(today.year(), today.month(), 1);
    // The first and the tenth lie in one month whatever today is, so both days can be clicked
    // without turning the calendar.
    const QDate last = first.addDays(9);
    click(range->grid(), range->dayRect(first).center());
    click(range->grid(), range->dayRect(last).center());
    // A range is sent by the apply button, after both of its ends have been clicked.
    click(range->applyButton());
    waitUntil([&] { return tasks->pages.size() == 2; });
    EXPECT_EQ(tasks->pages[1]->asked.filter.deadlineFrom, first);
    EXPECT_EQ(tasks->pages[1]->asked.filter.deadlineTo, last);
    EXPECT_EQ(tasks->pages[1]->asked.filter.candidateId, 17);
    settle();
    EXPECT_EQ(tab->deadlineChip()->label(), first.toString("dd.MM") + " → " + last.toString("dd.MM"));
    EXPECT_TRUE(tab->deadlineChip()->isActive());
    EXPECT_TRUE(tab->clearChip()->isVisible());
    // The new filter replaces the rows by the progress state until its page is answered, so old
    // rows are not taken for filtered ones.
    EXPECT_EQ(tab->shownState(), "progress");
    tasks->pages[1]->succeed(candidateTasks(0, 0));
    waitUntil([&] { return tab->shownState() == "empty"; });
    // The tab label follows the filtered total, not the 25 counted before.
    EXPECT_EQ(page->tabs()->label(0), "Tasks 0");
    clickInPage(page, tab->clearChip());
    waitUntil([&] { return tasks->pages.size() == 3; });
    // Clearing sends a request without either end of the range. It is answered with a failure,
    // which has a state of its own apart from "empty".
    EXPECT_EQ(tasks->pages[2]->asked.filter.deadlineFrom, std::nullopt);
    EXPECT_EQ(tasks->pages[2]->asked.filter.deadlineTo, std::nullopt);
    tasks->pages[2]->fail();
    waitUntil([&] { return tab->shownState() == "failed"; });
    EXPECT_TRUE(tab->failedCard()->isVisible());

    // Typing and deleting within the pause sends nothing; a word is sent trimmed.
    QLineEdit* search = tab->searchField()->input();
    page->scrollArea()->ensureWidgetVisible(search);
    typeText(search, QStringLiteral("abc"));
    // Three keys take back the three letters, so the text is what it was before the typing when
    // the controller's pause runs out.
    for (int i = 0; i < 3; ++i) QTest::keyClick(search, Qt::Key_Backspace);
    const auto before = tasks->pages.size();
    // Nothing within more than the controller's own pause.
    QElapsedTimer waited;
    waited.start();
    // Ends early if a request does arrive, otherwise after 700 ms; the expectation below then
    // tells the two apart. waitUntil would not do here, since it reports a condition that fails to
    // come true.
    testing_support::processEventsUntil([&] { return tasks->pages.size() != before || waited.elapsed() > 700; });
    EXPECT_EQ(tasks->pages.size(), before);
    typeText(search, QStringLiteral(" offer "));
    waitUntil([&] { return tasks->pages.size() == before + 1; });
    EXPECT_EQ(tasks->pages.last()->asked.filter.search, "offer");
}

TEST_F(HrmCandidatePageTest, DocumentsAndLinksGoThroughTheLauncher) {
    HrmCandidatePage* page = loadedWith(fullCandidate(), candidateTasks(1, 1));
    // The contact links, on the recording launcher.
    HrmCandidatePersonalCard* personal = page->personal();
    // The click goes to the value's own rectangle, because a row is wider than the part that acts
    // as a link.
    clickInPage(page, personal->emailRow(), personal->emailRow()->valueRect().center());
    clickInPage(page, personal->phoneRow(), personal->phoneRow()->valueRect().center());
    clickInPage(page, personal->linkedInRow(), personal->linkedInRow()->valueRect().center());
    clickInPage(page, personal->genderRow(), personal->genderRow()->valueRect().center());
    click(personal->mailButton());
    // Four openings from five clicks: the gender row is no link. The order is email, phone,
    // LinkedIn and the mail button.
    waitUntil([&] { return launcher->opened.size() == 4; });
    EXPECT_EQ(launcher->opened[0], "mailto:mara.ionescu@mail.test");
    EXPECT_TRUE(launcher->opened[1].startsWith("tel:")) << launcher->opened[1].toStdString();
    // The stored address begins with www, so the https in front was added on the way to the
    // launcher.
    EXPECT_EQ(launcher->opened[2], "https://www.linkedin.com/in/mara-ionescu");
    EXPECT_EQ(launcher->opened[3], "mailto:mara.ionescu@mail.test");

    // The documents tab: a signed address opens unchanged, a file: address
    // and a document without one open nothing.
    click(page->tabs(), page->tabs()->tabRect(1).center());
    settle();
    EXPECT_EQ(page->tab(), HrmCandidatePage::Tab::documents);
    EXPECT_FALSE(page->tasksTab()->isVisible());
    HrmDocumentListView* documents = page->documents();
    ASSERT_TRUE(documents->isVisible());
    EXPECT_EQ(documents->documentModel()->rowCount(), 3);
    look(QStringLiteral("candidate_documents_narrow"));
    for (int row : {0, 1, 2}) clickInPage(page, documents->viewport(), documents->rowRect(row).center());
    settle();
    // Three rows were clicked and one more opening is expected, that of the web address. The flush
    // below gives a late one the chance to show before the total is checked again.
    waitUntil([&] { return launcher->opened.size() == 5; });
    // The query has to survive as it is, since a signed address is valid only with its signature.
    EXPECT_EQ(launcher->opened[4], "https://files.test/cv.pdf?signature=x");
    testing_support::flushEvents();
    EXPECT_EQ(launcher->opened.size(), 5);

    // A pull down keeps the tab and reloads both controllers.
    page->scrollArea()->verticalScrollBar()->setValue(0);
    pullDown(page->scrollArea()->viewport());
    // One new request on each side. Unlike the pull on the error page, the tasks controller exists
    // already and adds no first load of its own.
    waitUntil([&] { return candidates->loads.size() == 2 && tasks->pages.size() == 2; });
    candidates->loads[1]->succeed(fullCandidate());
    tasks->pages[1]->succeed(candidateTasks(1, 1));
    waitUntil([&] { return page->refresher()->headerStatus() == shared::RefreshStatus::idle; });
    EXPECT_EQ(page->tab(), HrmCandidatePage::Tab::documents);
    EXPECT_TRUE(documents->isVisible());
    // Back to the tasks: the list is as it was.
    QTest::keyClick(page->tabs(), Qt::Key_Left);
    settle();
    EXPECT_EQ(page->tab(), HrmCandidatePage::Tab::tasks);
    // The one row is in the list although its tab was hidden while the answer came in.
    EXPECT_EQ(page->tasksTab()->list()->taskModel()->rowCount(), 1);

    // Without documents: the empty card.
    HrmCandidateEntity none = fullCandidate();
    none.documents.clear();
    common::detach(page->controller()->load(), QStringLiteral("reloading"));
    // The tabs are still on the tasks here, so the label is what shows that the candidate without
    // documents has been applied.
    waitUntil([&] { return candidates->loads.size() == 3; });
    candidates->loads[2]->succeed(none);
    waitUntil([&] { return page->tabs()->label(1) == "Documents 0"; });
    QTest::keyClick(page->tabs(), Qt::Key_Right);
    settle();
    EXPECT_TRUE(page->documentsEmpty()->isVisible());
    // The card takes the list's place, so the two are not shown together.
    EXPECT_FALSE(documents->isVisible());
}

TEST_F(HrmCandidatePageTest, TheCandidateIsTidyInBothLayouts) {
    HrmCandidateEntity many = fullCandidate();
    // Twelve tags on top of the three, with ids from 100 so that they do not clash, to make the
    // tag area run over several lines.
    for (int i = 0; i < 12; ++i)
        many.tags.append({100 + i, QStringLiteral("Tag number %1").arg(i), QStringLiteral("#B54708")});
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        // The second round starts from empty lists, because openPage and loadedWith wait for
        // exactly one call. Open calls are failed before the lists are cleared, so that nothing
        // goes on waiting for an answer that can no longer be given.
        candidates->failUnanswered();
        tasks->failUnanswered();
        candidates->loads.clear();
        tasks->pages.clear();
        // Opened here and not by openPage, which keeps an existing window and would leave the
        // second round in the first layout.
        openWindow(layout);
        HrmCandidatePage* page = loadedWith(many, candidateTasks(3, 3), layout);
        look(QStringLiteral("candidate_full_") + layout.name);
        // Both sheets, as bottom sheets or as dialogs.
        for (QWidget* opener : {static_cast<QWidget*>(page->application()->refuseButton()),
                                static_cast<QWidget*>(page->tasksTab()->addButton())}) {
            clickInPage(page, opener);
            settle();
            // Kept as a plain QWidget, because the loop opens two different sheets and the steps
            // after this are the same for both.
            QWidget* sheet = findShown<HrmRefuseSheet>();
            if (!sheet) sheet = findShown<HrmNewTaskSheet>();
            ASSERT_NE(sheet, nullptr);
            // The handle for dragging belongs to the bottom sheet, used below a width of 900; from
            // 900 on the sheet is a dialog without one.
            EXPECT_EQ(static_cast<HrmSheetFrame*>(sheet)->grabHandle()->isVisible(), layout.width < 900);
            look(QStringLiteral("candidate_%1_sheet_%2")
                     .arg(qobject_cast<HrmRefuseSheet*>(sheet) ? "refuse" : "new_task", layout.name));
            // The key goes to the widget two levels above the sheet, and the sheet has to be gone
            // before the next opener is clicked.
            QTest::keyClick(sheet->parentWidget()->parentWidget(), Qt::Key_Escape);
            settle();
        }
        page->scrollArea()->verticalScrollBar()->setValue(0);
        HrmCandidateEntity bare = fullCandidate();
        bare.application.reset();
        bare.tags.clear();
        common::detach(page->controller()->load(), QStringLiteral("reloading"));
        // Two, because the lists were cleared at the start of the round: the page's first load and
        // this reload.
        waitUntil([&] { return candidates->loads.size() == 2; });
        candidates->loads[1]->succeed(bare);
        waitUntil([&] { return !page->application()->isVisible(); });
        look(QStringLiteral("candidate_without_application_") + layout.name);
        click(page->tabs(), page->tabs()->tabRect(1).center());
        page->scrollArea()->ensureWidgetVisible(page->documents());
        look(QStringLiteral("candidate_documents_") + layout.name);
        // The page is left before the next round, so that findShown does not come upon this one
        // when the next is opened.
        m_navigator->pop();
        settle();
    }
}

}  // namespace
