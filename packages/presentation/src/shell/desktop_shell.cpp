/*
 * Holds the desktop's main view together: the rail beside a stack with one slot per section. What
 * the user is looking at lives in a few members (section, conversation, agent chat, task); the
 * methods that open something change these and then call refresh(), which builds or drops panes to
 * match, shows the right one and updates the rail. User rights and unread counts reach the view
 * through listeners that call refresh() as well. The office pane is built at once and the hidden
 * ones after the first paint, apart from the CRM, which also waits for a first visit.
 */
#include "presentation/shell/desktop_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/list/chat_toasts.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/services/registered.h"
#include "office/controllers/office_controller.h"
#include "office/pages/office_page.h"
#include "presentation/account/main_app_router.h"
#include "presentation/activity/activity_page.h"
#include "presentation/calendar/calendar_page.h"
#include "presentation/home/super_home_page.h"
#include "presentation/shell/agent_details_page.h"
#include "presentation/shell/agent_directory.h"
#include "presentation/shell/desktop_home_page.h"
#include "presentation/shell/empty_state.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/desktop_tasks_page.h"
#include "presentation/tasks/task_controller.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace presentation {

using namespace shared;
using conversation::ConversationAgentHooks;
using conversation::ConversationsController;

namespace desktop_shell_parts {

// Looked up on every call and null while no controller is registered, so callers have to test the
// result.
CurrentUserController* currentUsers() {
    return Controllers::isRegistered<CurrentUserController>() ? &Controllers::find<CurrentUserController>() : nullptr;
}

// Takes one of the controller's rights checks as a member pointer. Without a controller the answer
// is false, so the sections that need a right stay closed until the user is known.
bool userHas(bool (CurrentUserController::*has)() const) {
    const CurrentUserController* u = currentUsers();
    return u && (u->*has)();
}

// The product's public web site, opened by the rail's help button.
QString website() {
    // An unset variable and an empty one both read as an empty string, and both lead to the
    // built-in address.
    const QString configured = qEnvironmentVariable("QUORVEL_WEBSITE_URL");
    return configured.isEmpty() ? QStringLiteral("https://quorvel.com/") : configured;
}

// Opens the web site; where the desktop has no browser to open it with, a
// snack bar says so and names the address.
QCoro::Task<> openWebsite(QWidget* context) {
    // The widget may be destroyed while the launch is awaited; the guard then turns null and the
    // coroutine ends without touching it.
    const QPointer<QWidget> guard(context);
    const QString address = website();
    // Strict mode makes a malformed address invalid where the default mode would try to repair it.
    // An invalid or disallowed address skips the launch and goes straight to the snack bar.
    const QUrl url(address, QUrl::StrictMode);
    bool opened = false;
    if (url.isValid() && UrlLauncherUtils::isAllowed(url))
        opened = co_await UrlLauncherUtils::launcher().launch(url, shared::LaunchMode::externalApplication);
    if (opened || !guard) co_return;
    AppRouter::showSnackBar(guard, shared::tr(QStringLiteral("help_no_browser"), {address}), true);
}

// The chat pane's right side while no conversation is picked.
QWidget* pickConversationPane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("pickConversation"));
    pane->setAttribute(Qt::WA_StyledBackground);
    // The rule selects the pane by its object name, so the background is not given to the label
    // inside as well.
    pane->setStyleSheet(
        QStringLiteral("#pickConversation{background:%1;}").arg(cssColor(AppColors::workspace.warmGround)));
    auto* column = new QVBoxLayout(pane);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    column->addWidget(AppIcons::chatBlob({.color = QColor::fromRgba(0xFFB5BCC5), .width = 40}).widget(pane), 0,
                      Qt::AlignHCenter);
    auto* text = new QLabel(pane);
    TextStyles::medium.builder(14, QColor::fromRgba(0xFF5B6470)).applyTo(text);
    onLanguage(text, [text] { text->setText(shared::tr(QStringLiteral("desktop_pick_conversation"))); });
    column->addWidget(text, 0, Qt::AlignHCenter);
    return pane;
}

}  // namespace desktop_shell_parts

std::shared_ptr<WorkspaceSlots> workspaceSlots(common::ServiceLocator& locator) {
    return common::wiringState<WorkspaceSlots>(locator);
}

// The workspace pointer must not be null, as it is used without a test; its single entries may be
// empty and then have a fallback. The order matters: the task controller, rail and stack have to
// exist before the first pane is set, and the closing refresh() needs all of them.
DesktopShell::DesktopShell(bool chatEnabled, std::shared_ptr<const WorkspaceSlots> workspace, QWidget* parent)
    : QWidget(parent), m_slots(std::move(workspace)), m_chat(chatEnabled) {
    using namespace desktop_shell_parts;
    setObjectName(QStringLiteral("desktopShell"));
    // The shell paints every pixel of its rectangle (paintEvent), so the window
    // under it need not fill that rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // 1. The tasks pages find their controller in the registry.
    if (!Controllers::isRegistered<TaskController>()) {
        Controllers::put(std::make_unique<TaskController>());
        // Remembered so that the destructor removes the controller only when this shell put it
        // there; one that was registered earlier stays.
        m_ownsTaskController = true;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new DesktopRail(
        {.onSelect = [this](DesktopSection s) { select(s); },
         .onNotifications =
             [] { common::detach(MainAppRouter::openNotificationsPage(), QStringLiteral("open the notifications")); },
         .onHelp = [this] { common::detach(openWebsite(this), QStringLiteral("open the web site")); },
         .onAccount =
             [] { common::detach(MainAppRouter::openSuperSettingsPage(), QStringLiteral("open the settings")); }},
        this);
    row->addWidget(m_rail);
    m_stack = new PaneStack(this);
    // Each slot is an empty box that stays in the stack for good. Pages come and go inside their
    // box, so a missing or replaced page never shifts the index of another.
    for (int i = 0; i < kSlots; ++i) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_stack->addWidget(box);
    }
    row->addWidget(m_stack, 1);
    // The office is the first pane; the others follow after the first frame (event()).
    setPane(0, m_slots->officePane ? m_slots->officePane(slotBox(0)) : new office::OfficePage(true, 0));

    // 2. The taskbar badge follows the unread summary.
    m_summary = ConversationsController::unreadSummary().listen(
        [this](const auto&) {
            // The window's badge and the rail's chat badge are separate: this call sets the first,
            // refresh() the second.
            updateDockBadge();
            refresh();
        },
        this);
    updateDockBadge();
    // 3. A clicked chat toast brings the window forward with that chat.
    m_taps = conversation::DesktopMessageNotifications::taps().listen(
        [this](const QString& conversationId) {
            // The window comes forward even when chat is off; openChat() then returns without
            // changing anything.
            DesktopWindows::showMain();
            openChat(conversationId);
        },
        this);
    // 4. and 5. New agent chats open in the chat pane; agent details as a panel.
    m_startChat = [self = QPointer(this)](const QString& agentId) {
        // The callback is handed to code outside the shell. Should a copy be called after the
        // shell is gone, the guarded pointer is null and nothing happens.
        if (self) self->startAgentChat(agentId);
    };
    connectAgentDirectory(m_startChat, this);
    installAgentPanel(
        [self = QPointer(this)](const QString& agentId, std::function<void()> onClose) -> QWidget* {
            return self ? self->agentPanel(agentId, std::move(onClose)) : nullptr;
        },
        this);

    // These bindings are made once, here, so the user controller has to be registered before the
    // shell is built. Changed applications can add or remove panes and tiles, while the user and
    // workspace name only touch the account button.
    if (CurrentUserController* u = currentUsers()) {
        shared::bind<QList<super_domain::ApplicationEntity>>(u->applications, this, [this](const auto&) { refresh(); });
        shared::bind<std::optional<super_domain::CurrentUserEntity>>(u->currentUser, this,
                                                                     [this](const auto&) { updateAccount(); });
        shared::bind<std::optional<QString>>(u->workspaceName, this, [this](const auto&) { updateAccount(); });
    }
    // Run directly as well, so the account button and panes are filled even when there is no user
    // controller to bind to.
    updateAccount();
    refresh();
}

DesktopShell::~DesktopShell() {
    // The listeners are dropped before the panes, so that no late change calls refresh() on a
    // shell that is being taken down.
    m_summary = {};
    // The chat's agent actions go back to their defaults when they are still this shell's.
    releaseAgentHooks(this);
    m_taps = {};
    // Clears the count, which would otherwise stay on the taskbar after the shell is gone.
    m_dockBadge->set(0);
    // The pages go before the controller they read.
    for (int i = 0; i < kSlots; ++i) setPane(i, nullptr);
    if (m_ownsTaskController) Controllers::remove<TaskController>();
}

QWidget* DesktopShell::slotBox(int slot) const { return m_stack->widget(slot); }

// The box's layout is the only record of which page a slot holds, and it holds at most one. An
// empty slot gives null, which refresh() reads as "still to be built".
QWidget* DesktopShell::paneAt(int slot) const {
    QLayout* layout = slotBox(slot)->layout();
    return layout->count() ? layout->itemAt(0)->widget() : nullptr;
}

// Puts a page into a slot or, with null, empties it. The old page is deleted at once, which also
// takes it out of the layout, so the pane passed in must not be the one already there.
void DesktopShell::setPane(int slot, QWidget* pane) {
    if (QWidget* old = paneAt(slot)) delete old;
    // The chat pointers refer to children of the page just deleted, so they are cleared with it.
    // This is done only for null: refreshChatPane() sets m_chatRight before it hands over a new
    // pane, and that value has to survive. The tasks page pointer below follows the same rule.
    if (slot == 1 && !pane) {
        m_chatRight = nullptr;
        m_chatScreen = nullptr;
        m_chatScreenKey.clear();
    }
    if (slot == 3 && !pane) m_tasksPage = nullptr;
    if (!pane) return;
    // The layout gives the page its box as parent, so pages made without a parent are owned from
    // here on.
    slotBox(slot)->layout()->addWidget(pane);
    m_stack->deferPolish(slot);
}

// Works out what to show without changing m_section. If the CRM is chosen and the right to it goes
// away, the office is shown; when the right returns, the next refresh() brings the CRM back.
DesktopSection DesktopShell::effectiveSection() const {
    using namespace desktop_shell_parts;
    if (m_section == DesktopSection::crm && !userHas(&CurrentUserController::hasCrmApp)) return DesktopSection::office;
    if (m_section == DesktopSection::tasks && !userHas(&CurrentUserController::hasTmsApp))
        return DesktopSection::office;
    return m_section;
}

void DesktopShell::select(DesktopSection section) {
    // Without the mail pane the tile answers and keeps the section.
    if (section == DesktopSection::mail && !m_slots->mailPane) {
        AppRouter::showSnackBar(this, QStringLiteral("coming_soon"));
        return;
    }
    m_section = section;
    // Set before refresh(), which builds the CRM pane only once this is true.
    if (section == DesktopSection::crm) m_crmVisited = true;
    refresh();
}

void DesktopShell::openChat(const QString& conversationId) {
    if (!m_chat) return;
    m_conversation = conversationId;
    // An agent chat takes precedence over a conversation in refreshChatPane(), so it has to be
    // cleared or it would stay on screen.
    m_agentChat.reset();
    m_section = DesktopSection::chat;
    refresh();
}

// Without the tasks right there is no tasks pane to show, so the task opens on a page of its own
// and the section stays as it is.
void DesktopShell::openTaskElsewhere(const TaskRow& task) {
    using namespace desktop_shell_parts;
    if (!userHas(&CurrentUserController::hasTmsApp)) {
        common::detach(MainAppRouter::openTaskDetailPage(task), QStringLiteral("open the task"));
        return;
    }
    // Stored for a tasks page that does not exist yet: refresh() builds it with this task. A page
    // that is already there is told directly.
    m_task = task;
    m_section = DesktopSection::tasks;
    if (m_tasksPage) m_tasksPage->setOpenTask(task);
    refresh();
}

void DesktopShell::openTaskList(std::optional<TaskSmartList> smartList, std::optional<qint64> projectId) {
    using namespace desktop_shell_parts;
    if (!userHas(&CurrentUserController::hasTmsApp)) return;
    m_section = DesktopSection::tasks;
    // Comes before the page is used, because a tasks pane that was not built yet is made by this
    // call.
    refresh();
    if (!m_tasksPage) return;
    // The project goes first. The smart list is used when no project is given or when
    // showProject() returns false.
    if (projectId && m_tasksPage->showProject(*projectId)) return;
    if (smartList) m_tasksPage->showSmartList(*smartList);
}

// Does nothing while the shell is not visible or chat is off.
void DesktopShell::startAgentChat(const QString& agentId) {
    if (!isVisible() || !m_chat) return;
    m_agentChat = agentId;
    // The count becomes part of the screen's key, so starting a second chat with the same agent
    // gives a new key and with it a fresh screen.
    ++m_agentChatCount;
    m_conversation.reset();
    m_section = DesktopSection::chat;
    refresh();
}

void DesktopShell::setChatEnabled(bool chatEnabled) {
    if (chatEnabled != m_chat) {
        m_chat = chatEnabled;
        // The office lives on the chat service: a shell built before the
        // applications came reads its lobby again once the chat is there,
        // unless a load is on its way (it waits for the chat's token) or done.
        if (m_chat)
            if (office::OfficeController* office = office::OfficeController::found();
                office && !office->loading.value() && !office->lobby.value())
                common::detach(office->load(), QStringLiteral("load the office"));
        if (!m_chat) {
            // With chat off its pane is deleted, so a user who was in it is moved to the office,
            // and the open conversation is forgotten: turning chat on again starts with none
            // picked.
            if (m_section == DesktopSection::chat) m_section = DesktopSection::office;
            m_conversation.reset();
            m_agentChat.reset();
        }
        // The slot may be empty or hold a CRM pane supplied by the workspace. The cast gives null
        // in both cases, and only the built-in home page is told.
        if (auto* home = qobject_cast<DesktopHomePage*>(paneAt(6))) home->setChatEnabled(m_chat);
        refresh();
    }
    updateDockBadge();
}

// Falls to 0 when chat is off or no summary has arrived yet, so an old count does not remain on
// the taskbar.
void DesktopShell::updateDockBadge() {
    const auto& summary = ConversationsController::unreadSummary().value();
    m_dockBadge->set(m_chat && summary ? summary->total.totalUnread : 0);
}

// Gathers all the account button shows. Without a user the initials and photo are empty and the
// call state is false, which also clears what an earlier user left there.
void DesktopShell::updateAccount() {
    using namespace desktop_shell_parts;
    const CurrentUserController* u = currentUsers();
    const auto user = u ? u->currentUser.value() : std::nullopt;
    QString photo;
    if (user && !user->photo.file.isEmpty()) photo = user->photo.file;
    // The call check is optional and needs the user's id; when either is missing the dot shows
    // "not in a call". The state is read at this moment and kept until the next call of this
    // method.
    const bool inCall = user && user->ssoId && m_slots->isInAnyCall && m_slots->isInAnyCall(*user->ssoId);
    m_rail->accountButton()->setUser(user ? AccountButton::initials(user->firstName, user->lastName) : QString(), photo,
                                     inCall);
    m_rail->accountButton()->setWorkspace(u && u->workspaceName.value() ? *u->workspaceName.value() : QString());
}

bool DesktopShell::event(QEvent* event) {
    // The hidden panes are built once the first frame is painted: a timer
    // started when the shell is made would fire before the window system
    // asks for that frame.
    if (event->type() == QEvent::Paint && !m_panesBuilt && !m_panesQueued) {
        // Further paints can arrive before the timer fires, and this flag keeps them from starting
        // more timers. The timer is tied to the shell, so it does not fire after the shell is
        // destroyed.
        m_panesQueued = true;
        QTimer::singleShot(0, this, [this] { ensurePanes(); });
    }
    return QWidget::event(event);
}

void DesktopShell::paintEvent(QPaintEvent*) {
    // White under the panes, painted: a style sheet here would style every widget inside.
    QPainter(this).fillRect(rect(), Qt::white);
}

// The flag makes refresh() treat every slot as wanted, not just the one shown, so this single call
// builds the remaining panes.
void DesktopShell::ensurePanes() {
    m_panesBuilt = true;
    refresh();
}

QString DesktopShell::chatScreenKey() const { return m_chatScreenKey; }

// Works in two stages. The frame, with the list on one side and an empty area on the other, is
// built once; after that only the screen in that area is exchanged, and only when its key changes.
// The list is left alone when another conversation is picked.
void DesktopShell::refreshChatPane() {
    using namespace desktop_shell_parts;
    if (!m_chat) {
        setPane(1, nullptr);
        return;
    }
    if (!paneAt(1)) {
        auto* pane = new QWidget;
        auto* row = new QHBoxLayout(pane);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* list = new QWidget(pane);
        list->setObjectName(QStringLiteral("chatListPane"));
        list->setAttribute(Qt::WA_StyledBackground);
        list->setStyleSheet(QStringLiteral("#chatListPane{background:white;border-right:1px solid %1;}")
                                .arg(cssColor(AppColors::neutral.border)));
        list->setFixedWidth(qRound(units::h(380)));
        auto* listLayout = new QVBoxLayout(list);
        // Keeps the list off the 1 px border on the right that the style sheet draws.
        listLayout->setContentsMargins(0, 0, 1, 0);
        listLayout->addWidget(m_slots->conversationList
                                  ? m_slots->conversationList(list,
                                                              [self = QPointer(this)](const QString& id) {
                                                                  if (!self) return;
                                                                  // A pick from the list only stores the choice and
                                                                  // refreshes. The section needs no change, since the
                                                                  // list is itself part of the chat pane.
                                                                  self->m_conversation = id;
                                                                  self->m_agentChat.reset();
                                                                  self->refresh();
                                                              })
                                  : comingSoonPane(list));
        row->addWidget(list);
        m_chatRight = new QWidget(pane);
        auto* right = new QVBoxLayout(m_chatRight);
        right->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_chatRight, 1);
        setPane(1, pane);
    }
    // Names the screen that should be open: "new_agent_chat_2" for the second agent chat, the
    // conversation's id for a conversation, empty for neither. Without the squad right an agent
    // chat is passed over and the conversation, if there is one, is used.
    QString key;
    if (userHas(&CurrentUserController::hasSquadApp) && m_agentChat)
        key = QStringLiteral("new_agent_chat_%1").arg(m_agentChatCount);
    else if (m_conversation)
        key = *m_conversation;
    // refresh() runs for every unread change, so an unchanged key must leave the open screen and
    // what the user has in it untouched. The second test is for a newly built frame: its key is
    // empty and so is the wanted one, yet there is no screen.
    if (key == m_chatScreenKey && m_chatScreen) return;
    delete m_chatScreen;
    m_chatScreenKey = key;
    if (key.isEmpty()) {
        m_chatScreen = pickConversationPane(m_chatRight);
    } else if (m_slots->chatScreen) {
        // The key decides what the screen is given. An agent chat gets an empty conversation id
        // and the agent's id; a conversation gets its own id and no agent.
        const bool agent = key.startsWith(QStringLiteral("new_agent_chat_"));
        m_chatScreen = m_slots->chatScreen(m_chatRight, agent ? QString() : key, agent ? m_agentChat : std::nullopt);
    } else {
        m_chatScreen = comingSoonPane(m_chatRight);
    }
    m_chatScreen->setProperty("chatScreenKey", key);
    m_chatRight->layout()->addWidget(m_chatScreen);
}

// Brings panes, stack and rail in line with the current state. It can be called after any change,
// since it builds only what is missing. Slot numbers are the integer values of DesktopSection, so
// reordering that enum means renumbering the slots here and in the other methods.
void DesktopShell::refresh() {
    using namespace desktop_shell_parts;
    const bool tasks = userHas(&CurrentUserController::hasTmsApp);
    const bool crm = userHas(&CurrentUserController::hasCrmApp);
    const DesktopSection effective = effectiveSection();
    // The shown pane is always built; the hidden ones once the first frame is out.
    const auto wanted = [&](int slot) { return m_panesBuilt || slot == int(effective); };
    if (wanted(1)) refreshChatPane();
    if (wanted(2) && !paneAt(2)) setPane(2, new ActivityPage);
    if (wanted(3)) {
        if (tasks && !m_tasksPage) {
            // Built with the task stored by openTaskElsewhere(), if there is one. The callback
            // keeps that task up to date, so a page built again later opens with the last one
            // picked.
            m_tasksPage = new DesktopTasksPage(m_task, [self = QPointer(this)](const TaskRow& task) {
                if (!self) return;
                self->m_task = task;
                if (self->m_tasksPage) self->m_tasksPage->setOpenTask(task);
            });
            setPane(3, m_tasksPage);
        } else if (!tasks) {
            // Losing the right deletes the page, and setPane() clears m_tasksPage, so the page is
            // built anew if the right returns.
            setPane(3, nullptr);
        }
    }
    if (wanted(4) && !paneAt(4)) setPane(4, new CalendarPage);
    if (wanted(5) && !paneAt(5))
        setPane(5, m_slots->mailPane ? m_slots->mailPane(slotBox(5)) : comingSoonPane(nullptr));
    if (wanted(6)) {
        // The workspace's own CRM pane goes before the built-in home page. Both need the right and
        // a first visit. The visit is remembered when the right is lost, so the pane returns with
        // the right.
        if (crm && m_crmVisited && !paneAt(6) && m_slots->crmPane) {
            setPane(6, m_slots->crmPane(slotBox(6)));
        } else if (crm && m_crmVisited && !paneAt(6)) {
            // The callbacks hold a plain pointer to the shell, as the page sits in the shell's
            // stack and is deleted in its destructor at the latest.
            setPane(6, new DesktopHomePage({.chatEnabled = m_chat,
                                            .onOpenTask = [this](const TaskRow& t) { openTaskElsewhere(t); },
                                            .onOpenChat = [this](const QString& id) { openChat(id); },
                                            .onOpenCalendar = [this] { select(DesktopSection::calendar); }}));
        } else if (!crm) {
            setPane(6, nullptr);
        }
    }
    if (wanted(7) && !paneAt(7))
        setPane(7, new SuperHomePage({.onOpenChat = [this] { select(DesktopSection::chat); },
                                      .onOpenTasks = [this] { select(DesktopSection::tasks); },
                                      .desktop = true}));
    // Comes after the building above, so the slot has been filled before it is shown.
    m_stack->setCurrentIndex(int(effective));
    // This count includes meetings, whereas the taskbar badge uses the summary's total, so the two
    // can differ. It is 0 until a summary has arrived.
    const qint64 badge = ConversationsController::unreadSummary().value()
                             ? ConversationsController::unreadWithMeetings().value_or(0)
                             : 0;
    // Gets the effective section, so the marked tile matches the pane shown even when the chosen
    // section is not available.
    m_rail->update(effective, m_chat, badge, tasks, crm);
}

// No parent is given here; the panel goes to the code that asked for it through
// installAgentPanel(). As it does not live in the shell's stack, its start button holds a guarded
// pointer to the shell.
QWidget* DesktopShell::agentPanel(const QString& agentId, std::function<void()> onClose) {
    return new AgentDetailsPage(
        {.agentId = agentId, .onClose = std::move(onClose), .onStartChat = [self = QPointer(this), agentId] {
             if (self) self->startAgentChat(agentId);
         }});
}

}  // namespace presentation
