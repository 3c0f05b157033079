#pragma once

#include "common/use_case.h"
#include "domain/modules/tags/repositories/tag_repository.h"

namespace domain {

struct EditTagParams {
    QString title;
    qint64 id = 0;
};

using TagList = QList<TagEntity>;

// Fetches the tags and stores them before giving them.
class GetTagsUseCase : public common::UseCaseNoParams<TagList>, common::RepositoryHolder<TagRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<TagList>> call() override;
};

// Creates a tag; the stored tags gain it with the next fetch.
class AddTagUseCase : public common::UseCase<TagEntity, QString>, common::RepositoryHolder<TagRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<TagEntity>> call(QString name) override { return m_repository->addTag(std::move(name)); }
};

// Renames a tag and starts storing the answer.
class EditTagUseCase : public common::UseCase<TagEntity, EditTagParams>, common::RepositoryHolder<TagRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<TagEntity>> call(EditTagParams params) override;
};

class DeleteTagUseCase : public common::UseCase<common::Unit, qint64>, common::RepositoryHolder<TagRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<common::Unit>> call(qint64 tagId) override { return m_repository->deleteTag(tagId); }
};

// The stored tags, each list followed by (true, true, false).
class StreamTagsUseCase : common::RepositoryHolder<TagRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<TagList> callStream(std::function<void(bool, bool, bool)> sink);
};

}  // namespace domain
