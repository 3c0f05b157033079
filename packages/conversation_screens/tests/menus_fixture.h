/*
 * Gives the menu and sheet tests an open conversation inside a real navigator window, with the
 * message endpoints faked. The constructor sets the fake answers before it opens the conversation,
 * then builds the window, registers it with the router and creates the actions component on a page
 * inside it. Tests open a menu, wait for its route, click or press a key, and read the effects
 * from requests, the snack bar, the controller or focused. Menus open asynchronously, so the wait
 * has to come before a search for their widgets.
 */
#pragma once

#include <QDir>
#include <QLayout>
#include <QTest>

#include "common/detach.h"
#include "conversation_screens/actions/message_actions.h"
#include "navigator_helpers.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "testing/animations.h"
#include "thread_fixture.h"

// "c1" opened, as in ThreadFixture, with every message action of the chat
// service answered 200 and counted, and a window of `width` logical pixels
// (desktop layout from 900) holding a navigator and the messages page that
// the actions component serves.
struct MenusFixture : ThreadFixture {
    explicit MenusFixture(int width = 1000) {
        // The handler reads forwardStatus when a request arrives, so a test can change it after
        // construction. Paths outside the message endpoints get 404 and are not recorded in
        // requests.
        http.setFallback([this](const testing_support::RecordedRequest& r) {
            if (!r.path.startsWith("/chat/api/messages/")) return FakeReply::json(404, {{"detail", "no route"}});
            requests << QString::fromLatin1(r.method) + u' ' + r.path;
            return FakeReply::json(forwardStatus, Json::object());
        });
        open();
        nav = std::make_unique<shared::Navigator>();
        nav->resize(width, 720);
        nav->show();
        shared::AppRouter::setNavigator(nav.get());
        page = new QWidget(nav.get());
        page->resize(nav->size());
        page->show();
        actions = std::make_unique<conversation::MessageActions>(
            controller, conversation::MessageActions::Page{page, [this] { ++focused; }, [this] { return targets; }});
    }
    // Open routes are popped and pending events run while the window still exists. The router lets
    // go of the navigator last, before the unique_ptr frees the window.
    ~MenusFixture() {
        while (nav->canPop()) nav->pop();
        testing_support::flushEvents();
        shared::AppRouter::setNavigator(nullptr);
    }

    void kind(const char* kind) {
        auto conversation = *controller->conversation.value();
        conversation.kind = *conversation_domain::conversationKindFromValue(QString::fromLatin1(kind));
        controller->conversation.set(conversation);
    }
    void change(const QString& id, const std::function<void(conversation_domain::MessageEntity&)>& edit) {
        controller->messages.update([&](QList<conversation_domain::MessageEntity>& list) {
            for (conversation_domain::MessageEntity& m : list)
                if (m.id == id) edit(m);
        });
    }
    // Returns a copy, so a row taken before change() keeps its old content. The id must be in the
    // store.
    shared::ChatRow row(const QString& id) const { return *controller->rowStore.row(id); }

    QString topRoute() const { return navigator_helpers::topRoute(nav.get()); }
    bool waitForRoute(const QString& name) { return navigator_helpers::waitForRoute(nav.get(), name); }
    template <class T>
    T* shown(const QString& name = {}) const {
        return navigator_helpers::shown<T>(nav.get(), name);
    }
    bool waitForNoRoute() {
        return testing_support::processEventsUntil([&] { return nav->depth() == 0; });
    }
    // The message's menu at the page's centre, as a long press or secondary click opens it.
    void openMenu(const shared::ChatRow& row) {
        common::detach(actions->showMessageMenu(row, page->mapToGlobal(page->rect().center())), QStringLiteral("menu"));
    }
    // The entries of the shown phone menu, top to bottom: "react" for the
    // quick reactions, "|" for a divider, else the item's value.
    QStringList shownPhoneMenu() const {
        QStringList out;
        QWidget* card = shown<QWidget>(QStringLiteral("popupMenuCard"));
        if (!card) return out;
        // The items of the card's layout must be widgets. A name such as "menu:copy" loses its
        // first five characters and gives "copy".
        for (int i = 0; i < card->layout()->count(); ++i) {
            const QString name = card->layout()->itemAt(i)->widget()->objectName();
            out << (name == QLatin1String("reactionPickerRow") ? QStringLiteral("react")
                    : name.startsWith(QLatin1String("menu:"))  ? name.mid(5)
                                                               : QStringLiteral("|"));
        }
        return out;
    }
    // Writes entries in the notation of shownPhoneMenu(), adding a shortcut in brackets, as in
    // "reply(R)", so that the computed list can be compared with the painted one.
    static QStringList values(const QList<conversation::MessageActions::MenuEntry>& entries) {
        QStringList out;
        for (const auto& e : entries)
            out << (e.kind == conversation::MessageActions::MenuEntry::Kind::divider ? QStringLiteral("|")
                    : e.kind == conversation::MessageActions::MenuEntry::Kind::reactionPicker
                        ? QStringLiteral("react")
                        : e.value + (e.shortcut ? QStringLiteral("(") + *e.shortcut + QStringLiteral(")") : QString()));
        return out;
    }
    QString snack() const { return navigator_helpers::snack(); }
    QColor snackColour() const {
        shared::TopSnackBar* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->background() : QColor();
    }
    // The menus' fade-in and the sheets' slide end first.
    void screenshot(const QString& name) const { navigator_helpers::screenshot(nav.get(), name); }

    // Declared before actions, so it is destroyed after it; as the Qt parent it also deletes the
    // page.
    std::unique_ptr<shared::Navigator> nav;
    // Owned by nav. A test may delete it early, since Qt then takes it off its parent's list of
    // children, but openMenu() must not be called afterwards.
    QWidget* page = nullptr;
    std::unique_ptr<conversation::MessageActions> actions;
    QList<conversation::ConversationViewItem> targets;
    QStringList requests;
    int forwardStatus = 200;
    int focused = 0;
};
