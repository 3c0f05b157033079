/*
 * Runs the group operations against the repository: the service is asked first, and the database
 * is written only after an answer that allows it. Adding, editing and fetching leave that write to
 * a detached task, so the result does not wait for it, while removal awaits its delete. Stored
 * groups are read through a stream that is listened to lazily.
 */
#include "domain/modules/groups/usecases/group_use_cases.h"

#include "common/detach.h"
#include "common/logger.h"
#include "domain/core/lazy_stream.h"

namespace domain {

QCoro::Task<common::Result<GroupEntity>> AddGroupUseCase::call(AddGroupParams params) {
    auto created = co_await m_repository->addGroup(std::move(params.title), params.parent, params.isPublic);
    // The write is not awaited, so the caller can hold the new group before the database does, and
    // a failed write does not change the result.
    if (created.isRight()) common::detach(m_repository->addGroupToDb(created.right()), QStringLiteral("store a group"));
    co_return created;
}

QCoro::Task<common::Result<GroupList>> GetAllGroupsUseCase::call() {
    // The flag and the insert go together: true here with insertGroupsWithContactsToDb, false in
    // SyncGroupsUseCase with insertGroupsToDb.
    auto groups = co_await m_repository->getGroups(true);
    if (groups.isRight())
        common::detach(m_repository->insertGroupsWithContactsToDb(groups.right()),
                       QStringLiteral("store the groups with their contacts"));
    co_return groups;
}

namespace {

// The service's details of the changed group replace the stored one.
QCoro::Task<> storeDetails(std::shared_ptr<GroupRepository> repository, qint64 groupId) {
    // The coroutine holds its own shared_ptr, so the repository stays alive even if the use case
    // that started it is gone.
    const auto details = co_await repository->getGroupDetails(groupId);
    if (details.isRight()) co_await repository->updateDbGroup(details.right());
}

}  // namespace

QCoro::Task<common::Result<GroupEntity>> EditGroupUseCase::call(EditGroupParams params) {
    auto changed = co_await m_repository->editGroup(std::move(params.title), params.id, params.isPublic);
    // Without an id there is nothing to fetch details by, so the change is returned and the stored
    // group stays as it was.
    if (changed.isRight() && changed.right().id)
        common::detach(storeDetails(m_repository, *changed.right().id), QStringLiteral("store a changed group"));
    co_return changed;
}

QCoro::Task<common::Result<common::Unit>> RemoveGroupUseCase::call(qint64 groupId) {
    auto removed = co_await m_repository->removeGroup(groupId);
    // Null on success, so the status code below is read only behind a null check.
    const auto* failure = removed.isLeft() ? removed.left()->as<common::ServerFailure>() : nullptr;
    // A group the service does not have is gone there as well.
    if (removed.isRight() || (failure && failure->statusCode() == 404)) {
        // A 404 ends here as success, while a 500 is returned as a failure and keeps the stored
        // group. The delete is awaited, so it has finished before the caller hears of success.
        co_await m_repository->removeDbGroup(groupId);
        co_return common::Result<common::Unit>(common::unit);
    }
    co_return removed;
}

common::Stream<GroupList> StreamGroupsUseCase::callStream(StreamGroupsParams params) {
    auto source = m_repository->streamGroupsFromDb(std::move(params.userId));
    return lazyStream<GroupList>([source](std::function<void(const GroupList&)> deliver) {
        return source.listen([deliver](const GroupList& groups) {
            common::consoleLog(QStringLiteral("get events ") + QString::number(groups.size()));
            deliver(groups);
        });
    });
}

QCoro::Task<> SyncGroupsUseCase::call() {
    auto groups = co_await m_repository->getGroups(false);
    // The task carries no result, so a failed fetch ends silently and the stored groups stay.
    if (groups.isLeft()) co_return;
    common::consoleLog(QStringLiteral("getGroups from api ") + QString::number(groups.right().size()));
    common::detach(m_repository->insertGroupsToDb(groups.right()), QStringLiteral("store the groups"));
}

}  // namespace domain
