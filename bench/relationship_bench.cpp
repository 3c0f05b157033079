// The relationship manager's data:
// - a 200 MiB picture uploaded through "media_dio" to the stand-in services
//   running as a process of their own: the file is streamed from disk, so
//   this process's resident memory grows by far less than the picture
//   (aim: < 16 MiB);
// - a page of 100 reminders with repeating rules read and mapped to entities
//   (aim: ≤ 1 ms);
// - a page of 100 full contacts read and mapped to entities, beside a bare
//   nlohmann::json::parse of the same text (aim: ≤ 2× the parse);
// - 10,000 server contacts merged with 2,000 device contacts by phone (aim:
//   ≤ 20 ms);
// - the stored contacts' stream over 10,000 contacts in three groups each:
//   from a write to the mapped list reaching its listener (aim: ≤ 100 ms),
//   links and counts read in batches;
// - 500 groups with 2,000 sub-groups stored by one sync, in one transaction
//   that the group stream sees once (aim: ≤ 100 ms);
// - a sync of 10,000 notifications from a loopback service: fetched, read,
//   mapped and stored in one transaction, until the user's notification
//   stream has them, in one emission (aim: ≤ 150 ms);
// - the 50 built-in templates of an asset seeded into an empty store and
//   read back by the first template list (aim: ≤ 10 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/json.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "data/data_module.h"
#include "data/modules/contacts/local/contact_local_source.h"
#include "data/modules/contacts/mappers/contact_box_mappers.h"
#include "data/modules/contacts/mappers/contact_mappers.h"
#include "data/modules/groups/local/group_local_source.h"
#include "data/modules/media/repositories/media_repository_impl.h"
#include "data/modules/notifications/repositories/notification_repository_impl.h"
#include "data/modules/reminders/dto/reminder_api_dto.h"
#include "data/modules/templates/repositories/templates_repository_impl.h"
#include "data/modules/user_settings/repositories/user_settings_repository_impl.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/notifications/usecases/notification_use_cases.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

namespace {

using common::Json;
using testing_support::await;

constexpr qint64 kMiB = 1024 * 1024;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKiB(const char* field) {
    // Returns -1 when the file cannot be opened or the field is absent, so a caller that subtracts
    // two readings has to expect it.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The colon belongs to the prefix, so that a field whose name merely begins with `field` does
    // not match. A line "VmHWM:  20480 kB" then loses its prefix and blanks, and the part before
    // the next space gives 20480.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak of resident memory anew at the current size.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // When the file cannot be opened the old peak stays, and a growth computed from VmHWM then
    // includes whatever the process reached earlier.
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The stand-in services in a process of their own, with the sample user
// signed in and the "networking" application's token in the session.
struct StandinProcess {
    // The order matters: the process has to write its addresses before the hosts can be set, the
    // sign-in needs the hosts, and the profile request needs the access token of the sign-in. When
    // a step throws, the destructor below does not run; QProcess's own destructor then ends the
    // process.
    StandinProcess() {
        // The directory is new and empty, so the file's appearance can only mean that the process
        // just started has written it.
        const QString hostsFile = dir.filePath(QStringLiteral("hosts.json"));
        process.setProgram(QStringLiteral(QUORVEL_STANDIN_PROGRAM));
        process.setArguments(
            {QStringLiteral("0"), QStringLiteral("--hosts-file"), hostsFile, QStringLiteral("--quiet")});
        // The child's error output goes straight to this process's own, so that a failed start can
        // be read in the console.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        testing_support::processEventsUntil([&] { return QFile::exists(hostsFile); }, std::chrono::seconds(20));
        QFile file(hostsFile);
        // This also catches the wait above running out after 20 s, since the file is then still
        // missing.
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the stand-in did not start");
        const Json hosts = common::parseJson(file.readAll());
        // Starts from the defaults, so the hosts other than these two keep their usual values.
        common::ApiHosts h = common::ApiHosts::defaults();
        h.core = QString::fromStdString(hosts["core"].get<std::string>());
        h.relationship = QString::fromStdString(hosts["relationship"].get<std::string>());
        common::ApiUrl::setHosts(h);

        // A client made with the core host alone and none of `parts`, which are filled only at the
        // end. That is why the profile request below carries its Authorization header by hand.
        auto plain = common::HttpClient::create({h.core});
        const auto signedIn = await(plain->post(
            QStringLiteral("authorization/token/"),
            Json{{"username", "demo@quorvel.test"}, {"password", "quorvel-demo"}, {"domain_name", "northwind"}}));
        const QString access = QString::fromStdString(signedIn.data["access"].get<std::string>());
        await(tokens->setTokens(access, QString::fromStdString(signedIn.data["refresh"].get<std::string>())));
        common::HttpRequest profile;
        profile.method = QStringLiteral("POST");
        profile.path = QStringLiteral("users/login/user/");
        profile.body = Json{{"domain_name", "northwind"}};
        profile.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + access);
        const auto answer = await(plain->fetch(profile));
        // Each pinned application becomes a pair of its instance type and its token.
        QList<common::App> apps;
        for (const Json& app : answer.data["pinned_applications"])
            apps.push_back({QString::fromStdString(app["instance_type"]["type"].get<std::string>()),
                            QString::fromStdString(app["token"].get<std::string>())});
        session->setApps(apps);
        // Tokens and session go in as shared pointers, so clients made from `parts` use the same
        // objects that were filled above.
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
    }
    ~StandinProcess() {
        // Asks the process to end and gives it 5 s; if it still runs then, QProcess's destructor
        // kills it.
        process.terminate();
        process.waitForFinished(5000);
    }

    // Declared first and so destroyed last: the directory is removed only after the process that
    // wrote into it has gone.
    QTemporaryDir dir;
    QProcess process;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    std::shared_ptr<common::AuthLocalSource> tokens =
        std::make_shared<common::AuthLocalSourceImpl>(std::make_shared<common::InMemorySecureStorage>());
    super_data::ClientParts parts;
};

void BM_UploadALargePictureToTheStandin(benchmark::State& state) {
    StandinProcess standin;
    // Two clients: the first is built from all the parts, session and tokens included, while the
    // second, for the upload itself, gets only the headers interceptor.
    data::MediaRepositoryImpl media(
        std::make_shared<data::MediaApiService>(data::DataModule::getDio(standin.parts)),
        std::make_shared<data::UnAuthMediaApiService>(data::DataModule::geMediaDio(standin.parts.headers)));
    // An upload takes two requests: the first makes the attachment and answers with an upload
    // address, the second sends the file there. A failure of either throws, so a broken upload
    // cannot pass for a fast one. The long limit leaves room for the large file on a busy machine.
    const auto upload = [&](const QString& path) {
        const auto made = await(media.uploadPhoto(QStringLiteral("image.png")));
        if (made.isLeft()) throw std::runtime_error("the attachment was not made");
        const auto sent = await(media.loadMedia(*made.right().uploadUrl, path), std::chrono::minutes(5));
        if (sent.isLeft()) throw std::runtime_error("the upload failed: " + sent.left()->toString().toStdString());
    };
    // A small upload first, so that what every request loads once is loaded.
    QFile small(standin.dir.filePath(QStringLiteral("small.png")));
    small.open(QIODevice::WriteOnly);
    small.write(QByteArray(4096, 's'));
    small.close();
    upload(small.fileName());

    QFile picture(standin.dir.filePath(QStringLiteral("large.png")));
    picture.open(QIODevice::WriteOnly);
    // The picture is written from one block of 1 MiB, 200 times over, so that making it does not
    // put 200 MiB into this process's memory before the measurement.
    const QByteArray block(kMiB, 'p');
    for (int i = 0; i < 200; ++i) picture.write(block);
    picture.close();

    qint64 growthKiB = 0;
    for (auto _ : state) {
        // The current size is read first, then the peak is started anew, and the peak is read
        // after the upload. Taking the peak rather than the final size also catches buffers
        // already freed by then. With 40,960 KiB before and a peak of 46,080 KiB the growth is
        // 5,120 KiB, reported as 5 MiB.
        const qint64 before = statusKiB("VmRSS");
        resetPeak();
        upload(picture.fileName());
        growthKiB = statusKiB("VmHWM") - before;
    }
    state.counters["picture_MiB"] = double(picture.size()) / kMiB;
    state.counters["rss_growth_MiB"] = double(growthKiB) / 1024;
}

Json reminderPageJson(int count) {
    // Made an array explicitly, so that a count of 0 gives an empty list and not null. The rules
    // vary with i to take the mapper through different cases: i = 1 gives WEEKLY, interval 2, on
    // MO and TH; i = 2 gives MONTHLY, interval 3, with a null BYDAY.
    Json results = Json::array();
    for (int i = 0; i < count; ++i)
        results.push_back(Json{{"id", 1000 + i},
                               {"datetime_start", "2024-03-06T09:00:00.000Z"},
                               {"datetime_end", nullptr},
                               {"repetition_rule",
                                {{"FREQ", i % 2 ? "WEEKLY" : "MONTHLY"},
                                 {"UNTIL", "2030-03-06T09:00:00.000Z"},
                                 {"INTERVAL", 1 + i % 3},
                                 {"BYDAY", i % 2 ? Json{"MO", "TH"} : Json(nullptr)}}},
                               {"name", "Catch up"},
                               {"message", "Ask how the move went and whether the new studio is open"},
                               {"status", "active"},
                               {"contact", 100 + i},
                               {"parent_reminder", nullptr}});
    return Json{{"count", count}, {"next", nullptr}, {"previous", nullptr}, {"results", results}};
}

void BM_ReadAndMapAHundredReminders(benchmark::State& state) {
    // The text is built once outside the loop, so that only reading and mapping are timed.
    const QByteArray body = QByteArray::fromStdString(reminderPageJson(100).dump());
    for (auto _ : state) {
        // Two steps are timed together: the text becomes a DTO, then each of its records an
        // entity. `results` is optional in the DTO and is read unchecked, which holds because the
        // page above always has the list.
        const auto page = data::ResponseReminderApiDto::fromJson(common::parseJson(body));
        QList<domain::ReminderEntity> reminders;
        reminders.reserve(page.results->size());
        for (const auto& record : *page.results) reminders.append(data::ApiReminderExtension::apiToEntity(record));
        // Keeps the compiler from dropping the list, and the work behind it, as unused.
        benchmark::DoNotOptimize(reminders);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

Json contactPageJson(int count) {
    // Each contact fills nearly every field and carries one or more of each nested record, so that
    // the mapper has its full work to do.
    Json results = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // In the nested lists the outermost braces make the array and the next ones its object;
        // with one pair fewer, "addresses" would become a plain object. The values differ in form
        // on purpose of coverage: the contact's phone is a text and the lead's a number too large
        // for 32 bits, and the interaction's time has a space where the other times have a T.
        results.push_back(Json{
            {"id", 100 + i},
            {"user", "1"},
            {"photo",
             {{"id", 40 + i},
              {"file", "https://media.test/p/" + n + ".png"},
              {"file_name", "image.png"},
              {"upload_url", nullptr}}},
            {"family_notes", "Two children"},
            {"general_notes", "Prefers calls in the morning, met at the design fair"},
            {"birthday", "1988-04-12"},
            {"linkedin", "https://www.linkedin.com/in/person-" + n},
            {"website", "https://person" + n + ".test"},
            {"organization", "Studio Nord"},
            {"job_title", "Art director"},
            {"email", "person" + n + "@example.test"},
            {"phone", "+4072155" + std::to_string(10000 + i)},
            {"first_name", "First" + n},
            {"last_name", "Last" + n},
            {"full_name", "First" + n + " Last" + n},
            {"addresses",
             {{{"id", 900 + i},
               {"address_type", "work"},
               {"street", "Calea Victoriei 12"},
               {"country", "Romania"},
               {"state", "Bucharest"},
               {"city", "Bucharest"},
               {"zip_code", "010061"},
               {"contact", 100 + i}}}},
            {"reminders",
             {{{"id", i},
               {"datetime_start", "2024-03-06T09:00:00.000Z"},
               {"repetition_rule",
                {{"FREQ", "WEEKLY"}, {"UNTIL", "2030-03-06T09:00:00.000Z"}, {"INTERVAL", 1}, {"BYDAY", {"MO", "TH"}}}},
               {"name", "Catch up"},
               {"message", nullptr},
               {"status", "active"},
               {"contact", 100 + i},
               {"parent_reminder", nullptr}}}},
            {"interactions",
             {{{"id", i},
               {"contact", 100 + i},
               {"interaction_type", "call"},
               {"interaction_type_display", "Call"},
               {"datetime", "2024-03-05 12:07:09.120Z"},
               {"message", "Talked about the launch"},
               {"date_option", nullptr}}}},
            {"tags", {{{"id", 1}, {"name", "vip"}}, {{"id", 2}, {"name", "design"}}}},
            {"groups",
             {{{"id", 20},
               {"title", "Friends"},
               {"contacts_count", 12},
               {"parent", 0},
               {"is_public", false},
               {"user", "1"},
               {"contacts", {100, 101, 102}}}}},
            {"created_at", "2024-01-02T03:04:05.000Z"},
            {"crm_contact_id", 7000 + i},
            {"lead_ids", {501}},
            {"leads",
             {{{"id", 501},
               {"name", "Rebrand"},
               {"owner", "Ana"},
               {"phone", 40721555014LL},
               {"opportunities",
                {{{"id", 601}, {"name", "Brand"}, {"owner", "Ana"}, {"product", "Design"}, {"price", "12000 EUR"}}}}}}},
            {"opportunity_ids", {601, 602}},
            {"last_synced_at", "2024-03-05T08:00:00.000Z"},
            {"lead", 501}});
    }
    return Json{{"id", nullptr}, {"count", count}, {"next", nullptr}, {"results", results}};
}

void BM_BareParseOfAHundredContacts(benchmark::State& state) {
    // The same page as in the benchmark below, so that the two times can be divided by each other.
    // Here the parse ends in a generic JSON value, without DTOs or entities.
    const std::string body = contactPageJson(100).dump();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_ReadAndMapAHundredContacts(benchmark::State& state) {
    const QByteArray body = QByteArray::fromStdString(contactPageJson(100).dump());
    for (auto _ : state) {
        const auto page = data::ResponseApiContactsExtension::apiToEntity(
            data::ResponseContactsApiDto::fromJson(common::parseJson(body)));
        // Checks the count in each iteration, since a mapper that dropped contacts would otherwise
        // look faster.
        if (page.contacts.size() != 100) state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(page);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

domain::ContactEntity contactWithPhone(qint64 id, QString phone) {
    // An empty `phone` stands for a contact without a number. The device contacts below all pass
    // id 0, so they can be told apart only by their phones and not by id or name.
    domain::ContactEntity c;
    c.id = id;
    c.firstName = QStringLiteral("First %1").arg(id);
    c.lastName = QStringLiteral("Last");
    c.phone = std::move(phone);
    c.email = QStringLiteral("p%1@example.test").arg(id);
    return c;
}

void BM_MergeServerAndDeviceContacts(benchmark::State& state) {
    // Numbers are padded to six digits, so i = 123 gives +40721000123 on both sides and equal
    // numbers are equal texts. Every fiftieth server contact, 200 in all, has an empty phone. The
    // device counts in tens up to 19,990: its first 1,000 numbers lie in the server's range, and
    // 800 of them are found there, as the multiples of 50 have no phone on the server.
    QList<domain::ContactEntity> server;
    QList<domain::ContactEntity> device;
    for (int i = 0; i < 10'000; ++i)
        server << contactWithPhone(
            i + 1, i % 50 == 0 ? QString() : QStringLiteral("+40721%1").arg(i, 6, 10, QLatin1Char('0')));
    // Half of the device's numbers are the server's too.
    for (int i = 0; i < 2'000; ++i)
        device << contactWithPhone(0, QStringLiteral("+40721%1").arg(i * 10, 6, 10, QLatin1Char('0')));
    for (auto _ : state) {
        const auto merged = domain::mergeByPhone(server, device);
        // A result shorter than the server's list would mean that server contacts were lost; the
        // exact number of merged ones is not checked.
        if (merged.size() < 10'000) state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(merged);
    }
}

// A new, empty store in a directory of its own, with the local sources over it. The order of the
// members matters: the store is opened inside `dir`, and the sources take `db`. They are destroyed
// in reverse, so the directory goes last.
struct StoreBench {
    QTemporaryDir dir;
    std::shared_ptr<store::Store> db =
        await(data::DataModule::asyncCreateStore(dir.filePath(data::kNetworkingAppStoreName)));
    data::ContactLocalSourceImpl contacts{db, {}};
    data::GroupLocalSourceImpl groups{db};
};

void BM_StreamOfTenThousandContactsInGroups(benchmark::State& state) {
    StoreBench f;
    QList<domain::GroupEntity> groups;
    for (int g = 1; g <= 30; ++g) {
        domain::GroupEntity group;
        group.id = g;
        group.title = QStringLiteral("Group %1").arg(g);
        groups << group;
    }
    // The groups are stored first, so that those the contacts name below are already there.
    await(f.groups.insertGroups(groups));
    QList<domain::ContactEntity> many;
    for (int i = 0; i < 10'000; ++i) {
        domain::ContactEntity c = contactWithPhone(i + 1, QStringLiteral("+40721%1").arg(i, 6, 10, QLatin1Char('0')));
        // The offsets 0, 7 and 13 never meet modulo 30, so each contact is in three different
        // groups: i = 25 takes the indexes 25, 2 and 8. That spreads the 30,000 links evenly,
        // about 1,000 to a group.
        c.groups = QList<domain::GroupEntity>{groups[i % 30], groups[(i + 7) % 30], groups[(i + 13) % 30]};
        many << c;
    }
    // Fills the store directly, in one transaction, instead of through the contact source. `many`
    // is captured by reference, which holds because await returns only after the write is done.
    await(f.db->write([&many](store::Transaction& tx) {
        for (const auto& c : many) {
            data::ContactBox row = data::EntityToDbContactExtension::entityToBox(c);
            tx.put(data::contactBoxSchema(), row);
        }
    }));
    int lists = 0;
    qsizetype lastSize = 0;
    // Subscribes only after the store is filled, so the first list can already be the full one.
    // `lists` is what the waits look at, and `lastSize` serves the check at the end.
    auto subscription = f.contacts.streamContacts().listen([&](const QList<domain::ContactEntity>& list) {
        ++lists;
        lastSize = list.size();
    });
    // Waits for the first list before the loop, so that the opening read of the stream is not
    // taken for the answer to a timed write.
    testing_support::processEventsUntil([&] { return lists > 0; }, std::chrono::seconds(30));
    for (auto _ : state) {
        // Read before the write, because the new list may arrive while await is still running
        // events; read afterwards, the wait could miss it and run to its limit.
        const int before = lists;
        // Writes a contact that is already stored, under the same id, so the stream has a change
        // to report while the list stays at 10,000, as the check below expects.
        await(f.contacts.insertContacts({many.first()}));
        testing_support::processEventsUntil([&] { return lists > before; }, std::chrono::seconds(30));
    }
    if (lastSize != 10'000) state.SkipWithError("wrong result");
}

void BM_SyncFiveHundredGroupsWithSubgroups(benchmark::State& state) {
    QList<domain::GroupEntity> groups;
    // One counter numbers groups and sub-groups together, so no id occurs twice: the first group
    // is 1 with sub-groups 2 to 5, the second is 6, and 2,500 ids are used in all.
    qint64 id = 1;
    for (int g = 0; g < 500; ++g) {
        domain::GroupEntity group;
        group.id = id++;
        group.userId = QStringLiteral("1");
        group.title = QStringLiteral("Group %1").arg(g);
        QList<domain::GroupEntity> subgroups;
        for (int s = 0; s < 4; ++s) {
            domain::GroupEntity sub;
            sub.id = id++;
            // The link goes both ways: the sub-group names its parent's id, and the parent carries
            // the sub-group in its own list.
            sub.parent = *group.id;
            sub.title = QStringLiteral("Sub %1").arg(s);
            subgroups << sub;
        }
        group.subgroups = subgroups;
        groups << group;
    }
    // Lives outside the loop because the counter after it reads it; it is set to 0 in each
    // iteration, so the counter shows the last sync.
    int emissions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets an empty store, so that each sync inserts its groups anew instead of
        // writing over those of the previous one.
        StoreBench f;
        emissions = 0;
        auto subscription =
            f.groups.streamGroups(QStringLiteral("1")).listen([&](const QList<domain::GroupEntity>&) { ++emissions; });
        // The stream's first emission comes from subscribing and not from the sync. It is awaited
        // and then wiped from the count, with the clock stopped.
        testing_support::processEventsUntil([&] { return emissions > 0; });
        emissions = 0;
        state.ResumeTiming();
        await(f.groups.insertGroups(groups));
        state.PauseTiming();
        // Waits for the stream with the clock stopped, so the time it takes to answer is not part
        // of the result. Flushing the events afterwards lets further emissions arrive too, so that
        // a sync split over several would show as more than 1 in the counter.
        testing_support::processEventsUntil([&] { return emissions > 0; });
        testing_support::flushEvents();
        state.ResumeTiming();
    }
    state.counters["emissions_per_sync"] = emissions;
}

void BM_SyncTenThousandNotifications(benchmark::State& state) {
    testing_support::FakeHttpServer server;
    common::ApiHosts hosts = common::ApiHosts::defaults();
    // The path added here is the first part of the route registered below; the two have to agree,
    // or the sync would not reach the prepared answer. The hosts are set before the loop makes its
    // clients.
    hosts.relationship = server.baseUrl() + QStringLiteral("relationship/");
    common::ApiUrl::setHosts(hosts);
    Json results = Json::array();
    for (int i = 0; i < 10'000; ++i)
        results.push_back(
            Json{{"id", i + 1},
                 {"title", "Coffee catch-up tomorrow"},
                 {"body", "Ask about the new studio and the move"},
                 {"data", {{"type", "upcoming_reminder"}, {"autosync", false}, {"contact_ids", {i, i + 1}}}},
                 {"read", i % 3 == 0},
                 {"user", "1"},
                 {"updated_at", "2024-05-01T10:00:00.123Z"}});
    server.setRecording(false);
    // The whole list is one answer, with "next" left out and a count equal to its length. It is
    // prepared once, outside the timing, and serves each iteration.
    server.on("GET", "/relationship/users/notifications/",
              testing_support::FakeReply::json(200, Json{{"count", 10'000}, {"results", results}}));
    int emissions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new store for each iteration, so all 10,000 notifications are new to it. Service,
        // local source and repository are rebuilt over it with the clock stopped.
        StoreBench f;
        auto repository = std::make_shared<data::NotificationRepositoryImpl>(
            std::make_shared<data::NotificationApiService>(
                data::DataModule::geMediaDio(std::make_shared<common::HeadersInterceptor>())),
            std::make_shared<data::NotificationLocalSourceImpl>(f.db));
        // Declared inside the loop and before the subscription that writes to it: it starts at 0
        // for each store, and outlives the listener that refers to it.
        qsizetype stored = 0;
        emissions = 0;
        auto subscription = domain::StreamNotificationsUseCase(repository)
                                .callStream(QStringLiteral("1"))
                                .listen([&](const QList<domain::NotificationEntity>& list) {
                                    ++emissions;
                                    stored = list.size();
                                });
        // Takes the emission that follows subscribing out of the count, so that only those caused
        // by the sync remain.
        testing_support::processEventsUntil([&] { return emissions > 0; });
        emissions = 0;
        state.ResumeTiming();
        const auto synced = await(domain::SyncNotificationsUseCase(repository).call());
        // The sync can return before the stream has emitted, so the timing goes on until the
        // listener holds the full list. Waiting for the size and not for the first emission means
        // that a partial list does not end the wait early.
        testing_support::processEventsUntil([&] { return stored == 10'000; }, std::chrono::seconds(30));
        state.PauseTiming();
        // Covers a sync that reported an error as well as a list that did not fill up within 30 s,
        // so that neither is taken for a valid time.
        if (synced.isLeft() || stored != 10'000) state.SkipWithError("the notifications were not stored");
        // Lets emissions still under way reach the counter before the subscription and the store
        // go.
        testing_support::flushEvents();
        state.ResumeTiming();
    }
    state.counters["emissions_per_sync"] = emissions;
}

void BM_SeedFiftyTemplates(benchmark::State& state) {
    // The asset is written to a directory of its own, to which the environment variable below
    // points the application. This keeps the count at exactly 50 whatever templates the
    // application ships with.
    QTemporaryDir assets;
    QDir(assets.path()).mkpath(QStringLiteral("templates"));
    Json defaults = Json::array();
    for (int i = 0; i < 50; ++i)
        defaults.push_back(Json{{"id", i + 1},
                                {"title", "Template " + std::to_string(i)},
                                {"type", "catchUp"},
                                {"subject", "Catching up"},
                                {"body", "Hello,\n\nit has been a while. Shall we catch up soon?\n\nAll the best"}});
    QFile asset(assets.filePath(QStringLiteral("templates/default_templates.json")));
    asset.open(QIODevice::WriteOnly);
    // The second list is present but empty, so that only the 50 default templates can be counted.
    asset.write(
        QByteArray::fromStdString(Json{{"default_templates", defaults}, {"support_templates", Json::array()}}.dump()));
    asset.close();
    // Set before the loop creates the template service, and removed at the end because the
    // variable holds for the whole process while the directory is deleted with this function.
    qputenv("QUORVEL_ASSETS_DIR", assets.path().toUtf8());
    qsizetype seeded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Seeding needs an empty store, so each iteration opens a new one; in a store already
        // seeded the call below would have the templates to read from the start.
        StoreBench f;
        auto templates = std::make_shared<data::TemplatesRepositoryImpl>(
            std::make_shared<data::TemplatesDataServiceImpl>(), std::make_shared<data::TemplatesLocalSourceImpl>(f.db));
        auto settings = std::make_shared<data::UserSettingsRepositoryImpl>(
            nullptr, std::make_shared<data::SettingsLocaleSourceImpl>(f.db));
        state.ResumeTiming();
        // One call does both parts: it finds no templates, seeds them from the asset and returns
        // the list. Only its size is kept, for the check after the loop.
        seeded = await(domain::GetAllTemplatesUseCase(templates, settings).call({QStringLiteral("1")})).right().size();
    }
    if (seeded != 50) state.SkipWithError("the templates were not seeded");
    qunsetenv("QUORVEL_ASSETS_DIR");
}

// A fixed single iteration, because the library would otherwise choose the number itself and might
// run the whole function several times, each time starting the services and writing the picture
// again. Wall time is used because much of the work is waiting for another process.
BENCHMARK(BM_UploadALargePictureToTheStandin)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// These four compute on one thread without waiting, so the library's default CPU time fits and it
// may choose the iterations itself. An aim of 1 ms reads as 1,000 in microseconds.
BENCHMARK(BM_ReadAndMapAHundredReminders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParseOfAHundredContacts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndMapAHundredContacts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeServerAndDeviceContacts)->Unit(benchmark::kMillisecond);
// The store and network benchmarks wait for events, which CPU time would not show, so they use
// wall time. Their iterations are fixed because the library counts only timed work when it chooses
// a number, and the untimed preparation of each would add up.
BENCHMARK(BM_StreamOfTenThousandContactsInGroups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SyncFiveHundredGroupsWithSubgroups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SyncTenThousandNotifications)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SeedFiftyTemplates)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

// An application without a GUI is enough: nothing here is painted, but the process, the requests
// and the awaited tasks need its event loop.
int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
