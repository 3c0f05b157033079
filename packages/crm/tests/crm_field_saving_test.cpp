/*
 * Exercises how a CRM record's single-field saves report their outcome, with the test itself
 * answering each save request. The first two tests feed error bodies and failures straight to the
 * static functions that turn them into one line of text. The others start a save through
 * SavingRecord, pump the event loop until its request shows up in `calls`, answer it, then wait
 * for the message. Between request and answer they check the saving mark and the pending value;
 * afterwards they check that both are gone and whether a record was applied or a reload requested.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/detach.h"
#include "crm/widgets/crm_field_saving.h"
#include "testing/answered_calls.h"
#include "testing/await.h"

namespace crm {
namespace {

using common::Json;
using crm_domain::CrmOpportunityDetailEntity;

TEST(CrmFieldSavingMessageOf, ReadsOneMessageOutOfAnErrorBody) {
    // 195 blanks bring "late" to 199 characters and "late!" to exactly 200. Trimmed, both are
    // tiny, yet only the first is accepted, so the length limit applies to the text as received,
    // before trimming.
    const QString blanks = QString(199 - 4, u' ');
    struct Case {
        const char* what;
        Json body;
        std::optional<QString> message;
    };
    // A yielded text gets the keys on its path as prefixes, joined by ": ", so {"phone": {"0":
    // [...]}} becomes "phone: 0: Invalid number". The keys `non_field_errors` and `detail` add no
    // prefix. Entries that yield nothing, such as an empty list or a number, are passed over in
    // favour of a later one.
    const Case cases[] = {
        {"a text, trimmed", Json("  Name is taken "), QStringLiteral("Name is taken")},
        {"a blank text", Json("   "), std::nullopt},
        {"a text of 199 characters", Json((QStringLiteral("late") + blanks).toStdString()), QStringLiteral("late")},
        {"a text of 200 characters", Json((QStringLiteral("late!") + blanks).toStdString()), std::nullopt},
        {"the non-field errors alone", Json::parse(R"({"non_field_errors": ["  Closed deals are read-only  "]})"),
         QStringLiteral("Closed deals are read-only")},
        {"the detail alone", Json::parse(R"({"detail": "Not allowed"})"), QStringLiteral("Not allowed")},
        {"a field's key and its first text", Json::parse(R"({"email": ["Enter a valid e-mail.", "Second"]})"),
         QStringLiteral("email: Enter a valid e-mail.")},
        {"nested maps name every key", Json::parse(R"({"phone": {"0": ["Invalid number"]}})"),
         QStringLiteral("phone: 0: Invalid number")},
        {"the first entry that yields, in wire order", Json::parse(R"({"zeta": [], "alpha": 3, "name": ["Required"]})"),
         QStringLiteral("name: Required")},
        {"a list skips the empty text", Json::parse(R"(["", "Second wins"])"), QStringLiteral("Second wins")},
        {"a number", Json(404), std::nullopt},
        {"a flag", Json(true), std::nullopt},
        {"nothing", Json(nullptr), std::nullopt},
        {"an empty map", Json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CrmFieldSaving::messageOf(c.body), c.message);
    }
}

TEST(CrmFieldSavingMessageOf, AFailureWithoutAReadableBodyCouldNotBeSaved) {
    using common::ServerFailure;
    // 250 characters put this body over the length limit, so it counts as unreadable, just like a
    // missing body, and the fixed text is shown instead.
    const QString longPage = QString(250, u'x');
    EXPECT_EQ(CrmFieldSaving::failureMessage(
                  common::makeFailure<ServerFailure>(Json::parse(R"({"detail": "Stage is closed"})"), 400)),
              QStringLiteral("Stage is closed"));
    for (const common::FailurePtr& failure :
         {common::makeFailure<ServerFailure>(std::optional<Json>(), 500),
          common::makeFailure<ServerFailure>(Json(longPage.toStdString()), 502),
          common::makeFailure<ServerFailure>(Json::object(), 400),
          common::makeFailure<common::OtherFailure>(QStringLiteral("socket closed"))}) {
        SCOPED_TRACE(failure->toString().toStdString());
        EXPECT_EQ(CrmFieldSaving::failureMessage(failure), QStringLiteral("Couldn't save it"));
    }
}

using SaveCall = testing_support::AnsweredCallPtr<CrmOpportunityDetailEntity, QString>;

// A record controller's saving, on a save request the test answers.
class SavingRecord : public CrmFieldSaving {
public:
    // Requests waiting for an answer. Tests wait for this list to grow before indexing it.
    QList<SaveCall> calls;
    std::optional<CrmOpportunityDetailEntity> record;
    int reloads = 0;
    // Makes the request throw once it has been answered, so even a successful answer never reaches
    // the save.
    bool throwAfterAnswer = false;

    // Starts the save of `key`; its message lands in `message` once it ends.
    void save(const CrmFieldKey& key, std::optional<CrmPendingValue> pending,
              std::optional<std::optional<QString>>& message) {
        common::detach(
            [](SavingRecord* self, CrmFieldKey key, std::optional<CrmPendingValue> pending,
               std::optional<std::optional<QString>>& message) -> QCoro::Task<> {
                message = co_await self->saveField<CrmOpportunityDetailEntity>(
                    key, std::move(pending),
                    [self, key]() -> QCoro::Task<common::Result<CrmOpportunityDetailEntity>> {
                        auto result = co_await testing_support::waitForAnswer(self->calls, key);
                        if (self->throwAfterAnswer) throw std::runtime_error("the connection broke");
                        co_return result;
                    },
                    [self](const CrmOpportunityDetailEntity& saved) { self->record = saved; });
            }(this, key, std::move(pending), message),
            QStringLiteral("a field save"));
    }

protected:
    // Only counts, so a test can tell a requested reload from a record applied directly.
    void reloadRecord() override { ++reloads; }
};

CrmOpportunityDetailEntity dealNamed(const QString& name) {
    CrmOpportunityDetailEntity deal;
    deal.id = 12;
    deal.name = name;
    return deal;
}

class CrmFieldSavingTest : public ::testing::Test {
protected:
    // Ends any save still suspended and lets its continuation run while `saving` exists, since
    // those coroutines hold a raw pointer to it.
    void TearDown() override {
        testing_support::failUnanswered(saving.calls);
        testing_support::flushEvents();
    }
    // Waits on the outer optional alone, because a successful save leaves the inner one empty.
    void waitFor(const std::optional<std::optional<QString>>& message) {
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return message.has_value(); }));
    }
    const CrmFieldKey notes = QStringLiteral("CrmOpportunityField.notes");
    SavingRecord saving;
};

TEST_F(CrmFieldSavingTest, MarkAndPendingValueLastExactlyAsLongAsTheRequest) {
    struct Case {
        const char* what;
        std::function<void(const SaveCall&)> answer;
        bool throws = false;
        std::optional<QString> message;
        bool applied = false;
        int reloads = 0;
    };
    const Case cases[] = {
        {"a saved record", [](const SaveCall& call) { call->succeed(dealNamed(QStringLiteral("Fresh"))); }, false,
         std::nullopt, true, 0},
        {"a refusal with a message",
         [](const SaveCall& call) {
             call->fail(common::makeFailure<common::ServerFailure>(Json::parse(R"({"notes": ["Too long"]})"), 400));
         },
         false, QStringLiteral("notes: Too long"), false, 0},
        {"a failure without a body", [](const SaveCall& call) { call->fail(-1); }, false,
         QStringLiteral("Couldn't save it"), false, 0},
        {"a request that throws", [](const SaveCall& call) { call->succeed(dealNamed(QStringLiteral("Lost"))); }, true,
         QStringLiteral("Couldn't save it"), false, 0},
        {"saved but not read back",
         [](const SaveCall& call) {
             // The change was stored but reading the record back failed with a 503. The user
             // therefore sees no error, no record is applied, and exactly one reload is requested.
             call->fail(common::makeFailure<crm_domain::CrmChangeNotReloadedFailure>(
                 common::makeFailure<common::ServerFailure>(std::optional<Json>(), 503)));
         },
         false, std::nullopt, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is shared by all rows, so leftovers are cleared; otherwise `calls[0]` would
        // be the previous row's answered request.
        saving.calls.clear();
        saving.record.reset();
        saving.reloads = 0;
        saving.throwAfterAnswer = c.throws;
        std::optional<std::optional<QString>> message;
        saving.save(notes, CrmPendingValue(QStringLiteral("typed")), message);
        // The request has to be registered before it can be answered, and the checks that follow
        // hold only in this window.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saving.calls.size() == 1; }));
        EXPECT_TRUE(saving.isSaving(notes));
        EXPECT_EQ(std::get<QString>(saving.pendingValues().value(notes)), QStringLiteral("typed"));
        c.answer(saving.calls[0]);
        waitFor(message);
        EXPECT_EQ(*message, c.message);
        EXPECT_FALSE(saving.isSaving(notes));
        EXPECT_FALSE(saving.pendingValues().contains(notes));
        EXPECT_EQ(saving.record.has_value(), c.applied);
        EXPECT_EQ(saving.reloads, c.reloads);
    }
}

TEST_F(CrmFieldSavingTest, ASavedRecordIsAppliedBeforeThePendingValueGoes) {
    // Whoever redraws on the pending value's removal must already see the new record.
    std::optional<QString> recordWhenPendingWent;
    auto sub = saving.pendingValues.listen([&](const QMap<CrmFieldKey, CrmPendingValue>& values) {
        // Updates that still contain the key are ignored. Had the removal come before the record
        // was applied, an empty string would be stored here and the comparison with "Fresh" would
        // fail.
        if (!values.contains(notes)) recordWhenPendingWent = saving.record ? saving.record->name : QString();
    });
    std::optional<std::optional<QString>> message;
    saving.save(notes, CrmPendingValue(QStringLiteral("typed")), message);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return saving.calls.size() == 1; }));
    saving.calls[0]->succeed(dealNamed(QStringLiteral("Fresh")));
    waitFor(message);
    EXPECT_EQ(recordWhenPendingWent, QStringLiteral("Fresh"));
}

TEST_F(CrmFieldSavingTest, TwoFieldsSaveAtOnceEachWithItsOwnMarkAndValue) {
    const CrmFieldKey tender = QStringLiteral("CrmOpportunityField.isTender");
    const CrmFieldKey budget = crmCustomFieldKey(41);
    std::optional<std::optional<QString>> first;
    std::optional<std::optional<QString>> second;
    std::optional<std::optional<QString>> third;
    saving.save(tender, CrmPendingValue(true), first);
    saving.save(budget, CrmPendingValue(QStringLiteral("1200")), second);
    saving.save(notes, std::nullopt, third);
    // All three requests are open together, so saves of different fields don't queue behind one
    // another. Their indexes follow the order of starting: 0 for tender, 1 for budget, 2 for
    // notes.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return saving.calls.size() == 3; }));
    EXPECT_EQ(saving.savingKeys(), (QSet<CrmFieldKey>{tender, budget, notes}));
    EXPECT_EQ(saving.pendingValues().size(), 2) << "a save without a pending value shows none";
    // The middle save is answered first, to show that its failure clears only its own mark and
    // value.
    saving.calls[1]->fail(common::makeFailure<common::ServerFailure>(Json::parse(R"({"detail": "Read-only"})"), 403));
    waitFor(second);
    EXPECT_EQ(*second, QStringLiteral("Read-only"));
    EXPECT_EQ(saving.savingKeys(), (QSet<CrmFieldKey>{tender, notes}));
    EXPECT_TRUE(std::get<bool>(saving.pendingValues().value(tender)));
    EXPECT_FALSE(saving.pendingValues().contains(budget));
    saving.calls[0]->succeed(dealNamed(QStringLiteral("Tender")));
    // Each answer replaces the whole record, so the one from notes, answered after tender, is what
    // remains.
    saving.calls[2]->succeed(dealNamed(QStringLiteral("Notes")));
    waitFor(first);
    waitFor(third);
    EXPECT_TRUE(saving.savingKeys().isEmpty());
    EXPECT_TRUE(saving.pendingValues().isEmpty());
    EXPECT_EQ(saving.record->name, QStringLiteral("Notes")) << "the record applied last shows";
}

}  // namespace
}  // namespace crm
