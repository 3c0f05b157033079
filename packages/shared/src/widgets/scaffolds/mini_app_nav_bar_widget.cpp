/*
 * Builds the top bars and page headers of a mini app: a main bar with icon tile, title, actions
 * and close button, a detail bar with a back button, and a header with title and optional
 * subtitle. The round buttons come from roundAction, which the close button reuses by adding its
 * own drawn cross. In both bars the title takes the spare width and the background is filled in
 * paintEvent. Callbacks are moved into the buttons, and widgets passed in as actions become
 * children of the bar or header.
 */
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "widgets/widget_parts.h"

namespace shared {

using widget_parts::DecoratedBox;
using widget_parts::PressArea;

namespace {
// The stock rounded cross, drawn.
class CloseGlyph : public QWidget {
public:
    CloseGlyph(QColor color, qreal side, QWidget* parent) : QWidget(parent), m_color(color) {
        setFixedSize(int(side), int(side));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Pen and inset follow the width, so the cross keeps its proportions at any size. At 20 px
        // the pen is 2 and the strokes run from 5.4 to 14.6.
        p.setPen(QPen(m_color, width() * 0.1, Qt::SolidLine, Qt::RoundCap));
        const qreal m = width() * 0.27;
        p.drawLine(QPointF(m, m), QPointF(width() - m, height() - m));
        p.drawLine(QPointF(width() - m, m), QPointF(m, height() - m));
    }

private:
    QColor m_color;
};
}  // namespace

qreal MiniAppNavBarWidget::preferredHeight() { return units::h(56); }

TextStyle MiniAppNavBarWidget::titleStyle(bool dark) {
    return TextStyles::bold.style(dark ? QColor(Qt::white) : MiniAppColors::ink, 17);
}

// Stacks a circle and an icon on a PressArea without a layout, placing both by hand within a fixed
// square. The circle ignores the mouse, so presses over it reach the PressArea.
QWidget* MiniAppNavBarWidget::roundAction(bool dark, VectorIcon icon, std::function<void()> onTap, QWidget* parent) {
    auto* press = new PressArea(std::move(onTap), parent);
    const int side = int(units::h(36));
    press->setFixedSize(side, side);
    QColor fill = Qt::white;
    QColor border = MiniAppColors::border;
    // The dark form uses translucent white, 10 percent for the fill and 16 percent for the border,
    // so the bar colour shows through.
    if (dark) {
        fill.setAlphaF(0.10);
        border = Qt::white;
        border.setAlphaF(0.16);
    }
    auto* circle = new DecoratedBox({.fill = fill, .border = border, .borderWidth = 1, .radius = side / 2.0}, press);
    circle->setObjectName(QStringLiteral("roundActionCircle"));
    circle->setGeometry(0, 0, side, side);
    circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* iw = icon.widget(circle);
    // No layout sizes the icon, so it is given its own size hint and centred in the square from
    // that.
    const QSize is = iw->sizeHint();
    iw->setGeometry((side - is.width()) / 2, (side - is.height()) / 2, is.width(), is.height());
    return press;
}

QWidget* makeMiniAppCloseButton(std::function<void()> onTap, bool dark, QWidget* parent) {
    QWidget* button = MiniAppNavBarWidget::roundAction(dark, VectorIcon(), std::move(onTap), parent);
    button->setObjectName(QStringLiteral("miniAppClose"));
    const QColor color = dark ? QColor(Qt::white) : MiniAppColors::ink;
    // The circle is looked up by the object name that roundAction sets, so the two strings must
    // stay the same. If the lookup found nothing, the cross would have no parent and would not
    // appear in the button.
    auto* glyph = new CloseGlyph(color, units::h(20), button->findChild<QWidget*>(QStringLiteral("roundActionCircle")));
    // Positions are worked out from the button but applied inside the circle, which works because
    // the circle fills the button from (0, 0). A 36 px button and a 20 px cross give an offset of
    // 8.
    glyph->move((button->width() - glyph->width()) / 2, (button->height() - glyph->height()) / 2);
    return button;
}

MiniAppNavBarWidget::MiniAppNavBarWidget(MiniAppNavBarArgs args, QWidget* parent)
    : QWidget(parent), m_background(args.background) {
    setObjectName(QStringLiteral("miniAppNavBar"));
    setFixedHeight(int(preferredHeight()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(units::h(16)), 0, int(units::h(16)), 0);
    row->setSpacing(0);
    auto* tile = new DecoratedBox({.fill = args.iconColor, .radius = units::r(8)}, this);
    tile->setFixedSize(QSizeF(units::h(26), units::h(26)).toSize());
    auto* tl = new QHBoxLayout(tile);
    tl->setContentsMargins(0, 0, 0, 0);
    if (args.icon) tl->addWidget(args.icon, 0, Qt::AlignCenter);
    row->addWidget(tile);
    row->addSpacing(int(units::w(8)));
    m_title = new widget_parts::ElidedLabel(args.title, this);
    titleStyle(args.dark).applyTo(m_title);
    m_title->setObjectName(QStringLiteral("miniAppNavBarTitle"));
    // As the only stretching item, the title takes the remaining width and pushes the actions and
    // close button to the right edge.
    row->addWidget(m_title, 1);
    row->addSpacing(int(units::w(8)));
    for (QWidget* action : args.actions) {
        action->setParent(this);
        row->addWidget(action);
        // The gap follows each action instead of preceding it, so the last action is also set
        // apart from the close button. Without actions, only the gap after the title remains.
        row->addSpacing(int(units::w(8)));
    }
    row->addWidget(makeMiniAppCloseButton(std::move(args.onClose), args.dark, this));
}

void MiniAppNavBarWidget::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), m_background); }

MiniAppDetailNavBarWidget::MiniAppDetailNavBarWidget(QString title, std::function<void()> onBack, QColor background,
                                                     QWidget* parent)
    : QWidget(parent), m_background(background) {
    setObjectName(QStringLiteral("miniAppDetailNavBar"));
    setFixedHeight(int(MiniAppNavBarWidget::preferredHeight()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(units::h(16)), 0, int(units::h(16)), 0);
    row->setSpacing(0);
    row->addWidget(new AppNavBarBackButton(std::move(onBack), Qt::white, this));
    row->addSpacing(int(units::w(12)));
    m_title = new widget_parts::ElidedLabel(title, this);
    TextStyles::bold.style(AppColors::foreground.s1, 18).applyTo(m_title);
    row->addWidget(m_title, 1);
}

void MiniAppDetailNavBarWidget::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), m_background); }

QWidget* makeMiniAppBackButton(std::function<void()> onBack, QWidget* parent) {
    auto* wrap = new QWidget(parent);
    wrap->setObjectName(QStringLiteral("miniAppBack"));
    auto* l = new QHBoxLayout(wrap);
    // The space to the right belongs to the wrapper, so a header without a back button has no
    // leftover gap before its title.
    l->setContentsMargins(0, 0, int(units::h(12)), 0);
    l->addWidget(new AppNavBarBackButton(std::move(onBack), Qt::white, wrap));
    return wrap;
}

MiniAppPageHeader::MiniAppPageHeader(MiniAppPageHeaderArgs args, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("miniAppPageHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (args.onBack) row->addWidget(makeMiniAppBackButton(std::move(args.onBack), this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    auto* title = new QLabel(args.title, this);
    title->setObjectName(QStringLiteral("miniAppPageTitle"));
    MiniAppText::title().applyTo(title);
    column->addWidget(title);
    // A subtitle function wins over a fixed subtitle when both are given. With neither, no label
    // is made and no gap is added below the title.
    if (args.subtitleOf || args.subtitle) {
        column->addSpacing(int(units::h(4)));
        m_subtitle = new QLabel(args.subtitleOf ? args.subtitleOf() : *args.subtitle, this);
        m_subtitle->setObjectName(QStringLiteral("miniAppPageSubtitle"));
        m_subtitle->setWordWrap(true);
        MiniAppText::body().applyTo(m_subtitle);
        column->addWidget(m_subtitle);
        // The text follows later changes only when there is both a function to read it and a way
        // to watch it; otherwise it stays as first set.
        if (args.subtitleOf && args.watchSubtitle) {
            // On each notification the callback reads the text afresh. It holds a plain pointer to
            // the label, so it must not be called after the header is destroyed. Whatever
            // watchSubtitle returns is kept in m_watch.
            m_watch = args.watchSubtitle([label = m_subtitle, read = args.subtitleOf] { label->setText(read()); });
        }
    }
    row->addLayout(column, 1);
    for (int i = 0; i < args.actions.size(); ++i) {
        if (i > 0) row->addSpacing(int(units::w(8)));
        args.actions[i]->setParent(this);
        // Top alignment keeps the actions level with the title when a wrapped subtitle makes the
        // header taller.
        row->addWidget(args.actions[i], 0, Qt::AlignTop);
    }
}

}  // namespace shared
