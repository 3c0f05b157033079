#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QVBoxLayout;
class QVariantAnimation;

namespace presentation {

// The left half of the desktop sign-in and code pages: the product, a
// headline, sample cards of what the workspace holds, and the footer links.
class DesktopAuthBrandPanel : public QWidget {
    Q_OBJECT
public:
    DesktopAuthBrandPanel(std::function<void()> onPrivacyPolicy, std::function<void()> onCookies,
                          QWidget* parent = nullptr);

    QWidget* footer() const { return m_footer; }
    // The panel whose links open the maker's privacy-policy and cookies pages.
    static DesktopAuthBrandPanel* withWebPages(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_footer = nullptr;
};

// The right half of the desktop sign-in pages: a top row with the round back
// button and an optional control at the right; returns the column below it.
QVBoxLayout* desktopSide(QWidget* parent, std::function<void()> onBack, QWidget** side, QWidget* topRight = nullptr);

// The frame of the sign-in screens, built once for both layouts: on the
// desktop the brand panel and, beside it, a side with a top row (the round
// back button and `topRight`); on the phone the same side under an app bar.
// `column` is the side's column under the bars, for the screen's content.
struct AuthFrame {
    QWidget* root = nullptr;
    QWidget* brand = nullptr;
    QWidget* side = nullptr;
    QWidget* topRow = nullptr;
    QWidget* desktopBack = nullptr;
    QWidget* navBar = nullptr;
    QWidget* phoneBack = nullptr;
    QVBoxLayout* column = nullptr;

    // Shows the parts of one layout and hides the other's.
    void setDesktop(bool desktop) const;
};
AuthFrame buildAuthFrame(const std::function<void()>& onBack, QWidget* topRight);

// A white card with a thin grey outline and rounded corners, painted.
void paintCard(QWidget* widget, qreal radius);

// Gently hops its child up and back every 2 s while active.
class BouncingHop : public QWidget {
    Q_OBJECT
public:
    explicit BouncingHop(QWidget* child, QWidget* parent = nullptr);
    void setActive(bool active);
    bool isRunning() const;
    qreal offset() const { return m_offset; }
    // The offset at a point of the 2-second cycle (0..1).
    static qreal offsetAt(qreal progress);
    // The child's size and the room of the hop above it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void place();

    QWidget* m_child;
    QVariantAnimation* m_animation;
    bool m_active = false;
    qreal m_offset = 0;
};

// Half the background colour over a control, in its rounded shape: the
// control looks half transparent on that background without a graphics
// effect (effects do not nest, and the page's fade is one).
class DimVeil : public QWidget {
    Q_OBJECT
public:
    DimVeil(QColor background, qreal radius, QWidget* covered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    qreal m_radius;
};

// The desktop body of the onboarding page: the pitch, the optional terms check
// box and the log-in button, which hops while it can be pressed.
class DesktopWelcomeView : public QWidget {
    Q_OBJECT
public:
    DesktopWelcomeView(QWidget* termsCheckBox, bool canStart, std::function<void()> onStart, QWidget* parent = nullptr);
    void setCanStart(bool canStart);
    BouncingHop* hop() const { return m_hop; }
    QWidget* startButton() const { return m_button; }
    // Drawn half transparent while the start cannot be pressed.
    bool isDimmed() const { return m_dim->isVisibleTo(m_button); }

private:
    bool m_canStart;
    std::function<void()> m_onStart;
    QWidget* m_button = nullptr;
    QWidget* m_dim = nullptr;
    BouncingHop* m_hop = nullptr;
};

}  // namespace presentation
