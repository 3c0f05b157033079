#pragma once

#include <QList>
#include <QString>

#include "standin/directory.h"
#include "testing/fake_http_server.h"

namespace standin {

// A request as StandinServices hands it to a service, past the check its
// mount asks for: the path after the service's first segment ("api/calls/"
// of "/chat/api/calls/"), the request, and who sent it.
struct ServiceCall {
    QString path;
    const testing_support::RecordedRequest& request;
    // The signed-in caller; null on an open route.
    const User* user = nullptr;
    // The organisation of the caller's application token; 0 where the route
    // needs none.
    qint64 organizationId = 0;
    // Every user the stand-in knows.
    const QList<User>& users;
};

}  // namespace standin
