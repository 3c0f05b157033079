#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include "mail_domain/entities/mail_address_entity.h"
#include "mail_domain/entities/mail_message_entity.h"

namespace mail {

// An editable text of a draft: what a field shows and where its caret
// stands, told to every field bound to it when it changes. The composer
// binds its inputs to these, so that a composer built again (another layout,
// the draft opened again) shows the same text with the caret in place.
class MailTextField : public QObject {
    Q_OBJECT
public:
    explicit MailTextField(QObject* parent = nullptr) : QObject(parent) {}

    const QString& text() const { return m_text; }
    int cursor() const { return m_cursor; }
    // The text with the caret at its end.
    void setText(const QString& text) { setValue(text, int(text.size())); }
    void setValue(const QString& text, int cursor);
    void clear() { setText(QString()); }

signals:
    void changed();

private:
    QString m_text;
    int m_cursor = 0;
};

enum class MailReplyKind { reply, replyAll, forward };

// One message being written: the recipients, the texts, which address rows
// are shown, and the message it answers or forwards. A reply or a forward
// starts with its subject and recipients made by the reply rules.
class MailDraft {
public:
    struct Args {
        std::optional<MailReplyKind> kind;
        // The own e-mail address, left out of the recipients of a reply.
        std::optional<QString> me;
        std::optional<mail_domain::MailMessageEntity> replyTo;
    };
    explicit MailDraft(Args args = {});
    ~MailDraft();
    MailDraft(const MailDraft&) = delete;
    MailDraft& operator=(const MailDraft&) = delete;

    const std::optional<mail_domain::MailMessageEntity> replyTo;
    const std::optional<MailReplyKind> kind;
    QList<mail_domain::MailAddressEntity> to;
    QList<mail_domain::MailAddressEntity> cc;
    QList<mail_domain::MailAddressEntity> bcc;
    bool showCc = false;
    bool showBcc = false;

    // The texts; null once the draft is released.
    MailTextField* toText() const { return m_toText.get(); }
    MailTextField* ccText() const { return m_ccText.get(); }
    MailTextField* bccText() const { return m_bccText.get(); }
    MailTextField* subject() const { return m_subject.get(); }
    MailTextField* body() const { return m_body.get(); }

    // Whether the draft answers `message` or another message of its
    // conversation. Two messages without a conversation never match.
    bool answers(const mail_domain::MailMessageEntity& message) const;

    // Releases the texts.
    void dispose();
    bool isDisposed() const { return !m_body; }

    // The subject without its leading run of reply and forward prefixes
    // ("RE: Fwd: AW: Plan" gives "Plan").
    static QString bare(const QString& subject);
    // Whether `list` holds `address`'s e-mail, in any letter case.
    static bool has(const QList<mail_domain::MailAddressEntity>& list, const mail_domain::MailAddressEntity& address);

private:
    std::unique_ptr<MailTextField> m_toText;
    std::unique_ptr<MailTextField> m_ccText;
    std::unique_ptr<MailTextField> m_bccText;
    std::unique_ptr<MailTextField> m_subject;
    std::unique_ptr<MailTextField> m_body;
};

using MailDraftPtr = std::shared_ptr<MailDraft>;

// The messages dragged from the list, and the folder listed when the drag began.
struct MailDragData {
    QList<mail_domain::MailMessageEntity> messages;
    QString folderId;

    bool operator==(const MailDragData&) const = default;
};

}  // namespace mail
