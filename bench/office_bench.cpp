// The office builds its lobby on every reload (a second after each burst of
// presence changes): a workspace of 10 floors with 40 private offices each,
// 20 shared rooms, 500 members and 300 seated people must map in ≤ 2 ms.
// Every realtime frame passes the knock event reader: ≤ 20 µs a frame. The
// answers are decoded once, as the client does; frames are parsed JSON, as
// the realtime transport hands them over.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "office_data/lobby/lobby_mapper.h"
#include "office_data/repositories/office_repository_impl.h"
#include "testing/benchmark_main.h"

namespace {

using common::Json;

// Members, office owners, occupants, speakers and knockers all get their ids here, so records
// built separately refer to the same person by an equal string.
std::string sso(int i) { return "sso-" + std::to_string(i); }

// Ten floors of 40 offices plus the 20 shared rooms on the first make 420 rooms. Owners run from
// sso-0 to sso-399, so the last 100 of the 500 members own no office.
Json detail() {
    Json floors = Json::array();
    for (int f = 0; f < 10; ++f) {
        Json rooms = Json::array();
        if (f == 0)
            for (int r = 0; r < 20; ++r)
                rooms.push_back({{"id", "shared-" + std::to_string(r)},
                                 {"name", "Room " + std::to_string(r)},
                                 {"room_type", r == 0  ? "reception"
                                               : r < 3 ? "stage"
                                                       : "meeting"},
                                 {"position", 20 - r}});
        // Office positions start at 100, past the shared rooms' 20 down to 1. The shared rooms are
        // thus listed in the reverse of their positions.
        for (int o = 0; o < 40; ++o) {
            // Numbers run on across floors, which keeps the ids unique: floor 3, office 5 gives 3
            // * 40 + 5 = 125. Occupancy and knocks name offices by this number.
            const int owner = f * 40 + o;
            rooms.push_back({{"id", "office-" + std::to_string(owner)},
                             {"room_type", "private_office"},
                             {"owner_sso_id", sso(owner)},
                             {"door_mode", owner % 9 == 0 ? "dnd" : "knock"},
                             {"position", 100 + o}});
        }
        floors.push_back({{"id", "floor-" + std::to_string(f)},
                          {"name", f == 0 ? Json(nullptr) : Json("Floor " + std::to_string(f))},
                          {"is_default", f == 0},
                          {"position", f},
                          {"rooms", rooms}});
    }
    return {{"id", "off-1"}, {"name", "Headquarters"}, {"floors", floors}};
}

Json presence() {
    Json members = Json::array();
    // Multiples of 4 are offline in both fields, so `online` and `level` agree: 125 members
    // offline, 375 online.
    for (int i = 0; i < 500; ++i)
        members.push_back(
            {{"sso_id", sso(i)},
             {"user", {{"sso_id", sso(i)}, {"first_name", "First"}, {"last_name", "Last " + std::to_string(i)}}},
             {"online", i % 4 != 0},
             {"level", i % 4 == 0   ? "offline"
                       : i % 7 == 0 ? "idle"
                                    : "active"},
             {"dnd", i % 11 == 0}});
    // 300 seated: 200 in the shared rooms, 100 visiting private offices.
    Json occupancy = Json::object();
    // Both multipliers share no factor with their modulus, so nobody is seated twice and no office
    // gets two visitors. Seat 200 puts sso-100 (2600 % 500) in office-200 (1400 % 400); each
    // shared room gets ten people.
    for (int i = 0; i < 300; ++i) {
        const std::string room =
            i < 200 ? "shared-" + std::to_string(i % 20) : "office-" + std::to_string((i * 7) % 400);
        // The first access to a room creates a null value, which push_back turns into an array.
        occupancy[room].push_back({{"sso_id", sso((i * 13) % 500)}, {"in_call", true}});
    }
    Json stages = Json::object();
    // Stages 1 and 2 match the rooms that the floor data marks as "stage"; changing the types
    // there means changing this range. Listeners are sso-330 to 359 and sso-360 to 389, six hands
    // raised in each.
    for (int s = 1; s < 3; ++s) {
        Json listeners = Json::array();
        for (int l = 0; l < 30; ++l)
            listeners.push_back({{"sso_id", sso(300 + s * 30 + l)},
                                 {"hand_raised_at", l % 5 == 0 ? Json("2026-03-01T10:00:00Z") : Json(nullptr)}});
        stages["shared-" + std::to_string(s)] = {{"speakers", {sso(s), sso(s + 10)}}, {"listeners", listeners}};
    }
    Json calls = Json::object();
    for (int r = 0; r < 20; r += 2) calls["shared-" + std::to_string(r)] = "2026-03-01T09:30:00Z";
    return {{"members", members}, {"occupancy", occupancy}, {"stages", stages}, {"call_started_at", calls}};
}

Json knocks() {
    Json results = Json::array();
    // Knocks go to offices 0, 3, 6 up to 27, all on the first floor. The second one is for
    // office-3, which belongs to sso-3, the user the lobby is built for.
    for (int k = 0; k < 10; ++k)
        results.push_back({{"id", "knock-" + std::to_string(k)},
                           {"room_id", "office-" + std::to_string(k * 3)},
                           {"knocker", {{"sso_id", sso(450 + k)}, {"first_name", "Knocker"}}},
                           {"state", "waiting"},
                           {"direction", "incoming"}});
    return {{"results", results}};
}

void BM_LobbyBuild(benchmark::State& state) {
    const auto detailDto = office_data::OfficeDetailApiDto::fromJson(detail());
    const auto presenceDto = office_data::OfficePresenceApiDto::fromJson(presence());
    // The dereference needs `results` to be present, as it is in the JSON built above. The list is
    // held by value, so it outlives the temporary it came from.
    const auto knockDtos = *office_data::OfficeKnockListApiDto::fromJson(knocks()).results;
    // One map serves all iterations, and its size after the last one becomes the counter.
    office_data::KnockMap knockMap;
    for (auto _ : state) {
        // Constructing the mapper is part of the measured time, as is destroying it and the lobby.
        office_data::LobbyMapper mapper(knockMap, knockDtos, QStringLiteral("sso-3"), detailDto, presenceDto);
        auto lobby = mapper.lobby(std::nullopt);
        benchmark::DoNotOptimize(lobby);
    }
    state.counters["knocks_waiting"] = double(knockMap.size());
}
BENCHMARK(BM_LobbyBuild)->Unit(benchmark::kMicrosecond);

// The same with the three answers decoded from their JSON trees first.
void BM_LobbyBuildWithDecoding(benchmark::State& state) {
    // The trees are built outside the loop, so the difference from BM_LobbyBuild is the cost of
    // decoding them and freeing the results.
    const Json detailJson = detail();
    const Json presenceJson = presence();
    const Json knocksJson = knocks();
    office_data::KnockMap knockMap;
    for (auto _ : state) {
        const auto detailDto = office_data::OfficeDetailApiDto::fromJson(detailJson);
        const auto presenceDto = office_data::OfficePresenceApiDto::fromJson(presenceJson);
        const auto knockDtos = *office_data::OfficeKnockListApiDto::fromJson(knocksJson).results;
        office_data::LobbyMapper mapper(knockMap, knockDtos, QStringLiteral("sso-3"), detailDto, presenceDto);
        auto lobby = mapper.lobby(std::nullopt);
        benchmark::DoNotOptimize(lobby);
    }
}
BENCHMARK(BM_LobbyBuildWithDecoding)->Unit(benchmark::kMicrosecond);

void BM_ParseKnockEvent(benchmark::State& state) {
    const office_data::OfficeRepositoryImpl repository(nullptr);
    // Three shapes of frame: a knock nested under `data.knock`, an update with its fields directly
    // in `data`, and an event that is no knock at all.
    const Json frames[] = {
        {{"event", "room.knock"},
         {"data",
          {{"knock",
            {{"id", "knock-1"},
             {"room_id", "office-7"},
             {"state", "waiting"},
             {"direction", "incoming"},
             {"knocker",
              {{"sso_id", "sso-9"},
               {"first_name", "Ana"},
               {"last_name", "Petrescu"},
               {"photo", {{"url", "https://p/9"}}}}}}}}}},
        {{"event", "room.knock.updated"},
         {"data", {{"id", "knock-1"}, {"room_id", "office-7"}, {"state", "admitted"}}}},
        {{"event", "presence.changed"}, {"data", {{"sso_id", "sso-9"}}}},
    };
    // The index is not checked: a new Arg needs a frame at that place in the array.
    const Json& frame = frames[state.range(0)];
    for (auto _ : state) {
        auto event = repository.parseKnockEvent(frame);
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(BM_ParseKnockEvent)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
