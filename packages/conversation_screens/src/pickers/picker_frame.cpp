/*
 * Draws and lays out the frame around a picker. A pushed page gets a header bar with a back
 * button, a centred title and an optional action; a dialog gets a title row, the body and a footer
 * with cancel and the action. The card clips its child to rounded corners, and the action button
 * paints itself from its enabled state. Closing by the cross or by cancel pops the route without a
 * result.
 */
#include "conversation_screens/pickers/picker_frame.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "sheets/sheet_frame.h"
#include "widgets/painted_card.h"

namespace conversation {

namespace picker_frame_parts {
constexpr QColor kCardBorder = shared::argb(0xFFE3E8EE);
constexpr QColor kFooterLine = shared::argb(0xFFEAEEF2);
}  // namespace picker_frame_parts

PickerCard::PickerCard(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child) {
    setObjectName(QStringLiteral("pickerCard"));
    auto* column = new QVBoxLayout(this);
    // Keeps the child one pixel inside, so that it does not cover the border painted below it.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (child) column->addWidget(child);
}

void PickerCard::paintEvent(QPaintEvent*) {
    using namespace picker_frame_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::roundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, Qt::white, kCardBorder);
}

void PickerCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // What the card holds is cut to its rounded corners: one band per pixel
    // row of the corners and one rectangle between them, however long the
    // card is.
    const int radius = int(kRadius);
    const int w = width();
    const int h = height();
    // The rows between the corners, at full width. With a radius of 12 and a height of 100 this is
    // 76 rows from row 12 on, and the loop adds rows 0 to 11 and 88 to 99.
    QRegion region(0, std::min(radius, h), w, std::max(0, h - 2 * radius));
    // Half the height is the limit, so that on a very low card the top and bottom bands do not
    // cross.
    for (int y = 0; y < std::min(radius, h / 2); ++y) {
        // Distance from the middle of this pixel row to the centre of the corner's circle.
        const qreal dy = radius - y - 0.5;
        // How far the circle lies from the side in this row, rounded up so that partly covered
        // pixels are cut. With a radius of 12, row 0 has dy 11.5 and the circle reaches 3.43
        // sideways, so 9 pixels go.
        const int inset = int(std::ceil(radius - std::sqrt(std::max(0.0, kRadius * kRadius - dy * dy))));
        region += QRect(inset, y, w - 2 * inset, 1);
        region += QRect(inset, h - 1 - y, w - 2 * inset, 1);
    }
    // The mask cuts the child widgets as well, and clicks on the cut corners do not reach the
    // card.
    setMask(region);
}

// There is no layout here: resizeEvent() places the three children by hand, since a row layout
// would centre the title between its neighbours and not on the bar. The action becomes a child of
// the header and is deleted with it.
PickerHeader::PickerHeader(const QString& title, QWidget* action, QWidget* parent) : QWidget(parent), m_action(action) {
    setObjectName(QStringLiteral("pickerHeader"));
    setFixedHeight(kHeight);
    m_back = new shared::AppNavBarBackButton({}, Qt::white, this);
    m_back->setObjectName(QStringLiteral("pickerBack"));
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("pickerTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    shared::AppNavBarStyles::title().applyTo(m_title);
    if (m_action) m_action->setParent(this);
}

void PickerHeader::resizeEvent(QResizeEvent*) {
    constexpr int side = 16;
    const QSize back = m_back->sizeHint().isValid() ? m_back->sizeHint() : QSize(44, 44);
    m_back->setGeometry(side, (height() - back.height()) / 2, back.width(), back.height());
    int actionWidth = 0;
    if (m_action) {
        const QSize hint = m_action->sizeHint();
        actionWidth = hint.width();
        m_action->setGeometry(width() - side - hint.width(), (height() - hint.height()) / 2, hint.width(),
                              hint.height());
    }
    // The title is centred on the bar, clear of both ends.
    const int reserve = std::max(back.width(), actionWidth) + side + 8;
    m_title->setGeometry(reserve, 0, std::max(0, width() - 2 * reserve), height());
}

PickerDialogLayout::PickerDialogLayout(const QString& title, QWidget* body, QWidget* action, QWidget* parent)
    : QWidget(parent), m_body(body), m_action(action) {
    setObjectName(QStringLiteral("pickerDialogLayout"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleRow = new QWidget(this);
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(20, 12, 12, 4);
    m_title = sheets::label(title, 700, 18, cards::kDark, titleRow);
    m_title->setObjectName(QStringLiteral("pickerTitle"));
    row->addWidget(m_title, 1);
    auto* close = new sheets::IconButton(
        QStringLiteral("close_thin.svg"), QSize(36, 36), 20, cards::kDark, [this] { shared::AppRouter::pop(this); },
        titleRow);
    close->setObjectName(QStringLiteral("pickerClose"));
    close->setToolTip(shared::tr(QStringLiteral("close")));
    m_close = close;
    row->addWidget(close);
    column->addWidget(titleRow);

    // The stretch gives the body the height that the title row and the footer leave over.
    if (body) column->addWidget(body, 1);

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("pickerFooter"));
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(16, 12, 16, 12);
    footer->setSpacing(0);
    footer->addStretch(1);
    auto* cancel = new sheets::TapArea([this] { shared::AppRouter::pop(this); }, m_footer, 18);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    auto* cancelRow = new QHBoxLayout(cancel);
    cancelRow->setContentsMargins(14, 0, 14, 0);
    QLabel* cancelText = sheets::label(shared::tr(QStringLiteral("cancel")), 600, 15, cards::kGrey, cancel);
    // Lets a press on the word go through to the tap area beneath it.
    cancelText->setAttribute(Qt::WA_TransparentForMouseEvents);
    cancelRow->addWidget(cancelText);
    cancel->setFixedHeight(36);
    m_cancel = cancel;
    footer->addWidget(cancel);
    if (action) {
        footer->addSpacing(8);
        footer->addWidget(action);
    }
    column->addWidget(m_footer);
}

void PickerDialogLayout::paintEvent(QPaintEvent*) {
    using namespace picker_frame_parts;
    QPainter p(this);
    p.setPen(kFooterLine);
    // Read at each paint, so the line follows the footer when the dialog changes its height.
    const int y = m_footer->geometry().top();
    p.drawLine(0, y, width(), y);
}

PickerActionButton::PickerActionButton(const QString& label, bool enabled, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(label), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("pickerAction"));
    setEnabled(enabled);
    setFixedHeight(36);
    setCursor(Qt::PointingHandCursor);
}

// Both colours are worked out from isEnabled() on each call, so there is no second state to keep
// in step.
QColor PickerActionButton::fill() const { return QColor::fromRgba(isEnabled() ? kEnabledFill : kDisabledFill); }
QColor PickerActionButton::labelColor() const {
    return isEnabled() ? QColor(Qt::white) : QColor::fromRgba(kDisabledLabel);
}

QSize PickerActionButton::sizeHint() const {
    const QFontMetricsF metrics(cards::font(700, 15));
    // Must use the font of paintEvent(), or the label would not fit. The 32 leaves 16 on either
    // side: a label 60.3 wide gives 61 + 32 = 93.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_label))) + 32, 36);
}

void PickerActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::roundedBox(p, QRectF(rect()), height() / 2.0, fill());
    p.setPen(labelColor());
    p.setFont(cards::font(700, 15));
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

void PickerActionButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

void PickerActionButton::mousePressEvent(QMouseEvent* event) {
    // The press is the button's, so that its release comes back here.
    event->setAccepted(event->button() == Qt::LeftButton && isEnabled());
}

void PickerActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    // A release outside the button gives up the tap. The callback comes last, so nothing here
    // touches the button after it.
    if (rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

}  // namespace conversation
