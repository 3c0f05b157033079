#include "common/logger.h"
#include "common/repository_guard.h"
#include "core/rest_path.h"
#include "data/modules/app_user/repositories/app_user_repository_impl.h"

namespace data {

using common::Json;
using domain::AppUserEntity;
using store::Transaction;

QCoro::Task<AppUserApiDto> AppUserApiService::getAppUser() {
    auto response = co_await m_client->get(QStringLiteral("users/current"));
    co_return AppUserApiDto::fromJson(response.data);
}

QCoro::Task<AppUserApiDto> AppUserApiService::updateAppUser(qint64 id, Json body) {
    auto response = co_await m_client->patch(recordPath("users/", id), std::move(body));
    co_return AppUserApiDto::fromJson(response.data);
}

QCoro::Task<QByteArray> AppUserApiService::getShareLink() {
    common::HttpRequest request;
    request.path = QStringLiteral("users/qr-code-link/");
    request.responseType = common::ResponseType::Bytes;
    auto response = co_await m_client->fetch(std::move(request));
    co_return response.rawBody;
}

common::Stream<std::optional<AppUserBox>> AppUserLocalSourceImpl::streamAppUser() {
    return m_store->watch(appUserBoxSchema(), {}, [](Transaction&, QList<AppUserBox>& rows) {
        return rows.isEmpty() ? std::optional<AppUserBox>() : std::optional<AppUserBox>(std::move(rows.first()));
    });
}

QCoro::Task<> AppUserLocalSourceImpl::saveAppUser(AppUserBox user) {
    // Reading the stored row and writing over it in one transaction: two
    // saves that overlap still leave one row.
    co_await m_store->write([user = std::move(user)](Transaction& tx) mutable {
        if (const auto stored = tx.findFirst(appUserBoxSchema())) user.dbId = stored->dbId;
        tx.put(appUserBoxSchema(), user);
    });
}

namespace AppUserEntityExtension {

Json updateBody(const AppUserEntity& user) {
    const auto text = [](const std::optional<QString>& value) { return value ? Json(*value) : Json(); };
    Json body = Json::object();
    body["first_name"] = text(user.firstName);
    body["last_name"] = text(user.lastName);
    body["phone"] = text(user.phone);
    body["job_title"] = text(user.jobTitle);
    body["organization"] = text(user.organization);
    body["website"] = text(user.website);
    body["linkedin"] = text(user.linkedin);
    body["birthday"] = text(user.birthday);
    // A stored photo (id 0) is the service's already: it is left alone.
    if (!user.photo)
        body["photo"] = nullptr;
    else if (user.photo->id.value_or(0) != 0)
        body["photo"] = *user.photo->id;
    Json address = Json::object();
    const auto part = [&user](QString domain::AddressEntity::*field) {
        return user.address ? Json((*user.address).*field) : Json();
    };
    address["street"] = part(&domain::AddressEntity::street);
    address["city"] = part(&domain::AddressEntity::city);
    address["state"] = part(&domain::AddressEntity::state);
    address["zip_code"] = part(&domain::AddressEntity::zipCode);
    address["country"] = part(&domain::AddressEntity::country);
    body["address"] = std::move(address);
    return body;
}

}  // namespace AppUserEntityExtension

namespace {

// Which of the profile's parts came, never their texts.
QString presence(const char* name, const std::optional<QString>& value) {
    return QLatin1String(name) + (value ? QStringLiteral(" 1") : QStringLiteral(" 0"));
}

}  // namespace

common::Stream<std::optional<AppUserEntity>> AppUserRepositoryImpl::streamAppUser() {
    return common::mapStream<std::optional<AppUserEntity>>(
        m_local->streamAppUser(), [](const std::optional<AppUserBox>& row) {
            return row ? std::optional<AppUserEntity>(row->toEntity()) : std::optional<AppUserEntity>();
        });
}

QCoro::Task<common::Result<common::Unit>> AppUserRepositoryImpl::syncAppUser() {
    return common::guarded<common::Unit>(QString(), [this]() -> QCoro::Task<common::Unit> {
        const AppUserApiDto user = co_await m_api->getAppUser();
        common::consoleLog(QStringLiteral("syncAppUser ") +
                           presence("organization", user.organization ? user.organization->name : std::nullopt) + u' ' +
                           presence("jobTitle", user.jobTitle) + u' ' + presence("linkedin", user.linkedin));
        co_await m_local->saveAppUser(user.toBox());
        co_return common::unit;
    });
}

QCoro::Task<common::Result<common::Unit>> AppUserRepositoryImpl::updateAppUser(AppUserEntity user) {
    // An id that is not known would send the change to "users/0/".
    if (user.id == 0)
        co_return common::Result<common::Unit>(common::Left<common::FailurePtr>{
            common::makeFailure<common::OtherFailure>(QStringLiteral("the user has no id"))});
    auto stored = co_await common::guarded<common::Unit>(QString(), [this, user]() -> QCoro::Task<common::Unit> {
        const AppUserApiDto changed = co_await m_api->updateAppUser(user.id, AppUserEntityExtension::updateBody(user));
        co_await m_local->saveAppUser(changed.toBox());
        co_return common::unit;
    });
    if (stored.isLeft()) co_return stored;
    // The sync's own result does not change the update's.
    co_await syncAppUser();
    co_return stored;
}

QCoro::Task<common::Result<QByteArray>> AppUserRepositoryImpl::getShareLink() {
    return common::guarded<QByteArray>(QString(), [this]() -> QCoro::Task<QByteArray> {
        QByteArray picture = co_await m_api->getShareLink();
        co_return picture;
    });
}

}  // namespace data
