#pragma once

#include <functional>

#include <QWidget>

namespace shared {

// The one base of the design system's tappable widgets (rows, chips, cards,
// title blocks, painted buttons): runs its tap action on a left click
// released inside it and, where it takes the focus, on Return, Enter or
// Space. With an action it shows the pointing hand and takes the focus its
// options give; without one it shows the arrow, takes no focus and leaves
// clicks to whatever holds it.
//
//     auto* row = new shared::TapArea([this] { openProfile(); }, parent);
//     auto* title = new shared::TapArea({}, header, {.focus = Qt::NoFocus, .keys = false});
//     title->setOnTap([this] { showInfo(); });
class TapArea : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The focus it takes while it has an action.
        Qt::FocusPolicy focus = Qt::StrongFocus;
        // Return, Enter and Space tap it while it has the focus.
        bool keys = true;
        // Only a click that was also pressed inside it taps.
        bool pressInside = false;
    };

    explicit TapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr);
    TapArea(std::function<void()> onTap, QWidget* parent, Options options);

    void setOnTap(std::function<void()> onTap);
    bool hasTap() const { return bool(m_onTap); }
    // Runs the action, as a click would.
    void tap();
    // Held down by the left button now.
    bool isDown() const { return m_down; }

protected:
    // Whether a click released at `pos` lands on what taps; all of it by default.
    virtual bool hitsTap(const QPoint& pos) const { return rect().contains(pos); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Options m_options;
    std::function<void()> m_onTap;
    bool m_down = false;
};

}  // namespace shared
