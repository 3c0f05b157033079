#include "crm/pages/conversation/crm_conversation_controller.h"

#include <QLocale>
#include <QSet>
#include <QUrl>

#include "common/detach.h"
#include "common/service_locator.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversation_messages_use_case.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"

namespace crm {

using crm_domain::CrmMessageEntity;

CrmConversationController::CrmConversationController(crm_domain::CrmConversationEntity conversation, QObject* parent)
    : BaseGetXController(parent), conversation(std::move(conversation)) {}

void CrmConversationController::onInit() {
    BaseGetXController::onInit();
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
    if (days <= 0) return shared::tr(QStringLiteral("today"));
    if (days == 1) return shared::tr(QStringLiteral("yesterday"));
    return QLocale().toString(
        day, day.year() == now.toLocal().date().year() ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM yyyy"));
}

shared::ChatRow CrmConversationController::rowOf(const CrmMessageEntity& m) {
    const QString id = QString::number(m.id);
    const QString author = m.isOutbound ? outboundAuthor() : QStringLiteral("crm_contact");
    const common::DateTime at = m.createdAt.value_or(common::DateTime());
    if (m.isDeleted)
        return undated(shared::ChatRow::systemRow(id, author, at, shared::tr(QStringLiteral("message_deleted"))), m);
    // Only addresses the desktop may open are shown or offered.
    const auto allowed = [](const std::optional<QString>& address) {
        return address && shared::UrlLauncherUtils::isAllowed(QUrl(*address)) ? *address : QString();
    };
    if (m.attachment) {
        const auto& a = *m.attachment;
        const QString shown = allowed(a.url);
        if (a.isImage() && !shown.isEmpty())
            return undated(shared::ChatRow::imageRow(id, author, at, shown,
                                                     m.text.isEmpty() ? std::nullopt : std::optional(m.text)),
                           m);
        const QString file = allowed(a.downloadUrl).isEmpty() ? shown : allowed(a.downloadUrl);
        return undated(shared::ChatRow::fileRow(id, author, at, file, a.title.isEmpty() ? m.type : a.title,
                                                a.size.value_or(0), a.contentType.value_or(QString())),
                       m);
    }
    shared::ChatRow row = shared::ChatRow::textRow(id, author, at, m.text);
    if (m.isOutbound) row.status = m.hasFailed() ? shared::ChatRowStatus::error : shared::ChatRowStatus::sent;
    return undated(row, m);
}

QCoro::Task<> CrmConversationController::load() {
    QPointer<CrmConversationController> self(this);
    const int generation = ++m_generation;
    loading.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmConversationMessagesUseCase>();
    auto answer = co_await useCase->call({.channel = conversation.channelCode, .conversationId = conversation.id});
    if (!self || generation != m_generation) co_return;
    loading.set(false);
    if (answer.isLeft()) {
        failed.set(messages.isEmpty());
        co_return;
    }
    failed.set(false);
    // The list holds the rows oldest first, the newest at its foot.
    QList<shared::ChatRow> rows;
    for (const CrmMessageEntity& m : answer.right().messages) rows.prepend(rowOf(m));
    messages.assignAll(answer.right().messages);
    m_rows.setRows(rows);
    nextPage.set(answer.right().next);
}

QCoro::Task<> CrmConversationController::loadMore() {
    if (!nextPage.value() || loading.value() || loadingMore.value()) co_return;
    QPointer<CrmConversationController> self(this);
    const int generation = m_generation;
    loadingMore.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmConversationMessagesUseCase>();
    auto answer = co_await useCase->call(
        {.channel = conversation.channelCode, .conversationId = conversation.id, .page = nextPage.value()});
    if (!self) co_return;
    loadingMore.set(false);
    if (generation != m_generation || answer.isLeft()) co_return;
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
    m_rows.insertRows(rows, 0);
    nextPage.set(answer.right().next);
}

QCoro::Task<> CrmConversationController::loadAiState() {
    if (!conversation.opportunityId) co_return;
    QPointer<CrmConversationController> self(this);
    auto useCase = getUseCase<squad_domain::GetCardPauseUseCase>();
    auto answer = co_await useCase->call(*conversation.opportunityId);
    if (!self || answer.isLeft()) co_return;
    cardPause.set(answer.right());
}

}  // namespace crm
