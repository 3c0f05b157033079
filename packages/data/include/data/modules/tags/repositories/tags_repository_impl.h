/*
 * Joins the remote tags and the stored ones behind one interface. The request operations give a
 * Result, while the store-side ones give a bare task or a stream and so have no failure value to
 * hand back.
 */
#pragma once

#include <memory>

#include "data/modules/tags/api/tag_api_service.h"
#include "data/modules/tags/local/tag_local_source.h"
#include "domain/modules/tags/repositories/tag_repository.h"

namespace data {

// Its failures are not logged.
class TagsRepositoryImpl : public domain::TagRepository {
public:
    TagsRepositoryImpl(std::shared_ptr<TagApiService> api, std::shared_ptr<TagLocalSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<QList<domain::TagEntity>>> getTags() override;
    QCoro::Task<common::Result<domain::TagEntity>> addTag(QString name) override;
    // The name comes before the id here, the reverse of TagApiService::editTag, so the arguments
    // change places between the two.
    QCoro::Task<common::Result<domain::TagEntity>> editTag(QString name, qint64 tagId) override;
    QCoro::Task<common::Result<common::Unit>> deleteTag(qint64 tagId) override;
    QCoro::Task<> insertTagToDb(QList<domain::TagEntity> tags) override;
    QCoro::Task<> editTagFromDb(domain::TagEntity tag) override;
    // The local source streams TagBox rows, so each list is converted to entities on its way out.
    common::Stream<QList<domain::TagEntity>> streamTagsFromDb() override;

private:
    std::shared_ptr<TagApiService> m_api;
    std::shared_ptr<TagLocalSource> m_local;
};

}  // namespace data
