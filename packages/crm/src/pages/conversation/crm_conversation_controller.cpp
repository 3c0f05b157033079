/*
 * Feeds one conversation's page: it fetches the messages page by page, turns them into chat rows,
 * and keeps the picture gallery and the AI agent's pause state beside them. `messages` runs newest
 * first, while the rows and the gallery run oldest first, so load() and loadMore() reverse what
 * they take in. Both compare a shared generation counter, which lets a fresh load() overrule
 * answers still on their way. Both also fill the row store before they set `nextPage`, because
 * separatorAbove() reads `nextPage` to decide about the oldest row.
 */
#include "crm/pages/conversation/crm_conversation_controller.h"

#include <QLocale>
#include <QSet>

#include "common/detach.h"
#include "common/service_locator.h"
#include "crm/widgets/crm_message_bubble.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversation_messages_use_case.h"
#include "shared/framework/translations.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"

namespace crm {

using crm_domain::CrmMessageEntity;

CrmConversationController::CrmConversationController(crm_domain::CrmConversationEntity conversation, QObject* parent)
    : BaseGetXController(parent), conversation(std::move(conversation)) {}

void CrmConversationController::onInit() {
    BaseGetXController::onInit();
    // The two requests run side by side and neither waits for the other, so the messages can show
    // before the agent's state is known, or the other way round.
    common::detach(load(), QStringLiteral("loading a conversation"));
    common::detach(loadAiState(), QStringLiteral("reading the AI agent's state"));
}

namespace {
// A message without a time is marked: it stands under no day separator.
shared::ChatRow undated(shared::ChatRow row, const CrmMessageEntity& m) {
    return m.createdAt ? row : row.withMetadata({{CrmConversationController::kUndated, true}});
}
}  // namespace

bool CrmConversationController::separatorAbove(const shared::ChatRow& row, const shared::ChatRow* older) const {
    if (row.meta(kUndated).toBool()) return false;
    // The oldest row held: older messages of its day may still come.
    if (!older) return !nextPage.value().has_value();
    return older->meta(kUndated).toBool() || row.createdAt.toLocal().date() != older->createdAt.toLocal().date();
}

QString CrmConversationController::dayOf(const common::DateTime& time, const common::DateTime& now) {
    const QDate day = time.toLocal().date();
    const qint64 days = day.daysTo(now.toLocal().date());
    // Whole local calendar days are counted, not hours: 23:50 seen at 00:10 is "yesterday". A time
    // ahead of `now` gives a negative count and reads as "today".
    if (days <= 0) return shared::tr(QStringLiteral("today"));
    if (days == 1) return shared::tr(QStringLiteral("yesterday"));
    return QLocale().toString(
        day, day.year() == now.toLocal().date().year() ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM yyyy"));
}

shared::ChatRow CrmConversationController::rowOf(const CrmMessageEntity& m) {
    const QString author = m.isOutbound ? outboundAuthor() : QStringLiteral("crm_contact");
    return undated(
        shared::ChatRow::customRow(QString::number(m.id), author, m.createdAt.value_or(common::DateTime()),
                                   {{QString::fromLatin1(CrmMessageBubble::kMessageKey), QVariant::fromValue(m)}}),
        m);
}

QString CrmConversationController::heroTagOf(qint64 messageId) { return CrmMessageBubble::heroTagOf(messageId); }

// The position shifts when an older page puts pictures in front, so it must be looked up at the
// moment of use. -1 means the message has no picture in the gallery.
int CrmConversationController::imageIndexOf(qint64 messageId) const {
    const QString tag = heroTagOf(messageId);
    const QList<shared::FullscreenChatImage>& images = m_images.value();
    for (int i = 0; i < images.size(); ++i)
        if (images[i].heroTag == tag) return i;
    return -1;
}

void CrmConversationController::updateImages() {
    QList<shared::FullscreenChatImage> images;
    // Newest first in `messages`: the gallery runs oldest first, as the list does.
    const QList<CrmMessageEntity>& held = messages.value();
    for (auto it = held.crbegin(); it != held.crend(); ++it) {
        // This test must stay ahead of the lines below, which dereference the attachment and its
        // address unchecked.
        if (!CrmMessageBubble::showsPicture(*it)) continue;
        const auto& a = *it->attachment;
        // Its title, else "attachment"; the download address, else the shown one, when the desktop may open it.
        const QString download = CrmMessageBubble::openable(a.downloadUrl) ? *a.downloadUrl : *a.url;
        images << shared::FullscreenChatImage{heroTagOf(it->id), *a.url,
                                              a.title.isEmpty() ? shared::tr(QStringLiteral("attachment")) : a.title,
                                              download};
    }
    // An unchanged list is not set again, so a page of plain text does not replace the gallery's
    // value.
    if (images != m_images.value()) m_images.set(images);
}

namespace {
// The "taken over" chip, under the newest of `rows`: it stands under no day separator.
shared::ChatRow takenChip(const QList<shared::ChatRow>& rows) {
    return shared::ChatRow::systemRow(QString::fromLatin1(CrmConversationController::kTakenRow),
                                      QStringLiteral("crm_page"),
                                      rows.isEmpty() ? common::DateTime() : rows.last().createdAt,
                                      shared::tr(QStringLiteral("crm_conversation_taken")))
        .withMetadata({{CrmConversationController::kUndated, true}});
}
}  // namespace

void CrmConversationController::showRows(const QList<shared::ChatRow>& messageRows) {
    QList<shared::ChatRow> rows = messageRows;
    if (m_taken) rows << takenChip(rows);
    m_rows.setRows(rows);
}

// Adds or removes the chip without rebuilding the message rows. The store is asked for the chip by
// its id, so a second one is not put in when showRows() has already placed it.
void CrmConversationController::setTaken(bool taken) {
    if (m_taken == taken) return;
    m_taken = taken;
    const std::optional<shared::ChatRow> chip = m_rows.row(QString::fromLatin1(kTakenRow));
    if (!taken && chip) m_rows.removeRow(*chip);
    if (taken && !chip) m_rows.insertRows({takenChip(m_rows.rows())});
}

QCoro::Task<> CrmConversationController::load() {
    QPointer<CrmConversationController> self(this);
    // With two loads under way, say 1 and 2, the answer to 1 finds the counter at 2 and is
    // dropped, and `loading` stays set until 2 is answered.
    const int generation = ++m_generation;
    loading.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmConversationMessagesUseCase>();
    auto answer = co_await useCase->call({.channel = conversation.channelCode, .conversationId = conversation.id});
    if (!self || generation != m_generation) co_return;
    loading.set(false);
    if (answer.isLeft()) {
        // A failed reload keeps the messages already held; the failure is reported only when there
        // is nothing to show.
        failed.set(messages.isEmpty());
        co_return;
    }
    failed.set(false);
    // The list holds the rows oldest first, the newest at its foot.
    QList<shared::ChatRow> rows;
    // Prepending turns an answer of 3, 2, 1 into rows 1, 2, 3.
    for (const CrmMessageEntity& m : answer.right().messages) rows.prepend(rowOf(m));
    messages.assignAll(answer.right().messages);
    updateImages();
    showRows(rows);
    nextPage.set(answer.right().next);
}

QCoro::Task<> CrmConversationController::loadMore() {
    if (!nextPage.value() || loading.value() || loadingMore.value()) co_return;
    QPointer<CrmConversationController> self(this);
    // The counter is read here and not raised: an older page must not cancel a load(), but a
    // load() begun meanwhile must cancel this page.
    const int generation = m_generation;
    loadingMore.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmConversationMessagesUseCase>();
    auto answer = co_await useCase->call(
        {.channel = conversation.channelCode, .conversationId = conversation.id, .page = nextPage.value()});
    if (!self) co_return;
    // Cleared before the answer is judged; left set after a dropped or failed answer, it would
    // block later calls at the guard above. `nextPage` is kept in that case, so the same page can
    // be asked for again.
    loadingMore.set(false);
    if (generation != m_generation || answer.isLeft()) co_return;
    // Pages may overlap. With 10, 9, 8 held and 8, 7, 6 arriving, only 7 and 6 are added, and
    // their rows go in as 6, 7 ahead of 8.
    QSet<qint64> known;
    for (const CrmMessageEntity& m : messages.value()) known.insert(m.id);
    QList<CrmMessageEntity> added;
    QList<shared::ChatRow> rows;
    for (const CrmMessageEntity& m : answer.right().messages)
        if (!known.contains(m.id)) {
            known.insert(m.id);
            added << m;
            rows.prepend(rowOf(m));
        }
    // Older messages go before the rows held: taking them in costs what the page holds.
    messages.addAll(added);
    updateImages();
    m_rows.insertRows(rows, 0);
    nextPage.set(answer.right().next);
}

QCoro::Task<> CrmConversationController::loadAiState() {
    // The pause state belongs to the opportunity's card, so without an opportunity there is
    // nothing to ask for and `cardPause` is left as it was. A failed answer leaves it alone too.
    if (!conversation.opportunityId) co_return;
    QPointer<CrmConversationController> self(this);
    auto useCase = getUseCase<squad_domain::GetCardPauseUseCase>();
    auto answer = co_await useCase->call(*conversation.opportunityId);
    if (!self || answer.isLeft()) co_return;
    cardPause.set(answer.right());
}

}  // namespace crm
