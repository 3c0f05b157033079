#include "common/json.h"

#include <cmath>
#include <limits>
#include <string_view>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QThreadPool>

#include "common/integer_part.h"
#include "common/number_text.h"

namespace nlohmann {
void adl_serializer<QString>::from_json(const common::Json& j, QString& s) {
    if (!j.is_string()) throw common::TypeError("expected a text");
    s = QString::fromStdString(j.get_ref<const std::string&>());
}
}  // namespace nlohmann

namespace common {

QString toQString(const std::string& s) { return QString::fromStdString(s); }

void releaseOffThread(Json&& value, size_t atOnceBelow) {
    const bool large = (value.is_array() || value.is_object()) && value.size() >= atOnceBelow;
    if (!large || !QCoreApplication::instance()) {
        Json gone = std::move(value);
        return;
    }
    auto held = std::make_shared<Json>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

QString numberText(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == 0) return std::signbit(d) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    // The shortest digits that read back to the same number, and where the
    // decimal point goes: "d.ddde±x" taken apart.
    const QString shortest = QString::number(d, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = shortest.indexOf(u'e');
    const bool negative = shortest.startsWith(u'-');
    QString digits = shortest.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = shortest.mid(e + 1).toInt();
    const QString sign = negative ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(d);
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1) mantissa += u'.' + digits.mid(1);
        return sign + mantissa + u'e' + (exponent < 0 ? u'-' : u'+') + QString::number(std::abs(exponent));
    }
    const qsizetype point = exponent + 1;  // digits before the decimal point
    if (point <= 0) return sign + QStringLiteral("0.") + QString(-point, u'0') + digits;
    if (point >= digits.size()) return sign + digits + QString(point - digits.size(), u'0') + QStringLiteral(".0");
    return sign + digits.left(point) + u'.' + digits.mid(point);
}

QString numberText(const Json& value) {
    if (value.is_number_unsigned()) return QString::number(value.get<quint64>());
    if (value.is_number_integer()) return QString::number(value.get<qint64>());
    return numberText(value.get<double>());
}

QString jsonTextForm(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return QStringLiteral("null");
        case Json::value_t::string: return toQString(value.get_ref<const std::string&>());
        case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case Json::value_t::object: {
            QStringList parts;
            for (const auto& [key, item] : value.items())
                parts << toQString(key) + QStringLiteral(": ") + jsonTextForm(item);
            return u'{' + parts.join(QStringLiteral(", ")) + u'}';
        }
        case Json::value_t::array: {
            QStringList parts;
            for (const auto& item : value) parts << jsonTextForm(item);
            return u'[' + parts.join(QStringLiteral(", ")) + u']';
        }
        case Json::value_t::binary: return QStringLiteral("<binary>");
        case Json::value_t::discarded: return QStringLiteral("null");
        default: return numberText(value);
    }
}

QString jsonTextForm(const std::optional<Json>& value) { return value ? jsonTextForm(*value) : QStringLiteral("null"); }

QString jsonKindName(const Json& value) {
    if (value.is_null()) return QStringLiteral("none");
    if (value.is_object()) return QStringLiteral("map");
    if (value.is_array()) return QStringLiteral("list");
    if (value.is_string()) return QStringLiteral("text");
    if (value.is_boolean()) return QStringLiteral("bool");
    if (value.is_number()) return QStringLiteral("number");
    return QStringLiteral("other");
}

QString jsonKindName(const std::optional<Json>& value) { return value ? jsonKindName(*value) : QStringLiteral("none"); }

namespace {

// nlohmann's document builder with a bound on the nesting: it refuses the
// first list or map one level too deep, before anything of it is built.
class BoundedDocument : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit BoundedDocument(Json& root) : Base(root) {}

    bool tooDeep = false;

    bool start_object(std::size_t elements) { return enter() && Base::start_object(elements); }
    bool end_object() {
        --m_depth;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) { return enter() && Base::start_array(elements); }
    bool end_array() {
        --m_depth;
        return Base::end_array();
    }

private:
    bool enter() {
        if (++m_depth <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;  // ends the reading
    }
    int m_depth = 0;
};

}  // namespace

Json parseJson(const QByteArray& bytes) {
    Json root;
    BoundedDocument document(root);
    // Malformed text throws from here; a refusal of the builder returns false.
    if (!Json::sax_parse(bytes.constBegin(), bytes.constEnd(), &document) && document.tooDeep)
        throw Json::parse_error::create(
            kJsonTooDeepError, 0, "lists and maps nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
            nullptr);
    return root;
}

namespace json {

namespace {

[[noreturn]] void typeError(const char* key, const char* expected, const Json* found) {
    const QString actual = found ? jsonKindName(*found) : QStringLiteral("none");
    throw TypeError(QStringLiteral("type error: \"%1\" should be %2 but is %3")
                        .arg(QLatin1String(key), QLatin1String(expected), actual)
                        .toStdString());
}

const Json* find(const Json& object, const char* key) {
    if (!object.is_object()) throw TypeError("expected a map");
    // By hand: the map's own find makes a std::string of the key first, on
    // the heap for a key of more than fifteen characters. A record is read
    // mostly in the order the service writes its keys, so the search starts
    // after the key found last in the same map and goes round once.
    thread_local const Json::object_t* lastMap = nullptr;
    thread_local size_t lastIndex = 0;
    const std::string_view wanted(key);
    const auto& items = object.get_ref<const Json::object_t&>();
    const size_t count = items.size();
    const size_t start = lastMap == &items && lastIndex + 1 < count ? lastIndex + 1 : 0;
    for (size_t step = 0; step < count; ++step) {
        const size_t i = start + step < count ? start + step : start + step - count;
        const auto& [name, value] = *(items.begin() + std::ptrdiff_t(i));
        if (name != wanted) continue;
        lastMap = &items;
        lastIndex = i;
        return value.is_null() ? nullptr : &value;
    }
    return nullptr;
}

}  // namespace

const Json& expectObject(const Json& value, const char* what) {
    if (!value.is_object())
        throw TypeError(std::string("type error: ") + what + " should be a map but is " +
                        jsonKindName(value).toStdString());
    return value;
}

const Json& at(const Json& object, const char* key) {
    static const Json null;
    const Json* found = find(object, key);
    return found ? *found : null;
}

std::optional<QString> optString(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) typeError(key, "a text", v);
    return toQString(v->get_ref<const std::string&>());
}

QString requireString(const Json& object, const char* key) {
    auto v = optString(object, key);
    if (!v) typeError(key, "a text", nullptr);
    return *v;
}

std::optional<double> optDouble(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) typeError(key, "a number", v);
    return v->get<double>();
}

double requireDouble(const Json& object, const char* key) {
    auto v = optDouble(object, key);
    if (!v) typeError(key, "a number", nullptr);
    return *v;
}

namespace {

// A number's integer part; another value, or one a qint64 cannot hold, is a
// type error for `key`.
qint64 integerOf(const Json* v, const char* key) {
    if (v->is_number_unsigned()) {
        const quint64 value = v->get<quint64>();
        if (value > quint64(std::numeric_limits<qint64>::max())) typeError(key, "a 64-bit number", v);
        return qint64(value);
    }
    if (v->is_number_integer()) return v->get<qint64>();
    if (!v->is_number()) typeError(key, "a number", v);
    const auto value = integerPart(v->get<double>());
    if (!value) typeError(key, "a 64-bit number", v);
    return *value;
}

}  // namespace

std::optional<qint64> optInt(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v) return std::nullopt;
    return integerOf(v, key);
}

qint64 requireInt(const Json& object, const char* key) {
    auto v = optInt(object, key);
    if (!v) typeError(key, "a number", nullptr);
    return *v;
}

std::optional<bool> optBool(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) typeError(key, "a bool", v);
    return v->get<bool>();
}

bool requireBool(const Json& object, const char* key) {
    auto v = optBool(object, key);
    if (!v) typeError(key, "a bool", nullptr);
    return *v;
}

std::optional<QList<QString>> optStringList(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_array()) typeError(key, "a list", v);
    QList<QString> list;
    list.reserve(qsizetype(v->size()));
    for (const auto& item : *v) {
        if (!item.is_string()) typeError(key, "a list of texts", &item);
        list.append(toQString(item.get_ref<const std::string&>()));
    }
    return list;
}

std::optional<QList<qint64>> optIntList(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_array()) typeError(key, "a list", v);
    QList<qint64> list;
    list.reserve(qsizetype(v->size()));
    for (const auto& item : *v) {
        if (!item.is_number()) typeError(key, "a list of numbers", &item);
        list.append(integerOf(&item, key));
    }
    return list;
}

const Json& requireObject(const Json& object, const char* key) {
    const Json* v = find(object, key);
    if (!v || !v->is_object()) typeError(key, "a map", v);
    return *v;
}

}  // namespace json
}  // namespace common
