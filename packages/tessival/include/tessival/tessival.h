#pragma once

#include <functional>
#include <stdexcept>

#include <QList>

#include "tessival/views_manager.h"

namespace tessival {

// A handle on one top-level window, by public view id. Every operation needs
// the views manager; without it std::logic_error is thrown.
class Tessival {
public:
    static Tessival fromId(qint64 publicId);
    static Tessival main();
    static QList<qint64> allWindowViewIds();
    // Opens a window; done gets its public id once it shows. Throws
    // std::runtime_error when the plug-in cannot create it.
    static void addWindow(std::function<QWidget*(qint64 publicId)> builder, const WindowOptions& options,
                          std::function<void(qint64)> done);
    static void addListenerForView(qint64 publicId, WindowListenerCallbacks* listener);
    static void removeListenerForView(qint64 publicId, WindowListenerCallbacks* listener);

    qint64 id() const;
    qint64 realId() const { return m_realId; }
    void closeWindow(std::function<void(bool)> done = nullptr) const;
    void setPreventClose(bool flag) const;
    void focus() const;
    void show() const;
    void hide() const;
    bool isVisible() const;

private:
    explicit Tessival(qint64 realId) : m_realId(realId) {}
    qint64 m_realId;
};

}  // namespace tessival
