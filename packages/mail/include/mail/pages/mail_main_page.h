#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "mail/pages/mail_controller.h"
#include "mail/pages/mail_controller_scope.h"

class QLabel;
class QStackedLayout;
class QVariantAnimation;

namespace mail {

class MailAvatar;
class MailCompose;
class MailList;
class MailReader;
class MailSidebar;
class MailUnavailableView;

// The mail client's screen: its own controller and the panes around it. In
// the wide layout (900 wide and more) the sidebar (a rail of 56 or 224 wide,
// animated in 160 ms), the list (360) and the reader stand side by side; in
// the narrow one the list fills the page under a top bar, the sidebar sits
// in a drawer, and the reader and the composer are pages of their own. Both
// layouts are built once and kept: crossing 900 switches between them, and
// drafts, carets and scroll positions stay. When mail cannot be used the
// page shows why instead.
class MailMainPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailWidth = 56;
    static constexpr int kSidebarWidth = 224;
    static constexpr int kListWidth = 360;
    static constexpr int kSidebarMs = 160;
    static constexpr int kWideFrom = 900;
    static constexpr int kDrawerWidth = 280;
    static constexpr int kTopBarHeight = 60;

    struct Args {
        bool embedded = false;
        // Makes the page's controller; a plain one when none.
        std::function<std::unique_ptr<MailController>()> makeController;
    };
    explicit MailMainPage(Args args, QWidget* parent = nullptr);
    ~MailMainPage() override;

    bool embedded() const { return m_args.embedded; }
    MailController* controller() const { return m_scope->controller(); }
    // "wide", "narrow" or "unavailable".
    QString layoutShown() const;
    // The wide layout's panes; none until the page first shows wide.
    MailSidebar* sidebar() const { return m_sidebar; }
    MailList* list() const { return m_list; }
    MailReader* reader() const { return m_reader; }
    QWidget* sidebarBox() const { return m_sidebarBox; }
    QWidget* readingArea() const;
    // The back button over the wide layout of a page of its own; null embedded.
    QWidget* wideBackButton() const { return m_wideBack; }
    // The narrow layout's; none until the page first shows narrow.
    MailList* narrowList() const { return m_narrowList; }
    QWidget* topBar() const { return m_topBar; }
    QWidget* backButton() const { return m_back; }
    QWidget* menuButton() const { return m_menu; }
    QWidget* composeButton() const { return m_fab; }
    QString title() const;
    QWidget* drawer() const { return m_drawer; }
    MailSidebar* drawerSidebar() const { return m_drawerSidebar; }
    bool drawerOpen() const;
    void openDrawer();
    void closeDrawer();
    // The pages the narrow layout pushed, while they are open.
    MailReader* pushedReader() const;
    MailCompose* pushedCompose() const;
    MailUnavailableView* unavailableView() const { return m_unavailable; }
    QWidget* unavailableBack() const { return m_unavailableBack; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildWide();
    QWidget* buildNarrow();
    QWidget* buildUnavailable();
    // The wide or the narrow layout, built the first time it is asked for.
    QWidget* layoutFor(bool wide);
    void choose();
    void animateSidebar(bool collapsed);
    void reply(const mail_domain::MailMessageEntity& message, MailReplyKind kind);
    void openOnPage(const mail_domain::MailMessageEntity& message);
    void composeOnPage();
    void retitle();
    void placeNarrowParts();
    void placeDrawer();

    Args m_args;
    std::unique_ptr<MailControllerScope> m_scope;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_wide = nullptr;
    QWidget* m_narrow = nullptr;
    QWidget* m_unavailableFrame = nullptr;
    MailUnavailableView* m_unavailable = nullptr;
    QWidget* m_unavailableBack = nullptr;
    QWidget* m_wideBack = nullptr;
    QWidget* m_sidebarBox = nullptr;
    MailSidebar* m_sidebar = nullptr;
    MailList* m_list = nullptr;
    MailReader* m_reader = nullptr;
    QVariantAnimation* m_width = nullptr;
    QWidget* m_topBar = nullptr;
    QWidget* m_back = nullptr;
    QWidget* m_menu = nullptr;
    QLabel* m_title = nullptr;
    QString m_titleText;
    MailAvatar* m_avatar = nullptr;
    MailList* m_narrowList = nullptr;
    QWidget* m_fab = nullptr;
    QWidget* m_scrim = nullptr;
    QWidget* m_drawer = nullptr;
    MailSidebar* m_drawerSidebar = nullptr;
    QPointer<MailReader> m_pushedReader;
    QPointer<MailCompose> m_pushedCompose;
};

}  // namespace mail
