#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "common/failure.h"
#include "domain/modules/contacts/entities/address_entity.h"
#include "networking/pages/contacts/add_contact/contact_form_items.h"
#include "networking/view_items/view_items.h"
#include "shared/countries/country_list.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The address-book entry written after a contact was created: one mobile
// number, one home e-mail and one organisation, each only when known.
struct NewDeviceContact {
    QString displayName;
    QString firstName;
    QString middleName;
    QString lastName;
    QByteArray photo;
    std::optional<QString> mobilePhone;
    std::optional<QString> homeEmail;
    std::optional<QString> organization;
    std::optional<QString> jobDescription;

    bool operator==(const NewDeviceContact&) const = default;
};

// The state of the contact form: a new contact (empty or pre-filled), an
// existing contact, or the signed-in user's own profile. Validates the
// fields and saves them through the create, update or profile call.
class AddEditContactController : public shared::BaseGetXController {
    Q_OBJECT
public:
    // The ids that keep the form busy while any of them is pending, app-wide.
    static const QStringList kBusyIds;

    using ErrorCallback = std::function<void(const std::any& error)>;  // a QString is shown
    using SavedCallback = std::function<void(const std::optional<ContactViewItem>& saved)>;
    using FailureCallback = std::function<void(const common::FailurePtr& failure)>;

    explicit AddEditContactController(QObject* parent = nullptr);

    bool editMode = false;
    bool updateProfile = false;
    shared::EditTextViewItem firstName;
    shared::EditTextViewItem lastName;
    std::shared_ptr<shared::PhoneNumberViewItem> phoneNumber = std::make_shared<shared::PhoneNumberViewItem>();
    std::optional<shared::CountryViewItem> selectedCountry;
    shared::DateTimeViewItem birthday;
    shared::EditTextViewItem email;
    shared::EditTextViewItem jobTitle;
    shared::EditTextViewItem companyName;
    shared::EditTextViewItem website;
    shared::EditTextViewItem linkedin;
    GroupSelectViewItem groupSelect;
    TagSelectViewItem tagSelect;
    shared::EditTextViewItem street;
    shared::EditTextViewItem country;
    shared::EditTextViewItem stateCounty;
    shared::EditTextViewItem townCity;
    shared::EditTextViewItem postalCode;
    shared::Rx<PictureViewItem> photo;
    shared::Rx<PictureViewItem> companyLogo;
    shared::Rx<std::optional<ContactViewItem>> contact;
    shared::Rx<QList<FormEntry>> formItems;
    shared::Rx<bool> isLoading{false};

    // Wires the field actions, stores the modes and fills the form: from
    // `contactModel` without an id, from the current user in profile mode,
    // else from the contact loaded by id (a failed load leaves it empty).
    void initItems(std::optional<qint64> contactId, std::optional<ContactViewItem> contactModel, bool editMode,
                   bool updateProfile);
    // Loads the contact silently under "getContactDetails".
    void getContactDetails(qint64 id, std::function<void(const ContactViewItem&)> onDone);
    // Fills the fields from `contact` (or empties them) and builds the sections.
    void addItems(const std::optional<ContactViewItem>& contact, bool updateProfile = false);
    void initPicture(const std::optional<ContactViewItem>& contact);
    void clearForm();

    // Validates; on failure scrolls to the first entry with an error and
    // sends nothing. Otherwise rebuilds `contact` and saves it in the mode's
    // way; `onSuccess` gets the created or updated contact (nothing for the
    // profile).
    void saveForm(std::optional<qint64> contactId, ErrorCallback onError, SavedCallback onSuccess,
                  std::function<void(int index)> onScroll, bool updateProfile);
    // Every rule runs; each failing field gets its message. Clears nothing.
    bool validateFields();
    int _findFirstErrorSectionIndex() const;
    static bool _sectionHasError(const FormField& field);
    // A failed save: a server failure's field messages go to the fields of
    // the same key id (in any section); anything else to `onError`.
    void validate(const common::FailurePtr& failure, const ErrorCallback& onError);

    void addRelationship(FailureCallback onFailure, SavedCallback onSuccess);
    void updateRelationship(FailureCallback onFailure, SavedCallback onSuccess);
    void updateMyProfile(FailureCallback onFailure, std::function<void()> onSuccess);
    // The device write after a create. This desktop has no address book:
    // the entry is built and the write counts as done.
    void addContact(std::function<void()> onDone);

    AddressViewItem getAddressItem() const;
    domain::AddressEntity getAddressEntity() const;
    // The address-book entry of `contact`.
    static NewDeviceContact deviceContactOf(const ContactViewItem& contact);

    // Uploads the picked file; its attachment id goes into the picture it
    // was picked for (`company` for the logo). A failed upload keeps the old id.
    void onImagePicked(const QString& file, bool company);
    void onDeletePicture();

    void onClose() override;

private:
    QList<FormField> allFields();
    quint64 m_loadSerial = 0;
    quint64 m_sectionKeys = 0;
    common::Subscription m_pendingSubscription;
};

}  // namespace networking
