/*
 * Wires the agent service into the service locator and decides which folder its store lives in.
 * initSquadDi settles the folder, opens the store and registers it, then adds client factories,
 * local sources, services and repositories that find each other by type or name at lookup. Local
 * sources share the one store, while services ask the factories for their clients. The folder is
 * settled by moving a store out of the documents folder, by rename or else by copy.
 */
#include "squad_data/di/squad_data_module.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "common/logger.h"
#include "squad_data/repositories/squad_repositories.h"
#include "squad_domain/di/squad_domain_module.h"

namespace squad_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::make_shared;
using std::chrono::seconds;

namespace {

// Gives three interceptors with the application token (headers, application, authorisation) and
// two without it.
HttpClientPtr buildSquadClient(const super_data::ClientParts& parts, bool withAppToken) {
    // The list is built in a callback because the authorisation interceptor needs the client it
    // belongs to. The callback captures by reference, so it may run only while this call lasts.
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            QList<InterceptorPtr> interceptors{parts.headers};
            if (withAppToken)
                interceptors << std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("squad"));
            interceptors << super_data::DataModule::authInterceptor(parts, client);
            return interceptors;
        },
        common::ApiUrl::hosts().squad, seconds(60), seconds(120), seconds(60));
}

template <class Service>
void registerService(ServiceLocator& locator, const QString& client) {
    // The name is captured by copy, since the lambda runs at the first lookup, when the caller's
    // string may be gone. The client names are registered as factories, so each service gets a
    // client of its own.
    locator.registerLazySingleton<Service>(
        [client](ServiceLocator& l) { return make_shared<Service>(l.get<common::HttpClient>(client)); });
}

template <class Source, class Impl>
void registerLocalSource(ServiceLocator& locator) {
    // Registered under the interface, so lookups must ask for Source and not for Impl.
    locator.registerLazySingleton<Source>(
        [](ServiceLocator& l) { return make_shared<Impl>(l.get<store::Store>(kSquadStore)); });
}

}  // namespace

QString SquadDataModule::defaultStoreDirectory() { return store::Store::defaultDirectory(kSquadStoreName); }

QString SquadDataModule::formerStoreDirectory() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(kSquadStoreName);
}

QString SquadDataModule::moveFormerStore() {
    const QString target = defaultStoreDirectory();
    const QString former = formerStoreDirectory();
    // An existing target wins, whatever the former folder holds. With neither folder present the
    // target is returned too, for the store to be opened there.
    if (QFileInfo::exists(target) || !QFileInfo(former).isDir()) return target;
    // Only the parent is created: rename needs it to exist, but needs the target itself to be
    // absent.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QDir().rename(former, target)) {
        common::consoleLog(QStringLiteral("the agent store moved to the program's data folder"));
        return target;
    }
    // Another file system: the folder is copied, then the former one goes.
    bool copied = QDir().mkpath(target);
    const QDir from(former);
    // After the first failed copy the && skips the remaining ones, and the flag stays false.
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        copied = copied && QFile::copy(entry.filePath(), QDir(target).filePath(entry.fileName()));
    if (!copied) {
        // A half-filled target must not stay: the next start would find it existing and open it
        // instead of the former folder.
        QDir(target).removeRecursively();
        common::consoleLog(QStringLiteral("the agent store could not move; it stays in the documents folder"));
        return former;
    }
    // Reached only when every listed file was copied, so the former store is not deleted before
    // its copy is complete.
    QDir(former).removeRecursively();
    return target;
}

QCoro::Task<std::shared_ptr<store::Store>> SquadDataModule::asyncCreateStore(QString directory) {
    return store::Store::open(std::move(directory));
}

HttpClientPtr SquadDataModule::getSquadDio(const super_data::ClientParts& parts) {
    return buildSquadClient(parts, true);
}

HttpClientPtr SquadDataModule::getCommonSquadDio(const super_data::ClientParts& parts) {
    return buildSquadClient(parts, false);
}

// The locator is held by reference across the suspensions, so it must outlive the task.
QCoro::Task<> initSquadDi(ServiceLocator& locator, QString storeDirectory) {
    // An empty directory asks for the default one. The move runs on a pool thread and is awaited,
    // so the store opens only after the files are in place; a given directory skips the move.
    if (storeDirectory.isEmpty())
        storeDirectory = co_await QtConcurrent::run([] { return SquadDataModule::moveFormerStore(); });
    // Nothing else is registered before the store is open.
    auto store = co_await SquadDataModule::asyncCreateStore(storeDirectory);
    locator.registerSingleton<store::Store>(store, kSquadStore);

    // Both clients are registered under the same type, so only the name tells them apart.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return SquadDataModule::getCommonSquadDio(super_data::clientParts(l)); },
        kCommonSquadDio);
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return SquadDataModule::getSquadDio(super_data::clientParts(l)); }, kSquadDio);
    registerLocalSource<ProvidersLocalSource, ProvidersLocalSourceImpl>(locator);
    registerLocalSource<AgentsLocalSource, AgentsLocalSourceImpl>(locator);
    registerLocalSource<ThreadsLocalSource, ThreadsLocalSourceImpl>(locator);
    registerService<CommonAgentsApiService>(locator, kCommonSquadDio);
    registerService<AgentsApiService>(locator, kSquadDio);
    registerService<CardPauseApiService>(locator, kSquadDio);
    registerService<ChatApiService>(locator, kSquadDio);
    registerService<ProvidersApiService>(locator, kSquadDio);
    registerService<ThreadsApiService>(locator, kSquadDio);
    locator.registerLazySingletonOf<squad_domain::CardPauseRepository, CardPauseRepositoryImpl, CardPauseApiService>();
    // The types after the implementation are its constructor's arguments and stand in the
    // constructor's order.
    locator.registerLazySingletonOf<squad_domain::AgentsRepository, AgentsRepositoryImpl, AgentsApiService,
                                    CommonAgentsApiService, AgentsLocalSource>();
    locator.registerLazySingletonOf<squad_domain::ChatRepository, ChatRepositoryImpl, ChatApiService>();
    locator.registerLazySingletonOf<squad_domain::ThreadRepository, ThreadsRepositoryImpl, ThreadsApiService,
                                    ThreadsLocalSource>();
    locator.registerLazySingletonOf<squad_domain::ProvidersRepository, ProvidersRepositoryImpl, ProvidersApiService,
                                    ProvidersLocalSource>();

    squad_domain::configureSquadDomainDependencies(locator);
}

QCoro::Task<> clearSquadStore(ServiceLocator& locator) {
    // The argument is a store, so this picks the overload that empties the boxes and does not call
    // itself. The store must already be registered by initSquadDi.
    co_await clearSquadStore(locator.get<store::Store>(kSquadStore));
}

}  // namespace squad_data
