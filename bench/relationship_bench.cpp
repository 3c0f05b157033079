// The relationship manager's data:
// - a 200 MiB picture uploaded through "media_dio" to the stand-in services
//   running as a process of their own: the file is streamed from disk, so
//   this process's resident memory grows by far less than the picture
//   (aim: < 16 MiB);
// - a page of 100 reminders with repeating rules read and mapped to entities
//   (aim: ≤ 1 ms);
// - a page of 100 full contacts read and mapped to entities, beside a bare
//   nlohmann::json::parse of the same text (aim: ≤ 2× the parse).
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
#include "data/modules/contacts/mappers/contact_mappers.h"
#include "data/modules/media/repositories/media_repository_impl.h"
#include "data/modules/reminders/dto/reminder_api_dto.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_token_refresher.h"

namespace {

using common::Json;
using testing_support::await;

constexpr qint64 kMiB = 1024 * 1024;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak of resident memory anew at the current size.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The stand-in services in a process of their own, with the sample user
// signed in and the "networking" application's token in the session.
struct StandinProcess {
    StandinProcess() {
        const QString hostsFile = dir.filePath(QStringLiteral("hosts.json"));
        process.setProgram(QStringLiteral(QUORVEL_STANDIN_PROGRAM));
        process.setArguments(
            {QStringLiteral("0"), QStringLiteral("--hosts-file"), hostsFile, QStringLiteral("--quiet")});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        testing_support::processEventsUntil([&] { return QFile::exists(hostsFile); }, std::chrono::seconds(20));
        QFile file(hostsFile);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the stand-in did not start");
        const Json hosts = common::parseJson(file.readAll());
        common::ApiHosts h = common::ApiHosts::defaults();
        h.core = QString::fromStdString(hosts["core"].get<std::string>());
        h.relationship = QString::fromStdString(hosts["relationship"].get<std::string>());
        common::ApiUrl::setHosts(h);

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
        QList<common::App> apps;
        for (const Json& app : answer.data["pinned_applications"])
            apps.push_back({QString::fromStdString(app["instance_type"]["type"].get<std::string>()),
                            QString::fromStdString(app["token"].get<std::string>())});
        session->setApps(apps);
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
    }
    ~StandinProcess() {
        process.terminate();
        process.waitForFinished(5000);
    }

    QTemporaryDir dir;
    QProcess process;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    std::shared_ptr<common::AuthLocalSource> tokens =
        std::make_shared<common::AuthLocalSourceImpl>(std::make_shared<common::InMemorySecureStorage>());
    super_data::ClientParts parts;
};

void BM_UploadALargePictureToTheStandin(benchmark::State& state) {
    StandinProcess standin;
    data::MediaRepositoryImpl media(
        std::make_shared<data::MediaApiService>(data::DataModule::getDio(standin.parts)),
        std::make_shared<data::UnAuthMediaApiService>(data::DataModule::geMediaDio(standin.parts.headers)));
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
    const QByteArray block(kMiB, 'p');
    for (int i = 0; i < 200; ++i) picture.write(block);
    picture.close();

    qint64 growthKiB = 0;
    for (auto _ : state) {
        const qint64 before = statusKiB("VmRSS");
        resetPeak();
        upload(picture.fileName());
        growthKiB = statusKiB("VmHWM") - before;
    }
    state.counters["picture_MiB"] = double(picture.size()) / kMiB;
    state.counters["rss_growth_MiB"] = double(growthKiB) / 1024;
}

Json reminderPageJson(int count) {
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
    const QByteArray body = QByteArray::fromStdString(reminderPageJson(100).dump());
    for (auto _ : state) {
        const auto page = data::ResponseReminderApiDto::fromJson(common::parseJson(body));
        QList<domain::ReminderEntity> reminders;
        reminders.reserve(page.results->size());
        for (const auto& record : *page.results) reminders.append(data::ApiReminderExtension::apiToEntity(record));
        benchmark::DoNotOptimize(reminders);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

Json contactPageJson(int count) {
    Json results = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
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
    const std::string body = contactPageJson(100).dump();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_ReadAndMapAHundredContacts(benchmark::State& state) {
    const QByteArray body = QByteArray::fromStdString(contactPageJson(100).dump());
    for (auto _ : state) {
        const auto page = data::ResponseApiContactsExtension::apiToEntity(
            data::ResponseContactsApiDto::fromJson(common::parseJson(body)));
        if (page.contacts.size() != 100) state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(page);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

BENCHMARK(BM_UploadALargePictureToTheStandin)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndMapAHundredReminders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParseOfAHundredContacts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndMapAHundredContacts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
