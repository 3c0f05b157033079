#include "auth_data/dto/auth_dtos.h"

namespace auth_data {

using common::Json;
namespace json = common::json;

AccessTokenApiDto AccessTokenApiDto::fromJson(const Json& j) {
    json::expectObject(j, "access token");
    return {json::requireString(j, "access"), json::optString(j, "refresh"), json::optInt(j, "organization_id")};
}

Json AccessTokenApiDto::toJson() const {
    return {{"access", access}, {"refresh", refresh}, {"organization_id", organizationId}};
}

OtpRequestApiDto OtpRequestApiDto::fromJson(const Json& j) {
    json::expectObject(j, "one-time code request");
    return {json::optString(j, "masked_destination"), json::optInt(j, "wait"),
            json::requireString(j, "otp_access_token"), json::requireBool(j, "sent")};
}

Json OtpRequestApiDto::toJson() const {
    return {{"masked_destination", maskedDestination},
            {"wait", waitingTime},
            {"otp_access_token", otpAccessToken},
            {"sent", sent}};
}

SocialProviderApiDto SocialProviderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "social provider");
    return {json::requireString(j, "provider"), json::optString(j, "auth_url"), json::optString(j, "state")};
}

Json SocialProviderApiDto::toJson() const { return {{"provider", provider}, {"auth_url", authUrl}, {"state", state}}; }

PasskeyResponseApiDto PasskeyResponseApiDto::fromJson(const Json& j) {
    json::expectObject(j, "passkey challenge");
    return {json::optString(j, "challenge"), json::optString(j, "challenge_id"), json::optString(j, "rpId"),
            json::optString(j, "userVerification"), json::optStringList(j, "allowCredentials")};
}

Json PasskeyResponseApiDto::toJson() const {
    return {{"challenge", challenge},
            {"challenge_id", challengeId},
            {"rpId", relyingPartyId},
            {"userVerification", userVerification},
            {"allowCredentials", allowCredentials}};
}

}  // namespace auth_data
