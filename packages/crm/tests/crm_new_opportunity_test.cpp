/*
 * Checks the form for a new opportunity in two layers. The first tests call the free functions
 * over custom fields directly, without a window. The others open the sheet itself against a local
 * server and a fields repository whose loads stay pending until a test answers them. Their order
 * is open(), then answerLoads(), then clicks and typing; the coroutine started in open() stores
 * what the sheet answered in result and sets done once the sheet has finished. Expectations read
 * both the widgets and the JSON body that reached the server, so a change in either shows.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_new_opportunity_fields.h"
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/pipeline/crm_opportunity_filter_page.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_turning_chevron.h"
#include "crm_domain/modules/custom_fields/repositories/crm_custom_fields_repository.h"
#include "crm_screen_fixture.h"
#include "shared/framework/snack_bar.h"
#include "shared/popups/date_sheet.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "testing/pictures.h"

namespace crm {
namespace {

using namespace crm_screens;
using common::Json;
using crm_domain::CrmCustomFieldEntity;
using crm_domain::CrmCustomFieldGroupEntity;
using crm_domain::CrmCustomFieldValue;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmStageEntity;
using testing_support::AnsweredCallPtr;
using testing_support::FakeReply;

// The last number is the group's order. Money has the higher id but the lower order, so sorting by
// id instead of by order would fail the tests.
const CrmCustomFieldGroupEntity kDetails{1, "Details", 2};
const CrmCustomFieldGroupEntity kMoney{2, "Money", 1};

// The code is derived from the id, so id 405 gives "f405". The default value starts as null,
// meaning none; a test that needs one assigns it afterwards.
CrmCustomFieldEntity fieldOf(qint64 id, const char* type, const char* label, bool required = false,
                             std::optional<CrmCustomFieldGroupEntity> group = std::nullopt) {
    CrmCustomFieldEntity f;
    f.id = id;
    f.code = QStringLiteral("f%1").arg(id);
    f.labels = {{"en", label}};
    f.type = type;
    f.group = group;
    f.isRequired = required;
    f.defaultValue = nullptr;
    return f;
}

// Characters other than plain Latin letters are skipped, not replaced: "3 d-eal" passes over the
// digit, the space and the hyphen and gives DE. Fewer than two usable letters, as in "Q" or an
// empty name, falls back to OP as a whole, so a lone Q is not kept.
TEST(CrmNewOpportunityFields, ThePrefixIsTheFirstTwoLatinLetters) {
    const std::pair<const char*, const char*> cases[] = {{"Opportunity", "OP"}, {"Lead", "LE"}, {"3 d-eal", "DE"},
                                                         {"é Xy", "XY"},        {"Q", "OP"},    {"", "OP"},
                                                         {"ăî", "OP"}};
    for (const auto& [name, prefix] : cases) EXPECT_EQ(crmRecordPrefix(QString::fromUtf8(name)), prefix) << name;
}

// Fields 1 and 4 share group id 1 but disagree on its name and order. The id decides that they are
// one group and the first field seen names it, so "Other" does not appear. Field 2 has no group
// and adds nothing.
TEST(CrmNewOpportunityFields, GroupsComeOnceEachByTheirOrder) {
    const QList<CrmCustomFieldEntity> fields{fieldOf(1, "text", "A", false, kDetails), fieldOf(2, "text", "B"),
                                             fieldOf(3, "text", "C", false, kMoney),
                                             fieldOf(4, "text", "D", false, CrmCustomFieldGroupEntity{1, "Other", 9})};
    QStringList names;
    for (const auto& g : crmFieldGroups(fields)) names << g.name;
    EXPECT_EQ(names, (QStringList{"Money", "Details"}));
    EXPECT_TRUE(crmFieldGroups({fieldOf(2, "text", "B")}).isEmpty());
}

// Each case sends one required field through crmCustomValues and then crmMissingRequired. Formula,
// user, relation and file fields send nothing and still do not count as missing, unlike a blank
// text or an empty selection.
TEST(CrmNewOpportunityFields, WhatEachKindSendsAndWhenARequiredOneIsMissing) {
    const QDate day(2026, 3, 5);
    // Midnight is local time while the value goes out in UTC, so the expected text is worked out
    // here instead of written down. At UTC+2 it would be 2026-03-04T22:00:00.000Z, the day before.
    const QDateTime midnight(day, QTime(0, 0));
    CrmCustomFieldEntity withDefault = fieldOf(9, "number", "Seats", true);
    withDefault.defaultValue = 5;
    // A flag's default does not stand in for an answer: with a default of true and no input it
    // sends nothing and is reported missing, while the number field above is satisfied by its
    // default of 5.
    CrmCustomFieldEntity flagDefault = fieldOf(10, "boolean", "Flag", true);
    flagDefault.defaultValue = true;
    const struct {
        const char* name;
        CrmCustomFieldEntity field;
        CrmFieldInput input;
        QList<crm_domain::CrmCustomFieldValueItem> sent;  // empty: left out
        bool missing;
    } cases[] = {
        {"text, trimmed", fieldOf(1, "text", "T", true), QString(" a b "), {{{"value", "a b"}}}, false},
        {"blank text", fieldOf(1, "text", "T", true), QString("   "), {}, true},
        {"boolean off", fieldOf(2, "boolean", "B", true), false, {{{"value", "false"}}}, false},
        {"boolean untouched", fieldOf(2, "boolean", "B", true), std::monostate(), {}, true},
        {"boolean default ignored", flagDefault, std::monostate(), {}, true},
        {"date", fieldOf(3, "date", "D", true), day, {{{"value", "2026-03-05"}}}, false},
        {"cleared date", fieldOf(3, "date", "D", true), std::monostate(), {}, true},
        {"datetime in UTC",
         fieldOf(4, "datetime", "DT", true),
         day,
         {{{"value", midnight.toUTC().toString(Qt::ISODateWithMs)}}},
         false},
        {"multiselect",
         fieldOf(5, "multiselect", "M", true),
         QList<QString>{"b", "a"},
         {{{"code", "b"}}, {{"code", "a"}}},
         false},
        {"no codes", fieldOf(5, "select", "S", true), QList<QString>{}, {}, true},
        {"formula", fieldOf(6, "formula", "F", true), QString("7"), {}, false},
        {"user", fieldOf(7, "user", "U", true), std::monostate(), {}, false},
        {"relation", fieldOf(8, "relation", "R", true), std::monostate(), {}, false},
        {"file", fieldOf(8, "file", "Fi", true), std::monostate(), {}, false},
        {"typed default", withDefault, std::monostate(), {{{"value", "5"}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<CrmCustomFieldEntity> fields{c.field};
        // A typed field without input sends its default, as the sheet reads it.
        const auto values = crmCustomValues(fields, [&](const CrmCustomFieldEntity& f) -> CrmFieldInput {
            // monostate means that there was no input at all. A blank string is an input, so "   "
            // is passed on as typed and does not bring the default back.
            if (std::holds_alternative<std::monostate>(c.input))
                if (const auto text = crmFieldDefaultText(f)) return *text;
            return c.input;
        });
        // A field with nothing to send has no entry in the list; it is not sent with an empty list
        // of values.
        if (c.sent.isEmpty())
            EXPECT_TRUE(values.isEmpty());
        else
            EXPECT_EQ(values, (QList<CrmCustomFieldValue>{{c.field.id, c.sent}}));
        // What is missing is judged from the values built above and not from the raw input. That
        // is why the default of "Seats" meets the requirement although nobody typed it.
        EXPECT_EQ(crmMissingRequired(fields, values).size(), c.missing ? 1 : 0);
    }
    // The datetime case computes its expected text with the same expression, so it cannot show a
    // wrong format. This pins the format down: three digits of milliseconds and a Z.
    EXPECT_TRUE(midnight.toUTC().toString(Qt::ISODateWithMs).endsWith(".000Z"));
}

// Up to six fields are shown without a button. From seven on, four stay and the rest are counted
// on the button: 7 gives "Show more (3)", 9 gives "Show more (5)". Required fields are not hidden,
// so seven required ones are all shown and the button counts 0.
TEST(CrmNewOpportunityFields, MoreThanSixUngroupedFieldsCollapse) {
    const auto many = [](int count, bool required) {
        QList<CrmCustomFieldEntity> out;
        for (int i = 0; i < count; ++i) out << fieldOf(i + 1, "text", "X", required);
        return out;
    };
    const struct {
        int count;
        bool required;
        bool showAll;
        int shown;
        QString button;
    } cases[] = {
        {6, false, false, 6, ""},         {7, false, false, 4, "Show more (3)"}, {7, true, false, 7, "Show more (0)"},
        {7, false, true, 7, "Show less"}, {9, false, false, 4, "Show more (5)"},
    };
    for (const auto& c : cases) {
        const CrmFieldCollapse collapse = crmCollapseUngrouped(many(c.count, c.required), c.showAll);
        EXPECT_EQ(collapse.shown.size(), c.shown) << c.count;
        // Empty text in the table stands for no button, so the flag is derived from it and both
        // are checked together.
        EXPECT_EQ(collapse.button, !c.button.isEmpty()) << c.count;
        EXPECT_EQ(collapse.buttonText, c.button) << c.count;
    }
}

using FieldsCall = AnsweredCallPtr<QList<CrmCustomFieldEntity>, qint64>;
// Holds the sheet's field loads open until a test answers them, which lets a test look at the
// sheet while it is still loading. Calls are kept in the order they were made: the first belongs
// to the pipeline the sheet opened with, the next to the one switched to.
class FakeFields : public crm_domain::CrmCustomFieldsRepository {
public:
    QList<FieldsCall> calls;
    // There is no co_await or co_return in this body, so it is not a coroutine and throws at the
    // call itself, before there is a task to await.
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getEntityFields(QString) override {
        throw std::logic_error("not asked of the sheet");
    }
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getPipelineFields(qint64 pipelineId) override {
        return testing_support::waitForAnswer(calls, pipelineId);
    }
};

// The tests compare the stage bar with this colour as QColor(0x33, 0x66, 0xFF), so the two have to
// change together.
CrmStageEntity stageOf(qint64 id, const char* name, bool isDefault = false) {
    return {.id = id, .name = name, .color = "#3366FF", .isDefault = isDefault};
}

// The first pipeline has its default stage in the middle, at index 1, so a fallback to the default
// can be told from a fallback to the first stage and both arrows have somewhere to go. Pipeline 12
// has no stages, and 13 belongs to a domain that names its records "Lead".
QList<CrmLifecycleDomainEntity> sampleDomains() {
    CrmPipelineEntity business{.id = 10, .name = "New business", .isDefault = true};
    business.stages = {stageOf(101, "Qualified"), stageOf(102, "Proposal", true), stageOf(103, "Negotiation")};
    CrmPipelineEntity empty{.id = 12, .name = "Empty"};
    CrmPipelineEntity inbound{.id = 13, .name = "Inbound"};
    inbound.stages = {stageOf(131, "New")};
    return {{.id = 1, .label = "Sales", .recordName = "Opportunity", .pipelines = {business, empty}},
            {.id = 3, .label = "Leads", .recordName = "Lead", .isLead = true, .pipelines = {inbound}}};
}

// Nine fields without a group (three required: a text, a flag and a user)
// and one in "Money".
QList<CrmCustomFieldEntity> businessFields() {
    CrmCustomFieldEntity size = fieldOf(408, "select", "Deal size");
    size.options = {{"s", "S", "Small"}, {"l", "L", "Large"}};
    CrmCustomFieldEntity seats = fieldOf(412, "number", "Seats");
    // Not required, yet sent when untouched: the editor opens with 5 and the request carries
    // {"field_id": 412} with the value "5".
    seats.defaultValue = 5;
    return {fieldOf(405, "text", "PO number", true), fieldOf(406, "boolean", "Budget approved", true),
            fieldOf(407, "date", "Decision date"),   size,
            fieldOf(409, "long_text", "Brief"),      fieldOf(410, "user", "Account lead", true),
            fieldOf(411, "datetime", "Kick-off"),    seats,
            fieldOf(413, "url", "Landing page"),     fieldOf(420, "money", "Budget", true, kMoney)};
}

Json createdRow(qint64 id, qint64 stage) {
    Json row = CrmPipelineServer::row(id, "OP-1000", stage);
    // The name is built from the id, so reading "OP-1001" back proves that the result came from
    // the server's reply and not from the form.
    row["name"] = "OP-" + std::to_string(id);
    return row;
}

class CrmNewOpportunityTest : public CrmScreenTest {
protected:
    // The request log is emptied last, so that lastPost() and postCount() see only what the test
    // itself causes.
    void SetUp() override {
        CrmScreenTest::SetUp();
        common::ServiceLocator::instance().registerSingleton<crm_domain::CrmCustomFieldsRepository>(fields);
        pipelines.server.clearRequests();
    }
    void TearDown() override {
        // Loads that a test left pending are ended before the base fixture is torn down, so that
        // no coroutine is left waiting on them.
        testing_support::failUnanswered(fields->calls);
        CrmScreenTest::TearDown();
    }
    // Signs in and fills the domain list before the sheet is shown, because the sheet reads both.
    // It returns with the sheet on screen and its loads still pending; nearly every test calls
    // answerLoads() next.
    CrmNewOpportunitySheet* open(std::optional<CrmStageEntity> stage = std::nullopt, Layout layout = kNarrow,
                                 qint64 pipeline = 10) {
        signIn(user);
        openWindow(layout);
        domains.assignAll(sampleDomains());
        CrmPipelineEntity chosen;
        // The pipeline is found by its id in the domains just assigned. An id that is not there
        // would leave a default-built pipeline, so pass 10, 12 or 13.
        for (const auto& d : domains.value())
            for (const auto& p : d.pipelines)
                if (p.id == pipeline) chosen = p;
        // The lambda captures nothing and takes all it needs as parameters. Parameters live in the
        // coroutine's frame, whereas captures would go with the temporary lambda at the end of
        // this statement, long before the sheet answers.
        common::detach(
            [](CrmNewOpportunityTest* test, CrmPipelineEntity pipeline,
               std::optional<CrmStageEntity> stage) -> QCoro::Task<> {
                test->result = co_await CrmNewOpportunitySheet::show(test->domains, pipeline, stage);
                test->done = true;
            }(this, chosen, stage),
            QStringLiteral("the new-opportunity sheet"));
        waitUntil([] { return findShown<CrmNewOpportunitySheet>() != nullptr; });
        settle();
        m_sheet = findShown<CrmNewOpportunitySheet>();
        return m_sheet;
    }
    // Answers the sheet's three loads: its fields, the sources and the tags.
    void answerLoads(QList<CrmCustomFieldEntity> given = businessFields()) {
        // Waits until the sources and the tags have both been asked for. Answering earlier could
        // leave the later of the two pending, since nothing answers it afterwards.
        waitUntil([&] { return !fields->calls.isEmpty() && options->calls.size() >= 2; });
        fields->calls.last()->succeed(std::move(given));
        // The two option loads may come in either order, so each is answered by what it asked for
        // and not by its position. Calls that already have an answer are skipped.
        for (const auto& call : options->calls)
            if (!call->answered())
                call->succeed(call->asked == CrmFilterOptionKind::sources
                                  ? QList<CrmFilterOptionEntity>{{1, "Website"}, {2, "Referral"}}
                                  : QList<CrmFilterOptionEntity>{{1, "VIP"}, {2, "Renewal due"}, {3, "Partner"}});
        settle();
    }
    // Label texts carry markup, which is cut out here so that a required field reads "PO number
    // *". The rows come from the tab that is showing, in the order shown.
    QStringList shownLabels() const {
        QStringList out;
        for (CrmNewFieldRow* row : m_sheet->shownRows())
            out << row->label()->text().remove(QRegularExpression("<[^>]*>"));
        return out;
    }
    // Works for both kinds of option sheet. One that takes several options is closed with its Done
    // button; one without a visible Done button has to close by itself on the pick, or the last
    // wait does not end.
    void pickInSheet(QWidget* tapped, const QStringList& labels) {
        click(tapped);
        waitUntil([] { return findShown<CrmMultiSelectSheet>() != nullptr; });
        settle();
        auto* sheet = findShown<CrmMultiSelectSheet>();
        for (const QString& label : labels) {
            QListWidget* list = sheet->list();
            // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport
            // and not to the list around it.
            click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(label))).center());
        }
        if (sheet->doneButton() && sheet->doneButton()->isVisible()) click(sheet->doneButton());
        settle();
        waitUntil([] { return findShown<CrmMultiSelectSheet>() == nullptr; });
    }
    // Walks backwards to find the newest POST, because some tests press Create more than once and
    // requests with other methods to the same path are in the log too. Without any POST it answers
    // JSON null.
    Json lastPost() const {
        const auto posts = pipelines.server.requestsTo(QStringLiteral("/crm/opportunities"));
        for (auto it = posts.rbegin(); it != posts.rend(); ++it)
            if (it->method == "POST") return common::parseJson(it->body);
        return nullptr;
    }
    int postCount() const {
        int n = 0;
        for (const auto& r : pipelines.server.requestsTo(QStringLiteral("/crm/opportunities")))
            if (r.method == "POST") ++n;
        return n;
    }

    // Shared with the service locator, so the sheet and the test use the same object and the test
    // can answer the calls the sheet makes.
    std::shared_ptr<FakeFields> fields = std::make_shared<FakeFields>();
    shared::RxList<CrmLifecycleDomainEntity> domains;  // the pipeline page's list
    shared::CurrentUserModel user = demoUser();        // who signs in
    // Set by open() and not cleared when the sheet closes, so it must not be used after that.
    CrmNewOpportunitySheet* m_sheet = nullptr;
    std::optional<CrmNewOpportunityResult> result;
    // Needed beside result, which is empty both while the sheet is open and after a cancel.
    bool done = false;
};

TEST_F(CrmNewOpportunityTest, TheRecordIsNamedAsThePipelinePagesDomainsNowNameIt) {
    open();
    answerLoads();
    EXPECT_EQ(m_sheet->titleLabel()->text(), "New opportunity");
    EXPECT_EQ(m_sheet->createButton()->text(), "Create opportunity");
    // The pipeline page reloads its domains while the sheet is open.
    QList<CrmLifecycleDomainEntity> renamed = sampleDomains();
    renamed[0].recordName = QStringLiteral("Deal");
    domains.assignAll(renamed);
    // Nothing runs the event loop between the assignment and this check, so the sheet has to
    // follow the list at once. The name is put in lower case inside the sentence: "Deal" gives
    // "New deal".
    EXPECT_EQ(m_sheet->titleLabel()->text(), "New deal");
    EXPECT_EQ(m_sheet->createButton()->text(), "Create deal");
    // A reload without the pipeline's domain falls back to the plain name.
    domains.assignAll({sampleDomains()[1]});
    EXPECT_EQ(m_sheet->titleLabel()->text(), "New opportunity");
}

// Follows one sheet from a pipeline with three stages to one with none, and checks that title,
// bar, arrows and request agree at each step.
TEST_F(CrmNewOpportunityTest, TheTitleStagesAndArrowsFollowThePipeline) {
    // A stage not in the pipeline: its default stage.
    open(stageOf(999, "Elsewhere"));
    answerLoads();
    EXPECT_EQ(m_sheet->titleLabel()->text(), "New opportunity");
    EXPECT_EQ(m_sheet->nameHint()->text(), "Name generated on save: OP + number");
    EXPECT_EQ(m_sheet->createButton()->text(), "Create opportunity");
    EXPECT_EQ(m_sheet->stageIndex(), 1);
    EXPECT_EQ(m_sheet->pipelineText()->text(), "New business / <b>Proposal</b>");
    // Segments up to the chosen stage take its colour and the later ones stay grey: with index 1
    // chosen, segment 1 is blue and segment 2 is not.
    EXPECT_EQ(m_sheet->stageBar()->colorOf(1), QColor(0x33, 0x66, 0xFF));
    EXPECT_EQ(m_sheet->stageBar()->colorOf(2), shared::MiniAppColors::inactive);
    click(m_sheet->nextStage());
    EXPECT_EQ(m_sheet->stageIndex(), 2);
    EXPECT_FALSE(m_sheet->nextStage()->isEnabled());
    // A second press on the arrow, now disabled at the last stage, must neither wrap round nor run
    // past the end.
    click(m_sheet->nextStage());
    EXPECT_EQ(m_sheet->stageIndex(), 2);
    // A click on a segment goes straight to its stage, here from 2 to 0 without passing 1.
    click(m_sheet->stageBar(), m_sheet->stageBar()->segment(0).center().toPoint());
    EXPECT_EQ(m_sheet->stageIndex(), 0);
    EXPECT_FALSE(m_sheet->previousStage()->isEnabled());
    EXPECT_TRUE(m_sheet->nextStage()->isEnabled());

    // A pipeline without stages: "—", both arrows off, sent without a status.
    click(m_sheet->pipelineButton());
    waitUntil([] { return findShown<CrmPipelinePickerSheet>() != nullptr; });
    settle();
    for (QWidget* row : findShown<CrmPipelinePickerSheet>()->rows())
        if (row->property("pipelineId").toLongLong() == 12) click(row);
    settle();
    // Changing the pipeline loads its own fields. That second call has to be waited for and
    // answered before Create is pressed.
    waitUntil([&] { return fields->calls.size() == 2; });
    EXPECT_EQ(fields->calls[1]->asked, 12);
    EXPECT_EQ(m_sheet->pipelineText()->text(), "Empty / <b>\u2014</b>");
    EXPECT_FALSE(m_sheet->previousStage()->isEnabled());
    EXPECT_FALSE(m_sheet->nextStage()->isEnabled());
    fields->calls[1]->succeed({});
    settle();
    pipelines.server.on("POST", "/crm/opportunities", FakeReply::json(201, createdRow(1000, 0)));
    click(m_sheet->createButton());
    waitUntil([this] { return done; });
    // The key is absent altogether; an empty pipeline does not send null or 0 for its stage.
    EXPECT_FALSE(lastPost().contains("status"));
    EXPECT_EQ(lastPost()["pipeline"], 12);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->pipelineId, 12);
}

// At the program's pace the stage bar fades its colours over 200 ms and the
// contact chevron turns over 180 ms; each ends where its state says.
TEST_F(CrmNewOpportunityTest, TheStageBarFadesAndTheContactChevronTurns) {
    open();
    answerLoads({});
    // Raised only once the sheet is open and loaded, so that just the animations checked here run
    // at full length.
    shared::motion::setDurationScale(1);
    CrmStageBar* bar = m_sheet->stageBar();
    const QColor blue(0x33, 0x66, 0xFF), grey(shared::MiniAppColors::inactive);
    ASSERT_EQ(bar->colorOf(2), grey);
    click(m_sheet->nextStage());
    ASSERT_EQ(bar->fading()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(bar->fading()->duration(), 200);
    // colorOf() tells what is painted now and targetColorOf() where the fade is heading, so the
    // second is already blue at the start of the fade.
    EXPECT_EQ(bar->targetColorOf(2), blue);
    // Half way the segment is half way between the grey and its colour.
    bar->fading()->setCurrentTime(100);
    const QColor half = bar->colorOf(2);
    // The tolerance of 0.02 is about five of the 255 steps of a colour channel, which leaves room
    // for rounding.
    EXPECT_NEAR(half.redF(), (grey.redF() + blue.redF()) / 2, 0.02);
    EXPECT_NEAR(half.blueF(), (grey.blueF() + blue.blueF()) / 2, 0.02);
    waitUntil([&] { return bar->fading()->state() == QAbstractAnimation::Stopped; });
    EXPECT_EQ(bar->colorOf(2), blue);
    EXPECT_EQ(bar->colorOf(1), blue);  // already coloured: it stays so throughout

    CrmTurningChevron* chevron = m_sheet->contactChevron();
    EXPECT_EQ(chevron->turn(), 0);
    click(m_sheet->findChild<QWidget*>(QStringLiteral("crmNewContactHeader")));
    EXPECT_FALSE(m_sheet->contactOpen());
    ASSERT_EQ(chevron->turning()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(chevron->turning()->duration(), 180);
    chevron->turning()->setCurrentTime(90);
    // The chevron goes from 0 when unfolded to -0.25 when folded, so at 90 of 180 ms it stands at
    // -0.125.
    EXPECT_NEAR(chevron->turn(), -0.125, 0.01);
    waitUntil([&] { return chevron->turning()->state() == QAbstractAnimation::Stopped; });
    EXPECT_EQ(chevron->turn(), -0.25);
    // Unfolding while it turns goes back from where it stands, without a jump.
    QWidget* header = m_sheet->findChild<QWidget*>(QStringLiteral("crmNewContactHeader"));
    click(header);
    EXPECT_TRUE(m_sheet->contactOpen());
    // The unfolding has to end first, so that the next fold starts from 0 and its middle is again
    // -0.125.
    waitUntil([&] { return chevron->turning()->state() == QAbstractAnimation::Stopped; });
    click(header);
    chevron->turning()->setCurrentTime(90);
    click(header);
    EXPECT_TRUE(m_sheet->contactOpen());
    // The range of -0.185 to -0.065 leaves out both ends, 0 and -0.25, so a jump to either would
    // be caught even though the animation may have moved on a little.
    EXPECT_NEAR(chevron->turn(), -0.125, 0.06);  // no jump, whatever the clock did meanwhile
    EXPECT_EQ(chevron->turning()->startValue().toReal(), chevron->turn());
    waitUntil([&] { return chevron->turning()->state() == QAbstractAnimation::Stopped; });
    EXPECT_EQ(chevron->turn(), 0);
    // The scale is shared by the whole program, so it goes back to 0 for the tests that follow,
    // which expect changes to show at once.
    shared::motion::setDurationScale(0);
}

// "Responsible" shows the signed-in person: their initials while the photo
// loads, then the photo.
TEST_F(CrmNewOpportunityTest, TheResponsibleRowShowsTheSignedInPersonsPhoto) {
    // A fresh cache directory makes the loader ask the server; a picture kept from an earlier run
    // would be there too soon.
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    shared::NetworkImageLoader::instance().setOptions({.retries = 0, .cacheDirectory = cache.path()});
    FakeReply photo = FakeReply::text(200, testing_support::pngBytes(QColor(0xFF00AA00), QSize(40, 40)));
    photo.contentType = "image/png";
    // The reply is held back for a second so that the initials can be checked before the photo
    // replaces them.
    pipelines.server.on("GET", "/people/dana.png", photo.after(std::chrono::milliseconds(1000)));
    // Has to be set before open(), which signs this user in.
    user.photo.file = pipelines.server.baseUrl() + QStringLiteral("people/dana.png");
    open();
    CrmPhotoAvatar* avatar = m_sheet->responsibleAvatar();
    EXPECT_EQ(avatar->args().initials, "DP");
    EXPECT_EQ(avatar->args().color, CrmPhotoAvatar::colorOf(QStringLiteral("sso-demo")));
    EXPECT_FALSE(avatar->badge()->showsPhoto());
    answerLoads({});
    waitUntil([&] { return avatar->badge()->showsPhoto(); });
    const QImage shown = avatar->grab().toImage();
    // The middle is taken from the grabbed image's own size, so it is right at any screen scale.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0xFF00AA00));
    // The loader is a single shared object, and the temporary directory is deleted when this test
    // ends, so its options must not keep pointing there.
    shared::NetworkImageLoader::instance().setOptions({});
}

TEST_F(CrmNewOpportunityTest, TabsRowsAndTheCollapseOfTheGeneralTab) {
    open(std::nullopt, kNarrow);
    EXPECT_EQ(m_sheet->tabLabels(), QStringList({"General"}));
    EXPECT_TRUE(m_sheet->findChild<shared::LoadingIndicatorWidget*>()->isVisibleTo(m_sheet));
    answerLoads();
    EXPECT_EQ(m_sheet->tabLabels(), QStringList({"General", "Money"}));
    // Nine without a group: four, and the required others.
    EXPECT_EQ(shownLabels(),
              QStringList({"PO number *", "Budget approved *", "Decision date", "Deal size", "Account lead *"}));
    // Five of the nine are on show: the first four, and "Account lead" because it is required.
    // "Brief", "Kick-off", "Seats" and "Landing page" make up the 4.
    EXPECT_EQ(m_sheet->showMoreButton()->text(), "Show more (4)");
    click(m_sheet->showMoreButton());
    EXPECT_EQ(shownLabels().size(), 9);
    EXPECT_EQ(m_sheet->showMoreButton()->text(), "Show less");
    // The typed default shows in its editor.
    EXPECT_EQ(qobject_cast<QLineEdit*>(m_sheet->row(412)->valueView())->text(), "5");
    click(m_sheet->tabBar()->tabAt(1));
    EXPECT_EQ(m_sheet->tab(), 1);
    EXPECT_EQ(shownLabels(), QStringList({"Budget *"}));
    // The collapse concerns only fields without a group, so a group's tab has no such button.
    EXPECT_FALSE(m_sheet->showMoreButton()->isVisibleTo(m_sheet));
    look(QStringLiteral("new_opportunity_tab_narrow"));
    click(m_sheet->tabBar()->tabAt(0));
    look(QStringLiteral("new_opportunity_general_narrow"));
}

TEST_F(CrmNewOpportunityTest, MissingRequiredFieldsAreMarkedAndTheFirstOnesTabShown) {
    open();
    answerLoads();
    // Create is pressed from the "Money" tab, so that the move back to the first missing field's
    // tab can be seen.
    click(m_sheet->tabBar()->tabAt(1));
    click(m_sheet->createButton());
    // The user field is the service's to judge: not counted.
    EXPECT_EQ(snackText(), "Fill in PO number (General), Budget approved (General), Budget (Money)");
    EXPECT_EQ(m_sheet->tab(), 0);
    // The refusal also unfolds the collapsed fields, so that a marked one cannot stay hidden
    // behind the button.
    EXPECT_EQ(m_sheet->showMoreButton()->text(), "Show less");
    EXPECT_TRUE(m_sheet->row(405)->isMarkedMissing());
    EXPECT_TRUE(m_sheet->row(406)->isMarkedMissing());
    EXPECT_FALSE(m_sheet->row(410)->isMarkedMissing());
    EXPECT_EQ(postCount(), 0);
    // Typing clears the mark as it goes; blanks do not.
    auto* po = qobject_cast<QLineEdit*>(m_sheet->row(405)->valueView());
    po->setFocus();
    QTest::keyClicks(po, "  ");
    EXPECT_TRUE(m_sheet->row(405)->isMarkedMissing());
    QTest::keyClicks(po, "PO-7");
    EXPECT_FALSE(m_sheet->row(405)->isMarkedMissing());
    // Switched on and off again: sends "false".
    auto* flag = m_sheet->row(406)->valueView()->findChild<shared::AnimatedSwitch*>();
    // Off again differs from untouched: the first click gives the flag a value, and false is an
    // answer where no input is not.
    click(flag);
    click(flag);
    EXPECT_FALSE(m_sheet->row(406)->isMarkedMissing());
    // The old message has to go first, or the next snackText() could read it again.
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    look(QStringLiteral("new_opportunity_missing_narrow"));
    // Now the first missing one is in "Money": its tab comes up.
    click(m_sheet->createButton());
    EXPECT_EQ(snackText(), "Fill in Budget (Money)");
    EXPECT_EQ(m_sheet->tab(), 1);
    EXPECT_TRUE(m_sheet->row(420)->isMarkedMissing());
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    auto* budget = qobject_cast<QLineEdit*>(m_sheet->row(420)->valueView());
    budget->setFocus();
    QTest::keyClicks(budget, "1200.50");
    pipelines.server.on("POST", "/crm/opportunities", FakeReply::json(201, createdRow(1001, 101)));
    click(m_sheet->createButton());
    waitUntil([this] { return done; });
    const Json sent = lastPost();
    // The stage sent is the sheet's own, the default 102. The 101 in the server's reply plays no
    // part in the request.
    EXPECT_EQ(sent["status"], 102);
    // Entries follow the order of the fields, and values go out as text, so "1200.50" keeps its
    // last zero. Optional fields left empty are not listed, and neither is the required user field
    // 410.
    EXPECT_EQ(sent["custom_field_values"], Json::array({{{"field_id", 405}, {"values", {{{"value", "PO-7"}}}}},
                                                        {{"field_id", 406}, {"values", {{{"value", "false"}}}}},
                                                        {{"field_id", 412}, {"values", {{{"value", "5"}}}}},
                                                        {{"field_id", 420}, {"values", {{{"value", "1200.50"}}}}}}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->opportunity.name, "OP-1001");
}

TEST_F(CrmNewOpportunityTest, TheStandardFieldsAndTagsGoIntoTheRequest) {
    open();
    answerLoads({});
    pickInSheet(m_sheet->tagButton(), {"Partner", "VIP"});
    EXPECT_EQ(m_sheet->tagChips()->chips().size(), 2);
    // Picked as "Partner", "VIP" but shown in the order of the options, so "VIP" is chip 0.
    // Removing that chip leaves only "Partner", whose id 3 is the one tag in the request.
    EXPECT_EQ(m_sheet->tagChips()->chips()[0].label, "VIP  \u00D7");
    click(m_sheet->tagChips(), m_sheet->tagChips()->boxOf(0).center().toPoint());
    ASSERT_EQ(m_sheet->tagChips()->chips().size(), 1);
    pickInSheet(m_sheet->sourceValue(), {"Referral"});
    EXPECT_EQ(qobject_cast<QPushButton*>(m_sheet->sourceValue())->text(), "Referral");
    m_sheet->notes()->setFocus();
    QTest::keyClicks(m_sheet->notes(), "Met at the fair");
    click(m_sheet->tenderSwitch());
    pipelines.server.on("POST", "/crm/opportunities",
                        FakeReply::json(400, Json{{"po_number", {"This field is required."}}}));
    click(m_sheet->createButton());
    waitUntil([] { return !snackText().isEmpty(); });
    // A readable refusal is shown as the field's key followed by its message.
    EXPECT_EQ(snackText(), "po_number: This field is required.");
    EXPECT_FALSE(done);
    const Json sent = lastPost();
    EXPECT_EQ(sent["source"], 2);
    EXPECT_EQ(sent["tags"], Json::array({3}));
    EXPECT_EQ(sent["is_tender"], true);
    EXPECT_EQ(sent["notes"], "Met at the fair");
    // Still all there to correct: a refusal without a message says the fixed text.
    EXPECT_EQ(qobject_cast<QPushButton*>(m_sheet->sourceValue())->text(), "Referral");
    pipelines.server.on("POST", "/crm/opportunities", FakeReply::json(500, Json::object()));
    // The wait below ends as soon as any message stands, so the first refusal's message must be
    // gone before Create is pressed again.
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    click(m_sheet->createButton());
    waitUntil([] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "Couldn't create it");
}

// The tag chips are reached with Shift+Tab from the "Tag" button; Space and
// Enter remove the focused one, and with the last one gone the focus goes on.
TEST_F(CrmNewOpportunityTest, TheTagChipsAnswerTheKeyboard) {
    open();
    answerLoads({});
    pickInSheet(m_sheet->tagButton(), {"Partner", "VIP", "Renewal due"});
    CrmViewChips* chips = m_sheet->tagChips();
    ASSERT_EQ(chips->chips().size(), 3);
    m_sheet->tagButton()->setFocus(Qt::TabFocusReason);
    // Going backwards enters the chips at the last one. A further Shift+Tab moves to the chip
    // before it and does not leave the row.
    QTest::keyClick(m_sheet->tagButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(chips->hasFocus());
    EXPECT_EQ(chips->focusedChip(), 2);  // "Partner", the last in the options' order
    look(QStringLiteral("new_opportunity_tag_focused"));
    QTest::keyClick(chips, Qt::Key_Space);
    ASSERT_EQ(chips->chips().size(), 2);
    EXPECT_EQ(chips->chips()[1].label, "Renewal due  \u00D7");
    // Removing the last chip passes the focus to the new last one, from 2 to 1, so the keyboard
    // user keeps a place in the row.
    EXPECT_EQ(chips->focusedChip(), 1);
    QTest::keyClick(chips, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(chips->focusedChip(), 0);
    QTest::keyClick(chips, Qt::Key_Return);
    ASSERT_EQ(chips->chips().size(), 1);
    EXPECT_EQ(chips->chips()[0].label, "Renewal due  \u00D7");
    // Key_Enter is the key on the number pad and differs from Key_Return, so both have to be
    // handled.
    QTest::keyClick(chips, Qt::Key_Enter);
    EXPECT_TRUE(chips->chips().isEmpty());
    EXPECT_FALSE(chips->hasFocus());
    EXPECT_FALSE(chips->isVisible());

    pipelines.server.on("POST", "/crm/opportunities", FakeReply::json(201, createdRow(1003, 102)));
    click(m_sheet->createButton());
    waitUntil([this] { return done; });
    // With no tags left the key is omitted; an empty list is not sent.
    EXPECT_FALSE(lastPost().contains("tags"));
}

TEST_F(CrmNewOpportunityTest, ASheetClosedWhileCreatingStillAnswersTheCreatedRecord) {
    open();
    answerLoads({});
    // The delay of 300 ms leaves time to close the sheet while the request is still on its way.
    pipelines.server.on("POST", "/crm/opportunities",
                        FakeReply::json(201, createdRow(1002, 102)).after(std::chrono::milliseconds(300)));
    click(m_sheet->createButton());
    waitUntil([&] { return !m_sheet->createButton()->isEnabled(); });
    EXPECT_EQ(m_sheet->createButton()->text(), "\u2026");
    click(m_sheet->cancelButton());
    settle();
    // Closing the sheet does not end show() here: it goes on waiting for the reply, so that the
    // caller still learns of the record that was created.
    EXPECT_FALSE(done);
    waitUntil([this] { return done; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->opportunity.id, 1002);
    EXPECT_EQ(postCount(), 1);
}

// Pipeline 13 lies in the domain with the record name "Lead", from which the title, the button and
// the prefix LE are all derived. Cancelling sets done but leaves the result empty, which is how a
// caller tells it from a create.
TEST_F(CrmNewOpportunityTest, CancelAnswersNothingAndALeadPipelineSpeaksOfLeads) {
    open(std::nullopt, kWide, 13);
    answerLoads({});
    EXPECT_EQ(m_sheet->titleLabel()->text(), "New lead");
    EXPECT_EQ(m_sheet->nameHint()->text(), "Name generated on save: LE + number");
    EXPECT_EQ(m_sheet->createButton()->text(), "Create lead");
    EXPECT_FALSE(m_sheet->handle()->isVisible());
    look(QStringLiteral("new_opportunity_wide"));
    click(m_sheet->cancelButton());
    waitUntil([this] { return done; });
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace crm
