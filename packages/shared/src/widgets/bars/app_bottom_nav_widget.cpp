/*
 * Draws a bottom bar that shows either a pill of tabs or a search row, and swaps the two by
 * rebuilding its content. The bar owns the arguments, the active index and the badge scale; tabs
 * report taps through onTap and get their state pushed back. A tap goes through tapTab(), which
 * animates two tabs and then calls the owner, while setArgs() brings the owner's new state in. One
 * bounce animation drives the badges of all tabs, and a rest timer restarts it for as long as a
 * badge is left.
 */
#include "shared/widgets/bars/app_bottom_nav_widget.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "widgets/widget_parts.h"

namespace shared {

namespace {

// Gives tapTab() a time that does not jump when the system clock is set, so the lock on tab
// changes lasts its planned length.
qint64 nowMs() {
    static QElapsedTimer clock = [] {  // process-wide: a steady clock, started once
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// Without a signature of its own an item is compared by its count. A signature lets new content
// bounce although the count stays the same, as when one message is read and another arrives.
QVariant signatureOf(const AppBottomNavItem& item) { return item.badgeSignature.value_or(QVariant(item.badge)); }

TextStyle labelStyle() { return TextStyles::bold.style(AppColors::secondary.s2, 16); }

// The pill decoration shared by the tab pill and the search button: white,
// fully rounded, a hairline border and two soft shadows.
class PillBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow inside the widget: 4 at the sides, 2 above and 8
        // below. buildTabs() and buildSearchButton() add the same numbers to their margins and
        // sizes, so they must change together with these.
        const QRectF box = QRectF(rect()).adjusted(4, 2, -4, -8);
        const qreal radius = box.height() / 2;
        // Shadows: 0xFF0B1420 at 0.1 (0 x 8, blur 28) and at 0.05 (0 x 1, blur 3),
        // approximated by a few widening translucent outlines.
        for (int i = 4; i >= 1; --i) {
            // The widest outline is painted first and the narrower ones over it, so the
            // translucent layers add up towards the pill's edge and the shadow fades outwards.
            QColor c = AppColors::foreground.s1;
            c.setAlphaF(0.025);
            QPainterPath path;
            const QRectF s = box.translated(0, 2 + i).adjusted(-i, -i / 2.0, i, i);
            path.addRoundedRect(s, s.height() / 2, s.height() / 2);
            p.fillPath(path, c);
        }
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        p.fillPath(path, AppColors::white.s1);
        p.setPen(QPen(AppColors::border.s4, 1));
        p.drawPath(path);
    }
};

// The badge over a tab's icon; painted above the icon widget.
class BadgeOverlay : public QWidget {
public:
    BadgeOverlay(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setScale(qreal s) {
        m_scale = s;
        update();
    }
    // The badge box at scale 1: 16h high, at least 16h wide, 4h side padding.
    QSizeF badgeSize() const {
        const QFontMetricsF fm(TextStyles::bold.style(AppColors::white.s1, 10).font());
        // Short texts stay round, since the width never drops below the height; a longer one such
        // as "99+" stretches the badge into a pill.
        const qreal w = std::max(units::h(16), fm.horizontalAdvance(m_text) + 2 * units::h(4));
        return {w, units::h(16)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF size = badgeSize();
        const QPointF centre = QRectF(rect()).center();
        // With the origin in the middle, the scale grows the badge evenly to all sides instead of
        // away from its top left corner.
        p.translate(centre);
        p.scale(m_scale, m_scale);
        const QRectF box(-size.width() / 2, -size.height() / 2, size.width(), size.height());
        const qreal r = box.height() / 2;
        p.setBrush(AppColors::danger.s1);
        p.setPen(QPen(AppColors::white.s1, 1.5));
        p.drawRoundedRect(box, r, r);
        p.setFont(TextStyles::bold.style(AppColors::white.s1, 10).font());
        p.setPen(AppColors::white.s1);
        p.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    qreal m_scale = 1.0;
};

}  // namespace

namespace bottom_nav {

QString badgeText(int count) {
    if (count <= 0) return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

// Maps the progress of one bounce to a badge scale. It rises from 1.0 to 1.3 in the first 35
// percent, then swings back to 1.0 and dips below it on the way, as the elastic curve overshoots.
// At t = 0.175 the first part is half done, OutCubic gives 0.875 and the scale is about 1.26. Both
// parts give 1.3 at t = 0.35, so there is no jump.
qreal badgeScale(qreal t) {
    t = std::clamp<qreal>(t, 0, 1);
    if (t <= 0.35) return 1.0 + 0.3 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t / 0.35);
    QEasingCurve elastic(QEasingCurve::OutElastic);
    elastic.setPeriod(0.4);
    elastic.setAmplitude(1.0);
    return 1.3 - 0.3 * elastic.valueForProgress((t - 0.35) / 0.65);
}

// Tells whether new items deserve a bounce: the first badge to appear does, and so does a badge
// whose signature differs from that of the item at the same index. With plain counts, 2 to 3
// bounces and 3 to 0 does not, because items without a badge are skipped. Once there was a badge,
// an item beyond the old list's end does not count.
bool shouldBounce(const QList<AppBottomNavItem>& before, const QList<AppBottomNavItem>& after) {
    bool oldHadBadge = false;
    for (const auto& item : before) oldHadBadge = oldHadBadge || item.badge > 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i].badge <= 0) continue;
        if (!oldHadBadge) return true;
        if (i < before.size() && signatureOf(after[i]) != signatureOf(before[i])) return true;
    }
    return false;
}

// Five or more tabs get narrower sides to save width; the result is in design units, which the tab
// scales itself.
qreal tabSidePadding(int itemCount) { return itemCount <= 4 ? 18 : 12; }

}  // namespace bottom_nav

// ---- BottomNavTab ----

BottomNavTab::BottomNavTab(const AppBottomNavItem& item, bool active, qreal sidePadding, QWidget* parent)
    : QWidget(parent),
      m_item(item),
      m_label(shared::tr(item.labelKey)),
      m_active(active),
      m_growth(active ? 1 : 0),
      m_sidePadding(sidePadding) {
    // The growth starts at its final value, so a tab that is built active appears open at once
    // instead of unfolding.
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
    rebuildIcon();
}

void BottomNavTab::rebuildIcon() {
    delete m_icon;
    // The builder gets the active state, so a change of state needs a new icon widget rather than
    // a repaint.
    m_icon = m_item.iconBuilder ? m_item.iconBuilder(m_active, this) : new QWidget(this);
    // Presses must reach the tab beneath, which handles the tap.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->show();
    for (QObject* child : children()) {
        if (auto* badge = dynamic_cast<BadgeOverlay*>(child)) delete badge;
    }
    const QString text = bottom_nav::badgeText(m_item.badge);
    if (!text.isEmpty()) {
        auto* badge = new BadgeOverlay(text, this);
        // A badge made in the middle of a bounce joins at the current scale instead of starting at
        // 1.
        badge->setScale(m_badgeScale);
        badge->show();
        badge->raise();
    }
    placeChildren();
    updateGeometry();
    update();
}

QSizeF BottomNavTab::iconSize() const {
    const QSize hint = m_icon ? m_icon->sizeHint() : QSize();
    // A plain QWidget, as used when there is no icon builder, has an invalid size hint; it gets a
    // square of 24 units.
    return hint.isValid() ? QSizeF(hint) : QSizeF(units::h(24), units::h(24));
}

QString BottomNavTab::badgeText() const { return bottom_nav::badgeText(m_item.badge); }

void BottomNavTab::setActive(bool active, bool animated) {
    if (active == m_active) return;
    m_active = active;
    rebuildIcon();
    // Two animations writing the growth would pull it to and fro, so the old one ends first. The
    // new one starts from the growth reached so far, which avoids a jump when a change is turned
    // back halfway.
    if (m_anim) m_anim->stop();
    const qreal target = active ? 1 : 0;
    if (!animated) {
        m_growth = target;
        updateGeometry();
        return;
    }
    QPointer<BottomNavTab> self(this);
    m_anim = widget_parts::animate(this, m_growth, target, AppBottomNavWidget::kTabChangeMs, QEasingCurve::InCubic,
                                   [self](qreal g) {
                                       if (!self) return;
                                       self->m_growth = g;
                                       self->updateGeometry();
                                       self->update();
                                   });
}

void BottomNavTab::setBadgeScale(qreal scale) {
    // Stored as well as passed on, because rebuildIcon() gives the value to the overlay it makes
    // later.
    m_badgeScale = scale;
    for (QObject* child : children()) {
        if (auto* badge = dynamic_cast<BadgeOverlay*>(child)) badge->setScale(scale);
    }
}

// Sets the width kept for the label, the widest one in the bar, so that every open tab takes the
// same label width.
void BottomNavTab::setLabelRoom(qreal room) {
    m_labelRoom = room;
    updateGeometry();
}

qreal BottomNavTab::iconLeft() const {
    // A label shorter than its room stands with its icon in the room's middle.
    const qreal spare = std::max<qreal>(0, m_labelRoom - QFontMetricsF(labelStyle().font()).horizontalAdvance(m_label));
    // The shift grows with the tab: with a room of 60 and a label of 40, an open tab's icon moves
    // 10 to the right, and a closed one's stays at the side padding.
    return units::h(m_sidePadding) + m_growth * spare / 2;
}

// A closed tab asks for its icon and side padding only; the label's width and its gap of 8 units
// come in with the growth. At growth 0.5 half of both is added, and the layout widens the tab step
// by step.
QSize BottomNavTab::sizeHint() const {
    const QSizeF icon = iconSize();
    const QFontMetricsF fm(labelStyle().font());
    const qreal labelWidth = units::h(8) + std::max(m_labelRoom, fm.horizontalAdvance(m_label));
    const qreal w = 2 * units::h(m_sidePadding) + icon.width() + m_growth * labelWidth;
    const qreal h = 2 * units::h(14) + std::max(icon.height(), fm.height());
    return QSizeF(w, h).toSize();
}

void BottomNavTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // Pill and label fade in with the growth, so a closed tab paints nothing itself and shows only
    // its child widgets.
    if (m_growth > 0) {
        QColor pill = AppColors::secondary.s11;
        pill.setAlphaF(m_growth);
        p.setPen(Qt::NoPen);
        p.setBrush(pill);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    const QSizeF icon = iconSize();
    const QPointF iconAt(iconLeft(), (box.height() - icon.height()) / 2);
    if (m_growth <= 0) return;
    const TextStyle style = labelStyle();
    QColor color = style.color;
    color.setAlphaF(m_growth);
    p.setFont(style.font());
    p.setPen(color);
    const qreal x = iconAt.x() + icon.width() + units::h(8);
    // While the tab is still narrow, the clip cuts the label before the right padding. The text's
    // own rectangle stays wide, so the label is uncovered in place and not laid out anew at each
    // step.
    p.setClipRect(QRectF(x, 0, box.width() - x - units::h(m_sidePadding) + 1, box.height()));
    p.drawText(QRectF(x, 0, box.width(), box.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// The growth moves the icon through here: a new size hint makes the layout resize the tab, and the
// icon and badge are placed again.
void BottomNavTab::resizeEvent(QResizeEvent*) { placeChildren(); }

void BottomNavTab::placeChildren() {
    const QRectF box = QRectF(rect());
    const QSizeF icon = iconSize();
    const QPointF iconAt(iconLeft(), (box.height() - icon.height()) / 2);
    m_icon->setGeometry(QRectF(iconAt, icon).toRect());
    for (QObject* child : children()) {
        if (auto* badge = dynamic_cast<BadgeOverlay*>(child)) {
            // Top right corner 6h above and 9h right of the icon's top right corner;
            // the overlay is larger than the badge so that the bounce is not cut.
            const QSizeF size = badge->badgeSize();
            const QPointF topRight(iconAt.x() + icon.width() + units::h(9), iconAt.y() - units::h(6));
            const QRectF badgeBox(topRight.x() - size.width(), topRight.y(), size.width(), size.height());
            // The extra 20 percent on each side make room for the bounce: a badge 16 wide reaches
            // 20.8 at scale 1.3, and the overlay is 22.4 wide. The enlargement is even, so the
            // badge's centre stays where it was.
            const QRectF overlay =
                badgeBox.adjusted(-size.width() * 0.2, -size.height() * 0.2, size.width() * 0.2, size.height() * 0.2);
            badge->setGeometry(overlay.toAlignedRect());
        }
    }
}

void BottomNavTab::mouseReleaseEvent(QMouseEvent* event) {
    // The tap counts on release, so dragging off the tab before letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
}

// ---- AppBottomNavWidget ----

AppBottomNavWidget::AppBottomNavWidget(AppBottomNavArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("appBottomNav"));
    setFocusPolicy(Qt::StrongFocus);
    m_pulseTimer = new QTimer(this);
    m_pulseTimer->setSingleShot(true);
    m_pulseTimer->setInterval(kPulseRestMs);
    connect(m_pulseTimer, &QTimer::timeout, this, [this] {
        // The pulse ends here once no badge is left; setArgs() starts it again when a new one
        // appears.
        if (anyBadge()) startBounce();
    });
    // Each edit restarts this timer, so the owner hears of a search text only after 400 ms without
    // typing.
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(400);
    connect(m_debounce, &QTimer::timeout, this, [this] {
        if (m_args.onSearchChanged) m_args.onSearchChanged(m_searchText);
    });
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this,
                [this, im] { setKeyboardHeight(int(im->keyboardRectangle().height())); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The inner maximum keeps the upper bound at 0 for an empty list, as std::clamp needs bounds
    // in order. The index is then 0 although no tab exists, and tapTab() checks against the tabs.
    m_activeIndex = std::clamp(m_args.selectedIndex, 0, std::max(0, int(m_args.items.size()) - 1));
    build();
    if (anyBadge()) startBounce();
}

AppBottomNavWidget::~AppBottomNavWidget() {
    m_pulseTimer->stop();
    // The bounce's end callback uses this widget without a guard, so the bounce must not run on
    // into its destruction.
    if (m_bounce) m_bounce->stop();
}

// Hides QWidget::height() within this class: an unqualified height() here is the design height of
// 84 units, not the widget's current one.
qreal AppBottomNavWidget::height() { return units::h(84); }

bool AppBottomNavWidget::anyBadge() const {
    return std::any_of(m_args.items.begin(), m_args.items.end(), [](const auto& i) { return i.badge > 0; });
}

int AppBottomNavWidget::activeIndex() const { return m_activeIndex; }
bool AppBottomNavWidget::isBouncing() const { return m_bounce && m_bounce->state() == QAbstractAnimation::Running; }
bool AppBottomNavWidget::isPulseWaiting() const { return m_pulseTimer->isActive(); }

void AppBottomNavWidget::setArgs(AppBottomNavArgs args) {
    // Compared before the new arguments replace the old ones, since both lists are needed.
    const bool bounce = bottom_nav::shouldBounce(m_args.items, args.items);
    const bool sameCount = args.items.size() == m_args.items.size();
    m_args = std::move(args);
    const int wanted = std::clamp(m_args.selectedIndex, 0, std::max(0, int(m_args.items.size()) - 1));
    // Replacing in place pairs tabs and items by index, so the counts must match, and in search
    // mode there are no tabs to replace. An owner that answers onTabChange with the same index
    // lands here, because tapTab() has already moved the active index.
    if (sameCount && !m_searchMode && wanted == m_activeIndex) {
        // Same tabs: refresh icons and badges in place, keeping animations.
        for (int i = 0; i < m_tabs.size(); ++i) {
            auto* old = m_tabs[i];
            auto* fresh = new BottomNavTab(m_args.items[i], i == m_activeIndex,
                                           bottom_nav::tabSidePadding(int(m_args.items.size())), old->parentWidget());
            fresh->onTap = [this, i] { tapTab(i); };
            fresh->setLabelRoom(labelRoom());
            // The layout hands back the old tab's item, which the caller owns.
            delete old->parentWidget()->layout()->replaceWidget(old, fresh);
            fresh->setBadgeScale(m_badgeScale);
            delete old;
            m_tabs[i] = fresh;
        }
    } else {
        m_activeIndex = wanted;
        build();
    }
    if (bounce) {
        m_pulseTimer->stop();
        startBounce();
    }
}

void AppBottomNavWidget::build() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    widget_parts::clearLayout(layout);
    // The old content goes with the layout's items, so the pointers into it are dropped before the
    // new row fills them. In search mode the tab list stays empty, and outside it there is no
    // search field.
    m_tabs.clear();
    m_searchField = nullptr;
    m_searchButton = nullptr;
    m_content = m_searchMode ? buildSearchRow() : buildTabs();
    layout->addWidget(m_content);
    updateVisibility();
}

QWidget* AppBottomNavWidget::buildTabs() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("tabs"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, int(units::h(10)), 0, int(units::h(10)));
    h->setSpacing(0);
    h->addStretch();
    auto* pill = new PillBox(row);
    auto* ph = new QHBoxLayout(pill);
    const int pad = int(units::h(6));
    // The 4, 2, 4 and 8 repeat the inset that PillBox leaves for its shadow, so the padding counts
    // from the painted pill and not from the widget's edge.
    ph->setContentsMargins(pad + 4, pad + 2, pad + 4, pad + 8);
    ph->setSpacing(int(2 * units::h(2)));
    const qreal side = bottom_nav::tabSidePadding(int(m_args.items.size()));
    for (int i = 0; i < m_args.items.size(); ++i) {
        auto* tab = new BottomNavTab(m_args.items[i], i == m_activeIndex, side, pill);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        // The tab passes only its index; the owner's callback is read from the arguments at the
        // time of the tap, so newer arguments apply without rewiring.
        tab->onTap = [this, i] { tapTab(i); };
        tab->setLabelRoom(labelRoom());
        tab->setBadgeScale(m_badgeScale);
        ph->addWidget(tab);
        m_tabs << tab;
    }
    h->addWidget(pill);
    if (m_args.onSearchChanged) h->addWidget(buildSearchButton(row), 0, Qt::AlignVCenter);
    h->addStretch();
    return row;
}

QWidget* AppBottomNavWidget::buildSearchButton(QWidget* parent) {
    auto* wrap = new QWidget(parent);
    auto* wl = new QHBoxLayout(wrap);
    wl->setContentsMargins(int(units::h(12)), 0, 0, 0);
    auto* button = new widget_parts::PressArea([this] { toggleSearch(); }, wrap);
    // Serves both rows: the mode decides name and icon, so toggleSearch() has to flip the mode
    // before it builds.
    button->setObjectName(m_searchMode ? QStringLiteral("searchClose") : QStringLiteral("searchOpen"));
    button->setFixedSize(QSizeF(units::h(48), units::h(48)).toSize() + QSize(8, 10));
    auto* pill = new PillBox(button);
    pill->setGeometry(button->rect());
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    const VectorIcon icon = m_searchMode
                                ? AppIcons::closeSquare({.color = AppColors::secondary.s8, .width = units::h(18)})
                                : AppIcons::searchNormal({.color = AppColors::secondary.s8, .width = units::h(24)});
    auto* iw = icon.widget(button);
    iw->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize is = iw->sizeHint();
    // Centres the icon in the painted circle, not in the widget, which is 8 wider and 10 higher
    // for the shadow. With one pixel per unit the button is 56 x 58 and a 24 icon lands at 16, 14,
    // so its centre is the circle's, 28, 26.
    iw->setGeometry((button->width() - 8 - is.width()) / 2 + 4, (button->height() - 10 - is.height()) / 2 + 2,
                    is.width(), is.height());
    wl->addWidget(button);
    m_searchButton = button;
    return wrap;
}

QWidget* AppBottomNavWidget::buildSearchRow() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("search"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(int(units::h(16)), int(units::h(10)), int(units::h(16)), int(units::h(12)));
    h->setSpacing(0);
    auto* field = new QLineEdit(row);
    field->setObjectName(QStringLiteral("searchField"));
    if (m_args.searchHintKey) field->setPlaceholderText(shared::tr(*m_args.searchHintKey));
    const int height = int(units::h(48));
    field->setMinimumHeight(height);
    field->addAction(AppIcons::searchNormal({.color = AppColors::secondary.s8, .width = units::h(20)}).icon(),
                     QLineEdit::LeadingPosition);
    TextStyles::regular.style(AppColors::foreground.s1, 16).applyTo(field);
    // Half the height as radius gives fully round ends.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: %2px;"
                                        " padding: 0 %3px; }")
                             .arg(AppColors::border.s4.name())
                             .arg(height / 2)
                             .arg(int(units::h(12))));
    // textEdited reports only the user's typing, so the clear() in toggleSearch() does not start
    // the debounce again.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_searchText = text;
        m_debounce->start();
    });
    h->addWidget(field, 1);
    h->addWidget(buildSearchButton(row), 0, Qt::AlignVCenter);
    m_searchField = field;
    return row;
}

void AppBottomNavWidget::toggleSearch() {
    m_searchText.clear();
    // A search still waiting is dropped and no empty text is sent, so the owner learns of the
    // closing only from onSearchToggled and has to reset its results there.
    m_debounce->stop();
    if (m_searchField) m_searchField->clear();
    hideKeyboard(this);
    m_searchMode = !m_searchMode;
    build();
    // A hidden bar changes its row without the slide, which nobody would see.
    if (m_content && isVisible())
        widget_parts::slideFadeIn(m_content, QPoint(int(width() * 0.3), 0), kSwitchMs, QEasingCurve::OutQuad);
    if (m_args.onSearchToggled) m_args.onSearchToggled(m_searchMode);
}

void AppBottomNavWidget::setKeyboardHeight(int height) {
    if (height == m_keyboardHeight) return;
    m_keyboardHeight = height;
    updateVisibility();
}

void AppBottomNavWidget::updateVisibility() {
    // The search row stays up, since its own field is what brought the keyboard; only the tabs
    // give way.
    const bool collapsed = m_keyboardHeight > 0 && m_args.hideOnKeyboard && !m_searchMode;
    if (m_content) m_content->setVisible(!collapsed);
    setMaximumHeight(collapsed ? 0 : QWIDGETSIZE_MAX);
    updateGeometry();
}

QSize AppBottomNavWidget::sizeHint() const {
    // isVisibleTo() asks whether the content would show along with the bar. isVisible() is false
    // until the bar itself is shown, and the first layout would then get a size of zero.
    if (m_content && !m_content->isVisibleTo(this)) return {0, 0};
    return QWidget::sizeHint();
}

// Measures all labels, not just the active one, so the pill's width does not depend on which tab
// is open.
qreal AppBottomNavWidget::labelRoom() const {
    const QFontMetricsF fm(labelStyle().font());
    qreal widest = 0;
    for (const AppBottomNavItem& item : m_args.items)
        widest = std::max(widest, fm.horizontalAdvance(shared::tr(item.labelKey)));
    return widest;
}

bool AppBottomNavWidget::isChangingTab() const { return nowMs() < m_tabChangeEndsAt; }

void AppBottomNavWidget::tapTab(int index) {
    if (index < 0 || index >= m_tabs.size()) return;
    // The tap is dropped, not queued, and the owner is not told of it.
    if (isChangingTab()) return;  // a tab change is animating
    if (index != m_activeIndex) {
        // Both tabs share one duration and curve, so the label width that one gives up goes to the
        // other and the pill keeps its width.
        m_tabs[m_activeIndex]->setActive(false, true);
        m_tabs[index]->setActive(true, true);
        m_activeIndex = index;
        m_tabChangeEndsAt = nowMs() + kTabChangeMs;
    }
    // Called also for the tab that is already active, which sets no lock, so an owner can use a
    // second tap, for instance to scroll to the top. It comes last, when the bar's own state is
    // complete.
    if (m_args.onTabChange) m_args.onTabChange(index);
}

void AppBottomNavWidget::keyPressEvent(QKeyEvent* event) {
    if (!m_searchMode && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int target = m_activeIndex + step;
        if (target >= 0 && target < m_tabs.size()) tapTab(target);
        // The arrows end here even at the first and last tab: the selection does not wrap round,
        // and the key does not go on to the parent. In search mode they are left to the default
        // handling.
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppBottomNavWidget::paintEvent(QPaintEvent*) {
    if (!m_content || !m_content->isVisible()) return;
    // The bar's soft shadow: blue 0xFF686690 at 0.2, offset 0 x 42, blur 60, spread -10.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor shadow = AppColors::blue.s6;
    const QRectF box = QRectF(rect()).adjusted(width() * 0.2, height() * 0.5, -width() * 0.2, 0);
    QRadialGradient g(box.center(), box.width() / 2);
    shadow.setAlphaF(0.12);
    g.setColorAt(0, shadow);
    shadow.setAlphaF(0);
    g.setColorAt(1, shadow);
    p.fillRect(box, g);
}

void AppBottomNavWidget::startBounce() {
    // A bounce may still be running or resting when new arguments ask for one; ending both leaves
    // a single source for the badge scale.
    if (m_bounce) m_bounce->stop();
    m_pulseTimer->stop();
    QPointer<AppBottomNavWidget> self(this);
    m_bounce = widget_parts::animate(
        this, 0, 1, kBounceMs, QEasingCurve::Linear,
        [self](qreal t) {
            if (!self) return;
            self->m_badgeScale = bottom_nav::badgeScale(t);
            // The tabs are looked up at each step, so those that setArgs() or build() put in
            // during a bounce take part in it.
            for (auto* tab : self->m_tabs) tab->setBadgeScale(self->m_badgeScale);
        },
        [this] { onBounceFinished(); });
}

void AppBottomNavWidget::onBounceFinished() {
    m_pulseTimer->stop();
    // Closes the loop of bounce, rest and next bounce; the timer's handler decides whether it goes
    // on.
    m_pulseTimer->start();
}

}  // namespace shared
