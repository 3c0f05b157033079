/*
 * Wires the data layer into the service locator and empties its store on request. Setup opens the
 * store and registers it as a ready object, then registers recipes: HTTP clients, API services on
 * a named client, local sources on the store, and repositories on top of those. The recipes look
 * up what they need when they run, so their order among themselves is free. Clearing doesn't use
 * the locator: it works on the store it is given.
 */
#include "data/di/data_dependencies.h"

#include "data/data_module.h"
#include "data/modules/app_user/repositories/app_user_repository_impl.h"
#include "data/modules/contacts/repositories/contact_repository_impl.h"
#include "data/modules/groups/repositories/group_repository_impl.h"
#include "data/modules/interactions/repositories/interactions_repository_impl.h"
#include "data/modules/media/repositories/media_repository_impl.h"
#include "data/modules/notifications/repositories/notification_repository_impl.h"
#include "data/modules/reminders/local/reminders_local_sources.h"
#include "data/modules/reminders/repositories/reminders_repository_impl.h"
#include "data/modules/tags/repositories/tags_repository_impl.h"
#include "data/modules/templates/repositories/templates_repository_impl.h"
#include "data/modules/user_settings/repositories/user_settings_repository_impl.h"

namespace data {

using common::ServiceLocator;
using std::make_shared;

namespace {

// Fits services whose constructor takes just the client. The client's name is copied into the
// lambda, which runs later, when the caller's string may be gone.
template <class Service>
void registerService(ServiceLocator& locator, const QString& client) {
    locator.registerLazySingleton<Service>(
        [client](ServiceLocator& l) { return make_shared<Service>(l.get<common::HttpClient>(client)); });
}

// Source is the interface that others ask for and Impl the class that is built, so repositories
// never name the implementation. Impl must be constructible from the store alone.
template <class Source, class Impl>
void registerLocalSource(ServiceLocator& locator) {
    locator.registerLazySingleton<Source>(
        [](ServiceLocator& l) { return make_shared<Impl>(l.get<store::Store>(kNetworkingAppStore)); });
}

}  // namespace

// The locator is a reference used after the co_await, so it must outlive the returned task.
QCoro::Task<> configureDependencies(ServiceLocator& locator, QString storeDirectory, PhoneFormatter formatPhone) {
    // An empty path selects the default directory; any other is used as given.
    if (storeDirectory.isEmpty()) storeDirectory = DataModule::defaultStoreDirectory();
    // Nothing is registered before the store is open.
    auto store = co_await DataModule::asyncCreateStore(storeDirectory);
    // Registered as a finished object because opening is asynchronous and the lambdas below return
    // plain pointers, so they could not await it.
    locator.registerSingleton<store::Store>(store, kNetworkingAppStore);
    locator.registerLazySingleton<TemplatesDataService>(
        [](ServiceLocator&) { return make_shared<TemplatesDataServiceImpl>(); });

    // The HeadersInterceptor is not registered in this function, so it must be in the locator by
    // the time a media client is first asked for. Each run of this lambda builds another client.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return DataModule::geMediaDio(l.get<common::HeadersInterceptor>()); }, kMediaDio);
    registerLocalSource<TagLocalSource, TagLocalSourceImpl>(locator);
    registerLocalSource<RemindersLocalSources, RemindersLocalSourcesImpl>(locator);
    registerLocalSource<AppUserLocalSource, AppUserLocalSourceImpl>(locator);
    // The client parts are gathered inside the lambda, so they are looked up when a client is
    // built and not during setup.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return DataModule::getDio(super_data::clientParts(l)); }, kRelationshipDio);
    registerLocalSource<NotificationLocalSource, NotificationLocalSourceImpl>(locator);
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return DataModule::geMainDio(super_data::clientParts(l)); }, kMainDio);
    registerLocalSource<SettingsLocaleSource, SettingsLocaleSourceImpl>(locator);
    registerLocalSource<GroupLocalSource, GroupLocalSourceImpl>(locator);
    registerService<AppUserApiService>(locator, kRelationshipDio);
    registerService<ContactsApiService>(locator, kRelationshipDio);
    registerService<CrmContactsApiService>(locator, kRelationshipDio);
    registerService<GroupApiService>(locator, kRelationshipDio);
    registerService<InteractionsApiService>(locator, kRelationshipDio);
    registerService<MediaApiService>(locator, kRelationshipDio);
    registerService<NotificationApiService>(locator, kRelationshipDio);
    registerService<ReminderApiService>(locator, kRelationshipDio);
    registerService<TagApiService>(locator, kRelationshipDio);
    registerService<UserSettingApiService>(locator, kRelationshipDio);
    // Registered by hand because this source needs the phone formatter besides the store, which
    // registerLocalSource has no way to pass. The lambda keeps its own copy of the formatter.
    locator.registerLazySingleton<ContactLocalSource>([formatPhone](ServiceLocator& l) {
        return make_shared<ContactLocalSourceImpl>(l.get<store::Store>(kNetworkingAppStore), formatPhone);
    });
    registerLocalSource<TemplatesLocalSource, TemplatesLocalSourceImpl>(locator);
    // The one service here on kMediaDio, whose requests pass through the headers interceptor but
    // no auth interceptor.
    registerService<UnAuthMediaApiService>(locator, kMediaDio);
    // The interface comes first, then the class, then its constructor arguments in order:
    // TagsRepositoryImpl takes the API service and then the local source. A changed constructor
    // needs the same change in this list.
    locator.registerLazySingletonOf<domain::TagRepository, TagsRepositoryImpl, TagApiService, TagLocalSource>();
    locator.registerLazySingletonOf<domain::NotificationRepository, NotificationRepositoryImpl, NotificationApiService,
                                    NotificationLocalSource>();
    locator.registerLazySingletonOf<domain::RemindersRepository, RemindersRepositoryImpl, ReminderApiService>();
    locator.registerLazySingletonOf<domain::ContactRepository, ContactRepositoryImpl, ContactsApiService,
                                    CrmContactsApiService, ContactLocalSource>();
    locator.registerLazySingletonOf<domain::GroupRepository, GroupRepositoryImpl, GroupApiService, GroupLocalSource>();
    locator.registerLazySingletonOf<domain::AppUserRepository, AppUserRepositoryImpl, AppUserApiService,
                                    AppUserLocalSource>();
    locator.registerLazySingletonOf<domain::MediaRepository, MediaRepositoryImpl, MediaApiService,
                                    UnAuthMediaApiService>();
    locator.registerLazySingletonOf<domain::UserSettingsRepository, UserSettingsRepositoryImpl, UserSettingApiService,
                                    SettingsLocaleSource>();
    locator.registerLazySingletonOf<domain::TemplatesRepository, TemplatesRepositoryImpl, TemplatesDataService,
                                    TemplatesLocalSource>();
    locator
        .registerLazySingletonOf<domain::InteractionsRepository, InteractionsRepositoryImpl, InteractionsApiService>();
}

// The removals share one transaction, and the write is awaited, so it has ended when the task
// completes. Rows of a schema not listed here survive, so a new kind of row that must be cleared
// has to be added.
QCoro::Task<> clearRelationshipStore(std::shared_ptr<store::Store> store) {
    co_await store->write([](store::Transaction& tx) {
        // The tutorial state is kept by user id: it stays.
        tx.removeAll(contactBoxSchema().spec());
        tx.removeAll(groupBoxSchema().spec());
        // These rows relate to the contacts removed above; clearing both in one transaction keeps
        // a stored page from outliving its contacts.
        tx.removeAll(contactsResponseBoxSchema().spec());
        tx.removeAll(phoneContactBoxSchema().spec());
        tx.removeAll(smallContactBoxSchema().spec());
        tx.removeAll(crmContactBoxSchema().spec());
        tx.removeAll(appUserBoxSchema().spec());
        tx.removeAll(templateBoxSchema().spec());
        tx.removeAll(tagBoxSchema().spec());
        // With the settings rows gone, getOnboarding gives true again for a user who had turned
        // the flag off.
        tx.removeAll(settingsBoxSchema().spec());
        tx.removeAll(notificationBoxSchema().spec());
        tx.removeAll(reminderBoxSchema().spec());
        tx.removeAll(attachmentBoxSchema().spec());
        tx.removeAll(addressBoxSchema().spec());
    });
}

}  // namespace data
