#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "store/store.h"
#include "super_data/data_module.h"

namespace conversation_data {

// Names of the chat module's HTTP clients.
inline const QString kChatDio = QStringLiteral("chatDio");
inline const QString kUploadDio = QStringLiteral("uploadDio");
inline const QString kCoreDio = QStringLiteral("coreDio");
// The chat cache: its folder's name and its name in the locator.
inline const QString kConversationStoreName = QStringLiteral("obx-conversation");
inline const QString kConversationStore = QStringLiteral("conversationStore");

class ConversationDataModule {
public:
    // A new client of the chat service: the shared headers interceptor, a new
    // application interceptor for "chat" and a new authorisation interceptor
    // bound to this client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getSquadDio(const super_data::ClientParts& parts);
    // A new client for uploads to full addresses: no base address and no
    // interceptors of the program's own, only the logging one; 60 s / 120 s / 300 s.
    static common::HttpClientPtr getUploadDio();
    // A new client of the core service: the shared headers interceptor and a
    // new authorisation interceptor bound to this client, no application
    // token; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getCoreDio(const super_data::ClientParts& parts);

    // The chat cache's folder: "obx-conversation" in the user's
    // application-data folder, beside the session store.
    static QString defaultStoreDirectory();
    // Opens the chat cache in `directory`. Throws store::StoreError.
    static QCoro::Task<std::shared_ptr<store::Store>> asyncCreateStore(QString directory = defaultStoreDirectory());
};

// How a registration hands out its instance.
enum class RegistrationKind {
    openedAtOnce,   // made before the registration, then always the same
    lazySingleton,  // made at the first lookup, then always the same
    factory,        // made anew at every lookup
};

// One registration of the chat data: the type and name it is found under,
// its kind, and the step that makes it.
struct DataRegistration {
    std::type_index type;
    QString name;
    RegistrationKind kind;
    std::function<void(common::ServiceLocator&)> apply;
};

// The registrations of the chat data, in the order they are made: the opened
// store `store` as "conversationStore", the preferences over "public_storage",
// the local sources, the clients "uploadDio", "chatDio" and "coreDio"
// (factories: every holder gets a client of its own), the REST services and
// the conversation, meeting and user repositories. Nothing but the store is
// built here; the rest is built at its first lookup.
std::vector<DataRegistration> dataRegistrations(std::shared_ptr<store::Store> store);

// Opens the chat cache (in `storeDirectory`, by default the folder above),
// then makes the registrations above. When the store cannot be opened it
// fails with nothing registered. Run it once, before
// conversation_domain::init; the shared network pieces and "public_storage"
// need to be registered only by the first lookup.
QCoro::Task<> configureDependencies(common::ServiceLocator& locator, QString storeDirectory = QString());

}  // namespace conversation_data
