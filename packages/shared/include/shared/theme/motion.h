#pragma once

#include <optional>

#include <QDBusConnection>
#include <QObject>

class QAbstractAnimation;
class QDBusVariant;

namespace shared::motion {

// One factor for every transition of the design system (fades, slides,
// reveals): 1 in the program; tests set 0 so that a transition ends as soon
// as it starts. Looping spinners keep their own pace.
void setDurationScale(double scale);
double durationScale();

// `ms` scaled by the factor, never below 0.
int duration(int ms);

// The platform's ask to disable animations (reduced motion): looping
// decorations then stand still at their starting values. In order: the value
// set here (tests), QUORVEL_REDUCE_MOTION ("1" disables, "0" enables), the
// desktop's own setting as `PlatformMotion` last read it; animations run when
// none says otherwise. Setting none returns to the others. The variable is
// read once, at the first ask: it is the program's start-up choice.
bool animationsDisabled();
void setAnimationsDisabled(std::optional<bool> disabled);

// Starts `loop`, a looping decoration or spinner, unless animations are
// disabled: it then stands still at its start value. True when it runs.
//
//     shared::motion::startLoop(m_pulse);
bool startLoop(QAbstractAnimation& loop);

// The desktop's "enable-animations" setting, read through the settings
// portal on the session bus and followed while the program runs. Reading
// never blocks: until the portal answers, and on a desktop without the
// portal, animations count as enabled.
class PlatformMotion : public QObject {
    Q_OBJECT
public:
    // The one the program follows; tests may make their own.
    static PlatformMotion& instance();  // process-wide: the desktop's one setting
    explicit PlatformMotion(QObject* parent = nullptr) : QObject(parent) {}

    // Asks the portal on `bus` once and listens for its changes from then on;
    // a second call changes nothing.
    void follow(const QDBusConnection& bus = QDBusConnection::sessionBus());

    // What the desktop last said; none before it answered.
    std::optional<bool> disabled() const { return m_disabled; }

signals:
    // The outcome of animationsDisabled() may have changed.
    void changed();

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QDBusConnection& bus, bool legacy);
    void take(const QVariant& value);

    bool m_following = false;
    std::optional<bool> m_disabled;
};

}  // namespace shared::motion
