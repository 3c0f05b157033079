/*
 * Checks how a request's JSON body is read: the constructor parses it and refuses a body that is
 * not an object, and typed getters then return a field's value, nothing for a missing or null one,
 * or throw common::TypeError for another type. The tests build their requests with withBody and
 * turn a throwing read into its message with typeErrorOf, so refusals can sit in tables and be
 * compared as text.
 */
#include <gtest/gtest.h>

#include "standin/request_fields.h"

using common::Json;
using standin::RequestFields;
using testing_support::RecordedRequest;

namespace {

RecordedRequest withBody(const QByteArray& body) {
    RecordedRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/chat/api/x/");
    request.body = body;
    return request;
}

// The message of the type error that reading threw, or "" when it threw none.
template <class Read>
std::string typeErrorOf(Read read) {
    // Only the type error is caught; another exception passes through and fails the test.
    try {
        read();
    } catch (const common::TypeError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(RequestFieldsTest, OptionalFieldsReadAsNoneWhenMissingOrNullAndRefuseAnotherType) {
    const RequestFields body(withBody(R"({"name":"Crew","count":3,"ratio":2.9,"private":true,"ids":["a","b"],
        "poll":{"question":"Q"},"gone":null,"items":[1,"x"]})"));
    EXPECT_EQ(body.text("name"), QStringLiteral("Crew"));
    EXPECT_EQ(body.integer("count"), 3);
    // The fraction is cut off, not rounded: 2.9 reads as 2, where rounding would give 3.
    EXPECT_EQ(body.integer("ratio"), 2);
    EXPECT_EQ(body.flag("private"), true);
    EXPECT_EQ(body.texts("ids"), QStringList({"a", "b"}));
    EXPECT_EQ(body.object("poll")->text("question"), QStringLiteral("Q"));
    EXPECT_EQ(body.list("items")->size(), 2u);
    // "gone" stands in the body as null and "missing" is not there at all; both must read alike.
    for (const char* none : {"gone", "missing"}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(body.has(none));
        EXPECT_FALSE(body.text(none));
        EXPECT_FALSE(body.integer(none));
        EXPECT_FALSE(body.flag(none));
        EXPECT_FALSE(body.texts(none));
        EXPECT_FALSE(body.object(none));
        EXPECT_FALSE(body.list(none));
        EXPECT_EQ(body.text(none, QStringLiteral("text")), QStringLiteral("text"));
        EXPECT_EQ(body.integer(none, 30), 30);
        EXPECT_TRUE(body.flag(none, true));
        EXPECT_TRUE(body.value(none).is_null());
    }

    // Each read is kept as a function so that it throws inside typeErrorOf, not while the table is
    // built. The flag row passes a fallback too: a fallback covers an absent value, never one of
    // the wrong type.
    const struct {
        const char* name;
        std::function<void()> read;
        const char* error;
    } wrong[] = {
        {"a number as text", [&] { body.text("count"); }, R"("count" should be a text but is number)"},
        {"a text as number", [&] { body.integer("name"); }, R"("name" should be a number but is text)"},
        {"a text as flag", [&] { body.flag("name", false); }, R"("name" should be a bool but is text)"},
        {"a list of mixed values as texts", [&] { body.texts("items"); }, R"("items" should be a list of texts)"},
        {"a text as list", [&] { body.list("name"); }, R"("name" should be a list but is text)"},
        {"a list as object", [&] { body.object("ids"); }, R"("ids" should be a map but is list)"},
        {"a required text that is missing", [&] { body.requiredText("gone"); }, R"("gone" should be a text)"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.name);
        // A read that threw nothing gives "", in which no expected message is found, so it fails
        // here as well.
        EXPECT_NE(typeErrorOf(c.read).find(c.error), std::string::npos) << typeErrorOf(c.read);
    }
}

TEST(RequestFieldsTest, ABodyIsAnObjectOrNothing) {
    // An empty body and bare whitespace count as no fields, while the literal null below is
    // refused.
    EXPECT_TRUE(RequestFields(withBody("")).json().empty());
    EXPECT_TRUE(RequestFields(withBody("  \n")).json().empty());
    const struct {
        const char* body;
        const char* error;
    } refused[] = {
        {"[]", "the body should be a map but is list"},
        {"\"text\"", "the body should be a map but is text"},
        {"7", "the body should be a map but is number"},
        {"null", "the body should be a map but is none"},
        {"{\"a\":", "the body is not JSON"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.body);
        // Building the object must throw by itself, before a field is asked for.
        const std::string error = typeErrorOf([&] { RequestFields{withBody(c.body)}; });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
