#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include "common/service_locator.h"
#include "common/stream.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation_screens/pages/messages/messages_page_texts.h"
#include "conversation_screens/widgets/voice_note_views.h"
#include "shared/screens/base_state.h"
#include "shared/widgets/chat/chat_widget.h"

class QLabel;
class QMenu;
class QVBoxLayout;

namespace shared {
class DesktopComposerWidget;
class VoiceTextInputBuilder;
}  // namespace shared

namespace conversation {

class WindowDropTarget;
class ChatCardStates;
class VoiceNoteRows;
enum class AttachmentOption;

// The parameters of one messages page.
struct MessagesPageParams {
    QString conversationId;           // "" for a new agent chat
    std::optional<QString> agentId;   // a new chat with this agent
    std::optional<qint64> threadSeq;  // the thread of this post
    std::optional<qint64> focusSeq;   // a message to focus once loaded
    bool embedded = false;            // desktop layout (pane or own window)
};

// What other parts of the program put into the page: the pieces of the
// message actions, the pinned bar and the composer's accessories, and the
// screens the header opens (chat info, inviting members, calls, meetings).
// Each may be missing: its control is then hidden, dimmed or does nothing.
// They are installed in the slots of the service locator's wiring (`of`),
// which a page takes at its construction; a reset locator has none.
struct MessagesPageSlots {
    // The message actions handed to the chat list.
    std::function<void(QWidget* page, MessagesController&, const shared::ChatRow&, QPoint)> onMessageMenu;
    std::function<QWidget*(QWidget* page, MessagesController&, const shared::ChatRow&)> hoverToolbar;
    std::function<void(QWidget* page, MessagesController&, const shared::ChatRow&, const shared::MessageReaction&)>
        onReactionTap;
    // The views of the AI agent's rows, over the page's card states.
    std::function<std::optional<shared::ChatElement>(QWidget* page, MessagesController&, ChatCardStates&,
                                                     const shared::ChatRow&, qreal width)>
        agentRow;
    // The pinned messages bar of a conversation (not in threads).
    std::function<QWidget*(QWidget* page, MessagesController&)> pinnedBar;
    // The live-call banner of a conversation.
    std::function<QWidget*(const QString& conversationId, const QString& title)> liveCallBanner;
    // The profile panel beside the chat on the desktop, given the header's
    // presence line and its colour (none: the panel's grey).
    std::function<QWidget*(const QString& conversationId, std::function<void()> close,
                           const std::optional<QString>& subtitle, const std::optional<QColor>& color)>
        profilePanel;
    // Accessories of the composer: the mention suggestions, the typing line,
    // a reply or edit preview, the pending documents. Missing ones fall back
    // to plain lines of the page's own.
    std::function<QWidget*(const QList<MentionSuggestion>&, std::function<void(const MentionSuggestion&)> pick)>
        mentionSuggestions;
    std::function<QWidget*(const QString& text)> typingIndicator;
    std::function<QWidget*(const QString& title, const QString& preview, std::function<void()> cancel)> replyPreview;
    std::function<QWidget*(const QList<PendingDocument>&, std::function<void(const QString& id)> remove)> documents;
    // Screens the header opens.
    std::function<void(QWidget* context, const QString& conversationId)> openChatInfoPage;
    // By default the conversation router's invite screen.
    std::function<void(QWidget* context, const QString& conversationId, const QSet<QString>& memberIds,
                       bool startsNewGroup)>
        openInviteMembersPage = &MessagesPageSlots::inviteThroughRouter;
    std::function<bool(const QString& conversationId)> hasJoinableCall;
    std::function<void(QWidget* context, const QString& title, const QString& conversationId)> openNewMeetingSheet;

    // The slots of `locator`'s wiring, made with the defaults at the first ask.
    static std::shared_ptr<MessagesPageSlots> of(common::ServiceLocator& locator = common::ServiceLocator::instance());
    static void inviteThroughRouter(QWidget* context, const QString& conversationId, const QSet<QString>& memberIds,
                                    bool startsNewGroup);
};

// The screen of one open conversation, of the thread of one channel post,
// or of a new chat with an AI agent, in the phone layout (a pushed page) or
// the desktop layout (the workspace's pane or a chat's own window). It owns
// one MessagesController, registered under "<conversation id>:<identity>",
// and lays out the header, the banners, the chat list and the composer,
// which all follow the controller's observables in place.
class MessagesPage : public QWidget, public shared::BaseState<MessagesController> {
    Q_OBJECT
public:
    explicit MessagesPage(MessagesPageParams params, QWidget* parent = nullptr);
    ~MessagesPage() override;

    QString getTag() const override;
    const MessagesPageParams& params() const { return m_params; }
    MessagesController& controller_() const { return *controller(); }

    // Derived modes.
    bool threadMode() const { return m_params.threadSeq.has_value(); }
    bool isAgentChat() const;
    bool isChannelTopLevel() const;

    // The texts both layouts share.
    QString _title() const;
    QString _hint() const;
    std::optional<QString> _typingText() const;
    std::pair<QString, QString> _agentTitles() const;
    bool _agentComposerEnabled() const;
    bool _canScheduleMeeting() const;
    bool callsAllowed() const;

    // Actions.
    void _toggleProfile();
    bool showsProfile() const { return m_showProfile; }
    void _setDraggingFiles(bool dragging);
    bool draggingFiles() const { return m_draggingFiles; }
    void _focusComposer();
    void _call(bool video = false);
    void _addMember();
    void _scheduleMeeting();
    void _startNewAgentChat();
    void _callAgent();
    QCoro::Task<> _onSendMessage(QString text);
    void _insertInComposer(const QString& text);
    bool _editLast();
    QCoro::Task<bool> _pasteMedia();
    QCoro::Task<bool> _pasteInComposer();
    QCoro::Task<> _addDroppedFiles(QStringList paths);
    QCoro::Task<> _addWindowDrop(QStringList paths);
    // The composer's accessories: the attachment choice and what each option
    // opens, the emoji picker and the microphone.
    QCoro::Task<> _openAttachmentSheet();
    QCoro::Task<> _openAttachmentMenu(QWidget* button);
    QCoro::Task<> _onAttachmentOption(AttachmentOption option);
    QCoro::Task<> getImageFromGallery();
    QCoro::Task<> _pickDocuments();
    QCoro::Task<> _openCreatePollSheet();
    QCoro::Task<> _pickEmoji(QWidget* button);
    QCoro::Task<> _startRecording();
    void _openInNewWindow();
    // Opens the conversation's own "chat:<id>" window with a desktop page,
    // or brings the open one to the front.
    static void openChatWindow(const QString& conversationId, const QString& title);
    // Opens the header's chat menu and completes when it has closed and
    // the chosen action has run.
    QMenu* _showChatMenu();

    // The pieces, for the screen's tests.
    shared::ChatWidget* chat() const { return m_chat; }
    shared::DesktopComposerWidget* desktopComposer() const { return m_desktopComposer; }
    shared::VoiceTextInputBuilder* phoneComposer() const { return m_phoneComposer; }
    QWidget* composer() const;
    QWidget* header() const { return m_header; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* subtitleLabel() const { return m_subtitleLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // The header's buttons by name ("video_call", "call", "more", "new_chat"); null when not shown.
    QWidget* headerButton(const QString& name) const;
    QWidget* dropOverlay() const { return m_overlay; }
    QWidget* composerHeader() const { return m_composerHeader; }
    WindowDropTarget* windowDropTarget() const { return m_windowDrop; }
    QWidget* emptyView() const { return m_empty; }
    // The microphone, the recording bar and its send button of the composer; null where none is given.
    QWidget* micButton() const { return m_mic; }
    RecordingBarWidget* recordingBar() const { return m_recordingBar; }
    RecordingSendButtonWidget* recordingSendButton() const { return m_recordingSend; }
    // The phone composer's "+" button.
    QWidget* attachButton() const { return m_prefixAttach; }

    // The chat menu's items: value, shown, enabled.
    struct MenuItem {
        QString value;
        bool enabled = true;
        bool operator==(const MenuItem&) const = default;
    };
    QList<MenuItem> chatMenuItems() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildFrame();
    QWidget* buildDesktopHeader();
    QWidget* buildPhoneHeader();
    QWidget* buildChat();
    QWidget* buildDesktopComposer();
    QWidget* buildPhoneComposer();
    QWidget* buildNewPostButton();
    QWidget* buildDesktopNewPost();
    QWidget* buildPhoneNewPost();
    QCoro::Task<> _openNewPostSheet();
    void _emptyPendingPost();
    void _measureNewPost();
    void buildVoiceViews();
    QWidget* buildAttachButton();
    std::function<void(QWidget* button)> emojiHandler();
    QWidget* buildEmptyView();
    void updateHeader();
    void updateComposer();
    void updateComposerHeader();
    void updateEmptyView();
    void placeDropTarget();
    void rebuildChat();
    void runMenuValue(const QString& value);
    shared::ChatWidget::Options chatOptions();
    std::function<QCoro::Task<bool>()> pasteHandler();
    QWidget* makeHeaderButton(const QString& name, const QString& svg, int iconSize, QWidget* parent);
    void setButtonAction(const QString& name, std::function<void()> action);

    MessagesPageParams m_params;
    std::shared_ptr<const MessagesPageSlots> m_slots;
    bool m_showProfile = false;
    bool m_draggingFiles = false;
    bool m_dropPlaced = false;
    bool m_disposed = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_avatar = nullptr;
    QString m_avatarKey;
    std::optional<conversation_domain::ConversationKind> m_shownKind;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QWidget* m_pill = nullptr;
    QHash<QString, QWidget*> m_buttons;
    QHash<QString, std::function<void()>> m_actions;
    QWidget* m_banner = nullptr;
    QWidget* m_pinned = nullptr;
    QWidget* m_profile = nullptr;
    QWidget* m_chatArea = nullptr;
    bool m_builtAsPosts = false;
    shared::ChatWidget* m_chat = nullptr;
    shared::DesktopComposerWidget* m_desktopComposer = nullptr;
    shared::VoiceTextInputBuilder* m_phoneComposer = nullptr;
    QWidget* m_newPost = nullptr;
    QWidget* m_composerHeader = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_tryAgain = nullptr;
    QWidget* m_overlay = nullptr;
    WindowDropTarget* m_windowDrop = nullptr;
    QPointer<QMenu> m_menu;
    std::shared_ptr<ChatCardStates> m_cardStates;
    std::shared_ptr<VoiceNoteRows> m_voiceRows;
    // The composer's own views, handed to whichever composer is shown; the composer owns them.
    QPointer<QWidget> m_mic;
    QPointer<RecordingBarWidget> m_recordingBar;
    QPointer<RecordingSendButtonWidget> m_recordingSend;
    QPointer<QWidget> m_prefixAttach;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace conversation
