/*
 * Answers the notification endpoints by matching method and path in turn, with a 404 for whatever
 * matches nothing. Organization settings are the one thing kept between requests, stored per user
 * id. Push token calls are acknowledged without storing anything, templates are built on the spot,
 * and notification pages come from notificationItemsPage() with the current time.
 */
#include "standin/notification_service.h"

#include <algorithm>

#include <QDateTime>

#include "standin/notification_items.h"
#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

FakeReply NotificationService::handle(const ServiceCall& call) {
    const QString& path = call.path;
    const RecordedRequest& request = call.request;
    // The user is read before any path is looked at, so every call must carry one, even for
    // endpoints that do not use the id.
    const qint64 userId = call.user->id;
    const QByteArray& m = request.method;
    if (path == QLatin1String("users/organization-settings/")) {
        // A user who has saved nothing gets an empty object, not an error.
        if (m == "GET") return FakeReply::json(200, m_settings.value(userId, Json::object()));
        if (m == "PUT") {
            // The whole body replaces the earlier settings; nothing is merged, so a key left out
            // of the PUT is gone from the next GET.
            m_settings.insert(userId, RequestFields(request).json());
            return FakeReply::json(200, m_settings.value(userId));
        }
    }
    // Registering and removing a token get the same empty object, and the token itself is not
    // read.
    if ((m == "POST" || m == "DELETE") &&
        (path == QLatin1String("users/firebase-token/") || path == QLatin1String("users/call-push-token/")))
        return FakeReply::json(200, Json::object());
    if (m == "GET" && path == QLatin1String("template/")) {
        // The chat application's templates: two share a category, one has no channels.
        const Json templates = Json::array({Json{{"id", 1},
                                                 {"name", "New messages"},
                                                 {"description", "A message in a conversation you are in"},
                                                 {"category", "chat_message"},
                                                 {"enabled", true},
                                                 {"channels_available", Json::array({"push", "email"})}},
                                            Json{{"id", 2},
                                                 {"name", "Mentions"},
                                                 {"description", "Someone mentions you"},
                                                 {"category", "chat_message"},
                                                 {"enabled", true},
                                                 {"channels_available", Json::array({"push", "sms"})}},
                                            Json{{"id", 3},
                                                 {"name", "Meeting reminders"},
                                                 {"description", ""},
                                                 {"category", "meeting_reminder"},
                                                 {"enabled", true},
                                                 {"channels_available", Json::array()}}});
        const QString page = RequestFields::query(request, "page");
        // All three templates fit on the first page, which is also what a request without a page
        // gets. Other pages are empty, with a count of 0 and no next page.
        const bool first = page.isEmpty() || page == QLatin1String("1");
        return FakeReply::json(
            200, Json{{"count", first ? 3 : 0}, {"next", nullptr}, {"results", first ? templates : Json::array()}});
    }
    if (m == "GET" && path == QLatin1String("notification/items/")) {
        // Only distributed notifications exist here, and only for the caller.
        const QString status = RequestFields::query(request, "status");
        // A missing, non-numeric or negative page becomes 1, so notificationItemsPage() never gets
        // a start below index 0.
        const int page = std::max(1, RequestFields::query(request, "page").toInt());
        // The status has to be exactly "distributed"; leaving it out also gives the empty page.
        if (status != QLatin1String("distributed"))
            return FakeReply::json(200, Json{{"count", 0}, {"next", nullptr}, {"results", Json::array()}});
        // The time is taken anew for each request, so the samples keep their ages while the
        // program runs.
        return FakeReply::json(200, notificationItemsPage(page, QDateTime::currentDateTime()));
    }
    return wire::fail(404, "Not found.");
}

}  // namespace standin
