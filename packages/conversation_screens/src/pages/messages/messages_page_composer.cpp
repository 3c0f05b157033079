// The composers of the messages page, their header, pasting, and files
// dropped on the page or on its window.
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/date_time.h"
#include "common/detach.h"
#include "common/dropped_paths.h"
#include "common/logger.h"
#include "conversation/clipboard/pasted_link.h"
#include "conversation/display/message_display.h"
#include "conversation_screens/pages/messages/dropped_files.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/messages/window_drop_target.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/widgets/chat/voice_text_input_builder.h"

namespace conversation {

namespace {

// The files among `paths`, in order: folders and paths that name nothing are left out.
QStringList filesAmong(const QStringList& paths) {
    // isFile() follows symbolic links, so a link to a file is kept. Given /a/x.txt, the folder /a
    // and a path that does not exist, the result holds /a/x.txt alone. An empty result makes
    // _pasteMedia try the next kind of content and makes _addWindowDrop stop.
    QStringList files;
    for (const QString& path : paths)
        if (QFileInfo(path).isFile()) files << path;
    return files;
}

// An image that has no path yet gives a composer nothing to show and is skipped; the others keep
// their order and their id. Positions here can therefore differ from those in `images`, which is
// why removal goes by id: of three images whose second has no path, the third becomes the second
// picture.
QList<shared::PendingPicture> picturesOf(const QList<PickedImage>& images) {
    QList<shared::PendingPicture> pictures;
    for (const PickedImage& image : images)
        if (image.path) pictures << shared::PendingPicture{*image.path, image.id};
    return pictures;
}

// The colour has to go into the palette as well, because the QFont taken from the style carries no
// colour. A null parent is allowed when the caller puts the label into a layout at once, as the
// typing line does.
QLabel* accessoryLine(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(shared::TextStyles::regular.builder(12, color).font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
}  // namespace

// Sets only what the composer needs to exist. The hint, the send action, the header and the
// attachments come with updateComposer, which replaces these options by a full set.
QWidget* MessagesPage::buildDesktopComposer() {
    shared::DesktopComposerWidget::Options options;
    options.controller = &controller()->composerText;
    options.onPasteMedia = pasteHandler();
    options.onEmoji = emojiHandler();
    m_desktopComposer = new shared::DesktopComposerWidget(std::move(options));
    m_desktopComposer->setObjectName(QStringLiteral("desktopComposer"));
    // Files dropped on the field go with the message, as anywhere on the page;
    // the field would otherwise write their addresses into the text.
    m_desktopComposer->field()->setAcceptDrops(false);
    // Drags over a scroll area arrive at its viewport, so refusing them on the field alone would
    // not be enough. With both refusing, Qt offers the drag to the next parent that accepts drops.
    m_desktopComposer->field()->viewport()->setAcceptDrops(false);
    return m_desktopComposer;
}

QWidget* MessagesPage::buildPhoneComposer() {
    shared::VoiceTextInputBuilder::Options options;
    options.viewItem.controller = &controller()->composerText;
    options.outlined = true;
    options.onPaste = pasteHandler();
    m_phoneComposer = new shared::VoiceTextInputBuilder(std::move(options));
    m_phoneComposer->setObjectName(QStringLiteral("phoneComposer"));
    return m_phoneComposer;
}

QWidget* MessagesPage::buildNewPostButton() {
    // The top level of a channel publishes posts: the inline box on the
    // desktop, the floating button that opens the post sheet on the phone.
    m_newPost = m_params.embedded ? buildDesktopNewPost() : buildPhoneNewPost();
    return m_newPost;
}

// Builds the strip above the text field anew from the controller's current state: mention
// suggestions, then the typing line, then the reply preview, then the edit preview. With none of
// them there is no header at all. It ends in updateComposer, which hands the new header, or null,
// to the composers.
void MessagesPage::updateComposerHeader() {
    if (m_disposed) return;
    MessagesController& c = *controller();
    const MessagesPageSlots& hooks = *m_slots;
    const QList<MentionSuggestion> suggestions = c.mentionComposer.suggestions.value();
    const std::optional<QString> typing = _typingText();
    const auto& reply = c.replyTarget.value();
    const auto& edit = c.editTarget.value();
    // The old header stays alive until updateComposer has given the composers its successor;
    // deleting it here would leave them holding a dead widget in between. The member is cleared
    // first, so that null is what they get when there is nothing to show.
    QWidget* old = m_composerHeader;
    m_composerHeader = nullptr;
    if (!suggestions.isEmpty() || typing || reply || edit) {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("composerHeader"));
        auto* column = new QVBoxLayout(header);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The callbacks below are handed to widgets, some of them built by the page's slots, and
        // may be called after the controller has gone; a guarded pointer turns such a call into
        // nothing.
        QPointer<MessagesController> ctl(&c);
        if (!suggestions.isEmpty()) {
            auto pick = [ctl](const MentionSuggestion& s) {
                if (ctl) ctl->mentionComposer.pick(s, ctl->composerText);
            };
            // A slot may be unset or may return null; both lead to the plain list below. The
            // typing line and the reply preview follow the same rule.
            QWidget* list = hooks.mentionSuggestions ? hooks.mentionSuggestions(suggestions, pick) : nullptr;
            if (!list) {
                list = new QWidget;
                list->setObjectName(QStringLiteral("mentionSuggestions"));
                auto* rows = new QVBoxLayout(list);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(0);
                for (const MentionSuggestion& s : suggestions) {
                    auto* button = new QPushButton(s.name, list);
                    button->setFlat(true);
                    button->setObjectName(QStringLiteral("mention:") + s.name);
                    button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 8px;"));
                    // `s` is a reference into the loop's list, so the lambda keeps copies. The
                    // header as context ends the connection together with the header.
                    connect(button, &QPushButton::clicked, header, [pick, s] { pick(s); });
                    rows->addWidget(button);
                }
            }
            column->addWidget(list);
        }
        if (typing) {
            QWidget* view = hooks.typingIndicator ? hooks.typingIndicator(*typing) : nullptr;
            if (!view) {
                view = accessoryLine(*typing, shared::AppColors::foreground.s3, nullptr);
                view->setObjectName(QStringLiteral("typingLine"));
                view->setContentsMargins(8, 0, 0, 0);
            }
            column->addWidget(view);
        }
        // A preview keeps 6 pixels from what stands above it: a reply under a typing line gets the
        // space, a reply alone starts at the top edge.
        const bool gap = !suggestions.isEmpty() || typing;
        // Shared by the reply and the edit. It captures by reference because it runs only inside
        // this call, while `cancel` is passed by value since the close button or the slot's view
        // keeps it for later clicks.
        auto preview = [&](const QString& title, const QString& text, std::function<void()> cancel) {
            if (gap) column->addSpacing(6);
            QWidget* view = hooks.replyPreview ? hooks.replyPreview(title, text, cancel) : nullptr;
            if (!view) {
                view = new QWidget;
                view->setObjectName(QStringLiteral("replyPreview"));
                auto* row = new QHBoxLayout(view);
                row->setContentsMargins(8, 4, 4, 4);
                auto* texts = new QVBoxLayout;
                texts->addWidget(accessoryLine(title, QColor(0x0F7B5F), view));
                texts->addWidget(accessoryLine(text, shared::AppColors::foreground.s3, view));
                row->addLayout(texts, 1);
                auto* close = new QPushButton(QStringLiteral("×"), view);
                close->setObjectName(QStringLiteral("cancelPreview"));
                close->setFlat(true);
                close->setFixedSize(24, 24);
                connect(close, &QPushButton::clicked, view, [cancel] { cancel(); });
                row->addWidget(close);
            }
            column->addWidget(view);
        };
        if (reply) {
            const auto target = *reply;
            preview(shared::tr("reply_to", {c.replyAuthorName(target)}), previewText(target), [ctl] {
                if (ctl) ctl->cancelReply();
            });
        }
        if (edit) {
            preview(shared::tr("editing_message"), previewText(*edit), [ctl] {
                if (ctl) ctl->cancelEdit();
            });
        }
        m_composerHeader = header;
    }
    updateComposer();
    // A header no composer took (none is shown, or it was made again at
    // once) is nobody's child: it goes now; one a composer holds goes with
    // the next event loop turn.
    if (old) {
        // Waiting for the event loop matters when a button inside the old header is what led here:
        // its click is still being handled, and deleting it at once would pull the sender away
        // from under its own signal.
        if (old->parent())
            old->deleteLater();
        else
            delete old;
    }
}

// Pushes the whole state into whichever composer exists. Each call starts from fresh Options, so a
// field not filled in here falls back to its default: a new composer option has to be set in this
// method, not just where the composer is built.
void MessagesPage::updateComposer() {
    if (m_disposed) return;
    MessagesController& c = *controller();
    const bool agent = isAgentChat();
    QPointer<MessagesPage> self(this);
    QPointer<MessagesController> ctl(&c);
    // Sending is a coroutine and the composer does not wait for it, so the task is detached under
    // a name. The page is checked first, as the composer keeps this callback.
    auto onSend = [self](const QString& text) {
        if (self) common::detach(self->_onSendMessage(text), QStringLiteral("send"));
    };
    auto onDelete = [ctl](qint64 id) {
        if (ctl) ctl->attachments.removeImage(id);
    };
    // Stays null when no document is pending or no slot can draw them. hasDocuments is read from
    // the controller instead, so the composer still knows of pending documents that have no view.
    QWidget* documents = nullptr;
    if (!c.attachments.pendingDocuments.isEmpty() && m_slots->documents)
        documents = m_slots->documents(c.attachments.pendingDocuments.value(), [ctl](const QString& id) {
            if (ctl) ctl->attachments.removeDocument(id);
        });
    // The microphone and the recording views outside agent chats, the attachment choice likewise.
    if (!agent && (m_desktopComposer || m_phoneComposer)) buildVoiceViews();
    QPointer<MessagesPage> page(this);
    if (m_desktopComposer) {
        shared::DesktopComposerWidget::Options o;
        o.controller = &c.composerText;
        o.hint = _hint();
        o.onSend = onSend;
        o.onEmoji = emojiHandler();
        // An agent chat leaves onAttach unset, and the microphone and recording views below as
        // well.
        if (!agent)
            o.onAttach = [page](QWidget* button) {
                if (page) common::detach(page->_openAttachmentMenu(button), QStringLiteral("attachment menu"));
            };
        if (!agent) {
            o.idleActionButton = m_mic;
            o.recordingContent = m_recordingBar;
            o.recordingActionButton = m_recordingSend;
        }
        o.enabled = agent ? _agentComposerEnabled() : true;
        // The desktop composer has a stop action just while the agent runs, so the action's
        // presence tells the state. The phone composer gets it for the whole agent chat and learns
        // of a run through isSending.
        if (agent && c.agentRun.running.value())
            o.onStop = [ctl] {
                if (ctl) ctl->stopAgentRun();
            };
        o.header = m_composerHeader;
        o.attachments = documents;
        o.hasDocuments = !c.attachments.pendingDocuments.isEmpty();
        o.pictures = picturesOf(c.attachments.pickedImages.value());
        o.onDeleteImg = onDelete;
        o.onPasteMedia = pasteHandler();
        o.isRecording = c.voice.recorder.isRecording.value();
        // Passes on the result of _editLast, and answers false once the page has gone.
        o.onEditLast = [self] { return self && self->_editLast(); };
        m_desktopComposer->setOptions(std::move(o));
    }
    if (m_phoneComposer) {
        shared::VoiceTextInputBuilder::Options o;
        o.viewItem.controller = &c.composerText;
        o.viewItem.hint = _hint();
        o.viewItem.isSending = agent && c.agentRun.running.value();
        o.viewItem.pictures = picturesOf(c.attachments.pickedImages.value());
        o.viewItem.hasDocuments = !c.attachments.pendingDocuments.isEmpty();
        o.onSend = onSend;
        if (agent)
            o.onStop = [ctl] {
                if (ctl) ctl->stopAgentRun();
            };
        o.outlined = true;
        o.enabled = agent ? _agentComposerEnabled() : true;
        o.header = m_composerHeader;
        o.attachments = documents;
        o.isRecording = c.voice.recorder.isRecording.value();
        o.onDeleteImg = onDelete;
        o.onPaste = pasteHandler();
        if (!agent) {
            o.idleActionButton = m_mic;
            o.recordingContent = m_recordingBar;
            o.recordingActionButton = m_recordingSend;
            // Made on the first update outside an agent chat and reused afterwards, unlike the
            // header, which is built anew.
            if (!m_prefixAttach) m_prefixAttach = buildAttachButton();
            o.prefixIcon = m_prefixAttach;
        }
        m_phoneComposer->setOptions(std::move(o));
    }
}

std::function<QCoro::Task<bool>()> MessagesPage::pasteHandler() {
    // The composers take their paste handler when they are made; the page
    // decides at each paste (an agent chat pastes only text, as the field does).
    QPointer<MessagesPage> self(this);
    // The result tells the composer whether the paste was dealt with here; false leaves it to the
    // field's own paste. `self` is not read after an await: a lambda's captures live in the
    // closure and not in the coroutine's frame, so they are there only as long as the closure is.
    return [self]() -> QCoro::Task<bool> {
        if (!self || self->isAgentChat()) co_return false;
        if (self->m_desktopComposer) co_return co_await self->_pasteMedia();
        co_return co_await self->_pasteInComposer();
    };
}

// The phone's paste: a link wins over plain text, and whichever is chosen is inserted here. With
// neither, or with an empty string, the answer is false. The desktop path differs in that it
// leaves plain text to the field.
QCoro::Task<bool> MessagesPage::_pasteInComposer() {
    QPointer<MessagesPage> self(this);
    const PastedText pasted = co_await PastedLink::read();
    // The page may have been closed while the clipboard was being read, so no member is touched
    // before this check.
    if (!self) co_return false;
    const std::optional<QString> chosen = pasted.link ? pasted.link : pasted.text;
    if (!chosen || chosen->isEmpty()) co_return false;
    self->_insertInComposer(*chosen);
    co_return true;
}

// The desktop's paste, trying files, then text, then a picture, and stopping at the first that
// fits. The order decides for a clipboard with several formats: a copied table offered both as
// text and as a picture is pasted as text.
QCoro::Task<bool> MessagesPage::_pasteMedia() {
    QPointer<MessagesPage> self(this);
    QPointer<MessagesController> ctl(controller());
    // This object belongs to the clipboard and must not be kept across a return to the event loop.
    // Step 3 therefore asks for it again after the await.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // 1. Files that exist now.
    const QStringList files = filesAmong(common::localFilePaths(data));
    if (!files.isEmpty()) {
        co_await ctl->attachments.addPastedFiles(files);
        co_return true;
    }
    // 2. A link made from the clipboard's HTML.
    const PastedText pasted = co_await PastedLink::read();
    if (!self || !ctl) co_return false;
    if (pasted.text && !pasted.text->isEmpty()) {
        // Plain text without a link is left to the field. A clipboard without any text goes on to
        // the picture.
        if (!pasted.link) co_return false;
        self->_insertInComposer(*pasted.link);
        co_return true;
    }
    // 3. A picture, saved as a new file in the program's own folder.
    data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage()) co_return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    const QString folder = DroppedFiles::temporaryFolder();
    if (image.isNull() || folder.isEmpty()) {
        common::log(QStringLiteral("Paste: reading the clipboard failed ") +
                    (image.isNull() ? QStringLiteral("the picture is empty") : QStringLiteral("no temporary folder")));
        co_return false;
    }
    const QString path = folder + QStringLiteral("/pasted_") +
                         QString::number(common::DateTime::now().millisecondsSinceEpoch()) + QStringLiteral(".png");
    QFile out(path);
    // NewOnly makes open() fail if the name is taken, so an earlier pasted picture is not
    // overwritten by one with the same millisecond in its name.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !image.save(&out, "PNG")) {
        common::log(QStringLiteral("Paste: reading the clipboard failed ") + out.errorString());
        co_return false;
    }
    // Closing writes out what is still buffered, so the file is complete before compressFiles is
    // given its path.
    out.close();
    co_await ctl->attachments.compressFiles({path});
    co_return true;
}

// --- dropped files ---

void MessagesPage::placeDropTarget() {
    // Each of these returns leaves the flag unset, so a page that is not visible yet can be asked
    // again once it is shown; only then does the window test below have the final window to look
    // at.
    if (m_dropPlaced || !m_params.embedded || m_params.agentId || !isVisible()) return;
    // Set before the window test, so the choice is made once: a page found outside a chat window
    // keeps its own drag handling from then on.
    m_dropPlaced = true;
    if (!shared::DesktopWindows::isChatWindow(this)) return;
    // In a chat window the window's host reports drags; the page takes none itself.
    setAcceptDrops(false);
    QPointer<MessagesPage> self(this);
    m_windowDrop = new WindowDropTarget(
        nullptr,
        [self](bool dragging) {
            if (self) self->_setDraggingFiles(dragging);
        },
        [self](const QStringList& paths) {
            if (self) common::detach(self->_addWindowDrop(paths), QStringLiteral("window drop"));
        },
        this);
    // The target sits in no layout; an empty geometry keeps it from covering the page. As the
    // page's child it goes away with the page.
    m_windowDrop->setGeometry(0, 0, 0, 0);
    m_windowDrop->show();
    m_windowDrop->updateRegistration();
}

void MessagesPage::dragEnterEvent(QDragEnterEvent* event) {
    // An enter event that is not accepted brings this widget no leave or drop for that drag, so
    // dragged text, for example, never raises the overlay state.
    if (common::localFilePaths(event->mimeData()).isEmpty()) return;
    event->acceptProposedAction();
    _setDraggingFiles(true);
}

void MessagesPage::dragLeaveEvent(QDragLeaveEvent* event) {
    Q_UNUSED(event);
    _setDraggingFiles(false);
}

void MessagesPage::dropEvent(QDropEvent* event) {
    const QStringList paths = common::localFilePaths(event->mimeData());
    // A drop arrives in place of a leave event, so the dragging state has to be ended here too,
    // and before the early return.
    _setDraggingFiles(false);
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    common::detach(_addDroppedFiles(paths), QStringLiteral("dropped files"));
}

// The paths are taken by value because the detached coroutine outlives the drop event, and a
// reference would dangle after the first await. Here DroppedFiles::copy runs first and its results
// are attached, whereas _addWindowDrop attaches the given paths themselves.
QCoro::Task<> MessagesPage::_addDroppedFiles(QStringList paths) {
    QPointer<MessagesPage> self(this);
    const QStringList copies = co_await DroppedFiles::copy(paths);
    // Copying can take a while: if the page has been closed or hidden meanwhile, nothing is
    // attached to it.
    if (!self || copies.isEmpty() || !self->isVisible()) co_return;
    co_await self->controller()->attachments.addPastedFiles(copies);
    if (self) self->_focusComposer();
}

QCoro::Task<> MessagesPage::_addWindowDrop(QStringList paths) {
    QPointer<MessagesPage> self(this);
    // As with the main window's drops, a folder attaches nothing.
    const QStringList files = filesAmong(paths);
    if (files.isEmpty()) co_return;
    co_await controller()->attachments.addPastedFiles(files);
    if (self) self->_focusComposer();
}

}  // namespace conversation
