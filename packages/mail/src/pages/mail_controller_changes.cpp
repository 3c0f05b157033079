/*
 * Carries out what the user does to messages: flags, moves, ticks, writing and sending. A flag
 * change is sent first and then patched into the one row, while moves end in reloadAll so that the
 * list shows what the server holds. Bulk actions send one request per message, one after the
 * other. The controller shows one draft at a time: newDraft, the new message, is kept when its
 * composer closes, while a reply lives only as long as it is shown. Methods that touch the state
 * after a wait first check their guard.
 */
#include <algorithm>
#include <map>

#include "common/detach.h"
#include "common/guard.h"
#include "mail/pages/mail_controller.h"
#include "mail_domain/usecases/mark_mail_folder_read_use_case.h"
#include "mail_domain/usecases/search_mail_directory_use_case.h"
#include "mail_domain/usecases/send_mail_use_case.h"
#include "mail_domain/usecases/update_mail_message_use_case.h"
#include "mail_use_cases.h"

namespace mail {

using mail_domain::MailAddressEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;
using mail_domain::UpdateMailMessageParams;
using mail_domain::UpdateMailMessageUseCase;

// toggleRead and toggleStar pass nullopt for the flag they leave alone. failedOut is written only
// on a refusal, so the caller sets it to false first and keeps it alive until this has finished.
QCoro::Task<> MailController::update(MailMessageEntity message, std::optional<bool> isRead,
                                     std::optional<bool> isStarred, bool* failedOut) {
    auto alive = common::guard(this);
    const auto result =
        co_await callUseCase<UpdateMailMessageUseCase>(UpdateMailMessageParams{message.id, isRead, isStarred, {}});
    if (!alive) co_return;
    if (result.isLeft()) {
        if (failedOut) *failedOut = true;
        co_return;
    }
    const MailMessageEntity& updated = result.right();
    const auto isUpdated = [&](const MailMessageEntity& m) { return m.id == updated.id; };
    // In the starred folder a message that lost its star no longer belongs to the list, so its row
    // is removed instead of changed.
    if (folderId.value() == mail_domain::kStarredFolderId && !updated.isStarred) {
        changeMessages({.kind = MailMessagesChange::Kind::removed, .ids = {updated.id}},
                       [&] { m_held.removeWhere(isUpdated); });
    } else {
        const QList<MailMessageEntity>& list = messages.value();
        // If the message is not among the loaded rows, at equals list.size() and the list stays as
        // it is. The position is found after the wait, as rows may have moved meanwhile.
        const qsizetype at = std::find_if(list.cbegin(), list.cend(), isUpdated) - list.cbegin();
        if (at < list.size()) {
            // The row changes in place: only it is shown again.
            const MailMessageEntity changed = list[at].copyWith(std::nullopt, updated.isRead, updated.isStarred);
            changeMessages({.kind = MailMessagesChange::Kind::updated, .messages = {changed}},
                           [&] { m_held.update([&](QList<MailMessageEntity>& rows) { rows[at] = changed; }); });
        }
    }
    // openMessage holds its own copy, which a change to the row does not reach.
    if (openMessage.value() && openMessage.value()->id == updated.id)
        openMessage.set(openMessage.value()->copyWith(std::nullopt, updated.isRead, updated.isStarred));
    common::detach(loadMailbox(), QStringLiteral("refresh the counts"));
}

// The new state is the opposite of the copy passed in, not of the row in the list.
QCoro::Task<> MailController::toggleStar(MailMessageEntity message) {
    co_await update(message, std::nullopt, !message.isStarred);
}

QCoro::Task<> MailController::toggleRead(MailMessageEntity message) {
    co_await update(message, !message.isRead, std::nullopt);
}

// A QCoro task starts running when it is called, so both requests are under way before the first
// is awaited.
QCoro::Task<> MailController::reloadAll() {
    auto page = loadMessages();
    auto counts = loadMailbox();
    co_await std::move(page);
    co_await std::move(counts);
}

// Moves one message at a time and goes on after a refusal. Five ids of which two are refused give
// 2.
QCoro::Task<int> MailController::moveEach(QList<QString> ids, QString target) {
    int refused = 0;
    for (const QString& id : ids) {
        const auto result = co_await callUseCase<UpdateMailMessageUseCase>(UpdateMailMessageParams{id, {}, {}, target});
        if (result.isLeft()) ++refused;
    }
    co_return refused;
}

// Takes only these ids out of the ticks; other ticked rows stay ticked.
void MailController::removeChecked(const QList<QString>& ids) {
    QList<QString> checked = checkedIds.value();
    checked.removeIf([&](const QString& id) { return ids.contains(id); });
    checkedIds.set(checked);
}

// Waits for the server before the row goes. The number refused is not used: after a refusal the
// reload simply shows the message where it still is.
QCoro::Task<> MailController::move(MailMessageEntity message, QString target) {
    auto alive = common::guard(this);
    co_await moveEach({message.id}, target);
    if (!alive) co_return;
    if (openMessage.value() && openMessage.value()->id == message.id) openMessage.set(std::nullopt);
    removeChecked({message.id});
    co_await reloadAll();
}

QCoro::Task<> MailController::moveTo(MailMessageEntity message, MailFolderKind kind) {
    const std::optional<QString> target = idOf(kind);
    // Without a loaded mailbox or a folder of this kind there is no target, and nothing is sent.
    if (!target) co_return;
    co_await move(std::move(message), *target);
}

// Takes the rows out before the server answers, so a drop shows at once. Messages the server
// refused come back with the reload, and their number is returned for the caller to report.
QCoro::Task<int> MailController::moveMessages(QList<MailMessageEntity> dropped, QString target) {
    auto alive = common::guard(this);
    QList<QString> ids;
    for (const MailMessageEntity& m : dropped) ids.append(m.id);
    changeMessages({.kind = MailMessagesChange::Kind::removed, .ids = ids},
                   [&] { m_held.removeWhere([&](const MailMessageEntity& m) { return ids.contains(m.id); }); });
    // The open message and the ticks must not point to rows that have just gone.
    if (openMessage.value() && ids.contains(openMessage.value()->id)) closeMessage();
    removeChecked(ids);
    const int refused = co_await moveEach(ids, target);
    if (!alive) co_return refused;
    co_await reloadAll();
    co_return refused;
}

// Sends an update only for messages without a star. With three dropped and one already starred,
// two requests go out, and the result counts the refused ones among those two.
QCoro::Task<int> MailController::starMessages(QList<MailMessageEntity> dropped) {
    auto alive = common::guard(this);
    int refused = 0;
    for (const MailMessageEntity& m : dropped) {
        if (m.isStarred) continue;
        bool failedHere = false;
        co_await update(m, std::nullopt, true, &failedHere);
        // update also returns when the controller has gone, so this is checked before the next
        // round uses it.
        if (!alive) co_return refused;
        if (failedHere) ++refused;
    }
    checkedIds.set({});
    co_return refused;
}

QCoro::Task<> MailController::moveChecked(QString target) {
    auto alive = common::guard(this);
    // A copy of the ticks as they are now; the user may tick other rows while the moves run.
    const QList<QString> ids = checkedIds.value();
    co_await moveEach(ids, target);
    if (!alive) co_return;
    if (openMessage.value() && ids.contains(openMessage.value()->id)) openMessage.set(std::nullopt);
    checkedIds.set({});
    co_await reloadAll();
}

QCoro::Task<> MailController::moveCheckedTo(MailFolderKind kind) {
    const std::optional<QString> target = idOf(kind);
    if (!target) co_return;
    co_await moveChecked(*target);
}

// One unread message among the ticked rows makes the action "mark read" for all of them; if all
// are read already, they all become unread. Ticks of read, read, unread give read = true.
QCoro::Task<> MailController::readChecked() {
    auto alive = common::guard(this);
    // The messages are copied first, because the list may change during the requests below.
    QList<MailMessageEntity> chosen;
    for (const MailMessageEntity& m : messages.value())
        if (checkedIds.value().contains(m.id)) chosen.append(m);
    const bool read = std::any_of(chosen.begin(), chosen.end(), [](const MailMessageEntity& m) { return !m.isRead; });
    for (const MailMessageEntity& m : chosen) {
        co_await callUseCase<UpdateMailMessageUseCase>(UpdateMailMessageParams{m.id, read, {}, {}});
        if (!alive) co_return;
    }
    checkedIds.set({});
    co_await reloadAll();
}

QCoro::Task<> MailController::markAllRead() {
    const QString id = folderId.value();
    // The scheduled folder has nothing to mark, and an empty id means that no folder is chosen
    // yet.
    if (id.isEmpty() || id == mail_domain::kScheduledFolderId) co_return;
    auto alive = common::guard(this);
    co_await callUseCase<mail_domain::MarkMailFolderReadUseCase>(id);
    if (!alive) co_return;
    co_await reloadAll();
}

void MailController::toggleChecked(const MailMessageEntity& message) {
    QList<QString> ids = checkedIds.value();
    if (!ids.removeOne(message.id)) ids.append(message.id);
    checkedIds.set(ids);
}

// Works on the rows shown, so a selected tag limits it. If all of them are ticked the ticks are
// cleared; otherwise the ticks become exactly the shown rows.
void MailController::toggleCheckAll() {
    QList<QString> shown;
    for (const MailMessageEntity& m : shownMessages()) shown.append(m.id);
    const QList<QString>& checked = checkedIds.value();
    if (!shown.isEmpty() &&
        std::all_of(shown.begin(), shown.end(), [&](const QString& id) { return checked.contains(id); })) {
        checkedIds.set({});
        return;
    }
    checkedIds.set(shown);
}

// Without replyTo it shows newDraft again, with the text left in it, or makes one. With replyTo it
// makes a fresh draft each time.
void MailController::startCompose(std::optional<MailReplyKind> kind, std::optional<MailMessageEntity> replyTo) {
    // The draft being replaced is dropped only if it is a reply, as newDraft has to outlive its
    // composer.
    if (draft.value() && draft.value() != newDraft) drop(draft.value());
    MailDraftPtr shown;
    if (!replyTo) {
        if (!newDraft) newDraft = std::make_shared<MailDraft>();
        shown = newDraft;
    } else {
        const auto box = mailbox.value();
        // The mailbox address tells the draft who "me" is, so that a reply to all leaves that
        // address out.
        shown = std::make_shared<MailDraft>(
            MailDraft::Args{kind, box ? std::optional<QString>(box->address.email) : std::nullopt, std::move(replyTo)});
    }
    draft.set(shown);
}

// A new message stays in newDraft for the next startCompose; a reply is dropped with its text.
void MailController::closeCompose() {
    const MailDraftPtr shown = draft.value();
    // The draft is cleared before the drop, so listeners can take the composer down while the text
    // fields still exist.
    draft.set(nullptr);
    if (shown && shown != newDraft) drop(shown);
}

void MailController::discardCompose() {
    const MailDraftPtr shown = draft.value();
    draft.set(nullptr);
    // Forgetting newDraft is the difference from closeCompose: the next new message starts empty.
    if (shown && shown == newDraft) newDraft = nullptr;
    if (shown) drop(shown);
}

void MailController::drop(MailDraftPtr dropped) {
    // A composer removed in this frame may still read the texts.
    m_frameEnd(this, [dropped] { dropped->dispose(); });
}

QCoro::Task<bool> MailController::send(QString body, QList<MailAddressEntity> cc, QString subject,
                                       QList<MailAddressEntity> to, QList<MailAddressEntity> bcc) {
    auto alive = common::guard(this);
    // Read before the wait, because the draft may be another one when the answer comes. A forward
    // starts with no link to the message it quotes.
    std::optional<QString> inReplyTo;
    if (const MailDraftPtr shown = draft.value();
        shown && shown->replyTo && (shown->kind == MailReplyKind::reply || shown->kind == MailReplyKind::replyAll))
        inReplyTo = shown->replyTo->id;
    const auto result = co_await callUseCase<mail_domain::SendMailUseCase>(mail_domain::SendMailParams{
        std::move(to), std::move(cc), std::move(subject), std::move(body), std::move(bcc), std::move(inReplyTo)});
    // The mail may have been sent although the page has closed, so the caller still gets the true
    // result.
    if (!alive) co_return result.isRight();
    if (result.isLeft()) co_return false;
    common::detach(loadMailbox(), QStringLiteral("refresh the counts"));
    // The mail just sent belongs in this list, which a refresh of the counts does not reload.
    if (const auto shownFolder = folder(); shownFolder && shownFolder->kind == MailFolderKind::sent)
        common::detach(loadMessages(), QStringLiteral("reload the sent folder"));
    co_return true;
}

// Offers addresses from the directory first, then from the open conversation and the loaded rows.
// The own address and those already chosen are left out.
QCoro::Task<QList<MailAddressEntity>> MailController::suggestRecipients(QString text, QList<MailAddressEntity> chosen) {
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty()) co_return QList<MailAddressEntity>{};
    auto alive = common::guard(this);
    QList<QString> excluded;
    if (const auto own = me()) excluded.append(own->email.toLower());
    for (const MailAddressEntity& a : chosen) excluded.append(a.email.toLower());
    QList<MailAddressEntity> found;
    QList<QString> seen;
    const auto add = [&](const MailAddressEntity& address) {
        const QString key = address.email.toLower();
        if (key.isEmpty() || excluded.contains(key) || seen.contains(key)) return;
        seen.append(key);
        found.append(address);
    };
    const auto directory = co_await callUseCase<mail_domain::SearchMailDirectoryUseCase>(wanted);
    if (!alive) co_return QList<MailAddressEntity>{};
    // If the directory fails, the addresses known from the mail are still offered.
    if (directory.isRight())
        for (const MailAddressEntity& hit : directory.right()) add(hit);
    const auto known = [&](const MailAddressEntity& a) {
        if (a.email.toLower().contains(wanted) || a.name.toLower().contains(wanted)) add(a);
    };
    for (const QList<MailMessageEntity>& source : {thread.value(), messages.value()})
        for (const MailMessageEntity& m : source) {
            known(m.from);
            for (const MailAddressEntity& a : m.to) known(a);
            for (const MailAddressEntity& a : m.cc) known(a);
        }
    // Cut only at the end, so directory hits come before known addresses when there are too many.
    co_return found.mid(0, kMaxSuggestions);
}

void MailController::onClose() {
    m_searchTimer->cancel();
    // newDraft may also be the draft shown, so the shown one is disposed here only if it is a
    // reply.
    if (draft.value() && draft.value() != newDraft) draft.value()->dispose();
    if (newDraft) newDraft->dispose();
    shared::BaseGetXController::onClose();
}

}  // namespace mail
