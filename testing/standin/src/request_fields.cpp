/*
 * Gives request handlers typed access to the fields of a JSON body. A body is parsed and checked
 * to be an object on construction, and the getters then look fields up by key. The optional
 * getters leave a missing field to the caller, while their overloads with a second argument fill
 * in a fallback. A value of the wrong kind, such as a non-list passed to list(), is reported by
 * throwing common::TypeError.
 */
#include "standin/request_fields.h"

namespace standin {

using common::Json;

namespace {

// A blank body counts as an empty object, so a request without one gets as far as the checks of
// its fields. Parse errors become TypeError, the type that list() throws too, so a caller can
// handle both in one place.
Json parsed(const testing_support::RecordedRequest& request) {
    if (request.body.trimmed().isEmpty()) return Json::object();
    try {
        return request.json();
    } catch (const Json::parse_error&) {
        throw common::TypeError("type error: the body is not JSON");
    }
}

}  // namespace

RequestFields::RequestFields(const testing_support::RecordedRequest& request)
    : RequestFields(parsed(request), "the body") {}

RequestFields::RequestFields(Json value, const char* what) : m_body(std::move(value)) {
    common::json::expectObject(m_body, what);
}

// A field that is present but null counts as not there.
bool RequestFields::has(const char* key) const { return !common::json::at(m_body, key).is_null(); }

// The reference may lead into m_body, so keep this object alive while using it.
const Json& RequestFields::value(const char* key) const { return common::json::at(m_body, key); }

std::optional<QString> RequestFields::text(const char* key) const { return common::json::optString(m_body, key); }

QString RequestFields::text(const char* key, const QString& otherwise) const { return text(key).value_or(otherwise); }

std::optional<qint64> RequestFields::integer(const char* key) const { return common::json::optInt(m_body, key); }

qint64 RequestFields::integer(const char* key, qint64 otherwise) const { return integer(key).value_or(otherwise); }

std::optional<bool> RequestFields::flag(const char* key) const { return common::json::optBool(m_body, key); }

bool RequestFields::flag(const char* key, bool otherwise) const { return flag(key).value_or(otherwise); }

std::optional<QStringList> RequestFields::texts(const char* key) const {
    return common::json::optStringList(m_body, key);
}

std::optional<Json> RequestFields::list(const char* key) const {
    const Json& found = value(key);
    if (found.is_null()) return std::nullopt;
    if (!found.is_array())
        throw common::TypeError(QStringLiteral("type error: \"%1\" should be a list but is %2")
                                    .arg(QLatin1String(key), common::jsonKindName(found))
                                    .toStdString());
    // With in_place the array is copied straight into the optional, and Json's wide implicit
    // conversions get no say in which constructor is chosen.
    return std::optional<Json>(std::in_place, found);
}

std::optional<RequestFields> RequestFields::object(const char* key) const {
    const Json& found = value(key);
    if (found.is_null()) return std::nullopt;
    // The quoted key names the nested field in error messages. The string need only outlive the
    // constructor call, which does not store the pointer.
    const std::string what = '"' + std::string(key) + '"';
    return RequestFields(found, what.c_str());
}

QString RequestFields::requiredText(const char* key) const { return common::json::requireString(m_body, key); }

// Percent escapes are decoded, so "%20" arrives as a space. A missing parameter gives an empty
// string, the same as an empty one.
QString RequestFields::query(const testing_support::RecordedRequest& request, const char* name) {
    return request.query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

}  // namespace standin
