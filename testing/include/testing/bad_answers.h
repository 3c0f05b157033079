#pragma once

#include <QByteArray>
#include <QList>

#include "common/http/http_types.h"
#include "common/json.h"
#include "testing/fake_http_server.h"

namespace testing_support {

// Answers a service should never send, as a fake server gives them: each
// must come back to the program as a failure, never a crash or a stall.
struct BadAnswer {
    const char* name;
    FakeReply reply;
};

// A 200 with a JSON content type and `body` as it stands.
inline FakeReply jsonText(QByteArray body) {
    FakeReply reply = FakeReply::text(200, std::move(body));
    reply.contentType = "application/json";
    return reply;
}

// Lists nested `depth` deep: "[[[...]]]".
inline QByteArray nestedLists(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// A JSON map one byte longer than the clients' default limit of an answer.
inline QByteArray longerThanTheLimit() {
    QByteArray body(common::kDefaultMaxResponseBytes + 1, ' ');
    body[0] = '{';
    body[body.size() - 1] = '}';
    return body;
}

inline QList<BadAnswer> badAnswers() {
    return {{"100,000 nested lists", jsonText(nestedLists(100'000))},
            {"one byte longer than an answer may be", jsonText(longerThanTheLimit())}};
}

}  // namespace testing_support
