#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include <QPointer>
#include <QString>

#include "shared/framework/controller.h"

namespace shared {

// A tag no other page instance of this run has: the current time in
// microseconds since the epoch as a decimal text, moved on by one when two
// pages ask within the same microsecond.
QString uniquePageTag();

// The controller side of a page: registers the page's controller under a tag
// when the page starts, finds it again when the page keeps it, and deletes it
// when the page goes away.
//
//     class ChatPage : public QWidget, public BaseState<ChatController> {
//     public:
//         ChatPage() : BaseState([] { return std::make_unique<ChatController>(); }) { initState(); ... }
//         ~ChatPage() override { dispose(); }
//         QString getTag() const override { return "conversations"; }
//         bool keepController() const override { return true; }
//     };
//
// Call initState() from the most derived constructor (so the overrides
// apply) and dispose() from its destructor.
template <class C>
class BaseState {
public:
    using Factory = std::function<std::unique_ptr<C>()>;

    explicit BaseState(Factory factory = {}) : m_factory(std::move(factory)) {}
    virtual ~BaseState() { dispose(); }
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    virtual QString getTag() const { return uniquePageTag(); }
    virtual std::unique_ptr<C> createController() {
        if (!m_factory) throw std::logic_error("a page without a controller factory must override createController");
        return m_factory();
    }
    // True shares one controller among the page's instances under a fixed
    // tag and leaves it registered after the page closes.
    virtual bool keepController() const { return false; }

    void initState() {
        if (m_controller) return;
        m_tag = getTag();
        m_keep = keepController();
        if (m_keep && Controllers::isRegistered<C>(m_tag)) {
            m_controller = &Controllers::find<C>(m_tag);
            return;
        }
        m_controller = Controllers::put<C>(createController(), m_tag, m_keep);
    }

    void dispose() {
        if (!m_controller || m_disposed) return;
        m_disposed = true;
        if (!m_keep) Controllers::remove<C>(m_tag);
    }

    const QString& tag() const { return m_tag; }
    // Null once the controller has gone: the program's end closes every
    // controller before the windows and their pages go.
    C* controller() const { return m_controller.data(); }

private:
    Factory m_factory;
    QString m_tag;
    QPointer<C> m_controller;
    bool m_keep = false;
    bool m_disposed = false;
};

}  // namespace shared
