/*
 * Provides the building blocks of a detail page: a top bar, an icon button, a dashed and an
 * outlined button, and a row with caption and value. Apart from the top bar they derive from
 * shared::TapArea, which receives the tap callback and whose isDown() selects the pressed look.
 * Where there is text, it sits in child labels placed by a layout, and paintEvent draws just the
 * frame, background or divider behind them.
 */
#include "crm/widgets/crm_detail_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using shared::TextStyles;

namespace {

constexpr QRgb kDark = 0xFF1F2328;
constexpr QRgb kDashes = 0xFFB5BCC5;
constexpr QRgb kPillBorder = 0xFFD0D5DB;

// The label belongs to parent, so a caller may drop the pointer, as CrmLinkRow does with its
// caption.
QLabel* styledLabel(const QString& text, const shared::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    style.applyTo(label);
    return label;
}

}  // namespace

// m_titleText takes its copy in the initialiser list, before the body moves title into the
// navigation bar; after that move title could be empty.
CrmDetailTopBar::CrmDetailTopBar(QString title, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_titleText(title) {
    setObjectName(QStringLiteral("crmDetailTopBar"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* bar = new shared::MiniAppDetailNavBarWidget(std::move(title), std::move(onBack), Qt::white, this);
    box->addWidget(bar);
}

CrmIconButton::CrmIconButton(shared::IconBuilder icon, std::function<void()> onTap, qreal size, QColor color,
                             QWidget* parent)
    : shared::TapArea(std::move(onTap), parent), m_icon(icon), m_size(size), m_color(color) {
    setObjectName(QStringLiteral("crmIconButton"));
    setFixedSize(sizeHint());
}

// The tap target is w(44) square whatever m_size is. m_size sets the icon alone: an icon of 20 in
// a 44 pixel button leaves 12 on each side.
QSize CrmIconButton::sizeHint() const { return QSize(qRound(units::w(44)), qRound(units::w(44))); }

void CrmIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        // fromRgba keeps the alpha byte, here 0x14, which the QColor constructor taking a QRgb
        // would ignore.
        painter.setBrush(QColor::fromRgba(0x14000000));
        painter.drawRoundedRect(QRectF(rect()), units::r(12), units::r(12));
    }
    const qreal side = units::w(m_size);
    const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    m_icon({.color = m_color, .width = side}).paint(painter, box);
    // Drawn last so the ring lies over the icon and the pressed background.
    if (hasFocus()) shared::paintFocusRing(painter, QRectF(rect()), units::r(12));
}

CrmDashedButton::CrmDashedButton(QString label, shared::IconBuilder icon, std::function<void()> onTap, qreal height,
                                 QWidget* parent)
    : shared::TapArea(std::move(onTap), parent) {
    setObjectName(QStringLiteral("crmDashedButton"));
    setFixedHeight(qRound(units::h(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(units::w(12)), 0, qRound(units::w(12)), 0);
    row->setSpacing(qRound(units::w(8)));
    // This stretch and its twin at the end share the spare width, which centres icon and label.
    row->addStretch();
    // An empty icon builder is allowed and leaves the label alone in the middle.
    if (icon) {
        const qreal side = units::w(18);
        auto* mark = new shared::VectorIconWidget(icon({.color = QColor::fromRgba(kDark), .width = side}), this);
        row->addWidget(mark);
    }
    m_label = styledLabel(label, TextStyles::bold.builder(units::sp(14), QColor::fromRgba(kDark)), this);
    row->addWidget(m_label);
    row->addStretch();
}

QString CrmDashedButton::label() const { return m_label->text(); }

void CrmDashedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(kDashes), 1.5);
    // QPen counts dash lengths in pen widths, so dividing by the 1.5 width gives dashes of 5 and
    // gaps of 4 pixels.
    pen.setDashPattern({5 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    painter.setBrush(isDown() ? QColor::fromRgba(0x0A000000) : QColor(Qt::transparent));
    const qreal radius = units::r(12);
    // Half of the 1.5 pen lies outside the path; the inset of 1 pixel leaves room for that 0.75.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
}

CrmSmallButton::CrmSmallButton(QString label, std::function<void()> onTap, QWidget* parent)
    : shared::TapArea(std::move(onTap), parent) {
    setObjectName(QStringLiteral("crmSmallButton"));
    setFixedHeight(qRound(units::h(32)));
    // Fixed in both directions, so the button keeps the width of its size hint, where
    // CrmDashedButton expands to fill its layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(units::w(10)), 0, qRound(units::w(10)), 0);
    m_label = styledLabel(label, TextStyles::bold.builder(units::sp(12), QColor::fromRgba(kDark)), this);
    row->addWidget(m_label);
}

QString CrmSmallButton::label() const { return m_label->text(); }

void CrmSmallButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kPillBorder), 1));
    painter.setBrush(isDown() ? QColor::fromRgba(0xFFF1F3F5) : QColor(Qt::white));
    const qreal radius = units::r(8);
    // The half pixel puts the 1 pixel line on pixel centres, so it is sharp and stays inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (hasFocus()) shared::paintFocusRing(painter, QRectF(rect()), radius);
}

// The base class takes args.onTap alone by move, so the other members of args are still intact for
// the body.
CrmLinkRow::CrmLinkRow(CrmLinkRowArgs args, QWidget* parent)
    : shared::TapArea(std::move(args.onTap), parent), m_isLast(args.isLast) {
    setObjectName(QStringLiteral("crmLinkRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(units::w(14)), qRound(units::h(10)), qRound(units::w(14)), qRound(units::h(10)));
    row->setSpacing(qRound(units::w(12)));
    // leading and trailing may be null. When given, they become children of this row through the
    // layout and are deleted with it.
    if (args.leading) row->addWidget(args.leading, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(qRound(units::h(2)));
    const QColor grey = QColor::fromRgba(kCrmMutedValue);
    column->addWidget(styledLabel(args.caption, TextStyles::regular.builder(units::sp(11), grey), this));
    m_value = styledLabel(args.value,
                          args.muted ? TextStyles::regular.builder(units::sp(14), grey)
                                     : TextStyles::bold.builder(units::sp(14), QColor::fromRgba(kDark)),
                          this);
    m_value->setObjectName(QStringLiteral("crmLinkRowValue"));
    column->addWidget(m_value);
    // No subtitle adds no line, while a subtitle that is set but empty still gets a label.
    if (args.subtitle) {
        m_subtitle = styledLabel(*args.subtitle, TextStyles::regular.builder(units::sp(11), grey), this);
        column->addWidget(m_subtitle);
    }
    // Stretch 1 gives the texts the free width and pushes trailing to the right edge.
    row->addLayout(column, 1);
    if (args.trailing) row->addWidget(args.trailing, 0, Qt::AlignVCenter);
}

void CrmLinkRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Comes before the m_isLast test so that the last row shows its pressed tint as well; that
    // test skips the divider alone.
    if (isDown()) painter.fillRect(rect(), QColor::fromRgba(0x0A000000));
    if (m_isLast) return;
    painter.fillRect(QRect(0, height() - 1, width(), 1), shared::MiniAppColors::rowDivider);
}

}  // namespace crm
