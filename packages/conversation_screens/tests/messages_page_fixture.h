/*
 * Sets up a messages page against fake HTTP, realtime and window services, so that a test can
 * drive the real widgets. The constructor installs the shared window system and the drop
 * messenger, show() builds a window around a new page and waits until it has loaded, and the
 * destructor removes the widgets before it clears those two. A test changes conversationJson or
 * the HTTP routes before show(), because the page loads from them while show() waits.
 */
#pragma once

#include <memory>

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/messages/window_drop_target.h"
#include "engine/method_channel.h"
#include "shared/desktop/desktop_windows.h"
#include "thread_fixture.h"
#include "view_windows.h"

// "c1" on the fake chat service, opened by a messages page in a top-level
// window that is view 0 of a multi-window system.
struct PageFixture : ThreadFixture {
    PageFixture() {
        shared::DesktopWindows::resetForTests();
        windows = std::make_shared<ViewWindows>();
        shared::DesktopWindows::setSystem(windows);
        conversation::WindowDropTarget::setMessenger(&messenger);
        http.on("POST", "/chat/api/conversations/c1/messages/", [this](const testing_support::RecordedRequest& r) {
            const Json body = r.json();
            // Appended before the size is read, so the count includes this message: the first post
            // is answered with "s1" and 61, the second with "s2" and 62.
            posted << body;
            return FakeReply::json(201, wireMessage(QStringLiteral("s%1").arg(posted.size()), 60 + posted.size(), "me",
                                                    QString::fromStdString(body.value("body", "")),
                                                    {{"client_msg_id", body.at("client_msg_id")}}));
        });
    }
    ~PageFixture() {
        page.reset();
        top.reset();
        conversation::WindowDropTarget::setMessenger(nullptr);
        shared::DesktopWindows::resetForTests();
        shared::DesktopWindows::setSystem(nullptr);
    }

    // Opens the page (desktop unless `embedded` is false) at `width`, inside
    // a chat window's scope when `windowKey` is given.
    conversation::MessagesPage& show(bool embedded = true, int width = 1000, const QString& windowKey = {}) {
        top = std::make_unique<QWidget>();
        top->resize(width, 720);
        auto* layout = new QVBoxLayout(top.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* created = new conversation::MessagesPage(
            conversation::MessagesPageParams{QStringLiteral("c1"), {}, {}, {}, embedded});
        page.reset(created);
        layout->addWidget(windowKey.isEmpty() ? static_cast<QWidget*>(created)
                                              : new shared::WindowScope(windowKey, created));
        windows->addView(0, top.get());
        top->show();
        // Loaded means the conversation is there, no query is in flight and the chat's channel is
        // subscribed. A timeout is recorded as a failure, yet the page is still returned.
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            auto* c = created->controller();
            return !c->isLoading.value() && c->conversation.value() && queries->inFlight == 0 &&
                   realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1"));
        }));
        return *created;
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    static bool shown(conversation::MessagesPage& p, const char* name) {
        return p.headerButton(QString::fromLatin1(name));
    }
    // A missing button reads as disabled; a present one is judged by its pointing-hand cursor, not
    // by isEnabled().
    static bool enabled(conversation::MessagesPage& p, const char* name) {
        QWidget* button = p.headerButton(QString::fromLatin1(name));
        return button && button->cursor().shape() == Qt::PointingHandCursor;
    }

    engine::Messenger messenger;
    std::shared_ptr<ViewWindows> windows;
    std::unique_ptr<QWidget> top;
    // Released by the window's layout when `top` goes: kept as a guarded pointer.
    struct PageHolder {
        QPointer<conversation::MessagesPage> p;
        void reset(conversation::MessagesPage* next = nullptr) {
            // If `top` has already deleted the page, the guarded pointer is null and this does
            // nothing, so show() may replace a window whose page was not reset.
            delete p.data();
            p = next;
        }
        conversation::MessagesPage* operator->() const { return p; }
        conversation::MessagesPage& operator*() const { return *p; }
    } page;
    QList<Json> posted;
};
