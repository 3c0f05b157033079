// Signing in, staying signed in and signing out, as a person does it: the real
// program on a private X server against the stand-in services, with a Secret
// Service of its own that keeps the tokens between the two starts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "runner_process_fixture.h"
#include "sign_in_e2e_fixture.h"
#include "standin/mail_service.h"
#include "standin/office_service.h"
#include "standin/relationship_service.h"
#include "standin/standin_services.h"
#include "testing/fake_notification_service.h"
#include "testing/test_environment.h"

namespace runner_tests {
namespace {

TEST_F(SignInEndToEndTest, SignInStaysSignedInAfterARestartAndSignOutLeadsBackToSignIn) {
    {
        // With the program's log on: its requests are there, and no text it
        // shows was looked up as a translation key that the texts lack.
        QProcessEnvironment e = signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo"));
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvel*=true"));
        Program first(m_dir.path(), e);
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
        const QByteArray output = first.output();
        EXPECT_TRUE(output.contains("\n--> GET ")) << "the requests are logged when asked";
        EXPECT_TRUE(missingKeys(first).isEmpty()) << missingKeys(first).join(u'\n').toStdString();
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
        // Quiet by default: nothing but what the scenario itself prints.
        for (const QByteArray& line : second.lines())
            EXPECT_TRUE(line.startsWith("scenario: ") || line.startsWith("page ")) << line.constData();
    }
    {
        // Signed out for good: with no stored user the next start begins at onboarding.
        Program third(m_dir.path(), signInEnv(QString()));
        EXPECT_EQ(third.waitForLine("page ", 40000), "page onboarding") << third.output().constData();
        quit(third);
    }
}

// Escape closes the top layer of the workspace, also after a sheet over the
// settings closed; the settings stay inside a window shrunk to 420 pixels,
// and the workspace comes back to its section at 1600 pixels; a conversation
// opened at 420 pixels shows in the chat pane beside the rail at 1600, where
// Tab walks from the header to a current message and on to the composer.
TEST_F(SignInEndToEndTest, EscapeClosesTheTopLayerAndTheWorkspaceFollowsTheWindowSize) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo keys")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    for (const char* line :
         {"scenario: keys escape closed the language sheet", "scenario: keys escape closed the settings",
          "scenario: keys narrow settings inside 372", "scenario: keys escape closed the narrow settings",
          "scenario: keys desktop again on tasks", "scenario: keys phone chat beside the rail yes",
          "scenario: keys tab reached a message yes, then the composer yes"})
        EXPECT_FALSE(program.waitForLine(line, 20000).isEmpty()) << line << "\n" << program.output().constData();
    EXPECT_FALSE(program.output().contains("scenario: keys nothing has the focus")) << program.output().constData();
    quit(program);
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
        // Quiet by default: nothing but what the scenario itself prints.
        for (const QByteArray& line : second.lines())
            EXPECT_TRUE(line.startsWith("scenario: ") || line.startsWith("page ")) << line.constData();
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

// HR as a signed-in person reaches it: the app-wide event opens its main
// page, whose Tasks card opens the stand-in's recruiting tasks; a picked
// assignee filters them (every row theirs) and the list pages to its end;
// a task's candidate is opened and promoted, another candidate refused and
// given a task that then shows in their tab.
TEST_F(SignInEndToEndTest, ASignedInPersonFiltersTheRecruitingTasks) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo hrm")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("page workspace", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: hrm main page", 20000).isEmpty()) << program.output().constData();
    const QByteArray shown = program.waitForLine("scenario: hrm tasks shown", 20000);
    EXPECT_EQ(shown, "scenario: hrm tasks shown 10 of 58") << program.output().constData();
    const QByteArray filtered = program.waitForLine("scenario: hrm filtered by", 20000);
    EXPECT_TRUE(filtered.startsWith("scenario: hrm filtered by Lee")) << program.output().constData();
    const QByteArray last = program.waitForLine("scenario: hrm last page", 30000);
    EXPECT_FALSE(last.isEmpty()) << program.output().constData();
    EXPECT_GT(last.split(' ').value(4).toInt(), 10) << last.constData();
    // From there, the candidates: one moved on, another refused and given a task.
    EXPECT_EQ(program.waitForLine("scenario: hrm candidate", 20000),
              "scenario: hrm candidate Mara Ionescu at Phone screen")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: hrm promoted", 20000), "scenario: hrm promoted to Interview")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: hrm refused", 30000), "scenario: hrm refused Radu Marin")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: hrm task added", 30000),
              "scenario: hrm task added Call Radu back in Tasks 6")
        << program.output().constData();
    quit(program);
}

// The CRM as a signed-in person reaches it: the rail's tile shows the CRM's
// overview with the stand-in's meetings of today (one about to start, so
// joinable), the chats tab lists the inbox's first page with its unread
// badge, a conversation opens and its back button returns, the unassigned
// view shows, the more tab names the person, the create sheet opens and
// closes, and the tile shows the same page again after another section.
TEST_F(SignInEndToEndTest, ASignedInPersonSeesTheirCrmDay) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo crm")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray meetings = program.waitForLine("scenario: crm meetings", 40000);
    EXPECT_GE(meetings.split(' ').value(3).chopped(1).toInt(), 4) << program.output().constData();
    for (const char* title : {"Northwind renewal call", "Print run review", "Trade fair", "Morning stand-up"})
        EXPECT_TRUE(meetings.contains(title)) << meetings.constData();
    EXPECT_EQ(program.waitForLine("scenario: crm joinable", 20000), "scenario: crm joinable 1")
        << program.output().constData();
    const QByteArray tasks = program.waitForLine("scenario: crm tasks", 20000);
    EXPECT_GE(tasks.split(' ').value(3).replace(':', "").toInt(), 1) << program.output().constData();
    const QByteArray activity = program.waitForLine("scenario: crm activity", 20000);
    EXPECT_GT(activity.split(' ').value(3).toInt(), 0) << activity.constData();
    const QByteArray chats = program.waitForLine("scenario: crm chats", 20000);
    EXPECT_TRUE(chats.startsWith("scenario: crm chats 10 rows, badge ")) << program.output().constData();
    EXPECT_GT(chats.split(' ').value(6).toInt(), 0) << chats.constData();
    const QByteArray opened = program.waitForLine("scenario: crm conversation", 20000);
    EXPECT_TRUE(opened.startsWith("scenario: crm conversation ") && opened.endsWith(" messages"))
        << program.output().constData();
    // The stand-in's pictures show in their bubbles, and one opens the gallery of all of them.
    const QByteArray pictures = program.waitForLine("scenario: crm pictures shown", 20000);
    EXPECT_GT(pictures.split(' ').value(4).toInt(), 0) << program.output().constData();
    const QByteArray gallery = program.waitForLine("scenario: crm gallery", 20000);
    EXPECT_TRUE(gallery.startsWith("scenario: crm gallery ") && gallery.contains(" / "))
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: crm back on the chats", 20000).isEmpty())
        << program.output().constData();
    const QByteArray unassigned = program.waitForLine("scenario: crm unassigned", 20000);
    EXPECT_GT(unassigned.split(' ').value(3).replace('+', "").toInt(), 0) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm profile", 20000), "scenario: crm profile Ana Petrescu")
        << program.output().constData();
    // More -> Meetings: the calendar with the stand-in's meetings; Join hands over the call's own address.
    const QByteArray calendar = program.waitForLine("scenario: crm calendar ", 30000);
    EXPECT_TRUE(calendar.startsWith("scenario: crm calendar ") && calendar.endsWith(" meetings, own controller"))
        << program.output().constData();
    EXPECT_GE(calendar.split(' ').value(3).toInt(), 4) << calendar.constData();
    const QByteArray today = program.waitForLine("scenario: crm calendar today", 20000);
    EXPECT_TRUE(today.endsWith(" joinable, Northwind renewal call")) << program.output().constData();
    EXPECT_GE(today.split(' ').value(5).toInt(), 1) << today.constData();
    EXPECT_EQ(program.waitForLine("scenario: crm meeting joined", 20000),
              "scenario: crm meeting joined /crm/meet/northwind-renewal on 127.0.0.1, sheet closed")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm meeting room", 20000), "scenario: crm meeting room 200, named")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm calendar closed", 20000), "scenario: crm calendar closed, more shown")
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: crm create sheet closed", 20000).isEmpty())
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm page kept", 20000), "scenario: crm page kept yes on More")
        << program.output().constData();
    // The directory from the more tab: the people by letter, a search, the companies.
    EXPECT_EQ(program.waitForLine("scenario: crm directory People", 30000),
              "scenario: crm directory People 400: [2], 24/7 Support Desk, [A], Ana Barbu")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm directory found", 20000),
              "scenario: crm directory found [R], Radu Dobre")
        << program.output().constData();
    // The person found, on her page: a responsible, a nickname and a phone
    // (a national number refused first), her company, and all of it kept.
    const QByteArray contact = program.waitForLine("scenario: crm contact ", 30000);
    EXPECT_TRUE(contact.startsWith("scenario: crm contact Radu Dobre, ")) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm contact phone refused", 20000),
              "scenario: crm contact phone refused: Enter the number with its country code, e.g. +373 69 123 456")
        << program.output().constData();
    QByteArray contactChanged = program.waitForLine("scenario: crm contact changed", 30000);
    EXPECT_TRUE(contactChanged.contains(", Nickname Raddy, ") && contactChanged.contains("+40722000111") &&
                !contactChanged.contains("responsible none"))
        << program.output().constData();
    const QByteArray contactCompany = program.waitForLine("scenario: crm company ", 30000);
    EXPECT_TRUE(contactCompany.startsWith("scenario: crm company Company 42, ") && contactCompany.endsWith(" phones"))
        << program.output().constData();
    const QByteArray contactAgain = program.waitForLine("scenario: crm contact reopened", 30000);
    contactChanged = contactChanged.left(contactChanged.lastIndexOf(" (picked "));
    EXPECT_EQ(contactAgain.mid(contactAgain.indexOf(" reopened ") + 10),
              contactChanged.mid(contactChanged.indexOf(" changed ") + 9))
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm directory Companies", 20000),
              "scenario: crm directory Companies 120, field \"\": [7], 7 Seas Trading, [C]")
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: crm directory closed, back on More", 20000).isEmpty())
        << program.output().constData();
    // A lead from More -> Leads: its phone and its status, kept.
    const QByteArray lead = program.waitForLine("scenario: crm lead ", 30000);
    EXPECT_TRUE(lead.startsWith("scenario: crm lead ") && lead.contains(", status ")) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm lead phone refused", 20000),
              "scenario: crm lead phone refused: Enter the number with its country code, e.g. +373 69 123 456")
        << program.output().constData();
    const QByteArray changed = program.waitForLine("scenario: crm lead changed", 20000);
    EXPECT_TRUE(changed.endsWith(", phone +40721555014, status Contacted")) << program.output().constData();
    const QByteArray leadAgain = program.waitForLine("scenario: crm lead reopened", 30000);
    EXPECT_EQ(leadAgain.mid(leadAgain.indexOf(" reopened ") + 10), changed.mid(changed.indexOf(" changed ") + 9))
        << program.output().constData();
    // The pipelines: the list of "New business", searched, filtered by stage,
    // sorted by value, another pipeline; a card dragged on the board stays
    // moved when the board is opened again.
    EXPECT_EQ(program.waitForLine("scenario: crm opportunities", 30000),
              "scenario: crm opportunities 50 rows, Sales \u00B7 New business \u00B7 150")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm search", 20000),
              "scenario: crm search 1 rows, Sales \u00B7 New business \u00B7 1 found")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm stage", 20000), "scenario: crm stage 30 rows, all in Proposal yes")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm sorted", 20000), "scenario: crm sorted Value \u2193 by value yes")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm pipeline", 20000), "scenario: crm pipeline Pipeline: Renewals, 9 rows")
        << program.output().constData();
    // A deal of it worked on its own page; opened again it shows what was stored.
    const QByteArray deal = program.waitForLine("scenario: crm deal", 30000);
    EXPECT_TRUE(deal.startsWith("scenario: crm deal ") && deal.endsWith(" at Up for renewal"))
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm deal stepped", 20000), "scenario: crm deal stepped to Renewed")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm deal lost", 20000),
              "scenario: crm deal lost Churned, Went with a competitor")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm deal field", 20000),
              "scenario: crm deal field Close notes Two-year term agreed")
        << program.output().constData();
    const QByteArray company = program.waitForLine("scenario: crm deal company", 20000);
    EXPECT_TRUE(company.startsWith("scenario: crm deal company ") && !company.endsWith(" none"))
        << program.output().constData();
    const QByteArray dealTasks = program.waitForLine("scenario: crm deal tasks", 20000);
    EXPECT_TRUE(dealTasks.startsWith("scenario: crm deal tasks ")) << program.output().constData();
    const QByteArray reopened = program.waitForLine("scenario: crm deal reopened", 30000);
    EXPECT_TRUE(
        reopened.startsWith("scenario: crm deal reopened Churned, Went with a competitor, Two-year term agreed, " +
                            company.mid(QByteArray("scenario: crm deal company ").size())))
        << program.output().constData();
    const QByteArray dragged = program.waitForLine("scenario: crm dragged", 30000);
    EXPECT_TRUE(dragged.endsWith(" to Proposal yes")) << program.output().constData();
    const QByteArray reloaded = program.waitForLine("scenario: crm reloaded", 30000);
    EXPECT_TRUE(reloaded.endsWith(" in Proposal yes")) << program.output().constData();
    EXPECT_EQ(dragged.mid(22).chopped(16), reloaded.mid(23).chopped(16)) << reloaded.constData();
    // A new deal on the board: the required fields named first (the user
    // field is the service's to judge), then made with its custom fields and
    // named by the service, on top of its column.
    EXPECT_EQ(program.waitForLine("scenario: crm new deal sheet", 20000),
              "scenario: crm new deal sheet New opportunity, Name generated on save: OP + number")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm new deal refused", 20000),
              "scenario: crm new deal refused: Fill in PO number (General), Budget approved (General)")
        << program.output().constData();
    const QByteArray created = program.waitForLine("scenario: crm created", 30000);
    EXPECT_TRUE(created.startsWith("scenario: crm created OP-")) << program.output().constData();
    EXPECT_TRUE(created.contains(" with 4 fields, tops ") && created.endsWith(" yes")) << created.constData();
    // The filter page: the person's saved views, a new one saved under a
    // name, and after the page is opened again that view, first, applied.
    const QByteArray filters = program.waitForLine("scenario: crm filters on", 20000);
    EXPECT_TRUE(filters.startsWith("scenario: crm filters on Renewals, views ")) << program.output().constData();
    EXPECT_TRUE(filters.contains("Renewals due")) << filters.constData();
    EXPECT_EQ(program.waitForLine("scenario: crm view saved", 20000),
              "scenario: crm view saved Saved \u201CMy renewals\u201D")
        << program.output().constData();
    const QByteArray again = program.waitForLine("scenario: crm views again", 20000);
    EXPECT_TRUE(again.startsWith("scenario: crm views again My renewals, ")) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm view applied", 20000),
              "scenario: crm view applied Filters \u00B7 1 on Pipeline: Renewals, same person yes")
        << program.output().constData();
    // The task board: a card dragged to "Done", another completed in its detail, and both there after a reload.
    EXPECT_EQ(program.waitForLine("scenario: crm task board", 30000), "scenario: crm task board 74+ tasks, 5 columns")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm task dragged", 30000),
              "scenario: crm task dragged Call Radu about the renewal to Done yes")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm task completed", 30000),
              "scenario: crm task completed Prepare the quarterly review yes, priority High, subtask saved")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm task reloaded", 30000),
              "scenario: crm task reloaded both in Done yes, priority High")
        << program.output().constData();
    quit(program);
}

// The CRM from the applications pane: start-up and the pane build none of
// the CRM; the CRM card opens its main page with the close button, which
// brings the pane back.
TEST_F(SignInEndToEndTest, ThePanesCrmCardOpensTheCrm) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo crm-launcher")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm launcher built before use", 40000),
              "scenario: crm launcher built before use: none")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm launcher controllers before use", 20000),
              "scenario: crm launcher controllers before use: none")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm launcher built with the pane", 20000),
              "scenario: crm launcher built with the pane: none")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm launcher main page", 20000),
              "scenario: crm launcher main page on Overview, close button shown")
        << program.output().constData();
    // The registry sees the CRM's controllers only while its page is open.
    const QByteArray open = program.waitForLine("scenario: crm launcher controllers while open", 20000);
    EXPECT_TRUE(open.contains("crm::CrmOverviewController") && open.contains("crm::CrmChatsController"))
        << open.constData();
    EXPECT_FALSE(program.waitForLine("scenario: crm launcher closed, applications shown", 20000).isEmpty())
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: crm launcher controllers after close", 20000),
              "scenario: crm launcher controllers after close: none")
        << program.output().constData();
    quit(program);
}

// Mail as a signed-in person uses it: the rail's tile shows the stand-in's
// inbox with its unread badge; a star from a row's hover bar, two unread rows
// dragged onto Archive (gone from the list at once, Archive's count up by two)
// and a search headed by its count.
TEST_F(SignInEndToEndTest, ASignedInPersonSortsTheirMail) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo mail")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray inbox = program.waitForLine("scenario: mail inbox", 30000);
    EXPECT_EQ(inbox, "scenario: mail inbox 30 rows, 25 unread") << program.output().constData();
    const QByteArray starred = program.waitForLine("scenario: mail starred", 20000);
    EXPECT_EQ(starred, "scenario: mail starred Agenda for next week") << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: mail drop hint", 20000), "scenario: mail drop hint Move to Archive")
        << program.output().constData();
    const QByteArray archived = program.waitForLine("scenario: mail archived", 20000);
    EXPECT_EQ(archived, "scenario: mail archived 2 at once, archive 0 -> 2") << program.output().constData();
    const QByteArray search = program.waitForLine("scenario: mail search", 20000);
    EXPECT_EQ(search, "scenario: mail search welcome 1 result") << program.output().constData();
    quit(program);
}

// The tasks section as a new user meets it: every smart list shows the
// tasks its card counts (the stand-in's sample tasks of the sample user), a
// new task shows at once with the list it landed in chosen, and after a
// status change the counts agree with the lists and the done task is gone.
TEST_F(SignInEndToEndTest, TheSmartListsShowTheTasksTheirCountsPromise) {
    Program program(m_dir.path(),
                    loggedSignInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo smart-lists")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray lists = program.waitForLine("scenario: smart lists", 90000);
    EXPECT_EQ(lists, "scenario: smart lists agree") << program.output().constData();
    // The sample user has tasks due today and in every other list but one
    // that the stand-in's data leaves empty.
    const QRegularExpression row(QStringLiteral("^scenario: smart TaskSmartList\\.(\\w+) count (\\d+) rows (\\d+)"));
    int listsWithTasks = 0;
    for (const QByteArray& line : program.lines()) {
        const auto m = row.match(QString::fromUtf8(line));
        if (!m.hasMatch()) continue;
        EXPECT_EQ(m.captured(2), m.captured(3)) << line.constData();
        listsWithTasks += m.captured(3).toInt() > 0;
        if (m.captured(1) == QLatin1String("today")) EXPECT_GT(m.captured(3).toInt(), 0) << line.constData();
    }
    EXPECT_GE(listsWithTasks, 5) << program.output().constData();
    const QByteArray added = program.waitForLine("scenario: new task", 20000);
    EXPECT_TRUE(added.startsWith("scenario: new task shown T-4810 in ")) << program.output().constData();
    const QByteArray after = program.waitForLine("scenario: after the change", 90000);
    EXPECT_EQ(after, "scenario: after the change the lists agree, the done task gone") << program.output().constData();
    quit(program);
    // The tasks' titles, people, days and list names are shown as they are.
    EXPECT_TRUE(missingKeys(program).isEmpty()) << missingKeys(program).join(u'\n').toStdString();
}

// One load per need: after signing in, the workspace asks the stand-in for
// each of its lists (the meetings, the office, the task lists) with the same
// question once, also after it has settled.
TEST_F(SignInEndToEndTest, SigningInAsksForEachListOnce) {
    m_services.server().setRecording(true);
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo")));
    EXPECT_FALSE(program.waitForLine("page workspace", 60000).isEmpty()) << program.output().constData();
    const QStringList watched{QStringLiteral("/chat/api/meetings/"), QStringLiteral("/chat/api/offices/"),
                              QStringLiteral("/tms/projects/projects/")};
    const auto asked = [&] {
        QMap<QString, int> count;
        for (const auto& r : m_services.server().requests()) {
            if (r.method != "GET") continue;
            for (const QString& path : watched)
                if (r.path.startsWith(path)) ++count[r.path + u'?' + r.query.toString()];
        }
        return count;
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const auto count = asked();
        const bool all = std::all_of(watched.begin(), watched.end(), [&](const QString& path) {
            return std::any_of(count.keyBegin(), count.keyEnd(), [&](const QString& k) { return k.startsWith(path); });
        });
        if (all) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // What comes a while after the first frame would be a second load.
    clock.restart();
    while (clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto count = asked();
    for (const QString& path : watched)
        EXPECT_TRUE(std::any_of(count.keyBegin(), count.keyEnd(), [&](const QString& k) { return k.startsWith(path); }))
            << path.toStdString() << " was never asked";
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " asked " << it.value() << " times";
    quit(program);
}

// Reading and answering mail: the newsletter opens from the list with its
// remote pictures held back (the stand-in serves none before "Show
// pictures", not while the reply goes out either), the reply from the reader
// says "Message sent", the pictures load on "Show pictures", and the reply
// lists in Sent; "openMail" pushes a page of its own, which closes again.
TEST_F(SignInEndToEndTest, ASignedInPersonReadsANewsletterAndReplies) {
    m_services.server().setRecording(true);
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo mail-read")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: mail newsletter", 30000),
              "scenario: mail newsletter shown, pictures held back")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: mail reply", 30000), "scenario: mail reply Message sent")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: mail pictures", 30000), "scenario: mail pictures shown")
        << program.output().constData();
    EXPECT_EQ(m_services.mail().pictureRequests(), 2);
    EXPECT_EQ(program.waitForLine("scenario: mail in sent", 30000),
              "scenario: mail in sent Re: Northwind monthly: spring edition")
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: mail pushed page", 20000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: mail pushed page closed", 20000),
              "scenario: mail pushed page closed, pane on Sent")
        << program.output().constData();
    // The reply went out in the newsletter's thread, and the pictures without the session's token.
    bool submitted = false;
    for (const auto& r : m_services.server().requests()) {
        if (r.path.endsWith(QLatin1String("/jmap/api/")) && r.body.contains("EmailSubmission/set")) submitted = true;
        if (r.path.contains(QLatin1String("/jmap/pictures/"))) {
            EXPECT_TRUE(submitted) << "a picture was asked for before the reply went out";
            EXPECT_FALSE(r.header("Authorization")) << r.path.toStdString();
        }
    }
    EXPECT_TRUE(submitted);
    quit(program);
}

// The launchers' mail tiles push the mail page, wide from the rail's
// applications pane and narrow from the phone layout's at 800 wide; its back
// button closes it each time.
TEST_F(SignInEndToEndTest, TheLaunchersMailTileOpensMailAndBackClosesIt) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo mail-launcher")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    for (const char* layout : {"wide", "narrow"}) {
        EXPECT_EQ(program.waitForLine("scenario: mail launcher page", 40000),
                  QByteArray("scenario: mail launcher page ") + layout + ", 30 rows")
            << program.output().constData();
        EXPECT_EQ(program.waitForLine("scenario: mail launcher page closed", 20000),
                  QByteArray("scenario: mail launcher page closed, ") + layout + " applications shown")
            << program.output().constData();
    }
    quit(program);
}

// The relationship manager's settings from the main page's settings button:
// the signed-in user and the rows, a group with two sub-groups made in the
// groups sheet's editor, one sub-group renamed from its card, and "logout"
// signing out once the workspace's question is answered.
TEST_F(SignInEndToEndTest, TheRelationshipSettingsManageGroupsAndSignOut) {
    Program program(m_dir.path(),
                    signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo networking-settings")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking settings", 60000),
              "scenario: networking settings Ana Petrescu, 9 rows")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking group", 40000),
              "scenario: networking group Hiking club with Weekend trips+Summits")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking renamed", 40000),
              "scenario: networking renamed Summits to Alpine summits")
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: signed out", 30000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("page sign-in", 30000).isEmpty()) << program.output().constData();
    quit(program);
}

// The user's own visit card from the relationship manager's settings: the
// "account_information" row opens the profile card, its preview the QR
// pop-up with the code, and "share_qr_code" reads the code back into the
// card's link, which is then on the desktop's clipboard.
TEST_F(SignInEndToEndTest, TheProfileCardSharesItsQrLinkToTheClipboard) {
    Program program(m_dir.path(),
                    signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo networking-profile-card")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking settings", 60000),
              "scenario: networking settings Ana Petrescu, 9 rows")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking profile card", 30000),
              "scenario: networking profile card Ana Petrescu")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking qr code", 20000),
              "scenario: networking qr code image yes, Share QR code")
        << program.output().constData();
    const QByteArray shared = program.waitForLine("scenario: networking qr shared", 20000);
    ASSERT_TRUE(shared.startsWith("scenario: networking qr shared ")) << program.output().constData();
    const QByteArray said = shared.mid(QByteArray("scenario: networking qr shared ").size());
    EXPECT_TRUE(said.startsWith("http://127.0.0.1:") && said.contains("/relationship/cards/users/"))
        << said.constData();
    QProcess xclip;
    QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
    xenv.insert(QStringLiteral("DISPLAY"), m_x.display());
    xclip.setProcessEnvironment(xenv);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForFinished(10000));
    EXPECT_EQ(xclip.readAllStandardOutput(), said);
    quit(program);
}

// The relationship manager from the applications pane's card: one main page
// however quickly the card is tapped twice, the home tab with its summary and its
// missed reminders (one followed to its contact, a wheel refresh, the progress page), the contacts tab with the sample
// network, a group opened to its last page, a row's menu sharing the contact's card link to the clipboard, the All
// header's picker finding a typed name, a name found from the bottom bar's search, the connections map, a reminder set
// and the contact marked as contacted from a row's menu, a contact added with a photo, the search switching to
// contacts, and the bar's close button
// back to the applications; restarted, the contacts tab fills from the store
// before the service answers.
TEST_F(SignInEndToEndTest, TheRelationshipCardOpensTheRelationshipManager) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo networking")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking main page", 40000), "scenario: networking main page, 1 pushed")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking tab 0", 10000), "scenario: networking tab 0 networkingHomePage")
        << program.output().constData();
    // The home tab: the summary's four cards and the missed reminders of
    // Mara and Tom; one of them opens its contact, the wheel at the top
    // refreshes, a card opens the progress page with both week charts.
    EXPECT_EQ(program.waitForLine("scenario: networking home ", 30000), "scenario: networking home 4 cards, 2 missed")
        << program.output().constData();
    const QByteArray opened = program.waitForLine("scenario: networking home opened", 20000);
    EXPECT_TRUE(opened == "scenario: networking home opened Mara Ionescu" ||
                opened == "scenario: networking home opened Tom Becker")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking home refreshed", 20000),
              "scenario: networking home refreshed, 4 cards")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking progress", 20000), "scenario: networking progress 2 charts")
        << program.output().constData();
    // The add card's menu opens the add-contact form.
    EXPECT_EQ(program.waitForLine("scenario: networking home add card", 20000),
              "scenario: networking home add card opened Add a new contact")
        << program.output().constData();
    // The contacts tab with the sample network: six groups, 46 contacts in them and their sub-groups.
    EXPECT_EQ(program.waitForLine("scenario: networking contacts", 30000),
              "scenario: networking contacts 6 groups, 46 in my network")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking group", 30000),
              "scenario: networking group Close friends 14 of 14")
        << program.output().constData();
    // A row's menu shares the contact: its card's link is on the desktop's clipboard.
    const QByteArray shared = program.waitForLine("scenario: networking shared contact", 30000);
    ASSERT_TRUE(shared.startsWith("scenario: networking shared contact ")) << program.output().constData();
    const QByteArray id = shared.mid(shared.lastIndexOf(' ') + 1);
    QProcess xclip;
    QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
    xenv.insert(QStringLiteral("DISPLAY"), m_x.display());
    xclip.setProcessEnvironment(xenv);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForFinished(10000));
    const QByteArray link = xclip.readAllStandardOutput();
    EXPECT_TRUE(link.startsWith("http://127.0.0.1:") && link.endsWith("/relationship/cards/contacts/" + id))
        << link.constData();
    EXPECT_EQ(program.waitForLine("scenario: networking picker found", 30000),
              "scenario: networking picker found Jonas Weber")
        << program.output().constData();
    // The CRM header's picker: Lena of the CRM, outside the network, shows her lead.
    EXPECT_EQ(program.waitForLine("scenario: networking crm leads", 30000),
              "scenario: networking crm leads of Lena Novak: 1")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking search found", 20000),
              "scenario: networking search found Jonas Weber")
        << program.output().constData();
    // The CRM-linked contact's row opens her relationship page: notes, a tag
    // and a group changed there are what the page shows when opened again,
    // and her photo stays.
    EXPECT_EQ(program.waitForLine("scenario: networking relationship Mara", 30000),
              "scenario: networking relationship Mara Ionescu, 4 tabs, photo yes")
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: networking relationship changed", 40000).isEmpty())
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking relationship reopened", 20000),
              "scenario: networking relationship reopened notes Met at the harbour fair, wants the spring catalogue, "
              "tags Client+Design+Investor, groups Family+Studio Nord, photo yes")
        << program.output().constData();
    // The page's menu opens her connections map: the contact and her first
    // lead, then the lead's six links, then one of them in its card.
    EXPECT_EQ(program.waitForLine("scenario: networking map", 20000), "scenario: networking map Mara: 2 nodes")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking map unfolded", 20000),
              "scenario: networking map unfolded 7 nodes")
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: networking map details", 10000).isEmpty())
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: networking map closed", 10000).isEmpty())
        << program.output().constData();
    // A row's menu sets a reminder for tomorrow; the same contact is then
    // marked as contacted with a call and a reminder noted for next week, and
    // the service holds the interaction and both reminders.
    const QByteArray set = program.waitForLine("scenario: networking reminder set", 30000);
    EXPECT_TRUE(set.contains(" Tomorrow ")) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: networking contacted", 30000).isEmpty())
        << program.output().constData();
    const QByteArray holds = program.waitForLine("scenario: networking holds", 20000);
    const QString days = QDate::currentDate().addDays(1).toString(Qt::ISODate) + QStringLiteral(" and ") +
                         QDate::currentDate().addDays(7).toString(Qt::ISODate);
    EXPECT_TRUE(holds.endsWith(": 1 new interaction call, reminders " + days.toUtf8())) << holds.constData();
    // A contact added from the All picker's add button: a photo typed into
    // the file dialog and cropped, both wizard pages; her relationship page
    // opens with the photo, and back on the contacts tab the Family group
    // chosen for her counts her and shows her row.
    // The phone row's country chosen in the chooser by a typed name.
    EXPECT_EQ(program.waitForLine("scenario: networking add contact country", 30000),
              "scenario: networking add contact country +40")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking add contact photo", 30000),
              "scenario: networking add contact photo yes")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking add contact saved", 30000),
              "scenario: networking add contact saved Tove Lindqvist")
        << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: networking add contact relationship", 30000),
              "scenario: networking add contact relationship Tove Lindqvist, photo yes")
        << program.output().constData();
    const QByteArray listed = program.waitForLine("scenario: networking add contact listed", 30000);
    const QRegularExpressionMatch counts =
        QRegularExpression(
            QStringLiteral("^scenario: networking add contact listed in Family, (\\d+) to (\\d+), row (.+)$"))
            .match(QString::fromUtf8(listed));
    ASSERT_TRUE(counts.hasMatch()) << program.output().constData();
    EXPECT_EQ(counts.captured(2).toInt(), counts.captured(1).toInt() + 1) << listed.constData();
    EXPECT_EQ(counts.captured(3), QStringLiteral("Tove Lindqvist")) << listed.constData();
    EXPECT_FALSE(program.waitForLine("scenario: networking search opened the contacts tab", 10000).isEmpty())
        << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: networking closed, applications shown", 20000).isEmpty())
        << program.output().constData();
    quit(program);

    // Restarted, the tab shows the stored network at once, long before the
    // service's groups (answered 25 s late here) come.
    m_services.relationship().slowGroupLists(std::chrono::milliseconds(25000));
    Program again(m_dir.path(), signInEnv(QStringLiteral("networking-again")));
    const QByteArray stored = again.waitForLine("scenario: networking contacts again", 60000);
    m_services.relationship().slowGroupLists(std::chrono::milliseconds(0));
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^scenario: networking contacts again 6 groups, (\\d+) in my network, "
                                          "the service (\\d+) ms later$"))
            .match(QString::fromUtf8(stored));
    ASSERT_TRUE(shown.hasMatch()) << again.output().constData();
    EXPECT_GE(shown.captured(1).toInt(), 46) << stored.constData();  // the added contact may count too
    EXPECT_GE(shown.captured(2).toInt(), 3000) << stored.constData();
    quit(again);
}

// A colleague without a mailbox sees why mail cannot open.
TEST_F(SignInEndToEndTest, APersonWithoutAMailboxIsToldSo) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in lee+ops@quorvel.test quorvel-demo mail-none")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: mail unavailable", 30000), "scenario: mail unavailable No mailbox yet")
        << program.output().constData();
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
    Program program(m_dir.path(), loggedSignInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo chat")));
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
    // The messages' senders, times and texts are shown as they are.
    EXPECT_TRUE(missingKeys(program).isEmpty()) << missingKeys(program).join(u'\n').toStdString();
}

// Signed out and in again in one run: the realtime connection of the second
// sign-in works, so what the other user writes arrives at once.
TEST_F(SignInEndToEndTest, AfterSigningOutAndInAgainMessagesStillArriveLive) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo relogin")));
    EXPECT_FALSE(program.waitForLine("scenario: signed out", 90000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("page sign-in", 20000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 30000).isEmpty()) << program.output().constData();
    ASSERT_FALSE(program.waitForLine("scenario: waiting for a live message", 40000).isEmpty())
        << program.output().constData();
    ASSERT_TRUE(m_services.sayAsSecondUser(QStringLiteral("Ana Petrescu"),
                                           QStringLiteral("Still here after the second sign-in")));
    EXPECT_FALSE(program.waitForLine("scenario: live message shown", 30000).isEmpty()) << program.output().constData();
    quit(program);
}

// At desktop width the rail reaches the activity feed, the applications
// pane (the tasks among the applications set up) and the notifications.
TEST_F(SignInEndToEndTest, TheRailReachesTheActivityTheApplicationsAndTheNotifications) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo rail")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("scenario: rail activity shown", 40000).isEmpty()) << program.output().constData();
    const QByteArray apps = program.waitForLine("scenario: rail apps set up", 20000);
    ASSERT_FALSE(apps.isEmpty()) << program.output().constData();
    EXPECT_TRUE(apps.contains("Tasks")) << apps.constData();
    EXPECT_FALSE(program.waitForLine("scenario: rail notifications shown", 20000).isEmpty())
        << program.output().constData();
    quit(program);
}

// The other user's status (the stand-in console's "status") reaches the
// direct conversation's header at once, one set while another conversation
// is open shows when it opens again, and a cleared one goes.
TEST_F(SignInEndToEndTest, AColleaguesStatusShowsLiveAndAfterReopeningTheChat) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo status")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray waiting = program.waitForLine("scenario: waiting for a status", 40000);
    ASSERT_FALSE(waiting.isEmpty()) << program.output().constData();
    EXPECT_FALSE(waiting.contains("Out for lunch")) << waiting.constData();
    // The status is told on the user's own channel, once the program listens there.
    ASSERT_TRUE(waitUntilListening()) << program.output().constData();
    ASSERT_TRUE(m_services.setSecondUserStatus(QStringLiteral("Out for lunch")));
    EXPECT_FALSE(program.waitForLine("scenario: status shown Out for lunch", 30000).isEmpty())
        << program.output().constData();
    ASSERT_FALSE(program.waitForLine("scenario: waiting elsewhere for a status", 30000).isEmpty())
        << program.output().constData();
    ASSERT_TRUE(m_services.setSecondUserStatus(QStringLiteral("Back at two")));
    EXPECT_FALSE(program.waitForLine("scenario: status shown again Back at two", 30000).isEmpty())
        << program.output().constData();
    ASSERT_TRUE(m_services.setSecondUserStatus(std::nullopt));
    const QByteArray cleared = program.waitForLine("scenario: status cleared", 30000);
    EXPECT_FALSE(cleared.isEmpty()) << program.output().constData();
    EXPECT_FALSE(cleared.contains("In the studio")) << cleared.constData();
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

// The conversation list as a person watches it: the sample conversations
// with their badges after signing in; the other user's "say" (the stand-in
// console's command) moves its row to the top with new badges within a
// second; behind, a message comes as a toast whose click opens the
// conversation; its read mark is still there after a restart.
TEST_F(SignInEndToEndTest, TheConversationListFollowsNewMessagesInFrontAndBehindAndKeepsReadMarks) {
    // The desktop's notification service on the program's bus.
    FakeNotificationService notifications(QStringLiteral("chat-toast-notifications"), m_keyring.address());
    ASSERT_TRUE(notifications.start());
    m_services.server().setRecording(true);
    const QString target = QStringLiteral("Design crit");
    {
        Program program(m_dir.path(), loggedSignInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo list")));
        EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
        const QByteArray shown = program.waitForLine("scenario: list shown", 30000);
        ASSERT_FALSE(shown.isEmpty()) << program.output().constData();
        // The sample conversations, several of them unread, the all tab counting them.
        const QRegularExpressionMatch counts =
            QRegularExpression(QStringLiteral("list shown (\\d+) rows, all tab (\\d+);")).match(shown);
        ASSERT_TRUE(counts.hasMatch()) << shown.constData();
        EXPECT_GE(counts.captured(1).toInt(), 20);
        EXPECT_GE(counts.captured(2).toInt(), 2);
        const QStringList rows = QString::fromUtf8(shown).section(u';', 1).trimmed().split(u'|');
        EXPECT_FALSE(rows.filter(QRegularExpression(QStringLiteral("^Launch crew=\\d+$"))).isEmpty())
            << shown.constData();
        EXPECT_TRUE(rows.contains(target + QStringLiteral("=0"))) << shown.constData();
        EXPECT_GE(rows.filter(QRegularExpression(QStringLiteral("=[1-9]\\d*$"))).size(), 2) << shown.constData();
        // A colleague's huddle runs, and the sample user is not in a call.
        EXPECT_EQ(program.waitForLine("scenario: own presence", 10000),
                  "scenario: own presence with a live call yes, in call no")
            << program.output().constData();

        const QByteArray waiting = program.waitForLine("scenario: waiting for a message", 10000);
        ASSERT_FALSE(waiting.isEmpty()) << program.output().constData();
        EXPECT_FALSE(waiting.endsWith(" row 0")) << "the row is not at the top yet: " << waiting.constData();
        const qint64 saidAt = QDateTime::currentMSecsSinceEpoch();
        ASSERT_TRUE(m_services.sayAsSecondUser(target, QStringLiteral("Frames are up")));
        const QByteArray moved = program.waitForLine("scenario: moved to the top", 10000);
        ASSERT_FALSE(moved.isEmpty()) << program.output().constData();
        EXPECT_TRUE(moved.contains("badge 0 to 1")) << moved.constData();
        // The row at the top, its badge and the tab's, each within a second of the message (the sanitizers' build
        // has its usual allowance).
        const QStringList seen = QString::fromUtf8(moved).section(QStringLiteral("seen at "), 1).split(u' ');
        ASSERT_EQ(seen.size(), 3) << moved.constData();
        for (const QString& at : seen)
            EXPECT_LT(at.toLongLong() - saidAt, 1000 * testing_support::sanitizerTimeScale()) << moved.constData();
        RecordProperty("moved_to_top_ms", int(seen[0].toLongLong() - saidAt));
        RecordProperty("tab_badge_ms", int(seen[2].toLongLong() - saidAt));
        QElapsedTimer clock;

        ASSERT_FALSE(program.waitForLine("scenario: hidden", 10000).isEmpty()) << program.output().constData();
        ASSERT_TRUE(m_services.sayAsSecondUser(target, QStringLiteral("And the icons too")));
        clock.restart();
        while (notifications.shown.isEmpty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(notifications.shown.isEmpty()) << program.output().constData();
        const auto toast = notifications.shown.last();
        EXPECT_TRUE(toast.summary.contains(target) || toast.body.contains(QStringLiteral("And the icons too")))
            << toast.summary.toStdString() << " / " << toast.body.toStdString();
        EXPECT_TRUE(toast.actions.contains(QStringLiteral("default"))) << toast.actions.join(u',').toStdString();
        // The program's icon stands beside it.
        EXPECT_TRUE(QFileInfo::exists(toast.icon)) << toast.icon.toStdString();
        notifications.click(toast.id, QStringLiteral("default"));
        EXPECT_FALSE(program.waitForLine("scenario: toast opened Design crit in front", 20000).isEmpty())
            << program.output().constData();
        EXPECT_FALSE(program.waitForLine("scenario: read Design crit", 20000).isEmpty())
            << program.output().constData();
        // The read mark reached the service before the program ends.
        bool marked = false;
        clock.restart();
        while (!marked && clock.elapsed() < 10000) {
            for (const auto& r : m_services.server().requests())
                marked = marked || (r.method == "POST" && r.path.endsWith(QStringLiteral("/read/")));
            if (!marked) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_TRUE(marked);
        quit(program);
        // The conversations' titles, people and clock times are shown as they are.
        EXPECT_TRUE(missingKeys(program).isEmpty()) << missingKeys(program).join(u'\n').toStdString();
    }
    {
        Program again(m_dir.path(), signInEnv(QStringLiteral("list-again")));
        const QByteArray shown = again.waitForLine("scenario: list shown", 40000);
        ASSERT_FALSE(shown.isEmpty()) << again.output().constData();
        const QStringList rows = QString::fromUtf8(shown).section(u';', 1).trimmed().split(u'|');
        EXPECT_EQ(rows.value(0), target + QStringLiteral("=0")) << shown.constData();
        quit(again);
    }
}

// A conversation of 6,000 messages read from the keyboard: Home pages to the
// older ones until the newest went (the window holds 5,000), the keys move the
// view, and End brings the newest message back.
TEST_F(SignInEndToEndTest, ALongConversationPagesFromTheKeyboardAndEndBringsTheNewestBack) {
    ASSERT_TRUE(m_services.seedHistory(QStringLiteral("Design crit"), 6000));
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo long")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    // Paging back through 6,000 messages takes minutes in the sanitizers' build.
    const QByteArray paged =
        program.waitForLine("scenario: long history paged", 120000 * testing_support::sanitizerTimeScale());
    ASSERT_FALSE(paged.isEmpty()) << program.output().constData();
    const QRegularExpressionMatch held =
        QRegularExpression(QStringLiteral("paged (\\d+) times, (\\d+) rows held, newest held no, keys moved yes"))
            .match(QString::fromUtf8(paged));
    ASSERT_TRUE(held.hasMatch()) << paged.constData();
    EXPECT_GE(held.captured(1).toInt(), 100);
    EXPECT_LE(held.captured(2).toInt(), 5100) << "the window keeps about 5,000 messages";
    const QByteArray back = program.waitForLine("scenario: newest again", 30000);
    ASSERT_FALSE(back.isEmpty()) << program.output().constData();
    quit(program);
}

// An incoming call on a desktop whose notification service is not there at
// sign-in: the call still comes up in the window and rings; a service that
// starts later shows the next call's toast too, with the program's icon.
TEST_F(SignInEndToEndTest, AnIncomingCallShowsInTheWindowWithOrWithoutTheDesktopsToasts) {
    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo ring")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    ASSERT_FALSE(program.waitForLine("scenario: waiting for call 1", 40000).isEmpty()) << program.output().constData();
    // The call comes once the program listens on the user's own channel.
    ASSERT_TRUE(waitUntilListening()) << program.output().constData();
    ASSERT_TRUE(m_services.ringFromSecondUser(false).has_value());
    const QByteArray first = program.waitForLine("scenario: call 1 on the page", 30000);
    EXPECT_EQ(first, "scenario: call 1 on the page from Lee Moran, ring on") << program.output().constData();
    ASSERT_FALSE(program.waitForLine("scenario: call 1 declined", 20000).isEmpty()) << program.output().constData();

    // The desktop's notification service comes on the program's bus.
    FakeNotificationService notifications(QStringLiteral("late-notifications"), m_keyring.address());
    ASSERT_TRUE(notifications.start());
    ASSERT_FALSE(program.waitForLine("scenario: waiting for call 2", 20000).isEmpty()) << program.output().constData();
    std::optional<QString> second;
    QElapsedTimer clock;
    clock.start();
    // The stand-in may still be ending the declined call.
    while (!(second = m_services.ringFromSecondUser(false)) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(program.waitForLine("scenario: call 2 on the page", 30000).isEmpty()) << program.output().constData();
    clock.restart();
    while (notifications.shown.isEmpty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(notifications.shown.isEmpty()) << "the toast of a service that came later";
    const auto toast = notifications.shown.last();
    EXPECT_EQ(toast.summary, "Lee Moran");
    EXPECT_TRUE(QFileInfo::exists(toast.icon)) << toast.icon.toStdString();
    EXPECT_FALSE(program.waitForLine("scenario: call 2 declined", 20000).isEmpty()) << program.output().constData();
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
