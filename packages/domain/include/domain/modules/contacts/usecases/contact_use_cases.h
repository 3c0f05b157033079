#pragma once

#include "common/use_case.h"
#include "domain/modules/contacts/repositories/contact_repository.h"
#include "domain/modules/contacts/usecases/create_contact_params.h"

// The contact use cases: one operation each, over the ContactRepository.
namespace domain {

struct GetContactsParams {
    std::optional<QString> search;
};
struct GetRecentContactsUseCaseParams {
    std::optional<QString> search;
};
struct GetContactsIdsParams {
    QList<qint64> ids;
};
struct GetContactDetailsParams {
    qint64 contactId = 0;
    std::optional<qint64> crmId;
};
struct GetConnectionsParams {
    qint64 contactId = 0;
};
struct GetLeadContactsParams {
    qint64 leadId = 0;
};
struct GetOpportunityContactsParams {
    qint64 opportunityId = 0;
};
struct DeleteContactUseCaseParams {
    qint64 contactId = 0;
};
struct GetSharableLinkParams {
    qint64 contactId = 0;
};
struct UpdateContactParams {
    qint64 contactId = 0;
    PostContactEntity change;
    std::optional<AddressEntity> address;
};
struct SyncContactsParams {
    QList<DeviceContact> deviceContacts;
    // Absent: store the device contacts only when none are stored.
    std::optional<bool> force;
};
struct GetCrmContactsParams {};
struct StreamGroupContactsParams {
    qint64 groupId = 0;
    qint64 page = 0;  // the offset: how many of the group's contacts are shown
};

// The server contacts with the device contacts merged in, and the server
// contacts alone.
struct MergedContacts {
    QList<ContactEntity> merged;
    QList<ContactEntity> server;
};

// Server contacts keyed by phone (a later one with the same phone takes the
// earlier one's place), then each device contact whose phone is no key yet.
// An empty phone is no key: such contacts each keep their place.
// `deviceKey` names a device contact's phone (by default its `phone`).
QList<ContactEntity> mergeByPhone(const QList<ContactEntity>& server, const QList<ContactEntity>& device,
                                  QString (*deviceKey)(const ContactEntity&) = nullptr);

using ContactList = QList<ContactEntity>;
using SmallContactList = QList<SmallContactEntity>;
using Sink = std::function<void(bool success, bool noMorePages, bool answered)>;

#define DOMAIN_CONTACT_USE_CASE(Name, Value, Params, call_)                                             \
    class Name : public common::UseCase<Value, Params>, common::RepositoryHolder<ContactRepository> {   \
    public:                                                                                             \
        using RepositoryHolder::RepositoryHolder;                                                       \
        QCoro::Task<common::Result<Value>> call(Params params) override { return m_repository->call_; } \
    };

DOMAIN_CONTACT_USE_CASE(GetRecentContactsUseCase, ContactList, GetRecentContactsUseCaseParams,
                        getRecentContacts(std::move(params.search)))
DOMAIN_CONTACT_USE_CASE(GetContactsIdsUseCase, ContactList, GetContactsIdsParams, getContactsIds(std::move(params.ids)))
DOMAIN_CONTACT_USE_CASE(GetContactDetailsUseCase, ContactEntity, GetContactDetailsParams,
                        getContactDetails(params.contactId, params.crmId))
DOMAIN_CONTACT_USE_CASE(GetConnectionsUseCase, QList<ConnectionEntity>, GetConnectionsParams,
                        getConnections(params.contactId))
DOMAIN_CONTACT_USE_CASE(GetLeadContactsUseCase, SmallContactList, GetLeadContactsParams, getLeadContacts(params.leadId))
DOMAIN_CONTACT_USE_CASE(GetOpportunityContactsUseCase, SmallContactList, GetOpportunityContactsParams,
                        getOpportunityContacts(params.opportunityId))
DOMAIN_CONTACT_USE_CASE(UpdateContactUseCase, ContactEntity, UpdateContactParams,
                        updateContact(params.contactId, std::move(params.change), std::move(params.address)))
DOMAIN_CONTACT_USE_CASE(DeleteContactUseCase, common::Unit, DeleteContactUseCaseParams, deleteContact(params.contactId))

#undef DOMAIN_CONTACT_USE_CASE

// The first page of the contacts matching the search; its contacts only.
class GetContactsUseCase : public common::UseCase<ContactList, GetContactsParams>,
                           common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ContactList>> call(GetContactsParams params) override;
};

// Builds the new contact's body and creates it with its address.
class CreateContactUseCase : public common::UseCase<ContactEntity, CreateContactsParams>,
                             common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ContactEntity>> call(CreateContactsParams params) override;
};

// The contact's QR code, a picture, as bytes.
class GetSharableLinkUseCase : common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QByteArray>> call(GetSharableLinkParams params) {
        return m_repository->getContactShareLink(params.contactId);
    }
};

// The stored device contacts, all contacts merged by phone, the stored
// groups with their contacts.
class GetDeviceContactsUseCase : common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<ContactList> call() { return m_repository->getDeviceContacts(); }
};
class GetAllContactsUseCase : common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<ContactList> call() { return m_repository->getAllContacts(); }
};
class GetMappedContactsUseCase : common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<QList<GroupEntity>> call() { return m_repository->getMappedContacts(); }
};

// Stores the device contacts when forced, or when none are stored and the
// flag is absent; then fetches the first page of the server's contacts and
// starts storing it. A failed fetch is dropped.
class SyncContactsUseCase : public common::UseCaseNoEitherNoReturn<SyncContactsParams>,
                            common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call(SyncContactsParams params) override;
};

// The stored server contacts merged with the stored device contacts: nothing
// until both have given a list, then one pair for every new list of either.
class StreamContactsUseCase : public common::UseCaseStreamNoEitherNoParams<MergedContacts>,
                              common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<MergedContacts> callStream() override;
};

// The stored recent contacts, each list followed by (true, true, false);
// from the first listen on.
class StreamRecentContactsUseCase : common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<SmallContactList> callStream(Sink sink);
};

// The stored CRM contacts, each list followed by (true, false, false); when
// first listened to, the CRM's contacts are fetched and replace the stored
// ones, and the outcome is reported as (true, false, true), or
// (false, false, true) on a failure, which keeps the stored ones.
class StreamCrmContactsUseCase : public common::UseCaseStreamNoEitherSink<ContactList, GetCrmContactsParams>,
                                 common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<ContactList> callStream(GetCrmContactsParams params, Sink sink) override;
};

// One page of a group's contacts: fetched and stored when first listened to
// ((true, no more pages, true), or (false, true, true) on a failure), and
// shown from the store whenever it is stored ((true, false, false) each).
class StreamGroupContactsUseCase : public common::UseCaseStreamNoEitherSink<ContactList, StreamGroupContactsParams>,
                                   common::RepositoryHolder<ContactRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<ContactList> callStream(StreamGroupContactsParams params, Sink sink) override;
};

}  // namespace domain
