/*
 * Pins down how JSON is turned into log text, read by key and parsed. The tests for text and
 * nesting depth run tables of rows through one loop, and each failure message names its row. The
 * reader tests parse one literal and put its keys through the require and opt readers, whose
 * refusals are expected as common::TypeError. The nesting tests feed the parser generated texts on
 * both sides of kMaxJsonDepth and tell the refusals apart by their error id.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/json.h"
#include "common/number_text.h"

using common::Json;
namespace json = common::json;

TEST(JsonTextForm, WritesEveryKindAsTheLogsShowIt) {
    // Texts appear without quotes, and a whole double keeps its ".0", so 12.0 does not read like
    // the integer 12. The braced pairs in the last row build an object, and its "b" must stay
    // ahead of "a".
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {Json(nullptr), "null"},
        {Json("plain"), "plain"},
        {Json(42), "42"},
        {Json(-3), "-3"},
        {Json(12.0), "12.0"},
        {Json(1.5), "1.5"},
        {Json(true), "true"},
        {Json::array({"a", 1, nullptr}), "[a, 1, null]"},
        {Json{{"b", 1}, {"a", Json{{"x", Json::array()}}}}, "{b: 1, a: {x: []}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::jsonTextForm(c.value), c.text) << c.value.dump();
    // An empty optional reads the same as a JSON null.
    EXPECT_EQ(common::jsonTextForm(std::optional<Json>()), "null");
}

TEST(JsonTextForm, WritesNumbersInTheirShortestFormWithAnUnpaddedExponent) {
    // The rows sit on both sides of the switch to an exponent: 1e-6 is still written as 0.000001
    // but 1e-7 is not, and a number just above 1.2e20 keeps its plain digits while 1e21 does not.
    // 0.30000000000000004 needs all its digits, since a shorter text would read back as another
    // double. The last two rows are the ends of the signed and unsigned 64-bit ranges, which must
    // not pass through a double.
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {Json(1500.0), "1500.0"},
        {Json(2.5), "2.5"},
        {Json(-0.5), "-0.5"},
        {Json(0.0), "0.0"},
        {Json(0.1), "0.1"},
        {Json(1e-6), "0.000001"},
        {Json(1e-7), "1e-7"},
        {Json(-1.5e-7), "-1.5e-7"},
        {Json(1e21), "1e+21"},
        {Json(1.2345e22), "1.2345e+22"},
        {Json(123456789012345680000.0), "123456789012345680000.0"},
        {Json(0.30000000000000004), "0.30000000000000004"},
        {Json(1e300), "1e+300"},
        {Json(std::numeric_limits<qint64>::min()), "-9223372036854775808"},
        {Json(std::numeric_limits<quint64>::max()), "18446744073709551615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::numberText(c.value), c.text) << c.value.dump();
        EXPECT_EQ(common::jsonTextForm(c.value), c.text) << c.value.dump();
    }
    // A bare double is accepted too, without being wrapped in a Json first.
    EXPECT_EQ(common::numberText(1000.0), "1000.0");
}

TEST(JsonReaders, RequiredAndOptionalFields) {
    const Json j = common::parseJson(
        R"({"s": "text", "n": 12.9, "neg": -2.5, "i": 7, "b": true, "nil": null, "list": ["a", "b"], "bad": ["a", {}]})");
    EXPECT_EQ(json::requireString(j, "s"), "text");
    EXPECT_EQ(json::optInt(j, "n"), 12);    // integer part kept
    EXPECT_EQ(json::optInt(j, "neg"), -2);  // truncated toward zero
    EXPECT_EQ(json::requireInt(j, "i"), 7);
    EXPECT_TRUE(json::requireBool(j, "b"));
    // A null and a missing key are the same to an optional reader; a require reader throws for
    // both, as shown below.
    EXPECT_EQ(json::optString(j, "nil"), std::nullopt);
    EXPECT_EQ(json::optString(j, "missing"), std::nullopt);
    EXPECT_EQ(json::optStringList(j, "list"), (QList<QString>{"a", "b"}));

    EXPECT_THROW(json::requireString(j, "missing"), common::TypeError);
    EXPECT_THROW(json::requireString(j, "nil"), common::TypeError);
    EXPECT_THROW(json::requireString(j, "i"), common::TypeError);  // a number is no text
    // Optional covers absence only: a value of the wrong kind still throws instead of counting as
    // absent.
    EXPECT_THROW(json::optString(j, "i"), common::TypeError);
    EXPECT_THROW(json::optBool(j, "s"), common::TypeError);
    EXPECT_THROW(json::optStringList(j, "bad"), common::TypeError);
    EXPECT_THROW(json::requireString(Json::array(), "s"), common::TypeError);
}

TEST(JsonReaders, IntegersOutsideTheRangeOfA64BitNumberAreATypeError) {
    // "justOver" is 2^63, one above the largest qint64, and "unsigned" is the largest quint64:
    // both are whole numbers, yet neither fits. "nearMax" is written as a floating number but lies
    // below 2^63, about 9.223e18, so it is accepted.
    const Json j = common::parseJson(R"({"max": 9223372036854775807, "min": -9223372036854775808,
        "big": 1e19, "huge": 1e300, "tooLow": -9.3e18, "unsigned": 18446744073709551615,
        "justOver": 9223372036854775808, "nearMax": 9.2e18})");
    EXPECT_EQ(json::requireInt(j, "max"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(json::requireInt(j, "min"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(json::optInt(j, "nearMax"), qint64(9200000000000000000));
    for (const char* key : {"big", "huge", "tooLow", "unsigned", "justOver"}) {
        EXPECT_THROW(json::optInt(j, key), common::TypeError) << key;
        EXPECT_THROW(json::requireInt(j, key), common::TypeError) << key;
    }
}

TEST(JsonReaders, AListOfNumbersKeepsTheirIntegerParts) {
    // One bad element fails the whole list: in "texts" the 1 is fine but the "2" is not. "one"
    // fails because a bare number is not taken as a list of one.
    const Json j = common::parseJson(
        R"({"ids": [3, 7.9, -2.5], "empty": [], "nil": null, "texts": [1, "2"], "big": [1e19], "one": 4})");
    EXPECT_EQ(json::optIntList(j, "ids"), (QList<qint64>{3, 7, -2}));
    EXPECT_EQ(json::optIntList(j, "empty"), QList<qint64>{});
    EXPECT_EQ(json::optIntList(j, "nil"), std::nullopt);
    EXPECT_EQ(json::optIntList(j, "missing"), std::nullopt);
    for (const char* key : {"texts", "big", "one"}) EXPECT_THROW(json::optIntList(j, key), common::TypeError) << key;
}

TEST(JsonKeys, KeepTheOrderTheyArrivedIn) {
    // The keys are out of alphabetical order on purpose: a sorting map would give alpha, mid,
    // zeta.
    const Json j = common::parseJson(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    QStringList keys;
    for (const auto& [key, value] : j.items()) keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"zeta", "alpha", "mid"}));
}

namespace {

// `depth` lists (or maps under "a") one inside the other, around a zero.
QByteArray nested(int depth, bool maps = false) {
    QByteArray text;
    // A map level takes six characters, five to open and one to close, and the zero takes one
    // more, so the text never has to grow. nested(2, true) gives {"a":{"a":0}}, 13 characters;
    // lists need only two per level.
    text.reserve(depth * 6 + 1);
    for (int i = 0; i < depth; ++i) text += maps ? R"({"a":)" : "[";
    text += '0';
    for (int i = 0; i < depth; ++i) text += maps ? '}' : ']';
    return text;
}

}  // namespace

// The bound is inclusive: kMaxJsonDepth levels are read and one more is refused, for lists and
// maps alike. The rows of 100'000 check that far deeper texts end in the same error.
TEST(JsonReading, NestingDeeperThanTheBoundIsRefused) {
    const struct {
        int depth;
        bool maps;
        bool accepted;
    } cases[] = {
        {common::kMaxJsonDepth, false, true},
        {common::kMaxJsonDepth, true, true},
        {common::kMaxJsonDepth + 1, false, false},
        {common::kMaxJsonDepth + 1, true, false},
        {100'000, false, false},
        {100'000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << (c.maps ? " maps" : " lists"));
        const QByteArray text = nested(c.depth, c.maps);
        if (c.accepted) {
            const Json value = common::parseJson(text);
            // The generated text has no spaces and neither has dump(), so the two can be compared
            // byte for byte.
            EXPECT_EQ(QByteArray::fromStdString(value.dump()), text);  // read whole, as it came
            continue;
        }
        try {
            common::parseJson(text);
            ADD_FAILURE() << "read";
        } catch (const Json::parse_error& e) {
            // The type of the exception is shared with ordinary syntax errors, so only the id
            // shows that depth was the reason.
            EXPECT_EQ(e.id, common::kJsonTooDeepError) << e.what();
        }
    }
    // Within the bound, a broken text is still a parse error of its own kind.
    try {
        // Cutting off the last character leaves ten lists opened and nine closed.
        common::parseJson(nested(10).chopped(1));
        ADD_FAILURE() << "read";
    } catch (const Json::parse_error& e) {
        EXPECT_NE(e.id, common::kJsonTooDeepError);
    }
}

TEST(JsonReading, ADeepValueGoesWithoutRecursion) {
    // What the program builds itself may be deep; its end must not recurse.
    auto deep = std::make_unique<Json>(Json::array());
    Json* innermost = deep.get();
    // Each array gets exactly one element, so the pointer to the newest one stays valid while the
    // chain grows inwards from it.
    for (int i = 0; i < 100'000; ++i) innermost = &innermost->emplace_back(Json::array());
    deep.reset();  // would overflow the stack if it recursed
}
