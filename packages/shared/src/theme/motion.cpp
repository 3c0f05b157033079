#include "shared/theme/motion.h"

#include <algorithm>
#include <cmath>

#include <QAbstractAnimation>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QtGlobal>

namespace shared::motion {

namespace {
Q_LOGGING_CATEGORY(lcMotion, "quorvel.motion")

double g_scale = 1.0;
std::optional<bool> g_animationsDisabled;

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The portal's older Read wraps the value in a second variant.
QVariant unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}
}  // namespace

void setDurationScale(double scale) { g_scale = std::max(0.0, scale); }

double durationScale() { return g_scale; }

int duration(int ms) { return std::max(0, int(std::lround(ms * g_scale))); }

bool animationsDisabled() {
    if (g_animationsDisabled) return *g_animationsDisabled;
    // Looping decorations ask at every frame: the environment is read once, at the first ask.
    static const std::optional<bool> asked = [] {
        const QString value = qEnvironmentVariable("QUORVEL_REDUCE_MOTION");
        if (value == QLatin1String("1")) return std::optional<bool>(true);
        if (value == QLatin1String("0")) return std::optional<bool>(false);
        return std::optional<bool>();
    }();
    if (asked) return *asked;
    return PlatformMotion::instance().disabled().value_or(false);
}

bool startLoop(QAbstractAnimation& loop) {
    if (animationsDisabled()) return false;
    // A running loop goes on from where it is.
    if (loop.state() != QAbstractAnimation::Running) loop.start();
    return true;
}

void setAnimationsDisabled(std::optional<bool> disabled) {
    if (g_animationsDisabled == disabled) return;
    g_animationsDisabled = disabled;
    emit PlatformMotion::instance().changed();
}

PlatformMotion& PlatformMotion::instance() {
    // Lives as long as the program: the bus keeps a connection to its slot.
    static PlatformMotion* made = new PlatformMotion();
    return *made;
}

void PlatformMotion::follow(const QDBusConnection& bus) {
    if (m_following || !bus.isConnected()) return;
    m_following = true;
    // The bus matches a slot's arguments against the D-Bus types it knows,
    // which it registers on first use: before any call, QDBusVariant is not
    // known yet and the connection would be refused.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    const bool listening =
        QDBusConnection(bus).connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                                     this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    if (!listening) qCWarning(lcMotion) << "the desktop's animation setting cannot be followed";
    read(bus, false);
}

void PlatformMotion::read(const QDBusConnection& bus, bool legacy) {
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                       legacy ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus, legacy](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *done;
        if (!reply.isError()) {
            take(reply.argumentAt<0>().variant());
            return;
        }
        // Portals before version 2 know only Read.
        if (!legacy && reply.error().type() == QDBusError::UnknownMethod) {
            read(bus, true);
            return;
        }
        qCInfo(lcMotion) << "the desktop's animation setting is not readable:" << reply.error().name();
    });
}

void PlatformMotion::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group == kGroup && key == kKey) take(value.variant());
}

void PlatformMotion::take(const QVariant& value) {
    const QVariant plain = unwrapped(value);
    if (plain.metaType() != QMetaType::fromType<bool>()) return;
    const bool disabled = !plain.toBool();
    if (m_disabled == disabled) return;
    m_disabled = disabled;
    emit changed();
}

}  // namespace shared::motion
