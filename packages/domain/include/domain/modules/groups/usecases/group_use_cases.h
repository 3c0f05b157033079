#pragma once

#include "common/use_case.h"
#include "domain/modules/groups/repositories/group_repository.h"

// The group use cases: every change goes to the service first, and only a
// successful answer to the store.
namespace domain {

struct AddGroupParams {
    qint64 parent = 0;  // 0 for a top-level group
    QString title;
    bool isPublic = false;
};
struct EditGroupParams {
    qint64 id = 0;
    QString title;
    bool isPublic = false;
};
struct GetGroupDetailsParams {
    qint64 id = 0;
};
struct StreamGroupsParams {
    QString userId;  // the signed-in user's id as text
};

using GroupList = QList<GroupEntity>;

// Creates the group and starts storing it. A sub-group is stored as a row of
// its own: its group shows it after the next sync.
class AddGroupUseCase : public common::UseCase<GroupEntity, AddGroupParams>, common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<GroupEntity>> call(AddGroupParams params) override;
};

// Changes the title and the public flag; the stored group is replaced later
// by the service's details of it (and stays as it was when they fail).
class EditGroupUseCase : public common::UseCase<GroupEntity, EditGroupParams>,
                         common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<GroupEntity>> call(EditGroupParams params) override;
};

// The user's groups with their contacts, from the service. A successful
// answer is stored with each group's stored contacts (not waited for), so
// that the next start
// shows it before the service answers (StreamGroupsUseCase gives it back).
class GetAllGroupsUseCase : common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<GroupList>> call();
};

class GetGroupDetailsUseCase : common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<GroupEntity>> call(GetGroupDetailsParams params) {
        return m_repository->getGroupDetails(params.id);
    }
};

// Deletes the group on the service and waits for the answer: on success (or
// when the service has no such group) the stored row goes; on a failure it
// stays, and the failure is the result.
class RemoveGroupUseCase : common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<common::Unit>> call(qint64 groupId);
};

// The stored top-level groups of the user.
class StreamGroupsUseCase : public common::UseCaseStreamNoEither<GroupList, StreamGroupsParams>,
                            common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<GroupList> callStream(StreamGroupsParams params) override;
};

// Fetches the groups and starts replacing the stored ones with them; a
// failure changes nothing.
class SyncGroupsUseCase : public common::UseCaseNoEitherNoParamsNoReturn, common::RepositoryHolder<GroupRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call() override;
};

}  // namespace domain
