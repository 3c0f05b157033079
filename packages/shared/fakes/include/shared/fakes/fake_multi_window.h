/*
 * Keeps a map from window id to an owned top-level widget and its navigator, and serves lookup,
 * listening and closing from that map. Id 0 is the main window, created with the system; addWindow
 * hands out ids from 1 upwards. A close request goes through runClose, which either tells the
 * listeners or takes the window out of the map. Handles returned by the lookups are borrowed and
 * dangle once their window has closed.
 */
#pragma once

#include <map>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "shared/desktop/multi_window.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

// The multi-window system as the desktop helpers see it: every window a real
// top-level widget with its own navigator; closing runs the close protocol
// (a window whose prevent-close flag is set only asks its listeners).
class FakeMultiWindow : public shared::MultiWindowSystem {
public:
    class Window : public shared::WindowHandle {
    public:
        Window(FakeMultiWindow* system, qint64 id) : m_system(system), m_id(id) {
            widget = new QWidget;
            // The Window owns the widget, so a plain QWidget::close() only hides it and leaves its
            // map entry in place.
            widget->setAttribute(Qt::WA_DeleteOnClose, false);
            navigator = new shared::Navigator(widget);
        }
        // Deleting the widget also deletes its child navigator. After runClose the pointer is null
        // and this does nothing.
        ~Window() override { delete widget; }

        qint64 id() const override { return m_id; }
        void focus() override {
            ++focusCount;
            widget->raise();
            widget->activateWindow();
        }
        void show() override { widget->show(); }
        void hide() override { widget->hide(); }
        bool isVisible() const override { return widget->isVisible(); }
        void setPreventClose(bool prevent) override { preventClose = prevent; }
        QCoro::Task<> closeWindow() override { co_await m_system->runClose(m_id); }

        QPointer<QWidget> widget;
        shared::Navigator* navigator;
        QList<shared::WindowListenerCallbacks*> listeners;
        bool preventClose = false;
        int focusCount = 0;
        shared::WindowOptions options;

    private:
        FakeMultiWindow* m_system;
        qint64 m_id;
    };

    FakeMultiWindow() {
        auto main = std::make_unique<Window>(this, 0);
        main->widget->resize(1200, 800);
        main->navigator->setGeometry(0, 0, 1200, 800);
        main->widget->show();
        m_windows.emplace(0, std::move(main));
    }

    QCoro::Task<qint64> addWindow(std::function<QWidget*()> builder, shared::WindowOptions options) override {
        // Ids are not reused: after 1 is closed, the next window is still 2.
        const qint64 id = m_next++;
        auto window = std::make_unique<Window>(this, id);
        window->options = options;
        window->widget->setMinimumSize(options.minimumSize);
        window->widget->resize(options.size);
        window->widget->setWindowTitle(options.title);
        window->navigator->setGeometry(QRect(QPoint(), options.size));
        if (options.shellOverrides.navigatorKey) options.shellOverrides.navigatorKey->navigator = window->navigator;
        Window* raw = window.get();
        m_windows.emplace(id, std::move(window));
        raw->widget->show();
        // The builder runs last, when the id already resolves through fromId and any navigator key
        // already points at this window.
        raw->navigator->push(shared::AppRouter::pageRoute(builder(), {"/", {}}));
        co_return id;
    }

    QList<qint64> allWindowViewIds() const override {
        QList<qint64> ids;
        for (const auto& [id, w] : m_windows) ids << id;
        return ids;
    }
    shared::WindowHandle* fromId(qint64 id) override { return window(id); }
    // A widget outside these windows gives id -1, which no entry has, so the result is null.
    shared::WindowHandle* of(const QWidget* context) override { return window(viewIdOf(context)); }
    shared::WindowHandle* main() override { return window(0); }
    qint64 viewIdOf(const QWidget* context) const override {
        if (!context) return -1;
        const QWidget* top = context->window();
        for (const auto& [id, w] : m_windows)
            if (w->widget == top) return id;
        return -1;
    }
    void addListener(shared::WindowHandle* w, shared::WindowListenerCallbacks* l) override {
        static_cast<Window*>(w)->listeners << l;
    }
    void removeListener(shared::WindowHandle* w, shared::WindowListenerCallbacks* l) override {
        // One removal drops every registration of a listener that was added twice.
        static_cast<Window*>(w)->listeners.removeAll(l);
    }

    Window* window(qint64 id) const {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : it->second.get();
    }
    // The user presses the window's close button.
    QCoro::Task<> runClose(qint64 id) {
        Window* w = window(id);
        if (!w) co_return;
        if (w->preventClose) {
            // Counts refused close requests, not calls: one request with three listeners adds 1.
            ++closeEventsSent;
            // Iterating a copy lets a listener add or remove registrations while it is awaited.
            const auto listeners = w->listeners;
            for (auto* l : listeners) co_await l->onWindowClose();
            co_return;
        }
        auto it = m_windows.find(id);
        std::unique_ptr<Window> gone = std::move(it->second);
        // Erased before hiding, so lookups made from here on no longer find the window.
        m_windows.erase(it);
        gone->widget->hide();
        gone->widget->deleteLater();
        // Clearing the pointer leaves deletion to deleteLater; otherwise the Window destructor
        // would delete the widget as this coroutine ends.
        gone->widget = nullptr;
    }

    int closeEventsSent = 0;

private:
    std::map<qint64, std::unique_ptr<Window>> m_windows;
    qint64 m_next = 1;
};
