#pragma once

#include <optional>
#include <stdexcept>

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

// Every JSON value of the program keeps its keys in the order they arrived:
// error messages are built by walking an answer's fields in that order.
namespace common {
using Json = nlohmann::ordered_json;
}

namespace nlohmann {

template <>
struct adl_serializer<QString> {
    static void to_json(common::Json& j, const QString& s) { j = s.toStdString(); }
    static void from_json(const common::Json& j, QString& s);
};

template <class T>
struct adl_serializer<std::optional<T>> {
    static void to_json(common::Json& j, const std::optional<T>& v) {
        if (v)
            j = *v;
        else
            j = nullptr;
    }
    static void from_json(const common::Json& j, std::optional<T>& v) {
        if (j.is_null())
            v.reset();
        else
            v = j.template get<T>();
    }
};

template <class T>
struct adl_serializer<QList<T>> {
    static void to_json(common::Json& j, const QList<T>& list) {
        j = common::Json::array();
        for (const T& item : list) j.push_back(item);
    }
    static void from_json(const common::Json& j, QList<T>& list);
};

}  // namespace nlohmann

namespace common {

// Thrown when a record reads a key whose value is missing or of the wrong type.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text form of a JSON value as logs and messages show it: a map as
// "{key: value, ...}", a list as "[a, b]", a text as itself, null as "null".
QString jsonTextForm(const Json& value);
QString jsonTextForm(const std::optional<Json>& value);

// The kind of a JSON value in words: "map", "list", "text", "number", "bool", "none".
QString jsonKindName(const Json& value);
QString jsonKindName(const std::optional<Json>& value);

// The deepest nesting of lists and maps the readers accept. Copying,
// writing and comparing a value recurse once per level, so a deeper text
// from outside would end the program on its stack.
inline constexpr int kMaxJsonDepth = 256;
// The id of the parse_error that parseJson throws for a deeper text.
inline constexpr int kJsonTooDeepError = 190;

// Reads a JSON text. Throws nlohmann's parse_error for malformed text and, with
// the id kJsonTooDeepError, for lists and maps nested deeper than kMaxJsonDepth;
// the reading stops at the first level too deep.
Json parseJson(const QByteArray& bytes);

QString toQString(const std::string& s);

// Lets `value` go on a worker thread: freeing the document of a long answer
// (a million values) on the UI thread would stall the window. A value of no
// more than `atOnceBelow` elements at its top goes at once.
void releaseOffThread(Json&& value, size_t atOnceBelow = 64);

// Readers of record fields. "require" fails with TypeError when the key is
// missing, null or of another type; "opt" gives none for missing or null and
// fails when the value has another type. Integers accept any JSON number and
// keep its integer part; one a qint64 cannot hold is a TypeError.
namespace json {
QString requireString(const Json& object, const char* key);
std::optional<QString> optString(const Json& object, const char* key);
qint64 requireInt(const Json& object, const char* key);
std::optional<qint64> optInt(const Json& object, const char* key);
double requireDouble(const Json& object, const char* key);
std::optional<double> optDouble(const Json& object, const char* key);
bool requireBool(const Json& object, const char* key);
std::optional<bool> optBool(const Json& object, const char* key);
std::optional<QList<QString>> optStringList(const Json& object, const char* key);
// A list of numbers, each read as an integer the way optInt reads one.
std::optional<QList<qint64>> optIntList(const Json& object, const char* key);
const Json& requireObject(const Json& object, const char* key);
// The value under key, or null.
const Json& at(const Json& object, const char* key);
// Checks that `value` is an object before fields are read from it.
const Json& expectObject(const Json& value, const char* what);
}  // namespace json

}  // namespace common

namespace nlohmann {
template <class T>
void adl_serializer<QList<T>>::from_json(const common::Json& j, QList<T>& list) {
    if (!j.is_array()) throw common::TypeError("expected a list");
    list.clear();
    list.reserve(qsizetype(j.size()));
    for (const auto& item : j) list.append(item.template get<T>());
}
}  // namespace nlohmann
