// Sending and editing through the sender (`sending`): the composer's text,
// mentions and attachments become a draft, and the sender's host applies
// what goes and what was stored to the loaded messages and their rows.
#include "conversation/controllers/messages_controller.h"

namespace conversation {

using conversation_domain::MessageEntity;
using shared::ChatRow;

// Reaches the controller's private state through the reference it holds, so a host must not
// outlive its controller. Nothing here is copied or cached; each call reads or changes the
// controller as it is at that moment.
class MessagesController::SendingHost : public ThreadSender::Host {
public:
    explicit SendingHost(MessagesController& controller) : c(controller) {}

    SendingPlace sendingPlace() const override { return {c.conversationId, c.threadSeq}; }
    void addSending(const MessageEntity& optimistic) override {
        // A message sent from deep in a long history shows with the newest ones.
        c.showNewest();
        // Added only after showNewest(), which empties the loaded list when newer pages exist; in
        // the other order the new message would be wiped with it.
        c.messages.add(optimistic);
        c.m_messageIndexValid = false;
    }
    QList<ChatRow> takeStored(const QString& clientId, const MessageEntity& stored) override {
        // The optimistic message is found by its client id. When it is no longer loaded, the list
        // stays as it is and the rows are still built and returned.
        const qsizetype at = c.indexOfMessage(clientId);
        if (at >= 0) {
            c.replaceMessageAt(at, stored);
            // The stored message may carry another id than the client id, so the id index no
            // longer matches the list.
            c.m_messageIndexValid = false;
        }
        QList<ChatRow> rows = c._toChatMessages(stored);
        for (ChatRow& row : rows) row.status = c._statusFor(stored, true);
        return rows;
    }
    void showEdited(const MessageEntity& message) override { c._onEditedMessage(message); }
    void addOwnReply(qint64 postSeq, const MessageEntity& reply) override {
        if (reply.seq) c.reads.seenReplySeqs.insert(postSeq, *reply.seq);
        c._addReply(postSeq, reply);
    }
    shared::ReplyQuote quoteOf(const MessageEntity& message) const override { return c._quoteOf(message); }
    std::optional<common::Json> pageContext() const override { return c._pageContext(); }
    void showFailure(const common::FailurePtr& failure) override { c.handleResponse(failure, true); }
    bool isOpen() const override { return !c.isClosed(); }

private:
    MessagesController& c;
};

std::unique_ptr<ThreadSender::Host> MessagesController::_sendingHost() { return std::make_unique<SendingHost>(*this); }

// Returns a copy, so an edit or reply target stays whole when the loaded list changes or drops the
// message.
std::optional<MessageEntity> MessagesController::_entityFor(const QString& rowId) const {
    const MessageEntity* message = findMessage(shared::messageIdOfRow(rowId));
    if (!message) return std::nullopt;
    return *message;
}

// Three ways out, tried in order: saving an open edit, sending to an agent outside a thread, and
// an ordinary message. Only the last one uses the subject and the attachments.
QCoro::Task<> MessagesController::sendMessage(QString text, std::optional<QString> subject) {
    if (const auto target = editTarget.value()) {
        // The sender closes the edit at once unless the text is blank; the
        // composer's mentions go with it.
        auto saving = sending.saveEdit(*target, mentionComposer.encode(text));
        // A QCoro task runs at once up to its first suspension, so the edit target already tells
        // here whether the edit was taken. The mentions are reset before the wait, so that
        // mentions typed meanwhile are not lost.
        if (!editTarget.value()) mentionComposer.reset();
        co_await std::move(saving);
        co_return;
    }
    if (!threadSeq && agentId()) {
        mentionComposer.reset();
        co_await _sendToAgent(text.trimmed());
        co_return;
    }
    // Encoding needs the composer's mentions, so it comes before the reset.
    const EncodedMentions encoded = mentionComposer.encode(text);
    mentionComposer.reset();
    TextDraft draft{{encoded.text.trimmed(), encoded.mentionedUsers, encoded.mentionsAll},
                    subject.value_or(QString()).trimmed(),
                    {},
                    attachments.pendingDocuments.value()};
    for (const PickedImage& image : attachments.pickedImages.value())
        if (image.path) draft.imagePaths << *image.path;
    // Returns before the attachment lists are cleared and the typing signal is reset.
    if (draft.isEmpty()) co_return;

    typing.resetSignal();
    // The draft has its own copies by now. Clearing before the wait keeps a second send from
    // taking the same attachments again.
    attachments.pickedImages.clear();
    attachments.pendingDocuments.clear();
    co_await sending.sendText(std::move(draft));
}

QCoro::Task<bool> MessagesController::sendThreadReply(qint64 postSeq, QString text) {
    return sending.sendThreadReply(postSeq, std::move(text));
}

// Does nothing when the row's message is not loaded. An edit and a reply exclude each other, so an
// open reply is dropped here, as startReply() drops an open edit.
void MessagesController::startEdit(const ChatRow& row) {
    const std::optional<MessageEntity> message = _entityFor(row.id);
    if (!message) return;
    replyTarget.set(std::nullopt);
    editTarget.set(message);
    mentionComposer.load(*message, composerText);
}

void MessagesController::cancelEdit() {
    editTarget.set(std::nullopt);
    composerText.clear();
    mentionComposer.reset();
}

// Rows run from oldest to newest, so the search goes backwards and the first hit is the latest
// editable row.
std::optional<ChatRow> MessagesController::lastEditable() const {
    const QList<ChatRow>& rows = rowStore.rows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (canEdit(*it)) return *it;
    return std::nullopt;
}

// Cancelling an open edit also empties the composer, while text typed without an edit stays. A row
// whose message is not loaded leaves no reply target.
void MessagesController::startReply(const ChatRow& row) {
    if (editTarget.value()) cancelEdit();
    replyTarget.set(_entityFor(row.id));
}

void MessagesController::cancelReply() { replyTarget.set(std::nullopt); }

}  // namespace conversation
