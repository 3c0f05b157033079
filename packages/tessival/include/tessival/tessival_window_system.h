#pragma once

#include <map>
#include <memory>

#include "shared/desktop/multi_window.h"

namespace tessival {

// The desktop window helpers' multi-window system over the application's
// views manager: public window ids, handles, listeners and new windows whose
// shell carries their own navigator.
class TessivalWindowSystem : public shared::MultiWindowSystem {
public:
    TessivalWindowSystem();
    ~TessivalWindowSystem() override;

    QCoro::Task<qint64> addWindow(std::function<QWidget*()> builder, shared::WindowOptions options) override;
    QList<qint64> allWindowViewIds() const override;
    shared::WindowHandle* fromId(qint64 id) override;
    shared::WindowHandle* of(const QWidget* context) override;
    shared::WindowHandle* main() override;
    qint64 viewIdOf(const QWidget* context) const override;

    void addListener(shared::WindowHandle* window, shared::WindowListenerCallbacks* listener) override;
    void removeListener(shared::WindowHandle* window, shared::WindowListenerCallbacks* listener) override;

private:
    class Handle;
    class ListenerRelay;

    std::map<qint64, std::unique_ptr<Handle>> m_handles;
    std::map<std::pair<qint64, shared::WindowListenerCallbacks*>, std::unique_ptr<ListenerRelay>> m_relays;
};

}  // namespace tessival
