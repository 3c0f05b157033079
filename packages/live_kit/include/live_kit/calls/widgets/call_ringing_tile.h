#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

namespace shared {
class UserAvatarWidget;
}

namespace live_kit {

// The tile of a person who has been rung but is not in the call yet: their
// picture pulsing in the middle of a dark card, their name and "calling"
// at the bottom left.
class CallRingingTile : public QWidget {
    Q_OBJECT
public:
    CallRingingTile(const QString& name, const QString& photoUrl, QWidget* parent = nullptr);

    shared::UserAvatarWidget* avatar() const { return m_avatar; }
    // The picture's opacity now: 0.4..0.9 with the pulse.
    qreal pictureOpacity() const;
    bool pulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }

    static constexpr int kPulseMs = 1000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    shared::UserAvatarWidget* m_avatar = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_calling = nullptr;
    QVariantAnimation m_pulse;
};

}  // namespace live_kit
