/*
 * Keeps an immutable JSON object behind a shared pointer, and compares and hashes JSON without
 * regard to key order. The constructors guarantee that the pointer is set and holds an object, and
 * the other methods rely on this without testing. Equality and hash have to change together, since
 * equal values must hash alike.
 */
#include "conversation_domain/entities/json_object.h"

#include <QHash>

namespace conversation_domain {

using common::Json;

JsonObject::JsonObject() : JsonObject(Json::object()) {}

// An array, a scalar or null is replaced by an empty object.
JsonObject::JsonObject(Json value)
    : m_value(std::make_shared<const Json>(value.is_object() ? std::move(value) : Json::object())) {}

// A document that is an object is shared, not copied; a null pointer or any other JSON gives an
// empty object.
JsonObject::JsonObject(std::shared_ptr<const Json> value)
    : m_value(value && value->is_object() ? std::move(value) : std::make_shared<const Json>(Json::object())) {}

const Json& JsonObject::at(const char* key) const {
    // Static, so that the reference returned for an absent key stays valid. A found value is valid
    // while some owner still holds the document.
    static const Json null;
    auto it = m_value->find(key);
    return it == m_value->end() ? null : *it;
}

bool JsonObject::operator==(const JsonObject& other) const {
    // Copies share one document, so the pointer test spares them the deep comparison.
    return m_value == other.m_value || jsonEqualIgnoringKeyOrder(*m_value, *other.m_value);
}

bool jsonEqualIgnoringKeyOrder(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        // With equal sizes and unique keys, finding each key of a in b proves that the key sets
        // match.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto found = b.find(it.key());
            if (found == b.end() || !jsonEqualIgnoringKeyOrder(it.value(), *found)) return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!jsonEqualIgnoringKeyOrder(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

size_t jsonHashIgnoringKeyOrder(const Json& value, size_t seed) {
    if (value.is_object()) {
        // A sum of the entries' hashes does not depend on their order.
        size_t sum = 0;
        // Key and value are hashed together before summing, so swapping the values of two keys
        // changes the entries that are summed.
        for (auto it = value.begin(); it != value.end(); ++it)
            sum += qHashMulti(0, QByteArrayView(it.key().data(), qsizetype(it.key().size())),
                              jsonHashIgnoringKeyOrder(it.value()));
        return qHashMulti(seed, 'o', sum);
    }
    if (value.is_array()) {
        size_t h = qHashMulti(seed, 'a');
        for (const Json& item : value) h = qHashMulti(h, jsonHashIgnoringKeyOrder(item));
        return h;
    }
    // Numbers of equal value but another storage kind compare equal in JSON,
    // so scalars hash by their canonical text.
    if (value.is_number()) return qHashMulti(seed, value.get<double>());
    const std::string text = value.dump();
    return qHash(QByteArrayView(text.data(), qsizetype(text.size())), seed);
}

size_t qHash(const JsonObject& object, size_t seed) { return jsonHashIgnoringKeyOrder(object.value(), seed); }

}  // namespace conversation_domain
