#pragma once

#include <memory>
#include <optional>

#include "crm_data/modules/views/sources/remote/crm_views_api_service.h"
#include "crm_domain/modules/views/repositories/crm_views_repository.h"

namespace crm_data {

// Reads and saves the views of the surface "filters". It keeps the owner id
// that the first save read from the user's profile, until it is told to
// forget it (at sign-out and when the organisation changes).
class CrmViewsRepositoryImpl : public crm_domain::CrmViewsRepository {
public:
    explicit CrmViewsRepositoryImpl(std::shared_ptr<CrmViewsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<QList<crm_domain::CrmSavedViewEntity>>> getViews(QString entity) override;
    QCoro::Task<common::Result<crm_domain::CrmSavedViewEntity>> saveView(QString entity, common::Json filters,
                                                                         QString layout, QString name,
                                                                         std::optional<QString> scope) override;

    // The next save reads the owner id from the profile again.
    void forgetOwner() { m_owner = std::make_shared<std::optional<qint64>>(); }

    // The views of a settings answer: the "config" entries whose key starts
    // with "view:", newest first, undated ones last.
    static QList<crm_domain::CrmSavedViewEntity> viewsOf(const common::Json& answer);
    // One view record; none for one that is not an object.
    static std::optional<crm_domain::CrmSavedViewEntity> viewOf(const QString& key, const common::Json& record);
    // "view:" and a new lowercase UUID of version 4, from the system's
    // secure random generator.
    static QString newViewKey();

private:
    std::shared_ptr<CrmViewsApiService> m_api;
    // Shared with the running saves, so a save that ends after a forget
    // stores its id in its own, forgotten, holder.
    std::shared_ptr<std::optional<qint64>> m_owner = std::make_shared<std::optional<qint64>>();
};

}  // namespace crm_data
