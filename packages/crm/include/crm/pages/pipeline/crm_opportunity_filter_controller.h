#pragma once

#include <map>
#include <optional>
#include <set>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/json.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/views/entities/crm_saved_view_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

using CrmFilterOptionLists = std::map<crm_domain::CrmFilterOptionKind, QList<crm_domain::CrmFilterOptionEntity>>;
using CrmFilterOptionKinds = std::set<crm_domain::CrmFilterOptionKind>;

// The filter page's own loads: the eight option lists, the acquisition pages
// and the saved views of opportunities, all started side by side when the
// controller starts, and the saving of a new view. At most one load of each
// list and one save run at a time; a second call while one runs does nothing.
class CrmOpportunityFilterController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static inline const QString kEntity = QStringLiteral("opportunity");
    static inline const QString kLayout = QStringLiteral("kanban");

    explicit CrmOpportunityFilterController(QObject* parent = nullptr);

    shared::Rx<CrmFilterOptionLists> options;
    shared::Rx<CrmFilterOptionKinds> loadingKinds;
    shared::Rx<CrmFilterOptionKinds> failedKinds;
    shared::Rx<std::optional<QList<crm_domain::CrmSourceAssetEntity>>> sourceAssets;
    shared::Rx<bool> loadingSourceAssets{false};
    shared::Rx<bool> sourceAssetsFailed{false};
    shared::RxList<crm_domain::CrmSavedViewEntity> views;  // newest first
    shared::Rx<bool> saving{false};

    void onInit() override;

    QCoro::Task<> load(crm_domain::CrmFilterOptionKind kind);
    QCoro::Task<> loadSourceAssets();
    QCoro::Task<> loadViews();
    // The saved view, put first among `views`; none on a failure or while
    // another save runs.
    QCoro::Task<std::optional<crm_domain::CrmSavedViewEntity>> saveView(common::Json filters, QString name,
                                                                        std::optional<QString> scope);
};

}  // namespace crm
