#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "mail/pages/mail_controller.h"
#include "mail/pages/mail_controller_scope.h"

class QVariantAnimation;

namespace mail {

class MailList;
class MailSidebar;

// The mail client's screen: its own controller and the panes around it. In
// the wide layout the sidebar (a rail of 56 or 224 wide, animated in 160 ms),
// the list (360) and the reading area stand side by side.
class MailMainPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailWidth = 56;
    static constexpr int kSidebarWidth = 224;
    static constexpr int kListWidth = 360;
    static constexpr int kSidebarMs = 160;

    struct Args {
        bool embedded = false;
        // Makes the page's controller; a plain one when none.
        std::function<std::unique_ptr<MailController>()> makeController;
    };
    explicit MailMainPage(Args args, QWidget* parent = nullptr);
    ~MailMainPage() override;

    bool embedded() const { return m_args.embedded; }
    MailController* controller() const { return m_scope->controller(); }
    MailSidebar* sidebar() const { return m_sidebar; }
    MailList* list() const { return m_list; }
    QWidget* sidebarBox() const { return m_sidebarBox; }
    QWidget* readingArea() const { return m_reading; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animateSidebar(bool collapsed);

    Args m_args;
    std::unique_ptr<MailControllerScope> m_scope;
    QWidget* m_sidebarBox = nullptr;
    MailSidebar* m_sidebar = nullptr;
    MailList* m_list = nullptr;
    QWidget* m_reading = nullptr;
    QVariantAnimation* m_width = nullptr;
};

}  // namespace mail
