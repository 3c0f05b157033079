#include "screens/sheet_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/icon_button.h"

namespace shared::detail {

PillButton::PillButton(const QString& text, Style style, QWidget* parent)
    : QAbstractButton(parent), m_style(std::move(style)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(TextStyles::medium.style(m_style.textColor, m_style.fontSize).font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const {
    const int h = qRound(m_style.height);
    return {fontMetrics().horizontalAdvance(text()) + 2 * h / 2 + 16, h};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_style.radius < 0 ? r.height() / 2 : m_style.radius;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    if (m_style.gradient) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, AppColors::secondary.s10);
        g.setColorAt(1, AppColors::secondary.s9);
        p.fillPath(path, m_style.background);
        p.setOpacity(0.35);
        p.fillPath(path, g);
        p.setOpacity(1);
    } else {
        p.fillPath(path, m_style.background);
    }
    if (isDown()) p.fillPath(path, QColor(0, 0, 0, 30));
    if (hasFocus()) {
        p.setPen(QPen(AppColors::secondary.s4, 2));
        p.drawPath(path);
    }
    p.setPen(m_style.textColor);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

PillButton* lightButton(const QString& text, qreal height, QWidget* parent) {
    return new PillButton(text, {AppColors::grey.s2, AppColors::foreground.s1, height}, parent);
}

PillButton* solidButton(const QString& text, QColor color, qreal height, bool gradient, QWidget* parent) {
    return new PillButton(text, {color, AppColors::white.s1, height, -1, gradient}, parent);
}

QWidget* makeButtonRow(PillButton* left, PillButton* right, qreal gap, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("twoButtonsRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(gap));
    left->setObjectName(QStringLiteral("leftButton"));
    right->setObjectName(QStringLiteral("rightButton"));
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

namespace {

IconButton::Style toolbarStyle(qreal box) {
    const int side = qRound(box);
    return {.size = QSize(side, side), .downOpacity = 0.6};
}

constexpr TapArea::Options kToolbarTap{.focus = Qt::TabFocus, .pressInside = true};

// The back arrow in a grey bordered rounded box.
class BackBox : public IconButton {
public:
    BackBox(std::function<void()> onTap, QWidget* parent)
        : IconButton(AppIcons::arrowBack({.color = AppColors::foreground.s1, .width = units::h(18)}),
                     toolbarStyle(units::h(36)), std::move(onTap), parent, kToolbarTap) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::border.s1, 1));
        p.setBrush(AppColors::white.s1);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), units::r(10), units::r(10));
        p.end();
        IconButton::paintEvent(e);
    }
};

// A pressable icon of the toolbar, `box` across, that dims while held down;
// Tab reaches it.
IconButton* toolbarIconButton(VectorIcon icon, qreal box, QWidget* parent) {
    return new IconButton(std::move(icon), toolbarStyle(box), {}, parent, kToolbarTap);
}

}  // namespace

QWidget* makeSheetToolbar(SheetToolbarArgs args, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("sheetToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), 0);
    const int side = qRound(units::w(80) / 2);

    auto* left = new QWidget(bar);
    left->setFixedWidth(side);
    auto* leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    if (args.showBackButton) {
        auto* back = new BackBox({}, left);
        back->setObjectName(QStringLiteral("toolbarBack"));
        back->setOnTap([back, onBack = args.onBack] {
            if (onBack) onBack();
            AppRouter::pop(back);
        });
        leftLayout->addWidget(back, 0, Qt::AlignLeft);
    }
    row->addWidget(left);

    auto* title = new QLabel(args.titleKey ? shared::tr(*args.titleKey) : QString(), bar);
    title->setObjectName(QStringLiteral("toolbarTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyles::bold.style(AppColors::foreground.s1, 20).applyTo(title);
    row->addWidget(title, 1);

    auto* right = new QWidget(bar);
    right->setFixedWidth(side);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    if (args.showCloseButton) {
        const bool more = bool(args.onMore);
        const auto icon = more ? AppIcons::moreSquare({.color = AppColors::foreground.s1, .width = units::h(24)})
                               : AppIcons::closeSquare({.color = AppColors::foreground.s1, .width = units::h(24)});
        auto* button = toolbarIconButton(icon, units::h(32), right);
        button->setObjectName(more ? QStringLiteral("toolbarMore") : QStringLiteral("toolbarClose"));
        button->setOnTap([button, onMore = args.onMore] {
            if (onMore)
                onMore();
            else
                AppRouter::pop(button);
        });
        rightLayout->addWidget(button, 0, Qt::AlignRight);
    }
    row->addWidget(right);
    return bar;
}

}  // namespace shared::detail
