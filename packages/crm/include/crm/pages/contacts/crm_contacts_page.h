#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "common/stream.h"
#include "crm/routing/crm_router.h"

class QLabel;
class QStackedLayout;

namespace shared {
class MiniAppSearchField;
class MiniAppTabBar;
class SmartRefresher;
}  // namespace shared

namespace crm {

class CrmContactsController;
class CrmDirectoryList;
class CrmRecordListState;
struct CrmDirectoryEntry;

struct CrmContactsPageArgs {
    CrmRecordType type = CrmRecordType::people;
    std::function<void()> onBack;
};

// The directory of people, companies and leads: a tab for each with its
// count, one search field for the tab shown, and the tab's list (people and
// companies under their letters, leads in one card), loaded page by page as
// it scrolls. A row opens its record; its quick actions call, write or
// message it. The page owns its controller ("crm_contacts_" and the page's
// identity).
class CrmContactsPage : public QWidget {
    Q_OBJECT
public:
    explicit CrmContactsPage(CrmContactsPageArgs args, QWidget* parent = nullptr);
    ~CrmContactsPage() override;

    CrmContactsController* controller() const { return m_controller; }
    CrmRecordType type() const { return m_type; }
    void selectType(CrmRecordType type);

    CrmDirectoryList* list(CrmRecordType type) const { return m_views[int(type)].list; }
    shared::SmartRefresher* refresher(CrmRecordType type) const { return m_views[int(type)].refresher; }
    shared::MiniAppTabBar* tabBar() const { return m_tabs; }
    shared::MiniAppSearchField* searchField() const { return m_search; }
    QWidget* scanButton() const { return m_scan; }
    QWidget* addButton() const { return m_add; }
    // What the tab shows instead of rows: "", "loading", or the texts of its card.
    QString emptyState(CrmRecordType type) const;
    QWidget* retryButton(CrmRecordType type) const { return m_views[int(type)].retry; }
    // The tab's count as its label shows it; none before its first page.
    std::optional<QString> countOf(CrmRecordType type) const;

private:
    struct View {
        QWidget* page = nullptr;
        CrmDirectoryList* list = nullptr;
        shared::SmartRefresher* refresher = nullptr;
        QWidget* state = nullptr;
        QWidget* spinner = nullptr;
        QWidget* card = nullptr;
        QLabel* title = nullptr;
        QLabel* text = nullptr;
        QWidget* retry = nullptr;
    };
    void buildView(CrmRecordType type);
    void watch(CrmRecordType type);
    void refresh(CrmRecordType type);
    void refreshTabs();
    void open(CrmRecordType type, const CrmDirectoryEntry& entry);

    CrmContactsPageArgs m_args;
    QString m_tag;
    CrmContactsController* m_controller = nullptr;
    CrmRecordType m_type;
    std::array<View, 3> m_views;
    std::array<bool, 3> m_watched{};
    shared::MiniAppTabBar* m_tabs = nullptr;
    shared::MiniAppSearchField* m_search = nullptr;
    QWidget* m_scan = nullptr;
    QWidget* m_add = nullptr;
    QStackedLayout* m_stack = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace crm
