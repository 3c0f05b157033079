/*
 * Points the chat and core clients at a scripted server and builds the JSON that server answers
 * with, so the calendar's own controllers run unchanged. SetUp first lets the base fixture prepare
 * the server, session and users, then fills the shared service locator: storage, tokens and
 * interceptors, then the chat data module, then the domain. Tests replace single replies with
 * server.on, drive the screens, and check what was sent through the request filters. The locator
 * and the host table are shared state, so the registration order matters.
 */
#pragma once

// The calendar screens on real "chatDio" and "coreDio" clients pointed at a
// fake server: the task screens' fixture, the chat application, the chat
// data and use cases registered as the program registers them (the chat
// cache in a temporary folder), and helpers that write meeting records.
#include <QTemporaryDir>

#include "common/detach.h"
#include "common/http/interceptors.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "presentation/account/main_app_router.h"
#include "presentation/calendar/calendar_controller.h"
#include "super_data/data_module.h"
#include "tasks_fixture.h"

namespace calendar_test {

using common::Json;
using tasks_test::waitFor;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// The leading /chat and /core are the prefixes SetUp adds to the fake server's address; change
// them together or the replies no longer match.
inline const QString kMeetings = QStringLiteral("/chat/api/meetings/");
inline const QString kUsers = QStringLiteral("/core/users/");
inline const QString kReadAll = QStringLiteral("/chat/api/conversations/read-all/");
inline const QString kMe = QStringLiteral("sso-me");
inline QString rsvpPath(const QString& id) { return kMeetings + id + QStringLiteral("/rsvp/"); }

// Converting to UTC first makes the text name an instant, whatever the local zone: 10:00 at +02:00
// becomes 08:00:00.000Z.
inline QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

// Trimming covers a missing last name: "Ana" and "" give "Ana", not "Ana" with a blank behind it.
inline Json userJson(const QString& ssoId, const QString& first, const QString& last = {}) {
    return Json{{"sso_id", ssoId.toStdString()},
                {"email", (ssoId + QStringLiteral("@example.test")).toStdString()},
                {"first_name", first.toStdString()},
                {"last_name", last.toStdString()},
                {"display_name", (first + u' ' + last).trimmed().toStdString()},
                {"photo", nullptr},
                {"is_active", true}};
}

// A meeting at local `start`; `fields` are laid over the defaults. The
// creator is someone else and the user's invitation has `response` (none:
// the user is not invited).
inline Json meetingJson(const QString& id, const QString& title, const QDateTime& start, int minutes = 30,
                        std::optional<const char*> response = "accepted", const Json& fields = Json::object()) {
    // Without a response the array stays empty but is still sent, so the meeting reads as one the
    // user is not invited to.
    Json invitations = Json::array();
    if (response)
        invitations.push_back(Json{{"id", (id + "-me").toStdString()},
                                   {"user", userJson(kMe, QStringLiteral("Ana"))},
                                   {"email", "me@example.test"},
                                   {"response", *response}});
    Json m{{"id", id.toStdString()},
           {"conversation_id", ("c-" + id).toStdString()},
           {"code", ("code-" + id).toStdString()},
           {"title", title.toStdString()},
           {"starts_at", iso(start).toStdString()},
           {"duration_minutes", minutes},
           {"repeat", "none"},
           {"created_by", userJson(QStringLiteral("sso-lee"), QStringLiteral("Lee"), QStringLiteral("Moran"))},
           {"invitations", invitations},
           {"unread_count", 0}};
    // The overlay is shallow: a given created_by replaces the whole default object, and an unknown
    // key is added.
    for (auto it = fields.begin(); it != fields.end(); ++it) m[it.key()] = it.value();
    return m;
}

class CalendarTest : public tasks_test::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        // The current hosts are copied and two of them changed, so the others keep the values they
        // had before.
        common::ApiHosts hosts = common::ApiUrl::hosts();
        hosts.chat = server.baseUrl() + QStringLiteral("chat/");
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        session->setApps(
            {{QStringLiteral("tms"), QStringLiteral("app-tms")}, {QStringLiteral("chat"), QStringLiteral("app-chat")}});
        auto& locator = common::ServiceLocator::instance();
        // One storage object backs both the registered secure storage and the token source, so the
        // organization id and the tokens are read from the same place.
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        testing_support::await(storage->write(QStringLiteral("organization_id"), QStringLiteral("7")));
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        testing_support::await(tokens->setTokens("acc-t", "ref-t"));
        locator.registerSingleton<common::SecureStorage>(storage, super_data::kPublicStorage);
        locator.registerSingleton<common::AuthSession>(session);
        locator.registerSingleton<common::HeadersInterceptor>(std::make_shared<common::HeadersInterceptor>());
        locator.registerSingleton<common::TokenRefresher>(std::make_shared<testing_support::FakeTokenRefresher>());
        locator.registerSingleton<common::AuthLocalSource>(tokens);
        // Awaited because the chat data has to be registered before the domain is set up on top of
        // it.
        testing_support::await(conversation_data::configureDependencies(locator, m_dir.filePath("chat")));
        conversation_domain::init(locator);
        users->currentUser.set(super_domain::CurrentUserEntity{
            .ssoId = kMe, .firstName = QStringLiteral("Ana"), .lastName = QStringLiteral("Petrescu")});
        setChatApplication(true);
        // The sheet's default start and the day words read the clock the calendar's today comes from.
        setNow(QDateTime::currentDateTime());
        // Every list answers empty unless a test says otherwise.
        server.on("GET", kMeetings, FakeReply::json(200, Json::array()));
        server.on("POST", kReadAll, FakeReply::empty(204));
    }
    // assignAll replaces the list, so a later call with false leaves the Tasks application alone
    // in it.
    void setChatApplication(bool present) {
        QList<super_domain::ApplicationEntity> apps;
        apps << super_domain::ApplicationEntity{7, "Tasks", "app-tms", common::ApplicationType::tms};
        if (present) apps << super_domain::ApplicationEntity{8, "Chat", "app-chat", common::ApplicationType::chat};
        users->applications.assignAll(apps);
    }

    // The meetings requests of the calendar (those with a range).
    QList<RecordedRequest> rangeRequests() const {
        // The calendar and the unread card ask the same path; the query item tells them apart, and
        // the method check leaves out creates.
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requestsTo(kMeetings))
            if (r.method == "GET" && r.query.hasQueryItem(QStringLiteral("from"))) out << r;
        return out;
    }
    QList<RecordedRequest> unreadRequests() const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requestsTo(kMeetings))
            if (r.method == "GET" && r.query.hasQueryItem(QStringLiteral("unread"))) out << r;
        return out;
    }

    // A member, so that the chat cache's folder outlives the test body.
    QTemporaryDir m_dir;
};

// Keeps the order and any duplicates of the entries.
inline QStringList titlesOf(const shared::CalendarEntries& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.title;
    return out;
}

}  // namespace calendar_test
