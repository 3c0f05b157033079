#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "common/service_locator.h"
#include "common/stream.h"
#include "presentation/shell/desktop_rail.h"
#include "presentation/shell/dock_badge.h"
#include "presentation/shell/pane_stack.h"
#include "presentation/tasks/task_view_item.h"

namespace presentation {

class DesktopTasksPage;

// The places of the workspace that other screens fill: the conversation
// list and the chat screen of the shell's chat pane, the mail and CRM panes.
// Empty, the pane shows the translated "coming_soon". The wiring fills the
// one its service locator holds (workspaceSlots); the shell reads them.
struct WorkspaceSlots {
    // The conversation list; `openConversation` opens one in the chat pane.
    std::function<QWidget*(QWidget* parent, std::function<void(const QString&)> openConversation)> conversationList;
    // The chat screen of a conversation, or of a new chat with an agent
    // (an empty conversation id and the agent's id).
    std::function<QWidget*(QWidget* parent, const QString& conversationId, const std::optional<QString>& agentId)>
        chatScreen;
    // Whether the user is in a call now (the account button's red dot).
    std::function<bool(const QString& ssoId)> isInAnyCall;
    // The pane builders of the stack's built-in pages (tests replace the office).
    std::function<QWidget*(QWidget* parent)> officePane;
    // The mail section's pane; without it the mail tile answers "coming_soon".
    std::function<QWidget*(QWidget* parent)> mailPane;
    // The CRM section's pane, built at its first selection and kept; without
    // it the section shows the sample day view.
    std::function<QWidget*(QWidget* parent)> crmPane;
};

// The workspace slots of `locator`'s wiring, made empty at the first ask.
std::shared_ptr<WorkspaceSlots> workspaceSlots(common::ServiceLocator& locator = common::ServiceLocator::instance());

// The body of the main window on a desktop layout: the rail of sections at
// the left and a stack of eight section panes of which one shows. It opens
// chats, tasks and new agent chats in the right pane, opens the chat of a
// clicked chat toast, and publishes the unread count for the taskbar.
class DesktopShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = 8;

    // The panes that other screens fill come from `workspace`, read as they are built.
    DesktopShell(bool chatEnabled, std::shared_ptr<const WorkspaceSlots> workspace, QWidget* parent = nullptr);
    ~DesktopShell() override;

    // The input changed: without the chat application the chat section
    // becomes the office and the chat selection goes.
    void setChatEnabled(bool chatEnabled);

    DesktopSection storedSection() const { return m_section; }
    DesktopSection effectiveSection() const;
    std::optional<QString> selectedConversation() const { return m_conversation; }
    std::optional<QString> newAgentChat() const { return m_agentChat; }
    int newAgentChatCount() const { return m_agentChatCount; }
    bool crmVisited() const { return m_crmVisited; }
    // The key of the chat screen on the right of the chat pane:
    // "new_agent_chat_<n>", the conversation id, or empty for the placeholder.
    QString chatScreenKey() const;

    void select(DesktopSection section);
    void openChat(const QString& conversationId);
    void openTaskElsewhere(const TaskRow& task);
    // The tasks section showing a smart list or a project list: the place of
    // the phone's list pages.
    void openTaskList(std::optional<TaskSmartList> smartList, std::optional<qint64> projectId);
    void startAgentChat(const QString& agentId);

    DesktopRail* rail() const { return m_rail; }
    PaneStack* stack() const { return m_stack; }
    // The taskbar badge this shell publishes to; shared so that it can be
    // read after the shell went (it publishes 0 as it goes).
    std::shared_ptr<const DockBadge> dockBadge() const { return m_dockBadge; }
    // The content of a slot now; null for an empty box.
    QWidget* paneAt(int slot) const;
    QWidget* chatScreen() const { return m_chatScreen; }
    // Builds the hidden panes now rather than after the first frame.
    void buildHiddenPanes() { ensurePanes(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void ensurePanes();
    void updateDockBadge();
    void updateAccount();
    QWidget* slotBox(int slot) const;
    void setPane(int slot, QWidget* pane);
    void refreshChatPane();
    QWidget* agentPanel(const QString& agentId, std::function<void()> onClose);

    std::shared_ptr<const WorkspaceSlots> m_slots;
    bool m_chat = false;
    DesktopSection m_section = DesktopSection::office;
    std::optional<QString> m_conversation;
    std::optional<QString> m_agentChat;
    int m_agentChatCount = 0;
    bool m_crmVisited = false;
    TaskRow m_task;
    bool m_ownsTaskController = false;
    bool m_panesBuilt = false;
    bool m_panesQueued = false;
    DesktopRail* m_rail = nullptr;
    PaneStack* m_stack = nullptr;
    QWidget* m_chatRight = nullptr;
    QWidget* m_chatScreen = nullptr;
    QString m_chatScreenKey;
    QPointer<DesktopTasksPage> m_tasksPage;
    common::Subscription m_summary;
    common::Subscription m_taps;
    std::function<void(const QString&)> m_startChat;
    std::shared_ptr<DockBadge> m_dockBadge = std::make_shared<DockBadge>();
};

}  // namespace presentation
