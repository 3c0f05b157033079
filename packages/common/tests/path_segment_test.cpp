/*
 * Checks that pathSegment turns any accepted value into exactly one segment of an address, and
 * that it throws for values no encoding could make harmless. Accepted values are also put through
 * HttpRequest::url(), to see that building the address neither decodes nor encodes them again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/http/http_types.h"
#include "common/http/path_segment.h"

TEST(PathSegment, EncodesEverythingThatCouldChangeThePath) {
    // Reserved characters and the percent sign are escaped, and other letters byte by byte in
    // UTF-8, so "é" becomes two escapes. "..." stays, as only one or two dots have a meaning in a
    // path.
    const struct {
        const char* value;
        const char* segment;
    } cases[] = {
        {"42", "42"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"../admin", "..%2Fadmin"},
        {"7/comments", "7%2Fcomments"},
        {"7?page=2", "7%3Fpage%3D2"},
        {"7#top", "7%23top"},
        {"50%", "50%25"},
        {"a b+c", "a%20b%2Bc"},
        {"...", "..."},
        {"é", "%C3%A9"},
        {"it's (ok)!*", "it's%20(ok)!*"},
        {"👍", "%F0%9F%91%8D"},
        {"a;b,c:d@e$f", "a%3Bb%2Cc%3Ad%40e%24f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString segment = common::pathSegment(QString::fromUtf8(c.value));
        EXPECT_EQ(segment, QString::fromLatin1(c.segment));

        // The segment stays one segment of the address the client builds.
        common::HttpRequest request;
        request.options.baseUrl = QStringLiteral("https://tms.quorvel.test/api/");
        request.path = QStringLiteral("tasks/tasks/") + segment + u'/';
        // FullyEncoded keeps %2F as it is; a decoded path would show it as a slash and hide the
        // difference.
        EXPECT_EQ(request.url().path(QUrl::FullyEncoded), QStringLiteral("/api/tasks/tasks/") + segment + u'/');
    }
}

// Dots need no escaping, so "." and ".." would be resolved away as path steps, and an empty value
// would leave no segment.
TEST(PathSegment, RefusesSegmentsThatNameAnotherResource) {
    for (const char* value : {"", ".", ".."}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(common::pathSegment(QString::fromLatin1(value)), std::invalid_argument);
    }
}
