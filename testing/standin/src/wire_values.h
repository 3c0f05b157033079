#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "common/json.h"
#include "testing/fake_http_server.h"

// The JSON values the stand-in's services write, shared by their files.
namespace standin::wire {

inline common::Json text(const QString& s) { return s.toStdString(); }

// A moment in UTC as ISO-8601 text; null for none.
inline common::Json isoTime(const std::optional<QDateTime>& moment) {
    return moment ? common::Json(moment->toUTC().toString(Qt::ISODate).toStdString()) : common::Json(nullptr);
}

// An error answer {"detail": …}.
inline testing_support::FakeReply fail(int status, const char* detail) {
    return testing_support::FakeReply::json(status, common::Json{{"detail", detail}});
}

// The answer to a request without a valid access token.
inline testing_support::FakeReply notSignedIn() {
    return testing_support::FakeReply::json(
        401, common::Json{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}});
}

}  // namespace standin::wire
