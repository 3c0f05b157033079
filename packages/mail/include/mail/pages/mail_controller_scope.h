#pragma once

#include <memory>

#include <QPointer>

#include "mail/pages/mail_controller.h"

namespace mail {

// A page's own mail controller. It is registered under "mail" only while
// that tag is free, so that an embedded page and a pushed one can live at
// once: each works with the controller it made, and the one that ends
// removes the tag only while the tag is its own.
class MailControllerScope {
public:
    explicit MailControllerScope(std::unique_ptr<MailController> controller);
    ~MailControllerScope();
    MailControllerScope(const MailControllerScope&) = delete;
    MailControllerScope& operator=(const MailControllerScope&) = delete;

    MailController* controller() const { return m_controller; }
    // Whether the registry holds this controller under "mail".
    bool registered() const { return m_registered; }

private:
    QPointer<MailController> m_controller;
    std::unique_ptr<MailController> m_owned;
    bool m_registered = false;
};

}  // namespace mail
