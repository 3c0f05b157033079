/*
 * Puts a conversation, a thread or an agent chat on screen: a header, optional banner and pinned
 * bar, the chat list with its composer, and an empty view. The constructor builds the frame and
 * its listeners first and then tells the controller what to load; from there on, the controller's
 * observables and row store drive the update functions. Optional features come as hooks in a
 * shared slots object and are tested before use. When the conversation turns out to be a channel,
 * list and composer are built again for posts. Teardown drops the subscriptions and the chat
 * before dispose().
 */
#include "conversation_screens/pages/messages/messages_page.h"

#include "conversation/calls/live_calls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/logger.h"
#include "conversation/services/registered.h"
#include "conversation_screens/pages/messages/window_drop_target.h"
#include "conversation_screens/routing/chat_pages.h"
#include "conversation_screens/routing/people_screens.h"
#include "conversation_screens/widgets/chat_row_builders.h"
#include "conversation_screens/widgets/inline_video_bubble.h"
#include "conversation_screens/widgets/meeting_notes_card_widget.h"
#include "conversation_screens/widgets/poll_card_widget.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "conversation_screens/widgets/voice_note_views.h"
#include "pages/messages/drop_overlay.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/widgets/chat/voice_text_input_builder.h"

namespace conversation {

using conversation_domain::ConversationKind;

namespace {

// The builder wants a colour, but only the font is taken from its result, so the black has no
// effect.
QFont pageFont(int weight, qreal size) { return shared::FontFamily(weight).builder(size, Qt::black).font(); }

// The colour goes into the WindowText role, which QLabel uses for plain text. The palette is
// copied, changed and set again, which leaves its other roles alone.
QLabel* line(const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Registration is checked before find(), so a program without a user provider gives nullopt and
// the chat then runs with an empty user id.
std::optional<shared::CurrentUserModel> currentUser() {
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return std::nullopt;
    return shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
}

}  // namespace

std::shared_ptr<MessagesPageSlots> MessagesPageSlots::of(common::ServiceLocator& locator) {
    return common::wiringState<MessagesPageSlots>(locator);
}

// A QSet has no stable order, so the ids are sorted: the same members always give the same list.
void MessagesPageSlots::inviteThroughRouter(QWidget*, const QString& conversationId, const QSet<QString>& memberIds,
                                            bool startsNewGroup) {
    QStringList members(memberIds.begin(), memberIds.end());
    members.sort();
    common::detach(ConversationAppRouter::openInviteMembersPage(conversationId, members, startsNewGroup),
                   QStringLiteral("invite members"));
}

MessagesPage::MessagesPage(MessagesPageParams params, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<MessagesController>(); }),
      m_params(std::move(params)),
      m_slots(MessagesPageSlots::of()) {
    setObjectName(QStringLiteral("messagesPage"));
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // selector names this object, so the white does not spread to child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#messagesPage { background: white; }"));
    initState();
    MessagesController& c = *controller();
    c.pageRoute = this;
    // The frame comes before the load so that the listeners are attached when the controller
    // starts changing its values.
    buildFrame();
    // An agent id starts a new chat with that agent; the conversation, thread and focus parameters
    // are then not passed on.
    if (m_params.agentId) {
        c.startNewAgentChat(*m_params.agentId);
    } else {
        c.initMessages(m_params.conversationId, m_params.threadSeq, m_params.focusSeq);
    }
    if (m_params.embedded) {
        // Focus waits until control is back in the event loop. The page is the timer's context, so
        // the call is dropped if the page is destroyed first. A channel has a post button in place
        // of a text field, hence the test of m_desktopComposer.
        QTimer::singleShot(0, this, [this] {
            if (QWidget* input = composer()) {
                if (m_desktopComposer) m_desktopComposer->field()->setFocus();
                Q_UNUSED(input);
            }
        });
    }
}

// The order matters: first the listeners end, so none of them runs on a half-destroyed page, then
// the widgets that read the controller go, and dispose() comes last.
MessagesPage::~MessagesPage() {
    m_disposed = true;
    m_subscriptions.clear();
    if (MessagesController* c = controller()) {
        c->unsubscribeChatChannel();
        // Cleared only if it still names this page, so a page that has since taken the
        // controller's route keeps it.
        if (c->pageRoute == this) c->pageRoute = nullptr;
    }
    // A composer header no composer took is nobody's child; one a composer
    // holds goes with it.
    if (m_composerHeader && !m_composerHeader->parent()) delete m_composerHeader;
    m_composerHeader = nullptr;
    // The chat list and composers read the controller's stores: they go first.
    delete m_chat;
    m_chat = nullptr;
    dispose();
}

// The address in hex tells apart two open pages of the same conversation: id "abc" at address 8000
// gives "abc:1f40".
QString MessagesPage::getTag() const { return m_params.conversationId + u':' + QString::number(quintptr(this), 16); }

bool MessagesPage::isAgentChat() const { return controller()->isAgentChat(); }

// False for a thread inside a channel, and false until the kind is known. This one test decides
// between posts with a new-post button and messages with a composer.
bool MessagesPage::isChannelTopLevel() const {
    return !threadMode() && controller()->kind() == ConversationKind::channel;
}

// --- texts ---

QString MessagesPage::_title() const {
    // Empty until the conversation is there, so callers that run early, such as the banner hook in
    // buildFrame(), may get an empty title.
    const auto& conversation = controller()->conversation.value();
    if (!conversation) return QString();
    return ConversationViewItem::fromEntity(*conversation).title;
}

// The cases are ordered by priority: a thread wins over an agent chat, and within an agent chat a
// pending approval wins over the general hint. A pending action and a pending question have
// different hints because only the question is answered by typing.
QString MessagesPage::_hint() const {
    if (threadMode()) return shared::tr("reply");
    if (isAgentChat()) {
        const auto pending = controller()->pendingApproval();
        if (pending && pending->isAction) return shared::tr("agent_action_pending_hint");
        if (pending) return shared::tr("agent_question_answer_hint");
        return shared::tr("agent_chat_hint", {controller()->agentFace().name});
    }
    return MessagesPageTexts::hint(false, _title(), controller()->kind());
}

std::optional<QString> MessagesPage::_typingText() const {
    return MessagesPageTexts::typingText(controller()->typingUsers.value());
}

std::pair<QString, QString> MessagesPage::_agentTitles() const {
    const MessagesController& c = *controller();
    return MessagesPageTexts::agentTitles(c.agentFace().name, c.agentRun.running.value(), c.agentChatTitle());
}

// Only a pending action blocks the composer. A pending question leaves it open, since the answer
// is written there.
bool MessagesPage::_agentComposerEnabled() const {
    const auto pending = controller()->pendingApproval();
    return !(pending && pending->isAction);
}

bool MessagesPage::_canScheduleMeeting() const {
    return MessagesPageTexts::canScheduleMeeting(controller()->conversation.value(),
                                                 bool(m_slots->openNewMeetingSheet));
}

// Starting a call needs a loaded conversation that permits calls and no call that could be joined
// instead. Without the hook, no call counts as joinable.
bool MessagesPage::callsAllowed() const {
    const auto& conversation = controller()->conversation.value();
    if (!conversation || !conversation->canCall()) return false;
    const auto& joinable = m_slots->hasJoinableCall;
    return !(joinable && joinable(m_params.conversationId));
}

// --- actions ---

void MessagesPage::_toggleProfile() {
    // Any existing panel is dropped first and a new one is built only when the flag has turned on,
    // so there are never two. The panel's own close callback leads back here, which is why it goes
    // with deleteLater() and is not destroyed in the middle of its own call.
    m_showProfile = !m_showProfile;
    if (m_profile) {
        m_profile->deleteLater();
        m_profile = nullptr;
    }
    const auto& build = m_slots->profilePanel;
    if (m_showProfile && m_params.embedded && !threadMode() && build) {
        QPointer<MessagesPage> self(this);
        const auto& conversation = controller()->conversation.value();
        const MessagesPageTexts::Line line = MessagesPageTexts::subtitle(conversation);
        const bool inCall = MessagesPageTexts::isInCall(conversation);
        // Left unset unless the conversation is in a call or the presence is active or idle, so
        // the panel can tell "no colour given" from a real colour.
        std::optional<QColor> color;
        if (inCall || line.level == conversation_domain::PresenceLevel::active ||
            line.level == conversation_domain::PresenceLevel::idle)
            color = MessagesPageTexts::desktopSubtitleColor(inCall, line.level);
        m_profile = build(
            m_params.conversationId,
            [self] {
                if (self) self->_toggleProfile();
            },
            line.text, color);
        // The cast relies on buildFrame() giving m_body a QHBoxLayout. Being added last puts the
        // panel after the chat column.
        if (m_profile) static_cast<QHBoxLayout*>(m_body->layout())->addWidget(m_profile);
    }
    updateHeader();
}

// Repeated reports of the same state return at once. The overlay is in no layout, so its geometry
// is set here, and raise() puts it above siblings added since.
void MessagesPage::_setDraggingFiles(bool dragging) {
    if (dragging == m_draggingFiles) return;
    m_draggingFiles = dragging;
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(dragging);
    if (dragging) m_overlay->raise();
}

// Runs after the current event has been handled. The channel test is made then, not now, because
// the kind may have changed in between, and a channel's top level has no text field to focus.
void MessagesPage::_focusComposer() {
    QPointer<MessagesPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || self->isChannelTopLevel()) return;
        if (self->m_desktopComposer) self->m_desktopComposer->field()->setFocus(Qt::OtherFocusReason);
        if (self->m_phoneComposer) self->m_phoneComposer->field()->setFocus(Qt::OtherFocusReason);
    });
}

void MessagesPage::_call(bool video) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    CallsAppRouter::openCallPage(m_params.conversationId, _title(), video);
}

// The ids come from the member preview, so they are empty until the conversation is loaded. In a
// dm the request is marked as starting a new group instead of adding to the two-person chat.
void MessagesPage::_addMember() {
    QSet<QString> ids;
    const auto& conversation = controller()->conversation.value();
    if (conversation)
        for (const auto& member : conversation->membersPreview) ids.insert(member.ssoId);
    const bool startsNewGroup = conversation && conversation->kind == ConversationKind::dm;
    if (const auto& open = m_slots->openInviteMembersPage) open(this, m_params.conversationId, ids, startsNewGroup);
}

void MessagesPage::_scheduleMeeting() {
    if (const auto& open = m_slots->openNewMeetingSheet) open(this, _title(), m_params.conversationId);
}

void MessagesPage::_startNewAgentChat() {
    const auto agentId = controller()->agentId();
    if (!agentId) return;
    controller()->startNewAgentChat(*agentId);
    if (m_desktopComposer) m_desktopComposer->field()->setFocus();
    if (m_phoneComposer) m_phoneComposer->field()->setFocus();
}

void MessagesPage::_callAgent() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    controller()->callAgent();
}

// Whether there were attachments is noted before the await, since sending may empty those lists.
// The page can be destroyed while the send is suspended, so the guarded pointer is tested before
// focus is moved.
QCoro::Task<> MessagesPage::_onSendMessage(QString text) {
    QPointer<MessagesPage> self(this);
    MessagesController& c = *controller();
    const bool hadAttachments = !c.attachments.pickedImages.isEmpty() || !c.attachments.pendingDocuments.isEmpty();
    co_await c.sendMessage(text);
    if (self && hadAttachments) self->_focusComposer();
}

// Replaces the selection, or inserts at the caret if nothing is selected. In "hello" with 1 to 3
// selected, inserting "XY" gives "hXYlo" with the caret at 1 + 2 = 3.
void MessagesPage::_insertInComposer(const QString& text) {
    shared::ComposerTextController& field = controller()->composerText;
    shared::ComposerValue value = field.value();
    int start = value.selectionStart, end = value.selectionEnd;
    // A negative end means no known caret, and the text is then appended. A selection made
    // backwards is swapped so that left() and mid() cut the right parts.
    if (start < 0 || end < 0) start = end = int(value.text.size());
    if (start > end) std::swap(start, end);
    const QString next = value.text.left(start) + text + value.text.mid(end);
    field.setValue(shared::ComposerValue::collapsed(next, start + int(text.size())));
}

// The result tells the caller whether an edit began. It is false while another edit is open, so
// that one is not replaced, and false when no row can be edited.
bool MessagesPage::_editLast() {
    MessagesController& c = *controller();
    if (c.editTarget.value()) return false;
    const auto row = c.lastEditable();
    if (!row) return false;
    c.startEdit(*row);
    return true;
}

// --- frame ---

void MessagesPage::buildFrame() {
    // The page stacks the header over a body row. That row holds the chat column and leaves room
    // for the profile panel beside it, while banner, pinned bar and chat share the column.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_header = m_params.embedded ? buildDesktopHeader() : buildPhoneHeader();
    m_layout->addWidget(m_header);

    m_body = new QWidget(this);
    auto* bodyRow = new QHBoxLayout(m_body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    auto* column = new QWidget(m_body);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    const MessagesPageSlots& hooks = *m_slots;
    // Threads and new agent chats get neither bar. A hook may be absent or may return null, so the
    // hook and its result are tested separately.
    if (!threadMode() && !m_params.agentId) {
        if (hooks.liveCallBanner) m_banner = hooks.liveCallBanner(m_params.conversationId, _title());
        if (m_banner) columnLayout->addWidget(m_banner);
        if (hooks.pinnedBar) m_pinned = hooks.pinnedBar(this, *controller());
        if (m_pinned) columnLayout->addWidget(m_pinned);
    }
    m_chatArea = buildChat();
    columnLayout->addWidget(m_chatArea, 1);
    bodyRow->addWidget(column, 1);
    m_layout->addWidget(m_body, 1);

    m_overlay = new DropOverlay(this);
    m_overlay->hide();
    // Drops are accepted only on an embedded page that was not opened as a new agent chat.
    setAcceptDrops(m_params.embedded && !m_params.agentId);

    MessagesController& c = *controller();
    // The generic parameter lets one handler listen to observables of different types; the
    // handlers read the current state and not the value passed in.
    auto refreshHeader = [this](const auto&) { updateHeader(); };
    m_subscriptions.push_back(c.conversation.listen(refreshHeader, this));
    m_subscriptions.push_back(c.agentRun.running.listen(refreshHeader, this));
    m_subscriptions.push_back(c.loadedAgentId.listen(refreshHeader, this));
    m_subscriptions.push_back(c.newChatTitle.listen(refreshHeader, this));
    // The call buttons give way to the join pill while this conversation has a call to join.
    m_subscriptions.push_back(LiveCalls::changes().listen(
        [this](const QSet<QString>& changed) {
            if (changed.contains(m_params.conversationId)) updateHeader();
        },
        this));
    // Sender names show only in groups and channels: rows laid out before the
    // conversation's kind was known are laid out again when it arrives.
    m_subscriptions.push_back(c.conversation.listen(
        [this](const auto& conversation) {
            const auto kind = conversation ? conversation->kind : std::nullopt;
            // The last kind is remembered, so later updates of the conversation with the same kind
            // cost nothing. While there is no chat the kind is not recorded, which leaves the
            // change to be handled later.
            if (kind == m_shownKind || !m_chat) return;
            m_shownKind = kind;
            // From unknown to group the layout remains one of messages, so relaying the rows is
            // enough. From unknown to channel the answer differs from m_builtAsPosts, and list and
            // composer have to be made again.
            if (isChannelTopLevel() != m_builtAsPosts) {
                rebuildChat();
                return;
            }
            for (const shared::ChatRow& row : controller()->rowStore.rows()) m_chat->relayoutRow(row.id);
            m_chat->update();
        },
        this));
    auto refreshComposer = [this](const auto&) { updateComposer(); };
    m_subscriptions.push_back(c.conversation.listen(refreshComposer, this));
    m_subscriptions.push_back(c.attachments.pickedImages.listen(refreshComposer, this));
    m_subscriptions.push_back(c.attachments.pendingDocuments.listen(refreshComposer, this));
    m_subscriptions.push_back(c.agentRun.running.listen(refreshComposer, this));
    m_subscriptions.push_back(c.voice.recorder.isRecording.listen(refreshComposer, this));
    // The recording bar and its send button follow the recorder.
    auto refreshRecording = [this](const auto&) {
        // The two recording widgets are tested because they may not exist: rebuildChat() clears
        // both pointers along with the old composer.
        const VoiceRecorder& recorder = controller()->voice.recorder;
        if (m_recordingBar) m_recordingBar->setRecording(recorder.elapsed.value(), recorder.level.value());
        if (m_recordingSend) m_recordingSend->setLevel(recorder.level.value());
    };
    m_subscriptions.push_back(c.voice.recorder.elapsed.listen(refreshRecording, this));
    m_subscriptions.push_back(c.voice.recorder.level.listen(refreshRecording, this));
    // The agent's cards take answers only while no run works.
    m_subscriptions.push_back(c.agentRun.running.listen(
        [this](bool) {
            if (!m_chat) return;
            for (const shared::ChatRow& row : controller()->rowStore.rows())
                if (AgentChatRow::approvalOf(row)) m_chat->relayoutRow(row.id);
            m_chat->update();
        },
        this));
    auto refreshAccessories = [this](const auto&) { updateComposerHeader(); };
    m_subscriptions.push_back(c.typingUsers.listen(refreshAccessories, this));
    m_subscriptions.push_back(c.replyTarget.listen(refreshAccessories, this));
    m_subscriptions.push_back(c.editTarget.listen(refreshAccessories, this));
    m_subscriptions.push_back(c.mentionComposer.suggestions.listen(refreshAccessories, this));
    auto refreshEmpty = [this](const auto&) { updateEmptyView(); };
    m_subscriptions.push_back(c.isLoading.listen(refreshEmpty, this));
    m_subscriptions.push_back(c.loadFailed.listen(refreshEmpty, this));
    // The empty view depends on the number of rows, which is announced by the store's signals.
    // Insertions, both kinds of removal and a reset can change that number, so all four are
    // connected.
    connect(&c.rowStore, &shared::ChatRowStore::rowsInserted, this, [this] { updateEmptyView(); });
    connect(&c.rowStore, &shared::ChatRowStore::rowRemoved, this, [this] { updateEmptyView(); });
    connect(&c.rowStore, &shared::ChatRowStore::rowsRemoved, this, [this] { updateEmptyView(); });
    connect(&c.rowStore, &shared::ChatRowStore::rowsReset, this, [this] { updateEmptyView(); });
    // Rows change the agent's approvals, which change the composer.
    connect(&c.rowStore, &shared::ChatRowStore::rowUpdated, this, [this] {
        if (isAgentChat()) updateComposer();
    });
    // The header's presence line, the composer's hint and the empty view follow the language.
    shared::onLanguage(this, [this] {
        updateHeader();
        updateComposer();
        updateEmptyView();
    });
}

// Callbacks hold guarded pointers and test them on use, so one that fires after the page or
// controller is gone does nothing. The row store and highlightedId go in as plain pointers into
// the controller, which is why the chat must be deleted before the controller. Each call also
// makes new card states and voice rows, so a rebuilt list does not share them with the old one.
shared::ChatWidget::Options MessagesPage::chatOptions() {
    MessagesController& c = *controller();
    shared::ChatWidget::Options o;
    o.rowStore = &c.rowStore;
    const auto user = currentUser();
    o.currentUserId = user ? user->ssoId : QString();
    o.currentUserFirstName = user ? user->firstName : QString();
    // Trimmed so that an empty first or last name leaves no stray space.
    o.currentUserName = user ? (user->firstName + u' ' + user->lastName).trimmed() : QString();
    o.reversedList = true;
    o.isPeopleChat = true;
    o.isDesktop = m_params.embedded;
    o.isPostList = false;  // set once the conversation's kind is known
    QPointer<MessagesController> ctl(&c);
    o.onLoadOlder = [ctl]() -> QCoro::Task<> {
        if (ctl) co_await ctl->loadOlderMessages();
    };
    o.onLoadNewer = [ctl]() -> QCoro::Task<> {
        if (ctl) co_await ctl->loadNewerMessages();
    };
    o.onShowNewest = [ctl] {
        if (ctl) ctl->showNewest();
    };
    o.senderNameOf = [ctl](const shared::ChatRow& row) -> std::optional<QString> {
        if (!ctl) return std::nullopt;
        // The kind is read on each call and not stored, so a row laid out before the kind was
        // known shows its sender once it is laid out again.
        const auto kind = ctl->kind();
        if (kind != ConversationKind::channel && kind != ConversationKind::group) return std::nullopt;
        return ctl->senderName(row.authorId);
    };
    o.senderPhotoOf = [ctl](const shared::ChatRow& row) -> std::optional<QString> {
        return ctl ? ctl->senderPhoto(row.authorId) : std::nullopt;
    };
    const MessagesPageSlots& hooks = *m_slots;
    QPointer<MessagesPage> self(this);
    // The option is set only when the hook exists. The callback finds the hook again through the
    // page's slots and so keeps no reference to the local variable.
    if (hooks.onMessageMenu)
        o.onMessageMenu = [self](const shared::ChatRow& row, QPoint at) {
            if (self) self->m_slots->onMessageMenu(self, *self->controller(), row, at);
        };
    if (hooks.hoverToolbar && m_params.embedded)
        o.hoverToolbarBuilder = [self](const shared::ChatRow& row) -> QWidget* {
            return self ? self->m_slots->hoverToolbar(self, *self->controller(), row) : nullptr;
        };
    if (hooks.onReactionTap)
        o.onReactionTap = [self](const shared::ChatRow& row, const shared::MessageReaction& reaction) {
            // A tap on a row for which the controller no longer has reactions is ignored.
            if (self && !self->controller()->reactionsOf(row).isEmpty())
                self->m_slots->onReactionTap(self, *self->controller(), row, reaction);
        };
    // An empty function says that this row can't be replied to. Otherwise the returned function
    // owns a copy of the row, since the swipe may end after the list has changed.
    o.swipeReplyOf = [ctl](const shared::ChatRow& row) -> std::function<void()> {
        if (!ctl || !ctl->canReply(row)) return {};
        return [ctl, row] {
            if (ctl) ctl->startReply(row);
        };
    };
    o.onMentionTap = [ctl](const QString& id) {
        if (ctl) ctl->onMentionTap(id);
    };
    o.onFocusMessage = [ctl](qint64 seq) {
        if (ctl) ctl->focusMessage(seq);
    };
    o.highlightedId = &c.highlightedId;
    o.onOpenFile = [ctl](const shared::ChatRow& row) {
        if (ctl) ctl->openFile(row);
    };
    // m_chat is looked up at the time of the call, so after rebuildChat() a late redraw reaches
    // the new list and not the old one.
    const auto redraw = [self](const QString& rowId) {
        if (self && self->m_chat) {
            self->m_chat->relayoutRow(rowId);
            self->m_chat->update();
        }
    };
    // The cards answer, open their sheets and report failures through the program's own services.
    auto states = std::make_shared<ChatCardStates>(MeetingCardServices::standard(), redraw);
    m_cardStates = states;
    // Voice notes play through the controller's player; a row is painted again as its note plays.
    m_voiceRows = std::make_shared<VoiceNoteRows>(&c.voice.player, redraw);
    o.audioRowBuilder = [voice = m_voiceRows, me = o.currentUserId](const shared::ChatRow& row,
                                                                    qreal) -> std::optional<shared::ChatElement> {
        // Without a known user id no note counts as one's own. The test is needed because an empty
        // id would otherwise equal the empty author id of a row.
        return voice->element(row, !me.isEmpty() && row.authorId == me);
    };
    o.systemRowBuilder = [ctl, states](const shared::ChatRow& row, qreal width) -> std::optional<shared::ChatElement> {
        if (!ctl) return std::nullopt;
        const auto message = ctl->_entityFor(row.id);
        if (!message) return std::nullopt;
        // The id is copied because the message is local to this call, while the callback given to
        // the element can run much later.
        const QString id = message->id;
        return SystemEventWidget::element(
            *message,
            [ctl, id](const conversation_domain::MeetingEntity& meeting) {
                if (ctl) ctl->updateMeeting(id, meeting);
            },
            *states, width);
    };
    // The first match wins: a poll, then meeting notes, then the agent hook. A row that fits none
    // of them gives nullopt. The slots are held by shared pointer, so the hook stays valid for as
    // long as this builder does.
    o.customRowBuilder = [ctl, states, self, pageSlots = m_slots](const shared::ChatRow& row,
                                                                  qreal width) -> std::optional<shared::ChatElement> {
        if (!ctl) return std::nullopt;
        if (const auto poll = PollCardWidget::pollOf(row)) {
            const QString id = row.id;
            return PollCardWidget({row, *poll, ctl->canClosePoll(id),
                                   [ctl, id](const QList<qint64>& options) {
                                       if (ctl) common::detach(ctl->votePoll(id, options), QStringLiteral("poll vote"));
                                   },
                                   [ctl, id] {
                                       if (ctl) common::detach(ctl->closePoll(id), QStringLiteral("poll close"));
                                   }})
                .element(width);
        }
        if (const auto notes = MeetingNotesRow::notesOf(row)) {
            const QString id = row.id;
            return MeetingNotesCardWidget(*notes, states->notesExpanded(id), [states, id] { states->toggleNotes(id); })
                .element(width);
        }
        const auto& agentRow = pageSlots->agentRow;
        if (agentRow && self) return agentRow(self, *ctl, *states, row, width);
        return std::nullopt;
    };
    // Videos play in their bubbles, one bubble per video row while the row is in the list.
    auto videos = std::make_shared<InlineVideoBubbles>(
        &c.rowStore, [me = o.currentUserId](const shared::ChatRow& row) { return row.authorId == me; },
        [self](const QString& rowId) {
            if (!self || !self->m_chat) return;
            // Only the row's own rectangle is repainted, so a playing video does not redraw the
            // whole list. toAlignedRect() rounds outwards and so covers fractional edges.
            if (const auto at = self->m_chat->elementRect(rowId)) self->m_chat->update(at->toAlignedRect());
        });
    o.videoRowBuilder = [videos](const shared::ChatRow& row, qreal) { return videos->element(row); };
    // Narration and option rows show nothing here.
    o.narrationBuilder = [](const shared::ChatRow&, qreal) -> std::optional<shared::ChatElement> {
        return shared::ChatElement{};
    };
    o.optionsBuilder = o.narrationBuilder;
    return o;
}

// Called for the first build and again by rebuildChat(). The returned area owns the chat list, and
// the list becomes the parent of the empty view, so all of them go when the area is deleted.
QWidget* MessagesPage::buildChat() {
    auto* area = new QWidget(this);
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    MessagesController& c = *controller();
    shared::ChatWidget::Options options = chatOptions();
    // A conversation known from the start (the cache) decides posts at once;
    // one that turns out a channel later rebuilds the list with posts.
    options.isPostList = isChannelTopLevel();
    // Remembered so that the kind listener can tell whether the list on screen still fits the
    // conversation.
    m_builtAsPosts = options.isPostList;
    if (options.isPostList) {
        QPointer<MessagesController> ctl(&c);
        QPointer<MessagesPage> self(this);
        options.onOpenThread = [self, ctl](const shared::ChatRow& row) {
            if (!self || !ctl) return;
            const auto seq = ctl->postSeqOf(row);
            // A row without a post number opens nothing. Otherwise the thread is marked seen
            // before its page opens.
            if (!seq) return;
            ctl->markThreadSeen(*seq);
            ConversationAppRouter::openThreadPage(self->m_params.conversationId, *seq);
        };
        // Replies within the list are offered only on the embedded page. The reply callback
        // returns false, without sending anything, if the controller is gone or the row has no
        // post number.
        if (m_params.embedded) {
            options.onReplyInline = [ctl](const shared::ChatRow& row, QString text) -> QCoro::Task<bool> {
                if (!ctl) co_return false;
                const auto seq = ctl->postSeqOf(row);
                if (!seq) co_return false;
                co_return co_await ctl->sendThreadReply(*seq, text);
            };
            options.onLoadReplies = [ctl](const shared::ChatRow& row) -> QCoro::Task<> {
                if (ctl) co_await ctl->loadPostReplies(row);
            };
        }
    }
    m_chat = new shared::ChatWidget(std::move(options), area);
    m_chat->setObjectName(QStringLiteral("chatList"));
    stack->addWidget(m_chat);
    // A channel's top level gets the button in either layout. The embedded flag chooses between
    // the two composers only for everything else.
    QWidget* composerArea = isChannelTopLevel() ? buildNewPostButton()
                            : m_params.embedded ? buildDesktopComposer()
                                                : buildPhoneComposer();
    m_chat->setComposer(composerArea);
    m_empty = buildEmptyView();
    m_empty->setParent(m_chat);
    return area;
}

void MessagesPage::rebuildChat() {
    // The list and the composer are made anew for the kind that arrived;
    // the text being written lives in the controller and stays.
    QWidget* old = m_chatArea;
    // Taken away from the old composer so that it is not deleted with it. If no new composer
    // adopts it, the page's destructor deletes it.
    if (m_composerHeader) m_composerHeader->setParent(nullptr);
    auto* column = static_cast<QVBoxLayout*>(old->parentWidget()->layout());
    // The position is noted so that the new area lands below the banner and pinned bar, where the
    // old one was.
    const int at = column->indexOf(old);
    // The pointers into the old area are cleared before buildChat() runs, so code called during
    // the build sees null and not widgets about to be deleted.
    m_chat = nullptr;
    m_desktopComposer = nullptr;
    m_phoneComposer = nullptr;
    m_newPost = nullptr;
    m_empty = nullptr;
    // The composer's own views go with the old composer.
    m_mic = nullptr;
    m_recordingBar = nullptr;
    m_recordingSend = nullptr;
    m_prefixAttach = nullptr;
    m_chatArea = buildChat();
    column->insertWidget(at, m_chatArea, 1);
    // The new area is inserted while the old one is still in the layout. A hidden widget takes no
    // space there, so the two do not share the column until the deferred deletion.
    old->hide();
    old->deleteLater();
    updateComposer();
    updateEmptyView();
}

// Desktop composer first, then phone composer, then the new-post button. The result is null if
// none has been built, and callers test for that.
QWidget* MessagesPage::composer() const {
    if (m_desktopComposer) return m_desktopComposer;
    if (m_phoneComposer) return m_phoneComposer;
    return m_newPost;
}

// Created without a parent; buildChat() hands it to the chat list. It is in no layout there, so
// updateEmptyView() places it by hand.
QWidget* MessagesPage::buildEmptyView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("emptyView"));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(32, 0, 32, 0);
    column->addStretch(1);
    auto* icon = new QLabel(view);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(
        shared::VectorIcon(QStringLiteral("icons/nav_conversations.svg"), QColor(0x8A95A4), 48).pixmap(2.0));
    column->addWidget(icon);
    m_emptyText = line(pageFont(400, 16), QColor(0x8A95A4), view);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    column->addWidget(m_emptyText);
    // A failed load is no empty chat: it says so and tries again.
    auto* retry = shared::tryAgainButton(
        [this] {
            if (MessagesController* c = controller())
                common::detach(c->retryFirstLoad(), QStringLiteral("reloading a chat"));
        },
        view);
    retry->setObjectName(QStringLiteral("messagesTryAgain"));
    retry->hide();
    m_tryAgain = retry;
    column->addSpacing(12);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Chooses between three states for a people chat without rows: loading, failed with a retry
// button, and no messages. It returns early while list or view is missing, since resize and show
// events can come during building.
void MessagesPage::updateEmptyView() {
    if (!m_empty || !m_chat) return;
    MessagesController& c = *controller();
    const bool empty = c.rowStore.size() == 0;
    // The agent's introduction belongs to the agent views; people chats say
    // there are no messages, and a loading chat shows only its indicator.
    const bool show = empty && !isAgentChat();
    // One empty state: the page's, or the chat list's greeting for an agent.
    m_chat->setGreetsWhenEmpty(!show);
    m_empty->setVisible(show);
    if (!show) return;
    // A failure counts only when no load is running, so pressing retry switches straight to the
    // loading text even if the failure flag is still set.
    const bool failed = !c.isLoading.value() && c.loadFailed.value();
    m_emptyText->setText(c.isLoading.value() ? shared::tr("loading")
                         : failed            ? shared::tr("messages_load_error")
                                             : shared::tr("no_messages"));
    // Found by the object name set in buildEmptyView(); the two strings must stay the same.
    m_empty->findChild<QLabel*>(QStringLiteral("emptyIcon"))->setVisible(!c.isLoading.value());
    m_tryAgain->setVisible(failed);
    // Clicks pass through to the chat, but for the "try_again" of a failed load.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents, !failed);
    // The view covers only the part above the composer: a list 600 high with a composer of 80
    // leaves 520. qMax() keeps the height from going negative when the list is shorter than the
    // composer.
    const int bottom = composer() ? composer()->height() : 0;
    m_empty->setGeometry(0, 0, m_chat->width(), qMax(0, m_chat->height() - bottom));
    m_empty->raise();
}

// The overlay and the empty view are outside any layout, so both are fitted to the new size here.
void MessagesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_overlay) m_overlay->setGeometry(rect());
    updateEmptyView();
}

// The base class handles the event first. Showing or reparenting can put the page in another
// window, so the drop target is placed again. A layout request can mean that the composer has a
// new height, on which the size of the empty view depends.
bool MessagesPage::event(QEvent* event) {
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) placeDropTarget();
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) updateEmptyView();
    return done;
}

}  // namespace conversation
