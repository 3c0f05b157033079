#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

class QLabel;

namespace shared {

// The app bar's default height: 60h, fixed at its first use.
qreal defaultNavBarHeight();

// The largest font size (from min(start, 20) down to 12 in steps of 1) at
// which `text` fits `width` in at most `maxLines` lines; 12 when none fits.
int fitTitleFontSize(const QString& text, QFont font, qreal start, qreal width, int maxLines = 3);

struct SimpleNavBarArgs {
    std::optional<qreal> navBarHeight;            // default defaultNavBarHeight()
    std::optional<QColor> backgroundColorNavBar;  // default border 0xFFEAEEF2
    std::optional<QColor> textColor;
    std::function<void()> onPressBackButton;  // default: go back one page
    QWidget* rightWidget = nullptr;           // wins over rightButton
    QWidget* middleWidget = nullptr;
    QWidget* backWidget = nullptr;              // only when showBack is off
    std::optional<QMargins> backWidgetPadding;  // default 16h sides, 12h top and bottom
    bool showBack = true;
    std::optional<QString> titleKey;
    bool showBottomLine = false;
    std::optional<TextStyle> textStyle;
    Qt::Alignment titleAlign = Qt::AlignHCenter;
    QWidget* rightButton = nullptr;
};

// The standard top bar: a back pill at the left, the auto-fitted title in the
// middle, a control at the right, an optional hairline at the bottom. It takes
// ownership of the controls it is given.
class SimpleNavBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit SimpleNavBarWidget(SimpleNavBarArgs args = {}, QWidget* parent = nullptr);

    qreal toolbarHeight() const { return m_height; }
    QColor backgroundColor() const;
    QColor titleColor() const;
    // The title's side insets: 16h with nothing at either end, else 70h.
    qreal titleInset() const;
    QLabel* titleLabel() const { return m_title; }
    QWidget* backButton() const { return m_back; }
    QWidget* shownRight() const { return m_right; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void goBack();
    void layoutChildren();

    SimpleNavBarArgs m_args;
    qreal m_height;
    QWidget* m_back = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_middle = nullptr;
    QLabel* m_title = nullptr;
};

// A 44h circle with a hairline border and an icon in the middle.
class AppNavBarCircleButton : public QWidget {
    Q_OBJECT
public:
    AppNavBarCircleButton(VectorIcon icon, std::function<void()> onTap, QColor backgroundColor = Qt::white,
                          QWidget* parent = nullptr);
};

// The round back button; without onTap it goes back one page.
class AppNavBarBackButton : public AppNavBarCircleButton {
    Q_OBJECT
public:
    explicit AppNavBarBackButton(std::function<void()> onTap = {}, QColor backgroundColor = Qt::white,
                                 QWidget* parent = nullptr);
};

struct AppNavBarStyles {
    // Bold 18 foreground 0xFF0B1420.
    static TextStyle title();
};

struct ToolbarArgs {
    bool showCloseButton = false;
    bool showBackButton = false;
    std::optional<QString> titleKey;
    QWidget* rightWidget = nullptr;
    QWidget* leftWidget = nullptr;
    std::function<void()> onMore;
    std::function<void()> onBack;
};

// The light bar of sheets and sub-pages.
class ToolbarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarWidget(ToolbarArgs args = {}, QWidget* parent = nullptr);
    // Whether the row spreads its children to both ends.
    bool spreadsToEnds() const { return m_spread; }
    QWidget* closeButton() const { return m_close; }
    QWidget* backButton() const { return m_back; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_spread = false;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_back = nullptr;
};

struct HeaderTextViewItem {
    QString titleKey;
    std::optional<QString> subtitleKey;
    Qt::Alignment textAlign = Qt::AlignHCenter;
    std::optional<qreal> fontSize;  // default 36
    std::optional<VectorIcon> icon;
};

// A page heading: optional icon, a big title and an optional subtitle.
class HeaderTextWidget : public QWidget {
    Q_OBJECT
public:
    explicit HeaderTextWidget(HeaderTextViewItem item, QWidget* parent = nullptr);
};

}  // namespace shared
