/*
 * Puts one child widget on a white rounded surface, either as a dialog with a drop shadow or as a
 * bottom sheet. The form given at construction decides the shadow, the height cap and the corners.
 * Content deeper in the widget tree calls isShown() to learn which form surrounds it.
 */
#include "shared/popups/desktop_sheet_dialog.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/theme/app_colors.h"

namespace shared {

DesktopSheetDialog::DesktopSheetDialog(QWidget* child, int maxWidth, Form form, QWidget* parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth), m_form(form) {
    setObjectName(form == Form::dialog ? QStringLiteral("desktopSheetFrame") : QStringLiteral("bottomSheetFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    if (form == Form::dialog) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgba(0x330B1420));
        shadow->setOffset(0, 16);
        shadow->setBlurRadius(40);
        setGraphicsEffect(shadow);
    }
}

bool DesktopSheetDialog::isShown(const QWidget* context) {
    // The nearest frame decides, so content in a bottom sheet that itself sits inside a dialog
    // gets false.
    for (const QWidget* w = context; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<const DesktopSheetDialog*>(w)) return frame->m_form == Form::dialog;
    return false;
}

int DesktopSheetDialog::heightLimit() const {
    // Only a dialog with a parent is capped: it stays kViewMargin short of the parent's height,
    // but not below zero.
    if (m_form != Form::dialog || !parentWidget()) return QWIDGETSIZE_MAX;
    return std::max(0, parentWidget()->height() - kViewMargin);
}

int DesktopSheetDialog::heightForWidth(int width) const {
    const int h = m_child->hasHeightForWidth() ? m_child->heightForWidth(width) : m_child->sizeHint().height();
    return std::min(h, heightLimit());
}

QSize DesktopSheetDialog::sizeHint() const {
    const QSize hint = m_child->sizeHint();
    // A maxWidth of zero or less means no cap: a child hint of 500 becomes 360 under a maxWidth of
    // 360 and stays 500 under 0.
    return {std::min(hint.width(), m_maxWidth > 0 ? m_maxWidth : hint.width()), std::min(hint.height(), heightLimit())};
}

void DesktopSheetDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r(rect());
    // A bottom sheet's lower corners run off the window's edge.
    path.addRoundedRect(m_form == Form::bottomSheet ? r.adjusted(0, 0, 0, kRadius) : r, kRadius, kRadius);
    p.fillPath(path, AppColors::white.s1);
}

}  // namespace shared
