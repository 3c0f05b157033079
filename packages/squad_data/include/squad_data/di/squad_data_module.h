#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "store/store.h"
#include "super_data/data_module.h"

namespace squad_data {

// Names of the agent service's clients and of its store.
inline const QString kSquadDio = QStringLiteral("squad_dio");
inline const QString kCommonSquadDio = QStringLiteral("common_squad_dio");
inline const QString kSquadStoreName = QStringLiteral("obx-squad");
inline const QString kSquadStore = QStringLiteral("squadStore");

class SquadDataModule {
public:
    // The agent store's folder: "obx-squad" in the program's data folder (the
    // XDG data home), as the chat cache's.
    static QString defaultStoreDirectory();
    // Where it was kept before: "obx-squad" in the user's documents folder.
    static QString formerStoreDirectory();
    // Moves a store found in the former folder to the default one, once:
    // only while the default folder does not exist. Gives the folder to
    // open: the default one, or the former one when it could not move.
    // Disk work: run it off the UI thread.
    static QString moveFormerStore();
    // Opens the agent store in `directory` (by default the one above).
    static QCoro::Task<std::shared_ptr<store::Store>> asyncCreateStore(QString directory = defaultStoreDirectory());

    // A new client of the agent service: the shared headers interceptor, a
    // new application interceptor for "squad" and a new authorisation
    // interceptor bound to this client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getSquadDio(const super_data::ClientParts& parts);
    // The same without the application token.
    static common::HttpClientPtr getCommonSquadDio(const super_data::ClientParts& parts);
};

// Opens the agent store (in `storeDirectory`, by default in the program's
// data folder, where a store of the documents folder moves first) and registers it as "squadStore" before anything
// else; then the client factories "common_squad_dio" and "squad_dio", the local sources, REST services and repositories
// as lazy singletons, and the use cases. An error opening the store ends it with nothing else registered. Needs the
// shared network pieces registered before the first lookup.
QCoro::Task<> initSquadDi(common::ServiceLocator& locator, QString storeDirectory = QString());

// Empties the agent store registered as "squadStore" (see clearSquadStore()).
QCoro::Task<> clearSquadStore(common::ServiceLocator& locator);

}  // namespace squad_data
