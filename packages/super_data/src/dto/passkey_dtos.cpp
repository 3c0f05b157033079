/*
 * Converts passkey registration options and the answer to a finished registration between JSON and
 * typed objects. The options reader builds the relying party, user, key parameters and
 * authenticator selection through their own readers, and its writer puts them back under the same
 * keys. These are the camelCase names of the WebAuthn creation options, so they must not be
 * changed to the snake_case used by other records. Absent parts stay absent on the way through
 * instead of getting defaults.
 */
#include "super_data/dto/passkey_dtos.h"

#include "record_json.h"

namespace super_data {

using common::Json;
namespace json = common::json;

RelyingPartyApiDto RelyingPartyApiDto::fromJson(const Json& j) {
    json::expectObject(j, "rp");
    // Both values are optional strings matched by position, name before id. PasskeyUserApiDto
    // takes id first, so the two lists can't be copied from each other.
    return {json::optString(j, "name"), json::optString(j, "id")};
}
Json RelyingPartyApiDto::toJson() const { return {{"name", name}, {"id", id}}; }

PasskeyUserApiDto PasskeyUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    return {json::optString(j, "id"), json::optString(j, "name"), json::optString(j, "displayName")};
}
Json PasskeyUserApiDto::toJson() const { return {{"id", id}, {"name", name}, {"displayName", displayName}}; }

PublicKeyParamApiDto PublicKeyParamApiDto::fromJson(const Json& j) {
    json::expectObject(j, "pubKeyCredParams");
    // alg is a signed COSE algorithm number, for example -7 for ES256, so it must not be narrowed
    // to an unsigned type.
    return {json::optString(j, "type"), json::optInt(j, "alg")};
}
Json PublicKeyParamApiDto::toJson() const { return {{"type", type}, {"alg", alg}}; }

AuthenticatorSelectionApiDto AuthenticatorSelectionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "authenticatorSelection");
    return {json::optString(j, "residentKey"), json::optBool(j, "requireResidentKey"),
            json::optString(j, "userVerification")};
}
Json AuthenticatorSelectionApiDto::toJson() const {
    return {{"residentKey", residentKey},
            {"requireResidentKey", requireResidentKey},
            {"userVerification", userVerification}};
}

PasskeyRegisterApiDto PasskeyRegisterApiDto::fromJson(const Json& j) {
    json::expectObject(j, "passkey options");
    PasskeyRegisterApiDto r;
    r.rp = optRecord<RelyingPartyApiDto>(j, "rp");
    r.user = optRecord<PasskeyUserApiDto>(j, "user");
    r.challenge = json::optString(j, "challenge");
    const Json& params = json::at(j, "pubKeyCredParams");
    if (!params.is_null()) {
        if (!params.is_array()) throw common::TypeError("pubKeyCredParams is not a list");
        // Creating the list before the loop keeps an empty array apart from null. toJson relies on
        // this to write [] or null as it was received.
        r.pubKeyCredParams.emplace();
        for (const Json& p : params) r.pubKeyCredParams->append(PublicKeyParamApiDto::fromJson(p));
    }
    r.timeout = json::optInt(j, "timeout");
    const Json& exclude = json::at(j, "excludeCredentials");
    if (!exclude.is_null()) {
        if (!exclude.is_array()) throw common::TypeError("excludeCredentials is not a list");
        r.excludeCredentials.emplace();
        // The entries are kept as raw JSON without a check of their shape, so fields unknown to
        // this code survive until toJson writes them.
        for (const Json& e : exclude) r.excludeCredentials->append(e);
    }
    r.authenticatorSelection = optRecord<AuthenticatorSelectionApiDto>(j, "authenticatorSelection");
    r.attestation = json::optString(j, "attestation");
    return r;
}

Json PasskeyRegisterApiDto::toJson() const {
    // Starts as null and becomes an array only if the list was set; an empty but set list
    // therefore comes out as [].
    Json params = nullptr;
    if (pubKeyCredParams) {
        params = Json::array();
        for (const auto& p : *pubKeyCredParams) params.push_back(p.toJson());
    }
    Json exclude = nullptr;
    if (excludeCredentials) {
        exclude = Json::array();
        for (const auto& e : *excludeCredentials) exclude.push_back(e);
    }
    return {{"rp", recordJson(rp)},
            {"user", recordJson(user)},
            {"challenge", challenge},
            {"pubKeyCredParams", params},
            {"timeout", timeout},
            {"excludeCredentials", exclude},
            {"authenticatorSelection", recordJson(authenticatorSelection)},
            {"attestation", attestation}};
}

VerifyRegisterResponseApiDto VerifyRegisterResponseApiDto::fromJson(const Json& j) {
    json::expectObject(j, "verify answer");
    // The id is required, but the name may be missing; toString then prints null for it.
    return {json::requireInt(j, "id"), json::optString(j, "name")};
}
Json VerifyRegisterResponseApiDto::toJson() const { return {{"id", id}, {"name", name}}; }
QString VerifyRegisterResponseApiDto::toString() const {
    return QStringLiteral("VerifyRegisterResponseApiDto(id: %1, name: %2)")
        .arg(QString::number(id), name ? *name : QStringLiteral("null"));
}

}  // namespace super_data
