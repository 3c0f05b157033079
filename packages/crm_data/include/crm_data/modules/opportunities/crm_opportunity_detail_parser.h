#pragma once

#include <optional>

#include <QList>

#include "common/json.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"

namespace crm_data {

// The hand reading of one opportunity and of the records it shares with the
// contacts, companies and leads. It never throws: an odd value falls back on
// its own, and only an answer that is no object with a whole-number "id" is
// none.
class CrmOpportunityDetailParser {
public:
    static std::optional<crm_domain::CrmOpportunityDetailEntity> detail(const common::Json& answer);
    // The product lines of "opportunities/products", in the answer's order.
    static QList<crm_domain::CrmOpportunityProductEntity> products(const common::Json& answer);

    // {"groups": [{"name", "items"}], "ungrouped": [...]}: the groups' items
    // in order, then the ungrouped ones; items without a value left out.
    static QList<crm_domain::CrmCustomFieldDisplay> customFields(const common::Json& value);
    // The shown text of one custom-field item; none when nothing shows.
    static std::optional<QString> valueText(const common::Json& item);
    // An object with a whole-number "id", named by its "name", else "#" and the id.
    static std::optional<crm_domain::CrmOpportunityLinkRef> link(const common::Json& value);
    // An object with an "id" of any kind.
    static std::optional<crm_domain::CrmOpportunityPersonRef> person(const common::Json& value);
    // An object's "value", else its "key"; any other value itself; as text.
    static std::optional<QString> enumOf(const common::Json& value);
    // The tags of a list: objects with a whole-number "id".
    static QList<crm_domain::CrmOpportunityTagRef> tags(const common::Json& value);
    // "+" and the decimal digits of a phone value; none without digits.
    static std::optional<QString> phoneOf(const common::Json& value);
};

}  // namespace crm_data
