// The CRM's screens: the rail's tile (or "openCrm") to the main page's first
// frame (aim 100 ms), with today's meetings and the activity already
// answered, so the frame shows the overview as the person sees it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "common/service_locator.h"
#include "crm/pages/crm_main_page.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_domain/modules/activity/repositories/crm_activity_repository.h"
#include "crm_domain/modules/meetings/repositories/crm_meetings_repository.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/theme/screen_scale.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using namespace crm_domain;

// Today's eight meetings and a page of activity, answered at once.
class AnsweringRepositories : public CrmMeetingsRepository, public CrmActivityRepository {
public:
    QCoro::Task<common::Result<CrmMeetingsPageEntity>> getMeetings(common::DateTime from, common::DateTime,
                                                                   std::optional<QString>, std::optional<qint64>,
                                                                   qint64) override {
        CrmMeetingsPageEntity page;
        for (int i = 0; i < 8; ++i) {
            CrmMeetingEntity m;
            m.id = i;
            m.title = QStringLiteral("Client visit %1").arg(i);
            m.location = QStringLiteral("Northwind Studio, room 2");
            m.startsAt = from.addSeconds((8 + i) * 3600);
            m.endsAt = m.startsAt.addSeconds(45 * 60);
            page.meetings << m;
        }
        co_return page;
    }
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getCompanyMeetings(qint64) override {
        co_return QList<CrmMeetingEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getContactMeetings(qint64) override {
        co_return QList<CrmMeetingEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getOpportunityMeetings(qint64) override {
        co_return QList<CrmMeetingEntity>{};
    }
    QCoro::Task<common::Result<CrmActivityPageEntity>> getFeed(QStringList, std::optional<qint64>) override {
        CrmActivityPageEntity page;
        for (int i = 0; i < 20; ++i) {
            CrmActivityEntity e;
            e.id = i;
            e.category = QStringLiteral("note");
            e.description = QStringLiteral("Added a note to the Northwind renewal");
            e.createdAt = common::DateTime::now();
            page.activities << e;
        }
        co_return page;
    }
};

class SignedIn : public shared::Controller, public shared::ICurrentUserProvider {
public:
    SignedIn() {
        shared::CurrentUserModel user;
        user.ssoId = QStringLiteral("sso-demo-1");
        user.firstName = QStringLiteral("Ana");
        user.lastName = QStringLiteral("Petrescu");
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

void BM_MainPageFirstFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(1280, 820));
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto repositories = std::make_shared<AnsweringRepositories>();
    locator.registerSingleton<CrmMeetingsRepository>(repositories);
    locator.registerSingleton<CrmActivityRepository>(repositories);
    configureCrmDomainDependencies(locator);
    shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedIn>());
    QWidget pane;
    pane.resize(1220, 820);
    pane.show();
    QImage frame(pane.size(), QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (auto _ : state) {
        auto* page = new crm::CrmMainPage({.embedded = true}, &pane);
        page->setGeometry(pane.rect());
        page->show();
        // The answers come in on the event loop, as they do from the service.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        pane.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        rows = int(page->findChildren<QWidget*>(QStringLiteral("meetingRow")).size());
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != 8) state.SkipWithError("the first frame shows no meetings");
    state.counters["meeting_rows"] = double(rows);
    shared::Controllers::reset();
    locator.reset();
}
BENCHMARK(BM_MainPageFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
