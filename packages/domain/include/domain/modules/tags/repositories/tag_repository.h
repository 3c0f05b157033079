#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"
#include "domain/modules/tags/entities/tag_entity.h"

namespace domain {

// The user's tags on the service, with a store cache that is only added to
// and overwritten, never pruned.
class TagRepository {
public:
    virtual ~TagRepository() = default;
    // The first page (100).
    virtual QCoro::Task<common::Result<QList<TagEntity>>> getTags() = 0;
    virtual QCoro::Task<common::Result<TagEntity>> addTag(QString name) = 0;
    virtual QCoro::Task<common::Result<TagEntity>> editTag(QString name, qint64 tagId) = 0;
    // Removes the stored tag once the service has.
    virtual QCoro::Task<common::Result<common::Unit>> deleteTag(qint64 tagId) = 0;
    virtual QCoro::Task<> insertTagToDb(QList<TagEntity> tags) = 0;
    virtual QCoro::Task<> editTagFromDb(TagEntity tag) = 0;
    // Every stored tag, of every user.
    virtual common::Stream<QList<TagEntity>> streamTagsFromDb() = 0;
};

}  // namespace domain
