#include "tms_data/dto/tms_user_dtos.h"

#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

TmsUserApiDto TmsUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    return {json::requireInt(j, "id"), json::optString(j, "sso_id"), json::optString(j, "full_name"),
            json::optString(j, "email"), json::optString(j, "photo")};
}

UsersPageApiDto UsersPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "users page");
    return {json::optInt(j, "count"), json::at(j, "next"), read::results<TmsUserApiDto>(j)};
}

}  // namespace tms_data
