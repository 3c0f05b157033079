#pragma once

// Small stand-ins for the design system's toolbar and pill buttons, private to
// the sheet frame and the action pop-up. The sheet frame's button row is the
// design system's TwoButtonsRowWidget.

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

namespace shared::detail {

// A pill-shaped (or rounded) button painted in one colour, or in the brand's
// dark-teal vertical gradient over it.
class PillButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        QColor background;
        QColor textColor;
        qreal height = 40;
        qreal radius = -1;  // < 0: fully rounded
        bool gradient = false;
        qreal fontSize = 16;
    };
    PillButton(const QString& text, Style style, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setColors(QColor background, QColor textColor) {
        m_style.background = background;
        m_style.textColor = textColor;
        update();
    }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Style m_style;
};

// A row of two equal buttons `gap` apart: a light one with dark text on the
// left, a solid one on the right.
QWidget* makeButtonRow(PillButton* left, PillButton* right, qreal gap, QWidget* parent = nullptr);
PillButton* lightButton(const QString& text, qreal height, QWidget* parent = nullptr);
PillButton* solidButton(const QString& text, QColor color, qreal height, bool gradient, QWidget* parent = nullptr);

// The header row of a sheet: translated bold title centred with room at the
// sides, a back arrow on the left and a close (or more-options) icon on the
// right. Close and back go back on the navigator that holds the row.
struct SheetToolbarArgs {
    std::optional<QString> titleKey;
    bool showCloseButton = false;
    bool showBackButton = false;
    std::function<void()> onMore;
    std::function<void()> onBack;
};
QWidget* makeSheetToolbar(SheetToolbarArgs args, QWidget* parent = nullptr);

}  // namespace shared::detail
