#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QPointer>
#include <QString>

#include "crm/widgets/crm_field_editing.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "shared/icons/vector_icon.h"

class QLabel;
class QWidget;

namespace crm {

// The picked rows of a record's field sections: the "Responsible" row and
// the option rows (a country, a status, ...). Each shows the value being
// saved, else the record's, and a tap picks another from a list loaded
// meanwhile. A page keeps one; a layout of its sections makes the rows
// anew and the refreshes reach the rows made last.
class CrmOptionRows {
public:
    using Save = std::function<QCoro::Task<std::optional<QString>>(qint64 id, QString label)>;

    QWidget* responsible(CrmFieldEditor& editor, const CrmFieldKey& key, CrmFieldEditor::OptionLoad users, Save save);
    void refreshResponsible(const CrmFieldEditor& editor, const CrmFieldKey& key,
                            const std::optional<crm_domain::CrmOpportunityPersonRef>& person);

    QWidget* option(CrmFieldEditor& editor, shared::IconBuilder icon, const QString& label, const CrmFieldKey& key,
                    CrmFieldEditor::OptionLoad load, std::function<std::optional<qint64>()> currentId, Save save);
    void refreshOption(const CrmFieldEditor& editor, const CrmFieldKey& key, const std::optional<QString>& name);

    QWidget* responsibleBox() const { return m_responsibleBox; }

private:
    QPointer<QWidget> m_responsibleBox;
    QString m_responsibleShown;
    std::optional<crm_domain::CrmOpportunityPersonRef> m_responsible;
    QMap<CrmFieldKey, QPointer<QLabel>> m_optionLabels;
};

}  // namespace crm
