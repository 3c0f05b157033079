#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "shared/framework/rx.h"

class QTimer;
class QVariantAnimation;

namespace shared {

// The outlined "how it works" row that starts the guided tour again. During
// the tour the screen calls initLoop: a highlight sweeps over it four times
// and it shows a blue base from the first to the ninth second.
class SupportRowWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 1500;
    static constexpr int kSweeps = 4;
    static constexpr int kTickMs = 1000;
    static constexpr int kLastTick = 9;

    SupportRowWidget(std::function<void()> onTap, bool withPadding, QWidget* parent = nullptr);
    ~SupportRowWidget() override;

    // Restarts the sweeps, then starts the count-down unless it runs.
    void initLoop();
    void startCountDownTimer();
    void cancelCountDownTimer();

    qint64 shimmerKey() const { return m_shimmerKey; }
    const Rx<std::optional<int>>& countDown() const { return m_countDown; }
    bool isCountingDown() const;
    bool isSweeping() const;
    // The highlight's base colour now: blue at 60 % while counting, else clear.
    QColor baseColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onTap;
    qint64 m_shimmerKey = 0;
    Rx<std::optional<int>> m_countDown;
    QTimer* m_countDownTimer = nullptr;
    int m_tick = 0;
    qreal m_sweep = -1;  // 0..kSweeps while sweeping, -1 idle
    QPointer<QVariantAnimation> m_sweepAnim;
    QWidget* m_box = nullptr;
    QMargins m_padding;
};

// The signed-in user's avatar, name and e-mail.
struct CurrentUserRowViewItem {
    QString image;  // photo address; empty without a photo
    QString name;
    QString subtitle;
    bool operator==(const CurrentUserRowViewItem&) const = default;
};

class CurrentUserRowWidget : public QWidget {
    Q_OBJECT
public:
    explicit CurrentUserRowWidget(CurrentUserRowViewItem item, QWidget* parent = nullptr);
};

}  // namespace shared
