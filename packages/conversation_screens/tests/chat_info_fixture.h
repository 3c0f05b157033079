#pragma once

// The chat info screens against the stand-in services: the sample user
// signed in, a window of `width` holding the app-wide navigator, the
// app-wide events and every snack bar shown noted.
#include <QApplication>
#include <QEvent>

#include "conversation_screens/pages/chat_info/chat_info_controller.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "people_fixture.h"
#include "recording_launcher.h"
#include "shared/framework/url_launcher.h"

// Notes the text of every snack bar as it shows.
class SnackRecorder : public QObject {
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<shared::TopSnackBar*>(watched)) shown << bar->card()->message();
        return false;
    }
};

struct ChatInfoFixture : PeopleFixture {
    explicit ChatInfoFixture(int width = 600, int height = 900) : PeopleFixture(width, height) {
        qApp->installEventFilter(&snacks);
        events = shared::rootPersistentController().events().listen(
            [this](const shared::EventViewModel& e) {
                if (const QString* data = e.dataAs<QString>()) posted << e.name + u':' + *data;
            },
            &context);
    }
    ~ChatInfoFixture() { qApp->removeEventFilter(&snacks); }

    // A controller of the conversation, started, once the conversation and its first tab are in.
    conversation::ChatInfoController* start(const QString& id, const QString& tag = QStringLiteral("chatInfoTest"),
                                            std::function<void(conversation::ChatInfoController&)> before = {}) {
        auto* c = shared::Controllers::put(std::make_unique<conversation::ChatInfoController>(), tag);
        if (before) before(*c);
        c->init(id);
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return c->conversation.value().has_value() && !c->loadingTabs.value().contains(c->selectedTab.value());
        }));
        return c;
    }
    int sharedReads(const QString& id, const QString& tab) {
        int n = 0;
        for (const auto& r : services.server().requestsTo(QStringLiteral("/chat/api/conversations/%1/shared/").arg(id)))
            n += r.query.queryItemValue(QStringLiteral("tab")) == tab;
        return n;
    }

    // One file of a conversation's shared items: its name and when it was sent (ISO 8601).
    struct SharedFile {
        QString name;
        QString sentAt;
    };
    // Serves the files tab of `id` as these pages, by their number as the
    // cursor; the stand-in answers the other tabs.
    void serveFiles(const QString& id, QList<QList<SharedFile>> pages) {
        const QString path = QStringLiteral("/chat/api/conversations/%1/shared/").arg(id);
        services.server().on("GET", path, [this, path, pages](const testing_support::RecordedRequest& r) {
            if (r.query.queryItemValue("tab") != "files") return standinReply(path, r);
            const int page = r.query.queryItemValue("cursor").toInt();
            Json results = Json::array();
            for (const SharedFile& file : pages.value(page)) {
                const std::string name = file.name.toStdString();
                results.push_back(Json{{"message_id", "m-" + name},
                                       {"created_at", file.sentAt.toStdString()},
                                       {"attachment", Json{{"id", "a-" + name}, {"filename", name}, {"size", 2048}}}});
            }
            const Json next = page + 1 < pages.size() ? Json(std::to_string(page + 1)) : Json(nullptr);
            return FakeReply::json(200, Json{{"results", results}, {"next_cursor", next}});
        });
    }

    SnackRecorder snacks;
    QObject context;
    common::Subscription events;
    QStringList posted;
};
