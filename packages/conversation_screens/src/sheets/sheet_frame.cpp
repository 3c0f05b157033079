#include "sheets/sheet_frame.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"

namespace conversation::sheets {

namespace {
constexpr QColor kPressed = shared::argb(0xFFE9EDF1);
}  // namespace

QLabel* label(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(cards::font(weight, size));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

TapArea::TapArea(std::function<void()> onTap, QWidget* parent, qreal radius, bool highlight)
    : QWidget(parent), m_onTap(std::move(onTap)), m_radius(radius), m_highlight(highlight) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void TapArea::paintEvent(QPaintEvent*) {
    if (!m_highlight || !isEnabled() || !(m_pressed || underMouse())) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::roundedBox(p, QRectF(rect()), m_radius, kPressed);
}

void TapArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    update();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

IconButton::IconButton(QString icon, QSize size, qreal iconSize, QColor color, std::function<void()> onTap,
                       QWidget* parent)
    : TapArea(std::move(onTap), parent, size.height() / 2.0),
      m_icon(std::move(icon)),
      m_iconSize(iconSize),
      m_color(color) {
    setFixedSize(size);
}

void IconButton::paintEvent(QPaintEvent* event) {
    TapArea::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::paintIcon(p, m_icon, QRectF((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize),
                     m_color);
}

SheetFrame::SheetFrame(QColor background, QMargins insets, QWidget* parent)
    : QWidget(parent), m_background(background) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(insets);
    m_column->setSpacing(0);
}

void SheetFrame::addHandle(int below) {
    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("dragHandle"));
    m_handle->setFixedSize(36, 5);
    m_handle->setStyleSheet(QStringLiteral("background: #D1D5DB; border-radius: 2px;"));
    m_column->addWidget(m_handle, 0, Qt::AlignHCenter);
    m_column->addSpacing(below);
}

IconButton* SheetFrame::addHeader(const QString& titleKey, std::function<void()> onClose) {
    auto* header = new QWidget(this);
    header->setFixedHeight(48);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* title = label(shared::tr(titleKey), 700, 18, cards::kDark, header);
    title->setObjectName(QStringLiteral("sheetTitle"));
    row->addWidget(title, 1);
    auto* close =
        new IconButton(QStringLiteral("close_thin.svg"), QSize(44, 44), 20, cards::kDark, std::move(onClose), header);
    close->setObjectName(QStringLiteral("sheetClose"));
    row->addWidget(close);
    m_column->addWidget(header);
    return close;
}

void SheetFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_dialog = shared::DesktopSheetDialog::isShown(this);
    if (m_handle) {
        m_handle->setVisible(!m_dialog);
        // The space under a hidden handle goes with it.
        if (m_dialog && m_column->indexOf(m_handle) == 0)
            if (QLayoutItem* gap = m_column->itemAt(1); gap && gap->spacerItem()) gap->spacerItem()->changeSize(0, 0);
    }
    update();
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    const qreal radius = shared::DesktopSheetDialog::kRadius;
    if (m_dialog) {
        path.addRoundedRect(r, radius, radius);
    } else {
        path.addRoundedRect(r, radius, radius);
        path.addRect(r.adjusted(0, radius, 0, 0));
        path.setFillRule(Qt::WindingFill);
    }
    p.fillPath(path.simplified(), m_background);
}

}  // namespace conversation::sheets
