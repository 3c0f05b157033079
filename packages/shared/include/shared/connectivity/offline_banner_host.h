#pragma once

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "shared/framework/workers.h"
#include "shared/theme/app_colors.h"

namespace shared {

// Wraps the application's content: while the machine is offline a red strip
// with "you_are_offline" slides in above it; when the connection returns the
// strip turns teal with "online" for two seconds and slides away.
class OfflineBannerHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 32;
    static constexpr int kAnimationMs = 300;
    static constexpr int kOnlineMs = 2000;
    static constexpr QRgb kOfflineColor = 0xFFCF2A2A;
    static inline const QRgb kOnlineColor = shared::AppColors::secondary.s2.rgba();

    // Reads internetConnectionController(), which must be registered.
    explicit OfflineBannerHost(QWidget* child, QWidget* parent = nullptr);
    ~OfflineBannerHost() override;

    QWidget* child() const { return m_child; }
    QWidget* strip() const { return m_strip; }
    bool isOffline() const { return m_offline; }
    bool isShowingOnline() const { return m_showOnline; }
    bool isShown() const { return m_offline || m_showOnline; }
    // The animated share of the strip shown, 0 to 1.
    qreal progress() const { return m_t; }
    // The text the strip shows now.
    QString stripText() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void _onConnectionChanged(bool online);
    void rebuild();
    void relayout();

    QWidget* m_child;
    QWidget* m_strip;
    bool m_offline;
    bool m_showOnline = false;
    qreal m_t;
    QTimer m_hideTimer;
    QVariantAnimation m_animation;
    Worker m_worker;
};

}  // namespace shared
