// Feeds arbitrary JSON to the readers of the wire records that the identity,
// session and notification services answer with. The first byte picks the
// reader ('A' the first of the table below, 'B' the second, ...); the rest is
// the answer's body. A record that reads and can be written must read back
// from what it writes to the same record.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "record_readers.h"

#include "auth_data/dto/auth_dtos.h"
#include "notifications_data/dto/notification_dtos.h"
#include "super_data/dto/account_session_dtos.h"
#include "super_data/dto/current_user_dtos.h"
#include "super_data/dto/organization_dtos.h"
#include "super_data/dto/passkey_dtos.h"

namespace {

using fuzz_support::Reader;

template <class Record>
void readRecord(const common::Json& json) {
    const Record record = Record::fromJson(json);
    if constexpr (requires { record.toJson(); }) {
        if (!(Record::fromJson(record.toJson()) == record)) __builtin_trap();
    }
}

const std::vector<Reader>& readers() {
    using namespace auth_data;
    using namespace notifications_data;
    using namespace super_data;
    static const std::vector<Reader> table = {
        readRecord<AccessTokenApiDto>,
        readRecord<OtpRequestApiDto>,
        readRecord<SocialProviderApiDto>,
        readRecord<PasskeyResponseApiDto>,
        readRecord<PhotoApiDto>,
        readRecord<OrganizationApiDto>,
        readRecord<CurrentUserApiDto>,
        readRecord<ApplicationInstanceTypeApiDto>,
        readRecord<ApplicationApiDto>,
        readRecord<CurrentUserResponseApiDtoDto>,
        readRecord<AccountSessionApiDto>,
        readRecord<ResponseAccountSessionDto>,
        readRecord<WebDeviceApiDto>,
        readRecord<ScanQrAuthResponseApiDto>,
        readRecord<OrganizationResponseApiDto>,
        readRecord<AuthMethodApiDto>,
        readRecord<OrganizationInfoApiDto>,
        readRecord<MobileAppDto>,
        readRecord<IntegrationConfigDto>,
        readRecord<TemplateApiDto>,
        readRecord<RelyingPartyApiDto>,
        readRecord<PasskeyUserApiDto>,
        readRecord<PublicKeyParamApiDto>,
        readRecord<AuthenticatorSelectionApiDto>,
        readRecord<PasskeyRegisterApiDto>,
        readRecord<VerifyRegisterResponseApiDto>,
        readRecord<NotificationApiDto>,
        readRecord<NotificationsPageApiDto>,
        readRecord<NotificationTemplateApiDto>,
        readRecord<NotificationTemplatesPageApiDto>,
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_support::feedReader(readers(), data, size);
}
