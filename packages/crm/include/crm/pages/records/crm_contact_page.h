#pragma once

#include <functional>

#include <QPointer>

#include "crm/pages/records/crm_contact_controller.h"
#include "crm/pages/records/crm_record_page.h"

class QLabel;
class QVBoxLayout;

namespace crm {

class CrmFieldEditor;

struct CrmContactPageArgs {
    qint64 contactId = 0;
    std::function<void()> onBack;
};

// One contact: its header and seven tabs. The details hold the data-origin
// and GDPR notices, the phones, the field sections, the companies it works
// for (a company is added through the picker) and the next meeting. Each
// field saves on its own and shows the value being saved meanwhile. The
// page owns its controller ("crm_contact_" and the page's identity).
class CrmContactPage : public CrmRecordPage {
    Q_OBJECT
public:
    explicit CrmContactPage(CrmContactPageArgs args, QWidget* parent = nullptr);
    ~CrmContactPage() override;

    CrmContactController* controller() const { return m_controller; }
    QWidget* companiesCard() const { return m_companies; }
    QWidget* originBanner() const { return m_origin; }
    QWidget* gdprBanner() const { return m_gdpr; }

    // "1 field has no data origin", or the count and " fields have no data origin".
    static QString originText(int count);

protected:
    CrmRecordHeader header() const override;
    QCoro::Task<> saveTags(QList<crm_domain::CrmOpportunityTagRef> tags) override;
    QWidget* buildDetails(QWidget* parent) override;
    void refreshDetails(bool recordChanged) override;
    QList<CrmLinkedRecord> linked(CrmRecordTab tab) const override;
    crm_domain::CrmNewTask newTask() const override;

private:
    const crm_domain::CrmContactDetailEntity& record() const { return *m_controller->record(); }
    QList<QWidget*> standardRows(CrmFieldEditor& editor);
    void refreshStandard(CrmFieldEditor& editor);
    void refreshCompanies();
    static QCoro::Task<> addCompany(QPointer<CrmContactPage> self);

    CrmContactPageArgs m_args;
    CrmContactController* m_controller = nullptr;
    QWidget* m_origin = nullptr;
    QLabel* m_originText = nullptr;
    QWidget* m_gdpr = nullptr;
    QWidget* m_companies = nullptr;
    QVBoxLayout* m_companyRows = nullptr;
    bool m_allCompanies = false;
    QString m_companiesShape;
};

}  // namespace crm
