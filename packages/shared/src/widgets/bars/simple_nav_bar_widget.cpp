/*
 * Provides the bars and headings at the top of a screen: a navigation bar, round buttons for it, a
 * toolbar and a title with a subtitle. The navigation bar places its back button, right widget and
 * middle by hand in layoutChildren at every resize, whereas the toolbar uses a row layout with its
 * title laid over it. Press areas catch the clicks, and the decoration inside them lets the mouse
 * through. A back press ends in AppRouter::pop unless the navigation bar or the round back button
 * was given a handler of its own. Widgets passed in the arguments become children of the bar.
 */
#include "shared/widgets/bars/simple_nav_bar_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "widgets/widget_parts.h"

namespace shared {

using widget_parts::DecoratedBox;
using widget_parts::PressArea;

// The static value is computed at the first call and kept for the rest of the run, so a later
// change of scale does not alter it.
qreal defaultNavBarHeight() {
    static const qreal height = units::h(60);
    return height;
}

// Tries whole pixel sizes downwards from start, but from no more than 20, and returns the first
// that fits. A start of 16 tests 16, 15, 14 and 13; 12 is the floor and is returned untested, also
// when start itself is 12 or less.
int fitTitleFontSize(const QString& text, QFont font, qreal start, qreal width, int maxLines) {
    int size = int(std::min<qreal>(start, 20));
    for (; size > 12; --size) {
        font.setPixelSize(size);
        const QFontMetricsF fm(font);
        // The box is practically unlimited in height, so the wrapped text reports the height it
        // needs. The width is kept at 1 or more for a bar that has no room yet.
        const QRectF box =
            fm.boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        // Wrapping happens between words, so a single word wider than the line would stick out
        // without adding to the height. Each word is therefore measured on its own.
        const bool wordsFit = std::ranges::all_of(text.split(u' ', Qt::SkipEmptyParts),
                                                  [&](const QString& w) { return fm.horizontalAdvance(w) <= width; });
        // The half pixel absorbs rounding in the font metrics, so text of exactly maxLines lines
        // is accepted.
        if (wordsFit && box.height() <= fm.lineSpacing() * maxLines + 0.5) return size;
    }
    return 12;
}

// ---- SimpleNavBarWidget ----

SimpleNavBarWidget::SimpleNavBarWidget(SimpleNavBarArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_height(m_args.navBarHeight.value_or(defaultNavBarHeight())) {
    setObjectName(QStringLiteral("simpleNavBar"));
    setFixedHeight(int(m_height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The standard back button takes precedence over a custom back widget. With neither, m_back is
    // not set here, which also affects titleInset.
    if (m_args.showBack) {
        auto* press = new PressArea([this] { goBack(); }, this);
        press->setObjectName(QStringLiteral("navBarBack"));
        auto* pill = new DecoratedBox({.fill = AppColors::grey.s2, .radius = units::r(100)}, press);
        auto* pl = new QHBoxLayout(pill);
        pl->setContentsMargins(int(units::h(8)), 0, int(units::h(8)), 0);
        auto* icon = AppIcons::arrowBack({.width = units::h(20)}).widget(pill);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        pl->addWidget(icon, 0, Qt::AlignCenter);
        auto* outer = new QHBoxLayout(press);
        outer->setContentsMargins(int(units::h(16)), int(units::h(12)), int(units::h(16)), int(units::h(12)));
        outer->addWidget(pill);
        // The press area must receive the click itself, so the pill over it lets the mouse
        // through, as its icon does.
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_back = press;
        delete m_args.backWidget;  // only the standard back button shows
        m_args.backWidget = nullptr;
    } else if (m_args.backWidget) {
        auto* press = new PressArea([this] { goBack(); }, this);
        press->setObjectName(QStringLiteral("navBarBack"));
        auto* outer = new QHBoxLayout(press);
        const QMargins pad = m_args.backWidgetPadding.value_or(
            QMargins(int(units::h(16)), int(units::h(12)), int(units::h(16)), int(units::h(12))));
        outer->setContentsMargins(pad);
        m_args.backWidget->setParent(press);
        // A custom back widget is only a picture here: it gets no mouse events, and the press area
        // around it calls goBack.
        m_args.backWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
        outer->addWidget(m_args.backWidget);
        m_back = press;
    }
    m_right = m_args.rightWidget ? m_args.rightWidget : m_args.rightButton;
    if (m_args.rightWidget && m_args.rightButton) {
        delete m_args.rightButton;  // the right widget wins
        m_args.rightButton = nullptr;
    }
    if (m_right) m_right->setParent(this);
    if (m_args.middleWidget || m_args.titleKey) {
        m_middle = new QWidget(this);
        auto* row = new QHBoxLayout(m_middle);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The stretches on both sides centre a middle widget that stands alone. A title is added
        // with stretch factor 1, which takes the spare width from these two, whose factor is 0.
        row->addStretch();
        if (m_args.middleWidget) {
            m_args.middleWidget->setParent(m_middle);
            row->addWidget(m_args.middleWidget);
        }
        if (m_args.titleKey) {
            m_title = new QLabel(shared::tr(*m_args.titleKey), m_middle);
            m_title->setObjectName(QStringLiteral("navBarTitle"));
            m_title->setWordWrap(true);
            m_title->setAlignment(m_args.titleAlign | Qt::AlignVCenter);
            // A given style is used whole, colour included, and later exempts the title from
            // shrinking in layoutChildren.
            const TextStyle style = m_args.textStyle.value_or(TextStyles::medium.style(titleColor(), 16));
            style.applyTo(m_title);
            row->addWidget(m_title, 1);
        }
        row->addStretch();
    }
}

QColor SimpleNavBarWidget::backgroundColor() const {
    return m_args.backgroundColorNavBar.value_or(AppColors::border.s3);
}

// The colour of a given text style comes first, then textColor. Otherwise it depends on whether
// the bar has a background colour of its own.
QColor SimpleNavBarWidget::titleColor() const {
    if (m_args.textStyle) return m_args.textStyle->color;
    if (m_args.textColor) return *m_args.textColor;
    return m_args.backgroundColorNavBar ? AppColors::foreground.s1 : AppColors::black.s1;
}

// The same inset applies on both sides, so the title stays centred on the bar even when only one
// end is occupied.
qreal SimpleNavBarWidget::titleInset() const {
    const bool nothingAtEnds = !m_back && !m_right;
    return nothingAtEnds ? units::h(16) : units::h(70);
}

QSize SimpleNavBarWidget::sizeHint() const { return {400, int(m_height)}; }

// A given handler replaces the pop, so it must leave the screen itself if that is wanted.
void SimpleNavBarWidget::goBack() {
    if (m_args.onPressBackButton) {
        m_args.onPressBackButton();
        return;
    }
    AppRouter::pop(this);
}

void SimpleNavBarWidget::resizeEvent(QResizeEvent*) { layoutChildren(); }

// The back button is placed first, because an expanding right widget starts where the back
// button's geometry ends.
void SimpleNavBarWidget::layoutChildren() {
    const int h = height();
    if (m_back) {
        const QSize hint = m_back->sizeHint();
        const int bh = std::min(hint.height(), h);
        // Centred vertically and never taller than the bar: a hint of 44 in a bar of 60 gives y 8.
        m_back->setGeometry(0, (h - bh) / 2, hint.width(), bh);
    }
    if (m_right) {
        // A fixed-size button without a layout has no size hint: its own size holds.
        const QSize hint = m_right->sizeHint().isValid() ? m_right->sizeHint() : m_right->size();
        // A right widget that asks to expand takes the bar's width beside the back button.
        const int from = m_back ? m_back->geometry().right() + 1 : 0;
        const bool expands = m_right->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        // In a bar of 400 with a back button 80 wide, an expanding widget gets 320 and starts at x
        // 80. Other widgets keep their hinted width and sit against the right edge.
        const int w = expands ? std::max(hint.width(), width() - from) : hint.width();
        m_right->setGeometry(width() - w, (h - hint.height()) / 2, w, hint.height());
    }
    if (m_middle) {
        const int inset = int(titleInset());
        const int w = std::max(0, width() - 2 * inset);
        // Without a style of its own, the title is fitted to the width that the insets leave.
        if (m_title && !m_args.textStyle) {
            QFont font = m_title->font();
            const int size = fitTitleFontSize(m_title->text(), font, font.pixelSize(), w);
            font.setPixelSize(size);
            m_title->setFont(font);
        }
        // The middle ends above the bottom line, so its content is centred in the area over that
        // line.
        m_middle->setGeometry(inset, 0, w, h - (m_args.showBottomLine ? int(units::h(1)) : 0));
    }
}

void SimpleNavBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), backgroundColor());
    if (m_args.showBottomLine) {
        const qreal line = units::h(1);
        p.fillRect(QRectF(0, height() - line, width(), line), AppColors::greyS200Blue());
    }
}

// ---- round buttons ----

AppNavBarCircleButton::AppNavBarCircleButton(VectorIcon icon, std::function<void()> onTap, QColor backgroundColor,
                                             QWidget* parent)
    : QWidget(parent) {
    // Both the widget and the corner radius derive from this whole number: a side of 44 gives a
    // radius of 22 and thus a circle.
    const int side = int(units::h(44));
    setFixedSize(side, side);
    auto* press = new PressArea(std::move(onTap), this);
    press->setGeometry(rect());
    auto* circle = new DecoratedBox(
        {.fill = backgroundColor, .border = AppColors::border.s4, .borderWidth = 1, .radius = side / 2.0}, press);
    circle->setGeometry(rect());
    circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* iw = icon.widget(circle);
    const QSize is = iw->sizeHint();
    // There is no layout here, so the icon is centred by hand: an icon of 20 in a side of 44
    // starts at 12.
    iw->setGeometry((side - is.width()) / 2, (side - is.height()) / 2, is.width(), is.height());
    // Focus given to the button goes to the press area inside it.
    setFocusProxy(press);
}

// The base class is built with an empty handler, and the press area it creates then gets the real
// one. That order matters, since findChild can find the press area only after the base constructor
// has run.
AppNavBarBackButton::AppNavBarBackButton(std::function<void()> onTap, QColor backgroundColor, QWidget* parent)
    : AppNavBarCircleButton(AppIcons::chevronLeftThin({.color = AppColors::foreground.s2, .width = units::h(21)}), {},
                            backgroundColor, parent) {
    setObjectName(QStringLiteral("navBarBackButton"));
    auto* press = findChild<PressArea*>();
    press->setOnPress([this, onTap = std::move(onTap)] {
        if (onTap) {
            onTap();
            return;
        }
        AppRouter::pop(this);
    });
}

TextStyle AppNavBarStyles::title() { return TextStyles::bold.style(AppColors::foreground.s1, 18); }

// ---- ToolbarWidget ----

ToolbarWidget::ToolbarWidget(ToolbarArgs args, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(units::h(20)), 0, int(units::h(20)), 0);
    // False only when a right widget is there with neither a left widget nor a back button. One
    // leading stretch then pushes everything to the right end.
    m_spread = !args.rightWidget || args.leftWidget || args.showBackButton;
    if (!m_spread) row->addStretch();
    // The order of insertion is the order on screen: left widget, back button, right widget, then
    // close or more.
    QList<QWidget*> children;
    if (args.leftWidget) children << args.leftWidget;
    if (args.showBackButton) {
        auto* press = new PressArea(
            [this, onBack = args.onBack] {
                // onBack runs in addition to the pop, unlike goBack in the navigation bar, where
                // the handler replaces it.
                if (onBack) onBack();
                AppRouter::pop(this);
            },
            this);
        press->setObjectName(QStringLiteral("toolbarBack"));
        auto* box = new DecoratedBox({.border = AppColors::grey.s4, .borderWidth = 1, .radius = units::r(8)}, press);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* bl = new QHBoxLayout(box);
        // The margin adds the one-pixel border of the box to the padding around the icon.
        bl->setContentsMargins(QMargins(1, 1, 1, 1) * int(units::h(2) + 1));
        bl->addWidget(AppIcons::arrowBack({.color = AppColors::grey.s4, .width = units::h(18)}).widget(box));
        auto* pl = new QHBoxLayout(press);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(box);
        m_back = press;
        children << press;
    }
    if (args.rightWidget) children << args.rightWidget;
    if (args.showCloseButton) {
        // Giving onMore turns the close button into a more button: the icon, the object name and
        // the action all change, and pressing it no longer pops.
        const bool more = bool(args.onMore);
        auto* press = new PressArea(
            [this, onMore = args.onMore] {
                if (onMore) {
                    onMore();
                    return;
                }
                AppRouter::pop(this);
            },
            this);
        press->setObjectName(more ? QStringLiteral("toolbarMore") : QStringLiteral("toolbarClose"));
        auto* pl = new QHBoxLayout(press);
        pl->setContentsMargins(0, 0, 0, 0);
        auto* icon = more ? AppIcons::moreSquare({.color = AppColors::grey.s4}).widget(press)
                          : AppIcons::closeSquareOption().widget(press);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        pl->addWidget(icon);
        m_close = press;
        children << press;
    }
    for (int i = 0; i < children.size(); ++i) {
        // A stretch between neighbours sends two children to opposite ends; with three, the spare
        // width is split evenly between the two gaps.
        if (m_spread && i > 0) row->addStretch();
        children[i]->setParent(this);
        row->addWidget(children[i]);
    }
    if (args.titleKey) {
        auto* title = widget_parts::styledLabel(shared::tr(*args.titleKey),
                                                TextStyles::bold.style(AppColors::foreground.s1, 20), this);
        title->setObjectName(QStringLiteral("toolbarTitle"));
        title->setAlignment(Qt::AlignCenter);
        // The title lies on top of the row and may cover a button, so it lets clicks through.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Laid over the row, 80h from both sides (placed in resizeEvent).
        title->raise();
        m_titleLabel = title;
    }
}

// The title is not part of the row layout and must be placed at each resize. In a bar narrower
// than both insets its width becomes 0, not negative.
void ToolbarWidget::resizeEvent(QResizeEvent*) {
    if (!m_titleLabel) return;
    const int inset = int(units::h(80));
    m_titleLabel->setGeometry(inset, 0, std::max(0, width() - 2 * inset), height());
}

QSize ToolbarWidget::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    // The row layout knows nothing of the title, so its height is added to the hint here;
    // otherwise a title taller than the buttons would be cut off.
    if (m_titleLabel) hint.setHeight(std::max(hint.height(), m_titleLabel->sizeHint().height()));
    return hint;
}

// ---- HeaderTextWidget ----

HeaderTextWidget::HeaderTextWidget(HeaderTextViewItem item, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Centred text is also centred vertically: a stretch above matches the one at the end of the
    // column. Otherwise only the lower stretch exists and the content stays at the top.
    const bool centred = item.textAlign & Qt::AlignHCenter;
    const Qt::Alignment along = centred ? Qt::AlignHCenter : Qt::AlignLeft;
    if (centred) column->addStretch();
    if (item.icon) {
        // The alignment keeps the icon at its own size instead of letting the column widen it.
        column->addWidget(item.icon->widget(this), 0, along);
        column->addSpacing(int(units::h(24)));
    }
    auto* title = widget_parts::styledLabel(
        shared::tr(item.titleKey), TextStyles::bold.style(AppColors::foreground.s1, item.fontSize.value_or(36)), this);
    title->setObjectName(QStringLiteral("headerTitle"));
    title->setWordWrap(true);
    title->setAlignment(item.textAlign);
    column->addWidget(title);
    // The gap belongs to the subtitle, so a heading without one leaves no empty space under the
    // title.
    if (item.subtitleKey) {
        column->addSpacing(int(units::h(8)));
        auto* subtitle = widget_parts::styledLabel(shared::tr(*item.subtitleKey),
                                                   TextStyles::regular.style(AppColors::foreground.s2, 16), this);
        subtitle->setObjectName(QStringLiteral("headerSubtitle"));
        subtitle->setWordWrap(true);
        subtitle->setAlignment(item.textAlign);
        column->addWidget(subtitle);
    }
    column->addStretch();
}

}  // namespace shared
