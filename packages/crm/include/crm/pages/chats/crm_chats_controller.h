#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QTimer>

#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversations_use_case.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/held_ids.h"
#include "shared/framework/rx.h"

namespace crm {

// The four views of the inbox, in tab order.
enum class CrmChatsFilter { all, mine, unassigned, closed };
inline constexpr CrmChatsFilter kCrmChatsFilters[] = {CrmChatsFilter::all, CrmChatsFilter::mine,
                                                      CrmChatsFilter::unassigned, CrmChatsFilter::closed};
// The view's label (a translation key), and what it sends as "scope" and "state".
QString crmChatsLabel(CrmChatsFilter filter);
QString crmChatsScope(CrmChatsFilter filter);
std::optional<QString> crmChatsState(CrmChatsFilter filter);

// The loaded rows of one view, plain or for one search text. It has no
// window: every page stays until the next first page, as the service pages
// by number over an inbox whose order moves with every new message.
struct CrmChatsList {
    shared::RxList<crm_domain::CrmConversationEntity> items;
    // The ids of `items`, so that a page looks up only its own rows.
    shared::HeldIds<crm_domain::CrmConversationEntity, QString> held{
        items, [](const crm_domain::CrmConversationEntity& c) { return c.id; }};
    shared::Rx<bool> loading{false};
    shared::Rx<bool> loadingMore{false};
    shared::Rx<bool> failed{false};
    shared::Rx<std::optional<qint64>> nextPage;
    bool requested = false;
    int generation = 0;
    bool hasMore() const { return nextPage.value().has_value(); }
};

// What the footer of a list is told after a next-page load.
enum class CrmLoadMore { success, failed, noMore };

// The inbox: one list per view, and one per view for the search in force,
// each loaded page by page; a newer first page wins over an older one and
// over a next page still on its way. Reads only.
class CrmChatsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 350;
    explicit CrmChatsController(QObject* parent = nullptr);

    shared::Rx<QString> query;
    // Tells that some list's rows or state changed.
    shared::Rx<int> changes{0};

    void onInit() override;
    void onClose() override;

    CrmChatsList& listOf(CrmChatsFilter filter);
    void open(CrmChatsFilter filter);
    QCoro::Task<> load(CrmChatsFilter filter);
    QCoro::Task<CrmLoadMore> loadMore(CrmChatsFilter filter);
    // Applies `text` 350 ms after the last change; an empty text at once.
    void search(const QString& text, std::function<CrmChatsFilter()> shown);
    QList<crm_domain::CrmConversationEntity> visible(CrmChatsFilter filter);
    // The unread counts of the plain "all" view's loaded rows; a page more
    // adds only its own.
    qint64 unreadTotal() const;
    static crm_domain::GetCrmConversationsUseCaseParams params(CrmChatsFilter filter, const QString& search,
                                                               std::optional<qint64> page = std::nullopt);

private:
    using Lists = std::array<std::shared_ptr<CrmChatsList>, 4>;
    std::shared_ptr<CrmChatsList> active(CrmChatsFilter filter) const;
    bool isCurrent(const std::shared_ptr<CrmChatsList>& list, CrmChatsFilter filter) const;
    void watch(CrmChatsList& list, std::vector<common::Subscription>& into);
    void freshSearchLists();

    Lists m_lists;
    Lists m_searchLists;
    QTimer m_searchTimer;
    QString m_pendingSearch;
    std::function<CrmChatsFilter()> m_shown;
    std::vector<common::Subscription> m_watching;
    std::vector<common::Subscription> m_searchWatching;
    // The unread counts of the first `counted` rows of the plain "all" list,
    // summed while its stamp was `stamp`.
    struct UnreadSum {
        quint64 stamp = 0;
        qsizetype counted = 0;
        qint64 total = 0;
    };
    mutable UnreadSum m_unread;
};

}  // namespace crm
