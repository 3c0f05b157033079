#pragma once

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QWidget>

#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/framework/app_module.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"

namespace crm {

class CrmTasksController;

// The tabs of the contacts directory, in their order.
enum class CrmRecordType { people, companies, leads };
inline constexpr CrmRecordType kCrmRecordTypes[] = {CrmRecordType::people, CrmRecordType::companies,
                                                    CrmRecordType::leads};
// The tab's label ("People", "Companies", "Leads") and its search hint.
QString crmRecordTypeLabel(CrmRecordType type);
QString crmRecordTypeHint(CrmRecordType type);

// Opens the CRM's pages on the root navigator. Every operation but
// `openMainPage` completes when the page it pushed is popped; those of pages
// the CRM does not have yet say "coming_soon" and complete at once.
class CrmAppRouter {
public:
    // Pushes the CRM main page, with its close button, under the name
    // "CrmMainPage", and returns at once.
    static void openMainPage();

    static QCoro::Task<> openPipelinePage(bool asList = false, bool leads = false);
    static QCoro::Task<> openContactsPage(CrmRecordType type = CrmRecordType::people);
    static QCoro::Task<> openContactPage(qint64 contactId);
    static QCoro::Task<> openCompanyPage(qint64 companyId);
    static QCoro::Task<> openLeadPage(qint64 leadId);
    static QCoro::Task<> openOpportunityPage(qint64 opportunityId);
    static QCoro::Task<> openTasksPage();
    static QCoro::Task<> openMeetingsPage();
    static QCoro::Task<> openNewMeetingPage();
    static QCoro::Task<> openTask(crm_domain::TaskEntity task);
    // The detail of a task of `controller`'s board, on that controller.
    static QCoro::Task<> openTaskPage(CrmTasksController* controller, qint64 taskId);
    static QCoro::Task<> openTaskActivityPage(CrmTasksController* controller, qint64 taskId);
    static QCoro::Task<> openTaskCommentsPage(CrmTasksController* controller, qint64 taskId);
    // The comment composer, full screen on white.
    static QCoro::Task<> openTaskCommentComposer(CrmTasksController* controller, qint64 taskId);
    static QCoro::Task<> openConversationPage(crm_domain::CrmConversationEntity conversation);

    // The frame of a full-screen CRM page: no pending ids, square top
    // corners, no shrinking above the on-screen keyboard, `background` both
    // behind the page and under its body.
    static shared::BasePageArgs fullScreenArgs(std::function<QWidget*(QWidget*)> body,
                                               QColor background = shared::argb(0xFFF5F6F8));
    // Pushes `body` in the frame, sliding in from the right, and completes
    // when it is popped (at once when there is no navigator).
    static QCoro::Task<> openFullScreen(std::function<QWidget*(QWidget*)> body,
                                        QColor background = shared::argb(0xFFF5F6F8));

private:
    static QCoro::Task<> comingSoon();
};

// The CRM module of the module registry: "openCrm". It wires nothing (the
// CRM data is wired at start-up) and opens the main page.
class CrmAppModule : public shared::AppModule {
public:
    QString eventTag() const override { return QStringLiteral("openCrm"); }
    QCoro::Task<> init(common::ServiceLocator& locator) override;
    void open() override;
};

}  // namespace crm
