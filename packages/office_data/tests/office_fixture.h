/*
 * Supplies test data and wiring for the office tests. The builders produce JSON in the chat
 * service's shape, and an OfficeScenario gathers it for one office. From there it takes one of two
 * paths: OfficeScenario::lobby() parses and maps it directly, or OfficeFixture::serve() puts it
 * behind a fake HTTP server that the real use cases then call.
 */
#pragma once

#include <memory>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "office_data/di/office_data_module.h"
#include "office_data/lobby/lobby_mapper.h"
#include "office_domain/usecases/office_use_cases.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using common::Json;

// Builders of what the chat service says about an office.
namespace office_json {

inline Json room(const char* id, const char* type, Json extra = Json::object()) {
    Json r{{"id", id}, {"room_type", type}};
    // Extras are written last, so they replace a key set above as well as add new ones.
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

inline Json privateOffice(const char* id, const char* owner, Json extra = Json::object()) {
    // Written into the extras, which room() merges, so `owner` wins over an owner already in them.
    // The parameter is a copy; the caller's object stays as it was.
    extra["owner_sso_id"] = owner;
    return room(id, "private_office", std::move(extra));
}

inline Json floor(const char* id, Json rooms, Json extra = Json::object()) {
    Json f{{"id", id}, {"rooms", std::move(rooms)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
    return f;
}

inline Json member(const char* ssoId, const char* name, Json extra = Json::object()) {
    Json m{{"sso_id", ssoId}, {"user", {{"sso_id", ssoId}, {"display_name", name}}}, {"online", true}};
    // Merging is by top-level key: {"online", false} replaces the default, and a "user" in the
    // extras would replace the whole nested object.
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

inline Json seated(std::initializer_list<const char*> ssoIds) {
    Json list = Json::array();
    for (const char* id : ssoIds) list.push_back({{"sso_id", id}});
    return list;
}

}  // namespace office_json

// One office: detail, presence and knocks as the server writes them.
struct OfficeScenario {
    // Matches the owner "me" that the tests give to the user's own office.
    QString own = QStringLiteral("me");
    Json detail = Json{{"id", "off-1"}, {"name", "HQ"}, {"floors", Json::array()}};
    Json presence = Json{{"members", Json::array()}, {"occupancy", Json::object()}};
    Json knocks = Json::array();

    // The lobby of the wanted floor; the knock map the build left behind goes to `knockMap`.
    office_domain::OfficeLobbyEntity lobby(std::optional<QString> floorId = std::nullopt,
                                           office_data::KnockMap* knockMap = nullptr) const {
        const auto detailDto = office_data::OfficeDetailApiDto::fromJson(detail);
        const auto presenceDto = office_data::OfficePresenceApiDto::fromJson(presence);
        // The list is wrapped as the server sends it. The "results" key is written even for an
        // empty list, because the optional is dereferenced below.
        const auto knockDtos = office_data::OfficeKnockListApiDto::fromJson(Json{{"results", knocks}});
        office_data::KnockMap local;
        // The mapper writes into the map it is given, so a caller that passes none still needs one
        // here, and it has to outlive the mapper.
        office_data::LobbyMapper mapper(knockMap ? *knockMap : local, *knockDtos.results, own, detailDto, presenceDto);
        return mapper.lobby(floorId);
    }
};

// The office use cases as start-up wires them (initOfficeDi), their client
// "officeDio" pointed at a fake chat service, with stored tokens and a
// session holding the "chat" application.
struct OfficeFixture {
    OfficeFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.chat = server.baseUrl() + QStringLiteral("chat/");
        // The hosts are set through a static call and thus shared by the whole process. Each
        // fixture sets them anew, pointing at its own server.
        common::ApiUrl::setHosts(hosts);
        // Has to precede the two lookups below: the locator starts out empty, and this registers
        // what they resolve.
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
        locator.get<common::AuthSession>()->setApps(
            {{QStringLiteral("crm"), QStringLiteral("app-crm")}, {QStringLiteral("chat"), QStringLiteral("app-chat")}});
        office_data::initOfficeDi(locator);
    }

    // Serves the scenario as the chat service would, for office "off-1".
    void serve(const OfficeScenario& scenario, Json offices = Json::array({{{"id", "off-1"}, {"name", "HQ"}}})) {
        using testing_support::FakeReply;
        // The user's id comes from the scenario, so `own` decides which office the loaded lobby
        // treats as mine.
        server.on("GET", "/chat/api/me/", FakeReply::json(200, {{"user", {{"sso_id", scenario.own.toStdString()}}}}));
        server.on("GET", "/chat/api/offices/", FakeReply::json(200, {{"results", offices}}));
        // The routes are fixed to "off-1"; a test that uses another office adds its routes itself.
        // Registering a path again after serve() replaces its reply, which is how tests inject
        // failures and delays.
        server.on("GET", "/chat/api/offices/off-1/", FakeReply::json(200, scenario.detail));
        server.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(200, scenario.presence));
        server.on("GET", "/chat/api/offices/off-1/knocks/", FakeReply::json(200, {{"results", scenario.knocks}}));
    }

    template <class UseCase>
    std::shared_ptr<UseCase> useCase() {
        return locator.get<UseCase>();
    }

    template <class T>
    static T await(QCoro::Task<T>&& task) {
        return testing_support::await(std::move(task));
    }

    // Members are destroyed in reverse order, so the server outlives the locator and the clients
    // it holds.
    testing_support::FakeHttpServer server;
    common::ServiceLocator locator;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
};
