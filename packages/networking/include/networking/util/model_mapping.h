#pragma once

#include <optional>

#include "common/date_time.h"
#include "domain/modules/app_user/entities/app_user_entity.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "domain/modules/user_settings/entities/user_settings_entities.h"
#include "networking/view_models/view_models.h"

namespace networking {

// Domain entities to view models. Pure functions of their argument; `now`
// stands in for what the entity leaves out (a contact's date added, an
// interaction's date).

struct PhotoModelExtension {
    static PictureViewModel entityToViewModel(const domain::AttachmentEntity& entity);
};

struct AddressModelExtension {
    static shared::AddressViewModel entityToModel(const domain::AddressEntity& entity);
};

struct ReminderModelExtension {
    // The frequency is the RecurrenceType whose rule value equals the
    // entity's (none when none does); no days give an empty list.
    static ReminderViewModel entityToModel(const domain::ReminderEntity& entity,
                                           const std::optional<QString>& contactName = std::nullopt);
};

struct InteractionModelExtension {
    // An interaction kind the service words otherwise reads as "called".
    static InteractionViewModel entityToModel(const domain::InteractionEntity& entity,
                                              const common::DateTime& now = common::DateTime::now());
};

struct MapOpportunityEntity {
    // The opportunity's id is carried: the related contacts of an
    // opportunity are asked for by it.
    static OpportunityViewModel toModel(const domain::OpportunityEntity& entity);
};

struct MapLeadEntityModel {
    static LeadViewModel toModel(const domain::LeadEntity& entity);
};

struct GroupEntityToModelExtension {
    static GroupViewModel entityToViewModel(const domain::GroupEntity& entity);
};

struct ContactModelExtension {
    // Every list is present (empty when the entity has none) except the
    // groups, which stay absent when the entity does not know them.
    static ContactViewModel entityToModel(const domain::ContactEntity& entity,
                                          const common::DateTime& now = common::DateTime::now());
};

struct OnboardingStateEntityExtension {
    // An empty stored user id reads as none.
    static OnboardingStateViewModel entityToModel(const domain::OnboardingStateEntity& entity);
};

struct OnboardingStateModelExtension {
    // No user id is stored as the empty text.
    static domain::OnboardingStateEntity modelToEntity(const OnboardingStateViewModel& model);
};

}  // namespace networking
