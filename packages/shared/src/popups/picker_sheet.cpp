/*
 * Draws the common frame of the picking sheets and its footer buttons. The frame stacks handle,
 * title and an empty column for the sheet's content, and addFooter() appends a button row below
 * them. Whether it looks like a phone sheet or a desktop dialog depends on its ancestors, so it
 * asks DesktopSheetDialog::isShown() again when shown or reparented and at each paint.
 */
#include "popups/picker_sheet.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace shared::detail {

namespace {
constexpr QRgb kPrimary = 0xFF0F7B5F;
constexpr QRgb kDisabled = 0xFFB5BCC5;
constexpr QRgb kBorder = 0xFFE4E7EB;
constexpr QRgb kText = 0xFF1F2328;
constexpr QRgb kHandle = 0xFFD0D5DB;

class Handle : public QWidget {
public:
    explicit Handle(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dragHandle"));
        // The height is the 8h gap above the bar plus the 5h bar itself, the same figures
        // paintEvent() uses.
        setFixedHeight(qRound(units::h(8) + units::h(5)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = units::h(40);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kHandle));
        p.drawRoundedRect(QRectF((width() - w) / 2, units::h(8), w, units::h(5)), units::r(3), units::r(3));
    }
};
}  // namespace

PickerSheetButton::PickerSheetButton(const QString& text, bool primary, QWidget* parent)
    : QAbstractButton(parent), m_primary(primary) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(TextStyles::bold.style(QColor(kText), 15).font());
}

QColor PickerSheetButton::fillColor() const {
    // A secondary button stays white even when disabled; only the primary fill reflects the
    // enabled state.
    if (!m_primary) return Qt::white;
    return QColor::fromRgba(isEnabled() ? kPrimary : kDisabled);
}

QSize PickerSheetButton::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 32, qRound(units::h(50))};
}

void PickerSheetButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = units::r(14);
    QColor fill = fillColor();
    if (isDown()) fill = fill.darker(110);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    if (!m_primary) {
        p.setPen(QPen(QColor::fromRgba(kBorder), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel of inset puts the 1 pixel pen squarely on the outermost pixels; the 2 pixel
        // focus ring below needs a full pixel to stay inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(kPrimary), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
    p.setPen(m_primary ? QColor(Qt::white) : QColor(kText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void PickerSheetButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Shows the button pressed and emits clicked shortly afterwards, as a mouse click would
        // look. Space is left to the base class, which already handles it.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

PickerSheetFrame::PickerSheetFrame(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pickerSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, qRound(units::h(12)));
    outer->setSpacing(0);
    m_handle = new Handle(this);
    outer->addWidget(m_handle);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    TextStyles::black.style(QColor(kText), 19).applyTo(heading);
    heading->setContentsMargins(qRound(units::h(16)), qRound(units::h(12)), qRound(units::h(16)), qRound(units::h(8)));
    outer->addWidget(heading);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The column is nested in the outer layout, so content added to it later still sits above a
    // footer that was added earlier.
    outer->addLayout(m_column);
}

void PickerSheetFrame::addFooter(const QList<QWidget*>& buttons) {
    auto* row = new QHBoxLayout;
    const int side = qRound(units::h(16));
    row->setContentsMargins(side, qRound(units::h(12)), side, 0);
    row->setSpacing(qRound(units::w(10)));
    // Equal stretch gives the buttons equal widths. Buttons may arrive without a parent: they
    // become children of this frame once the row joins its layout.
    for (QWidget* b : buttons) row->addWidget(b, 1);
    // The cast holds because the constructor installs a QVBoxLayout as the top layout; changing
    // that type means changing this line.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

bool PickerSheetFrame::event(QEvent* e) {
    // ParentChange reaches only the widget that was itself moved. When an enclosing sheet is put
    // into a dialog, this frame hears nothing of it, and Show is what brings the handle up to
    // date.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) updateForm();
    return QWidget::event(e);
}

void PickerSheetFrame::updateForm() { m_handle->setVisible(!DesktopSheetDialog::isShown(this)); }

void PickerSheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dialog = DesktopSheetDialog::isShown(this);
    const qreal radius = dialog ? DesktopSheetDialog::kRadius : units::r(24);
    QPainterPath path;
    // Outside a dialog the shape is made one radius taller than the widget, which pushes the lower
    // round corners out of view and leaves a straight bottom edge.
    path.addRoundedRect(dialog ? QRectF(rect()) : QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    p.fillPath(path, Qt::white);
}

}  // namespace shared::detail
