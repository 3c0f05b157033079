// Signing in, staying signed in and signing out, as a person does it: the real
// program on a private X server against the stand-in services, with a Secret
// Service of its own that keeps the tokens between the two starts.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runner_process_fixture.h"
#include "sign_in_e2e_fixture.h"
#include "standin/office_service.h"
#include "standin/standin_services.h"
#include "testing/fake_notification_service.h"

namespace runner_tests {
namespace {

TEST_F(SignInEndToEndTest, SignInStaysSignedInAfterARestartAndSignOutLeadsBackToSignIn) {
    {
        Program first(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo")));
        EXPECT_FALSE(first.waitForLine("page sign-in", 40000).isEmpty()) << first.output().constData();
        EXPECT_FALSE(first.waitForLine("scenario: signed in", 20000).isEmpty()) << first.output().constData();
        // How long the workspace takes to show its first frame after "Log in".
        const QByteArray frame = first.waitForLine("scenario: first frame", 20000);
        EXPECT_FALSE(frame.isEmpty()) << first.output().constData();
        std::printf("%s\n", frame.constData());
        RecordProperty("first_frame", frame.constData());
        const QByteArray workspace = first.waitForLine("page workspace", 20000);
        EXPECT_TRUE(workspace.contains("Ana Petrescu")) << first.output().constData();
        // Signed in, with no call made: the call media stack is not loaded.
        const QStringList mapped = mappedObjects(first.pid());
        ASSERT_FALSE(mapped.isEmpty());
        EXPECT_TRUE(mapped.filter(QStringLiteral("/libgst")).isEmpty())
            << mapped.filter(QStringLiteral("/libgst")).join(u' ').toStdString();
        EXPECT_TRUE(mapped.filter(QStringLiteral("call_room.so")).isEmpty());
        quit(first);
    }
    {
        // The stored user and tokens: straight to the workspace, then sign out.
        Program second(m_dir.path(), signInEnv(QStringLiteral("sign-out")));
        const QByteArray workspace = second.waitForLine("page ", 40000);
        EXPECT_TRUE(workspace.startsWith("page workspace ") && workspace.contains("Ana Petrescu"))
            << second.output().constData();
        EXPECT_FALSE(second.waitForLine("scenario: signed out", 20000).isEmpty()) << second.output().constData();
        EXPECT_FALSE(second.waitForLine("page sign-in", 20000).isEmpty()) << second.output().constData();
        quit(second);
    }
    {
        // Signed out for good: with no stored user the next start begins at onboarding.
        Program third(m_dir.path(), signInEnv(QString()));
        EXPECT_EQ(third.waitForLine("page ", 40000), "page onboarding") << third.output().constData();
        quit(third);
    }
}

// The desktop shell after signing in: the settings dialog opens from the
// rail's account button and switches the language; restarted, the person is
// still signed in and signs out through the settings' last row.
TEST_F(SignInEndToEndTest, TheSettingsSwitchTheLanguageAndSignOutThroughTheirRow) {
    {
        Program first(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo settings")));
        EXPECT_FALSE(first.waitForLine("scenario: signed in", 60000).isEmpty()) << first.output().constData();
        EXPECT_FALSE(first.waitForLine("scenario: desktop shell", 20000).isEmpty()) << first.output().constData();
        const QByteArray shown = first.waitForLine("scenario: settings shown", 20000);
        EXPECT_TRUE(shown.contains("Ana Petrescu")) << first.output().constData();
        const QByteArray language = first.waitForLine("scenario: language", 20000);
        EXPECT_EQ(language, "scenario: language ro Română") << first.output().constData();
        quit(first);
    }
    {
        Program second(m_dir.path(), signInEnv(QStringLiteral("settings-sign-out")));
        const QByteArray workspace = second.waitForLine("page ", 40000);
        EXPECT_TRUE(workspace.startsWith("page workspace ")) << second.output().constData();
        EXPECT_FALSE(second.waitForLine("scenario: settings shown", 20000).isEmpty()) << second.output().constData();
        EXPECT_FALSE(second.waitForLine("scenario: signed out", 20000).isEmpty()) << second.output().constData();
        EXPECT_FALSE(second.waitForLine("page sign-in", 20000).isEmpty()) << second.output().constData();
        quit(second);
    }
}

// The tasks section as a signed-in person uses it: a list of the stand-in's
// task service opens, a status change is stored there (a reload no longer
// lists the done task), a new list is created there and a task of this run
// is added.
TEST_F(SignInEndToEndTest, ASignedInPersonWorksWithTheirTasks) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo tasks")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("page workspace", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: tasks shown", 20000).isEmpty()) << program.output().constData();
    const QByteArray opened = program.waitForLine("scenario: list opened", 20000);
    EXPECT_FALSE(opened.isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: status shown Done", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: status stored, SPR-1 left", 20000).isEmpty())
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: list created Brand book", 20000).isEmpty())
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: task added T-4810", 20000).isEmpty()) << program.output().constData();
    quit(program);
}

// The calendar as a signed-in person uses it: the section opens on the
// stand-in's meetings, the review waiting for an answer is accepted (stored
// there: the reloaded entry no longer waits), and a new meeting shows in
// the week.
TEST_F(SignInEndToEndTest, ASignedInPersonAnswersAndSchedulesMeetings) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo calendar")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("page workspace", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: calendar shown", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: review accepted", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: meeting in the week Customer demo", 20000).isEmpty())
        << program.output().constData();
    quit(program);
}

// Chatting as a person does it: the direct conversation opens from the
// shell's chat section in its pane; a message shows as sending and then
// as delivered, the other user's answer (the stand-in's "say") arrives, and a
// pasted picture is sent.
TEST_F(SignInEndToEndTest, ASignedInPersonChatsInTheChatPane) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo chat")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray opened = program.waitForLine("scenario: chat opened", 30000);
    ASSERT_FALSE(opened.isEmpty()) << program.output().constData();
    EXPECT_TRUE(opened.contains("Lee Moran")) << opened.constData();
    const QByteArray sent = program.waitForLine("scenario: sent", 10000);
    EXPECT_TRUE(sent.contains("scenario: sent sending")) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: delivered", 20000).isEmpty()) << program.output().constData();
    ASSERT_FALSE(program.waitForLine("scenario: waiting for a reply", 10000).isEmpty()) << program.output().constData();
    ASSERT_TRUE(m_services.sayAsSecondUser(QStringLiteral("Ana Petrescu"), QStringLiteral("Reply from Lee")));
    EXPECT_FALSE(program.waitForLine("scenario: reply shown", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: picture sent", 30000).isEmpty()) << program.output().constData();
    quit(program);
}

// A group's details beside the chat: "Design crit" opens in the chat pane
// with its profile panel; on its members page Lee Moran is removed (the
// stand-in drops them) and then invited again through the invite page.
TEST_F(SignInEndToEndTest, AGroupAdminRemovesAMemberAndInvitesThemAgain) {
    m_services.server().setRecording(true);
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo crit")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray shown = program.waitForLine("scenario: panel shown", 30000);
    ASSERT_FALSE(shown.isEmpty()) << program.output().constData();
    EXPECT_TRUE(shown.contains("8 members")) << shown.constData();
    const QByteArray removed = program.waitForLine("scenario: removed Lee Moran", 30000);
    ASSERT_FALSE(removed.isEmpty()) << program.output().constData();
    EXPECT_TRUE(removed.contains("7 left")) << removed.constData();
    const QByteArray invited = program.waitForLine("scenario: invited Lee Moran again", 30000);
    ASSERT_FALSE(invited.isEmpty()) << program.output().constData();
    EXPECT_TRUE(invited.contains("8 members")) << invited.constData();
    int deletes = 0;
    int adds = 0;
    for (const auto& r : m_services.server().requests()) {
        deletes += r.method == "DELETE" && r.path.endsWith(QStringLiteral("/members/sso-demo-2/"));
        adds += r.method == "POST" && r.path.endsWith(QStringLiteral("/members/"));
    }
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(adds, 1);
    quit(program);
}

TEST_F(SignInEndToEndTest, AKnockOnTheOwnOfficeComesAsAPopUpInFrontAndAToastBehind) {
    // The desktop's notification service on the program's bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_keyring.address().toUtf8());
    FakeNotificationService notifications(QStringLiteral("office-knock-notifications"));
    ASSERT_TRUE(notifications.start());
    const QString me = m_services.users().first().ssoId;
    // The stand-in keeps what it is asked, so that the admit can be seen.
    m_services.server().setRecording(true);

    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo office")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray shown = program.waitForLine("scenario: office shown", 30000);
    ASSERT_FALSE(shown.isEmpty()) << program.output().constData();
    EXPECT_TRUE(shown.contains("Headquarters")) << shown.constData();
    ASSERT_FALSE(program.waitForLine("scenario: waiting for a knock", 10000).isEmpty());

    // In front: the pop-up, its hand knocking.
    ASSERT_TRUE(m_services.office().knockOnOfficeOf(me));
    const QByteArray popup = program.waitForLine("scenario: knock pop-up", 20000);
    ASSERT_FALSE(popup.isEmpty()) << program.output().constData();
    EXPECT_TRUE(popup.contains("is knocking, the hand knocks")) << popup.constData();

    // Behind: a toast; its "Let in" sends the admit.
    ASSERT_FALSE(program.waitForLine("scenario: hidden", 10000).isEmpty()) << program.output().constData();
    ASSERT_TRUE(m_services.office().knockOnOfficeOf(me));
    ASSERT_FALSE(program.waitForLine("scenario: toast shown", 20000).isEmpty()) << program.output().constData();
    QElapsedTimer clock;
    clock.start();
    while (notifications.shown.isEmpty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(notifications.shown.isEmpty());
    const auto toast = notifications.shown.last();
    EXPECT_TRUE(toast.summary.endsWith(" is knocking")) << toast.summary.toStdString();
    EXPECT_EQ(toast.actions, (QStringList{"default", "", "action-0", "Not now", "action-1", "Let in"}));
    notifications.click(toast.id, QStringLiteral("action-1"));
    ASSERT_FALSE(program.waitForLine("scenario: knock answered", 20000).isEmpty()) << program.output().constData();
    bool admitted = false;
    clock.restart();
    while (!admitted && clock.elapsed() < 10000) {
        for (const auto& r : m_services.server().requests())
            admitted = admitted || (r.method == "POST" && r.path.endsWith("/admit/"));
        if (!admitted) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(admitted) << program.output().constData();
    quit(program);
}

}  // namespace
}  // namespace runner_tests
