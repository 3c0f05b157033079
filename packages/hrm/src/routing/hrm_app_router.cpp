#include "hrm/routing/hrm_app_router.h"

#include "common/detach.h"
#include "hrm/pages/hrm_candidate_page.h"
#include "hrm/pages/hrm_main_page.h"
#include "hrm/pages/hrm_tasks_page.h"
#include "shared/framework/app_router.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm {

namespace {
// Closes the top route of the navigator holding `context`.
void back(QWidget* context) { shared::AppRouter::pop(context); }
}  // namespace

shared::BasePageArgs HrmAppRouter::fullScreenArgs(std::function<QWidget*(QWidget*)> body) {
    shared::BasePageArgs args;
    args.body = std::move(body);
    args.roundedTop = false;
    args.resizeToAvoidBottomInset = false;
    args.backgroundColor = shared::MiniAppColors::page;
    args.bodyColor = shared::MiniAppColors::page;
    return args;
}

void HrmAppRouter::openMainPage() {
    common::detach(shared::AppRouter::pushSlideRightAny(new HrmMainPage, {.pageName = QStringLiteral("HrmMainPage")}),
                   QStringLiteral("opening the HR main page"));
}

void HrmAppRouter::openTasksPage() {
    auto* page = new shared::BasePage(fullScreenArgs(
        [](QWidget* context) -> QWidget* { return new HrmTasksPage([context] { back(context); }, context); }));
    openFullScreen(page);
}

void HrmAppRouter::openCandidatePage(qint64 candidateId) {
    openFullScreen(new shared::BasePage(fullScreenArgs(
        [candidateId](QWidget* context) -> QWidget* { return new HrmCandidatePage(candidateId, context); })));
}

void HrmAppRouter::openFullScreen(QWidget* page) {
    common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("opening an HR page"));
}

QCoro::Task<> HrmAppModule::init(common::ServiceLocator&) { co_return; }

void HrmAppModule::open() { HrmAppRouter::openMainPage(); }

}  // namespace hrm
