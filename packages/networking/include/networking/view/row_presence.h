#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QString>

class QVariantAnimation;

namespace networking {

// How a painted row that comes or goes looks for its presence (0 gone, 1 at
// rest): it grows over the first 70 % of its way and fades in over the rest,
// both eased in and out; going is the same way back.
namespace row_presence {
qreal eased(qreal t);
qreal sizeOf(qreal presence);
qreal opacityOf(qreal presence);
}  // namespace row_presence

// The presences of the rows of one painted list that are on their way, by
// key; every other row is at 1.
class PresenceAnimations : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs `key` from where it is (from 1 - `to` when at rest) to `to` over
    // the part of `ms` that the way left takes; `onDone` once it is there.
    // A zero `ms` ends at once, before returning.
    void run(const QString& key, qreal to, int ms, std::function<void()> onDone = {});
    // Stops `key` where it is and forgets it: it is at rest again.
    void stop(const QString& key);
    qreal value(const QString& key) const;
    bool isRunning(const QString& key) const { return m_running.contains(key); }
    bool isEmpty() const { return m_running.isEmpty(); }

signals:
    // A presence moved: the rows' heights are to be laid out again.
    void changed();

private:
    QHash<QString, QVariantAnimation*> m_running;
};

}  // namespace networking
