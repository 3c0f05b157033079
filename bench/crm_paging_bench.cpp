// The CRM's paged lists taken 1,000 pages deep over services that answer at
// once: the directory's people (the real page, its controller, model and
// view), the chats inbox's controller and page, and a pipeline's controller
// and list form. Each
// reports the UI thread's CPU time to take in one page, the mean of the
// first ten pages and of the ten up to pages 100 and 1,000 (aim: flat
// within 2x).
//
// Medians of three runs each, old and new in turn (load 3.9 to 7.6, other
// builds beside it), over the first ten pages, at page 100 and at page 1,000:
// - the directory: before 11.3 ms, 12.4 ms and 14.5 ms (13.3 s in all), its
//   list view laying every row out again after each page; now 7.1 ms,
//   6.6 ms and 5.8 ms (6.7 s), a page measured alone; most of it is the
//   frame it paints.
// - the inbox: before 0.11 ms, 1.3 ms and 22.8 ms (11.3 s), each page making
//   a set of every id held; now 0.069 ms, 0.077 ms and 0.089 ms (0.15 s).
// - a pipeline: before 0.067 ms, 0.35 ms and 4.9 ms (2.5 s), the same; now
//   0.056 ms, 0.039 ms and 0.082 ms (0.095 s).
// The inbox's page and the pipeline's list form through the real screens, one
// run each (load 8 to 14, a sanitizer run beside it):
// - the inbox page: before 8.8 ms, 8.0 ms and 32.1 ms, its model keeping a
//   copy that shared the held rows (each page then copied all of them) and
//   comparing every row, and the header summing every unread count; now
//   8.7 ms, 7.7 ms and 9.7 ms, the model following the held list's stamp.
// - the pipeline's list: before 1.9 ms, 2.3 ms and 28.7 ms, the same copy in
//   the model and in the controller's cache of what it shows; now 2.7 ms,
//   1.3 ms and 5.2 ms. The board groups only a page's own cards.
#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>

#include "common/service_locator.h"
#include "crm/pages/chats/crm_chats_controller.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contacts_use_case.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversations_use_case.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunities_use_case.h"
#include "paging_by_scrolling.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

constexpr int kPages = 1'000;
constexpr int kPageSize = 50;

// The page after `page` (numbered from 1), none after the last.
std::optional<qint64> nextAfter(qint64 page) { return page < kPages ? std::optional<qint64>(page + 1) : std::nullopt; }

// The UI thread's CPU time of each of `times` runs of `step`.
std::vector<double> timed(int times, const std::function<void()>& step) {
    std::vector<double> cpu;
    for (int i = 0; i < times; ++i) {
        const double start = bench_support::cpuMs();
        step();
        cpu.push_back(bench_support::cpuMs() - start);
    }
    return cpu;
}

void report(benchmark::State& state, const std::vector<double>& cpu, double held) {
    state.counters["page_ms_first_10"] = bench_support::meanBefore(cpu, 10);
    state.counters["page_ms_at_100"] = bench_support::meanBefore(cpu, 100);
    state.counters["page_ms_at_1000"] = bench_support::meanBefore(cpu, cpu.size());
    state.counters["rows_held"] = held;
}

// ---- The directory ----

class PagedContacts : public crm_domain::GetCrmContactsUseCase {
public:
    PagedContacts() : crm_domain::GetCrmContactsUseCase(nullptr) {}
    QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<crm_domain::CrmContactListItemEntity>>> call(
        crm_domain::CrmRecordsPageUseCaseParams params) override {
        static const char* const first[] = {"Ana", "Bogdan", "Carmen", "Dan", "Elena", "Florin", "Gina", "Horia"};
        const qint64 page = params.page.value_or(1);
        crm_domain::CrmRecordsPageEntity<crm_domain::CrmContactListItemEntity> answer;
        answer.count = qint64(kPages) * kPageSize;
        answer.nextPage = nextAfter(page);
        for (int i = 0; i < kPageSize; ++i) {
            const qint64 n = (page - 1) * kPageSize + i;
            crm_domain::CrmContactListItemEntity c;
            c.id = n + 1;
            // A letter a page, in turn: most pages join a group already shown.
            c.firstName = QString::fromLatin1(first[(page - 1) % 8]);
            c.lastName = QStringLiteral("Pop %1").arg(n);
            c.jobTitle = QStringLiteral("Buyer");
            c.companyName = QStringLiteral("Northwind");
            if (n % 3) c.phone = QStringLiteral("+4072155%1").arg(n % 10000, 4, 10, QLatin1Char('0'));
            answer.items << c;
        }
        co_return answer;
    }
};

// The people tab paged as a person scrolls it: the list scrolled to its end,
// its footer asks for the next page; timed to the page taken in and painted.
void BM_PagingTheDirectoryDeep(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    shared::motion::setAnimationsDisabled(true);
    common::ServiceLocator::instance().registerSingleton<crm_domain::GetCrmContactsUseCase>(
        std::make_shared<PagedContacts>());
    for (auto _ : state) {
        crm::CrmContactsPage page({});
        page.resize(420, 820);
        page.show();
        crm::CrmDirectoryList* list = page.list(crm::CrmRecordType::people);
        bench_support::waitUntil([&] { return list->directory()->entryCount() > 0; }, std::chrono::seconds(5));
        QCoreApplication::processEvents();
        const bench_support::ScrolledPages paged =
            bench_support::pageByScrolling(list, kPages - 1, qsizetype(kPages) * kPageSize, kPageSize,
                                           [&] { return list->directory()->entryCount(); });
        if (!paged.complete) state.SkipWithError("a page did not arrive");
        report(state, paged.pageMs, double(list->directory()->rowCount()));
    }
    common::ServiceLocator::instance().unregister<crm_domain::GetCrmContactsUseCase>();
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_PagingTheDirectoryDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The chats inbox ----

class PagedConversations : public crm_domain::GetCrmConversationsUseCase {
public:
    PagedConversations() : crm_domain::GetCrmConversationsUseCase(nullptr) {}
    QCoro::Task<common::Result<crm_domain::CrmConversationsPageEntity>> call(
        crm_domain::GetCrmConversationsUseCaseParams params) override {
        const qint64 page = params.page.value_or(1);
        crm_domain::CrmConversationsPageEntity answer;
        answer.next = nextAfter(page);
        for (int i = 0; i < kPageSize; ++i) {
            const qint64 n = (page - 1) * kPageSize + i;
            crm_domain::CrmConversationEntity c;
            c.id = QString::number(n);
            c.title = QStringLiteral("Client %1 of Northwind").arg(n);
            c.channel = c.channelCode = QStringLiteral("whatsapp");
            c.unreadCount = int(n % 4);
            c.lastMessageText = QStringLiteral("Could you send the offer again?");
            answer.conversations << c;
        }
        co_return answer;
    }
};

void BM_PagingTheInboxDeep(benchmark::State& state) {
    common::ServiceLocator::instance().registerSingleton<crm_domain::GetCrmConversationsUseCase>(
        std::make_shared<PagedConversations>());
    for (auto _ : state) {
        crm::CrmChatsController controller;
        testing_support::await(controller.load(crm::CrmChatsFilter::all));
        const std::vector<double> cpu =
            timed(kPages - 1, [&] { testing_support::await(controller.loadMore(crm::CrmChatsFilter::all)); });
        const qsizetype held = controller.listOf(crm::CrmChatsFilter::all).items.size();
        if (held != qsizetype(kPages) * kPageSize) state.SkipWithError("the pages did not all arrive");
        report(state, cpu, double(held));
    }
    common::ServiceLocator::instance().unregister<crm_domain::GetCrmConversationsUseCase>();
}
BENCHMARK(BM_PagingTheInboxDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The inbox's "all" view paged as a person scrolls it: the real page over
// its controller, timed to the page taken in and painted.
void BM_PagingTheInboxPageDeep(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    shared::motion::setAnimationsDisabled(true);
    common::ServiceLocator::instance().registerSingleton<crm_domain::GetCrmConversationsUseCase>(
        std::make_shared<PagedConversations>());
    for (auto _ : state) {
        crm::CrmChatsController controller;
        crm::CrmChatsPage page(
            {.controller = &controller, .now = [] { return common::DateTime::local(2026, 3, 5, 10, 0); }});
        QWidget& shown = page;  // the page's own show() picks a view
        shown.resize(420, 820);
        shown.show();
        controller.open(crm::CrmChatsFilter::all);
        crm::CrmChatsModel* model = page.model(crm::CrmChatsFilter::all);
        bench_support::waitUntil([&] { return model->rowCount() > 0; }, std::chrono::seconds(5));
        QCoreApplication::processEvents();
        const bench_support::ScrolledPages paged =
            bench_support::pageByScrolling(page.list(crm::CrmChatsFilter::all), kPages - 1,
                                           qsizetype(kPages) * kPageSize, kPageSize, [&] { return model->rowCount(); });
        if (!paged.complete) state.SkipWithError("a page did not arrive");
        report(state, paged.pageMs, double(model->rowCount()));
    }
    common::ServiceLocator::instance().unregister<crm_domain::GetCrmConversationsUseCase>();
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_PagingTheInboxPageDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- A pipeline ----

class PagedOpportunities : public crm_domain::GetCrmOpportunitiesUseCase {
public:
    PagedOpportunities() : crm_domain::GetCrmOpportunitiesUseCase(nullptr) {}
    QCoro::Task<common::Result<crm_domain::CrmOpportunitiesPageEntity>> call(
        crm_domain::GetCrmOpportunitiesUseCaseParams params) override {
        const qint64 page = params.page.value_or(1);
        crm_domain::CrmOpportunitiesPageEntity answer;
        answer.count = qint64(kPages) * kPageSize;
        answer.next = nextAfter(page);
        for (int i = 0; i < kPageSize; ++i) {
            const qint64 n = (page - 1) * kPageSize + i;
            crm_domain::CrmOpportunityEntity o;
            o.id = n + 1;
            o.name = QStringLiteral("Website relaunch %1").arg(n);
            o.stageId = 101 + n % 6;
            o.pipelineId = 10;
            answer.opportunities << o;
        }
        co_return answer;
    }
};

void BM_PagingAPipelineDeep(benchmark::State& state) {
    common::ServiceLocator::instance().registerSingleton<crm_domain::GetCrmOpportunitiesUseCase>(
        std::make_shared<PagedOpportunities>());
    for (auto _ : state) {
        crm::CrmPipelinesController controller(false);
        controller.pipelineId.set(10);
        testing_support::await(controller.loadRecords(10));
        const std::vector<double> cpu = timed(kPages - 1, [&] {
            testing_support::await(controller.loadMoreRecords(10));
            // What the page reads after each change.
            benchmark::DoNotOptimize(controller.visible(10).size());
        });
        const qsizetype held = controller.recordsOf(10).items.size();
        if (held != qsizetype(kPages) * kPageSize) state.SkipWithError("the pages did not all arrive");
        report(state, cpu, double(held));
    }
    common::ServiceLocator::instance().unregister<crm_domain::GetCrmOpportunitiesUseCase>();
}
BENCHMARK(BM_PagingAPipelineDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

// One domain with the pipeline the pages come from, of six stages.
class OnePipeline : public crm_domain::GetCrmLifecycleDomainsUseCase {
public:
    OnePipeline() : crm_domain::GetCrmLifecycleDomainsUseCase(nullptr) {}
    QCoro::Task<common::Result<QList<crm_domain::CrmLifecycleDomainEntity>>> call() override {
        crm_domain::CrmPipelineEntity pipeline;
        pipeline.id = 10;
        pipeline.name = QStringLiteral("Sales");
        pipeline.isDefault = true;
        for (int i = 0; i < 6; ++i) {
            crm_domain::CrmStageEntity stage;
            stage.id = 101 + i;
            stage.name = QStringLiteral("Stage %1").arg(i + 1);
            stage.order = i;
            pipeline.stages << stage;
        }
        crm_domain::CrmLifecycleDomainEntity domain;
        domain.id = 1;
        domain.label = QStringLiteral("Opportunities");
        domain.recordName = QStringLiteral("Opportunity");
        domain.recordNamePlural = QStringLiteral("Opportunities");
        domain.pipelines << pipeline;
        co_return QList<crm_domain::CrmLifecycleDomainEntity>{domain};
    }
};

// The pipeline's list form paged as a person scrolls it: the real page, its
// controller and list, timed to the page taken in and painted.
void BM_PagingAPipelineListDeep(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    shared::motion::setAnimationsDisabled(true);
    auto& locator = common::ServiceLocator::instance();
    locator.registerSingleton<crm_domain::GetCrmOpportunitiesUseCase>(std::make_shared<PagedOpportunities>());
    locator.registerSingleton<crm_domain::GetCrmLifecycleDomainsUseCase>(std::make_shared<OnePipeline>());
    for (auto _ : state) {
        crm::CrmPipelinePage page({.asList = true, .now = [] { return common::DateTime::local(2026, 3, 5, 10, 0); }});
        page.resize(420, 820);
        page.show();
        crm::CrmPipelineCardModel* model = page.listForm()->model();
        const auto held = [&] { return qsizetype(model->rows().size()); };
        bench_support::waitUntil([&] { return held() > 0; }, std::chrono::seconds(5));
        QCoreApplication::processEvents();
        const bench_support::ScrolledPages paged = bench_support::pageByScrolling(
            page.listForm()->list(), kPages - 1, qsizetype(kPages) * kPageSize, kPageSize, held);
        if (!paged.complete) state.SkipWithError("a page did not arrive");
        report(state, paged.pageMs, double(held()));
    }
    locator.unregister<crm_domain::GetCrmOpportunitiesUseCase>();
    locator.unregister<crm_domain::GetCrmLifecycleDomainsUseCase>();
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_PagingAPipelineListDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
