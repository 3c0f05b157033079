/*
 * Holds the state of a relationship form and moves it between the contact use cases and the view.
 * Loading a contact fills the item objects and then publishes the list of entries; listeners
 * redraw on that list, so a change inside an item needs a refresh of it to be seen. Saving
 * validates the items, sends notes and group ids, and reports the contact from the answer. Replies
 * can arrive after the controller is gone or after a newer load, so the callbacks check for that
 * first.
 */
#include "networking/pages/relationships/add_new_relationship_controller.h"

#include <QPointer>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view_items/group_selection.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace {

namespace units = shared::units;

const QString kRecurrencyKey = QStringLiteral("newRelationshipRecurrency");
const QString kReminderKey = QStringLiteral("newRelationshipReminder");
const QString kGroupsKey = QStringLiteral("newRelationshipGroups");
const QString kNotesKey = QStringLiteral("newRelationshipNotes");

// A function rather than a constant, so the scaled width is computed when the controller is built
// and not during static initialisation.
shared::IconArgs tourIcon() { return {.color = Qt::white, .width = units::w(32)}; }

}  // namespace

// The request ids that count as busy for this form. An id used in launchUseCase must be listed
// here for isLoading to follow it, as "updateContact" is.
const QStringList AddNewRelationshipController::kBusyIds{
    QStringLiteral("createRelationship"), QStringLiteral("updateContact"),  QStringLiteral("getContactDetails"),
    QStringLiteral("addInteraction"),     QStringLiteral("getConnections"), QStringLiteral("uploadFile")};

AddNewRelationshipController::AddNewRelationshipController(QObject* parent)
    : BaseGetXController(parent),
      recurrencyItem(kRecurrencyKey,
                     OnboardingConfigItem{.titleKey = QStringLiteral("onboarding_recurrent_reminder_title"),
                                          .descriptionKey = QStringLiteral("onboarding_recurrent_reminder_description"),
                                          .icon = shared::AppIcons::repeat(tourIcon())}),
      reminderItem(0, kReminderKey,
                   OnboardingConfigItem{.titleKey = QStringLiteral("onboarding_specific_reminder_title"),
                                        .descriptionKey = QStringLiteral("onboarding_specific_reminder_description"),
                                        .icon = shared::AppIcons::notification(tourIcon())}) {
    groupsItem.externalKey = kGroupsKey;
    groupsItem.onboardingConfig =
        OnboardingConfigItem{.titleKey = QStringLiteral("onboarding_group_subgroup_title"),
                             .descriptionKey = QStringLiteral("onboarding_group_subgroup_description"),
                             .icon = shared::AppIcons::twoPeople(tourIcon()),
                             .textAbove = true};
    notesItem.labelKey = QStringLiteral("notes");
    notesItem.hintKey = QStringLiteral("general_note_desc");
    notesItem.multiLine = true;
    notesItem.isRequired = false;
    notesItem.keyId = QStringLiteral("general_notes");
    notesItem.externalKey = kNotesKey;
    notesItem.onboardingConfig = OnboardingConfigItem{.titleKey = QStringLiteral("onboarding_notes_title"),
                                                      .descriptionKey = QStringLiteral("onboarding_notes_description"),
                                                      .icon = shared::AppIcons::penUnderline(tourIcon()),
                                                      .textAbove = true};

    auto& root = shared::rootPersistentController();
    // One matching id is enough: pending ids of "updateContact" and some unrelated one give true,
    // the unrelated one alone gives false.
    const auto busy = [](const QList<QString>& ids) {
        for (const QString& id : kBusyIds)
            if (ids.contains(id)) return true;
        return false;
    };
    // Takes over what is pending now, since a request may have started before this controller
    // existed; the listener then follows the changes.
    isLoading.set(busy(root.pendingIds.value()));
    m_pendingSubscription =
        root.pendingIds.listen([this, busy](const QList<QString>& ids) { isLoading.set(busy(ids)); }, this);
}

void AddNewRelationshipController::onClose() {
    // The listener captures this, so it is cancelled before the base class closes down.
    m_pendingSubscription.cancel();
    BaseGetXController::onClose();
}

void AddNewRelationshipController::getContactDetails(qint64 contactId, bool inPageUpdate,
                                                     std::function<void()> onSuccess) {
    // Nothing saved yet: there is no contact to load.
    if (contactId <= 0) return;
    // Each load takes a new serial and an answer counts just while its serial is the latest. If
    // loads 1 and 2 overlap, answer 1 finds m_loadSerial at 2 and is dropped, along with its
    // onSuccess, even when it arrives last.
    const quint64 serial = ++m_loadSerial;
    QPointer<AddNewRelationshipController> self(this);
    contactsController().getContactDetails(contactId,
                                           [self, serial, inPageUpdate, onSuccess](const ContactViewItem& loaded) {
                                               if (!self || serial != self->m_loadSerial) return;
                                               self->initItems(loaded, inPageUpdate, onSuccess);
                                           });
}

// Spreads a loaded contact over the form's items. The entries are published after the contact, ids
// and card are set, because listeners read those at once; onSuccess comes last and can count on a
// filled list.
void AddNewRelationshipController::initItems(const ContactViewItem& loaded, bool inPageUpdate,
                                             std::function<void()> onSuccess) {
    contact.set(loaded);
    // A contact without an id becomes 0, which getContactDetails later refuses to load.
    const qint64 id = loaded.id.value_or(0);
    reminderItem.contactId = id;
    recurrencyItem.contactId = id;
    card = contactCardOf(loaded);
    // An in-page update keeps the chips as they are, so groups chosen but not yet saved survive a
    // reload triggered by another field.
    if (!inPageUpdate) {
        QPointer<AddNewRelationshipController> self(this);
        groupController().initGroupViewItem(loaded, [self](const QList<GroupChipViewItem>& chips) {
            if (!self) return;
            self->groupsItem.chips = chips;
            // The chips changed inside groupsItem, which listeners can't notice; refreshing the
            // entries makes them read it again.
            self->items.refresh();
        });
    }
    items.update([](QList<NewRelationshipEntry>& entries) {
        entries = {NewRelationshipEntry::card, NewRelationshipEntry::recurrency, NewRelationshipEntry::reminder,
                   NewRelationshipEntry::groups, NewRelationshipEntry::notes};
    });
    if (onSuccess) onSuccess();
}

void AddNewRelationshipController::setRecurrency(const RecurrencyReminderViewItem& item) {
    // Reloads the contact after its recurrency changed, with inPageUpdate set so that the group
    // chips aren't replaced.
    getContactDetails(item.contactId, true);
}

// Checks both required fields without stopping at the first failure, so both messages appear
// together. The notes are optional and aren't checked.
bool AddNewRelationshipController::validateFields() {
    bool valid = true;
    if (!recurrencyItem.field.value) {
        recurrencyItem.field.errorMessageKey = QStringLiteral("select_an_option");
        valid = false;
    }
    if (groupsItem.chips.isEmpty()) {
        groupsItem.errorKey = QStringLiteral("field_required");
        valid = false;
    }
    // Makes the view show the error keys just set.
    items.refresh();
    return valid;
}

void AddNewRelationshipController::addEditRelationship(
    const ContactViewItem& relationship, std::function<void(const std::optional<ContactViewItem>&)> onSuccess) {
    domain::PostContactEntity change;
    // Missing notes are sent as an empty string.
    change.generalNotes = notesItem.text.value_or(QString());
    change.groupIds = groupIdsOf(groupsItem.chips);
    QPointer<AddNewRelationshipController> self(this);
    launchUseCase<domain::ContactEntity, domain::UpdateContactParams>(
        getUseCase<domain::UpdateContactUseCase>(),
        domain::UpdateContactParams{relationship.id.value_or(0), change, std::nullopt},
        {QStringLiteral("updateContact")}, [self, onSuccess](const common::Result<domain::ContactEntity>& result) {
            // A failed request ends here without calling onSuccess, so the caller's follow-up runs
            // just after a successful update.
            if (!self || result.isLeft()) return;
            const ContactViewItem updated =
                ContactViewItemExtension::modelToViewItem(ContactModelExtension::entityToModel(result.right()));
            if (onSuccess) onSuccess(updated);
        });
    // The contact carries the chosen groups without waiting for the answer.
    const QList<GroupChipViewItem> chips = groupsItem.chips;
    // This runs right after the request is launched. The chips are merged into the current
    // contact, while onSuccess receives the contact built from the answer.
    contact.update([&chips](std::optional<ContactViewItem>& c) {
        if (c) c->groups = chips;
    });
}

void AddNewRelationshipController::saveRelationship(std::function<void(const std::optional<ContactViewItem>&)> onDone) {
    // A copy, because addEditRelationship takes a reference and updates the observable contact
    // while still running.
    const std::optional<ContactViewItem> current = contact.value();
    if (!current) return;
    // Validation is on the left so that it runs, and shows its messages, even for a contact
    // without an id.
    if (!validateFields() || !current->id) return;
    addEditRelationship(*current, std::move(onDone));
}

// The key identifies an entry's step in the tour. The card has an empty one, which the page uses
// to leave it out.
QString AddNewRelationshipController::externalKeyOf(NewRelationshipEntry entry) const {
    switch (entry) {
        case NewRelationshipEntry::recurrency: return recurrencyItem.externalKey;
        case NewRelationshipEntry::reminder: return reminderItem.externalKey;
        case NewRelationshipEntry::groups: return groupsItem.externalKey;
        case NewRelationshipEntry::notes: return notesItem.externalKey.value_or(QString());
        case NewRelationshipEntry::card: return {};
    }
    return {};
}

std::optional<OnboardingConfigItem> AddNewRelationshipController::onboardingOf(NewRelationshipEntry entry) const {
    switch (entry) {
        case NewRelationshipEntry::recurrency: return recurrencyItem.onboardingConfig;
        case NewRelationshipEntry::reminder: return reminderItem.onboardingConfig;
        case NewRelationshipEntry::groups: return groupsItem.onboardingConfig;
        case NewRelationshipEntry::notes:
            // The notes' configuration is read through std::any. The pointer form of any_cast
            // gives null for an empty or different content instead of throwing, and that becomes
            // "no configuration".
            if (const auto* config = std::any_cast<OnboardingConfigItem>(&notesItem.onboardingConfig)) return *config;
            return std::nullopt;
        case NewRelationshipEntry::card: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace networking
