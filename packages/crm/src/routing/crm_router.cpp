/*
 * Opens the CRM's pages on the app's navigation stack. Apart from the main page, which is pushed
 * directly, a page opener passes a builder to openFullScreen, which wraps it in a BasePage and
 * pushes it. The builder receives a context widget that serves as the page's parent and, where a
 * back or close callback is given, as the handle for popping it. Builders capture by value,
 * because they can outlive the call that made them.
 */
#include "crm/routing/crm_router.h"

#include "common/detach.h"
#include "crm/pages/calendar/crm_calendar_page.h"
#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/conversation/crm_conversation_page.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/lead/crm_lead_page.h"
#include "crm/pages/meetings/crm_new_meeting_page.h"
#include "crm/pages/opportunity/crm_opportunity_page.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/records/crm_company_page.h"
#include "crm/pages/records/crm_contact_page.h"
#include "crm/pages/tasks/crm_tasks_page.h"
#include "crm/pages/tasks/task_detail/crm_task_detail.h"
#include "crm/pages/tasks/task_detail/crm_task_feed.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"

namespace crm {

// Starts the push and returns at once, so callers need not be coroutines. It goes round
// openFullScreen and pushes CrmMainPage itself, under a page name and with embedded off.
void CrmAppRouter::openMainPage() {
    common::detach(shared::AppRouter::pushSlideRightAny(new CrmMainPage({.embedded = false}),
                                                        {.pageName = QStringLiteral("CrmMainPage")}),
                   QStringLiteral("opening the CRM"));
}

// One colour fills both the page and its body, so no seam shows between them.
shared::BasePageArgs CrmAppRouter::fullScreenArgs(std::function<QWidget*(QWidget*)> body, QColor background) {
    shared::BasePageArgs args;
    args.body = std::move(body);
    args.roundedTop = false;
    args.resizeToAvoidBottomInset = false;
    args.backgroundColor = background;
    args.bodyColor = background;
    return args;
}

// The parameters are taken by value so that they live in the coroutine's own frame; a reference to
// a caller's lambda could dangle once the opener has returned. The task finishes when the push
// does.
QCoro::Task<> CrmAppRouter::openFullScreen(std::function<QWidget*(QWidget*)> body, QColor background) {
    co_await shared::AppRouter::pushSlideRightAny(new shared::BasePage(fullScreenArgs(std::move(body), background)));
}

namespace {
// The signed-in user's name; empty while nobody is signed in.
QString signedInName() {
    // Registration is checked before the lookup, so this also works with no user provider present.
    // A name made of spaces trims to empty and looks the same as nobody signed in.
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return {};
    const auto& user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
    return user ? user->fullName().trimmed() : QString();
}
}  // namespace

// Shows a message and opens no page. The co_return makes it a coroutine, so it gives back a
// finished task of the same type as the page openers.
QCoro::Task<> CrmAppRouter::comingSoon() {
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), QStringLiteral("coming_soon"));
    co_return;
}

// Both flags are copied into the builder and passed on unchanged as the page's starting options.
QCoro::Task<> CrmAppRouter::openPipelinePage(bool asList, bool leads) {
    return openFullScreen([asList, leads](QWidget* context) -> QWidget* {
        return new CrmPipelinePage(
            {.asList = asList, .leads = leads, .onBack = [context] { shared::AppRouter::pop(context); }}, context);
    });
}
QCoro::Task<> CrmAppRouter::openContactsPage(CrmRecordType type) {
    return openFullScreen([type](QWidget* context) -> QWidget* {
        return new CrmContactsPage({.type = type, .onBack = [context] { shared::AppRouter::pop(context); }}, context);
    });
}
QCoro::Task<> CrmAppRouter::openContactPage(qint64 contactId) {
    return openFullScreen([contactId](QWidget* context) -> QWidget* {
        return new CrmContactPage({.contactId = contactId, .onBack = [context] { shared::AppRouter::pop(context); }},
                                  context);
    });
}
QCoro::Task<> CrmAppRouter::openCompanyPage(qint64 companyId) {
    return openFullScreen([companyId](QWidget* context) -> QWidget* {
        return new CrmCompanyPage({.companyId = companyId, .onBack = [context] { shared::AppRouter::pop(context); }},
                                  context);
    });
}
QCoro::Task<> CrmAppRouter::openLeadPage(qint64 leadId) {
    return openFullScreen([leadId](QWidget* context) -> QWidget* {
        return new CrmLeadPage({.leadId = leadId, .onBack = [context] { shared::AppRouter::pop(context); }}, context);
    });
}
QCoro::Task<> CrmAppRouter::openOpportunityPage(qint64 opportunityId) {
    return openFullScreen([opportunityId](QWidget* context) -> QWidget* {
        return new CrmOpportunityPage(
            {.opportunityId = opportunityId, .onBack = [context] { shared::AppRouter::pop(context); }}, context);
    });
}
QCoro::Task<> CrmAppRouter::openTasksPage() {
    return openFullScreen([](QWidget* context) -> QWidget* {
        return new CrmTasksPage({.onBack = [context] { shared::AppRouter::pop(context); }}, context);
    });
}
// The controller belongs to someone else and may be destroyed before the builder runs. QPointer
// then turns null, where a captured raw pointer would dangle. The other openers that take a
// controller hold it the same way.
QCoro::Task<> CrmAppRouter::openTaskPage(CrmTasksController* controller, qint64 taskId) {
    QPointer<CrmTasksController> held(controller);
    return openFullScreen([held, taskId](QWidget* context) -> QWidget* {
        return new CrmTaskDetail(
            held, taskId, [context] { shared::AppRouter::pop(context); }, context);
    });
}
QCoro::Task<> CrmAppRouter::openTaskActivityPage(CrmTasksController* controller, qint64 taskId) {
    QPointer<CrmTasksController> held(controller);
    return openFullScreen([held, taskId](QWidget* context) -> QWidget* {
        return new CrmTaskActivityPage(
            held, taskId, [context] { shared::AppRouter::pop(context); }, context);
    });
}
QCoro::Task<> CrmAppRouter::openTaskCommentsPage(CrmTasksController* controller, qint64 taskId) {
    QPointer<CrmTasksController> held(controller);
    return openFullScreen([held, taskId](QWidget* context) -> QWidget* {
        return new CrmTaskCommentsPage(
            held, taskId, [context] { shared::AppRouter::pop(context); }, context);
    });
}
// Differs from the other task pages in passing white, which colours the page and its body behind
// the editor.
QCoro::Task<> CrmAppRouter::openTaskCommentComposer(CrmTasksController* controller, qint64 taskId) {
    QPointer<CrmTasksController> held(controller);
    return openFullScreen(
        [held, taskId](QWidget* context) -> QWidget* {
            return new CrmTaskCommentComposerPage(
                held, taskId, [context] { shared::AppRouter::pop(context); }, context);
        },
        Qt::white);
}
// Works from a copy of the task and takes no controller, unlike openTaskPage, which passes an id
// to look up. The page is handed the task as it was at the time of the call.
QCoro::Task<> CrmAppRouter::openTask(crm_domain::TaskEntity task) {
    return openFullScreen([task](QWidget* context) -> QWidget* {
        return new CrmTaskPage(
            task, [context] { shared::AppRouter::pop(context); }, context);
    });
}
QCoro::Task<> CrmAppRouter::openMeetingsPage() {
    return openFullScreen([](QWidget* context) -> QWidget* {
        return new CrmCalendarPage({.onBack = [context] { shared::AppRouter::pop(context); }}, context);
    });
}
QCoro::Task<> CrmAppRouter::openNewMeetingPage() {
    // The name is read when the opener is called, not when the page is built, so a later change of
    // user does not reach this page through yourName.
    return openFullScreen([you = signedInName()](QWidget* context) -> QWidget* {
        return new CrmNewMeetingPage({.yourName = you, .onClose = [context] { shared::AppRouter::pop(context); }},
                                     context);
    });
}
// The conversation is copied into the builder. This page gets no callback for popping itself, just
// the context as its parent.
QCoro::Task<> CrmAppRouter::openConversationPage(crm_domain::CrmConversationEntity conversation) {
    return openFullScreen(
        [conversation](QWidget* context) -> QWidget* { return new CrmConversationPage(conversation, context); });
}

// There is nothing to set up: the locator is not used and the task completes at once.
QCoro::Task<> CrmAppModule::init(common::ServiceLocator&) { co_return; }

// Returns without waiting, since openMainPage detaches its push.
void CrmAppModule::open() { CrmAppRouter::openMainPage(); }

}  // namespace crm
