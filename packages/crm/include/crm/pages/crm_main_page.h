#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/pages/chats/crm_chats_controller.h"
#include "crm/pages/more/crm_more_page.h"
#include "crm/widgets/crm_bottom_nav.h"
#include "shared/screens/base_page.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {

struct CrmMainPageArgs {
    // Inside the desktop shell's pane: no close button.
    bool embedded = false;
    std::function<common::DateTime()> now;  // the overview's clock
};

// The CRM's main page: the navigation bar, the current tab's header, the
// four tab pages in a pager that swipes, and the bottom bar with the create
// button. A tab's page is built the first time it shows and kept.
class CrmMainPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit CrmMainPage(CrmMainPageArgs args = {}, QWidget* parent = nullptr);
    ~CrmMainPage() override;

    CrmTabItem current() const { return m_current; }
    CrmBottomNav* bottomNav() const { return m_nav; }
    shared::MiniAppPagedView* pager() const { return m_pager; }
    // The page of a tab, or null before it first showed.
    QWidget* tabPage(CrmTabItem tab) const;
    // The header the header area shows now.
    QWidget* shownHeader() const { return m_shownHeader; }
    // The inbox's controller, registered under "crm_chats_" and this page's
    // identity for the page's life; the chats tab and the badge read it.
    CrmChatsController* chats() const { return m_chats; }
    QString chatsTag() const { return m_chatsTag; }
    // Whether a change of tab still animates the pager.
    bool isAnimating() const { return m_animating; }

    void select(CrmTabItem tab);
    void openModule(CrmMoreTarget target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(QWidget* context);
    void onPageChanged(int index);
    void ensurePage(CrmTabItem tab);
    void showHeader();

    CrmMainPageArgs m_args;
    QString m_chatsTag;
    CrmChatsController* m_chats = nullptr;
    common::Subscription m_unread;
    CrmTabItem m_current = CrmTabItem::overview;
    std::array<std::unique_ptr<shared::MiniAppHeaderHolder>, 4> m_headers;
    std::vector<common::Subscription> m_listening;
    std::array<QPointer<QWidget>, 4> m_slots;
    std::array<QPointer<QWidget>, 4> m_pages;
    shared::MiniAppPageController* m_pageController = nullptr;
    shared::MiniAppPagedView* m_pager = nullptr;
    CrmBottomNav* m_nav = nullptr;
    QWidget* m_headerArea = nullptr;
    QPointer<QWidget> m_shownHeader;
    bool m_animating = false;
    int m_selects = 0;
};

}  // namespace crm
