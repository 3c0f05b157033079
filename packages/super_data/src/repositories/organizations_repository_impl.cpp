/*
 * Finds organisations, their sign-in methods and their CRM integration, and remembers which
 * organisation is current. The current domain and id are held in m_current, the id is also given
 * to the session, and both are kept in storage under two keys. getCurrentOrganization fills the
 * memory copy from storage on first use. setCurrentOrganization goes through it first, then
 * updates memory and session, and writes storage last.
 */
#include "super_data/repositories/organizations_repository_impl.h"

#include "common/logger.h"
#include "common/repository_guard.h"

namespace super_data {

using common::Json;
using common::Result;
using namespace super_domain;

namespace {
// These names are what the values are saved under. Changing one makes values saved earlier
// unreadable.
const char* const kOrganizationKey = "organization";
const char* const kOrganizationIdKey = "organization_id";
}  // namespace

OrganizationEntity toEntity(const OrganizationApiDto& dto) {
    // Just the file of the image is kept, and an organisation without an image has no logo value.
    return {dto.id, dto.name, dto.domainName, dto.image ? std::optional<QString>(dto.image->file) : std::nullopt};
}

QCoro::Task<Result<QList<OrganizationEntity>>> OrganizationsRepositoryImpl::getAllOrganizations(QString email) {
    auto api = m_api;
    return common::guarded<QList<OrganizationEntity>>(
        QString(), [api, email]() -> QCoro::Task<QList<OrganizationEntity>> {
            Json body = Json::object();
            body["email"] = email;
            QList<OrganizationApiDto> all;
            // Pages count from 1 and are collected until the total is reached. With count 5 and
            // pages of 2, the sizes are 2, 4 and 5, so the loop ends after page 3.
            int page = 1;
            while (true) {
                const auto answer = co_await api->getOrganizationsByEmail(body, page);
                const QList<OrganizationApiDto> list = answer.organizationList.value_or(QList<OrganizationApiDto>());
                all << list;
                // An empty page ends the loop even if count promises more; without this check such
                // an answer would repeat requests forever.
                if (list.isEmpty()) break;
                ++page;
                // A missing count is read as 0, so in that case the loop ends after the first page
                // that has entries.
                if (all.size() >= answer.count.value_or(0)) break;
            }
            QList<OrganizationEntity> out;
            for (const auto& o : all) out << toEntity(o);
            co_return out;
        });
}

QCoro::Task<Result<QList<AuthMethodEntity>>> OrganizationsRepositoryImpl::getAuthMethods(QString domainName) {
    auto api = m_api;
    return common::guarded<QList<AuthMethodEntity>>(QString(),
                                                    [api, domainName]() -> QCoro::Task<QList<AuthMethodEntity>> {
                                                        const auto info = co_await api->getAuthMethods(domainName);
                                                        QList<AuthMethodEntity> out;
                                                        for (const auto& m : info.authMethods)
                                                            out << AuthMethodEntity{m.method, m.enabled};
                                                        co_return out;
                                                    });
}

QCoro::Task<Result<CrmIntegrationEntity>> OrganizationsRepositoryImpl::validateCrmIntegration(
    std::optional<QString> token) {
    auto api = m_settingsApi;
    return common::guarded<CrmIntegrationEntity>(QString(), [api, token]() -> QCoro::Task<CrmIntegrationEntity> {
        const auto config = co_await api->validateCrmIntegration(token);
        CrmIntegrationEntity e;
        e.isActive = config.isActive;
        // The version and the download link come from the same optional block, so they are either
        // both taken from it or both left at their defaults.
        if (config.mobileApp) {
            e.version = config.mobileApp->versionName;
            e.downloadUrl = config.mobileApp->downloadUrl;
        }
        co_return e;
    });
}

// Memory and session are set together so that they name the same organisation. An empty id is
// passed to the session as well, so that the previous one isn't simply left there.
void OrganizationsRepositoryImpl::cache(const CurrentOrganization& organization) {
    m_current = organization;
    m_session->setOrganizationId(organization.organizationId);
}

// Hands out both storage keys, so that other code needn't repeat the names.
QStringList OrganizationsRepositoryImpl::storedKeys() {
    return {QLatin1String(kOrganizationKey), QLatin1String(kOrganizationIdKey)};
}

QCoro::Task<CurrentOrganization> OrganizationsRepositoryImpl::getCurrentOrganization() {
    // A copy: the task would otherwise move the cached pair out of this object.
    if (m_current) co_return CurrentOrganization(*m_current);
    auto storage = m_storage;
    // Both reads are requested before the first is awaited, so the second doesn't have to wait for
    // the first to finish.
    auto domainRead = storage->read(QLatin1String(kOrganizationKey));
    auto idRead = storage->read(QLatin1String(kOrganizationIdKey));
    const std::optional<QString> domain = co_await std::move(domainRead);
    const std::optional<QString> idText = co_await std::move(idRead);
    CurrentOrganization read{domain, std::nullopt};
    if (idText) {
        bool ok = false;
        const qint64 id = idText->toLongLong(&ok);
        // Text that isn't a whole number counts as no id: 12 gives 12, while 12a gives none. The
        // domain is kept in either case.
        if (ok) read.organizationId = id;
    }
    // This repository lives for the process (a lazy singleton), so `this`
    // outlives the reads.
    if (!m_current) cache(read);
    co_return CurrentOrganization(*m_current);
}

QCoro::Task<> OrganizationsRepositoryImpl::setCurrentOrganization(QString domainName,
                                                                  std::optional<qint64> organizationId) {
    common::consoleLog(QStringLiteral("setCurrentOrganization ") + domainName);
    const CurrentOrganization current = co_await getCurrentOrganization();
    std::optional<qint64> id = organizationId;
    // The previous id belongs to the previous organisation: it stays only
    // when the domain stays.
    const bool sameDomain = current.domainName == domainName;
    // With a.io and id 3 current, setting a.io without an id keeps 3, setting b.io without an id
    // leaves none, and setting b.io with 5 uses 5.
    if (!id && sameDomain) id = current.organizationId;
    // Memory changes before the writes, so callers see the new pair while storage is still busy.
    // If a write throws, memory already holds the new pair.
    cache(CurrentOrganization{domainName, id});
    auto storage = m_storage;
    co_await storage->write(QLatin1String(kOrganizationKey), domainName);
    // There is a third case with no branch: the same domain without a new id leaves the stored id
    // untouched.
    if (organizationId)
        co_await storage->write(QLatin1String(kOrganizationIdKey), QString::number(*organizationId));
    else if (!sameDomain)
        co_await storage->remove(QLatin1String(kOrganizationIdKey));
}

}  // namespace super_data
