// The composer's accessories on the messages page: the attachment choice and
// what each option opens, the emoji picker, the microphone and the channel's
// new-post controls.
#include <QApplication>
#include <QPushButton>

#include "common/detach.h"
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/post_editor/new_post_sheet.h"
#include "conversation_screens/routing/message_sheets.h"
#include "conversation_screens/widgets/create_poll_sheet.h"
#include "conversation_screens/widgets/voice_note_views.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/widgets/chat/voice_text_input_builder.h"
#include "shared/widgets/controls/focus_ring_overlay.h"

namespace conversation {

namespace {

// Clears the focus of whichever widget in the application holds it, so an on-screen keyboard has
// no text field left to serve. focusWidget() is null when nothing has the focus, and then there is
// nothing to do.
void hideKeyboard() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

}  // namespace

// Drops the focus before the sheet opens. The choice arrives through a plain callback that cannot
// await, so the follow-up coroutine is detached. The callback holds a QPointer because the page
// may be destroyed while the sheet is open, and a late choice is then ignored.
QCoro::Task<> MessagesPage::_openAttachmentSheet() {
    hideKeyboard();
    QPointer<MessagesPage> self(this);
    co_await ConversationAppRouter::openAttachmentSheet([self](AttachmentOption option) {
        if (self) common::detach(self->_onAttachmentOption(option), QStringLiteral("attachment option"));
    });
}

// The counterpart of the sheet that starts from a button. It ends in the same _onAttachmentOption,
// so both routes treat a choice alike, but this one does not clear the focus first.
QCoro::Task<> MessagesPage::_openAttachmentMenu(QWidget* button) {
    QPointer<MessagesPage> self(this);
    co_await showAttachmentMenu(button, [self](AttachmentOption option) {
        if (self) common::detach(self->_onAttachmentOption(option), QStringLiteral("attachment option"));
    });
}

// The one place where a choice becomes an action. The switch has no default, so a compiler that
// warns about unhandled enumerators will point here when an option is added.
QCoro::Task<> MessagesPage::_onAttachmentOption(AttachmentOption option) {
    switch (option) {
        case AttachmentOption::media: co_await getImageFromGallery(); break;
        case AttachmentOption::document: co_await _pickDocuments(); break;
        case AttachmentOption::poll: co_await _openCreatePollSheet(); break;
        case AttachmentOption::camera:
            // No camera capture on this platform yet: the page says so instead of opening nothing.
            shared::AppRouter::showSnackBar(this, QStringLiteral("camera_photo_unavailable"), true);
            break;
    }
}

// Both pointers are taken before the first co_await, since the page or its controller can go away
// while the picker is open. An empty selection ends here and leaves the focus alone.
QCoro::Task<> MessagesPage::getImageFromGallery() {
    QPointer<MessagesPage> self(this);
    QPointer<MessagesController> ctl(controller());
    const QList<PickedMedia> media = co_await GalleryPicker::pick();
    if (!self || !ctl || media.isEmpty()) co_return;
    co_await ctl->attachments.addPickedMedia(media);
    // Adding the media suspends again, so the earlier check of the page no longer counts and is
    // repeated.
    if (self) self->_focusComposer();
}

QCoro::Task<> MessagesPage::_pickDocuments() {
    QPointer<MessagesPage> self(this);
    QPointer<MessagesController> ctl(controller());
    co_await ctl->attachments.pickDocuments();
    // The test is on the pending list, not on this pick: documents left from an earlier pick also
    // bring the focus back to the composer.
    if (self && ctl && !ctl->attachments.pendingDocuments.isEmpty()) self->_focusComposer();
}

QCoro::Task<> MessagesPage::_openCreatePollSheet() {
    QPointer<MessagesController> ctl(controller());
    // The callback needs only the controller, so it does not depend on the page. Its result goes
    // back to the caller: false if the controller is gone, otherwise whatever createPoll returns.
    co_await ConversationAppRouter::openCreatePollSheet(_title(), [ctl](PollDraft draft) -> QCoro::Task<bool> {
        if (!ctl) co_return false;
        co_return co_await ctl->createPoll(draft.question, draft.options, draft.anonymous, draft.multiple,
                                           draft.closesAt);
    });
}

QCoro::Task<> MessagesPage::_pickEmoji(QWidget* button) {
    QPointer<MessagesPage> self(this);
    const std::optional<QString> emoji = co_await showEmojiPicker(button);
    // Without a chosen emoji nothing is inserted. The page may also have been hidden while the
    // picker was open, and the choice is then dropped rather than put into a composer the user
    // cannot see.
    if (!self || !emoji || !self->isVisible()) co_return;
    self->_insertInComposer(*emoji);
    // The picker can take the focus from the text field, so it is handed back for typing to go on.
    // Each composer pointer is tested because either may be null.
    if (self->m_desktopComposer) self->m_desktopComposer->field()->setFocus(Qt::OtherFocusReason);
    if (self->m_phoneComposer) self->m_phoneComposer->field()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> MessagesPage::_startRecording() {
    hideKeyboard();
    QPointer<MessagesPage> self(this);
    // Only a false result is reported here, and only if the page still exists after the wait.
    const bool started = co_await controller()->voice.start();
    if (!started && self) shared::AppRouter::showSnackBar(self, QStringLiteral("microphone_permission_denied"), true);
}

// The returned function may be kept longer than the page lives; the QPointer inside it then reads
// null and a call does nothing.
std::function<void(QWidget*)> MessagesPage::emojiHandler() {
    QPointer<MessagesPage> self(this);
    return [self](QWidget* button) {
        if (self) common::detach(self->_pickEmoji(button), QStringLiteral("composer emoji"));
    };
}

QWidget* MessagesPage::buildAttachButton() {
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("composerAttach"));
    button->setFlat(true);
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(shared::tr(QStringLiteral("desktop_attach")));
    button->setIcon(QIcon(shared::VectorIcon(QStringLiteral("icons/add_icon.svg"), QColor(0x8A95A4), 26).pixmap(2.0)));
    button->setIconSize(QSize(26, 26));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The button can be reached with Tab, but a mouse click does not move the focus to it.
    button->setFocusPolicy(Qt::TabFocus);
    new shared::FocusRingOverlay(button, 20);
    QPointer<MessagesPage> self(this);
    connect(button, &QPushButton::clicked, this, [self] {
        if (self) common::detach(self->_openAttachmentSheet(), QStringLiteral("attachment sheet"));
    });
    return button;
}

void MessagesPage::buildVoiceViews() {
    // Agent chats have no voice notes; the views are made once and belong
    // to the composer that shows them.
    if (isAgentChat()) return;
    MessagesController& c = *controller();
    QPointer<MessagesPage> self(this);
    QPointer<MessagesController> ctl(&c);
    // Each view is created only if its pointer is still null, so repeated calls keep the same
    // widgets. The microphone goes through the page, because starting a recording also clears the
    // focus and may show a message; cancelling and sending need only the controller.
    if (!m_mic)
        m_mic = new MicButtonWidget(
            [self] {
                if (self) common::detach(self->_startRecording(), QStringLiteral("start recording"));
            },
            40);
    if (!m_recordingBar)
        m_recordingBar = new RecordingBarWidget([ctl] {
            if (ctl) common::detach(ctl->voice.cancel(), QStringLiteral("cancel recording"));
        });
    if (!m_recordingSend)
        m_recordingSend = new RecordingSendButtonWidget(
            [ctl] {
                if (ctl) common::detach(ctl->stopAndSendRecording(), QStringLiteral("send recording"));
            },
            40);
    m_mic->setObjectName(QStringLiteral("micButton"));
    m_recordingBar->setObjectName(QStringLiteral("recordingBar"));
    m_recordingSend->setObjectName(QStringLiteral("recordingSendButton"));
    // Runs on every call, not just the first, so views that already exist pick up the current
    // elapsed time and level.
    m_recordingBar->setRecording(c.voice.recorder.elapsed.value(), c.voice.recorder.level.value());
    m_recordingSend->setLevel(c.voice.recorder.level.value());
}

// --- the channel's new posts ---

void MessagesPage::_emptyPendingPost() {
    MessagesController& c = *controller();
    c.attachments.pickedImages.clear();
    c.attachments.pendingDocuments.clear();
    c.mentionComposer.reset();
}

namespace {

// Shared setup for the desktop and phone forms; the desktop caller adds onClose and the phone
// caller adds subtitle. Pictures, documents and the mention composer are passed as raw pointers
// into the controller, so they are valid only while it lives, whereas the callbacks check their
// QPointers first.
NewPostSheet::Options postOptions(MessagesPage* page, MessagesController& c) {
    QPointer<MessagesPage> self(page);
    QPointer<MessagesController> ctl(&c);
    NewPostSheet::Options o;
    o.title = page->_title();
    o.pictures = &c.attachments.pickedImages;
    o.onPickMedia = [self] {
        if (self) common::detach(self->getImageFromGallery(), QStringLiteral("pick media"));
    };
    o.onRemovePicture = [ctl](qint64 id) {
        if (ctl) ctl->attachments.removeImage(id);
    };
    o.documents = &c.attachments.pendingDocuments;
    o.onRemoveDocument = [ctl](const QString& id) {
        if (ctl) ctl->attachments.removeDocument(id);
    };
    o.mentionComposer = &c.mentionComposer;
    o.onPost = [ctl](const QString& body, const QString& subject) {
        if (ctl) common::detach(ctl->sendMessage(body, subject), QStringLiteral("post"));
    };
    return o;
}

}  // namespace

void MessagesPage::_measureNewPost() {
    // The chat list measures its composer when the composer asks for a new
    // layout: the new-post controls report their height that way.
    if (m_newPost) QCoreApplication::postEvent(m_newPost, new QEvent(QEvent::LayoutRequest));
}

QWidget* MessagesPage::buildDesktopNewPost() {
    MessagesController& c = *controller();
    QPointer<MessagesPage> self(this);
    NewPostSheet::Options o = postOptions(this, c);
    // The desktop form is a lasting widget with no call to await, so the pending content is
    // cleared from its close callback; the phone form does this after its sheet returns.
    o.onClose = [self] {
        if (self) self->_emptyPendingPost();
    };
    auto* box = new DesktopNewPostWidget(std::move(o), [self](qreal) {
        if (self) self->_measureNewPost();
    });
    box->setObjectName(QStringLiteral("desktopNewPost"));
    return box;
}

QWidget* MessagesPage::buildPhoneNewPost() {
    QPointer<MessagesPage> self(this);
    auto* button = new NewPostButtonWidget(
        [self] {
            if (self) common::detach(self->_openNewPostSheet(), QStringLiteral("new post"));
        },
        [self](qreal) {
            if (self) self->_measureNewPost();
        });
    button->setObjectName(QStringLiteral("newPostButton"));
    return button;
}

QCoro::Task<> MessagesPage::_openNewPostSheet() {
    hideKeyboard();
    QPointer<MessagesPage> self(this);
    NewPostSheet::Options o = postOptions(this, *controller());
    o.subtitle = MessagesPageTexts::subtitle(controller()->conversation.value()).text;
    // The options are moved into the call, so o must not be read after this line.
    co_await ConversationAppRouter::openNewPostSheet(std::move(o));
    // Whatever way the sheet closed, what was waiting for the post goes.
    if (self) self->_emptyPendingPost();
}

}  // namespace conversation
