#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

class QPropertyAnimation;

namespace desktop_updater {

class UpdateManager;

// Builds what the banner shows for one status; `context` is the banner, the
// parent of the widget returned.
struct UpdateBannerBuilders {
    using Action = std::function<void()>;
    std::function<QWidget*(QWidget* context, UpdateManager& manager, Action update, Action dismiss)> availableBuilder;
    std::function<QWidget*(QWidget* context, UpdateManager& manager, double progress)> downloadingBuilder;
    std::function<QWidget*(QWidget* context, UpdateManager& manager, Action restart)> readyBuilder;
    std::function<QWidget*(QWidget* context, UpdateManager& manager, const QString& message, Action retry,
                           Action dismiss)>
        errorBuilder;
};

// The updater's own view: follows the update manager and shows, by status,
// what one of its builders makes; nothing (no height) while `initial` or
// `checking`.
class UpdateBanner : public QWidget {
    Q_OBJECT
public:
    UpdateBanner(UpdateManager& manager, UpdateBannerBuilders builders, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QSize sizeHint() const override;

signals:
    // After every rebuild.
    void rebuilt();

private:
    void rebuild();

    QPointer<UpdateManager> m_manager;
    UpdateBannerBuilders m_builders;
    QPointer<QWidget> m_content;
};

// The strip every page of the main window shows at its top: an UpdateBanner
// of the workspace's banner design whose height follows the banner in 220 ms,
// easing out (cubic), its content aligned to the top.
class UpdateStrip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int stripHeight READ stripHeight WRITE setStripHeight)
public:
    static constexpr int kAnimationMs = 220;

    explicit UpdateStrip(UpdateManager& manager, QWidget* parent = nullptr);
    // The process-wide manager.
    explicit UpdateStrip(QWidget* parent = nullptr);

    UpdateBanner* banner() const { return m_banner; }
    QPropertyAnimation* animation() const { return m_animation; }
    int stripHeight() const { return height(); }
    void setStripHeight(int height);
    QSize sizeHint() const override { return {m_banner->sizeHint().width(), height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    UpdateBanner* m_banner;
    QPropertyAnimation* m_animation;
};

}  // namespace desktop_updater
