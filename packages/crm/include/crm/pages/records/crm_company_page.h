#pragma once

#include <functional>

#include <QPointer>

#include "crm/pages/records/crm_company_controller.h"
#include "crm/pages/records/crm_record_page.h"

class QLabel;
class QVBoxLayout;

namespace crm {

class CrmFieldEditor;

struct CrmCompanyPageArgs {
    qint64 companyId = 0;
    std::function<void()> onBack;
};

// One company: its header and eight tabs. The details hold the phones (the
// first is the main one), the field sections, the first contacts and the
// next meeting; the contacts tab lists them all. Each field saves on its
// own and shows the value being saved meanwhile. The page owns its
// controller ("crm_company_" and the page's identity).
class CrmCompanyPage : public CrmRecordPage {
    Q_OBJECT
public:
    explicit CrmCompanyPage(CrmCompanyPageArgs args, QWidget* parent = nullptr);
    ~CrmCompanyPage() override;

    CrmCompanyController* controller() const { return m_controller; }
    QWidget* contactsCard() const { return m_contacts; }

    // A contact row's second line: the job title and the phone (else the
    // e-mail), those present, joined by " · "; none when empty.
    static std::optional<QString> contactSubtitle(const crm_domain::CrmCompanyContactRef& contact);
    // The card's phones: one per number, the first the main one.
    static QList<crm_domain::CrmContactPhoneEntity> phonesOf(const QList<QString>& numbers);

protected:
    CrmRecordHeader header() const override;
    QCoro::Task<> saveTags(QList<crm_domain::CrmOpportunityTagRef> tags) override;
    QWidget* buildDetails(QWidget* parent) override;
    void refreshDetails(bool recordChanged) override;
    QList<CrmLinkedRecord> linked(CrmRecordTab tab) const override;
    bool fillTab(CrmRecordTab tab, QVBoxLayout* column, QWidget* page) override;
    QString listShape(CrmRecordTab tab) const override;
    crm_domain::CrmNewTask newTask() const override;

private:
    const crm_domain::CrmCompanyDetailEntity& record() const { return *m_controller->record(); }
    QList<QWidget*> standardRows(CrmFieldEditor& editor);
    void refreshStandard(CrmFieldEditor& editor);
    void refreshContacts();
    QWidget* contactRow(const crm_domain::CrmCompanyContactRef& contact, bool isLast) const;

    CrmCompanyPageArgs m_args;
    CrmCompanyController* m_controller = nullptr;
    QWidget* m_contacts = nullptr;
    QVBoxLayout* m_contactRows = nullptr;
    QString m_contactsShape;
};

}  // namespace crm
