#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace shared {

class PendingIdsContainerWidget;

// The inputs of BasePage; everything but the body is optional.
struct BasePageArgs {
    std::function<QWidget*(QWidget* context)> body;
    QStringList pendingIds;
    QWidget* bottomBar = nullptr;  // the body runs on behind it
    QWidget* appBar = nullptr;
    bool roundedTop = false;
    bool roundedBody = false;
    bool resizeToAvoidBottomInset = true;
    // The page stops / starts again being visible with the application in front.
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    // The page becomes visible (again).
    std::function<void()> onVisibilityGained;
    std::optional<QColor> backgroundColor;  // none: transparent
    std::optional<QColor> bodyColor;        // none: 0xFFEAEEF2
};

// The frame of a full page: app bar, body and bottom bar, the busy overlay
// over the body, tap-to-hide-keyboard, and the focus and visibility callbacks.
class BasePage : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultBodyColor = 0xFFEAEEF2;
    static constexpr qreal kBodyRadius = 10;

    explicit BasePage(BasePageArgs args, QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }
    QWidget* bodyContainer() const { return m_container; }
    PendingIdsContainerWidget* busyOverlay() const { return m_overlay; }
    const BasePageArgs& args() const { return m_args; }
    // Whether the page is visible with the application in front.
    bool hasFocus() const { return m_focused; }

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void updateFocus();

    BasePageArgs m_args;
    QWidget* m_container = nullptr;
    QWidget* m_body = nullptr;
    PendingIdsContainerWidget* m_overlay = nullptr;
    bool m_focused = false;
};

}  // namespace shared
