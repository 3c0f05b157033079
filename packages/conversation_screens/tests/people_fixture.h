#pragma once

// The people screens against the stand-in services: the sample user signed
// in as in ListFixture, and a window `width` logical pixels wide (desktop
// layout from 900) holding the app-wide navigator.
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include "conversation_domain/usecases/get_users_use_case.h"
#include "conversation_screens/di/chat_screens_module.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pickers/colleague_picker_body.h"
#include "list_fixture.h"
#include "navigator_helpers.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "testing/animations.h"

using common::Json;
using testing_support::FakeReply;

// The users' reads as the pickers make them, each noted with its search
// text once its answer has been handed back.
class NotedGetUsers : public conversation_domain::GetUsersUseCase {
public:
    using GetUsersUseCase::GetUsersUseCase;
    QCoro::Task<common::Result<conversation_domain::UsersPageEntity>> call(
        conversation_domain::GetUsersUseCaseParams params) override {
        const QString text = params.search.value_or(QString());
        auto result = co_await GetUsersUseCase::call(std::move(params));
        answered << text;
        co_return result;
    }
    QStringList answered;
};

struct PeopleFixture : ListFixture {
    explicit PeopleFixture(int width = 1000, int height = 800) {
        conversation::configureScreenDependencies(locator);
        noted = std::make_shared<NotedGetUsers>(locator.get<conversation_domain::UserRepository>());
        locator.registerSingleton<conversation_domain::GetUsersUseCase>(noted);
        nav = std::make_unique<shared::Navigator>();
        nav->resize(width, height);
        nav->show();
        shared::AppRouter::setNavigator(nav.get());
    }
    ~PeopleFixture() {
        while (nav->canPop()) nav->pop();
        testing_support::flushEvents();
        shared::AppRouter::setNavigator(nullptr);
    }

    // The conversation of the messages page shown, or none.
    std::optional<QString> openChat() const {
        auto* page = shown<conversation::MessagesPage>();
        if (!page) return std::nullopt;
        return conversation::OpenThread::of().conversationId.value_or(QString());
    }
    QString topRoute() const { return navigator_helpers::topRoute(nav.get()); }
    bool waitForRoute(const QString& name) { return navigator_helpers::waitForRoute(nav.get(), name); }
    template <class T>
    T* shown(const QString& name = {}) const {
        return navigator_helpers::shown<T>(nav.get(), name);
    }
    // The shown picker body once its first page is on screen.
    conversation::ColleaguePickerBody* pickerBody() {
        conversation::ColleaguePickerBody* body = nullptr;
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            body = shown<conversation::ColleaguePickerBody>();
            return body && body->rowsCard()->isVisible();
        }));
        return body;
    }
    QString snack() const { return navigator_helpers::snack(); }
    void screenshot(const QString& name) const { navigator_helpers::screenshot(nav.get(), name); }
    // New conversations come back without a name or members, so that their
    // rows take the title the screen made.
    void answerCreatedWithoutTitle() {
        services.server().on("POST", "/chat/api/conversations/", [this](const testing_support::RecordedRequest& r) {
            const FakeReply reply = standinReply(QStringLiteral("/chat/api/conversations/"), r);
            Json body = Json::parse(reply.body.toStdString());
            body["name"] = "";
            body["members_preview"] = Json::array();
            return FakeReply::json(reply.status, body);
        });
    }
    // What the stand-in's directory answers the user's read.
    FakeReply standinUsers(const testing_support::RecordedRequest& r) {
        const auto organization = services.organization(QStringLiteral("northwind"));
        const standin::ChatService::Caller caller{1, kDemoSso, organization ? organization->id : 0};
        return services.chat().organizationUsers(r, caller, services.users());
    }
    // The body of the first `method` request to `path`.
    Json sentBody(const QByteArray& method, const QString& path) {
        for (const auto& r : services.server().requestsTo(path))
            if (r.method == method) return r.json();
        ADD_FAILURE() << "no " << method.constData() << ' ' << path.toStdString();
        return Json::object();
    }
    QList<testing_support::RecordedRequest> userReads() {
        return services.server().requestsTo(QStringLiteral("/core/users/"));
    }

    std::unique_ptr<shared::Navigator> nav;
    std::shared_ptr<NotedGetUsers> noted;
};

// A left click at the middle of the row of `name` in the body's list.
inline bool clickColleague(conversation::ColleaguePickerBody* body, const QString& name) {
    auto* list = body->list();
    for (qsizetype row = 0; row < list->rowCount(); ++row)
        if (list->itemAt(int(row)).name == name) {
            const QRect box = list->rowRect(int(row));
            body->scrollArea()->ensureVisible(0, list->mapTo(body->scrollArea()->widget(), box.center()).y(), 0, 40);
            QTest::mouseClick(list, Qt::LeftButton, {}, box.center());
            return true;
        }
    ADD_FAILURE() << "no row " << name.toStdString();
    return false;
}

// One turn of the mouse wheel over the body's list, downwards.
inline void wheelDown(conversation::ColleaguePickerBody* body, int steps = 1) {
    QWidget* viewport = body->scrollArea()->viewport();
    const QPointF at = QPointF(viewport->rect().center());
    for (int i = 0; i < steps; ++i) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}
