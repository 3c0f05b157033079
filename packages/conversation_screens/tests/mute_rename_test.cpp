#include <gtest/gtest.h>

#include <memory>

#include <QLabel>

#include "common/completer.h"
#include "common/detach.h"
#include "conversation_screens/routing/people_screens.h"
#include "conversation_screens/sheets/change_group_name_sheet.h"
#include "conversation_screens/sheets/conversation_mute_mixin.h"
#include "conversation_screens/sheets/mute_options_sheet.h"
#include "people_fixture.h"
#include "testing/time_zone.h"

using common::DateTime;
using conversation::ChangeGroupNameSheet;
namespace ConversationAppRouter = conversation::ConversationAppRouter;
using conversation::MuteOption;
using conversation::MuteOptionsSheet;

namespace {

// A screen controller that mutes through the mixin, with its own flag.
class MuteHost : public shared::BaseGetXController, public conversation::ConversationMuteMixin {
public:
    QString id;
    bool muted = false;
    std::optional<DateTime> until;
    // Counts applyMuteChange() calls; the tests wait on it to know that a reply was handled, and
    // compare it to prove that a refusal applied nothing.
    int applied = 0;

protected:
    QString muteConversationId() const override { return id; }
    // Answers from the flag and leaves `until` out of it, so a host with an end in the past still
    // counts as muted.
    bool isMutedNow() const override { return muted; }
    void applyMuteChange(bool m, const std::optional<DateTime>& u) override {
        muted = m;
        until = u;
        ++applied;
    }
    shared::BaseGetXController& muteHost() override { return *this; }
};

// Registers a host for the "Launch crew" conversation and records events from construction on, so
// `posted` holds what the whole test caused.
struct MuteFixture : PeopleFixture {
    explicit MuteFixture(int width = 1100) : PeopleFixture(width, 800) {
        host = shared::Controllers::put(std::make_unique<MuteHost>(), QStringLiteral("muteHost"));
        host->id = idOf(QStringLiteral("Launch crew"));
        path = QStringLiteral("/chat/api/conversations/%1/mute/").arg(host->id);
        events = shared::rootPersistentController().events().listen(
            [this](const shared::EventViewModel& e) {
                // Kept as "name:data", for example "conversationUpdated:" followed by the
                // conversation id; events whose data is not a QString are left out.
                if (const QString* data = e.dataAs<QString>()) posted << e.name + u':' + *data;
            },
            &context);
    }
    // Needs an unmuted host: a muted one sends its unmute request at once and no sheet comes up.
    // Returns null if the route does not appear in time.
    MuteOptionsSheet* openOptions() {
        host->toggleMute();
        if (!waitForRoute(QStringLiteral("muteOptionsSheet"))) return nullptr;
        return shown<MuteOptionsSheet>();
    }

    MuteHost* host = nullptr;
    QString path;
    QObject context;
    common::Subscription events;
    QStringList posted;
};

// A null widget fails the test but returns only from this function, so the caller runs on.
void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

TEST(MuteOptions, ThePickSendsLocalNowPlusItsDurationInUtcAndThenUpdatesTheHost) {
    // POSIX zone strings count westwards, so the minus sign puts local time ahead: 10:15 local is
    // 08:15 UTC.
    testing_support::TimeZoneScope zone("TST-2");  // two hours ahead of UTC, no summer time
    const struct {
        MuteOption option;
        std::optional<DateTime> sentUtc;
        std::optional<DateTime> keptLocal;
    } cases[] = {
        {MuteOption::oneHour, DateTime::utc(2026, 3, 10, 9, 15), DateTime::local(2026, 3, 10, 11, 15)},
        {MuteOption::eightHours, DateTime::utc(2026, 3, 10, 16, 15), DateTime::local(2026, 3, 10, 18, 15)},
        {MuteOption::oneDay, DateTime::utc(2026, 3, 11, 8, 15), DateTime::local(2026, 3, 11, 10, 15)},
        {MuteOption::untilTurnedOn, std::nullopt, std::nullopt},
    };
    // With the clock fixed at 10:15 local, one hour gives 11:15 local, sent as 09:15 UTC. One day
    // gives 10:15 local on the 11th, sent as 08:15 UTC. A fresh fixture for each case keeps the
    // request and event counts at one.
    for (const auto& k : cases) {
        SCOPED_TRACE(conversation::muteOptionLabelKey(k.option).toStdString());
        MuteFixture f;
        f.host->clock = [] { return DateTime::local(2026, 3, 10, 10, 15); };
        MuteOptionsSheet* sheet = f.openOptions();
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(sheet->handle()->isVisible()) << "no handle in the desktop dialog";
        click(sheet->option(k.option));
        EXPECT_NE(f.topRoute(), "muteOptionsSheet") << "the sheet closes first";
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.host->applied == 1; }));
        const auto sent = f.services.server().requestsTo(f.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "PUT");
        const Json body = sent[0].json();
        if (k.sentUtc) {
            const QString until = QString::fromStdString(body.at("until").get<std::string>());
            EXPECT_TRUE(until.endsWith(u'Z')) << until.toStdString();
            EXPECT_EQ(DateTime::tryParse(until), k.sentUtc);
            EXPECT_EQ(body.size(), 1u);
        } else {
            // Muting without an end sends an empty object; the key is absent rather than null.
            EXPECT_EQ(body, Json::object());
        }
        EXPECT_TRUE(f.host->muted);
        EXPECT_EQ(f.host->until, k.keptLocal);
        // Compares the wall clock as well as the value: an end kept in UTC would read 09:15 where
        // 11:15 is expected.
        if (k.keptLocal) EXPECT_EQ(f.host->until->toQDateTime().time(), k.keptLocal->toQDateTime().time());
        // Waited for separately, as the host's change alone does not show that the event has been
        // delivered.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.posted.isEmpty(); }));
        EXPECT_EQ(f.posted, QStringList({"conversationUpdated:" + f.host->id}));
    }
}

TEST(MuteOptions, AMutedHostUnmutesAtOnceAndClosingOrFailingChangesNothing) {
    MuteFixture f;
    // Muted by the host's flag alone, even with an end long past.
    f.host->muted = true;
    f.host->until = DateTime::utc(2001, 1, 1);
    f.host->toggleMute();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.host->applied == 1; }));
    EXPECT_EQ(f.topRoute(), QString()) << "no sheet for unmuting";
    ASSERT_EQ(f.services.server().requestsTo(f.path).size(), 1);
    EXPECT_EQ(f.services.server().requestsTo(f.path)[0].method, "DELETE");
    EXPECT_FALSE(f.host->muted);
    EXPECT_FALSE(f.host->until);

    // Closed by its button: nothing is sent.
    MuteOptionsSheet* sheet = f.openOptions();
    ASSERT_TRUE(sheet);
    click(sheet->closeButton());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.nav->depth() == 0; }));
    // Gives a request started by the closing a chance to be recorded; the one counted next is
    // still the earlier DELETE.
    testing_support::flushEvents();
    EXPECT_EQ(f.services.server().requestsTo(f.path).size(), 1);

    // A refused mute: the host stays unmuted and nothing is posted after the unmute's event.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.posted.size() == 1; }));
    f.services.server().on("PUT", f.path, FakeReply::json(400, Json{{"detail", "Muting is off today."}}));
    sheet = f.openOptions();
    click(sheet->option(MuteOption::oneDay));
    // The reply's "detail" text reaches the snack bar, which also marks the moment the refusal has
    // been handled.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snack() == "Muting is off today."; }));
    EXPECT_FALSE(f.host->muted);
    // Still the one call made by the unmute.
    EXPECT_EQ(f.host->applied, 1);
    testing_support::flushEvents();
    EXPECT_EQ(f.posted.size(), 1);
}

TEST(MuteOptions, SheetInBothLayouts) {
    // One width on each side of 900, where the layout changes from phone to desktop.
    for (const int width : {600, 1100}) {
        MuteFixture f(width);
        MuteOptionsSheet* sheet = f.openOptions();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
        for (const MuteOption option : conversation::kMuteOptions) {
            auto* label = sheet->option(option)->findChild<QLabel*>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), shared::tr(conversation::muteOptionLabelKey(option)));
        }
        f.screenshot(width < 900 ? "mute_options_sheet_phone" : "mute_options_sheet_dialog");
    }
}

namespace {

// The rename callback's answers, given when the test wants.
struct PendingRename {
    QStringList names;
    QList<std::shared_ptr<common::Completer<bool>>> answers;
    ChangeGroupNameSheet::OnSave onSave() {
        // The lambda points back to this object, so no save may start after it is gone. Its future
        // stays open until the test completes the matching answer.
        return [this](QString name) {
            names << name;
            answers << std::make_shared<common::Completer<bool>>();
            return answers.last()->future();
        };
    }
};

}  // namespace

TEST(RenameSheet, SaveFollowsTheTrimmedNameAndTheFieldRefusesThe81stCharacter) {
    for (const int width : {600, 1100}) {
        SCOPED_TRACE(width);
        PeopleFixture f(width, 800);
        PendingRename pending;
        // Detached so that the test can go on working with the sheet while it is open.
        common::detach(ConversationAppRouter::openChangeGroupNameSheet(QStringLiteral("  Team  "), pending.onSave()),
                       QStringLiteral("rename"));
        ASSERT_TRUE(f.waitForRoute("changeGroupNameSheet"));
        auto* sheet = f.shown<ChangeGroupNameSheet>();
        QLineEdit* field = sheet->nameField();
        EXPECT_EQ(field->text(), "  Team  ") << "as given, blanks and all";
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return field->hasFocus(); }));
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
        const struct {
            const char* text;
            bool canSave;
        } cases[] = {{"Team", false}, {"   ", false}, {" Team ", false}, {"Team A", true}, {"", false}};
        for (const auto& k : cases) {
            SCOPED_TRACE(k.text);
            field->selectAll();
            // Typing an empty string sends no keys, so without this the last case would still hold
            // "Team A".
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, k.text);
            EXPECT_EQ(sheet->_canSave(), k.canSave);
            // Tries both ways to save, Return and the button; neither may reach the callback.
            // "Team A" is not submitted here, which keeps `names` empty for the case after it.
            if (!k.canSave) {
                QTest::keyClick(field, Qt::Key_Return);
                click(sheet->saveButton());
                EXPECT_TRUE(pending.names.isEmpty());
                EXPECT_FALSE(sheet->saving());
            }
        }
        field->selectAll();
        // The first key replaces the selection and the 81st is dropped, leaving 80.
        QTest::keyClicks(field, QString(81, u'x'));
        EXPECT_EQ(field->text().size(), 80);
        // The limit works silently: no label in the sheet mentions it.
        for (const QLabel* label : sheet->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains("80"));
        field->selectAll();
        QTest::keyClicks(field, "  Studio  ");
        f.screenshot(width < 900 ? "rename_sheet_phone" : "rename_sheet_dialog");

        // Saving: the field and the keys stop; a refusal gives them back with the text.
        QTest::keyClick(field, Qt::Key_Return);
        // The callback gets the trimmed name, while the field keeps its blanks, as the check after
        // the refusal shows.
        EXPECT_EQ(pending.names, QStringList({"Studio"}));
        EXPECT_TRUE(sheet->saving());
        EXPECT_FALSE(field->isEnabled());
        click(sheet->saveButton());
        // A second click while the first answer is open must not start another save.
        EXPECT_EQ(pending.names.size(), 1);
        pending.answers[0]->complete(false);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->saving(); }));
        EXPECT_TRUE(field->isEnabled());
        EXPECT_EQ(field->text(), "  Studio  ");
        EXPECT_EQ(f.topRoute(), "changeGroupNameSheet");
        // Accepted: the sheet closes.
        click(sheet->saveButton());
        // The retry after the refusal is a new call with its own answer, at index 1.
        ASSERT_EQ(pending.names.size(), 2);
        pending.answers[1]->complete(true);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.nav->depth() == 0; }));
    }
}

TEST(RenameSheet, AnAnswerAfterTheSheetClosedChangesNothing) {
    PeopleFixture f(1100, 800);
    PendingRename pending;
    common::detach(ConversationAppRouter::openChangeGroupNameSheet(QStringLiteral("Team"), pending.onSave()),
                   QStringLiteral("rename"));
    ASSERT_TRUE(f.waitForRoute("changeGroupNameSheet"));
    auto* sheet = f.shown<ChangeGroupNameSheet>();
    sheet->nameField()->selectAll();
    QTest::keyClicks(sheet->nameField(), "Crew");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_EQ(pending.names.size(), 1);
    f.nav->pop();  // dismissed while the request runs
    // Puts another sheet on top, so that a late answer popping whichever route is uppermost would
    // be noticed.
    common::detach(ConversationAppRouter::openMuteOptionsSheet([](MuteOption) {}), QStringLiteral("other"));
    ASSERT_TRUE(f.waitForRoute("muteOptionsSheet"));
    pending.answers[0]->complete(true);
    // Lets the completed save run to its end before the routes are compared.
    testing_support::flushEvents();
    EXPECT_EQ(f.nav->routeNames(), QStringList({"muteOptionsSheet"})) << "the late answer closed nothing else";
}
