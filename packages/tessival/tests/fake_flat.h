#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "tessival/flat_api.h"
#include "tessival/views_manager.h"

namespace fake {

// A plug-in stand-in: records every call as text, creates windows with
// rising ids and answers close requests the way the native side does.
struct Plugin {
    static Plugin& get();
    void reset();
    tessival::FlatApi api() const;
    void fire(const char* name, int64_t id, int64_t extra = 0);

    QStringList calls;
    QMap<qint64, bool> preventClose, preConfirm, confirm;
    QList<qint64> destroyed;
    qint64 nextId = 1;
    bool quit = false;
    char str[8192] = {};
    char str2[8192] = {};
    char screenStr[8192] = {};
    double rect[4] = {};
    double screenRect[4] = {};
    tessival::FlatApi::EventCallback callback = nullptr;
};

// The engine's views without windows: every created id lives until destroyed.
class Host : public tessival::ViewHost {
public:
    bool hasView(qint64 id) const override { return live.contains(id); }
    QList<qint64> viewIds() const override { return live; }
    void mount(qint64, QWidget* content) override { delete content; }
    QList<qint64> live{0};
};

// Frames only when the test says so. As with the real clock, a frame whose
// context object is gone by then is dropped.
class Clock : public tessival::FrameClock {
public:
    void requestFrame(QObject* context, std::function<void(qint64)> callback) override {
        pending.push_back({context, std::move(callback)});
    }
    void frame(qint64 timestamp) {
        auto now = std::move(pending);
        pending.clear();
        for (auto& [context, callback] : now)
            if (context) callback(timestamp);
    }
    std::vector<std::pair<QPointer<QObject>, std::function<void(qint64)>>> pending;
};

}  // namespace fake
