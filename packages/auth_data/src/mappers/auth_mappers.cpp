#include "auth_data/mappers/auth_mappers.h"

namespace auth_data {

auth_domain::AccessTokenEntity toEntity(const AccessTokenApiDto& dto) {
    return {dto.access, dto.refresh, QString(), dto.organizationId};
}

auth_domain::OtpRequestEntity toEntity(const OtpRequestApiDto& dto) {
    return {dto.sent, dto.maskedDestination, dto.waitingTime, dto.otpAccessToken};
}

auth_domain::SocialProviderEntity toEntity(const SocialProviderApiDto& dto) {
    return {dto.provider, dto.authUrl, dto.state};
}

auth_domain::PasskeyResponseEntity toEntity(const PasskeyResponseApiDto& dto) {
    return {dto.challenge, dto.challengeId, dto.allowCredentials, dto.relyingPartyId, dto.userVerification};
}

}  // namespace auth_data
