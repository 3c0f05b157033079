/*
 * Gives a page its controller for as long as the scope lives. The first scope registers it under
 * kTag; a later one keeps its own and has to call onInit and onClose itself.
 */
#include "mail/pages/mail_controller_scope.h"

namespace mail {

MailControllerScope::MailControllerScope(std::unique_ptr<MailController> controller) {
    if (!shared::Controllers::isRegistered<MailController>(MailController::kTag)) {
        m_controller = shared::Controllers::put(std::move(controller), MailController::kTag);
        m_registered = true;
        return;
    }
    // The tag is another page's: this controller lives beside it, started here.
    m_owned = std::move(controller);
    m_controller = m_owned.get();
    m_owned->onInit();
}

MailControllerScope::~MailControllerScope() {
    if (m_owned) {
        m_owned->onClose();
        m_owned.reset();
        return;
    }
    // Removes the entry only if it is still this controller, as the tag may have passed to
    // another.
    if (m_registered && m_controller && shared::Controllers::isRegistered<MailController>(MailController::kTag) &&
        &shared::Controllers::find<MailController>(MailController::kTag) == m_controller.data())
        shared::Controllers::remove<MailController>(MailController::kTag);
}

}  // namespace mail
