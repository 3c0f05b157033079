/*
 * Builds the small controls of a mini app screen: tab bar, search field, buttons, chips, avatars,
 * cards, rows and dashed boxes. Sizes go through units::w, units::h and units::r, and ground
 * shapes are either painted in paintEvent or delegated to a DecoratedBox. Taps travel outward
 * through std::function callbacks. The tab bar keeps no selection of its own: a tap or arrow key
 * calls onSelect, and the highlight moves when the owner passes new arguments to setArgs, which
 * rebuilds the tabs. The search field reports text to its callback and fades its clear button to
 * match whether there is any text.
 */
#include "shared/widgets/scaffolds/mini_app_controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/controls/controls_focus.h"
#include "widgets/widget_parts.h"

namespace shared {

using widget_parts::DecoratedBox;

namespace {
// One tab of the kit's tab bar.
class KitTab : public QWidget {
public:
    // Selection is fixed at construction: colours, font weight and the pill all derive from it
    // here, so the bar replaces its tabs rather than updating them.
    KitTab(const MiniAppTab& tab, bool selected, qreal fontSize, QWidget* parent)
        : QWidget(parent), m_selected(selected) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(int(units::h(46)));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(int(units::h(2)), 0, int(units::h(2)), 0);
        row->setSpacing(0);
        auto* label = new QLabel(tab.label, this);
        TextStyle style = TextStyles::bold.style(selected ? MiniAppColors::ink : MiniAppColors::muted, fontSize);
        style.fontWeight = selected ? 700 : 500;
        style.applyTo(label);
        row->addWidget(label);
        // A tab without a count gets neither the gap nor the pill, so its width is just the label
        // plus the side margins.
        if (tab.count) {
            row->addSpacing(int(units::w(7)));
            auto* pill = new DecoratedBox(
                {.fill = selected ? argb(0xFFD3EBE2) : MiniAppColors::inactive, .radius = units::r(9)}, this);
            pill->setObjectName(QStringLiteral("countPill"));
            auto* pl = new QHBoxLayout(pill);
            pl->setContentsMargins(int(units::h(7)), int(units::h(1)), int(units::h(7)), int(units::h(1)));
            auto* count = new QLabel(*tab.count, pill);
            TextStyles::black.style(selected ? argb(0xFF0B5E48) : MiniAppColors::muted, 12).applyTo(count);
            pl->addWidget(count);
            row->addWidget(pill, 0, Qt::AlignVCenter);
        }
        // This has to come after the label and pill exist, since findChildren sees only what is
        // there now. It makes presses on them land on the tab itself, which handles the release.
        for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    std::function<void()> onTap;
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_selected) return;
        QPainter(this).fillRect(QRect(0, height() - 3, width(), 3), MiniAppColors::accent);
    }
    // The tap counts on release and only inside the tab, so dragging off before letting go cancels
    // it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap();
    }

private:
    bool m_selected;
};
}  // namespace

// ---- MiniAppTabBar ----

MiniAppTabBar::MiniAppTabBar(MiniAppTabBarArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_scroll(new QScrollArea(this)) {
    setObjectName(QStringLiteral("miniAppTabBar"));
    setFocusPolicy(Qt::StrongFocus);
    // The extra pixel is for the bottom border drawn in paintEvent. The layout keeps it free with
    // its bottom margin of 1, so the scroll area never covers the line.
    setFixedHeight(int(units::h(46)) + 1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is stretched to the viewport when the tabs are narrower than it, and keeps its
    // minimum width, and so scrolls, when they are wider.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area and its content must stay see-through, or they would hide the optional
    // background that the bar paints underneath.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 1);
    l->addWidget(m_scroll);
    rebuild();
}

// The comparison with the old selection must come before m_args is overwritten. Changing only a
// label or count therefore keeps the user's scroll position, while going from tab 1 to tab 3 also
// scrolls tab 3 to the centre.
void MiniAppTabBar::setArgs(MiniAppTabBarArgs args) {
    const bool moved = args.selected != m_args.selected;
    m_args = std::move(args);
    rebuild();
    // Waiting for the next event loop pass gives the new tabs time to be laid out; centreSelected
    // reads their x and width. Using this as context drops the call if the bar is destroyed first.
    if (moved) QTimer::singleShot(0, this, [this] { centreSelected(); });
}

// Throws away the current tabs and builds new ones from m_args. The strip is complete before it
// goes into the scroll area, which then owns it and every tab inside.
void MiniAppTabBar::rebuild() {
    auto* strip = new QWidget();
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(int(units::h(16)), 0, int(units::h(16)), 0);
    row->setSpacing(0);
    for (int i = 0; i < m_args.tabs.size(); ++i) {
        if (i > 0) row->addSpacing(int(std::round(units::w(m_args.spacing))));
        auto* tab = new KitTab(m_args.tabs[i], i == m_args.selected, m_args.fontSize, strip);
        tab->setObjectName(QStringLiteral("miniAppTab%1").arg(i));
        // The lambda captures the index and reads m_args when tapped, so it calls the handler that
        // is current then, not the one present when the tab was built.
        tab->onTap = [this, i] {
            if (m_args.onSelect) m_args.onSelect(i);
        };
        row->addWidget(tab);
        m_keys[i] = tab;
    }
    // Takes up the spare width when the strip is wider than its tabs, which keeps them at the left
    // at their natural width.
    row->addStretch();
    // The offset has to be read before the old strip goes, because removing it changes the scroll
    // range. setValue later limits the restored offset to the range of the new strip.
    const int offset = m_scroll->horizontalScrollBar()->value();
    delete m_scroll->takeWidget();
    m_scroll->setWidget(strip);
    m_scroll->horizontalScrollBar()->setValue(offset);
    update();
}

// Scrolls so that the middle of the selected tab meets the middle of the viewport, as far as the
// scroll range allows. It does nothing when m_keys has no tab for the selected index or the tab is
// not visible.
void MiniAppTabBar::centreSelected() {
    QWidget* tab = m_keys.value(m_args.selected);
    if (!tab || !tab->isVisible()) return;
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    // With a tab at x 300 and 80 wide in a viewport of 360, this gives 300 + 40 - 180 = 160. If
    // the bar's maximum is 120, the clamp below stops there; a tab near the left end gives a
    // negative number and ends at the minimum.
    const int centre = tab->x() + tab->width() / 2 - m_scroll->viewport()->width() / 2;
    const int target = std::clamp(centre, bar->minimum(), bar->maximum());
    // The animation calls back over 250 ms, so the guard turns a tick that comes after the scroll
    // bar is gone into a no-op.
    QPointer<QScrollBar> guard(bar);
    widget_parts::animate(this, bar->value(), target, 250, QEasingCurve::OutCubic, [guard](qreal v) {
        if (guard) guard->setValue(int(std::round(v)));
    });
}

// Left and Right ask for the neighbouring tab through onSelect and leave m_args.selected alone. At
// either end the target falls outside the list and nothing is selected, for example -1 from tab 0.
// The key is still consumed there, so it does not pass on to a parent widget.
void MiniAppTabBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const int target = m_args.selected + (event->key() == Qt::Key_Left ? -1 : 1);
        if (target >= 0 && target < m_args.tabs.size() && m_args.onSelect) m_args.onSelect(target);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MiniAppTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_args.background) p.fillRect(rect(), *m_args.background);
    p.fillRect(QRect(0, height() - 1, width(), 1), MiniAppColors::border);
}

// ---- MiniAppSearchField ----

namespace {
class FadingButton : public QWidget {
public:
    FadingButton(QWidget* parent) : QWidget(parent) {
        // toSize rounds to the nearest pixel where the int casts elsewhere cut off the fraction:
        // 39.6 becomes 40 here but would be 39 with a cast.
        setFixedSize(QSizeF(units::h(36), units::h(36)).toSize());
        setCursor(Qt::PointingHandCursor);
    }
    // Written from outside by MiniAppSearchField::fadeClear, which also asks for the repaint. At 0
    // the button paints nothing but still keeps its place in the row, so the input does not change
    // width as the button fades.
    qreal opacity = 0;
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        if (opacity <= 0) return;
        QPainter p(this);
        p.setOpacity(opacity);
        const qreal s = units::h(18);
        AppIcons::closeCircleFilled({.color = argb(0xFFB5BCC5), .width = s})
            .paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Takes no taps while transparent.
        if (opacity > 0 && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap();
    }
};
}  // namespace

MiniAppSearchField::MiniAppSearchField(QString hint, std::function<void(const QString&)> onChanged, bool autofocus,
                                       QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("miniAppSearchField"));
    auto* box = new DecoratedBox(
        {.fill = Qt::white, .border = MiniAppColors::border, .borderWidth = 1, .radius = units::r(12)}, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    box->setFixedHeight(int(units::h(46)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(int(units::h(14)), 0, int(units::h(4)), 0);
    row->setSpacing(0);
    row->addWidget(AppIcons::searchIcon({.color = MiniAppColors::muted, .width = units::h(20)}).widget(box));
    row->addSpacing(int(units::w(8)));
    m_input = new QLineEdit(box);
    m_input->setFrame(false);
    m_input->setPlaceholderText(hint);
    TextStyles::regular.style(MiniAppColors::ink, 15).applyTo(m_input);
    QPalette pal = m_input->palette();
    // The placeholder colour and white base go in after applyTo, on a copy of the palette the
    // input has by then, so its other colours are carried over.
    pal.setColor(QPalette::PlaceholderText, MiniAppColors::muted);
    pal.setColor(QPalette::Base, Qt::white);
    m_input->setPalette(pal);
    row->addWidget(m_input, 1);
    auto* clear = new FadingButton(box);
    clear->setObjectName(QStringLiteral("searchClear"));
    clear->onTap = [this] { this->clear(); };
    m_clear = clear;
    row->addWidget(clear);
    // textEdited fires only for edits by the user, so text set from code is not reported to
    // m_onChanged. That is why clear() has to call the callback itself.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_onChanged) m_onChanged(text);
    });
    // textChanged also fires for changes made from code, so the clear button follows the text
    // whichever way it was set.
    connect(m_input, &QLineEdit::textChanged, this, [this](const QString& text) { fadeClear(!text.isEmpty()); });
    // Focus is requested one event loop pass later, after the caller has had a chance to place and
    // show the field. With the input as context, the request is dropped if the input is destroyed
    // before then.
    if (autofocus) QTimer::singleShot(0, m_input, [input = m_input] { input->setFocus(); });
}

// Emptying the input fades the button out through textChanged, then the callback gets an empty
// string. The callback runs even if the input was already empty.
void MiniAppSearchField::clear() {
    m_input->clear();
    if (m_onChanged) m_onChanged(QString());
}

// Starts from the opacity reached so far instead of from an end point, so reversing midway does
// not jump. Deleting the text when the button is at 0.4 fades it from 0.4 to 0 over the full 150
// ms.
void MiniAppSearchField::fadeClear(bool shown) {
    const qreal target = shown ? 1 : 0;
    // Stopping comes before the early return on purpose. If a fade-in has started but the opacity
    // is still 0 when the text is emptied, the return below would otherwise leave that fade
    // running and the button would appear over an empty field.
    if (m_fade) m_fade->stop();
    if (m_clearOpacity == target) return;
    QPointer<MiniAppSearchField> self(this);
    m_fade = widget_parts::animate(this, m_clearOpacity, target, 150, QEasingCurve::Linear, [self](qreal v) {
        if (!self) return;
        self->m_clearOpacity = v;
        // The cast depends on the constructor storing a FadingButton in m_clear; putting another
        // kind of widget there would break it.
        auto* button = static_cast<FadingButton*>(self->m_clear);
        button->opacity = v;
        button->update();
    });
}

// ---- MiniAppSearchReveal ----

MiniAppSearchReveal::MiniAppSearchReveal(bool visible, QString hint, std::function<void(const QString&)> onChanged,
                                         QWidget* parent)
    : QWidget(parent) {
    auto* padded = new QWidget();
    auto* pl = new QVBoxLayout(padded);
    pl->setContentsMargins(int(units::h(16)), 0, int(units::h(16)), int(units::h(12)));
    // The field is built with autofocus on, so it asks for focus soon after construction, whatever
    // the initial value of visible.
    m_field = new MiniAppSearchField(std::move(hint), std::move(onChanged), true, padded);
    pl->addWidget(m_field);
    // Giving focus to the padded wrapper lands in the text input, so code holding only the wrapper
    // can still start typing.
    padded->setFocusProxy(m_field->input());
    m_reveal = new SearchRevealWidget(visible, padded, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_reveal);
}

void MiniAppSearchReveal::setRevealed(bool visible) { m_reveal->setRevealed(visible); }
bool MiniAppSearchReveal::isRevealed() const { return m_reveal->isRevealed(); }

// ---- MiniAppSquareButton ----

MiniAppSquareButton::MiniAppSquareButton(IconBuilder icon, std::function<void()> onTap, bool primary, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_onTap(std::move(onTap)), m_primary(primary) {
    setFixedSize(QSizeF(units::h(44), units::h(44)).toSize());
    setCursor(Qt::PointingHandCursor);
}

// Swaps the icon at once and animates only the new one in; the old icon is not faded out. Passing
// the same builder again returns early, so repeated updates do not replay the animation.
void MiniAppSquareButton::setIcon(IconBuilder icon) {
    if (icon == m_icon) return;
    m_icon = icon;
    QPointer<MiniAppSquareButton> self(this);
    widget_parts::animate(this, 0, 1, 200, QEasingCurve::Linear, [self](qreal t) {
        if (!self) return;
        // The turn runs from 0.75 to 1, which is 270 to 360 degrees, so the icon makes the last
        // quarter of a rotation and ends upright. Halfway, at t = 0.5, it stands at 315 degrees
        // with an opacity of 0.5.
        self->m_turn = 0.75 + 0.25 * t;
        self->m_opacity = t;
        self->update();
    });
}

void MiniAppSquareButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::r(12);
    if (m_primary) {
        p.setPen(Qt::NoPen);
        p.setBrush(MiniAppColors::accent);
        p.drawRoundedRect(QRectF(rect()), r, r);
    } else {
        p.setPen(QPen(MiniAppColors::border, 1));
        p.setBrush(Qt::white);
        // The half-pixel inset keeps the 1 px border wholly inside the widget; on the bare rect
        // the outer half of the stroke would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
    if (!m_icon) return;
    const qreal s = units::h(21);
    // The origin moves to the centre first so that the icon spins about its own middle. Rotation
    // and opacity are set after the ground is drawn, which leaves the ground still and opaque
    // while the icon animates.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(360 * m_turn);
    p.setOpacity(m_opacity);
    m_icon({.color = m_primary ? QColor(Qt::white) : MiniAppColors::ink, .width = s})
        .paint(p, QRectF(-s / 2, -s / 2, s, s));
}

void MiniAppSquareButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
}

// ---- small pieces ----

QWidget* makeMiniAppChip(const MiniAppChipArgs& args, QWidget* parent) {
    auto* chip = new DecoratedBox({.fill = args.tint.background, .radius = units::r(6)}, parent);
    chip->setObjectName(QStringLiteral("miniAppChip"));
    auto* row = new QHBoxLayout(chip);
    // With a fixed height the vertical padding drops to 0 and the height alone decides the size.
    // Otherwise the chip is as tall as its content plus 3 units above and below.
    const int v = args.height ? 0 : int(units::h(3));
    row->setContentsMargins(int(units::h(8)), v, int(units::h(8)), v);
    row->setSpacing(0);
    if (args.height) chip->setFixedHeight(int(units::h(*args.height)));
    if (args.dot) {
        auto* dot = new DecoratedBox({.fill = args.tint.foreground, .radius = units::h(7)}, chip);
        dot->setFixedSize(QSizeF(units::h(7), units::h(7)).toSize());
        row->addWidget(dot);
        row->addSpacing(int(units::w(5)));
    }
    if (args.icon) {
        row->addWidget(args.icon({.color = args.tint.foreground, .width = units::h(14)}).widget(chip));
        row->addSpacing(int(units::w(5)));
    }
    auto* label = new QLabel(args.label, chip);
    MiniAppText::tiny({.color = args.tint.foreground}).applyTo(label);
    row->addWidget(label);
    // Holds the chip at its size hint, so a wider or taller layout cannot stretch it.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QWidget* makeMiniAppAvatar(const QString& initials, QColor color, qreal size, bool square, qreal fontSize,
                           QWidget* parent) {
    const qreal side = units::h(size);
    // Half the side as radius turns the box into a circle; the square form uses a 12 unit corner
    // instead.
    auto* box = new DecoratedBox({.fill = color, .radius = square ? units::r(12) : side / 2}, parent);
    box->setObjectName(QStringLiteral("miniAppAvatar"));
    box->setFixedSize(QSizeF(side, side).toSize());
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(initials, box);
    label->setAlignment(Qt::AlignCenter);
    TextStyles::black.style(Qt::white, fontSize).applyTo(label);
    l->addWidget(label);
    return box;
}

QWidget* makeMiniAppTintedIcon(const MiniAppTintedIconArgs& args, QWidget* parent) {
    const qreal side = units::h(args.size);
    auto* box = new DecoratedBox({.fill = args.tint.background, .radius = units::r(args.radius)}, parent);
    box->setObjectName(QStringLiteral("miniAppTintedIcon"));
    box->setFixedSize(QSizeF(side, side).toSize());
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    // Text takes precedence over an icon when both are given, and with neither the result is an
    // empty tinted box. The icon is half the box, so a size of 40 gives a glyph 20 units wide.
    if (args.text) {
        auto* label = new QLabel(*args.text, box);
        label->setAlignment(Qt::AlignCenter);
        TextStyles::black.style(args.tint.foreground, 13).applyTo(label);
        l->addWidget(label);
    } else if (args.icon) {
        auto* icon = args.icon({.color = args.tint.foreground, .width = units::h(args.size / 2)}).widget(box);
        icon->setObjectName(QStringLiteral("tintedGlyph"));
        l->addWidget(icon, 0, Qt::AlignCenter);
    }
    return box;
}

namespace {
// The widget is one unit taller than the ring, and the ring sits at the bottom. At a scale of 1
// the ellipse is 18 across starting at (1, 2), and with the 2 px pen it covers 0 to 20 across and
// 1 to 21 down.
class Ring : public QWidget {
public:
    Ring(QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
        setFixedSize(QSizeF(units::h(20), units::h(21)).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color, 2));
        const qreal d = units::h(20);
        p.drawEllipse(QRectF(1, units::h(1) + 1, d - 2, d - 2));
    }

private:
    QColor m_color;
};
}  // namespace

QWidget* makeMiniAppTaskRing(QColor color, QWidget* parent) { return new Ring(color, parent); }

// Takes over the given widgets as its own children and stacks them without gaps. The margin of 1
// on every side keeps them off the border that paintEvent draws.
MiniAppCard::MiniAppCard(QList<QWidget*> children, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("miniAppCard"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);
    for (QWidget* child : children) {
        child->setParent(this);
        l->addWidget(child);
    }
}

// The mask depends on the size, so it is rebuilt on each resize. Besides clipping the children, it
// clips what the card paints itself and lets mouse events in the cut corners fall through.
void MiniAppCard::resizeEvent(QResizeEvent*) {
    // Children are clipped to the rounded shape.
    const qreal r = units::r(16);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), r, r);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void MiniAppCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoxDecoration d = miniAppCardDecoration();
    p.setPen(QPen(d.border, d.borderWidth));
    p.setBrush(d.fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), d.radius, d.radius);
}

QWidget* makeMiniAppCardTitle(const QString& title, int count, std::function<void()> onSeeAll, QWidget* parent) {
    auto* box = new DecoratedBox({.border = MiniAppColors::border, .borderWidth = 1, .borderBottomOnly = true}, parent);
    box->setObjectName(QStringLiteral("miniAppCardTitle"));
    auto* row = new QHBoxLayout(box);
    const int pad = int(units::h(14));
    // The bottom gets one pixel more for the border line, so the text keeps equal space above and
    // below it.
    row->setContentsMargins(pad, pad, pad, pad + 1);
    row->setSpacing(0);
    auto* t = new QLabel(title, box);
    MiniAppText::cardTitle().applyTo(t);
    // Baseline alignment puts the title, the count and the link on one text line although their
    // styles differ.
    row->addWidget(t, 0, Qt::AlignBaseline);
    row->addSpacing(int(units::w(8)));
    auto* c = new QLabel(QString::number(count), box);
    c->setObjectName(QStringLiteral("cardTitleCount"));
    TextStyles::medium.style(MiniAppColors::muted, 14).applyTo(c);
    row->addWidget(c, 0, Qt::AlignBaseline);
    row->addStretch();
    auto* seeAll = new widget_parts::PressArea(std::move(onSeeAll), box);
    seeAll->setObjectName(QStringLiteral("seeAll"));
    auto* sl = new QHBoxLayout(seeAll);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("See all"), seeAll);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyles::bold.style(MiniAppColors::accent, 14).applyTo(label);
    sl->addWidget(label);
    row->addWidget(seeAll, 0, Qt::AlignBaseline);
    return box;
}

MiniAppRow::MiniAppRow(MiniAppRowArgs args, QWidget* parent)
    : QWidget(parent),
      m_onTap(std::move(args.onTap)),
      m_isLast(args.isLast),
      m_color(args.color.value_or(Qt::transparent)) {
    setObjectName(QStringLiteral("miniAppRow"));
    auto* l = new QVBoxLayout(this);
    const QMargins pad =
        args.padding.value_or(QMargins(int(units::h(14)), int(units::h(12)), int(units::h(14)), int(units::h(12))));
    // A row that is not last reserves one pixel for the divider that paintEvent draws, so the
    // child never covers it. The last row has neither the pixel nor the divider.
    l->setContentsMargins(pad.left(), pad.top(), pad.right(), pad.bottom() + (m_isLast ? 0 : 1));
    if (args.child) {
        args.child->setParent(this);
        l->addWidget(args.child);
    }
    if (m_onTap) setCursor(Qt::PointingHandCursor);
}

void MiniAppRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (m_pressed && m_onTap) p.fillRect(rect(), QColor(0, 0, 0, 14));  // the ripple
    if (!m_isLast) p.fillRect(QRect(0, height() - 1, width(), 1), MiniAppColors::rowDivider);
}

// Any button other than the left resets the flag, so pressing the right one while the left is held
// cancels the tap.
void MiniAppRow::mousePressEvent(QMouseEvent* e) {
    m_pressed = e->button() == Qt::LeftButton;
    update();
}

// Pressed state is cleared and a repaint requested before the callback runs, so a handler that
// opens another view does not leave the row darkened.
void MiniAppRow::mouseReleaseEvent(QMouseEvent* e) {
    const bool tap = m_pressed && rect().contains(e->position().toPoint());
    m_pressed = false;
    update();
    if (tap && m_onTap) m_onTap();
}

QWidget* makeMiniAppGroupHeader(const QString& label, qreal height, QWidget* parent) {
    auto* box = new DecoratedBox(
        {.fill = argb(0xFFF8F9FA), .border = MiniAppColors::border, .borderWidth = 1, .borderBottomOnly = true},
        parent);
    box->setObjectName(QStringLiteral("miniAppGroupHeader"));
    // The height is taken as pixels and is not passed through units::h as the sizes in the other
    // builders are, so scaling is up to the caller.
    box->setFixedHeight(int(height));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(int(units::h(14)), 0, int(units::h(14)), 1);
    auto* l = new QLabel(label, box);
    MiniAppText::groupLabel().applyTo(l);
    row->addWidget(l, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return box;
}

QPushButton* makeMiniAppTextButton(const QString& label, std::function<void()> onTap, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QStringLiteral("miniAppTextButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(MiniAppText::small({.color = MiniAppColors::accent, .weight = 700}).font());
    // Each arg call fills the lowest numbered marker still left, so the calls must stay in the
    // order of %1 to %6. The last one fills %5 and %6 together.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " border-radius: %2px; padding: %3px %4px; }"
                                         "QPushButton:hover { background: %5; }"
                                         "QPushButton:focus { border: 2px solid %6; }")
                              .arg(MiniAppColors::accent.name())
                              .arg(int(units::r(8)))
                              .arg(int(units::h(6)))
                              .arg(int(units::w(12)))
                              .arg(MiniAppColors::accentSoft.name(), AppColors::secondary.s2.name()));
    // clicked also fires for keyboard activation, not just the mouse. The callback is stored in
    // the connection, which ends with the button.
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return button;
}

QWidget* makeMiniAppEmptyCard(const QString& title, const std::optional<QString>& hint, QList<QWidget*> actions,
                              QWidget* parent) {
    // Created without a parent because MiniAppDashedBox adopts it below.
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(int(units::h(16)), int(units::h(26)), int(units::h(16)), int(units::h(26)));
    column->setSpacing(0);
    auto* t = new QLabel(title, content);
    t->setObjectName(QStringLiteral("emptyTitle"));
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    MiniAppText::rowTitle().applyTo(t);
    column->addWidget(t);
    if (hint) {
        column->addSpacing(int(units::h(10)));
        auto* h = new QLabel(*hint, content);
        h->setObjectName(QStringLiteral("emptyHint"));
        h->setAlignment(Qt::AlignCenter);
        h->setWordWrap(true);
        MiniAppText::small().applyTo(h);
        column->addWidget(h);
    }
    if (!actions.isEmpty()) {
        column->addSpacing(int(units::h(10)));
        auto* row = new QHBoxLayout();
        row->setSpacing(int(units::w(8)));
        // The stretches on both sides keep the actions centred as a group at their own widths.
        row->addStretch();
        for (QWidget* a : actions) {
            a->setParent(content);
            row->addWidget(a);
        }
        row->addStretch();
        column->addLayout(row);
    }
    // The radius 14 is passed unscaled, because MiniAppDashedBox applies units::r when it paints.
    auto* box = new MiniAppDashedBox(content, 14, argb(0xFFC5CBD3), QColor(Qt::white), parent);
    box->setObjectName(QStringLiteral("miniAppEmptyCard"));
    return box;
}

namespace mini_app {
// Cuts a length into dashes of 5 with gaps of 4, giving start and end distances. A length of 20
// yields 0 to 5, 9 to 14 and 18 to 20, the last one cut short at the end. A length of 0 yields no
// dashes.
QList<std::pair<qreal, qreal>> dashSegments(qreal length) {
    QList<std::pair<qreal, qreal>> dashes;
    for (qreal d = 0; d < length; d += 9) dashes.append({d, std::min(d + 5, length)});
    return dashes;
}
}  // namespace mini_app

MiniAppDashedBox::MiniAppDashedBox(QWidget* child, qreal radius, QColor color, std::optional<QColor> fill,
                                   QWidget* parent)
    : QWidget(parent), m_radius(radius), m_color(color), m_fill(fill) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    child->setParent(this);
    l->addWidget(child);
}

void MiniAppDashedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::r(m_radius);
    QPainterPath area;
    area.addRoundedRect(QRectF(rect()), r, r);
    if (m_fill) p.fillPath(area, *m_fill);
    QPainterPath outline;
    // The inset is half of the 1.5 pen width, so the stroke stays inside the widget. The corner
    // radius shrinks by the same amount to run parallel to the filled edge, and never drops below
    // 0.
    const QRectF inner = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    outline.addRoundedRect(inner, std::max<qreal>(0, r - 0.75), std::max<qreal>(0, r - 0.75));
    const qreal length = outline.length();
    // Flat caps matter here: round or square ones would lengthen each dash by 0.75 at both ends
    // and narrow the gap from 4 to 2.5.
    p.setPen(QPen(m_color, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (const auto& [from, to] : mini_app::dashSegments(length)) {
        // One dash: the stretch of the outline from `from` to `to`, sampled.
        QPainterPath dash;
        // Gives about one point per pixel: a dash of 5 gets 6 points, and a final one of 2 gets 3.
        // The minimum of 2 keeps the division by steps - 1 from dividing by zero on a very short
        // dash.
        const int steps = std::max(2, int((to - from) / 1.0) + 1);
        for (int i = 0; i < steps; ++i) {
            const qreal at = from + (to - from) * i / (steps - 1);
            // On curves a path's percentage is not proportional to the distance travelled, so the
            // distance is converted with percentAtLength first. This keeps dashes in the corners
            // as long as those on the straight sides.
            const QPointF pt = outline.pointAtPercent(outline.percentAtLength(at));
            i == 0 ? dash.moveTo(pt) : dash.lineTo(pt);
        }
        p.drawPath(dash);
    }
}

// ---- MiniAppIconButton ----

MiniAppIconButton::MiniAppIconButton(IconBuilder icon, QWidget* parent)
    : IconButton(icon({.color = MiniAppColors::muted, .width = units::h(16)}),
                 {.size = QSize(qRound(units::h(30)), qRound(units::h(30))),
                  .iconBox = units::h(16),
                  .ground = MiniAppColors::neutralSoft,
                  .focusRing = true},
                 {}, parent, {.pressInside = true}) {}

}  // namespace shared
