/*
 * Holds the data and rules behind the form that adds a contact, edits one, or edits the user's own
 * profile. initItems chooses where the values come from, addItems copies them into the field
 * records and publishes the layout through formItems, and the widgets then work on those same
 * records through pointers. saveForm checks the records, stores the result in contact, and then
 * creates, updates or saves the profile. The request callbacks hold the controller through a
 * QPointer, because an answer can arrive after the form is gone. Server errors come back through
 * validate, which writes them onto the fields and refreshes formItems so that they show.
 */
#include "networking/pages/contacts/add_contact/add_edit_contact_controller.h"

#include <QLineEdit>
#include <QPointer>

#include "common/detach.h"
#include "common/logger.h"
#include "common/parser.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/contacts/usecases/create_contact_params.h"
#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/routing/app_popup.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view_items/group_selection.h"
#include "shared/framework/error_parser.h"
#include "shared/icons/app_icons.h"
#include "shared/patterns/app_regex.h"
#include "shared/theme/app_colors.h"

namespace networking {

namespace {

// Label and hint share one translation key. With hint false the field has a label only, as for
// linkedin; with words false the capitalization mode is left as it was, which suits emails, web
// addresses and postal codes.
void textItem(shared::EditTextViewItem& item, const QString& key, bool words = true, bool hint = true) {
    item.labelKey = key;
    if (hint) item.hintKey = key;
    if (words) item.textCapitalization = shared::TextCapitalization::words;
}

// keyId is the name under which the server reports an error for this field. validate compares it
// exactly, case included, so changing one of these ids silently stops its errors from reaching the
// field.
void addressItem(shared::EditTextViewItem& item, const QString& key, const QString& keyId, bool words = true) {
    textItem(item, key, words);
    item.keyId = keyId;
}

// Turns a missing text into an empty string, for targets that take a plain QString. Where null and
// empty must stay apart, the optional item.text is used directly.
QString textOf(const shared::EditTextViewItem& item) { return item.text.value_or(QString()); }

// Null and the empty string both count as empty. Nothing is trimmed, so a single space counts as
// text.
bool empty(const std::optional<QString>& text) { return !text || text->isEmpty(); }

// Null when no date is chosen, so that no birthday is sent rather than a made-up one. The create,
// update and profile paths all go through here and so send the same format.
std::optional<QString> birthdayText(const shared::DateTimeViewItem& item) {
    if (!item.selectItem.value) return std::nullopt;
    return common::FormatDateTimeExtension::formatToCustom(common::DateTime::fromQDateTime(*item.selectItem.value));
}

QList<qint64> tagIdsOf(const QList<ChipViewItem>& chips) {
    QList<qint64> ids;
    for (const ChipViewItem& chip : chips) ids << chip.id;
    return ids;
}

// The entity passes through the model form first, so that a contact returned by a save reaches the
// callbacks as the same view item type the form works with.
ContactViewItem viewItemOf(const domain::ContactEntity& entity) {
    return ContactViewItemExtension::modelToViewItem(ContactModelExtension::entityToModel(entity));
}

// The message the service gave a field: its first text, or the value's text form.
QString fieldMessage(const common::Json& value) {
    // Arrays are unwrapped recursively: ["Too long", "Bad"] gives Too long, and [["Bad"]] gives
    // Bad. An empty array is not unwrapped, since it has no front element; it falls through to
    // dump() and gives [].
    if (value.is_array() && !value.empty()) return fieldMessage(value.front());
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

}  // namespace

// The request ids that make the form count as loading. They are matched by text against the
// pending list, so an id used in addPendingIds or launchUseCase here must be spelled the same way
// in this list.
const QStringList AddEditContactController::kBusyIds{
    QStringLiteral("createRelationship"), QStringLiteral("updateContact"),  QStringLiteral("getContactDetails"),
    QStringLiteral("addInteraction"),     QStringLiteral("getConnections"), QStringLiteral("uploadFile"),
    QStringLiteral("updateProfile")};

// Sets up what stays the same for the life of the form: labels, keyboards, icons and which fields
// are optional. The values come later through initItems. It also ties isLoading to the pending
// requests.
AddEditContactController::AddEditContactController(QObject* parent)
    : BaseGetXController(parent), birthday(QStringLiteral("birthday")) {
    textItem(firstName, QStringLiteral("first_name"));
    textItem(lastName, QStringLiteral("last_name"));
    textItem(email, QStringLiteral("email"), false);
    email.keyboardType = shared::TextInputType::emailAddress;
    email.isRequired = false;
    email.rightIcon = shared::AppIcons::mailIcon({.color = shared::AppColors::grey.s4});
    textItem(jobTitle, QStringLiteral("job_title"));
    textItem(companyName, QStringLiteral("company_name"));
    textItem(website, QStringLiteral("website"), false);
    website.rightIcon = shared::AppIcons::globeIcon({.color = shared::AppColors::grey.s4});
    textItem(linkedin, QStringLiteral("linkedin"), false, false);
    linkedin.rightIcon = shared::AppIcons::link({.color = shared::AppColors::grey.s4});
    groupSelect.title = QStringLiteral("groups");
    tagSelect.title = QStringLiteral("tags");
    addressItem(street, QStringLiteral("street"), QStringLiteral("STREET"));
    addressItem(country, QStringLiteral("country"), QStringLiteral("COUNTRY"));
    addressItem(stateCounty, QStringLiteral("state_county"), QStringLiteral("STATE"));
    addressItem(townCity, QStringLiteral("town_city"), QStringLiteral("CITY"));
    addressItem(postalCode, QStringLiteral("postal_code"), QStringLiteral("POSTAL_CODE"), false);
    // Optional fields: the rules of saving decide what is required.
    for (shared::EditTextViewItem* item :
         {&jobTitle, &companyName, &website, &linkedin, &street, &country, &stateCounty, &townCity, &postalCode})
        item->isRequired = false;
    // The flag is how the page's pick handler tells the two pictures apart: it is passed on to
    // onImagePicked, which then stores the upload in companyLogo instead of photo.
    companyLogo.update([](PictureViewItem& p) { p.isCompany = true; });

    // True as soon as one of the listed ids is pending. Ids outside the list are ignored, so
    // unrelated requests do not put the form into its loading state.
    const auto busy = [](const QList<QString>& ids) {
        for (const QString& id : kBusyIds)
            if (ids.contains(id)) return true;
        return false;
    };
    // The profile is saved by the current user's controller: the ids are read app-wide.
    auto& root = shared::rootPersistentController();
    // Set once by hand before listening, so that a request already running when the form opens is
    // counted without waiting for the next change of the list.
    isLoading.set(busy(root.pendingIds.value()));
    m_pendingSubscription =
        root.pendingIds.listen([this, busy](const QList<QString>& ids) { isLoading.set(busy(ids)); }, this);
}

void AddEditContactController::onClose() {
    // The pending list belongs to the root controller and outlives this form, so the subscription
    // has to end here, before the base class closes.
    m_pendingSubscription.cancel();
    BaseGetXController::onClose();
}

// Entry point for filling the form, and it may be called again for another contact. Without an id
// the given model, possibly null, fills the form at once. With an id, profile mode reads the
// current user, and otherwise the contact is loaded and the form fills when the answer arrives.
// The mode flags are set before that branch because validateFields and saveForm depend on them.
void AddEditContactController::initItems(std::optional<qint64> contactId, std::optional<ContactViewItem> contactModel,
                                         bool editMode_, bool updateProfile_) {
    // Submitting the last name moves the focus on to the phone number. The lambda holds its own
    // shared pointer to the record, and checks focusNode because there may be no focus target at
    // that moment.
    lastName.onSubmitted = [phone = phoneNumber] {
        if (phone->focusNode) phone->focusNode->setFocus(Qt::TabFocusReason);
    };
    // The callback is stored in the phone record, which is shared and can outlive the controller,
    // hence the weak pointer instead of a plain this.
    QPointer<AddEditContactController> guard(this);
    phoneNumber->onCountryTap = [guard](std::function<void()> done) {
        if (!guard) return;
        // Each opening starts without a choice: a chooser closed unsaved leaves none behind.
        guard->selectedCountry.reset();
        AppPopup::countriesPopUp(
            [guard](const shared::CountryViewItem& country) {
                // Only remembers the choice. It reaches the phone record in the closing callback
                // below, so several taps in the chooser end in one change, with the last country
                // tapped.
                if (guard) guard->selectedCountry = country;
            },
            [guard, done = std::move(done)] {
                if (!guard) return;
                // Without a choice the number keeps the country it had. done runs in both cases,
                // so the caller learns that the chooser has closed.
                if (guard->selectedCountry) guard->phoneNumber->country = guard->selectedCountry;
                if (done) done();
            });
    };
    editMode = editMode_;
    updateProfile = updateProfile_;
    if (!contactId) {
        addItems(contactModel);
        return;
    }
    if (updateProfile) {
        const auto& user = appUserController().user.value();
        const std::optional<ContactViewItem> own =
            user ? std::optional(CurrentUserModelContactExtension::entityToItem(*user)) : std::nullopt;
        // contact is set before the form is filled because saveForm and getAddressEntity later
        // read ids and the held address from it. Without a signed-in user both contact and the
        // form start empty.
        contact.set(own);
        addItems(own, true);
        return;
    }
    QPointer<AddEditContactController> self(this);
    getContactDetails(*contactId, [self](const ContactViewItem& loaded) {
        if (!self) return;
        self->contact.set(loaded);
        self->addItems(loaded);
    });
}

// Loads one contact and hands it to onDone if no newer load has started since. On failure onDone
// is not called, and the form keeps what it shows.
void AddEditContactController::getContactDetails(qint64 id, std::function<void(const ContactViewItem&)> onDone) {
    // Numbers each load so that late answers can be recognized. If load 4 is still running when
    // load 5 starts, the answer to 4 finds m_loadSerial at 5 and is dropped, whichever of the two
    // arrives first.
    const quint64 serial = ++m_loadSerial;
    QPointer<AddEditContactController> self(this);
    addPendingIds({QStringLiteral("getContactDetails")});
    contactsController().getContactDetails(
        id,
        [self, serial, onDone](const ContactViewItem& loaded) {
            if (!self) return;
            self->removePendingIds({QStringLiteral("getContactDetails")});
            if (serial == self->m_loadSerial && onDone) onDone(loaded);
        },
        std::nullopt,
        [self] {
            if (self) self->removePendingIds({QStringLiteral("getContactDetails")});
        });
}

// Copies a contact, or nothing, into the field records and publishes a new layout. The records are
// members that get reused, so the fields must be overwritten even when c is null, or values of an
// earlier contact would remain.
void AddEditContactController::addItems(const std::optional<ContactViewItem>& c, bool updateProfile_) {
    firstName.text = c ? std::optional(c->firstName) : std::nullopt;
    lastName.text = c ? std::optional(c->lastName) : std::nullopt;
    email.text = c ? c->email : std::nullopt;
    // The profile form shows neither field, so the records are left alone there. updateMyProfile
    // takes both values from the user instead.
    if (!updateProfile_) {
        jobTitle.text = c ? c->jobTitle : std::nullopt;
        companyName.text = c ? c->companyName : std::nullopt;
    }
    // An empty number becomes null, so that the phone record has a single form for "no number".
    phoneNumber->phone = c && !c->phone.isEmpty() ? std::optional(c->phone) : std::nullopt;
    website.text = c ? c->website : std::nullopt;
    linkedin.text = c ? c->linkedIn : std::nullopt;
    common::consoleLog(QStringLiteral("init phone number ") + phoneNumber->phone.value_or(QStringLiteral("null")));

    // The old chips go at once, because the new ones arrive through a callback. The refresh in
    // that callback makes the group field redraw with them.
    groupSelect.chips.clear();
    if (c) {
        QPointer<AddEditContactController> self(this);
        groupController().initGroupViewItem(*c, [self](const QList<GroupChipViewItem>& chips) {
            if (!self) return;
            self->groupSelect.chips = chips;
            self->formItems.refresh();
        });
    }
    tagSelect.chips = c ? c->tags : QList<ChipViewItem>();

    // Reset first, because initData below runs only when the contact has a birthday that can be
    // parsed. Without the reset the date of a previously shown contact would stay.
    birthday.selectItem.value.reset();
    if (c) {
        if (const auto date = common::DateTimeExtension::toDateTime(c->birthday))
            birthday.initData(date->toQDateTime());
    }
    if (c && c->address) {
        street.text = c->address->street;
        country.text = c->address->country;
        stateCounty.text = c->address->state;
        townCity.text = c->address->city;
        postalCode.text = c->address->zipCode;
    }
    // The email is shown but locked on the profile form. This matches updateMyProfile, which sends
    // no email.
    email.enabled = !updateProfile_;
    initPicture(c);

    EditSectionViewItem main;
    // Each call takes three new keys from a running counter: from 6 it hands out 7, 8 and 9, so
    // sections built by different calls never share a key.
    main.stateKey = ++m_sectionKeys;
    // The list stores pointers to the member records, not copies. What a widget writes is
    // therefore what validateFields and saveForm read, and the controller must outlive the
    // widgets' use of these pointers.
    main.fields = {&firstName, &lastName, phoneNumber, &email};
    if (!updateProfile_) main.fields << &companyName << &groupSelect << &tagSelect;
    EditSectionViewItem details;
    details.stateKey = ++m_sectionKeys;
    if (!updateProfile_) details.fields << &jobTitle;
    details.fields << &website << &birthday << &linkedin;
    EditSectionViewItem address;
    address.stateKey = ++m_sectionKeys;
    address.titleKey = QStringLiteral("address");
    address.fields = {&street, &country, &stateCounty, &townCity, &postalCode};
    ExpandableViewItem more;
    more.sections = {details, address};
    // The order matters: the page takes entry 0 as the main section and entry 1 as the expandable
    // one, and _findFirstErrorSectionIndex returns positions in this same list. Setting the value
    // also notifies the page, so it must come after all records are filled.
    formItems.set({main, more});
}

// Builds both pictures from scratch, so that nothing of an earlier contact is left. number holds
// the attachment id that saving sends, while imageUrl is set only for a non-empty address.
void AddEditContactController::initPicture(const std::optional<ContactViewItem>& c) {
    PictureViewItem own;
    PictureViewItem logo;
    logo.isCompany = true;
    if (c) {
        if (c->photo && !c->photo->url.isEmpty()) own.imageUrl = c->photo->url;
        if (c->photo) own.number = c->photo->id;
        if (c->companyPhoto && !c->companyPhoto->url.isEmpty()) logo.imageUrl = c->companyPhoto->url;
        if (c->companyPhoto) logo.number = c->companyPhoto->id;
        own.name = c->firstName + u' ' + c->lastName;
    }
    photo.set(own);
    companyLogo.set(logo);
}

// Emptying formItems tells listeners that there is nothing to show. The text records keep their
// values until the next addItems.
void AddEditContactController::clearForm() {
    groupSelect.chips.clear();
    formItems.set({});
}

// Flattens the layout into one list, including the sections inside the expandable part, whether it
// is open or not. Only fields of the current mode are in it, and the entries point to the live
// records.
QList<FormField> AddEditContactController::allFields() {
    QList<FormField> fields;
    for (const FormEntry& entry : formItems.value()) {
        if (const auto* section = std::get_if<EditSectionViewItem>(&entry)) fields << section->fields;
        if (const auto* group = std::get_if<ExpandableViewItem>(&entry))
            for (const EditSectionViewItem& section : group->sections) fields << section.fields;
    }
    return fields;
}

// Runs every check without stopping at the first failure, so that the user sees all errors at
// once. The errors are written into the records, and the refresh at the end makes the widgets show
// them.
bool AddEditContactController::validateFields() {
    bool valid = true;
    if (!phoneNumber->validatePhone()) valid = false;
    for (shared::EditTextViewItem* name : {&firstName, &lastName}) {
        if (empty(name->text)) {
            name->errorMessageKey = QStringLiteral("field_required");
            valid = false;
        }
    }
    // A blank email is accepted, as the field is optional. Only a text that has been entered must
    // match the pattern.
    if (!empty(email.text) && !shared::AppRegex::emailValidation().match(*email.text).hasMatch()) {
        email.errorMessageKey = QStringLiteral("invalid_email");
        valid = false;
    }
    // Two fields are required only on the user's own profile. A contact can be saved without a
    // LinkedIn entry or a birthday.
    if (updateProfile) {
        if (empty(linkedin.text)) {
            linkedin.errorMessageKey = QStringLiteral("field_required");
            valid = false;
        }
        if (!birthday.selectItem.value) {
            birthday.selectItem.errorMessageKey = QStringLiteral("field_required");
            valid = false;
        }
    }
    formItems.refresh();
    return valid;
}

// Answers for a single field, despite the name. A text or date field has an error once a key is
// set, while for the phone an empty key also counts as no error. Group and tag fields carry no
// error here and give false.
bool AddEditContactController::_sectionHasError(const FormField& field) {
    if (const auto* text = std::get_if<shared::EditTextViewItem*>(&field)) return (*text)->errorMessageKey.has_value();
    if (const auto* phone = std::get_if<std::shared_ptr<shared::PhoneNumberViewItem>>(&field))
        return !empty((*phone)->errorMessageKey);
    if (const auto* date = std::get_if<shared::DateTimeViewItem*>(&field))
        return (*date)->selectItem.errorMessageKey.has_value();
    return false;
}

// Returns a position in formItems, not a count of sections. An error in the address or details
// section gives the index of the expandable entry around it: a profile with names filled but no
// LinkedIn entry gives 1. Without a match the result is 0, the top of the form.
int AddEditContactController::_findFirstErrorSectionIndex() const {
    const auto sectionHasError = [](const EditSectionViewItem& section) {
        for (const FormField& field : section.fields)
            if (_sectionHasError(field)) return true;
        return false;
    };
    const QList<FormEntry>& entries = formItems.value();
    for (int i = 0; i < entries.size(); ++i) {
        if (const auto* section = std::get_if<EditSectionViewItem>(&entries[i]); section && sectionHasError(*section))
            return i;
        if (const auto* group = std::get_if<ExpandableViewItem>(&entries[i]))
            for (const EditSectionViewItem& section : group->sections)
                if (sectionHasError(section)) return i;
    }
    return 0;
}

// Validates, stores the form's state in contact and then takes one of three paths: profile, update
// or create. If validation fails nothing is sent and only onScroll is called. The order matters,
// since the save methods read contact, and updateRelationship needs the id placed in it here.
void AddEditContactController::saveForm(std::optional<qint64> contactId, ErrorCallback onError, SavedCallback onSuccess,
                                        std::function<void(int)> onScroll, bool updateProfile_) {
    QStringList chosen;
    for (const GroupChipViewItem& chip : groupSelect.chips)
        chosen << QStringLiteral("%1: %2").arg(chip.title).arg(chip.id);
    common::consoleLog(QStringLiteral("on save form [") + chosen.join(QStringLiteral(", ")) + u']');
    if (!validateFields()) {
        if (onScroll) onScroll(_findFirstErrorSectionIndex());
        return;
    }
    // A copy, taken before contact is replaced below. The form does not show these ids, sync data
    // and lead lists, so they have to be carried over by hand or the new item would lose them.
    const std::optional<ContactViewItem> current = contact.value();
    ContactViewItem built;
    if (current) {
        built.id = current->id;
        built.crmId = current->crmId;
        built.contactFullName = current->contactFullName;
        built.lastSync = current->lastSync;
        built.leadIds = current->leadIds;
        built.opportunityIds = current->opportunityIds;
        built.localData = current->localData;
        built.photo = current->photo;
        built.companyPhoto = current->companyPhoto;
    } else {
        built.localData = false;
    }
    // A date at zero microseconds since the epoch counts as not set and is replaced by the current
    // time. Any other date is kept, so editing does not change when the contact was added.
    built.dateAdded =
        current && current->dateAdded.microsecondsSinceEpoch() != 0 ? current->dateAdded : common::DateTime::now();
    built.firstName = textOf(firstName);
    built.lastName = textOf(lastName);
    built.phone = phoneNumber->e164.value_or(QString());
    built.birthday = birthdayText(birthday);
    built.email = email.text;
    built.address = getAddressItem();
    built.tags = tagSelect.chips;
    built.groups = groupSelect.chips;
    built.jobTitle = jobTitle.text;
    built.companyName = companyName.text;
    built.linkedIn = linkedin.text;
    built.website = website.text;
    contact.set(built);

    QPointer<AddEditContactController> self(this);
    const FailureCallback failed = [self, onError](const common::FailurePtr& failure) {
        if (self) self->validate(failure, onError);
    };
    if (updateProfile_) {
        // A profile save produces no contact, so the callback receives null. Callers must not take
        // null for a failure.
        updateMyProfile({}, [onSuccess] {
            if (onSuccess) onSuccess(std::nullopt);
        });
    } else if (editMode) {
        updateRelationship(failed, onSuccess);
    } else {
        addRelationship(failed, [self, contactId, onSuccess](const std::optional<ContactViewItem>& created) {
            if (!self) return;
            // With a contact id given, the created contact is reported directly. Without one, the
            // device contact step runs first and onSuccess follows from its callback.
            if (contactId) {
                if (onSuccess) onSuccess(created);
                return;
            }
            self->addContact([onSuccess, created] {
                if (onSuccess) onSuccess(created);
            });
        });
    }
}

// Sorts failures into two kinds. Those that did not come from the server become one message for
// onError, while a server's error object is spread over the fields it names. For example, {"CITY":
// ["Too long"]} puts Too long under the town field, because that record's keyId is CITY. Names
// that match no field are skipped.
void AddEditContactController::validate(const common::FailurePtr& failure, const ErrorCallback& onError) {
    if (!failure) return;
    const auto* server = failure->as<common::ServerFailure>();
    if (!server) {
        if (onError) onError(shared::parseErrorMessage(*failure));
        return;
    }
    const auto& body = server->errorObject();
    if (body && body->is_object()) {
        for (const auto& [key, value] : body->items()) {
            const QString name = QString::fromStdString(key);
            for (const FormField& field : allFields()) {
                if (const auto* text = std::get_if<shared::EditTextViewItem*>(&field); text && (*text)->keyId == name)
                    (*text)->errorMessageKey = fieldMessage(value);
                if (const auto* phone = std::get_if<std::shared_ptr<shared::PhoneNumberViewItem>>(&field);
                    phone && name == (*phone)->keyId)
                    (*phone)->errorMessageKey = fieldMessage(value);
            }
        }
    }
    formItems.refresh();
}

// Reads most values from contact, not from the fields, so saveForm must have stored the form there
// first. The photo id and the address come from their own records.
void AddEditContactController::addRelationship(FailureCallback onFailure, SavedCallback onSuccess) {
    common::consoleLog(QStringLiteral("add relationship as contact "));
    const ContactViewItem c = contact.value().value_or(ContactViewItem());
    domain::CreateContactsParams params;
    params.firstName = c.firstName;
    params.lastName = c.lastName;
    params.phone = c.phone;
    params.email = c.email.value_or(QString());
    params.photo = photo.value().number;
    params.organization = c.companyName;
    params.jobTitle = c.jobTitle;
    params.website = c.website;
    params.linkedin = c.linkedIn;
    params.birthday = c.birthday;
    params.tags = tagIdsOf(c.tags);
    params.groups = groupIdsOf(c.groups);
    params.address = getAddressEntity();
    QPointer<AddEditContactController> self(this);
    launchUseCase<domain::ContactEntity, domain::CreateContactsParams>(
        getUseCase<domain::CreateContactUseCase>(), params, {QStringLiteral("createRelationship")},
        [self, onFailure, onSuccess](const common::Result<domain::ContactEntity>& result) {
            if (!self) return;
            if (result.isLeft()) {
                if (onFailure) onFailure(result.left());
                return;
            }
            // Marking the onboarding step is detached: the save is reported as successful without
            // waiting for it.
            common::detach(nomenclatureController().setTutorialState(OnboardingStateType::addContact),
                           QStringLiteral("mark the add-contact step"));
            if (onSuccess) onSuccess(viewItemOf(result.right()));
        });
}

// Unlike addRelationship this reads the fields directly, and uses contact for the id and the
// address. Null texts are passed on as null here, where the create path turns a missing email into
// an empty string.
void AddEditContactController::updateRelationship(FailureCallback onFailure, SavedCallback onSuccess) {
    const std::optional<ContactViewItem> c = contact.value();
    // Without a contact that has an id there is nothing to update, so no request starts and
    // neither callback runs.
    if (!c || !c->id) return;
    common::consoleLog(QStringLiteral("get update attachment ") +
                       (photo.value().number ? QString::number(*photo.value().number) : QStringLiteral("null")));
    domain::PostContactEntity change;
    change.firstName = textOf(firstName);
    change.lastName = textOf(lastName);
    change.email = email.text;
    change.phone = phoneNumber->e164;
    change.attachmentId = photo.value().number;
    change.jobTitle = jobTitle.text;
    change.organization = companyName.text;
    change.linkedin = linkedin.text;
    change.website = website.text;
    change.birthday = birthdayText(birthday);
    change.groupIds = groupIdsOf(groupSelect.chips);
    change.tagIds = tagIdsOf(tagSelect.chips);
    QPointer<AddEditContactController> self(this);
    launchUseCase<domain::ContactEntity, domain::UpdateContactParams>(
        getUseCase<domain::UpdateContactUseCase>(), domain::UpdateContactParams{*c->id, change, getAddressEntity()},
        {QStringLiteral("updateContact")},
        [self, onFailure, onSuccess](const common::Result<domain::ContactEntity>& result) {
            if (!self) return;
            if (result.isLeft()) {
                if (onFailure) onFailure(result.left());
                return;
            }
            if (onSuccess) onSuccess(viewItemOf(result.right()));
        });
}

void AddEditContactController::updateMyProfile(FailureCallback onFailure, std::function<void()> onSuccess) {
    Q_UNUSED(onFailure);
    const std::optional<AppUserViewModel> user = appUserController().user.value();
    // Null when nobody is signed in or the user has no core record. Both the request and the event
    // then carry 0 as the id.
    const std::optional<int> coreId = user && user->coreUser ? std::optional(user->coreUser->userId) : std::nullopt;
    common::consoleLog(QStringLiteral("get profile photo ") +
                       (photo.value().number ? QString::number(*photo.value().number) : QStringLiteral("null")));
    // Job title and company are not on the profile form: the user's own
    // values go with the change, so that saving the profile keeps them.
    const std::optional<QString> heldJobTitle = user ? user->jobTitle : std::nullopt;
    const std::optional<QString> heldOrganization = user ? user->organization : std::nullopt;
    domain::AppUserEntity changed;
    changed.id = coreId.value_or(0);
    changed.firstName = textOf(firstName);
    changed.lastName = textOf(lastName);
    changed.phone = phoneNumber->e164;
    changed.jobTitle = heldJobTitle;
    changed.organization = heldOrganization;
    changed.website = website.text;
    changed.linkedin = linkedin.text;
    changed.birthday = birthdayText(birthday);
    domain::AttachmentEntity picture;
    picture.id = photo.value().number;
    changed.photo = picture;
    changed.address = getAddressEntity();

    // A second form of the same data, for the listeners of the event below. It is built before the
    // request starts, so the event reports the values that were sent even if the fields change in
    // the meantime.
    shared::UpdateProfileModel model;
    model.userId = coreId.value_or(0);
    model.firstName = textOf(firstName);
    model.lastName = textOf(lastName);
    model.phone = phoneNumber->e164.value_or(QString());
    if (photo.value().number) model.photoId = int(*photo.value().number);
    model.jobTitle = heldJobTitle.value_or(QString());
    model.organization = heldOrganization.value_or(QString());
    model.website = textOf(website);
    model.linkedin = textOf(linkedin);
    model.birthday = birthdayText(birthday).value_or(QString());
    // The dereference relies on changed.address having been assigned above, so the two steps must
    // keep this order.
    model.address = AddressModelExtension::entityToModel(*changed.address);

    QPointer<AddEditContactController> self(this);
    appUserController().updateProfile(changed, [self, model, onSuccess] {
        if (!self) return;
        self->emitEvent(shared::EventViewModel(QStringLiteral("updateProfile"), model));
        if (onSuccess) onSuccess();
    });
}

// Pure mapping without side effects. Optional parts are set only when they have text, so an entry
// never holds an empty email or phone.
NewDeviceContact AddEditContactController::deviceContactOf(const ContactViewItem& c) {
    NewDeviceContact entry;
    entry.firstName = c.firstName;
    entry.middleName = c.middleName.value_or(QString());
    entry.lastName = c.lastName;
    entry.displayName = c.firstName + u' ' + c.lastName;
    if (!empty(c.email)) entry.homeEmail = c.email;
    // Company and job title go in as a pair. A contact with a company but no job title gets
    // neither.
    if (!empty(c.companyName) && !empty(c.jobTitle)) {
        entry.organization = c.companyName;
        entry.jobDescription = c.jobTitle;
    }
    if (!c.phone.isEmpty()) entry.mobilePhone = c.phone;
    return entry;
}

// Needs contact to be set, which saveForm does beforehand; otherwise it returns without calling
// onDone. onDone runs before this method returns.
void AddEditContactController::addContact(std::function<void()> onDone) {
    const std::optional<ContactViewItem> c = contact.value();
    if (!c) return;
    // No address book on this desktop: the entry is made, nothing is written,
    // and the picture is not fetched for it.
    const NewDeviceContact entry = deviceContactOf(*c);
    common::consoleLog(QStringLiteral("device contact not written, no address book: ") + entry.displayName);
    if (onDone) onDone();
}

// Builds the address from the fields alone, with missing texts as empty strings. saveForm stores
// the result in contact.
AddressViewItem AddEditContactController::getAddressItem() const {
    AddressViewItem item;
    item.addressType = AddressType::work;
    item.street = textOf(street);
    item.city = textOf(townCity);
    item.state = textOf(stateCounty);
    item.zipCode = textOf(postalCode);
    item.country = textOf(country);
    return item;
}

domain::AddressEntity AddEditContactController::getAddressEntity() const {
    const AddressViewItem item = getAddressItem();
    const std::optional<AddressViewItem> held = contact.value() ? contact.value()->address : std::nullopt;
    // Only a null text falls back to the matching part of the held address. An empty string counts
    // as an entered value and is returned as it is. The member pointer lets one lambda serve all
    // five parts.
    const auto pick = [&held](const std::optional<QString>& field, QString AddressViewItem::*part) {
        if (field) return *field;
        return held ? (*held).*part : QString();
    };
    domain::AddressEntity entity;
    entity.id = held ? held->id : std::nullopt;
    entity.addressType = QStringLiteral("work");
    entity.street = pick(street.text, &AddressViewItem::street);
    entity.country = pick(country.text, &AddressViewItem::country);
    entity.state = pick(stateCounty.text, &AddressViewItem::state);
    entity.city = pick(townCity.text, &AddressViewItem::city);
    entity.zipCode = pick(postalCode.text, &AddressViewItem::zipCode);
    entity.contact = contact.value() ? contact.value()->id : std::nullopt;
    Q_UNUSED(item);
    return entity;
}

// Uploads the file and, once the answer arrives, stores its id as the picture's number, the value
// that the save methods send. Both pictures are then refreshed.
void AddEditContactController::onImagePicked(const QString& file, bool company) {
    QPointer<AddEditContactController> self(this);
    nomenclatureController().uploadFile(file, [self, company](qint64 id) {
        if (!self) return;
        auto& picture = company ? self->companyLogo : self->photo;
        picture.update([id](PictureViewItem& p) { p.number = id; });
        self->photo.refresh();
        self->companyLogo.refresh();
    });
}

void AddEditContactController::onDeletePicture() {
    photo.refresh();
    companyLogo.refresh();
}

}  // namespace networking
