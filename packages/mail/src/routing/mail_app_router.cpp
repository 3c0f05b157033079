/*
 * Opens the mail page by handing the slide-in push to detach instead of awaiting it, so
 * openMainPage is an ordinary call; the module's init completes with nothing to set up.
 */
#include "mail/routing/mail_app_router.h"

#include "common/detach.h"
#include "mail/pages/mail_main_page.h"
#include "shared/framework/app_router.h"

namespace mail {

void MailAppRouter::openMainPage() {
    common::detach(shared::AppRouter::pushSlideRightAny(new MailMainPage({.embedded = false}),
                                                        {.pageName = QStringLiteral("MailMainPage")}),
                   QStringLiteral("opening the mail page"));
}

QCoro::Task<> MailAppModule::init(common::ServiceLocator&) { co_return; }

void MailAppModule::open() { MailAppRouter::openMainPage(); }

}  // namespace mail
