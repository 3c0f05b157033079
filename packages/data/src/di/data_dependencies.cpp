#include "data/di/data_dependencies.h"

#include "data/data_module.h"
#include "data/modules/contacts/repositories/contact_repository_impl.h"
#include "data/modules/groups/repositories/group_repository_impl.h"
#include "data/modules/interactions/repositories/interactions_repository_impl.h"
#include "data/modules/media/repositories/media_repository_impl.h"
#include "data/modules/reminders/repositories/reminders_repository_impl.h"

namespace data {

using common::ServiceLocator;
using std::make_shared;

namespace {

template <class Service>
void registerService(ServiceLocator& locator, const QString& client) {
    locator.registerLazySingleton<Service>(
        [client](ServiceLocator& l) { return make_shared<Service>(l.get<common::HttpClient>(client)); });
}

}  // namespace

QCoro::Task<> configureDependencies(ServiceLocator& locator, QString storeDirectory, PhoneFormatter formatPhone) {
    if (storeDirectory.isEmpty()) storeDirectory = DataModule::defaultStoreDirectory();
    // Nothing else is registered before the store is open.
    auto store = co_await DataModule::asyncCreateStore(storeDirectory);
    locator.registerSingleton<store::Store>(store, kNetworkingAppStore);

    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return DataModule::geMediaDio(l.get<common::HeadersInterceptor>()); }, kMediaDio);
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return DataModule::getDio(super_data::clientParts(l)); }, kRelationshipDio);
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return DataModule::geMainDio(super_data::clientParts(l)); }, kMainDio);
    locator.registerLazySingleton<GroupLocalSource>(
        [](ServiceLocator& l) { return make_shared<GroupLocalSourceImpl>(l.get<store::Store>(kNetworkingAppStore)); });
    registerService<ContactsApiService>(locator, kRelationshipDio);
    registerService<CrmContactsApiService>(locator, kRelationshipDio);
    registerService<GroupApiService>(locator, kRelationshipDio);
    registerService<InteractionsApiService>(locator, kRelationshipDio);
    registerService<MediaApiService>(locator, kRelationshipDio);
    registerService<ReminderApiService>(locator, kRelationshipDio);
    registerService<UnAuthMediaApiService>(locator, kMediaDio);
    locator.registerLazySingleton<ContactLocalSource>([formatPhone](ServiceLocator& l) {
        return make_shared<ContactLocalSourceImpl>(l.get<store::Store>(kNetworkingAppStore), formatPhone);
    });
    locator.registerLazySingletonOf<domain::RemindersRepository, RemindersRepositoryImpl, ReminderApiService>();
    locator.registerLazySingletonOf<domain::ContactRepository, ContactRepositoryImpl, ContactsApiService,
                                    CrmContactsApiService, ContactLocalSource>();
    locator.registerLazySingletonOf<domain::GroupRepository, GroupRepositoryImpl, GroupApiService, GroupLocalSource>();
    locator.registerLazySingletonOf<domain::MediaRepository, MediaRepositoryImpl, MediaApiService,
                                    UnAuthMediaApiService>();
    locator
        .registerLazySingletonOf<domain::InteractionsRepository, InteractionsRepositoryImpl, InteractionsApiService>();
}

}  // namespace data
