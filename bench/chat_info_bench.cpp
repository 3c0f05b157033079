// The member list and shared items of a conversation's details at scale: a
// 5,000-member channel sorted (≤ 10 ms), filtered for one keystroke (≤ 2 ms)
// and one list frame painted (≤ 8 ms); 2,000 shared items grouped by month
// (≤ 5 ms).
//
// Beside them, a conversation's files paged deep: the real chat info page
// and controller over the real chat data (HTTP client, wire records,
// repository) against a fake chat service on a thread of its own, 50 files
// a page, newest first, a file every two hours (a page mostly extends the
// last month and now and then opens the next). Before each page the page is
// scrolled to its end, as a person does, which asks for the next page.
// Measured: the UI thread's CPU time from that scroll to the painted frame
// that shows the page, the mean of the first ten pages and of the ten up to
// pages 100, 1,000 and the last (aim: flat within 2x); then the time a change
// of the members takes while every page is held.
// QUORVEL_BENCH_PAGES sets the number of pages (1,000 by default).
//
// 1,000 pages (50,000 files), old and new programs in turn, three runs each,
// medians, the UI thread's CPU time (load average 14.5 to 19.1, other builds
// beside them). Before: 10.4 ms a page over the first ten pages, 18.5 ms at
// page 100 and 104.4 ms at the last (p99 115.0 ms, 57.4 s in all), and a
// change of the members 29.7 ms: every page copied the tab's items, and every
// change of any value the page shows grouped all the items again and
// compared them with those shown; the list placed every item again after each
// page and walked all of them to paint and to find a click. Now 9.1 ms, 8.1 ms
// and 9.6 ms (p99 12.5 ms, 9.3 s in all), and a change of the members 0.02 ms:
// the page is appended in place and grouped alone, the list places only its
// items, and frames and clicks look up the rows in view. Resident memory at
// the end: 151 MiB before, 103 MiB now.
//
// And the full-screen gallery open over the media tab while its near end
// asks for page after page: the UI thread's CPU time from the ask to the
// gallery's painted frame, 1,000 pages (50,000 pictures), old and new
// programs in turn, three runs each, medians (load average 1.7 to 2.5).
// Before: 4.8 ms a page over the first ten pages, 5.0 ms at page 100 and
// 23.7 ms at the last (p99 33.8 ms), 146.9 MiB resident at the end: every
// page built the gallery's whole list again from the groups, and the
// gallery page kept a copy of the list, so that the next change copied it
// once more. Now 6.1, 4.4 and 4.0 ms (p99 6.3 ms), 115.4 MiB: a page's
// pictures go in where their groups end, into the list the gallery reads.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "chat_data.h"
#include "common/detach.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "conversation_screens/pages/chat_info/chat_info_page.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "service_thread.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "testing/benchmark_main.h"
#include "ui_thread_figures.h"

namespace {

using conversation::ChatAttachmentViewItem;
using conversation::MemberViewItem;
using conversation_domain::ConversationMemberEntity;

constexpr int kMembers = 5000;
constexpr int kItems = 2000;

QList<ConversationMemberEntity> channelMembers() {
    static const char* const firsts[] = {"Ana", "bogdan", "Clara", "dan", "Elena", "Farid", "greta", "Hugo", "Ines"};
    static const char* const lasts[] = {"Popa", "Ionescu", "Weber", "Silva", "Okafor", "Tanaka", "Novak"};
    QList<ConversationMemberEntity> members;
    members.reserve(kMembers);
    for (int i = 0; i < kMembers; ++i) {
        ConversationMemberEntity m;
        m.ssoId = QStringLiteral("sso-%1").arg(i);
        m.firstName = QString::fromLatin1(firsts[i % 9]);
        m.lastName = QString::fromLatin1(lasts[(i / 9) % 7]) + QString::number(i);
        m.email = m.firstName.toLower() + QString::number(i) + QStringLiteral("@studio.test");
        m.role = i == 7 ? QStringLiteral("owner") : i % 97 == 0 ? QStringLiteral("admin") : QStringLiteral("member");
        members << m;
    }
    return members;
}

const conversation::MemberIdentity kMe{QStringLiteral("dan3@studio.test"), QStringLiteral("sso-3")};

void BM_SortFiveThousandMembers(benchmark::State& state) {
    const auto members = channelMembers();
    for (auto _ : state) benchmark::DoNotOptimize(conversation::sortedMembers(members, kMe));
}
BENCHMARK(BM_SortFiveThousandMembers)->Unit(benchmark::kMillisecond);

void BM_FilterOneKeystroke(benchmark::State& state) {
    const auto rows = conversation::sortedMembers(channelMembers(), kMe);
    const QString queries[] = {QStringLiteral("e"), QStringLiteral("el"), QStringLiteral("ele"), QStringLiteral("elen"),
                               QStringLiteral("elena")};
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(conversation::filterMembers(rows, queries[i++ % 5]));
}
BENCHMARK(BM_FilterOneKeystroke)->Unit(benchmark::kMicrosecond);

void BM_MemberListFrame(benchmark::State& state) {
    conversation::ChatMembersListWidget list({});
    list.setMembers(conversation::sortedMembers(channelMembers(), kMe));
    list.resize(520, list.height());
    QImage target(520, 800, QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    for (auto _ : state) {
        top = (top + 997) % (list.height() - 800);
        list.render(&target, QPoint(), QRegion(0, top, 520, 800));
    }
    state.counters["rows"] = list.lastPaintedRows();
}
BENCHMARK(BM_MemberListFrame)->Unit(benchmark::kMillisecond);

void BM_GroupTwoThousandItems(benchmark::State& state) {
    QList<ChatAttachmentViewItem> items;
    const common::DateTime now = common::DateTime::now();
    for (int i = 0; i < kItems; ++i) {
        ChatAttachmentViewItem item;
        item.id = QString::number(i);
        item.title = QStringLiteral("Document %1.pdf").arg(i);
        item.subtitle = QStringLiteral("1.2 MB · 3 Mar");
        item.sentAt = now.addSeconds(-qint64(i) * 3600 * 7);
        items << item;
    }
    for (auto _ : state) benchmark::DoNotOptimize(conversation::groupAttachments(items, QString()));
}
BENCHMARK(BM_GroupTwoThousandItems)->Unit(benchmark::kMillisecond);

// ---- paging deep

using common::Json;
using conversation::ChatInfoTab;

constexpr qint64 kPage = conversation::ChatInfoController::kPageSize;
const QString kDeepChat = QStringLiteral("c-deep");

int pagesToRun() {
    const int asked = qEnvironmentVariableIntValue("QUORVEL_BENCH_PAGES");
    return asked > 0 ? asked : 1'000;
}

// The file `i` of the conversation, two hours older than the one before.
Json wireFile(qint64 i) {
    const QDateTime sent = QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC).addSecs(-i * 7200);
    const std::string at = sent.toString(Qt::ISODate).toStdString();
    const std::string n = std::to_string(i);
    return Json{
        {"message_id", "m" + n},
        {"seq", 100000 - i},
        {"sender", {{"sso_id", "u" + std::to_string(i % 7)}, {"display_name", "Person " + std::to_string(i % 7)}}},
        {"created_at", at},
        {"attachment",
         {{"id", "a" + n},
          {"filename", "Report " + n + (i % 3 ? ".pdf" : ".xlsx")},
          {"url", "https://files.quorvel.test/a" + n},
          {"size", 1000 + i * 37},
          {"created_at", at}}}};
}

// The picture `i` of the conversation, as wireFile dates it.
Json wirePicture(qint64 i) {
    Json item = wireFile(i);
    const std::string n = std::to_string(i);
    item["attachment"]["filename"] = "Photo " + n + ".jpg";
    item["attachment"]["content_type"] = "image/jpeg";
    item["attachment"]["kind"] = "image";
    item["attachment"]["thumbnail"] = {{"url", "https://files.quorvel.test/t" + n}};
    return item;
}

// The chat data over a chat service whose conversation holds `pages` pages
// of files (or pictures, on the media tab) and no other shared item, the chat
// info page on that tab.
struct DeepFiles {
    explicit DeepFiles(int pages, ChatInfoTab tab = ChatInfoTab::files)
        : tab(tab), service([total = qint64(pages) * kPage, tab](testing_support::FakeHttpServer& http) {
              http.on("GET", QStringLiteral("/chat/api/conversations/%1/").arg(kDeepChat),
                      [](const testing_support::RecordedRequest&) {
                          return testing_support::FakeReply::json(
                              200, {{"id", kDeepChat.toStdString()}, {"kind", "group"}, {"name", "Deep files"}});
                      });
              http.on(
                  "GET", QStringLiteral("/chat/api/conversations/%1/shared/").arg(kDeepChat),
                  [total, tab](const testing_support::RecordedRequest& r) {
                      Json list = Json::array();
                      const bool media = tab == ChatInfoTab::media;
                      if (r.query.queryItemValue("tab") != QLatin1String(media ? "media" : "files"))
                          return testing_support::FakeReply::json(200, {{"results", list}, {"next_cursor", nullptr}});
                      const qint64 from = r.query.queryItemValue("cursor").toLongLong();
                      const qint64 limit = r.query.queryItemValue("limit").toLongLong();
                      for (qint64 i = from; i < std::min(total, from + limit); ++i)
                          list.push_back(media ? wirePicture(i) : wireFile(i));
                      const Json next = from + limit < total ? Json(std::to_string(from + limit)) : Json(nullptr);
                      return testing_support::FakeReply::json(200, {{"results", list}, {"next_cursor", next}});
                  });
          }) {
        page = std::make_unique<conversation::ChatInfoPage>(kDeepChat);
        page->resize(420, 860);
        page->show();
        page->controller_().selectTab(tab);
        bench_support::waitUntil([&] { return page->controller_().nextCursors.contains(tab); },
                                 std::chrono::seconds(10));
        QCoreApplication::processEvents();
    }
    ~DeepFiles() {
        page.reset();
        QCoreApplication::processEvents();
    }
    qsizetype held() const { return page->controller_().items.value().value(tab).size(); }

    ChatInfoTab tab;
    bench_support::ServiceThread service;
    bench_support::ChatData data{service.baseUrl()};
    std::unique_ptr<conversation::ChatInfoPage> page;
};

void BM_PagingTheSharedFilesDeep(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const int pages = pagesToRun();
    for (auto _ : state) {
        DeepFiles deep(pages);
        conversation::ChatInfoController& controller = deep.page->controller_();
        QScrollBar& bar = *deep.page->scrollArea()->verticalScrollBar();
        std::vector<double> cpu;
        // The first page came with the tab.
        for (int paged = 1; paged < pages; ++paged) {
            const qsizetype held = deep.held();
            const double start = bench_support::cpuMs();
            bar.setValue(bar.maximum());
            if (!bench_support::waitUntil(
                    [&] { return deep.held() > held && !controller.isLoading(ChatInfoTab::files); },
                    std::chrono::seconds(10))) {
                state.SkipWithError("the files stopped paging");
                break;
            }
            QCoreApplication::processEvents();
            deep.page->scrollArea()->viewport()->repaint();
            cpu.push_back(bench_support::cpuMs() - start);
        }
        state.counters["pages"] = double(cpu.size() + 1);
        bench_support::reportPageTimes(state, cpu);
        state.counters["items_held"] = double(deep.held());
        // A change of a value the items do not show, with every page held.
        std::vector<double> members;
        for (int i = 0; i < 20; ++i) {
            const double start = bench_support::cpuMs();
            controller.members.assignAll({});
            QCoreApplication::processEvents();
            members.push_back(bench_support::cpuMs() - start);
        }
        state.counters["members_change_ms"] = bench_support::percentile(members, 0.5);
        state.counters["rss_mib_end"] = bench_support::residentMiB();
    }
}
BENCHMARK(BM_PagingTheSharedFilesDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The full-screen gallery open on the first picture of the media tab while
// its near end asks for page after page: the UI thread's CPU time from that
// ask to the painted frame of the gallery with the page in it.
void BM_PagingTheGalleryDeep(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const int pages = pagesToRun();
    for (auto _ : state) {
        DeepFiles deep(pages, ChatInfoTab::media);
        conversation::ChatInfoController& controller = deep.page->controller_();
        shared::Navigator nav;
        nav.resize(900, 700);
        nav.show();
        shared::AppRouter::setNavigator(&nav);
        common::detach(controller.open(controller.items.value().value(ChatInfoTab::media).first()),
                       QStringLiteral("open the gallery"));
        shared::FullscreenChatImagePage* gallery = nullptr;
        bench_support::waitUntil([&] { return (gallery = nav.findChild<shared::FullscreenChatImagePage*>()); },
                                 std::chrono::seconds(10));
        std::vector<double> cpu;
        for (int paged = 1; gallery && paged < pages; ++paged) {
            const qsizetype held = deep.held();
            const double start = bench_support::cpuMs();
            controller.loadMore();
            if (!bench_support::waitUntil(
                    [&] { return deep.held() > held && !controller.isLoading(ChatInfoTab::media); },
                    std::chrono::seconds(10))) {
                state.SkipWithError("the pictures stopped paging");
                break;
            }
            QCoreApplication::processEvents();
            gallery->repaint();
            cpu.push_back(bench_support::cpuMs() - start);
        }
        if (!gallery) state.SkipWithError("the gallery did not open");
        state.counters["pages"] = double(cpu.size() + 1);
        bench_support::reportPageTimes(state, cpu);
        state.counters["pictures_shown"] = gallery ? double(gallery->images().size()) : 0;
        state.counters["rss_mib_end"] = bench_support::residentMiB();
        while (nav.canPop()) nav.pop();
        QCoreApplication::processEvents();
        shared::AppRouter::setNavigator(nullptr);
    }
}
BENCHMARK(BM_PagingTheGalleryDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
