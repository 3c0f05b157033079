/*
 * Drives one lead's controller and page against a fake HTTP server and checks both what is shown
 * and which requests were sent. The fixture keeps the lead as JSON: its GET route answers it and
 * its PATCH route changes it, so a read after a save gives back the saved value. Task and option
 * calls wait until a test lets them succeed or fail, so the state in between can be looked at.
 * Some tests use the controller alone, others open the page through the router and click its
 * widgets. Routes are set before the call that needs them, and a later route for the same method
 * and path replaces the earlier one.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

#include "common/detach.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/lead/crm_lead_controller.h"
#include "crm/pages/lead/crm_lead_page.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/routing/crm_router.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_screen_fixture.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

// The lead's controller and page against the CRM client on the fake server
// (its tasks and option lists from the fixture's waiting repositories).
namespace crm_screens {
namespace {

using namespace std::chrono_literals;
using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Two levels can be left out: a null status gives a lead with no "status" at all, while an empty
// type keeps the status but drops its "lead_type". The phone number is an explicit null, so a test
// starts with a lead that has no number.
Json leadJson(std::optional<qint64> type = 1, const char* status = "New", const char* color = "#22AA66") {
    Json lead = {{"id", 801},
                 {"name", "Fair visitor"},
                 {"engagement_pipeline_id", 13},
                 {"contact", {{"id", 511}, {"first_name", "Ana"}, {"last_name", "Pop"}, {"email", "ana@x.test"}}},
                 {"company", {{"id", 601}, {"name", "Northwind"}}},
                 {"owner", {{"id", 7}, {"first_name", "Dana"}, {"last_name", "Pop"}}},
                 {"phone_number", nullptr}};
    if (status) {
        lead["status"] = {{"id", 1}, {"name", status}, {"color", color}};
        if (type) lead["status"]["lead_type"] = {{"id", *type}};
    }
    return lead;
}

// The label goes into "key_en", which is also the text the field's row is found by later, as with
// "Budget".
Json fieldJson(qint64 id, const char* label) {
    return {{"id", id}, {"key_en", label}, {"field_type", "text"}, {"entity_type", "opportunity"}};
}

// The answer of "custom-fields/by-pipeline/".
Json pipelineFields(Json fields) { return {{"fields", {{"pipeline", std::move(fields)}}}}; }

// Holds the server's side of the lead. The handlers set up here capture the fixture and read its
// members when a request arrives, so a test may change them after the routes are in place.
class CrmLeadTest : public CrmScreenTest {
protected:
    // A controller is made from the lead's id alone, so the repositories are put in the service
    // locator instead of being handed over. The contacts one runs the real API service and client,
    // which is why the tests can check the requests that reach the server.
    void SetUp() override {
        CrmScreenTest::SetUp();
        auto& locator = common::ServiceLocator::instance();
        locator.registerSingleton<crm_domain::CrmContactsRepository>(
            std::make_shared<crm_data::CrmContactsRepositoryImpl>(std::make_shared<crm_data::CrmContactsApiService>(
                crm_data::CrmDataModule::getCrmDio(pipelines.parts))));
        locator.registerSingleton<crm_domain::CrmCustomFieldsRepository>(pipelines.fields);
    }
    testing_support::FakeHttpServer& server() { return pipelines.server; }
    // Reading and saving the lead share one path, so the method has to be compared too. The result
    // is a copy: a count taken from it stays fixed while more requests come in, which the
    // before-and-after checks rely on.
    QList<RecordedRequest> asked(const char* method, const char* path) const {
        QList<RecordedRequest> out;
        for (const auto& r : pipelines.server.requestsTo(QString::fromUtf8(path)))
            if (r.method == method) out << r;
        return out;
    }
    // Sets every route that opening a lead needs. It may be called again in the same test: the
    // stored lead is replaced and the default routes are put back, so a test's own routes must be
    // set after it.
    void serveLead(Json lead) {
        stored = std::move(lead);
        // The reply is built from the stored lead at the time of each request, not when the route
        // is set, so a read after a save sees the change.
        server().on("GET", QStringLiteral("/crm/leads/801"),
                    [this](const RecordedRequest&) { return FakeReply::json(200, stored); });
        // The lead changes as soon as the request is handled and only the answer is held back by
        // the delay. A read made during that delay would already get the new value.
        server().on("PATCH", QStringLiteral("/crm/leads/801"), [this](const RecordedRequest& r) {
            const Json body = r.json();
            for (const auto& [key, value] : body.items()) {
                // A save sends a status as a bare id, but a lead carries it as an object, so it is
                // expanded here. The name is "Contacted" for whichever id is sent: both 2 and 3
                // end up stored under that name.
                if (key == "status")
                    stored["status"] = {
                        {"id", value}, {"name", "Contacted"}, {"color", "#3366FF"}, {"lead_type", {{"id", 1}}}};
                else
                    stored[key] = value;
            }
            return FakeReply::json(200, stored).after(patchDelay);
        });
        server().on("GET", QStringLiteral("/crm/custom-fields/by-pipeline/"),
                    FakeReply::json(200, pipelineFields(Json::array({fieldJson(41, "Budget")}))));
        server().on("GET", QStringLiteral("/crm/leads-statuses/list"),
                    FakeReply::json(200, Json{{"results", Json::array({{{"key", 1}, {"label", "New"}},
                                                                       {{"key", 2}, {"label", "Contacted"}}})}}));
    }
    // Returns once the page is shown and its lead has been read, so callers can use the record
    // straight away. The pipeline's fields come from a request of their own and may still be on
    // their way; a test that needs them waits for them itself.
    crm::CrmLeadPage* openPage(Layout layout = kNarrow) {
        openWindow(layout);
        common::detach(crm::CrmAppRouter::openLeadPage(801), QStringLiteral("test"));
        crm::CrmLeadPage* page = nullptr;
        // The pointer is assigned inside the condition, so the wait ends with the page already in
        // hand.
        waitUntil([&] { return (page = findShown<crm::CrmLeadPage>()) != nullptr; });
        waitUntil([&] { return page->controller()->record().has_value(); });
        settle();
        return page;
    }
    // The lead as the server has it. It changes when a save arrives, before the page has heard of
    // it.
    Json stored;
    // Read at each save, so a test can slow down one save and let the next answer at once. Zero
    // adds no delay.
    std::chrono::milliseconds patchDelay{0};
};

// Follows one controller through a first load, the first opening of the tasks tab, a reload and a
// failed reload, then a second controller whose first load fails.
TEST_F(CrmLeadTest, LoadingReadsTheLeadThenItsPipelinesFieldsAndTasksOnlyOnceOpened) {
    serveLead(leadJson());
    crm::CrmLeadController controller(801);
    EXPECT_TRUE(testing_support::await(controller.load()));
    ASSERT_TRUE(controller.record());
    EXPECT_EQ(controller.record()->name, "Fair visitor");
    // The fields may arrive after load() has finished, so they are waited for. This also makes
    // sure that the request read by first() below exists.
    waitUntil([&] { return controller.fields().size() == 1; });
    EXPECT_EQ(asked("GET", "/crm/custom-fields/by-pipeline/").first().query.queryItemValue(QStringLiteral("pipeline")),
              "13");
    EXPECT_TRUE(tasks->calls.isEmpty());
    controller.open(crm::CrmLeadTab::tasks);
    ASSERT_EQ(tasks->calls.size(), 1);
    EXPECT_EQ(tasks->calls[0]->asked.record, 801);
    // The tasks are answered before the tab is opened again, so the unchanged count shows that a
    // finished answer is kept, not merely that two openings share one running request.
    tasks->calls[0]->succeed({});
    controller.open(crm::CrmLeadTab::tasks);
    EXPECT_EQ(tasks->calls.size(), 1);
    // Once opened, each reload of the lead reads its tasks again.
    EXPECT_TRUE(testing_support::await(controller.load()));
    EXPECT_EQ(tasks->calls.size(), 2);
    tasks->calls[1]->succeed({});

    // A failed reload keeps the lead; a failed first load says so.
    server().on("GET", QStringLiteral("/crm/leads/801"), FakeReply::json(503, Json{{"detail", "down"}}));
    // The two outcomes differ by what there is to show: this controller still has its earlier lead
    // and does not count as failed, while the second one has none and does.
    EXPECT_FALSE(testing_support::await(controller.load()));
    EXPECT_FALSE(controller.failed());
    EXPECT_TRUE(controller.record());
    crm::CrmLeadController other(801);
    EXPECT_FALSE(testing_support::await(other.load()));
    EXPECT_TRUE(other.failed());
}

// Two requests overlap and the one made first answers last: pipeline 13 takes 300 ms and gives
// field 41, pipeline 14 answers without a delay and gives field 42. The later request has to win
// whatever the order of the answers.
TEST_F(CrmLeadTest, AnOlderPipelinesFieldsAnswerIsDropped) {
    server().on("GET", QStringLiteral("/crm/custom-fields/by-pipeline/"), [](const RecordedRequest& r) {
        if (r.query.queryItemValue(QStringLiteral("pipeline")) == "13")
            return FakeReply::json(200, pipelineFields(Json::array({fieldJson(41, "Old")}))).after(300ms);
        return FakeReply::json(200, pipelineFields(Json::array({fieldJson(42, "New")})));
    });
    crm::CrmLeadController controller(801);
    // Detached rather than awaited, because the request for pipeline 13 has to be still running
    // when the one for 14 starts.
    common::detach(controller.loadFields(13), QStringLiteral("test"));
    testing_support::await(controller.loadFields(14));
    ASSERT_EQ(controller.fields().size(), 1);
    // The condition never holds, so this runs the event loop for the full 500 ms, long enough for
    // the answer held back for 300 ms to come in.
    testing_support::processEventsUntil([] { return false; }, 500ms);
    ASSERT_EQ(controller.fields().size(), 1);
    // Either answer holds one field, so the id is what tells them apart.
    EXPECT_EQ(controller.fields()[0].id, 42);
    // A lead without a pipeline has no custom fields, so the ones from pipeline 14 must go instead
    // of staying on show.
    testing_support::await(controller.loadFields(std::nullopt));
    EXPECT_TRUE(controller.fields().isEmpty());
}

TEST_F(CrmLeadTest, StatusesAndOptionsAreAskedOnceAndFailuresAskAgain) {
    // Without a lead type there is nothing to ask for.
    serveLead(leadJson(std::nullopt));
    crm::CrmLeadController untyped(801);
    testing_support::await(untyped.load());
    EXPECT_TRUE(testing_support::await(untyped.statuses()).isEmpty());
    EXPECT_EQ(untyped.statusLoads(), 0);
    EXPECT_TRUE(asked("GET", "/crm/leads-statuses/list").isEmpty());

    serveLead(leadJson(1));
    crm::CrmLeadController controller(801);
    testing_support::await(controller.load());
    // Set after serveLead(), whose own status route answers two entries and would replace this
    // one. The first request fails and the second gives a single status.
    server().onSequence("GET", QStringLiteral("/crm/leads-statuses/list"),
                        {FakeReply::json(500, Json{{"detail", "down"}}),
                         FakeReply::json(200, Json{{"results", Json::array({{{"key", 1}, {"label", "New"}}})}})});
    EXPECT_TRUE(testing_support::await(controller.statuses()).isEmpty());
    // Three calls make two requests: the first fails and leaves nothing behind, the second asks
    // again, and the third is answered from what the second brought.
    EXPECT_EQ(testing_support::await(controller.statuses()).size(), 1);
    EXPECT_EQ(testing_support::await(controller.statuses()).size(), 1);
    EXPECT_EQ(asked("GET", "/crm/leads-statuses/list").size(), 2);
    EXPECT_EQ(asked("GET", "/crm/leads-statuses/list").last().query.queryItemValue(QStringLiteral("lead_type")), "1");

    std::optional<QList<crm_domain::CrmFilterOptionEntity>> users;
    const auto ask = [&] {
        // Emptied before each question, otherwise the waits below would end at once on the answer
        // to the previous one.
        users.reset();
        common::detach(
            [](crm::CrmLeadController& c, auto& out) -> QCoro::Task<> {
                // The controller and the result come in as parameters instead of captures. The
                // lambda object is gone at the end of the statement, and its captures with it,
                // while a coroutine keeps its parameters, here references to locals of the test,
                // in its own frame.
                out = co_await c.options(crm_domain::CrmFilterOptionKind::users);
            }(controller, users),
            QStringLiteral("test"));
    };
    ask();
    ASSERT_EQ(options->calls.size(), 1);
    options->calls[0]->fail();
    waitUntil([&] { return users.has_value(); });
    // A failed request still answers, with an empty list, so the caller is not left waiting.
    // Nothing is kept from it, which is why the next question makes a second call.
    EXPECT_TRUE(users->isEmpty());
    ask();
    ASSERT_EQ(options->calls.size(), 2);
    options->calls[1]->succeed({{7, QStringLiteral("Dana Pop")}});
    waitUntil([&] { return users.has_value(); });
    ask();
    waitUntil([&] { return users.has_value(); });
    EXPECT_EQ(users->size(), 1);
    // The third question got its one user without a third call.
    EXPECT_EQ(options->calls.size(), 2);
}

TEST_F(CrmLeadTest, ASaveShowsItsValueWhileItRunsAndANotReloadedSaveReadsTheLeadOnce) {
    serveLead(leadJson());
    patchDelay = 200ms;
    crm::CrmLeadController controller(801);
    testing_support::await(controller.load());
    // The outer optional tells whether the save has finished, the inner one whether it has a
    // message. A finished save without a message is therefore a set outer value holding nothing,
    // which differs from no answer yet.
    std::optional<std::optional<QString>> answer;
    common::detach(
        [](crm::CrmLeadController& c, auto& out) -> QCoro::Task<> {
            // The id is what is sent, and the text is what is shown until the server answers. They
            // are passed separately because the id alone gives no name to show.
            out = co_await c.updateField({crm_domain::CrmLeadField::status, qint64(2)},
                                         crm::CrmPendingValue(QStringLiteral("Contacted")));
        }(controller, answer),
        QStringLiteral("test"));
    const crm::CrmFieldKey key = crm::crmStandardFieldKey(crm_domain::CrmLeadField::status);
    // Checked without a wait: the task runs up to its first suspension before detach() returns, so
    // the saving mark and the pending value have to be set by then. The 200 ms delay keeps the
    // save open meanwhile.
    EXPECT_TRUE(controller.isSaving(key));
    EXPECT_EQ(std::get<QString>(controller.pendingValues().value(key)), "Contacted");
    waitUntil([&] { return answer.has_value(); });
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_FALSE(controller.isSaving(key));
    EXPECT_FALSE(controller.pendingValues().contains(key));
    // With the pending value gone, this name comes from the lead the server gave back.
    EXPECT_EQ(controller.record()->status->name, "Contacted");

    // Taken, but the lead could not be read back: no message, one more read.
    patchDelay = 0ms;
    // The first answer is for the read that belongs to the save, the second for the one extra read
    // that follows. "Qualified" appears in no other answer, so seeing it proves that the extra
    // read was used.
    server().onSequence(
        "GET", QStringLiteral("/crm/leads/801"),
        {FakeReply::json(503, Json{{"detail", "down"}}), FakeReply::json(200, leadJson(1, "Qualified"))});
    // Counted just before the save, so the difference below covers its two reads and nothing
    // earlier.
    const qsizetype reads = asked("GET", "/crm/leads/801").size();
    EXPECT_EQ(testing_support::await(controller.updateField({crm_domain::CrmLeadField::status, qint64(3)}, {})),
              std::nullopt);
    waitUntil([&] { return controller.record()->status->name == QStringLiteral("Qualified"); });
    // Pending events are run before counting, so that a third read already queued would be seen.
    testing_support::flushEvents();
    EXPECT_EQ(asked("GET", "/crm/leads/801").size(), reads + 2);
    EXPECT_TRUE(snackText().isEmpty());

    // A national number is refused before anything is sent.
    const qsizetype patches = asked("PATCH", "/crm/leads/801").size();
    EXPECT_EQ(testing_support::await(
                  controller.updateField({crm_domain::CrmLeadField::phone, QStringLiteral("0721 123 456")}, {})),
              crm_domain::CrmPhoneDigits::kMessage);
    // The message alone would not show that the number was held back; the unchanged count of saves
    // does.
    EXPECT_EQ(asked("PATCH", "/crm/leads/801").size(), patches);
}

TEST_F(CrmLeadTest, TheStatusChipPicksAnotherStatusAndShowsItWhileItSaves) {
    // Covers the chip's label and text colour without opening a page. A usable "#" colour becomes
    // the text colour; a missing status, a colour in another form and a pending choice all get the
    // neutral one. "teal" is a name Qt itself can read, yet it must not be used.
    const struct {
        std::optional<crm_domain::CrmLeadStatusRef> status;
        std::optional<QString> pending;
        const char* label;
        QRgb text;
    } chips[] = {
        {std::nullopt, std::nullopt, "No status", 0xFF3D4550},
        {crm_domain::CrmLeadStatusRef{1, QStringLiteral("New"), QStringLiteral("#22AA66")}, std::nullopt, "New",
         0xFF22AA66},
        {crm_domain::CrmLeadStatusRef{1, QStringLiteral("New"), QStringLiteral("teal")}, std::nullopt, "New",
         0xFF3D4550},
        {crm_domain::CrmLeadStatusRef{1, QStringLiteral("New"), QStringLiteral("#22AA66")}, QStringLiteral("Lost"),
         "Lost", 0xFF3D4550},
    };
    for (const auto& c : chips) {
        const auto chip = crm::CrmLeadPage::statusChipOf(c.status, c.pending, false);
        EXPECT_EQ(chip.label, c.label);
        EXPECT_EQ(chip.tint.foreground.rgba(), c.text) << c.label;
    }

    serveLead(leadJson());
    // Keeps the save open long enough for the second tap on the chip to fall inside it.
    patchDelay = 300ms;
    crm::CrmLeadPage* page = openPage();
    EXPECT_EQ(page->statusLabel()->text(), "New");
    EXPECT_EQ(page->nameLabel()->text(), "Fair visitor");
    // The name stays when the page is laid out at another width.
    m_shown.window()->resize(360, 860);
    settle();
    EXPECT_EQ(page->nameLabel()->text(), "Fair visitor");
    m_shown.window()->resize(kNarrow.width, kNarrow.height);
    look(QStringLiteral("lead_narrow"));
    click(page->statusChip());
    crm::CrmMultiSelectSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<crm::CrmMultiSelectSheet>()) != nullptr; });
    settle();
    QListWidget* list = sheet->list();
    // An item view takes its mouse events on the viewport, and visualItemRect() is in the
    // viewport's coordinates, so the click goes there and not to the list itself. The row is found
    // by its text, so the order of the options does not matter.
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(QStringLiteral("Contacted")))).center());
    waitUntil([&] { return asked("PATCH", "/crm/leads/801").size() == 1; });
    EXPECT_EQ(asked("PATCH", "/crm/leads/801")[0].json(), (Json{{"status", 2}}));
    waitUntil([&] { return page->statusLabel()->text() == QStringLiteral("Contacted"); });
    // While it saves the chip takes no tap.
    click(page->statusChip());
    testing_support::flushEvents();
    // Waits for the save to end before counting, so the single PATCH covers the whole time in
    // which the chip was tapped.
    waitUntil(
        [&] { return !page->controller()->isSaving(crm::crmStandardFieldKey(crm_domain::CrmLeadField::status)); });
    settle();
    EXPECT_EQ(page->statusLabel()->text(), "Contacted");
    EXPECT_EQ(asked("PATCH", "/crm/leads/801").size(), 1);
}

// A lead holds a single number, which shapes the card: it offers to add one while there is none
// and stops offering once it is there.
TEST_F(CrmLeadTest, ThePhoneCardAddsTheLeadsOnlyNumber) {
    serveLead(leadJson());
    crm::CrmLeadPage* page = openPage(kWide);
    look(QStringLiteral("lead_wide"));
    crm::CrmPhonesCard* card = page->phonesCard();
    EXPECT_TRUE(card->emptyLine()->isVisible());
    click(card->addButton());
    crm::CrmPhoneSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<crm::CrmPhoneSheet>()) != nullptr; });
    settle();
    // With one number there is nothing to choose a main one from, so the sheet has no switch for
    // it.
    EXPECT_EQ(sheet->mainSwitch(), nullptr);
    QTest::keyClicks(sheet->field(), QStringLiteral("40 721 555 014"));
    click(sheet->saveButton());
    waitUntil([&] { return asked("PATCH", "/crm/leads/801").size() == 1; });
    // The typed "40 721 555 014" goes out as a JSON number without its spaces. 40721555014 is
    // larger than a 32-bit integer can hold, so it needs a 64-bit type all the way.
    EXPECT_EQ(asked("PATCH", "/crm/leads/801")[0].json(), (Json{{"phone_number", 40721555014}}));
    // Both conditions are needed: the card must have left its busy state and must also have got
    // the row. The plus sign checked next is added for display, as the stored number has none.
    waitUntil([&] { return !card->args().busy && card->rows().size() == 1; });
    EXPECT_EQ(card->args().phones.first().number, "+40721555014");
    EXPECT_FALSE(card->addButton()->isVisible());

    // The tasks tab: none linked, and the add button.
    click(page->tabBar()->tabAt(1));
    // This is the first task request of the whole test, so opening the page made none.
    ASSERT_EQ(tasks->calls.size(), 1);
    tasks->calls[0]->succeed({});
    waitUntil([&] { return page->tasksBox()->findChild<QWidget*>() != nullptr; });
    settle();
    bool empty = false;
    for (QLabel* l : page->tasksBox()->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == QStringLiteral("No tasks linked to this lead")) empty = true;
    // Hidden labels are passed over in the search above, so a text that is present but not shown
    // does not count.
    EXPECT_TRUE(empty);
}

// Saves one field typed in place and one picked from a list, and checks that the rows are updated
// and not built anew.
TEST_F(CrmLeadTest, TheGeneralSectionHoldsTheLeadsStandardFieldsAndTheySaveInPlace) {
    Json lead = leadJson();
    lead["email"] = "visitor@fair.test";
    lead["city"] = "Cluj";
    lead["source"] = {{"id", 4}, {"name", "Fair"}};
    lead["sub_industry"] = {{"id", 2}, {"name", "Printing"}};
    lead["demo_date"] = "2026-05-04T10:00:00Z";
    lead["created_at"] = "2026-03-02T09:30:00Z";
    serveLead(lead);
    // The service names the source it stores.
    server().on("PATCH", QStringLiteral("/crm/leads/801"), [this](const RecordedRequest& r) {
        // The source is stored as an object with the name that belongs to id 3; another id would
        // show up as "?". Other keys are stored as they were sent.
        const Json body = r.json();
        for (const auto& [key, value] : body.items())
            stored[key] = key == "source" ? Json{{"id", value}, {"name", value == 3 ? "Referral" : "?"}} : value;
        return FakeReply::json(200, stored).after(300ms);
    });
    crm::CrmLeadPage* page = openPage(kWide);
    // openPage() waits for the lead only, while "Budget" comes with the pipeline's fields. Without
    // this wait the order of the rows could be read before the custom field is in it.
    waitUntil([&] { return page->fields() && page->fields()->row(QStringLiteral("Budget")) != nullptr; });
    settle();
    crm::CrmRecordFields* fields = page->fields();

    // The standard rows in their order, the lead's custom field, then when
    // it was made: sixteen rows, so the last shows on demand.
    crm::CrmFieldSection* general = fields->section(QStringLiteral("general"));
    ASSERT_NE(general, nullptr);
    QStringList labels;
    // rows() also gives the one not yet shown, so all sixteen labels can be compared while the
    // footer still offers the last one.
    for (QWidget* w : general->rows())
        if (auto* row = qobject_cast<crm::CrmFieldRow*>(w)) labels << row->label();
    EXPECT_EQ(labels.join(u','),
              "Responsible,Status,Source,Email,Website,LinkedIn,Address,City,Country,Industry,"
              "Sub-industry,Size,Comment,Demo,Budget,Created");
    EXPECT_EQ(general->footerText(), "Show more (1)");
    // Reads a row's value wherever it is kept: in the line edit if the row has one, else as the
    // label's full text, else as a plain label's text. The label passed in must name an existing
    // row, since the row is used unchecked.
    const auto shows = [&](const char* label) {
        QLabel* value = fields->row(QString::fromUtf8(label))->findChild<QLabel*>(QStringLiteral("crmFieldValue"));
        QLineEdit* edit = fields->row(QString::fromUtf8(label))->findChild<QLineEdit*>();
        if (edit) return edit->text();
        auto* full = qobject_cast<crm::CrmValueLabel*>(value);
        return full ? full->fullText() : value ? value->text() : QString();
    };
    EXPECT_EQ(shows("Status"), "New");
    EXPECT_EQ(shows("Source"), "Fair");
    EXPECT_EQ(shows("Sub-industry"), "Printing");
    EXPECT_EQ(shows("Email"), "visitor@fair.test");
    // The lead has no country, and an empty value shows as an ellipsis.
    EXPECT_EQ(shows("Country"), "…");
    EXPECT_TRUE(shows("Demo").contains(QStringLiteral("2026"))) << shows("Demo").toStdString();
    look(QStringLiteral("lead_fields_wide"));
    page->findChild<QScrollArea*>(QStringLiteral("crmLeadScroll"))->ensureWidgetVisible(general->footer());
    look(QStringLiteral("lead_fields_end_wide"));
    // The row widgets and the layout count are noted before the first save. Comparing the pointers
    // at the end shows that the same widgets are still there, which equal texts alone could not.
    const QList<crm::CrmFieldRow*> rows = fields->findChildren<crm::CrmFieldRow*>();
    const int layouts = fields->layouts();

    // The city, typed and ended with Enter.
    QLineEdit* city = fields->row(QStringLiteral("City"))->findChild<QLineEdit*>();
    ASSERT_NE(city, nullptr);
    page->findChild<QScrollArea*>(QStringLiteral("crmLeadScroll"))->ensureWidgetVisible(city);
    settle();
    click(city);
    // Selected first so that the typed text replaces "Cluj" and is not added to it.
    city->selectAll();
    QTest::keyClicks(city, QStringLiteral("Iasi"));
    QTest::keyClick(city, Qt::Key_Return);
    waitUntil([&] { return asked("PATCH", "/crm/leads/801").size() == 1; });
    EXPECT_EQ(asked("PATCH", "/crm/leads/801")[0].json(), (Json{{"city", "Iasi"}}));
    // The city's save has to be over before the source is changed, so that each PATCH can be
    // checked by its position.
    waitUntil([&] { return page->controller()->savingKeys().isEmpty(); });
    EXPECT_EQ(page->controller()->record()->city, "Iasi");

    // The source, from its list: the choice shows while it saves, then the stored name.
    click(fields->row(QStringLiteral("Source")));
    waitUntil([&] { return !options->calls.isEmpty(); });
    ASSERT_EQ(options->calls.size(), 1);
    EXPECT_EQ(options->calls[0]->asked, crm_domain::CrmFilterOptionKind::sources);
    // The sheet can list nothing until this answer is given, so it is looked for afterwards.
    options->calls[0]->succeed({{3, QStringLiteral("Referral")}, {4, QStringLiteral("Fair")}});
    crm::CrmMultiSelectSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<crm::CrmMultiSelectSheet>()) != nullptr; });
    settle();
    QListWidget* list = sheet->list();
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(QStringLiteral("Referral")))).center());
    waitUntil([&] { return asked("PATCH", "/crm/leads/801").size() == 2; });
    EXPECT_EQ(asked("PATCH", "/crm/leads/801")[1].json(), (Json{{"source", 3}}));
    waitUntil([&] { return page->controller()->isSaving(crm::crmStandardFieldKey(crm_domain::CrmLeadField::source)); });
    // The answer is held for 300 ms, so at this point the row shows the choice and not yet the
    // stored source.
    EXPECT_EQ(shows("Source"), "Referral");
    waitUntil([&] { return page->controller()->savingKeys().isEmpty(); });
    settle();
    EXPECT_EQ(page->controller()->record()->sourceName, "Referral");
    EXPECT_EQ(shows("Source"), "Referral");
    // The second save must not bring back the old city.
    EXPECT_EQ(shows("City"), "Iasi");

    // Both saves changed the rows in place.
    EXPECT_EQ(fields->layouts(), layouts);
    EXPECT_EQ(fields->findChildren<crm::CrmFieldRow*>(), rows);
}

}  // namespace
}  // namespace crm_screens
