// The contacts tab's group paged deep: the real contacts page, its tree,
// model and controller, the data layer with its store in a temporary folder,
// and a relationship service on 127.0.0.1 on a thread of its own that holds
// one group of 5,005 contacts and pages them five at a time, as the service
// does (1,000 pages after the five that come with the group). Each page is
// asked for as a person does: the group's load-more row scrolled to and
// clicked. The UI thread's CPU time from the click to the page taken in and
// the tree painted, the mean of the first ten pages and of the ten up to
// pages 100 and 1,000 (aim: flat within 2x).
//
// RelWithDebInfo, the old and new programs in turn, three runs each, at
// load 10.4 to 13.7; medians (first ten / at 100 / at 1,000): before, when
// each page and its row's busy state made the whole tree anew and the
// merged contacts were mapped on the UI thread, 10.3 / 9.9 / 30.9 ms (the
// runs: 13.2 / 12.3 / 30.9, 9.8 / 8.7 / 30.0, 10.3 / 9.9 / 31.2); after,
// 8.1 / 7.1 / 16.0 ms (7.2 / 7.1 / 13.6, 8.1 / 6.9 / 16.1, 8.1 / 8.0 /
// 16.0). Two more rounds in turn with the lists compared against those
// shown, at load 4.5 to 13.6: before 10.7 / 10.3 / 32.2 and 12.0 / 10.5 /
// 33.9 ms, after 8.9 / 7.9 / 15.2 and 9.2 / 9.5 / 22.9 ms. With the page
// taken in place alone (the contacts still mapped on the UI thread), one
// run at load 18: 7.3 / 8.1 / 23.0 ms. What still grows
// with the group (profiled with perf at the end of the run): the tree
// view's own layout of every shown row after an insertion (QTreeView lays
// out all its rows again, about half of what grows) and the merge of the
// server's and the device's contacts, which the contacts' use case runs on
// the UI thread whenever the store gives the list again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/networking_module.h"
#include "networking/pages/contacts/contacts_page.h"
#include "shared/theme/motion.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

#include "service_thread.h"
#include "ui_thread_figures.h"

namespace {

using common::Json;
using networking::SectionNode;
using networking::SectionTreeModel;

constexpr qint64 kPage = 5;
constexpr int kPages = 1'000;
constexpr qint64 kGroupId = 7;
constexpr qint64 kMembers = kPage * (kPages + 1);
const QString kGroup = QStringLiteral("Conference");

Json contactJson(qint64 n) {
    const QString first = QStringLiteral("Guest %1").arg(n, 4, 10, QChar(u'0'));
    return Json{{"id", n + 1},
                {"user", "1"},
                {"first_name", first.toStdString()},
                {"last_name", "Nord"},
                {"full_name", (first + QStringLiteral(" Nord")).toStdString()},
                {"phone", QStringLiteral("+4072%1").arg(n, 7, 10, QChar(u'0')).toStdString()},
                {"addresses", Json::array()},
                {"reminders", Json::array()},
                {"interactions", Json::array()},
                {"tags", Json::array()},
                {"groups", Json::array()},
                {"created_at", "2026-01-05T09:00:00Z"}};
}

Json contactsFrom(qint64 offset) {
    Json list = Json::array();
    for (qint64 n = offset; n < std::min(kMembers, offset + kPage); ++n) list.push_back(contactJson(n));
    return list;
}

// The relationship service's two routes the tab pages through: the groups
// with their first five contacts, and a group's contacts from an offset.
void serve(testing_support::FakeHttpServer& server) {
    const Json group{{"id", kGroupId},
                     {"title", kGroup.toStdString()},
                     {"description", nullptr},
                     {"parent", 0},
                     {"is_public", true},
                     {"user", "1"},
                     {"contacts_count", kMembers},
                     {"contacts", contactsFrom(0)},
                     {"subgroups", Json::array()}};
    server.on(
        "GET", QStringLiteral("/relationship/groups/"),
        testing_support::FakeReply::json(
            200, Json{{"id", nullptr}, {"count", 1}, {"next", nullptr}, {"previous", nullptr}, {"results", {group}}}));
    server.on("GET", QStringLiteral("/relationship/groups/%1/contacts/").arg(kGroupId),
              [](const testing_support::RecordedRequest& request) {
                  const qint64 offset = request.query.queryItemValue(QStringLiteral("offset")).toLongLong();
                  const bool more = offset + kPage < kMembers;
                  return testing_support::FakeReply::json(200,
                                                          Json{{"id", nullptr},
                                                               {"count", kMembers},
                                                               {"next", more ? Json(offset + kPage) : Json(nullptr)},
                                                               {"results", contactsFrom(offset)}});
              });
}

// The wiring once per program, signed in with made-up tokens: the service
// here checks none.
void wireOnce(const QString& base) {
    static bool wired = false;
    if (wired) return;
    wired = true;
    common::ApiHosts hosts = common::ApiHosts::defaults();
    hosts.relationship = base + QStringLiteral("relationship/");
    hosts.core = base + QStringLiteral("core/");
    common::ApiUrl::setHosts(hosts);
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    testing_support::await(
        locator.get<common::AuthLocalSource>()->setTokens(QStringLiteral("access"), QStringLiteral("refresh")));
    locator.get<common::AuthSession>()->setApps({{QStringLiteral("networking"), QStringLiteral("app-token")}});
    static QTemporaryDir dir;
    testing_support::await(networking::initNetworking(locator, dir.filePath(QStringLiteral("obx-networking_app2"))));
}

// The group's header: the first row of "MY_NETWORKING ", the third fixed
// section (none until the service's groups came).
QModelIndex groupHeader(const SectionTreeModel& model) {
    const QModelIndex group = model.index(0, 0, model.index(2, 0));
    return group.isValid() && SectionTreeModel::nodeOf(group)->section->groupTitle == kGroup ? group : QModelIndex();
}

void BM_PagingAGroupOfTheContactsDeep(benchmark::State& state) {
    const bench_support::ServiceThread service(serve);
    wireOnce(service.baseUrl());
    // The rows stand at once: only the pages' own work is counted.
    shared::motion::setAnimationsDisabled(true);
    for (auto _ : state) {
        networking::ContactsPage page({});
        page.resize(420, 860);
        page.show();
        networking::SectionTreeView* tree = page.sectionsView();
        const SectionTreeModel& model = *tree->sectionModel();
        if (!bench_support::waitUntil([&] { return groupHeader(model).isValid(); }, std::chrono::seconds(10))) {
            state.SkipWithError("the group did not come");
            break;
        }
        page.finishTutorial();
        SectionTreeModel::nodeOf(model.index(2, 0))->section->setOpen(true);
        SectionTreeModel::nodeOf(groupHeader(model))->section->setOpen(true);
        QApplication::processEvents();
        std::vector<double> cpu;
        for (int paged = 0; paged < kPages; ++paged) {
            const double start = bench_support::cpuMs();
            const QModelIndex group = groupHeader(model);
            const int held = model.rowCount(group);
            const QModelIndex more = model.index(held - 1, 0, group);
            if (SectionTreeModel::nodeOf(more)->kind != SectionNode::Kind::loadMore) {
                state.SkipWithError("the group's last row is not its load-more row");
                break;
            }
            // As a person asks: the list scrolled to the row, the row clicked.
            tree->scrollTo(more);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(more).center());
            const bool taken = bench_support::waitUntil([&] { return model.rowCount(groupHeader(model)) > held; },
                                                        std::chrono::seconds(5));
            QCoreApplication::processEvents();
            tree->viewport()->repaint();
            cpu.push_back(bench_support::cpuMs() - start);
            if (!taken) {
                state.SkipWithError("a page did not arrive");
                break;
            }
        }
        state.counters["page_ms_first_10"] = bench_support::meanBefore(cpu, 10);
        state.counters["page_ms_at_100"] = bench_support::meanBefore(cpu, std::min<size_t>(100, cpu.size()));
        state.counters["page_ms_at_1000"] = bench_support::meanBefore(cpu, cpu.size());
        state.counters["pages"] = double(cpu.size());
        state.counters["rows_held"] = double(model.rowCount(groupHeader(model)));
    }
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_PagingAGroupOfTheContactsDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
