#include "data/modules/interactions/dto/interaction_api_dto.h"

#include <stdexcept>

#include "common/parser.h"
#include "common/record_form.h"
#include "common/record_json.h"

namespace data {

using common::Json;
using domain::InteractionEntity;
namespace json = common::json;

InteractionApiDto InteractionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "interaction");
    InteractionApiDto dto;
    dto.id = json::optInt(j, "id");
    dto.contactId = json::requireInt(j, "contact");
    dto.interactionType = json::requireString(j, "interaction_type");
    dto.interactionTypeDisplay = json::optString(j, "interaction_type_display");
    dto.datetime = json::requireString(j, "datetime");
    dto.message = json::optString(j, "message");
    dto.dateOption = json::optString(j, "date_option");
    return dto;
}

template <class Out>
void fieldsOf(const InteractionApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("contactId", "contact", r.contactId);
    out.field("interactionType", "interaction_type", r.interactionType);
    out.field("interactionTypeDisplay", "interaction_type_display", r.interactionTypeDisplay);
    out.field("datetime", "datetime", r.datetime);
    out.field("message", "message", r.message);
    out.field("dateOption", "date_option", r.dateOption);
}

RECORD_JSON_AND_TEXT(InteractionApiDto)

namespace {

InteractionEntity withoutDate(const InteractionApiDto& dto) {
    InteractionEntity entity;
    entity.id = dto.id;
    entity.contactId = dto.contactId;
    entity.interactionType = dto.interactionType;
    entity.interactionTypeDisplay = dto.interactionTypeDisplay;
    entity.message = dto.message;
    return entity;
}

}  // namespace

namespace ApiInteractionExtension {

InteractionEntity apiToEntity(const InteractionApiDto& dto) {
    InteractionEntity entity = withoutDate(dto);
    entity.datetime = common::DateTime::tryParse(dto.datetime);
    if (!entity.datetime) throw std::runtime_error("the interaction's date cannot be read");
    return entity;
}

}  // namespace ApiInteractionExtension

namespace InteractionToEntityExtension {

InteractionEntity apiToEntity(const InteractionApiDto& dto) {
    InteractionEntity entity = withoutDate(dto);
    entity.datetime = common::DateTimeExtension::toDateTime(dto.datetime).value_or(common::DateTime::now());
    return entity;
}

}  // namespace InteractionToEntityExtension

namespace EntityInteractionExtension {

InteractionApiDto entityToApi(const InteractionEntity& entity) {
    if (!entity.datetime) throw std::invalid_argument("an interaction without a date");
    return {entity.id,
            entity.contactId,
            entity.interactionType,
            entity.interactionTypeDisplay,
            domain::interactionDateText(*entity.datetime),
            entity.message,
            entity.dateOption};
}

}  // namespace EntityInteractionExtension

}  // namespace data
