#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_field_layout.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class AnimatedSwitch;
}

namespace crm {

class CrmFieldSection;
class CrmOpportunityController;

// The details tab's field sections: the standard fields edited in place,
// the custom fields of the pipeline (or, while their definitions are
// unknown, the stored values read-only), grouped by section. A new record
// updates the rows in place; new definitions lay the sections out anew.
class CrmOpportunityFields : public QWidget {
    Q_OBJECT
public:
    // Builds an avatar from a name, a photo address and a seed text.
    using Avatar = std::function<QWidget*(QString, std::optional<QString>, QString)>;

    CrmOpportunityFields(CrmOpportunityController& controller, Avatar avatar, QWidget* parent = nullptr);

    CrmFieldEditor* editor() const { return m_editor; }
    QList<CrmFieldSection*> sections() const { return m_layout.sections; }
    CrmFieldSection* section(const QString& key) const;
    // The row of a standard field, by its label.
    CrmFieldRow* row(const QString& label) const;
    // How often the sections were laid out (for the benchmarks and tests).
    int layouts() const { return m_layouts; }

private:
    void layOut();
    void setRecord();
    void refreshShown();
    QString valuesShape() const;
    void pickResponsible();
    void pickSource();
    void pickReason();
    static QCoro::Task<> pickCloseDate(QPointer<CrmOpportunityFields> self);
    QCoro::Task<std::optional<QString>> save(crm_domain::CrmOpportunityField field, crm_domain::CrmChangeValue value,
                                             std::optional<CrmPendingValue> shown);
    QWidget* responsibleValue() const;
    const crm_domain::CrmOpportunityDetailEntity& record() const;

    CrmOpportunityController& m_controller;
    Avatar m_avatar;
    QVBoxLayout* m_column = nullptr;
    CrmFieldEditor* m_editor = nullptr;
    CrmFieldLayout m_layout;
    QWidget* m_responsibleBox = nullptr;
    QString m_responsibleShown;
    QLabel* m_source = nullptr;
    QLabel* m_created = nullptr;
    QLabel* m_closeDate = nullptr;
    QLabel* m_reason = nullptr;
    shared::AnimatedSwitch* m_tender = nullptr;
    QString m_shape;
    int m_layouts = 0;
    common::Subscription m_fieldsWatch;
    common::Subscription m_recordWatch;
    common::Subscription m_pendingWatch;
};

}  // namespace crm
