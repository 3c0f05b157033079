/*
 * Lays out a child widget beneath a strip that tells the user the connection is lost or back.
 * Changes of isOnline arrive in _onConnectionChanged(), which updates the flags and calls
 * rebuild() to animate m_t between 0 for hidden and 1 for full height. Each animation step goes
 * through relayout(), which gives the strip its share of the height and the child the rest. When
 * the connection returns, a timer clears m_showOnline after kOnlineMs and rebuilds.
 */
#include "shared/connectivity/offline_banner_host.h"

#include <QEasingCurve>
#include <QPainter>

#include "shared/connectivity/internet_connection_controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {

// The strip: its colour over its whole height, and the text in a 32 px band
// at its bottom, cut off where the strip is lower than that.
class BannerStrip : public QWidget {
public:
    explicit BannerStrip(OfflineBannerHost* host) : QWidget(host), m_host(host) {
        setObjectName(QStringLiteral("offlineBanner"));
        m_style = TextStyles::medium.style(AppColors::white.s1, 15);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(m_host->isOffline() ? OfflineBannerHost::kOfflineColor
                                                                : OfflineBannerHost::kOnlineColor));
        const int band = OfflineBannerHost::kStripHeight;
        p.setClipRect(rect());
        p.setPen(m_style.color);
        p.setFont(m_style.font());
        // The text band is tied to the bottom edge: with a strip 8 px high it starts at 8 - 32 =
        // -24, so the text slides in as the strip grows.
        p.drawText(QRect(0, height() - band, width(), band), Qt::AlignCenter, m_host->stripText());
    }

private:
    OfflineBannerHost* m_host;
    TextStyle m_style;
};

}  // namespace

OfflineBannerHost::OfflineBannerHost(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_strip(new BannerStrip(this)) {
    setObjectName(QStringLiteral("offlineBannerHost"));
    auto& controller = internetConnectionController();
    m_offline = !controller.isOnline.value();
    m_t = m_offline ? 1.0 : 0.0;  // the first build shows its form at once
    if (m_child) m_child->setParent(this);

    m_hideTimer.setSingleShot(true);
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    m_hideTimer.setInterval(kOnlineMs);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        m_showOnline = false;
        rebuild();
    });

    m_animation.setDuration(motion::duration(kAnimationMs));
    m_animation.setEasingCurve(easeOutCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        relayout();
    });

    m_worker = ever<bool>(
        controller.isOnline, [this](const bool& online) { _onConnectionChanged(online); }, this);
    relayout();
}

OfflineBannerHost::~OfflineBannerHost() {
    // Disposing the worker first ensures that no connection change reaches a host being torn down.
    m_worker.dispose();
    m_hideTimer.stop();
}

QString OfflineBannerHost::stripText() const {
    return shared::tr(m_offline ? QStringLiteral("you_are_offline") : QStringLiteral("online"));
}

void OfflineBannerHost::_onConnectionChanged(bool online) {
    // A repeated state is dropped here; otherwise a second online report would bring the strip
    // back and restart its timer.
    if (online == !m_offline) return;
    // A timer left from an earlier return online must not fire during the new state.
    m_hideTimer.stop();
    m_offline = !online;
    m_showOnline = online;
    rebuild();
    if (online) m_hideTimer.start();
}

void OfflineBannerHost::rebuild() {
    const qreal target = isShown() ? 1.0 : 0.0;
    m_animation.stop();
    // qFuzzyCompare() is unreliable near zero, so both sides are shifted by 1: 0 against 0 is
    // compared as 1 against 1. When the height is already right, just the colour and text need
    // repainting.
    if (qFuzzyCompare(m_t + 1, target + 1)) {
        relayout();
        return;
    }
    // Starting from the current m_t lets a reversal continue smoothly, for example from 0.4 back
    // to 0.
    m_animation.setStartValue(m_t);
    m_animation.setEndValue(target);
    m_animation.start();
    m_strip->update();
}

void OfflineBannerHost::relayout() {
    const int stripHeight = qRound(kStripHeight * m_t);
    m_strip->setGeometry(0, 0, width(), stripHeight);
    m_strip->setVisible(stripHeight > 0);
    m_strip->update();
    // At m_t = 0.5 the strip takes 16 px, so in a host 600 px high the child gets 584 px from y =
    // 16. The lower bound of 0 covers a host shorter than the strip.
    if (m_child) m_child->setGeometry(0, stripHeight, width(), std::max(0, height() - stripHeight));
}

void OfflineBannerHost::resizeEvent(QResizeEvent*) { relayout(); }

}  // namespace shared
