/*
 * Holds what is being written: the recipients, the text fields and the message it answers. The
 * constructor fills in the recipients and subject of a reply, and dispose frees the fields while
 * the draft itself may still be shared.
 */
#include "mail/pages/mail_draft.h"

#include <QRegularExpression>

namespace mail {

using mail_domain::MailAddressEntity;

// The cursor is held within the text, so 9 in "abc" becomes 3. Setting the same values again emits
// nothing.
void MailTextField::setValue(const QString& text, int cursor) {
    cursor = std::clamp(cursor, 0, int(text.size()));
    if (text == m_text && cursor == m_cursor) return;
    m_text = text;
    m_cursor = cursor;
    emit changed();
}

MailDraft::MailDraft(Args args)
    : replyTo(std::move(args.replyTo)),
      kind(args.kind),
      m_toText(std::make_unique<MailTextField>()),
      m_ccText(std::make_unique<MailTextField>()),
      m_bccText(std::make_unique<MailTextField>()),
      m_subject(std::make_unique<MailTextField>()),
      m_body(std::make_unique<MailTextField>()) {
    if (!replyTo) return;
    const std::optional<QString> me = args.me ? std::optional<QString>(args.me->toLower()) : std::nullopt;
    const bool forward = kind == MailReplyKind::forward;
    m_subject->setText((forward ? QStringLiteral("Fwd") : QStringLiteral("Re")) + QStringLiteral(": ") +
                       bare(replyTo->subject));
    if (forward) return;
    // Answering one's own message writes to its recipients, not to oneself.
    if (me && replyTo->from.email.toLower() == *me)
        to = replyTo->to;
    else
        to = {replyTo->from};
    if (kind == MailReplyKind::replyAll) {
        for (const MailAddressEntity& address : replyTo->to + replyTo->cc) {
            if (me && address.email.toLower() == *me) continue;
            // An address already in To, or listed twice, is not copied again.
            if (has(to, address) || has(cc, address)) continue;
            cc.append(address);
        }
    }
    showCc = !cc.isEmpty();
}

MailDraft::~MailDraft() { dispose(); }

bool MailDraft::answers(const mail_domain::MailMessageEntity& message) const {
    if (!replyTo) return false;
    if (replyTo->id == message.id) return true;
    // The different defaults, "" and "-", keep two messages without a thread from matching.
    return replyTo->threadId.value_or(QString()) == message.threadId.value_or(QStringLiteral("-"));
}

// May run twice: the destructor calls it again, and resetting an empty pointer does nothing.
void MailDraft::dispose() {
    m_toText.reset();
    m_ccText.reset();
    m_bccText.reset();
    m_subject.reset();
    m_body.reset();
}

// Takes off all leading marks at once: "Re: AW: Plan" gives "Plan". "Report" stays, because the
// colon is needed.
QString MailDraft::bare(const QString& subject) {
    static const QRegularExpression prefixes(QStringLiteral("^\\s*((re|fwd?|aw|wg)\\s*:\\s*)+"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString out = subject;
    const QRegularExpressionMatch match = prefixes.match(out);
    if (match.hasMatch()) out.remove(match.capturedStart(), match.capturedLength());
    return out;
}

bool MailDraft::has(const QList<MailAddressEntity>& list, const MailAddressEntity& address) {
    const QString wanted = address.email.toLower();
    return std::any_of(list.begin(), list.end(),
                       [&](const MailAddressEntity& a) { return a.email.toLower() == wanted; });
}

}  // namespace mail
