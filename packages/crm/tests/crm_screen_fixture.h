/*
 * Gives CRM screen tests a window, a navigator and fake repositories whose calls stay open until
 * the test answers them. A fake stores the arguments of a call in its list through waitForAnswer()
 * and returns the task the screen awaits; the test looks the call up in that list and completes
 * it. CrmScreenTest registers the fakes in the process-wide service locator before each test and
 * takes the screens, open calls and settings down again afterwards. Because the locator,
 * controllers, locale and animation speed are global, a derived fixture must call the base SetUp()
 * before adding registrations of its own.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "common/service_locator.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_domain/modules/activity/repositories/crm_activity_repository.h"
#include "crm_domain/modules/conversations/repositories/crm_conversations_repository.h"
#include "crm_domain/modules/filters/repositories/crm_filter_options_repository.h"
#include "crm_domain/modules/meetings/repositories/crm_meetings_repository.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"
#include "crm_pipeline_server.h"
#include "shared/fakes/navigator_window.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/animations.h"
#include "testing/answered_calls.h"
#include "testing/await.h"

// The CRM screens in a shown window whose navigator is the app-wide one, on
// repositories whose every call waits for the test's answer.
namespace crm_screens {

using testing_support::AnsweredCallPtr;

// The arguments of one getMeetings() call, kept so that a test can check the range and owner asked
// for. The last argument of the call is not recorded.
struct MeetingsAsked {
    common::DateTime from;
    common::DateTime to;
    std::optional<QString> owner;
    std::optional<qint64> page;
};
using MeetingsCall = AnsweredCallPtr<crm_domain::CrmMeetingsPageEntity, MeetingsAsked>;
// The meetings of one contact ("contact") or company ("company").
struct RecordMeetingsAsked {
    // Both kinds share one list of calls, so this text is what tells a contact's request from a
    // company's with the same id.
    QString kind;
    qint64 id = 0;
};
using RecordMeetingsCall = AnsweredCallPtr<QList<crm_domain::CrmMeetingEntity>, RecordMeetingsAsked>;

class FakeMeetingsRepository : public crm_domain::CrmMeetingsRepository {
public:
    // In order of asking, answered ones included, so the index of a call tells when it was made.
    QList<MeetingsCall> calls;
    QList<RecordMeetingsCall> recordCalls;
    // A plain function and not a coroutine: it records the question and hands on the task that
    // waitForAnswer() returns, which stays unfinished until the test answers.
    QCoro::Task<common::Result<crm_domain::CrmMeetingsPageEntity>> getMeetings(common::DateTime from,
                                                                               common::DateTime to,
                                                                               std::optional<QString> owner,
                                                                               std::optional<qint64> page,
                                                                               qint64) override {
        return testing_support::waitForAnswer(calls, MeetingsAsked{from, to, std::move(owner), page});
    }
    QCoro::Task<common::Result<QList<crm_domain::CrmMeetingEntity>>> getCompanyMeetings(qint64 id) override {
        return testing_support::waitForAnswer(recordCalls, RecordMeetingsAsked{QStringLiteral("company"), id});
    }
    QCoro::Task<common::Result<QList<crm_domain::CrmMeetingEntity>>> getContactMeetings(qint64 id) override {
        return testing_support::waitForAnswer(recordCalls, RecordMeetingsAsked{QStringLiteral("contact"), id});
    }
    // Since this is not a coroutine, the exception leaves the call itself instead of being stored
    // in a task, so an unexpected request shows up at the place that made it.
    QCoro::Task<common::Result<QList<crm_domain::CrmMeetingEntity>>> getOpportunityMeetings(qint64) override {
        throw std::logic_error("not asked of the overview");
    }
};

// The categories keep the order in which the screen passed them, which matters when a test
// compares the list.
struct FeedAsked {
    QStringList categories;
    std::optional<qint64> page;
};
using FeedCall = AnsweredCallPtr<crm_domain::CrmActivityPageEntity, FeedAsked>;

class FakeActivityRepository : public crm_domain::CrmActivityRepository {
public:
    QList<FeedCall> calls;
    QCoro::Task<common::Result<crm_domain::CrmActivityPageEntity>> getFeed(QStringList categories,
                                                                           std::optional<qint64> page) override {
        return testing_support::waitForAnswer(calls, FeedAsked{std::move(categories), page});
    }
};

using OptionsCall = AnsweredCallPtr<QList<crm_domain::CrmFilterOptionEntity>, crm_domain::CrmFilterOptionKind>;

class FakeOptionsRepository : public crm_domain::CrmFilterOptionsRepository {
public:
    // The kind is the whole question here, so it is stored directly without a struct around it.
    QList<OptionsCall> calls;
    QCoro::Task<common::Result<QList<crm_domain::CrmFilterOptionEntity>>> getOptions(
        crm_domain::CrmFilterOptionKind kind) override {
        return testing_support::waitForAnswer(calls, kind);
    }
    QCoro::Task<common::Result<QList<crm_domain::CrmSourceAssetEntity>>> getSourceAssets() override {
        throw std::logic_error("not asked of these screens");
    }
};

// The optionals are stored as they came, so a test can tell a filter that was left out from one
// passed as an empty text.
struct InboxAsked {
    std::optional<QString> scope;
    std::optional<QString> state;
    std::optional<QString> search;
    std::optional<qint64> page;
};
using InboxCall = AnsweredCallPtr<crm_domain::CrmConversationsPageEntity, InboxAsked>;
struct MessagesAsked {
    QString channel;
    QString conversationId;
    std::optional<qint64> page;
};
using MessagesCall = AnsweredCallPtr<crm_domain::CrmMessagesPageEntity, MessagesAsked>;

class FakeConversationsRepository : public crm_domain::CrmConversationsRepository {
public:
    // Conversations and messages have separate lists, so a test can leave the one open while it
    // answers the other.
    QList<InboxCall> inbox;
    QList<MessagesCall> messages;
    QCoro::Task<common::Result<crm_domain::CrmConversationsPageEntity>> getConversations(
        std::optional<QString> scope, std::optional<QString> state, std::optional<QString> search,
        std::optional<qint64> page) override {
        return testing_support::waitForAnswer(inbox,
                                              InboxAsked{std::move(scope), std::move(state), std::move(search), page});
    }
    QCoro::Task<common::Result<crm_domain::CrmMessagesPageEntity>> getMessages(QString channel, QString conversationId,
                                                                               std::optional<qint64> page) override {
        return testing_support::waitForAnswer(messages,
                                              MessagesAsked{std::move(channel), std::move(conversationId), page});
    }
};

// Narrower than the call it stands for: the four kinds of linked record are folded into one id,
// and which kind it was is not kept.
struct TasksAsked {
    std::optional<qint64> page;
    std::optional<QString> owner;
    std::optional<qint64> record;  // any linked record asked for
};
using TasksCall = AnsweredCallPtr<crm_domain::TasksPageEntity, TasksAsked>;

class FakeTasksRepository : public crm_domain::TasksRepository {
public:
    QList<TasksCall> calls;
    QCoro::Task<common::Result<crm_domain::TasksPageEntity>> getTasks(
        std::optional<qint64> page, std::optional<QString> owner, std::optional<qint64> opportunity,
        std::optional<qint64> contact, std::optional<qint64> company, std::optional<qint64> lead) override {
        // The first id that is set wins, in the order opportunity, contact, company, lead. A call
        // with contact 5 and company 9 is recorded as 5, and one without any of them as empty.
        const std::optional<qint64> record = opportunity ? opportunity : contact ? contact : company ? company : lead;
        return testing_support::waitForAnswer(calls, TasksAsked{page, std::move(owner), record});
    }
    // This and the methods below throw straight away, so a screen that starts to use one of them
    // needs a real fake for it first.
    QCoro::Task<common::Result<crm_domain::TaskEntity>> getTask(qint64) override { throw std::logic_error("unasked"); }
    QCoro::Task<common::Result<QList<crm_domain::TaskBoardColumnEntity>>> getBoard() override {
        throw std::logic_error("unasked");
    }
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> createTask(crm_domain::CrmNewTask) override {
        throw std::logic_error("unasked");
    }
    QCoro::Task<common::Result<std::optional<crm_domain::TaskChecklistItemEntity>>> addChecklistItem(qint64, QString,
                                                                                                     qint64) override {
        throw std::logic_error("unasked");
    }
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> updateOwner(qint64,
                                                                                   std::optional<QString>) override {
        throw std::logic_error("unasked");
    }
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> updatePriority(qint64, qint64) override {
        throw std::logic_error("unasked");
    }
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> updateStatus(qint64,
                                                                                    std::optional<qint64>) override {
        throw std::logic_error("unasked");
    }
};

// Who is signed in, as the current-user controller tells it.
class SignedInUser : public shared::Controller, public shared::ICurrentUserProvider {
public:
    // The user is set during construction, so whoever looks the controller up finds it in place.
    // An empty optional stands for nobody signed in.
    explicit SignedInUser(std::optional<shared::CurrentUserModel> user) { m_user.set(std::move(user)); }
    // Returns the observable itself by reference, so it must not be used after the controller is
    // gone.
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

// Fixed values that tests can compare with what a screen shows; fields not named here keep their
// defaults.
inline shared::CurrentUserModel demoUser() {
    shared::CurrentUserModel user;
    user.ssoId = QStringLiteral("sso-demo");
    user.firstName = QStringLiteral("Dana");
    user.lastName = QStringLiteral("Pop");
    user.email = QStringLiteral("demo@quorvel.test");
    user.jobTitle = QStringLiteral("Account manager");
    return user;
}

using screen_test::click;
using screen_test::findShown;
using screen_test::Layout;

// Width and height of the window in pixels. Tests that should hold for both layouts loop over this
// one and the wide one, and the name goes into traces and picture names.
inline constexpr Layout kNarrow{"narrow", 420, 860};
inline constexpr Layout kWide{"wide", 1200, 820};

class CrmScreenTest : public ::testing::Test {
protected:
    // Starts from an emptied locator, so nothing registered by an earlier test is left, even if
    // that one broke off.
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        // The locator shares these objects with the fixture, so calls made by a screen appear in
        // the lists the test reads.
        locator.registerSingleton<crm_domain::CrmMeetingsRepository>(meetings);
        locator.registerSingleton<crm_domain::CrmActivityRepository>(feed);
        locator.registerSingleton<crm_domain::CrmFilterOptionsRepository>(options);
        locator.registerSingleton<crm_domain::CrmConversationsRepository>(conversations);
        locator.registerSingleton<crm_domain::TasksRepository>(tasks);
        // The pipelines and their opportunities come from a fake server.
        pipelines.registerIn(locator);
        crm_domain::configureCrmDomainDependencies(locator);
        // At scale 0 the animations take no time, so tests do not wait for transitions. The
        // setting is global, which is why TearDown() puts it back to 1.
        shared::motion::setDurationScale(0);
        // Tests compare visible texts such as "No contacts yet", so the language is fixed and does
        // not depend on the machine.
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    }
    // The order matters: the window, the controllers and the widgets awaiting deletion go first,
    // so that the calls failed afterwards find no screen left to update. The events are flushed
    // before the locator is emptied, so that coroutines woken by a failure can run to their end
    // while the services are still registered.
    void TearDown() override {
        m_shown.close();
        shared::Controllers::reset();
        // deleteLater() waits for an event loop, which is not running here, so the pending
        // deletions are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testing_support::failUnanswered(meetings->calls);
        testing_support::failUnanswered(meetings->recordCalls);
        testing_support::failUnanswered(feed->calls);
        testing_support::failUnanswered(options->calls);
        testing_support::failUnanswered(tasks->calls);
        testing_support::failUnanswered(conversations->inbox);
        testing_support::failUnanswered(conversations->messages);
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
        shared::motion::setDurationScale(1);
    }

    // Registers the user under the interface that screens look up. Passing std::nullopt still
    // registers a provider, one without a user. TearDown() removes it with the other controllers.
    void signIn(std::optional<shared::CurrentUserModel> user = demoUser()) {
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedInUser>(std::move(user)));
    }

    // Opens the window at the size of the layout and keeps its navigator, which tests use to push
    // and pop routes. A further call replaces the remembered navigator.
    shared::Navigator* openWindow(Layout layout = kNarrow) {
        m_navigator = m_shown.open(layout.width, layout.height);
        return m_navigator;
    }

    // The condition runs repeatedly while events are processed, so it has to be cheap and may
    // store what it finds. On a timeout the helper throws, because a fatal assertion would leave
    // just the helper and let the test go on in a wrong state; the test framework catches the
    // exception and still runs TearDown().
    static void waitUntil(const std::function<bool()>& condition) {
        if (testing_support::processEventsUntil(condition)) return;
        ADD_FAILURE() << "the awaited condition did not hold in time";
        throw std::runtime_error("waited in vain");
    }
    // A failure is recorded but ends this helper alone, so the calling test continues.
    static void settle() { ASSERT_TRUE(testing_support::settleAnimations()); }

    static QString snackText() { return NavigatorWindow::snackText(); }
    void look(const QString& name) { m_shown.look(QStringLiteral("crm_"), name); }

    // The framework builds a new fixture for each test, so the lists of calls start empty.
    std::shared_ptr<FakeMeetingsRepository> meetings = std::make_shared<FakeMeetingsRepository>();
    std::shared_ptr<FakeActivityRepository> feed = std::make_shared<FakeActivityRepository>();
    std::shared_ptr<FakeOptionsRepository> options = std::make_shared<FakeOptionsRepository>();
    std::shared_ptr<FakeTasksRepository> tasks = std::make_shared<FakeTasksRepository>();
    std::shared_ptr<FakeConversationsRepository> conversations = std::make_shared<FakeConversationsRepository>();
    CrmPipelineServer pipelines;
    // Declared after the fakes and the server and therefore destroyed before them, so the window
    // does not outlive what its screens talk to.
    NavigatorWindow m_shown;
    // Set by openWindow() and null until then.
    shared::Navigator* m_navigator = nullptr;
};

}  // namespace crm_screens
