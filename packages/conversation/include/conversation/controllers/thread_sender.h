#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/failure.h"
#include "common/json.h"
#include "conversation/composers/mention_composer.h"
#include "conversation/controllers/thread_attachments.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/usecases/conversation_command_params.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_view_records.h"

namespace conversation {

// Where the user's messages go: the open conversation and, in the thread of
// a post, the post's seq.
struct SendingPlace {
    QString conversationId;
    std::optional<qint64> threadSeq;
};

// What the composer hands over for one text message: the text (trimmed) with
// its mentions encoded, a subject (trimmed), the local image files and the
// documents.
struct TextDraft {
    EncodedMentions text;
    QString subject;
    QStringList imagePaths;
    QList<PendingDocument> documents;

    // No text, subject, image or document: nothing goes.
    bool isEmpty() const;
};

// One message on its way: the message shown until the chat service stores it
// (its id is the client id; its text, subject, thread and quoted message are
// what is posted), its rows, the files uploaded before the post, and what is
// changed in the stored message's rows before they take the place of these
// (the local files they show or play).
struct OutgoingMessage {
    conversation_domain::MessageEntity optimistic;
    QList<shared::ChatRow> rows;
    QList<conversation_domain::UploadAttachmentUseCaseParams> files;
    std::function<void(QList<shared::ChatRow>&)> dressStored;
};

// Sending from one open chat: a message shows at once as "sending" rows, its
// files upload together before it is posted, and the stored message takes
// the rows' place (surplus rows removed, missing ones appended), or every row
// turns "error" when an upload or the post is refused. It also keeps the
// composer's reply and edit targets, saves edits (shown at once, put back
// when refused) and sends thread replies, whose echo on the realtime channel
// it knows as the user's own.
//
// The chat service is reached through the chat use cases of the service
// locator; what the chat shows is the host's: the loaded messages, the rows
// of a stored message, the failure shown to the user.
class ThreadSender : public QObject {
    Q_OBJECT
public:
    // What the sender needs of the chat it sends in.
    class Host {
    public:
        virtual ~Host() = default;
        virtual SendingPlace sendingPlace() const = 0;
        // Puts a message that is on its way after the loaded ones (the newest
        // of the conversation show first when they do not).
        virtual void addSending(const conversation_domain::MessageEntity& optimistic) = 0;
        // The message `clientId` was stored as `stored`: replaces the loaded
        // one and gives the stored message's rows as the user's own.
        virtual QList<shared::ChatRow> takeStored(const QString& clientId,
                                                  const conversation_domain::MessageEntity& stored) = 0;
        // An edited message, shown in place of the loaded one.
        virtual void showEdited(const conversation_domain::MessageEntity& message) = 0;
        // A thread reply of the user's that the chat service stored.
        virtual void addOwnReply(qint64 postSeq, const conversation_domain::MessageEntity& reply) = 0;
        // The quote a row shows of the message it answers.
        virtual shared::ReplyQuote quoteOf(const conversation_domain::MessageEntity& message) const = 0;
        virtual std::optional<common::Json> pageContext() const = 0;
        virtual void showFailure(const common::FailurePtr& failure) = 0;
        // False once the chat closed: an answer that comes then changes nothing.
        virtual bool isOpen() const = 0;
    };

    ThreadSender(std::unique_ptr<Host> host, shared::ChatRowStore& rows, QObject* parent = nullptr);
    ~ThreadSender() override;

    // True while a text message is on its way.
    shared::Rx<bool> isSending{false};
    shared::Rx<std::optional<conversation_domain::MessageEntity>> replyTarget;
    shared::Rx<std::optional<conversation_domain::MessageEntity>> editTarget;

    // The reply target, which the message about to go takes.
    std::optional<conversation_domain::MessageEntity> takeReplyTarget();

    // Sends a text message with its attachments, quoting the reply target.
    QCoro::Task<> sendText(TextDraft draft);
    // Shows `message` as sending, uploads its files, posts it and shows the
    // stored message or the failure; true when it was stored.
    QCoro::Task<bool> send(OutgoingMessage message);
    // Closes the edit of `message` and saves its new text; a blank text
    // keeps the edit open, an unchanged one sends nothing.
    QCoro::Task<> saveEdit(conversation_domain::MessageEntity message, EncodedMentions text);
    // Posts a reply in the thread of post `postSeq`; true when stored.
    QCoro::Task<bool> sendThreadReply(qint64 postSeq, QString text);
    // A thread reply that this sender posted (by stored or client id).
    bool isOwnReply(const conversation_domain::MessageEntity& message) const;

    // The rows of a text draft as they show while it goes, under `clientId`:
    // an image row (the first image, the others as its "image_sources"), a
    // file row for each document and a text row unless the images carry the
    // text; the first one carries the subject and the quote.
    QList<shared::ChatRow> draftRows(const TextDraft& draft, const conversation_domain::MessageEntity& optimistic,
                                     const std::optional<shared::ReplyQuote>& quote) const;

private:
    void showFailed(const QList<shared::ChatRow>& rows);
    void showStored(const QList<shared::ChatRow>& rows, QList<shared::ChatRow> stored);

    std::unique_ptr<Host> m_host;
    shared::ChatRowStore& m_rows;
    QSet<QString> m_ownReplyIds;
    int m_textsOnTheirWay = 0;
};

}  // namespace conversation
