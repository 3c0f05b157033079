#include "core/logged_guard.h"
#include "core/rest_path.h"
#include "data/modules/contacts/mappers/contact_mappers.h"
#include "data/modules/groups/repositories/group_repository_impl.h"

namespace data {

using common::Json;
using domain::GroupEntity;

QCoro::Task<ResponseGroupsApiDto> GroupApiService::getGroups(QList<QPair<QString, QString>> query) {
    auto response = co_await m_client->get(QStringLiteral("groups/"), std::move(query));
    co_return ResponseGroupsApiDto::fromJson(response.data);
}

QCoro::Task<GroupApiDto> GroupApiService::addGroup(Json body) {
    auto response = co_await m_client->post(QStringLiteral("groups/"), std::move(body));
    co_return GroupApiDto::fromJson(response.data);
}

QCoro::Task<GroupApiDto> GroupApiService::updateGroup(qint64 id, Json body) {
    auto response = co_await m_client->patch(recordPath("groups/", id), std::move(body));
    co_return GroupApiDto::fromJson(response.data);
}

QCoro::Task<GroupApiDto> GroupApiService::getGroupDetails(qint64 id) {
    auto response = co_await m_client->get(recordPath("groups/", id));
    co_return GroupApiDto::fromJson(response.data);
}

QCoro::Task<> GroupApiService::removeGroup(qint64 id) { co_await m_client->deleteRequest(recordPath("groups/", id)); }

QCoro::Task<common::Result<QList<GroupEntity>>> GroupRepositoryImpl::getGroups(bool withContacts) {
    return guardedLogged<QList<GroupEntity>>(
        QStringLiteral("get error here "), [this, withContacts]() -> QCoro::Task<QList<GroupEntity>> {
            QList<QPair<QString, QString>> query{{QStringLiteral("per_page"), QStringLiteral("100")}};
            if (withContacts) query.append({QStringLiteral("include"), QStringLiteral("contacts")});
            const ResponseGroupsApiDto page = co_await m_api->getGroups(std::move(query));
            QList<GroupEntity> groups;
            if (page.results)
                for (const GroupApiDto& group : *page.results) groups << ApiGroupExtension::apiToEntity(group);
            co_return groups;
        });
}

QCoro::Task<common::Result<GroupEntity>> GroupRepositoryImpl::addGroup(QString title, qint64 parent, bool isPublic) {
    return guardedLogged<GroupEntity>(QStringLiteral("addGroup impl "),
                                      [this, title, parent, isPublic]() -> QCoro::Task<GroupEntity> {
                                          Json body = Json::object();
                                          body["title"] = title;
                                          body["description"] = nullptr;
                                          // A top-level group has the empty text as its parent.
                                          body["parent"] = parent == 0 ? Json("") : Json(parent);
                                          body["is_public"] = isPublic;
                                          const GroupApiDto created = co_await m_api->addGroup(std::move(body));
                                          co_return ApiGroupExtension::apiToEntity(created);
                                      });
}

QCoro::Task<common::Result<GroupEntity>> GroupRepositoryImpl::editGroup(QString title, qint64 groupId, bool isPublic) {
    return guardedLogged<GroupEntity>(
        QStringLiteral("get error on edit "), [this, title, groupId, isPublic]() -> QCoro::Task<GroupEntity> {
            Json body = Json::object();
            body["title"] = title;
            body["is_public"] = isPublic;
            const GroupApiDto changed = co_await m_api->updateGroup(groupId, std::move(body));
            co_return ApiGroupExtension::apiToEntity(changed);
        });
}

QCoro::Task<common::Result<GroupEntity>> GroupRepositoryImpl::getGroupDetails(qint64 groupId) {
    return guardedLogged<GroupEntity>(QStringLiteral("editGroup impl "), [this, groupId]() -> QCoro::Task<GroupEntity> {
        const GroupApiDto group = co_await m_api->getGroupDetails(groupId);
        co_return ApiGroupExtension::apiToEntity(group);
    });
}

QCoro::Task<common::Result<common::Unit>> GroupRepositoryImpl::removeGroup(qint64 groupId) {
    return common::guarded<common::Unit>(QString(), [this, groupId]() -> QCoro::Task<common::Unit> {
        co_await m_api->removeGroup(groupId);
        co_return common::unit;
    });
}

}  // namespace data
