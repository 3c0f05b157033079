// Feeds arbitrary JSON to the readers of the relationship service's records.
// The first byte picks the reader ('A' the first of the table below, 'B' the
// second, ...); the rest is the answer's body. A record that reads must read
// back from what it writes to the same record, and map to its entity or
// fail as the repositories expect (with an exception, never a crash).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "record_readers.h"

#include "data/modules/contacts/dto/contact_api_dtos.h"
#include "data/modules/contacts/mappers/contact_mappers.h"
#include "data/modules/interactions/dto/interaction_api_dto.h"
#include "data/modules/media/dto/attachment_api_dto.h"
#include "data/modules/reminders/dto/reminder_api_dto.h"

namespace {

using fuzz_support::Reader;

template <class Record>
Record readBack(const common::Json& json) {
    const Record record = Record::fromJson(json);
    if (!(Record::fromJson(record.toJson()) == record)) __builtin_trap();
    return record;
}

template <class Record>
void readRecord(const common::Json& json) {
    readBack<Record>(json);
}

const std::vector<Reader>& readers() {
    using namespace data;
    static const std::vector<Reader> table = {
        [](const common::Json& json) {
            ResponseApiContactsExtension::apiToEntity(readBack<ResponseContactsApiDto>(json));
        },
        [](const common::Json& json) {
            // Never fails: whatever the value, one of its fallbacks.
            const auto value = dynamicFromJson(json);
            if (value && !value->contacts() && !value->ids() && value->toJson().is_null()) __builtin_trap();
        },
        [](const common::Json& json) { ApiContactExtension::apiToEntity(readBack<ContactApiDto>(json)); },
        [](const common::Json& json) { ApiGroupExtension::apiToEntity(readBack<GroupApiDto>(json)); },
        readRecord<ResponseGroupsApiDto>,
        [](const common::Json& json) { ConnectionEntityFromApi::apiToEntity(readBack<ConnectionApiDto>(json)); },
        [](const common::Json& json) { ApiSmallContactExtension::apiToEntity(readBack<SmallContactApiDto>(json)); },
        [](const common::Json& json) {
            const auto page = readBack<ResponseReminderApiDto>(json);
            if (page.results)
                for (const auto& r : *page.results) ApiReminderExtension::apiToEntity(r);
        },
        [](const common::Json& json) { ApiInteractionExtension::apiToEntity(readBack<InteractionApiDto>(json)); },
        [](const common::Json& json) { ApiAttachmentExtension::apiToEntity(readBack<AttachmentApiDto>(json)); },
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_support::feedReader(readers(), data, size);
}
