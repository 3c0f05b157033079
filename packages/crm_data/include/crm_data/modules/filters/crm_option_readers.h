#pragma once

#include <optional>

#include <QList>

#include "common/json.h"
#include "crm_data/models/crm_filter_option_api_dto.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"

// The lenient readings of the option lists' records.
namespace crm_data {

// An option: the key as a whole number (a number truncated, a text parsed),
// none without one; its label trimmed, else "#" and the id.
std::optional<crm_domain::CrmFilterOptionEntity> optionOf(const CrmFilterOptionApiDto& option);
QList<crm_domain::CrmFilterOptionEntity> optionsOf(const CrmFilterOptionsPageApiDto& page);

// The rows of one countries page: its "results" when it is an object, else
// the answer itself; no rows when that is not a list. A row is kept with a
// whole-number "id" and a name that is not blank.
QList<crm_domain::CrmFilterOptionEntity> countriesOf(const common::Json& answer);

// An acquisition page: none without an id (or with an empty one); named by
// its name, else its handle, else its id; the platform's "value", else its
// "key", when it is an object.
std::optional<crm_domain::CrmSourceAssetEntity> sourceAssetOf(const CrmSourceAssetApiDto& asset);
QList<crm_domain::CrmSourceAssetEntity> sourceAssetsOf(const CrmSourceAssetsPageApiDto& page);

}  // namespace crm_data
