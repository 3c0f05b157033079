/*
 * Maps view ids to top-level widgets and finds the view of a widget by going up to its window and
 * looking that up in the map. Views come in through addView under an id the test picks, or through
 * addWindow, which builds and shows the widget and numbers it itself. Both share one map, and
 * windows() tells them apart by the id alone. Handles do nothing but count focus calls in the
 * system that made them.
 */
#pragma once

#include <map>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "shared/desktop/multi_window.h"

// A multi-window system whose views are plain top-level widgets, each with
// the id it was added under: enough for what asks which view holds a widget.
class ViewWindows : public shared::MultiWindowSystem {
public:
    // A view's window: focusing it is counted.
    class Handle : public shared::WindowHandle {
    public:
        Handle(ViewWindows* system, qint64 id) : m_system(system), m_id(id) {}
        qint64 id() const override { return m_id; }
        void focus() override { ++m_system->focused; }
        void show() override {}
        void hide() override {}
        bool isVisible() const override { return true; }
        void setPreventClose(bool) override {}
        QCoro::Task<> closeWindow() override { co_return; }

    private:
        ViewWindows* m_system;
        qint64 m_id;
    };

    // The id should stay below 100, since windows() takes all from 100 on for windows made by
    // addWindow.
    void addView(qint64 id, QWidget* top) { m_views[id] = top; }

    // Nothing in here suspends, so the window is built, shown and registered by the time the call
    // returns its task.
    QCoro::Task<qint64> addWindow(std::function<QWidget*()> builder, shared::WindowOptions options) override {
        QWidget* top = builder();
        top->resize(options.size);
        top->show();
        const qint64 id = m_next++;
        m_views[id] = top;
        ++added;
        co_return id;
    }
    QList<qint64> allWindowViewIds() const override {
        QList<qint64> ids;
        for (const auto& [id, w] : m_views) ids << id;
        return ids;
    }
    // A handle is made on first request and kept, so asking twice for an id gives the same
    // pointer. An unknown id gives null.
    shared::WindowHandle* fromId(qint64 id) override {
        if (!m_views.count(id)) return nullptr;
        auto& handle = m_handles[id];
        if (!handle) handle = std::make_unique<Handle>(this, id);
        return handle.get();
    }
    shared::WindowHandle* of(const QWidget*) override { return nullptr; }
    shared::WindowHandle* main() override { return nullptr; }
    qint64 viewIdOf(const QWidget* context) const override {
        if (!context) return -1;
        const QWidget* top = context->window();
        for (const auto& [id, w] : m_views)
            if (w == top) return id;
        return -1;
    }
    void addListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}
    void removeListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}

    int added = 0;
    int focused = 0;
    // The windows added through addWindow, newest last.
    QList<QPointer<QWidget>> windows() const {
        QList<QPointer<QWidget>> list;
        for (const auto& [id, w] : m_views)
            if (id >= 100) list << w;
        return list;
    }

private:
    // A deleted widget leaves its id behind with a null pointer, so allWindowViewIds() still lists
    // it and windows() can hold null entries.
    std::map<qint64, QPointer<QWidget>> m_views;
    std::map<qint64, std::unique_ptr<Handle>> m_handles;
    qint64 m_next = 100;
};
