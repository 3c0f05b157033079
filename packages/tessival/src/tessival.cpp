#include "tessival/tessival.h"

namespace tessival {

namespace {
ViewsManager& root() {
    ViewsManager* manager = ViewsManager::global();
    if (!manager)
        throw std::logic_error("globalRootState not initialized. Use runMultiApp instead of runApp or runWidget");
    return *manager;
}
}  // namespace

Tessival Tessival::fromId(qint64 publicId) { return Tessival(root().shiftedToReal(publicId)); }
Tessival Tessival::main() { return fromId(root().realToShifted(root().initRealId())); }
QList<qint64> Tessival::allWindowViewIds() { return root().allShiftedWindowIds(); }

void Tessival::addWindow(std::function<QWidget*(qint64)> builder, const WindowOptions& options,
                         std::function<void(qint64)> done) {
    ViewsManager& manager = root();
    manager.createWindow(
        options,
        [&manager, builder, overrides = options.shellOverrides](qint64 realId) {
            manager.registerWindow(
                realId, [builder](qint64 publicId) { return builder(publicId); }, overrides);
        },
        [done](qint64 realId) {
            if (!done) return;
            done(realId < 0 ? -1 : root().realToShifted(realId));
        });
}

void Tessival::addListenerForView(qint64 publicId, WindowListenerCallbacks* listener) {
    root().addListener(root().shiftedToReal(publicId), listener);
}

void Tessival::removeListenerForView(qint64 publicId, WindowListenerCallbacks* listener) {
    root().removeListener(root().shiftedToReal(publicId), listener);
}

qint64 Tessival::id() const { return root().realToShifted(m_realId); }

void Tessival::closeWindow(std::function<void(bool)> done) const { root().closeView(m_realId, std::move(done)); }

void Tessival::setPreventClose(bool flag) const {
    ViewsManager& m = root();
    m.ifExists(m_realId, [&] { m.bridge().setPreventClose(m_realId, flag); });
}

void Tessival::focus() const {
    ViewsManager& m = root();
    m.ifExists(
        m_realId, [&] { m.bridge().focus(m_realId); }, true);
}

void Tessival::show() const {
    ViewsManager& m = root();
    m.ifExists(
        m_realId, [&] { m.bridge().show(m_realId); }, true);
}

void Tessival::hide() const {
    ViewsManager& m = root();
    m.ifExists(
        m_realId, [&] { m.bridge().hide(m_realId); }, true);
}

bool Tessival::isVisible() const {
    ViewsManager& m = root();
    bool visible = true;
    m.ifExists(
        m_realId, [&] { visible = m.bridge().isVisible(m_realId); }, true);
    return visible;
}

}  // namespace tessival
