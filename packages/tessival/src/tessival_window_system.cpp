#include "tessival/tessival_window_system.h"

#include "common/completer.h"
#include "engine/view.h"
#include "shared/framework/navigator.h"
#include "tessival/tessival.h"

namespace tessival {

class TessivalWindowSystem::Handle : public shared::WindowHandle {
public:
    explicit Handle(qint64 publicId) : m_id(publicId) {}

    qint64 id() const override { return m_id; }
    void focus() override { window().focus(); }
    void show() override { window().show(); }
    void hide() override { window().hide(); }
    bool isVisible() const override { return window().isVisible(); }
    void setPreventClose(bool prevent) override { window().setPreventClose(prevent); }
    QCoro::Task<> closeWindow() override {
        common::Completer<bool> closed;
        window().closeWindow([closed](bool gone) mutable { closed.complete(gone); });
        co_await closed.future();
    }

private:
    Tessival window() const { return Tessival::fromId(m_id); }
    qint64 m_id;
};

namespace {
QCoro::Task<> relayClose(shared::WindowListenerCallbacks* listener, std::function<void(bool)> answer) {
    const bool accepted = co_await listener->onWindowClose();
    answer(accepted);
}
}  // namespace

// Hands the views manager's close question to a listener of the desktop helpers.
class TessivalWindowSystem::ListenerRelay : public WindowListenerCallbacks {
public:
    explicit ListenerRelay(shared::WindowListenerCallbacks* listener) : m_listener(listener) {}
    void onWindowClose(std::function<void(bool)> answer) override { relayClose(m_listener, std::move(answer)); }

private:
    shared::WindowListenerCallbacks* m_listener;
};

TessivalWindowSystem::TessivalWindowSystem() = default;

TessivalWindowSystem::~TessivalWindowSystem() {
    if (!ViewsManager::global()) return;
    for (auto& [key, relay] : m_relays) Tessival::removeListenerForView(key.first, relay.get());
}

QCoro::Task<qint64> TessivalWindowSystem::addWindow(std::function<QWidget*()> builder, shared::WindowOptions options) {
    WindowOptions native;
    if (options.size.isValid()) native.size = QSizeF(options.size);
    if (options.minimumSize.isValid()) native.minimumSize = QSizeF(options.minimumSize);
    if (!options.title.isEmpty()) native.title = options.title;
    native.shellOverrides = options.shellOverrides;
    common::Completer<qint64> created;
    // The views manager frames the content with the window's shell and navigator.
    Tessival::addWindow([builder](qint64) { return builder(); }, native,
                        [created](qint64 id) mutable { created.complete(id); });
    co_return co_await created.future();
}

QList<qint64> TessivalWindowSystem::allWindowViewIds() const { return Tessival::allWindowViewIds(); }

shared::WindowHandle* TessivalWindowSystem::fromId(qint64 id) {
    if (!Tessival::allWindowViewIds().contains(id)) return nullptr;
    auto& handle = m_handles[id];
    if (!handle) handle = std::make_unique<Handle>(id);
    return handle.get();
}

shared::WindowHandle* TessivalWindowSystem::of(const QWidget* context) {
    if (!ViewsManager::global()) return nullptr;
    const qint64 real = viewIdOf(context);
    if (real < 0) return nullptr;
    return fromId(ViewsManager::global()->realToShifted(real));
}

shared::WindowHandle* TessivalWindowSystem::main() { return fromId(Tessival::main().id()); }

qint64 TessivalWindowSystem::viewIdOf(const QWidget* context) const {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (const auto* view = qobject_cast<const engine::View*>(w)) return view->id();
    }
    return -1;
}

void TessivalWindowSystem::addListener(shared::WindowHandle* window, shared::WindowListenerCallbacks* listener) {
    if (!window || !listener) return;
    auto& relay = m_relays[{window->id(), listener}];
    if (relay) return;
    relay = std::make_unique<ListenerRelay>(listener);
    Tessival::addListenerForView(window->id(), relay.get());
}

void TessivalWindowSystem::removeListener(shared::WindowHandle* window, shared::WindowListenerCallbacks* listener) {
    if (!window) return;
    auto it = m_relays.find({window->id(), listener});
    if (it == m_relays.end()) return;
    Tessival::removeListenerForView(window->id(), it->second.get());
    m_relays.erase(it);
}

}  // namespace tessival
