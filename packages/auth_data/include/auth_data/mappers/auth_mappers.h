#pragma once

#include "auth_data/dto/auth_dtos.h"
#include "auth_domain/entities/access_token_entity.h"
#include "auth_domain/entities/otp_request_entity.h"
#include "auth_domain/entities/passkey_response_entity.h"
#include "auth_domain/entities/social_provider_entity.h"

// Wire records of the identity endpoints to the sign-in entities, field by field.
namespace auth_data {

auth_domain::AccessTokenEntity toEntity(const AccessTokenApiDto& dto);
auth_domain::OtpRequestEntity toEntity(const OtpRequestApiDto& dto);
auth_domain::SocialProviderEntity toEntity(const SocialProviderApiDto& dto);
auth_domain::PasskeyResponseEntity toEntity(const PasskeyResponseApiDto& dto);

}  // namespace auth_data
