/*
 * Names the wire keys of filter options, source assets and the pages that hold them, so that the
 * CRM_WIRE_RECORD lines can build on them; no conversion to entities takes place here.
 */
#include "crm_data/models/crm_filter_option_api_dto.h"

#include "record_reader.h"

namespace crm_data {

// Each field call takes the member's name, the wire key and the member, in this order.
template <class Out>
void fieldsOf(const CrmFilterOptionApiDto& r, Out& out) {
    out.field("key", "key", r.key);
    out.field("label", "label", r.label);
}

template <class Out>
void fieldsOf(const CrmFilterOptionsPageApiDto& r, Out& out) {
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

template <class Out>
void fieldsOf(const CrmSourceAssetApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("handle", "handle", r.handle);
    out.field("platform", "platform", r.platform);
}

// No "next" is listed here, unlike for the options page.
template <class Out>
void fieldsOf(const CrmSourceAssetsPageApiDto& r, Out& out) {
    out.field("results", "results", r.results);
}

CRM_WIRE_RECORD(CrmFilterOptionApiDto, "option")
CRM_WIRE_RECORD(CrmFilterOptionsPageApiDto, "options page")
CRM_WIRE_RECORD(CrmSourceAssetApiDto, "source asset")
CRM_WIRE_RECORD(CrmSourceAssetsPageApiDto, "source assets page")

}  // namespace crm_data
