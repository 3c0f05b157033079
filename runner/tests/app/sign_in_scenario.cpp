// Built into a copy of the application library for the tests of real
// processes: prints which page the main window shows ("page onboarding",
// "page sign-in", "page workspace <shown name>") and, as QUORVEL_TEST_SCENARIO
// asks, uses the pages with key and mouse events the way a person would:
//   "sign-in <e-mail> <password>"  accepts the terms and starts on the
//                                   onboarding page, then signs in;
//   "sign-out"                      asks to sign out on the workspace and confirms;
//   "sign-in <e-mail> <password> settings"  signs in, opens the settings from
//                                   the rail's account button and switches the
//                                   language;
//   "sign-in <e-mail> <password> keys"  signs in, closes the settings and
//                                   their language sheet with Escape, and
//                                   shrinks the window under the settings and
//                                   widens it again (keys_scenario.h);
//   "settings-sign-out"             opens the settings and signs out through
//                                   its last row;
//   "sign-in <e-mail> <password> tasks"  signs in, then on the workspace's
//                                   tasks section opens a list, marks a task
//                                   done and sees it stored, creates a list and
//                                   a task of this run ("scenario: ..." lines);
//   "sign-in <e-mail> <password> hrm"  signs in, opens HR through its app-wide
//                                   event, then its task list, filters it by an
//                                   assignee and scrolls to its last page
//                                   (hrm_scenario.h).
//   "sign-in <e-mail> <password> mail"  signs in, opens mail from the rail's
//                                   tile, stars a row, drags two onto Archive
//                                   and searches (mail_scenario.h).
//   "sign-in <e-mail> <password> smart-lists"  signs in, opens the tasks
//                                   section and reports each smart list's rows
//                                   against its count, a new task, and the
//                                   counts after a task is marked done;
//   "sign-in <e-mail> <password> mail-read"  signs in, opens mail from the
//                                   rail, reads the newsletter, replies, finds
//                                   the reply in Sent, shows the pictures.
//   "sign-in <e-mail> <password> mail-none"  signs in and opens mail from the
//                                   rail, for a person without a mailbox.
//   "sign-in <e-mail> <password> mail-launcher"  signs in, opens mail from the
//                                   applications pane's card and, the window
//                                   made 800 wide, from the phone launcher's
//                                   tile, closing it by its back button.
//   "sign-in <e-mail> <password> crm-launcher"  signs in, checks that no CRM
//                                   screen exists yet, opens the CRM from the
//                                   applications pane's card and closes it
//                                   (crm_scenario.h).
//   "sign-in <e-mail> <password> networking"  signs in, opens the relationship
//                                   manager from the applications pane's card,
//                                   shows both tabs and closes it
//                                   (networking_scenario.h).
//   "networking-again"              after a restart, opens the relationship
//                                   manager's contacts tab again and reports
//                                   the stored network it shows at once.
//   "sign-in <e-mail> <password> networking-settings"  signs in, opens the
//                                   relationship manager's settings, makes a
//                                   group with two sub-groups, renames one and
//                                   signs out from "logout"
//                                   (relationship_settings_scenario.h).
//   "sign-in <e-mail> <password> networking-profile-card"  signs in, opens the
//                                   relationship manager's settings, the
//                                   profile card from "account_information",
//                                   its QR pop-up and shares the card's link
//                                   (profile_card_scenario.h).
//   "sign-in <e-mail> <password> calendar"  signs in, opens the calendar
//                                   section, accepts the design review from
//                                   its card in the week and creates a meeting
//                                   that then shows in the week.
//   "sign-in <e-mail> <password> chat"  signs in, opens the direct conversation
//                                   from the shell's chat section into its pane,
//                                   sends a message (sending, then delivered),
//                                   waits for the reply the test has the other
//                                   user write, and pastes and sends a picture.
//   "sign-in <e-mail> <password> crit"  signs in, opens "Design crit" in the chat
//                                   pane and its profile panel, removes Lee
//                                   Moran on the members page and invites them again.
//   "sign-in <e-mail> <password> window-drop"  signs in, opens the direct
//                                   conversation in the pane and then in a chat
//                                   window of its own, and reports the files
//                                   another process drops on it
//                                   (chat_window_drop_scenario.h).
//   "sign-in <e-mail> <password> call"  signs in, opens "Design crit" in the chat
//                                   pane, calls from its header and reports the
//                                   call: connected, Lee Moran in it, their
//                                   camera on the stage and their tone on the
//                                   tests' speaker; then hangs up.
//   "sign-in <e-mail> <password> office"  signs in, opens the virtual office,
//                                   waits for a knock's pop-up and its hand,
//                                   hides the window for the next knock's toast
//                                   and shows it again once the knock is answered.
//   "sign-in <e-mail> <password> relogin"  signs in, signs out, signs in again
//                                   and waits in the direct conversation for
//                                   the message the test has the other user write;
//   "sign-in <e-mail> <password> rail"  signs in and opens the activity feed,
//                                   the applications pane and the
//                                   notifications from the rail;
//   "sign-in <e-mail> <password> status"  signs in, opens the direct
//                                   conversation and waits for the status the
//                                   test has the other user set, and the one
//                                   set while another conversation is open
//                                   once it opens again, until it is cleared;
//   "sign-in <e-mail> <password> ring"  signs in and declines, on the incoming
//                                   call page, the two calls the test has the
//                                   other user make ("scenario: call ..." lines);
//   "sign-in <e-mail> <password> list"  signs in, opens the shell's chat section
//                                   and reports its rows and badges, waits for
//                                   the message the test has the other user
//                                   write in "Design crit" to move its row to
//                                   the top, then hides the window until the
//                                   next message's toast, clicked by the test,
//                                   brings it forward with that conversation;
//   "list-again"                    reports the chat section's rows after a restart.
//   "sign-in <e-mail> <password> long"  signs in, opens "Design crit" (the test
//                                   gave it a long history), clicks its message
//                                   list and pages to older messages with Home
//                                   until the newest ones went, steps with Page
//                                   Down, Up and Down, and comes back with End.
// When the program quits it stops and prints "scenario: ended".
// Saves a picture of every page it reports in QUORVEL_SCREENSHOTS as
// sign_in_e2e_<scenario>_<n>_<page>.png (the scenario's first word, or "start").
#include <algorithm>
#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <climits>
#include <utility>

#include <QClipboard>
#include <QListView>
#include <QMimeData>
#include <QStandardPaths>

#include <dlfcn.h>

#include "app_shell/entry_app.h"
#include "chat_window_drop_scenario.h"
#include "common/detach.h"
#include "common/pause.h"
#include "conversation/calls/live_calls.h"
#include "conversation/display/message_display.h"
#include "conversation/list/conversation_list_model.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_screens/list/conversations_page.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "conversation_screens/pages/chat_info/chat_profile_panel.h"
#include "conversation_screens/pages/chat_info/chat_settings_sheet.h"
#include "conversation_screens/pages/members/members_page.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/people/invite_members_page.h"
#include "conversation_screens/pickers/colleague_picker_body.h"
#include "conversation_screens/pickers/picker_frame.h"
#include "crm_scenario.h"
#include "hrm_scenario.h"
#include "keys_scenario.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/incoming/incoming_call_page.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "mail_scenario.h"
#include "networking_scenario.h"
#include "office/knocks/office_knocks.h"
#include "office/pages/office_page.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/activity/activity_page.h"
#include "presentation/calendar/calendar_month_view_widget.h"
#include "presentation/calendar/calendar_page.h"
#include "presentation/calendar/calendar_time_grid_widget.h"
#include "presentation/calendar/new_meeting_sheet.h"
#include "presentation/home/app_launcher.h"
#include "presentation/home/super_home_page.h"
#include "presentation/notifications/notifications_page.h"
#include "presentation/settings/super_settings_page.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/main_included_page.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/root_binding.h"
#include "presentation/tasks/create_list_sheet.h"
#include "presentation/tasks/desktop_tasks_page.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_create_sheet.h"
#include "presentation/tasks/task_detail_page.h"
#include "presentation/tasks/task_option_sheet.h"
#include "presentation/tasks/task_row_delegate.h"
#include "profile_card_scenario.h"
#include "relationship_settings_scenario.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_lifecycle.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/popups/action_popup_widget.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/checkbox/check_box_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "test_devices.h"

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

template <class T>
T* visible(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (T* w : top->findChildren<T*>(name)) {
            if (w->isVisible()) return w;
        }
    }
    return nullptr;
}

// A picture of `window`, or of the widest window shown.
void snapshot(const QString& what, QWidget* window = nullptr) {
    static int shots = 0;
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    if (!window) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && (!window || top->width() > window->width())) window = top;
        }
    }
    const QString scenario = qEnvironmentVariable("QUORVEL_TEST_SCENARIO").section(u' ', 0, 0);
    if (window)
        window->grab().save(QStringLiteral("%1/sign_in_e2e_%2_%3_%4.png")
                                .arg(folder, scenario.isEmpty() ? QStringLiteral("start") : scenario)
                                .arg(++shots)
                                .arg(what));
}

// Set once the program's event loop has ended. From then on every wait ends
// at once and the scenario returns, so that none of its coroutines is left
// waiting, and holding its memory, when the process ends.
bool g_quit = false;

// Waits `ms` on the program's event loop; gives false, at once, when the
// program quits before or during the wait.
QCoro::Task<bool> pause(int ms) {
    if (g_quit) co_return false;
    common::Pause interval;
    // The event loop has ended when the program quits: the wait ends there and then.
    const auto quitting = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                           QCoreApplication::instance(), [&interval] {
                                               g_quit = true;
                                               interval.interrupt();
                                           });
    co_await interval.wait(std::chrono::milliseconds(ms));
    QObject::disconnect(quitting);
    co_return !g_quit;
}

// Polls `ready` every 50 ms from the program's own event loop until it holds
// or `timeoutMs` passes; returns whether it held. Never a nested loop: the
// credential store answers through GLib callbacks, and a loop nested inside a
// timer's slot never runs them, so the sign-in would hang there.
template <class Ready>
QCoro::Task<bool> until(Ready ready, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs || !co_await pause(50)) co_return false;
    }
    co_return true;
}

// A press clear of the previous press's burst.
QCoro::Task<> tap(QPointer<QWidget> w) {
    if (co_await pause(450) && w) QTest::mouseClick(w, Qt::LeftButton);
}

// One key press and release per character, carrying the character's text,
// over what the field holds (a second sign-in finds the e-mail there).
void type(shared::EditTextRoundedWidget* field, const QString& text) {
    QLineEdit* edit = field->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Measures "Log in" pressed to the first frame the workspace page paints,
// and prints it once ("scenario: first frame <ms> ms after Log in").
class FirstWorkspaceFrame : public QObject {
public:
    static void arm() {
        auto* watch = new FirstWorkspaceFrame;
        watch->m_clock.start();
        QCoreApplication::instance()->installEventFilter(watch);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && inWorkspace(watched)) {
            say(QStringLiteral("scenario: first frame %1 ms after Log in").arg(m_clock.elapsed()));
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    static bool inWorkspace(QObject* object) {
        for (QObject* o = object; o; o = o->parent())
            if (qobject_cast<presentation::MainIncludedPage*>(o)) return true;
        return false;
    }
    QElapsedTimer m_clock;
};

QString visiblePage(QString* detail) {
    if (visible<presentation::SignInPage>()) return QStringLiteral("sign-in");
    if (visible<presentation::MainIncludedPage>()) {
        const auto& user = presentation::currentUserController().currentUser.value();
        *detail = user ? (user->firstName + u' ' + user->lastName).trimmed() : QString();
        return QStringLiteral("workspace");
    }
    if (visible<presentation::OnboardingPage>()) return QStringLiteral("onboarding");
    return {};
}

// Whether the program's start-up has wired every service its pages use.
bool startedUp() {
    const auto* entry = visible<app_shell::EntryApp>();
    return entry && entry->isStartedUp();
}

QCoro::Task<> startFromOnboarding() {
    QPointer page = visible<presentation::OnboardingPage>();
    if (!page) co_return;
    if (!page->canStart()) {
        auto* terms = static_cast<shared::CheckBoxWidget*>(page->termsCheckBox());
        co_await tap(terms->rows().first());
    }
    if (!page || g_quit) co_return;
    if (auto* button = qobject_cast<shared::ButtonWidget*>(page->startButton()))
        co_await tap(button->bouncing());
    else
        co_await tap(page->startButton());
}

QCoro::Task<> signIn(QString email, QString password) {
    QPointer page = visible<presentation::SignInPage>();
    if (!page) co_return;
    type(page->emailField(), email);
    snapshot(QStringLiteral("email"));
    say(QStringLiteral("scenario: typed ") + page->emailField()->lineEdit()->text());
    co_await tap(page->nextButton() ? page->nextButton()->bouncing() : nullptr);
    const bool shown = co_await until([&] { return !page || page->passwordField(); }, 15000);
    if (g_quit) co_return;
    if (!shown || !page) {
        snapshot(QStringLiteral("no_password_field"));
        say(QStringLiteral("scenario: no password field"));
        co_return;
    }
    type(page->passwordField(), password);
    snapshot(QStringLiteral("password"));
    QPointer<QWidget> logIn = page->methodsSection()->primaryButton()->bouncing();
    if (co_await pause(450) && logIn) {
        FirstWorkspaceFrame::arm();
        QTest::mouseClick(logIn, Qt::LeftButton);
    }
    if (!g_quit) say(QStringLiteral("scenario: signed in"));
}

QCoro::Task<> signOut() {
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    QPointer<shared::ButtonWidget> confirm;
    const bool asked = co_await until(
        [&] { return (confirm = visible<shared::ButtonWidget>(QStringLiteral("confirmButton"))); }, 5000);
    if (g_quit) co_return;
    if (!asked) {
        say(QStringLiteral("scenario: no sign-out question"));
        co_return;
    }
    if (!co_await pause(400)) co_return;
    snapshot(QStringLiteral("sign_out_question"));
    co_await tap(confirm ? confirm->bouncing() : nullptr);
    if (!g_quit) say(QStringLiteral("scenario: signed out"));
}

// Types into a plain field as a person does: one key event per character.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

QStringList rowKeys(presentation::DesktopTasksPage* page) {
    QStringList keys;
    for (const auto& row : page->rows()->rowsModel()->rows()) keys << row->key;
    return keys;
}

std::optional<qint64> projectNamed(const QString& name) {
    auto* tasks = presentation::TaskController::findShared();
    if (!tasks) return std::nullopt;
    for (const auto& p : tasks->projects.value())
        if (p.name == name) return p.id;
    return std::nullopt;
}

// Opens a sheet with `opener`, types `name` into its name field as a person
// does and presses its main button; false when the sheet did not come.
template <class Sheet>
QCoro::Task<bool> fillSheet(QPointer<QWidget> opener, QString name, QString picture) {
    co_await tap(opener);
    QPointer<Sheet> sheet;
    if (!co_await until([&] { return (sheet = visible<Sheet>()) != nullptr; }, 5000)) co_return false;
    if (!co_await pause(300) || !sheet) co_return false;
    typeInto(sheet->nameField(), name);
    snapshot(picture);
    co_await tap(sheet ? sheet->template findChild<QPushButton*>(QStringLiteral("sheetMain")) : nullptr);
    co_return true;
}

// Opens a section of the desktop shell from its rail tile.
QCoro::Task<> openSection(presentation::DesktopSection section) {
    QPointer<presentation::DesktopShell> shell;
    if (!co_await until([&] { return (shell = visible<presentation::DesktopShell>()) != nullptr; }, 15000)) co_return;
    co_await tap(shell->rail()->tile(section));
}

// Opens the task `key` of the tasks page and marks it done through its
// status pill; false when the pill or the status did not come.
QCoro::Task<bool> markDone(QPointer<presentation::DesktopTasksPage> page, QString key) {
    if (!page) co_return false;
    QTest::mouseClick(page->rows()->viewport(), Qt::LeftButton, {}, page->rows()->rectOfKey(key).center());
    QPointer<presentation::TaskDetailPage> detail;
    if (!co_await until([&] { return page && (detail = page->detailPage()) != nullptr; }, 5000)) co_return false;
    if (!co_await pause(500)) co_return false;
    snapshot(QStringLiteral("task_open"));
    auto statusPill = [&]() -> QWidget* {
        return detail ? detail->findChild<QWidget*>(QStringLiteral("taskStatusPill")) : nullptr;
    };
    co_await tap(statusPill());
    QWidget* done = nullptr;
    const bool listed = co_await until(
        [&] {
            auto* sheet = visible<presentation::TaskOptionSheetWidget>();
            done = nullptr;
            if (sheet)
                for (QWidget* row : sheet->optionRows())
                    if (row->accessibleName() == QLatin1String("Done")) done = row;
            return done != nullptr;
        },
        10000);
    if (!listed) {
        say(QStringLiteral("scenario: no statuses"));
        co_return false;
    }
    snapshot(QStringLiteral("status_sheet"));
    co_await tap(done);
    co_return co_await until([&] { return statusPill() && statusPill()->accessibleName() == QLatin1String("Done"); },
                             10000);
}

// The workspace's tasks section, used as a person would.
QCoro::Task<> useTasks() {
    co_await openSection(presentation::DesktopSection::tasks);
    QPointer<presentation::DesktopTasksPage> page;
    if (!co_await until([&] { return (page = visible<presentation::DesktopTasksPage>()) != nullptr; }, 15000)) {
        say(QStringLiteral("scenario: no tasks page"));
        co_return;
    }
    std::optional<qint64> spring;
    if (!co_await until([&] { return (spring = projectNamed(QStringLiteral("Spring launch"))).has_value(); }, 15000)) {
        say(QStringLiteral("scenario: no lists"));
        co_return;
    }
    say(QStringLiteral("scenario: tasks shown"));
    co_await tap(page ? page->projectRow(*spring) : nullptr);
    const QString key = QStringLiteral("SPR-1");
    if (!co_await until([&] { return !page || rowKeys(page).contains(key); }, 15000) || !page) co_return;
    say(QStringLiteral("scenario: list opened with %1 tasks").arg(rowKeys(page).size()));

    // Open a task and mark it done.
    if (!co_await pause(300) || !page) co_return;
    if (!co_await markDone(page, key)) co_return;
    say(QStringLiteral("scenario: status shown Done"));
    // The stored change: read again from the service, the done task is gone.
    co_await tap(page ? page->refreshButton() : nullptr);
    if (!co_await until([&] { return page && !rowKeys(page).isEmpty() && !rowKeys(page).contains(key); }, 10000))
        co_return;
    say(QStringLiteral("scenario: status stored, %1 left").arg(key));

    // A new list.
    if (!co_await fillSheet<presentation::CreateListSheet>(page ? page->newListButton() : nullptr,
                                                           QStringLiteral("Brand book"), QStringLiteral("new_list")))
        co_return;
    std::optional<qint64> brand;
    if (!co_await until([&] { return (brand = projectNamed(QStringLiteral("Brand book"))).has_value(); }, 10000))
        co_return;
    if (!co_await until([&] { return page && page->projectRow(*brand); }, 5000)) co_return;
    say(QStringLiteral("scenario: list created Brand book"));

    // A task of this run.
    if (!co_await fillSheet<presentation::TaskCreateSheet>(page ? page->newTaskButton() : nullptr,
                                                           QStringLiteral("Buy flowers for the launch"),
                                                           QStringLiteral("new_task")))
        co_return;
    co_await tap(page ? page->smartCard(presentation::TaskSmartList::all) : nullptr);
    if (!co_await until([&] { return page && rowKeys(page).contains(QStringLiteral("T-4810")); }, 5000)) co_return;
    if (!co_await pause(300)) co_return;
    snapshot(QStringLiteral("task_added"));
    say(QStringLiteral("scenario: task added T-4810"));
}

// The tasks section's smart lists as a new user meets them: each shows the
// tasks its card counts, a new task shows at once in the list it lands in,
// and after a status change every count agrees with its list again.
QCoro::Task<> useSmartLists() {
    using presentation::TaskSmartList;
    co_await openSection(presentation::DesktopSection::tasks);
    QPointer<presentation::DesktopTasksPage> page;
    if (!co_await until([&] { return (page = visible<presentation::DesktopTasksPage>()) != nullptr; }, 15000)) {
        say(QStringLiteral("scenario: no tasks page"));
        co_return;
    }
    auto* tasks = presentation::TaskController::findShared();
    if (!tasks || !co_await until([&] { return tasks->countOf(TaskSmartList::all) > 0; }, 15000)) {
        say(QStringLiteral("scenario: no task counted"));
        co_return;
    }
    const QList<TaskSmartList> lists{TaskSmartList::today,        TaskSmartList::scheduled, TaskSmartList::all,
                                     TaskSmartList::highPriority, TaskSmartList::overdue,   TaskSmartList::noDate};
    // Taps each card and says what its list shows against its count; true
    // when every list agrees within the wait.
    auto checkLists = [&](QString when) -> QCoro::Task<bool> {
        bool agree = true;
        for (const TaskSmartList list : lists) {
            co_await tap(page ? page->smartCard(list) : nullptr);
            if (!page) co_return false;
            const auto shown = [&] {
                return page && rowKeys(page).size() == tasks->countOf(list) &&
                       page->columnCount()->text() == QString::number(tasks->countOf(list));
            };
            const bool same = co_await until(shown, 10000);
            if (!page) co_return false;
            agree = agree && same;
            say(QStringLiteral("scenario: %1 %2 count %3 rows %4 header %5")
                    .arg(when, presentation::toString(list))
                    .arg(tasks->countOf(list))
                    .arg(rowKeys(page).size())
                    .arg(page->columnCount()->text()));
        }
        co_return agree;
    };
    const bool first = co_await checkLists(QStringLiteral("smart"));
    snapshot(QStringLiteral("smart_lists"));
    say(QStringLiteral("scenario: smart lists %1").arg(first ? QStringLiteral("agree") : QStringLiteral("differ")));

    // A new task, from the list that is shown.
    co_await tap(page ? page->smartCard(TaskSmartList::today) : nullptr);
    if (!co_await fillSheet<presentation::TaskCreateSheet>(page ? page->newTaskButton() : nullptr,
                                                           QStringLiteral("Call the printer"),
                                                           QStringLiteral("smart_new_task")))
        co_return;
    const QString key = QStringLiteral("T-4810");
    if (co_await until([&] { return page && rowKeys(page).contains(key); }, 5000)) {
        snapshot(QStringLiteral("smart_task_added"));
        say(QStringLiteral("scenario: new task shown %1 in %2")
                .arg(key, page ? page->columnTitle()->text() : QString()));
    } else {
        say(QStringLiteral("scenario: new task not shown"));
    }

    // A task of the service marked done.
    co_await tap(page ? page->smartCard(TaskSmartList::all) : nullptr);
    QString service;
    if (!co_await until(
            [&] {
                if (!page) return false;
                for (const auto& row : page->rows()->rowsModel()->rows())
                    if (row->tmsTask) service = row->key;
                return !service.isEmpty();
            },
            10000)) {
        say(QStringLiteral("scenario: no task of the service listed"));
        co_return;
    }
    if (!co_await markDone(page, service)) {
        say(QStringLiteral("scenario: status not changed"));
        co_return;
    }
    say(QStringLiteral("scenario: %1 done").arg(service));
    if (!co_await pause(500)) co_return;
    const bool after = co_await checkLists(QStringLiteral("after"));
    const QList<presentation::TaskRow> all = tasks->smartList(TaskSmartList::all);
    const bool gone =
        page && !all.isEmpty() &&
        std::none_of(all.begin(), all.end(), [&](const presentation::TaskRow& r) { return r->key == service; });
    say(QStringLiteral("scenario: after the change the lists %1, the done task %2")
            .arg(after ? QStringLiteral("agree") : QStringLiteral("differ"),
                 gone ? QStringLiteral("gone") : QStringLiteral("still listed")));
}

// The block of the entry titled `title` in the week grid, in the grid's coordinates.
std::optional<QPoint> blockOf(presentation::CalendarTimeGridWidget* grid, const QString& title) {
    auto* hours = grid->hourGrid();
    for (int c = 0; c < grid->days().size(); ++c)
        for (int i = 0; i < hours->placed(c).size(); ++i)
            if (hours->timed(c)[hours->placed(c)[i].index].title == title)
                return hours->blockRect(c, i).center().toPoint();
    return std::nullopt;
}

// The workspace's calendar section, used as a person would.
QCoro::Task<> useCalendar() {
    co_await openSection(presentation::DesktopSection::calendar);
    QPointer<presentation::CalendarPage> page;
    if (!co_await until([&] { return (page = visible<presentation::CalendarPage>()) != nullptr; }, 15000)) {
        say(QStringLiteral("scenario: no calendar page"));
        co_return;
    }
    auto review = [&]() -> std::optional<shared::CalendarEntryViewItem> {
        if (!page) return std::nullopt;
        for (const auto& e : page->controller()->entries.value())
            if (e.title == QLatin1String("Design review")) return e;
        return std::nullopt;
    };
    if (!co_await until([&] { return review().has_value(); }, 15000)) {
        say(QStringLiteral("scenario: no review"));
        co_return;
    }
    say(QStringLiteral("scenario: calendar shown"));
    co_await tap(page ? page->viewButton(shared::CalendarView::week) : nullptr);
    QPointer<presentation::CalendarTimeGridWidget> grid;
    if (!co_await until([&] { return page && (grid = page->timeGrid()) != nullptr; }, 5000)) co_return;
    if (!co_await pause(400) || !grid) co_return;
    // The review at 15:00 is below the first screen of the grid: scroll to it as a person would.
    const auto at = blockOf(grid, QStringLiteral("Design review"));
    if (!at) {
        say(QStringLiteral("scenario: review not in the week"));
        co_return;
    }
    grid->scroll()->ensureVisible(at->x(), at->y(), 10, 80);
    if (!co_await pause(300) || !grid) co_return;
    QTest::mouseClick(grid->hourGrid(), Qt::LeftButton, {}, *at);
    if (!co_await until([&] { return page && page->peekCard(); }, 5000)) co_return;
    if (!co_await pause(300) || !page) co_return;
    snapshot(QStringLiteral("calendar_peek"));
    co_await tap(page && page->peekCard() ? page->peekCard()->button(QStringLiteral("calendar_accept")) : nullptr);
    // Stored on the service: the reloaded entry no longer waits for an answer.
    if (!co_await until([&] { return review() && !review()->needsReply; }, 10000)) {
        say(QStringLiteral("scenario: review not accepted"));
        co_return;
    }
    say(QStringLiteral("scenario: review accepted"));

    co_await tap(page ? page->sidebar()->newMeetingButton() : nullptr);
    QPointer<presentation::NewMeetingSheet> sheet;
    if (!co_await until([&] { return (sheet = visible<presentation::NewMeetingSheet>()) != nullptr; }, 5000)) co_return;
    if (!co_await pause(300) || !sheet) co_return;
    typeInto(sheet->titleField(), QStringLiteral("Customer demo"));
    snapshot(QStringLiteral("new_meeting"));
    co_await tap(sheet ? sheet->createButton() : nullptr);
    if (!co_await until([&] { return grid && blockOf(grid, QStringLiteral("Customer demo")).has_value(); }, 10000)) {
        say(QStringLiteral("scenario: meeting not in the week"));
        co_return;
    }
    if (!co_await pause(400)) co_return;
    snapshot(QStringLiteral("calendar_week"));
    say(QStringLiteral("scenario: meeting in the week Customer demo"));
}

// The newest row of the chat with that text, or none.
std::optional<shared::ChatRow> chatRow(conversation::MessagesPage* page, const QString& text) {
    if (!page) return std::nullopt;
    const auto& rows = page->controller()->rowStore.rows();
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (rows[i].text.value_or(QString()) == text) return rows[i];
    return std::nullopt;
}

// The conversation of that title, opened from the shell's chat section into
// its pane with a click on its row; none (and said so) when it does not open.
QCoro::Task<QPointer<conversation::MessagesPage>> openChat(QString title) {
    co_await openSection(presentation::DesktopSection::chat);
    QPointer<conversation::ConversationsPage> entry;
    int row = -1;
    const bool listed = co_await until(
        [&] {
            entry = visible<conversation::ConversationsPage>();
            if (!entry || !entry->listOf(0)) return false;
            const conversation::ConversationListModel* model = entry->listOf(0)->rows();
            for (int i = 0; i < model->rowCount(); ++i)
                if (model->at(i).title == title) row = i;
            return row >= 0;
        },
        20000);
    if (!listed || !entry) {
        say(QStringLiteral("scenario: no conversations"));
        co_return QPointer<conversation::MessagesPage>();
    }
    snapshot(QStringLiteral("chats"));
    QListView* list = entry->listOf(0);
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    if (!co_await pause(300) || !entry) co_return QPointer<conversation::MessagesPage>();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QPointer<conversation::MessagesPage> page;
    const bool opened = co_await until(
        [&] {
            page = visible<conversation::MessagesPage>();
            return page && page->controller()->conversation.value() && !page->controller()->isLoading.value() &&
                   page->controller()->rowStore.size() > 0;
        },
        20000);
    if (!opened || !page) {
        say(QStringLiteral("scenario: no chat window"));
        co_return QPointer<conversation::MessagesPage>();
    }
    co_return page;
}

// What the tests' speaker (GStreamer's test plug-in, found through
// GST_PLUGIN_PATH and loaded by the call) heard; none before it is loaded.
std::optional<QuorvelTestHearing> testSpeakerHearing() {
    const QByteArray plugin = qgetenv("GST_PLUGIN_PATH") + "/libgstquorveltestdevices.so";
    void* library = dlopen(plugin.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) return std::nullopt;
    auto* hearing = reinterpret_cast<QuorvelTestHearingFunction*>(dlsym(library, "quorvel_test_hearing"));
    dlclose(library);
    if (!hearing) return std::nullopt;
    QuorvelTestHearing heard{};
    hearing(&heard);
    return heard;
}

// A call of "Design crit" from its header: the call window connects, Lee
// Moran (the stand-in's peer) comes in with a camera and a tone that beeps,
// and the end button hangs up.
QCoro::Task<> useCall() {
    QPointer<conversation::MessagesPage> chat = co_await openChat(QStringLiteral("Design crit"));
    if (!chat) co_return;
    QPointer<QWidget> button = chat->findChild<QWidget*>(QStringLiteral("call"));
    if (!co_await until([&] { return button && button->isVisible() && button->isEnabled(); }, 10000)) {
        say(QStringLiteral("scenario: no call button"));
        co_return;
    }
    co_await tap(button);
    QPointer<live_kit::CallPage> page;
    QPointer<live_kit::CallLiveKitController> call;
    const bool connected = co_await until(
        [&] {
            page = visible<live_kit::CallPage>();
            call = page && page->activeCall() ? page->activeCall()->controller() : nullptr;
            return call && call->connected.value();
        },
        60000);
    if (!connected) {
        say(QStringLiteral("scenario: call not connected %1")
                .arg(call ? call->errorCode.value().value_or(QStringLiteral("-")) : QStringLiteral("no call")));
        co_return;
    }
    say(QStringLiteral("scenario: call connected in the window %1").arg(page->window()->windowTitle()));
    co_await call->selectSpeaker(
        {QStringLiteral(QUORVEL_TEST_SPEAKER), QStringLiteral("Test speaker"), QStringLiteral("audiooutput"), {}});
    if (!call) co_return;

    QString colleague;
    co_await until(
        [&] {
            for (const auto& person : call ? call->participants.value() : QList<live_kit::RoomParticipant>())
                if (!person.isLocal) colleague = person.name;
            return !colleague.isEmpty();
        },
        30000);
    say(QStringLiteral("scenario: in the call %1").arg(colleague.isEmpty() ? QStringLiteral("nobody") : colleague));
    const bool seen = co_await until(
        [&] {
            if (!page) return false;
            for (auto* tile : page->stage()->participantTiles())
                if (tile->shownTrack() && !tile->showsScreen() && !tile->showsInitials()) return true;
            return false;
        },
        30000);
    if (seen) {
        co_await pause(500);
        if (page) snapshot(QStringLiteral("call"), page->window());
        say(QStringLiteral("scenario: camera shown"));
    }
    // The beep is one second in three, and the speaker tells of its last half
    // second. A half second that holds a beep's start or end reads a tone
    // that is not there, and each such reading another; the half seconds
    // wholly within a beep all read its tone: of the readings that at least
    // two others agree with, the one nearest the colleague's 523 Hz is told.
    QList<double> readings;
    const auto listen = [&] {
        if (const auto heard = testSpeakerHearing(); heard && heard->rms > 1000) readings << heard->frequency;
        return false;
    };
    // Listens for a whole period of the beep once the first is heard.
    if (co_await until(
            [&] {
                listen();
                return !readings.isEmpty();
            },
            20000))
        co_await until(listen, 3500);
    double frequency = 0;
    for (const double reading : std::as_const(readings)) {
        const auto near = std::count_if(readings.cbegin(), readings.cend(),
                                        [reading](double other) { return std::abs(other - reading) < 10; });
        if (near >= 3 && std::abs(reading - 523) < std::abs(frequency - 523)) frequency = reading;
    }
    say(QStringLiteral("scenario: heard %1 Hz").arg(qRound(frequency)));

    if (!page) co_return;
    co_await tap(page->controls()->end());
    // A call with others in it asks first; Enter leaves.
    co_await until([&] { return !page || page->window()->findChild<QWidget*>(QStringLiteral("leaveCallDialog")); },
                   3000);
    if (QWidget* dialog = page ? page->window()->findChild<QWidget*>(QStringLiteral("leaveCallDialog")) : nullptr)
        QTest::keyClick(dialog, Qt::Key_Return);
    if (co_await until([] { return !visible<live_kit::CallPage>() && !live_kit::ActiveCall::current(); }, 20000))
        say(QStringLiteral("scenario: call ended"));
}

// The details of "Design crit" in the chat pane's side panel: its settings
// open the members, Lee Moran is removed there and invited again.
QCoro::Task<> useCrit() {
    QPointer<conversation::MessagesPage> page = co_await openChat(QStringLiteral("Design crit"));
    if (!page) co_return;
    page->_toggleProfile();
    QPointer<conversation::ChatProfilePanel> panel;
    if (!co_await until(
            [&] {
                panel = visible<conversation::ChatProfilePanel>();
                return panel && panel->settingsButton()->isEnabled();
            },
            15000)) {
        say(QStringLiteral("scenario: no panel"));
        co_return;
    }
    QTest::mouseClick(panel->tabsBar(), Qt::LeftButton, {},
                      panel->tabsBar()->tabRect(conversation::ChatInfoTab::members).center());
    auto panelMembers = [&] { return panel ? panel->membersList()->members().size() : -1; };
    if (!co_await until([&] { return panelMembers() == 8; }, 15000)) {
        say(QStringLiteral("scenario: panel members %1").arg(panelMembers()));
        co_return;
    }
    if (!co_await pause(400) || !panel) co_return;
    snapshot(QStringLiteral("crit_panel"), panel->window());
    say(QStringLiteral("scenario: panel shown %1 members").arg(panelMembers()));

    co_await tap(panel->settingsButton());
    QPointer<conversation::ChatSettingsSheet> sheet;
    if (!co_await until([&] { return (sheet = visible<conversation::ChatSettingsSheet>()) != nullptr; }, 10000))
        co_return;
    if (!co_await pause(300) || !sheet) co_return;
    co_await tap(sheet->row(conversation::ChatSettingsOption::members));
    QPointer<conversation::MembersPage> members;
    if (!co_await until(
            [&] {
                members = visible<conversation::MembersPage>();
                return members && members->list()->members().size() == 8;
            },
            10000)) {
        say(QStringLiteral("scenario: no members page"));
        co_return;
    }
    auto rowOf = [&](const QString& name) {
        const auto& rows = members->list()->members();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return i;
        return -1;
    };
    const int lee = rowOf(QStringLiteral("Lee Moran"));
    const auto remove = lee >= 0 ? members->list()->removeRect(lee) : std::nullopt;
    if (!remove) {
        say(QStringLiteral("scenario: no remove button"));
        co_return;
    }
    QTest::mouseClick(members->list(), Qt::LeftButton, {}, remove->center());
    QPointer<shared::ActionPopupWidget> popup;
    if (!co_await until([&] { return (popup = visible<shared::ActionPopupWidget>()) != nullptr; }, 10000)) co_return;
    if (!co_await pause(300) || !popup) co_return;
    co_await tap(popup->confirmButton());
    if (!co_await until([&] { return members && members->list()->members().size() == 7 && panelMembers() == 7; },
                        15000)) {
        say(QStringLiteral("scenario: not removed"));
        co_return;
    }
    snapshot(QStringLiteral("crit_removed"));
    say(QStringLiteral("scenario: removed Lee Moran, %1 left").arg(panelMembers()));

    co_await tap(members->inviteRow());
    QPointer<conversation::InviteMembersPage> invite;
    int row = -1;
    if (!co_await until(
            [&] {
                invite = visible<conversation::InviteMembersPage>();
                if (!invite) return false;
                auto* list = invite->body()->list();
                for (qsizetype i = 0; i < list->rowCount(); ++i)
                    if (list->itemAt(int(i)).name == QLatin1String("Lee Moran")) row = int(i);
                return row >= 0;
            },
            15000)) {
        say(QStringLiteral("scenario: no invite page"));
        co_return;
    }
    auto* list = invite->body()->list();
    const QRect box = list->rowRect(row);
    invite->body()->scrollArea()->ensureVisible(
        0, list->mapTo(invite->body()->scrollArea()->widget(), box.center()).y(), 0, 40);
    if (!co_await pause(300) || !invite) co_return;
    QTest::mouseClick(list, Qt::LeftButton, {}, box.center());
    if (!co_await until([&] { return invite && invite->inviteButton()->isEnabled(); }, 5000)) co_return;
    co_await tap(invite->inviteButton());
    if (!co_await until([&] { return panelMembers() == 8; }, 15000)) {
        say(QStringLiteral("scenario: not invited %1").arg(panelMembers()));
        co_return;
    }
    if (!co_await pause(400)) co_return;
    snapshot(QStringLiteral("crit_invited"));
    say(QStringLiteral("scenario: invited Lee Moran again, %1 members").arg(panelMembers()));
}

// Chatting in the direct conversation, opened in the shell's chat pane, as a
// person does it.
QCoro::Task<> useChat() {
    QPointer<conversation::MessagesPage> page = co_await openChat(QStringLiteral("Lee Moran"));
    if (!page) co_return;
    if (!co_await pause(500) || !page) co_return;
    snapshot(QStringLiteral("chat_window"), page ? page->window() : nullptr);
    say(QStringLiteral("scenario: chat opened %1 in %2").arg(page->_title(), page->window()->objectName()));

    // A message: sending at once, then delivered.
    const QString text = QStringLiteral("Hello from the desktop");
    shared::ComposerTextField* field = page->desktopComposer()->field();
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    const auto first = chatRow(page, text);
    say(QStringLiteral("scenario: sent %1")
            .arg(first && first->status == shared::ChatRowStatus::sending ? QStringLiteral("sending")
                                                                          : QStringLiteral("not sending")));
    const bool delivered = co_await until(
        [&] {
            const auto r = chatRow(page, text);
            return r && (r->status == shared::ChatRowStatus::delivered || r->status == shared::ChatRowStatus::sent ||
                         r->status == shared::ChatRowStatus::seen);
        },
        15000);
    if (!delivered) {
        say(QStringLiteral("scenario: not delivered"));
        co_return;
    }
    say(QStringLiteral("scenario: delivered"));

    // The other user answers through the stand-in's console.
    say(QStringLiteral("scenario: waiting for a reply"));
    if (!co_await until([&] { return chatRow(page, QStringLiteral("Reply from Lee")).has_value(); }, 20000)) {
        say(QStringLiteral("scenario: no reply"));
        co_return;
    }
    if (!co_await pause(400) || !page) co_return;
    snapshot(QStringLiteral("chat_reply"), page ? page->window() : nullptr);
    say(QStringLiteral("scenario: reply shown"));

    // A picture: its file pasted into the composer, then sent.
    const QString picture = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                            QStringLiteral("/quorvel-e2e-%1.png").arg(QCoreApplication::applicationPid());
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x0F7B5F));
    image.save(picture, "PNG");
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(picture)});
    QGuiApplication::clipboard()->setMimeData(data);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    if (!co_await until([&] { return page && !page->controller()->attachments.pickedImages.isEmpty(); }, 15000)) {
        say(QStringLiteral("scenario: picture not attached"));
        co_return;
    }
    if (!co_await pause(300) || !page) co_return;
    QTest::keyClick(page->desktopComposer()->field(), Qt::Key_Return);
    const bool sent = co_await until(
        [&] {
            if (!page) return false;
            const auto& rows = page->controller()->rowStore.rows();
            return !rows.isEmpty() && rows.last().kind == shared::ChatRowKind::image &&
                   rows.last().status == shared::ChatRowStatus::delivered;
        },
        20000);
    QFile::remove(picture);
    if (!sent) {
        say(QStringLiteral("scenario: picture not sent"));
        co_return;
    }
    if (!co_await pause(600) || !page) co_return;
    snapshot(QStringLiteral("chat_picture"), page ? page->window() : nullptr);
    say(QStringLiteral("scenario: picture sent"));
}

// The virtual office, and knocks on the own office in front and behind.
// After a second sign-in in the same run, what the other user writes still
// arrives live in the direct conversation.
QCoro::Task<> awaitLiveReply() {
    QPointer<conversation::MessagesPage> page = co_await openChat(QStringLiteral("Lee Moran"));
    if (!page) co_return;
    say(QStringLiteral("scenario: waiting for a live message"));
    if (!co_await until(
            [&] { return chatRow(page, QStringLiteral("Still here after the second sign-in")).has_value(); }, 30000)) {
        say(QStringLiteral("scenario: no live message"));
        co_return;
    }
    snapshot(QStringLiteral("relogin_live"), page ? page->window() : nullptr);
    say(QStringLiteral("scenario: live message shown"));
}

// The rail at desktop width reaches what is built, by clicks: the activity
// feed, the applications pane with the organisation's applications (the
// tasks set up among them) and, at its foot, the notifications bell.
QCoro::Task<> walkRail() {
    QPointer<presentation::DesktopShell> shell;
    if (!co_await until([&] { return (shell = visible<presentation::DesktopShell>()) != nullptr; }, 15000)) co_return;
    co_await openSection(presentation::DesktopSection::activity);
    QPointer<presentation::ActivityPage> activity;
    if (!co_await until([&] { return (activity = visible<presentation::ActivityPage>()) != nullptr; }, 10000)) {
        say(QStringLiteral("scenario: no activity page"));
        co_return;
    }
    if (!co_await pause(400)) co_return;
    snapshot(QStringLiteral("rail_activity"));
    say(QStringLiteral("scenario: rail activity shown"));

    co_await openSection(presentation::DesktopSection::apps);
    QPointer<presentation::SuperHomePage> apps;
    if (!co_await until(
            [&] {
                apps = visible<presentation::SuperHomePage>();
                return apps && !apps->visibleApps().isEmpty();
            },
            10000)) {
        say(QStringLiteral("scenario: no applications pane"));
        co_return;
    }
    if (!co_await pause(400) || !apps) co_return;
    snapshot(QStringLiteral("rail_apps"));
    QStringList setUp;
    for (const presentation::AppViewItem& item : apps->visibleApps())
        if (item.section != presentation::AppSection::notSetUp) setUp << presentation::appTitle(item);
    say(QStringLiteral("scenario: rail apps set up ") + setUp.join(QStringLiteral(", ")));

    co_await tap(shell ? shell->rail()->notificationsButton() : nullptr);
    QPointer<presentation::NotificationsPage> notifications;
    if (!co_await until([&] { return (notifications = visible<presentation::NotificationsPage>()) != nullptr; },
                        10000)) {
        say(QStringLiteral("scenario: no notifications page"));
        co_return;
    }
    if (!co_await pause(400)) co_return;
    snapshot(QStringLiteral("rail_notifications"));
    say(QStringLiteral("scenario: rail notifications shown"));
}

// A colleague's status as the direct conversation's header shows it: the
// status the test has the other user set arrives live, and is still there
// when the conversation is opened again after another one.
QCoro::Task<> watchStatus() {
    QPointer<conversation::MessagesPage> page = co_await openChat(QStringLiteral("Lee Moran"));
    if (!page) co_return;
    const QString wanted = QStringLiteral("Out for lunch");
    const auto subtitle = [&] { return page ? page->subtitleLabel()->text() : QString(); };
    say(QStringLiteral("scenario: waiting for a status, now ") + subtitle());
    if (!co_await until([&] { return subtitle().contains(wanted); }, 20000)) {
        say(QStringLiteral("scenario: status not shown: ") + subtitle());
        co_return;
    }
    snapshot(QStringLiteral("status_live"), page ? page->window() : nullptr);
    say(QStringLiteral("scenario: status shown ") + subtitle());
    // Another conversation in front while the status changes again.
    page = co_await openChat(QStringLiteral("Design crit"));
    if (!page || !co_await pause(400)) co_return;
    say(QStringLiteral("scenario: waiting elsewhere for a status"));
    if (!co_await pause(2000)) co_return;
    page = co_await openChat(QStringLiteral("Lee Moran"));
    if (!page) co_return;
    const QString later = QStringLiteral("Back at two");
    if (!co_await until([&] { return subtitle().contains(later); }, 10000)) {
        say(QStringLiteral("scenario: status not followed after reopening: ") + subtitle());
        co_return;
    }
    snapshot(QStringLiteral("status_reopened"), page ? page->window() : nullptr);
    say(QStringLiteral("scenario: status shown again ") + subtitle());
    // Cleared: the header keeps only the presence.
    if (!co_await until([&] { return !subtitle().contains(later); }, 20000)) {
        say(QStringLiteral("scenario: status not cleared: ") + subtitle());
        co_return;
    }
    say(QStringLiteral("scenario: status cleared, ") + subtitle());
}

// Incoming calls as a person meets them: each call the test has the other
// user make comes up on the incoming call page in the window, whatever the
// desktop's toasts do, and is declined from its button.
QCoro::Task<> answerRings(int calls) {
    if (!co_await until([] { return visible<presentation::DesktopShell>() != nullptr; }, 15000)) co_return;
    for (int n = 1; n <= calls; ++n) {
        say(QStringLiteral("scenario: waiting for call %1").arg(n));
        QPointer<live_kit::IncomingCallPage> page;
        if (!co_await until([&] { return (page = visible<live_kit::IncomingCallPage>()) != nullptr; }, 60000)) {
            say(QStringLiteral("scenario: no incoming call page"));
            co_return;
        }
        if (!co_await pause(500) || !page) co_return;
        snapshot(QStringLiteral("incoming_call"));
        say(QStringLiteral("scenario: call %1 on the page from %2, ring %3")
                .arg(n)
                .arg(page->titleLabel()->text(), page->ringPlaying() ? QStringLiteral("on") : QStringLiteral("off")));
        co_await tap(page ? page->declineButton() : nullptr);
        if (!co_await until([&] { return !page || !page->isVisible(); }, 10000)) {
            say(QStringLiteral("scenario: the page stayed"));
            co_return;
        }
        say(QStringLiteral("scenario: call %1 declined").arg(n));
    }
}

QCoro::Task<> useOffice() {
    // The office is the desktop shell's first section.
    co_await openSection(presentation::DesktopSection::office);
    QPointer<office::OfficePage> page;
    if (!co_await until(
            [&] {
                return (page = visible<office::OfficePage>()) && page->controller()->lobby.value() &&
                       !page->controller()->lobby.value()->offices.isEmpty();
            },
            15000)) {
        say(QStringLiteral("scenario: no office"));
        co_return;
    }
    if (!co_await pause(600) || !page) co_return;
    snapshot(QStringLiteral("office"));
    say(QStringLiteral("scenario: office shown %1 with %2 offices")
            .arg(page->controller()->officeTitle())
            .arg(page->controller()->lobby.value()->offices.size()));

    // A knock in front: the pop-up and its knocking hand.
    say(QStringLiteral("scenario: waiting for a knock"));
    QPointer<office::KnockPopup> popup;
    if (!co_await until(
            [&] {
                return (popup = qobject_cast<office::KnockPopup*>(office::OfficeKnocks::popup())) && popup->isVisible();
            },
            30000)) {
        say(QStringLiteral("scenario: no knock pop-up"));
        co_return;
    }
    const bool knocking = co_await until([&] { return popup && popup->handShift() > 2; }, 3000);
    snapshot(QStringLiteral("knock_popup"));
    say(QStringLiteral("scenario: knock pop-up %1%2")
            .arg(popup ? popup->title() : QString(), knocking ? QStringLiteral(", the hand knocks") : QString()));

    // Behind: the next knock comes as a toast, and the window shows again once it is answered.
    QPointer<QWidget> window = page ? page->window() : nullptr;
    if (window) window->hide();
    if (!co_await until([] { return shared::AppLifecycle::state() == shared::AppLifecycleState::hidden; }, 5000)) {
        say(QStringLiteral("scenario: still in front"));
        co_return;
    }
    say(QStringLiteral("scenario: hidden"));
    if (!co_await until([] { return office::OfficeKnocks::toastShown(); }, 30000)) {
        say(QStringLiteral("scenario: no toast"));
        co_return;
    }
    say(QStringLiteral("scenario: toast shown"));
    if (!co_await until([] { return !office::OfficeKnocks::currentKnock(); }, 30000)) co_return;
    if (window) window->show();
    say(QStringLiteral("scenario: knock answered"));
}

// A long history as a person reads it from the keyboard: the list takes the
// focus from a click, Home goes to the oldest message held and asks for the
// page before it, again and again until the newest messages went; Page Down,
// Up and Down move the view; End brings the newest message back.
QCoro::Task<> readLongHistory() {
    QPointer<conversation::MessagesPage> page = co_await openChat(QStringLiteral("Design crit"));
    if (!page) co_return;
    QPointer<shared::ChatWidget> list = page->chat();
    conversation::MessagesController* c = page->controller();
    const QString newest = c->rowStore.rows().last().id;
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, 40));
    if (!co_await until([&] { return list && list->hasFocus(); }, 5000)) {
        say(QStringLiteral("scenario: the list took no focus"));
        co_return;
    }
    int presses = 0;
    while (list && !c->rowStore.newerBeyond() && presses < 200) {
        const qsizetype before = c->rowStore.size();
        QTest::keyClick(list, Qt::Key_Home);
        ++presses;
        if (!co_await until([&] { return !list || c->rowStore.size() != before || c->rowStore.newerBeyond(); }, 10000))
            break;
    }
    if (!list || !c->rowStore.newerBeyond()) {
        say(QStringLiteral("scenario: the newest messages stayed"));
        co_return;
    }
    snapshot(QStringLiteral("long_oldest"));
    const QStringList top = list->visibleRowIds();
    QTest::keyClick(list, Qt::Key_PageDown);
    const QStringList paged = list->visibleRowIds();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    const bool moved = paged != top && list->visibleRowIds() == paged;
    say(QStringLiteral("scenario: long history paged %1 times, %2 rows held, newest held %3, keys moved %4")
            .arg(presses)
            .arg(c->rowStore.size())
            .arg(c->rowStore.contains(newest) ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(moved ? QStringLiteral("yes") : QStringLiteral("no")));
    QTest::keyClick(list, Qt::Key_End);
    if (!co_await until(
            [&] {
                return list && !c->rowStore.newerBeyond() && !c->isLoading.value() && c->rowStore.contains(newest) &&
                       list->visibleRowIds().contains(newest);
            },
            10000)) {
        say(QStringLiteral("scenario: End did not come back"));
        co_return;
    }
    if (!co_await pause(500) || !list) co_return;
    snapshot(QStringLiteral("long_newest"));
    say(QStringLiteral("scenario: newest again, %1 rows held").arg(c->rowStore.size()));
}

// The row of that title in the chat section's all tab, or -1.
int rowOf(conversation::ConversationsPage* page, const QString& title) {
    if (!page || !page->listOf(0)) return -1;
    const conversation::ConversationListModel* rows = page->listOf(0)->rows();
    for (int i = 0; i < rows->rowCount(); ++i)
        if (rows->at(i).title == title) return i;
    return -1;
}

qint64 unreadOf(conversation::ConversationsPage* page, const QString& title) {
    const int at = rowOf(page, title);
    return at < 0 ? -1 : page->listOf(0)->rows()->at(at).unreadCount;
}

// The all tab's badge as it is drawn (0 when it shows none).
int allTabBadge(conversation::ConversationsPage* page) {
    if (!page || page->tabWidgets().isEmpty()) return -1;
    return page->tabWidgets().first()->count().value_or(0);
}

// The chat section's list as a person watches it: the rows and badges, the
// other user's message moving its row up, the toast of a message written
// while the window is hidden; after a restart (`again`) only the rows.
QCoro::Task<> watchList(bool again) {
    co_await openSection(presentation::DesktopSection::chat);
    QPointer<conversation::ConversationsPage> page;
    if (!co_await until(
            [&] {
                page = visible<conversation::ConversationsPage>();
                return page && page->listOf(0) && page->listOf(0)->rows()->rowCount() > 0 &&
                       conversation::ConversationsController::unreadSummary().value().has_value() &&
                       !page->controller().isLoading.value();
            },
            20000)) {
        say(QStringLiteral("scenario: no conversations"));
        co_return;
    }
    if (!co_await pause(600) || !page) co_return;
    snapshot(again ? QStringLiteral("list_after_restart") : QStringLiteral("list"));
    QStringList rows;
    const conversation::ConversationListModel* model = page->listOf(0)->rows();
    for (int i = 0; i < model->rowCount(); ++i)
        rows << QStringLiteral("%1=%2").arg(model->at(i).title).arg(model->at(i).unreadCount);
    say(QStringLiteral("scenario: list shown %1 rows, all tab %2; %3")
            .arg(model->rowCount())
            .arg(allTabBadge(page))
            .arg(rows.join(u'|')));
    if (again) co_return;

    // The own presence as the rail's account dot shows it, once the live
    // calls are read: the group's huddle runs without the user.
    const auto anyLive = [] {
        const auto& calls = conversation::LiveCalls::byConversation().value();
        return std::any_of(calls.begin(), calls.end(), [](const auto& call) { return call.isLive(); });
    };
    co_await until(anyLive, 10000);
    say(QStringLiteral("scenario: own presence with a live call %1, in call %2")
            .arg(anyLive() ? QStringLiteral("yes") : QStringLiteral("no"),
                 presentation::workspaceSlots()->isInAnyCall(conversation::currentSsoId()) ? QStringLiteral("yes")
                                                                                           : QStringLiteral("no")));

    const QString target = QStringLiteral("Design crit");
    // Timed from here: the program has settled after its start, as a person looking at the list sees it.
    if (!co_await pause(1500) || !page) co_return;
    const qint64 unread = unreadOf(page, target);
    const int tab = allTabBadge(page);
    say(QStringLiteral("scenario: waiting for a message in %1 at row %2").arg(target).arg(rowOf(page, target)));
    // When each change was first seen (milliseconds since the epoch), for the test to time.
    qint64 rowAt = 0, badgeAt = 0, tabAt = 0;
    const auto seen = [](qint64& at, bool now) {
        if (now && !at) at = QDateTime::currentMSecsSinceEpoch();
        return now;
    };
    if (!co_await until(
            [&] {
                const bool top = seen(rowAt, rowOf(page, target) == 0);
                const bool badge = seen(badgeAt, unreadOf(page, target) > unread);
                const bool tabBadge = seen(tabAt, allTabBadge(page) != tab);
                return top && badge && tabBadge;
            },
            30000)) {
        say(QStringLiteral("scenario: the row stayed"));
        co_return;
    }
    say(QStringLiteral("scenario: moved to the top, badge %1 to %2, tab %3 to %4; seen at %5 %6 %7")
            .arg(unread)
            .arg(unreadOf(page, target))
            .arg(tab)
            .arg(allTabBadge(page))
            .arg(rowAt)
            .arg(badgeAt)
            .arg(tabAt));
    if (!co_await pause(500) || !page) co_return;
    snapshot(QStringLiteral("list_moved"));

    // Behind: the next message comes as a toast, and its click brings the
    // window forward with the conversation open beside the list.
    QPointer<QWidget> window = page->window();
    window->hide();
    if (!co_await until([] { return shared::AppLifecycle::state() == shared::AppLifecycleState::hidden; }, 5000)) {
        say(QStringLiteral("scenario: still in front"));
        co_return;
    }
    say(QStringLiteral("scenario: hidden"));
    QPointer<conversation::MessagesPage> chat;
    if (!co_await until(
            [&] {
                chat = visible<conversation::MessagesPage>();
                return window && window->isVisible() && chat && chat->controller()->conversation.value() &&
                       chat->_title() == target;
            },
            30000)) {
        say(QStringLiteral("scenario: the toast opened nothing"));
        co_return;
    }
    say(QStringLiteral("scenario: toast opened %1 in front").arg(target));
    if (!co_await until([&] { return unreadOf(page, target) == 0; }, 15000)) {
        say(QStringLiteral("scenario: still unread"));
        co_return;
    }
    if (!co_await pause(500)) co_return;
    snapshot(QStringLiteral("list_read"));
    say(QStringLiteral("scenario: read %1").arg(target));
}

// The settings dialog from the rail's account button: the language switch
// redraws the dialog; with "sign-out" its last row signs out.
QCoro::Task<> useSettings(bool signOutToo) {
    QPointer<presentation::DesktopShell> shell;
    if (!co_await until([&] { return (shell = visible<presentation::DesktopShell>()) != nullptr; }, 15000)) {
        say(QStringLiteral("scenario: no desktop shell"));
        co_return;
    }
    say(QStringLiteral("scenario: desktop shell"));
    co_await tap(shell->rail()->accountButton());
    QPointer<presentation::SuperSettingsPage> page;
    if (!co_await until([&] { return (page = visible<presentation::SuperSettingsPage>()) != nullptr; }, 10000)) {
        say(QStringLiteral("scenario: no settings"));
        co_return;
    }
    if (!co_await pause(400) || !page) co_return;
    snapshot(QStringLiteral("settings"));
    say(QStringLiteral("scenario: settings shown ") + page->shownName());
    if (!signOutToo) {
        co_await tap(page->row(shared::SettingType::changeLanguage));
        QPointer<shared::LanguageSheet> sheet;
        if (!co_await until([&] { return (sheet = visible<shared::LanguageSheet>()) != nullptr; }, 10000)) co_return;
        if (!co_await pause(400) || !sheet) co_return;
        const QString before = page ? page->subtitleOf(shared::SettingType::changeLanguage) : QString();
        co_await tap(sheet->rows().value(1));
        if (!co_await until([&] { return page && page->subtitleOf(shared::SettingType::changeLanguage) != before; },
                            10000))
            co_return;
        if (!co_await pause(400)) co_return;
        snapshot(QStringLiteral("settings_language"));
        say(QStringLiteral("scenario: language ") + shared::mainSuperAppController().currentLanguage + u' ' +
            (page ? page->subtitleOf(shared::SettingType::changeLanguage) : QString()));
        co_return;
    }
    co_await tap(page ? page->row(shared::SettingType::logout) : nullptr);
    QPointer<shared::ButtonWidget> confirm;
    if (!co_await until([&] { return (confirm = visible<shared::ButtonWidget>(QStringLiteral("confirmButton"))); },
                        5000)) {
        say(QStringLiteral("scenario: no sign-out question"));
        co_return;
    }
    if (!co_await pause(400)) co_return;
    co_await tap(confirm ? confirm->bouncing() : nullptr);
    if (!g_quit) say(QStringLiteral("scenario: signed out"));
}

// Reports each page once it has settled, and acts on it as the scenario
// asks, until the program quits.
QCoro::Task<> run() {
    QStringList words = qEnvironmentVariable("QUORVEL_TEST_SCENARIO").split(u' ', Qt::SkipEmptyParts);
    QString reported;
    while (!g_quit) {
        QString detail;
        QString page;
        co_await until([&] { return !(page = visiblePage(&detail)).isEmpty() && page != reported; }, INT_MAX);
        if (!co_await pause(700)) break;  // the page's first frames and fade
        // A fresh profile's first page shows while start-up still wires the
        // services, and takes no input until it has: a press before then is
        // dropped, so the page counts as settled once start-up is done.
        co_await until(startedUp, 60000);
        if (visiblePage(&detail) != page) continue;
        if (page == QLatin1String("workspace")) {
            // The name follows the stored user, which may still be loading.
            co_await until([&] { return visiblePage(&detail) != page || !detail.isEmpty(); }, 5000);
            if (g_quit) break;
        }
        reported = page;
        snapshot(page);
        say(QStringLiteral("page %1%2").arg(page, detail.isEmpty() ? QString() : u' ' + detail));
        const QString action = words.value(0);
        if (page == QLatin1String("onboarding") && action == QLatin1String("sign-in")) {
            co_await startFromOnboarding();
        } else if (page == QLatin1String("sign-in") && action == QLatin1String("sign-in") && words.size() >= 3) {
            const QStringList once = words;
            words = once.size() > 3 ? QStringList{once[3]} : QStringList{};
            co_await signIn(once[1], once[2]);
        } else if (page == QLatin1String("workspace") && action == QLatin1String("tasks")) {
            words.clear();
            co_await useTasks();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("crm")) {
            words.clear();
            co_await runner_scenarios::useCrm(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("crm-launcher")) {
            words.clear();
            co_await runner_scenarios::openCrmFromTheLauncher(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("hrm")) {
            words.clear();
            co_await runner_scenarios::useHrm(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("mail")) {
            words.clear();
            co_await runner_scenarios::useMail(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("smart-lists")) {
            words.clear();
            co_await useSmartLists();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("mail-none")) {
            words.clear();
            co_await runner_scenarios::openMailWithoutMailbox(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("mail-launcher")) {
            words.clear();
            co_await runner_scenarios::openMailFromTheLauncher(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("networking")) {
            words.clear();
            co_await runner_scenarios::openNetworkingFromTheLauncher(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("networking-again")) {
            words.clear();
            co_await runner_scenarios::reopenTheContactsTabFromTheStore(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("networking-settings")) {
            words.clear();
            co_await runner_scenarios::useRelationshipSettings(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("networking-profile-card")) {
            words.clear();
            co_await runner_scenarios::shareTheProfileCard(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("mail-read")) {
            words.clear();
            co_await runner_scenarios::readAndReplyMail(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("calendar")) {
            words.clear();
            co_await useCalendar();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("chat")) {
            words.clear();
            co_await useChat();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("window-drop")) {
            words.clear();
            co_await runner_scenarios::dropOnChatWindow(
                co_await openChat(QStringLiteral("Lee Moran")),
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("crit")) {
            words.clear();
            co_await useCrit();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("call")) {
            words.clear();
            co_await useCall();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("office")) {
            words.clear();
            co_await useOffice();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("relogin")) {
            // Signs out, then in again with the same words, then waits for a live message.
            const QStringList first = QStringList(qEnvironmentVariable("QUORVEL_TEST_SCENARIO").split(u' '));
            words = {first.value(0), first.value(1), first.value(2), QStringLiteral("relogin-live")};
            co_await signOut();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("relogin-live")) {
            words.clear();
            co_await awaitLiveReply();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("rail")) {
            words.clear();
            co_await walkRail();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("status")) {
            words.clear();
            co_await watchStatus();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("ring")) {
            words.clear();
            co_await answerRings(2);
        } else if (page == QLatin1String("workspace") && action == QLatin1String("list")) {
            words.clear();
            co_await watchList(false);
        } else if (page == QLatin1String("workspace") && action == QLatin1String("long")) {
            words.clear();
            co_await readLongHistory();
        } else if (page == QLatin1String("workspace") && action == QLatin1String("list-again")) {
            words.clear();
            co_await watchList(true);
        } else if (page == QLatin1String("workspace") && action == QLatin1String("keys")) {
            words.clear();
            co_await runner_scenarios::useKeysAndSizes(
                {[](const QString& line) { say(line); },
                 [](std::function<bool()> ready, int ms) { return until(std::move(ready), ms); }});
        } else if (page == QLatin1String("workspace") && action == QLatin1String("settings")) {
            words.clear();
            co_await useSettings(false);
        } else if (page == QLatin1String("workspace") && action == QLatin1String("settings-sign-out")) {
            words.clear();
            co_await useSettings(true);
        } else if (page == QLatin1String("workspace") && action == QLatin1String("sign-out")) {
            words.clear();
            co_await signOut();
        }
    }
    say(QStringLiteral("scenario: ended"));
}

// Runs once the library is loaded; the pages appear after the entry has run.
const bool g_scheduled = [] {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { common::detach(run(), QStringLiteral("the sign-in scenario")); });
    return true;
}();

}  // namespace
