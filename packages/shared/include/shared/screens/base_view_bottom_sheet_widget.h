#pragma once

#include <functional>
#include <optional>

#include <QMargins>
#include <QString>
#include <QWidget>

namespace shared {

// The inputs of BaseViewBottomSheetWidget (named like the sheet openers'
// arguments).
struct BottomSheetArgs {
    std::optional<QString> titleKey;
    bool showBack = false;
    bool showCancelButton = true;
    std::function<void()> onDetailsTap;  // the close button becomes a more-options button
    QWidget* topWidget = nullptr;        // replaces the toolbar
    bool showDivider = false;
    bool allowGradient = false;
    bool allowImplicitBack = true;           // the row's left button closes the sheet
    std::optional<QMargins> contentPadding;  // none: 16 scaled left and right
    std::function<void()> onRightButtonTap;  // shows the two-button row
    std::optional<QString> rightButtonText;  // none: "save"
};

// The frame of every bottom sheet: drag handle (phone form only), toolbar or
// header, divider, padded content and the optional two-button row. In the
// desktop sheet dialog it leaves out the handle and the top margin.
class BaseViewBottomSheetWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kHandleColor = 0xFFE2E4E2;
    static constexpr QRgb kGradientEnd = 0xFFDFE0E4;

    BaseViewBottomSheetWidget(QWidget* content, BottomSheetArgs args, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QWidget* dragHandle() const { return m_handle; }
    QWidget* buttonRow() const { return m_buttonRow; }
    const BottomSheetArgs& args() const { return m_args; }
    // Whether the sheet sits in the desktop sheet dialog.
    bool inDesktopDialog() const { return m_inDialog; }

    // As the sheet's layout has it: a layout above reads the sheet's height
    // from that layout, which for a sheet of fixed-height rows has none.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // True when a desktop sheet dialog holds `context`.
    static bool isInDesktopSheetDialog(const QWidget* context);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void updateForm();

    BottomSheetArgs m_args;
    QWidget* m_content = nullptr;
    QWidget* m_handle = nullptr;
    QWidget* m_buttonRow = nullptr;
    bool m_inDialog = false;
};

}  // namespace shared
