#pragma once

#include <array>
#include <functional>

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/pages/chats/crm_chats_controller.h"
#include "crm/widgets/crm_rows_model.h"

class QLabel;

namespace shared {
class ChatPictures;
class MiniAppPagedView;
class MiniAppPageController;
class MiniAppSearchReveal;
class MiniAppTabBar;
class SmartRefresher;
}  // namespace shared

namespace crm {

// Tells a list's footer how its next-page load ended.
void crmTellFooter(shared::SmartRefresher* refresher, CrmLoadMore answer);

// The rows of one inbox view.
class CrmChatsModel : public CrmRowsModel<crm_domain::CrmConversationEntity> {
    Q_OBJECT
public:
    using CrmRowsModel::CrmRowsModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Paints a conversation row: the avatar with its channel badge, the title and
// the time, the preview and the unread count.
class CrmChatRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CrmChatRowDelegate(shared::ChatPictures* pictures, std::function<common::DateTime()> now, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    shared::ChatPictures* m_pictures;
    std::function<common::DateTime()> m_now;
};

struct CrmChatsPageArgs {
    CrmChatsController* controller = nullptr;
    std::function<void(const crm_domain::CrmConversationEntity&)> onOpen;
    std::function<common::DateTime()> now;
};

// The chats tab: the four views in pages that swipe, their tabs with counts,
// the search field and a pull-to-refresh list per view. The controller is
// the main page's.
class CrmChatsPage : public QWidget {
    Q_OBJECT
public:
    explicit CrmChatsPage(CrmChatsPageArgs args, QWidget* parent = nullptr);
    ~CrmChatsPage() override;

    CrmChatsFilter filter() const { return m_filter; }
    QListView* list(CrmChatsFilter filter) const { return m_views[int(filter)].list; }
    shared::ChatPictures* pictures(CrmChatsFilter filter) const { return m_views[int(filter)].pictures; }
    CrmChatsModel* model(CrmChatsFilter filter) const { return m_views[int(filter)].model; }
    shared::SmartRefresher* refresher(CrmChatsFilter filter) const { return m_views[int(filter)].refresher; }
    // What the view shows when it has no rows: "", "loading", or its text.
    QString emptyState(CrmChatsFilter filter) const;
    QWidget* retryButton(CrmChatsFilter filter) const { return m_views[int(filter)].retry; }
    shared::MiniAppTabBar* tabBar() const { return m_tabs; }
    shared::MiniAppSearchReveal* searchReveal() const { return m_search; }
    QWidget* searchButton() const { return m_searchButton; }
    // The tab's count text: none before its first request.
    std::optional<QString> countOf(CrmChatsFilter filter);

    void selectTab(int index);
    void toggleSearch();

    // "HH:mm" today, "yesterday", the weekday within a week, then the date;
    // days are calendar days.
    static QString timeOf(const std::optional<common::DateTime>& time, const common::DateTime& now);
    static QString previewOf(const crm_domain::CrmConversationEntity& conversation);

private:
    struct View {
        QWidget* page = nullptr;
        QListView* list = nullptr;
        shared::ChatPictures* pictures = nullptr;
        CrmChatsModel* model = nullptr;
        shared::SmartRefresher* refresher = nullptr;
        QWidget* state = nullptr;
        QWidget* spinner = nullptr;
        QLabel* text = nullptr;
        QWidget* retry = nullptr;
    };
    void buildView(CrmChatsFilter filter);
    void refresh();
    void show(CrmChatsFilter filter);
    void onPageChanged(int index);

    CrmChatsPageArgs m_args;
    CrmChatsController* m_controller;
    CrmChatsFilter m_filter = CrmChatsFilter::all;
    bool m_animating = false;
    bool m_searching = false;
    int m_selects = 0;
    std::array<View, 4> m_views;
    shared::MiniAppPageController* m_pageController = nullptr;
    shared::MiniAppPagedView* m_pager = nullptr;
    shared::MiniAppTabBar* m_tabs = nullptr;
    shared::MiniAppSearchReveal* m_search = nullptr;
    QWidget* m_searchButton = nullptr;
    common::Subscription m_changes;
};

}  // namespace crm
