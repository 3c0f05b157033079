/*
 * Paints and wires the sections of the home page: a boxed list of recent contacts, shimmering
 * placeholders, a strip of progress cards, an add card and a row of suggested contacts. Card sizes
 * are fractions of the page width that pageWidthOf() finds, so the sections recompute them when
 * they are filled or resized. Suggestions go from the contacts controller into a row model, and a
 * delegate draws them from text it has measured and cached. Taps leave through callbacks, the
 * router or popups. The animated widgets listen to the shared PlatformMotion and start or stop in
 * their followMotion().
 */
#include "networking/pages/home/home_sections.h"

#include <algorithm>
#include <any>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/routing/app_popup.h"
#include "networking/routing/networking_app_router.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace colors = relationship_colors;

namespace {

const QColor kTint(0xE7, 0xF1, 0xF0);
const QColor kDarkGreen(0x05, 0x4C, 0x47);
const QColor kGlow(0xBE, 0xD9, 0xD7);
const QColor kBlank(0xFF, 0xFF, 0xFF, 0x1F);
constexpr int kShadow = 4;

// The width the home page lays its sections out for: the page's own, as
// wide as the tab view shows it.
int pageWidthOf(const QWidget* widget) {
    // The search starts at the widget itself and climbs through its parents. A section that is not
    // yet placed in the page finds no match and is sized for its window instead, which is why
    // sizes taken in a constructor can differ from later ones. The floor of 320 keeps the
    // fractions usable: half a page is at least 160.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("networkingHomePage")) return std::max(w->width(), 320);
    return std::max(widget->window()->width(), 320);
}

// One loop has to hold the whole way there and back, because a repeated loop restarts from the
// start value. The caller therefore sets keyframes that return to where they began and passes the
// time for both directions. A time of 0 is raised to 1 ms.
void runForthAndBack(QVariantAnimation* animation, int ms) {
    animation->setDuration(std::max(1, ms));
    animation->setLoopCount(-1);
}

}  // namespace

// Takes the content over as a child, so it is destroyed with the box. With kShadow at 4 the
// content sits 10 px from the top, 14 px from the bottom and 4 px from each side.
HomeBoxWidget::HomeBoxWidget(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content) {
    auto* column = new QVBoxLayout(this);
    // Room for the shadow around the box, and for the curved corners above and below the rows.
    column->setContentsMargins(kShadow, kShadow + 6, kShadow, kShadow + 10);
    content->setParent(this);
    column->addWidget(content);
}

void HomeBoxWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The box is inset by the shadow's width because a widget cannot paint outside its own
    // rectangle.
    const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // A soft shadow: a few widening, fading outlines below the box.
    for (int i = kShadow; i >= 1; --i) {
        // The outlines go from widest to narrowest with alphas 6, 8, 10 and 12. They overlap, so
        // the shade adds up towards the box and thins out away from it. The 2 px shift drops the
        // shadow downwards, and the white box drawn last covers the middle.
        p.setBrush(QColor(0, 0, 0, 6 + 2 * (kShadow - i)));
        p.drawRoundedRect(box.adjusted(-i, -i + 2, i, i + 2), 16 + i, 16 + i);
    }
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 16, 16);
}

// Shimmer.

ShimmerWidget::ShimmerWidget(QWidget* parent) : QWidget(parent), m_sweep(new QVariantAnimation(this)) {
    // One sweep is a phase from 0 to 1 repeated without end. Only the phase is stored here;
    // paintEvent() turns it into a position, so a resize in the middle of a sweep needs no extra
    // handling.
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
    connect(&shared::motion::PlatformMotion::instance(), &shared::motion::PlatformMotion::changed, this,
            [this] { followMotion(); });
}

bool ShimmerWidget::isSweeping() const { return m_sweep->state() == QAbstractAnimation::Running; }

// Brings the sweep in line with the motion setting and the widget's visibility, and can be called
// at any time. When still, the phase becomes -1, which paintEvent() reads as a plain fill without
// a highlight.
void ShimmerWidget::followMotion() {
    const bool still = shared::motion::animationsDisabled() || !isVisible();
    if (still) {
        m_sweep->stop();
        m_phase = -1;
        update();
        return;
    }
    // A running sweep is left alone so that repeated calls do not make the highlight jump back to
    // the start.
    if (isSweeping()) return;
    m_sweep->setDuration(std::max(1, shared::motion::duration(kSweepMs)));
    m_sweep->start();
}

// Qt has already marked the widget visible when this event arrives, so the isVisible() test in
// followMotion() passes and the sweep can start.
void ShimmerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followMotion();
}

// Stopping here spares the timer and the repaints while nothing can be seen. The next showEvent()
// starts the sweep again.
void ShimmerWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_sweep->stop();
}

void ShimmerWidget::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QBrush brush(kBlank);
    // The highlight's centre runs from one band left of the widget to one band right of it. At
    // width 300 the band is 120, so the centre goes from -120 to 420 and the gradient covers -180
    // to -60 at first and 360 to 480 at last. Both ends lie outside the widget, which hides the
    // jump between loops.
    if (m_phase >= 0) {
        const qreal band = width() * 0.4;
        const qreal x = -band + (width() + 2 * band) * m_phase;
        QLinearGradient sweep(x - band / 2, 0, x + band / 2, 0);
        sweep.setColorAt(0, kBlank);
        sweep.setColorAt(0.5, QColor(255, 255, 255, 0x55));
        sweep.setColorAt(1, kBlank);
        brush = QBrush(sweep);
    }
    p.setBrush(brush);
    // The shapes share one brush laid out in widget coordinates, so the highlight crosses them as
    // a single band rather than once per shape. Subclasses supply only the shapes and the corner
    // radius.
    for (const QRectF& shape : shapes()) p.drawRoundedRect(shape, shapeRadius(), shapeRadius());
}

SectionHeaderPlaceholderWidget::SectionHeaderPlaceholderWidget(QWidget* parent) : ShimmerWidget(parent) {
    setObjectName(QStringLiteral("sectionHeaderPlaceholder"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The sum matches shapes(): a 200 px bar, a 68 px button, the 24 px between them and 24 px on
// either side, giving 340 by 80.
QSize SectionHeaderPlaceholderWidget::sizeHint() const { return {200 + 68 + 24 + 48, 32 + 48}; }

QList<QRectF> SectionHeaderPlaceholderWidget::shapes() const {
    const qreal inset = 24;
    const qreal button = 68;
    // The bar takes what the fixed parts leave: at width 340 it is 200, running from 24 to 224,
    // with the button from 248 to 316. Below 140 the bar is held at 0 instead of turning negative.
    const qreal bar = std::max<qreal>(0, width() - 2 * inset - 24 - button);
    return {QRectF(inset, inset, bar, 32), QRectF(inset + bar + 24, inset, button, 32)};
}

HomePlaceholderWidget::HomePlaceholderWidget(QWidget* parent) : ShimmerWidget(parent) {
    setObjectName(QStringLiteral("homePlaceholder"));
}

// Three groups of 336 px, 1008 in all. The terms repeat the steps by which shapes() moves y, so
// the two have to change together.
QSize HomePlaceholderWidget::sizeHint() const { return {360, 3 * (80 + 48 + 3 * 64 + 16)}; }

QList<QRectF> HomePlaceholderWidget::shapes() const {
    // Each group: a header placeholder over the reminder section's tabs and rows.
    QList<QRectF> out;
    const qreal inset = 24;
    qreal y = 0;
    for (int group = 0; group < 3; ++group) {
        const qreal bar = std::max<qreal>(0, width() - 2 * inset - 24 - 68);
        out << QRectF(inset, y + inset, bar, 32) << QRectF(inset + bar + 24, y + inset, 68, 32);
        // y moves past the 80 px header, then past the 240 px block and a 16 px gap, so the groups
        // start at 0, 336 and 672.
        y += 80;
        out << QRectF(16, y, width() - 32, 48 + 3 * 64);
        y += 48 + 3 * 64 + 16;
    }
    return out;
}

SuggestionsSectionPlaceholderWidget::SuggestionsSectionPlaceholderWidget(QWidget* parent) : ShimmerWidget(parent) {
    setObjectName(QStringLiteral("suggestionsPlaceholder"));
    // A starting height only; RelationshipsSectionWidget::place() replaces it with the height of
    // the real cards.
    setFixedHeight(148);
}

QSize SuggestionsSectionPlaceholderWidget::sizeHint() const { return {5 * 180, 148}; }

QList<QRectF> SuggestionsSectionPlaceholderWidget::shapes() const {
    // Uses half the page, as the real cards do, and the same 12 px gap that the delegate adds, so
    // the content does not shift when the list replaces the placeholder. On a 400 px page the
    // cards start at 0, 212, 424 and so on; what passes the widget's edge is clipped.
    const qreal card = pageWidthOf(this) / 2.0;
    QList<QRectF> out;
    for (int i = 0; i < 5; ++i) out << QRectF(i * (card + 12), 0, card, 148);
    return out;
}

// Progress strip.

ProgressCardWidget::ProgressCardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressCard"));
}

// A missing change and a change of zero are told apart: the first gives an empty string, so the
// card draws nothing and reserves no room, the second gives a dash. A change of 5 gives "+5".
QString ProgressCardWidget::addedText(const std::optional<qint64>& change) {
    if (!change) return {};
    if (*change == 0) return QStringLiteral(" -");
    return QStringLiteral("+") + QString::number(*change);
}

void ProgressCardWidget::setItem(const ProgressCardViewItem& item) {
    m_item = item;
    // The card paints its text itself and has no labels, so assistive tools learn the title and
    // value from this name.
    setAccessibleName(shared::tr(item.titleKey) + QLatin1Char(' ') + QString::number(item.value));
    update();
}

// On a 400 px page a card is 160 by 100. On a 360 px page a quarter would be 90, so the minimum
// height of 96 applies.
QSize ProgressCardWidget::sizeHint() const {
    const int page = pageWidthOf(this);
    return {int(page / 2.5), std::max(96, int(page / 4.0))};
}

void ProgressCardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom inset is larger than the others to leave room for the shadow, which is the same
    // box moved down by 2 px.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawRoundedRect(box.translated(0, 2), 16, 16);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 16, 16);
    const QRectF inner = box.adjusted(14, 12, -14, -12);
    if (m_item.icon) m_item.icon->paint(p, QRectF(inner.topLeft(), QSizeF(24, 24)));
    // The value, then the added count in the brand gradient, at the trailing edge.
    const QFont valueFont = shared::TextStyles::black.style(colors::ink, 20).font();
    const QFont addedFont = shared::TextStyles::bold.style(colors::secondary, 13).font();
    const QString value = QString::number(m_item.value);
    const QString added = addedText(m_item.change);
    // The layout works from the right edge inwards, so both widths must be known before anything
    // is drawn. The 2 extra px separate the count from the value: with advances of 16 and 30, the
    // count takes the last 18 px and the value starts 48 px from the edge.
    const qreal addedWidth = added.isEmpty() ? 0 : QFontMetricsF(addedFont).horizontalAdvance(added) + 2;
    const qreal valueWidth = QFontMetricsF(valueFont).horizontalAdvance(value);
    const QRectF top(inner.left(), inner.top(), inner.width(), 28);
    p.setFont(valueFont);
    p.setPen(colors::ink);
    p.drawText(QRectF(top.right() - addedWidth - valueWidth, top.top(), valueWidth, top.height()),
               Qt::AlignVCenter | Qt::AlignLeft, value);
    if (!added.isEmpty()) {
        const QRectF at(top.right() - addedWidth, top.top(), addedWidth, top.height());
        QLinearGradient gradient(at.topLeft(), at.topRight());
        gradient.setColorAt(0, colors::primary);
        gradient.setColorAt(1, colors::secondary);
        p.setFont(addedFont);
        // Text is drawn with the pen, so the gradient has to be the pen's brush. It spans exactly
        // the count's rectangle and shows both colours however short the text is.
        p.setPen(QPen(QBrush(gradient), 1));
        p.drawText(at, Qt::AlignVCenter | Qt::AlignRight, added);
    }
    const QFont titleFont = shared::TextStyles::medium.style(colors::grey, 12).font();
    p.setFont(titleFont);
    p.setPen(colors::grey);
    const QString title =
        QFontMetrics(titleFont).elidedText(shared::tr(m_item.titleKey), Qt::ElideRight, int(inner.width()));
    p.drawText(QRectF(inner.left(), inner.bottom() - 18, inner.width(), 18), Qt::AlignLeft | Qt::AlignBottom, title);
}

// Builds an empty strip that stays hidden until setCards() brings items. Both scroll bars are off,
// yet the area can still scroll when the cards are wider than the page.
ProgressHorizontalWidget::ProgressHorizontalWidget(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("progressStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("progressRow"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(16, 8, 16, 8);
    m_rowLayout->setSpacing(12);
    // The stretch stays last in the row: setCards() inserts cards in front of it, which packs them
    // to the left when they do not fill the width.
    m_rowLayout->addStretch(1);
    m_scroll->setWidget(m_row);
    column->addWidget(m_scroll);
    setVisible(false);
}

QList<ProgressCardWidget*> ProgressHorizontalWidget::cards() const {
    QList<ProgressCardWidget*> out;
    // Hidden spares are skipped. Visibility is asked relative to the row, so the answer holds even
    // while the strip itself is hidden or not yet on screen. The cast holds because setCards()
    // wraps nothing but ProgressCardWidget.
    for (shared::BouncingWidget* card : m_cards)
        if (card->isVisibleTo(m_row)) out << static_cast<ProgressCardWidget*>(card->child());
    return out;
}

void ProgressHorizontalWidget::onCardTap() {
    // Without the summary there is no progress page to open.
    if (!nomenclatureController().summaryStatistics.value()) return;
    NetworkingAppRouter::openProgressPage();
    if (m_onTap) m_onTap();
}

// Keeps a pool of cards that grows and does not shrink. Going from four items to two leaves four
// widgets with the last two hidden, and a later call with four shows them again without building
// new ones.
void ProgressHorizontalWidget::setCards(const QList<ProgressCardViewItem>& items) {
    while (m_cards.size() < items.size()) {
        auto* card = new ProgressCardWidget;
        auto* tap = new shared::BouncingWidget(
            card, [this] { onCardTap(); }, true, m_row);
        tap->setObjectName(QStringLiteral("progressCardTap"));
        tap->setFocusRadius(16);
        m_rowLayout->insertWidget(int(m_cards.size()), tap);
        m_cards << tap;
    }
    int height = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const bool shown = i < items.size();
        m_cards[i]->setVisible(shown);
        if (!shown) continue;
        auto* card = static_cast<ProgressCardWidget*>(m_cards[i]->child());
        card->setItem(items[i]);
        // The size is taken again on each call because the hint depends on the current page width.
        card->setFixedSize(card->sizeHint());
        height = std::max(height, card->height());
    }
    // The 16 px are the row's top and bottom margins of 8 each; without them the tallest card
    // would be cut off.
    m_scroll->setFixedHeight(height + 16);
    setVisible(!items.isEmpty());
}

// Add card.

ScanAddCardWidget::ScanAddCardWidget(bool glow, std::function<void()> onAdd, std::function<void()> onTap,
                                     QWidget* parent)
    : QWidget(parent),
      m_glow(glow),
      m_onAdd(std::move(onAdd)),
      m_onTap(std::move(onTap)),
      m_animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("scanAddCard"));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* circle = new QWidget(this);
    circle->setObjectName(QStringLiteral("scanAddCircle"));
    circle->setFixedSize(56, 56);
    circle->setAttribute(Qt::WA_StyledBackground);
    // The selector names the circle alone, so the icon inside it does not inherit the background.
    // A radius of 28 is half of the 56 px side and makes it round.
    circle->setStyleSheet(QStringLiteral("#scanAddCircle { background: %1; border-radius: 28px; }").arg(kTint.name()));
    auto* circleLayout = new QVBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    m_icon = shared::VectorIcon(QStringLiteral("icons/scan_icon.svg"), kDarkGreen, 28).widget(circle);
    m_icon->setObjectName(QStringLiteral("scanAddIcon"));
    circleLayout->addWidget(m_icon, 0, Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    // The button runs only m_onAdd. A tap on the card around it goes through mouseReleaseEvent(),
    // which runs m_onTap first.
    m_button = new shared::ButtonWidget({.onPressed =
                                             [this] {
                                                 if (m_onAdd) m_onAdd();
                                             },
                                         .text = QStringLiteral("add_contact"),
                                         .height = 36,
                                         .fontSize = 13,
                                         .contentSize = shared::ContentSize::min},
                                        this);
    m_button->setObjectName(QStringLiteral("scanAddButton"));
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // 0 to 5 along an ease-out curve, one second each way, forth and back.
    m_animation->setStartValue(0.0);
    // The peak in the middle and the return to 0 let the endless loop restart without a jump.
    m_animation->setKeyValueAt(0.5, 1.0);
    m_animation->setEndValue(0.0);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal there = value.toReal();
        m_progress = there;
        // The animation itself runs linearly, and the curve is applied here so that both halves
        // follow the same path. Halfway up, at 0.5, the value is 5 * 0.875 = 4.375. m_progress
        // keeps the linear figure for the opacity.
        m_value = 5 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(there);
        // Only the area around the button is repainted on each step, and nothing when the glow is
        // off.
        if (m_glow) update(glowRect());
    });
    connect(&shared::motion::PlatformMotion::instance(), &shared::motion::PlatformMotion::changed, this,
            [this] { followMotion(); });
    followMotion();
}

bool ScanAddCardWidget::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

// With animations disabled both figures drop to 0, leaving a faint motionless rim when the glow is
// on. Otherwise the loop is started unless it already runs.
void ScanAddCardWidget::followMotion() {
    if (shared::motion::animationsDisabled()) {
        m_animation->stop();
        m_value = 0;
        m_progress = 0;
        update(glowRect());
        return;
    }
    if (isAnimating()) return;
    // kGlowMs is the time for one direction, and the loop covers two.
    runForthAndBack(m_animation, 2 * shared::motion::duration(kGlowMs));
    m_animation->start();
}

void ScanAddCardWidget::setGlow(bool glow) {
    if (glow == m_glow) return;
    m_glow = glow;
    update(glowRect());
}

// The outermost outline reaches 15 px past the button; one more leaves room for smoothed edges. A
// wider spread in paintEvent() needs a wider margin here, or stale pixels would stay behind. The
// cut with rect() keeps the area within the card.
QRect ScanAddCardWidget::glowRect() const {
    // The button's box and the reach of its widest shadow (spread 10, blur 5).
    return m_button->geometry().adjusted(-16, -16, 16, 16) & rect();
}

void ScanAddCardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void ScanAddCardWidget::paintEvent(QPaintEvent* event) {
    ++m_paints;
    m_lastPaint = event->rect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
    if (!m_glow) return;
    // Two soft shadows of spread 1x and 2x the value, the colour's opacity
    // following the animation.
    const QRectF button = m_button->geometry();
    const qreal radius = button.height() / 2;
    // At the peak the value is 5, so the spreads are 5 and 10. Each is built from five outlines,
    // the widest first and faintest: with progress 1, blur 5 has an opacity of 0.145 / 3, about
    // 0.05, and blur 1 about 0.24.
    for (const qreal spread : {m_value * 1.0, m_value * 2.0}) {
        QColor c = kGlow;
        for (int blur = 5; blur >= 1; --blur) {
            const qreal grow = spread + blur;
            c.setAlphaF(std::clamp((m_progress / 8.0 + 0.02) * (6 - blur) / 3.0, 0.0, 1.0));
            p.setBrush(c);
            p.drawRoundedRect(button.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        }
    }
}

void ScanAddCardWidget::mousePressEvent(QMouseEvent* event) { m_pressed = event->button() == Qt::LeftButton; }

void ScanAddCardWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A tap counts only if it began on the card and ends inside it. Qt keeps sending mouse events
    // to the pressed widget, so a release can arrive from outside and cancels the tap. The flag is
    // cleared before the callbacks run.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!tap) return;
    if (m_onTap) m_onTap();
    if (m_onAdd) m_onAdd();
}

// Suggestions.

QString RelationshipItemDelegate::nameLine(const ContactViewItem& contact) {
    // A dash stands in for a missing first name, so a contact with only the last name Smith reads
    // "- Smith".
    const QString first = contact.firstName.isEmpty() ? QStringLiteral("-") : contact.firstName;
    return first + QLatin1Char(' ') + contact.lastName;
}

QString RelationshipItemDelegate::jobLine(const ContactViewItem& contact) {
    if (contact.jobTitle && !contact.jobTitle->isEmpty()) return *contact.jobTitle;
    return shared::tr(QStringLiteral("no_company_info"));
}

QString RelationshipItemDelegate::tagKey(const ContactViewItem& contact) {
    return contact.actionType == ContactActionType::crm ? QStringLiteral("crm") : QStringLiteral("new_key");
}

QSize RelationshipItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The extra 12 px are the gap between cards. paint() draws only m_size wide, which leaves the
    // rest of the cell empty.
    return m_size + QSize(12, 0);
}

// Eliding text is costly to repeat on each paint, so the result is cached under the row, the width
// and the record's revision. A changed record comes with another revision and is measured anew.
// The reference returned points into the cache.
const RelationshipItemDelegate::Layout& RelationshipItemDelegate::layoutOf(const QModelIndex& index, int width) const {
    const ContactViewItem* contact = SuggestionRowsModel::recordOf(index);
    const quint64 revision = index.data(SuggestionRowsModel::kRevisionRole).value<quint64>();
    return m_cache.get(index.row(), width, revision, [&] {
        Layout layout;
        if (!contact) return layout;
        // The 24 px are the 12 px that paint() leaves on each side of the name and job, so a 200
        // px card gives 176 px of text.
        const int room = width - 24;
        layout.name = QFontMetrics(shared::TextStyles::bold.style(colors::ink, 14).font())
                          .elidedText(nameLine(*contact), Qt::ElideRight, room);
        layout.job = QFontMetrics(shared::TextStyles::regular.style(colors::grey, 12).font())
                         .elidedText(jobLine(*contact), Qt::ElideRight, room);
        // The initials stay empty when both names are missing; paint() then draws a figure in
        // their place.
        if (!contact->firstName.isEmpty() || !contact->lastName.isEmpty())
            layout.initials = ReminderContactDelegate::initialsOf(*contact);
        return layout;
    });
}

void RelationshipItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ContactViewItem* contact = SuggestionRowsModel::recordOf(index);
    if (!contact) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The card takes its size from m_size and only its position from the option, because the cell
    // is wider by the gap.
    const QRectF card(option.rect.left(), option.rect.top(), m_size.width(), m_size.height());
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::white);
    p->drawRoundedRect(card, 16, 16);
    const Layout& layout = layoutOf(index, m_size.width());
    // The tag.
    const bool crm = contact->actionType == ContactActionType::crm;
    const shared::VectorIcon tagIcon(
        crm ? QStringLiteral("icons/widget_icon.svg") : QStringLiteral("icons/book_mark_icon.svg"), colors::secondary,
        14);
    const QRectF tag(card.left() + 10, card.top() + 10, 14, 14);
    tagIcon.paint(*p, tag);
    p->setFont(shared::TextStyles::medium.style(colors::secondary, 11).font());
    p->setPen(colors::secondary);
    p->drawText(QRectF(tag.right() + 4, tag.top() - 2, card.width() - 40, 18), Qt::AlignLeft | Qt::AlignVCenter,
                shared::tr(tagKey(*contact)));
    // The avatar.
    const QRectF avatar(card.center().x() - 22, card.top() + 34, 44, 44);
    p->setPen(Qt::NoPen);
    p->setBrush(kTint);
    p->drawEllipse(avatar);
    if (!layout.initials.isEmpty()) {
        p->setPen(colors::secondary);
        p->setFont(shared::TextStyles::bold.style(colors::secondary, 15).font());
        p->drawText(avatar, Qt::AlignCenter, layout.initials);
    } else {
        // A person: a head over shoulders.
        p->setBrush(colors::secondary);
        p->drawEllipse(QPointF(avatar.center().x(), avatar.top() + 16), 7, 7);
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse, closed by a straight line.
        p->drawChord(QRectF(avatar.center().x() - 13, avatar.top() + 26, 26, 22), 0, 180 * 16);
    }
    p->setPen(colors::ink);
    p->setFont(shared::TextStyles::bold.style(colors::ink, 14).font());
    p->drawText(QRectF(card.left() + 12, avatar.bottom() + 8, card.width() - 24, 20), Qt::AlignCenter, layout.name);
    p->setPen(colors::grey);
    p->setFont(shared::TextStyles::regular.style(colors::grey, 12).font());
    p->drawText(QRectF(card.left() + 12, avatar.bottom() + 28, card.width() - 24, 18), Qt::AlignCenter, layout.job);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        p->setPen(QPen(colors::secondary, 2));
        p->setBrush(Qt::NoBrush);
        // The ring is drawn 1 px inside the edge because a 2 px pen spreads 1 px to either side of
        // its line.
        p->drawRoundedRect(card.adjusted(1, 1, -1, -1), 16, 16);
    }
    p->restore();
}

namespace {

// Gives each kind of contact its own range of numbers: an id as it is, a crmId negated (7 becomes
// -7), and otherwise a hash of the phone. The mask limits the hash to 46 bits and the offset puts
// it at -2^50 or below, apart from any crmId smaller than 2^50.
qint64 suggestionKey(const ContactViewItem& c) {
    if (c.id) return *c.id;
    if (c.crmId) return -*c.crmId;
    return -qint64(qHash(c.phone) & 0x3FFFFFFFFFFF) - (qint64(1) << 50);
}

// Covers the names, job title and tag that the delegate draws, along with the phone. A field newly
// shown on the card belongs here too, or a change in it would count as no change.
bool sameSuggestion(const ContactViewItem& a, const ContactViewItem& b) {
    return a.firstName == b.firstName && a.lastName == b.lastName && a.jobTitle == b.jobTitle &&
           a.actionType == b.actionType && a.phone == b.phone;
}

}  // namespace

// Puts the add card in a fixed place on the left and the list or its placeholder beside it, so the
// add card does not scroll away with the suggestions.
RelationshipsSectionWidget::RelationshipsSectionWidget(bool glow, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("relationshipsSection"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(12);
    m_row = this;
    m_add = new ScanAddCardWidget(
        glow, [this] { addContact(); },
        [this] {
            if (m_onTap) m_onTap();
        },
        this);
    row->addWidget(m_add);
    m_model = new SuggestionRowsModel(&suggestionKey, &sameSuggestion, this);
    m_delegate = new RelationshipItemDelegate(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("suggestionRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    // Holds because the delegate returns one size for all rows, and it lets the view avoid
    // measuring each of them.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const ContactViewItem* contact = SuggestionRowsModel::recordOf(index);
        if (!contact) return;
        // Copied first: the tap callback may refresh the lists behind the row.
        const ContactViewItem chosen = *contact;
        if (m_onTap) m_onTap();
        AppPopup::openAddEditContactWidgetPopUp({.contactModel = chosen});
    });
    m_placeholder = new SuggestionsSectionPlaceholderWidget;
    auto* holder = new QWidget(this);
    m_stack = new QStackedLayout(holder);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_placeholder);
    row->addWidget(holder, 1);

    ContactsController& contacts = contactsController();
    // The list that arrives is ignored: suggestions are drawn from several sources, so a change in
    // any of these three asks the controller for the combined result again.
    const auto changed = [this](const QList<ContactViewItem>&) { update(); };
    m_crm = contacts.crmContactsList.listen(changed, this);
    m_recent = contacts.recentlyAdded.listen(changed, this);
    m_mine = contacts.myNetworkingContacts.listen(changed, this);
    // update() here is this class's own refresh of the suggestions, not the repaint of QWidget
    // that it hides. This first call shows what the controller already holds.
    update();
    place();
}

QList<SimpleMenuItemViewItem> RelationshipsSectionWidget::addMenuItems() {
    SimpleMenuItemViewItem add;
    add.index = 0;
    add.title = QStringLiteral("add_a_new_contact");
    add.type = MenuItemType::addContact;
    SimpleMenuItemViewItem scan;
    scan.index = 1;
    scan.title = QStringLiteral("scan_card");
    scan.type = MenuItemType::scanCard;
    return {add, scan};
}

void RelationshipsSectionWidget::addContact() {
    AppPopup::openSimpleMenuPopupWidget(
        addMenuItems(),
        [](const SimpleMenuItemViewItem& chosen) {
            // The pointer form of any_cast gives null for another type instead of throwing.
            // Whatever is not a scan choice opens the empty contact form.
            const auto* type = std::any_cast<MenuItemType>(&chosen.type);
            if (type && *type == MenuItemType::scanCard)
                AppPopup::openScanCardWidgetPopUp();
            else
                AppPopup::openAddEditContactWidgetPopUp();
        },
        QStringLiteral("add_relationships"));
}

bool RelationshipsSectionWidget::showsPlaceholder() const { return m_stack->currentWidget() == m_placeholder; }

void RelationshipsSectionWidget::update() {
    const QList<ContactViewItem> suggestions = contactsController().getRelationshipSuggestions();
    m_model->setRecords(suggestions);
    // An empty result shows the placeholder, whether contacts are still loading or there is
    // nothing to suggest.
    m_stack->setCurrentWidget(suggestions.isEmpty() ? m_placeholder : static_cast<QWidget*>(m_list));
}

// Gives the add card, the suggestion cards and the placeholder one common size. A 400 px page
// yields 200 by 153; on a 360 px page the height would be 138 and is raised to 148.
void RelationshipsSectionWidget::place() {
    const int page = pageWidthOf(this);
    const int height = std::max(148, int(page / 2.6));
    const QSize card(page / 2, height);
    m_add->setFixedSize(card);
    m_delegate->setCardSize(card);
    m_list->setFixedHeight(height);
    m_placeholder->setFixedHeight(height);
    setFixedHeight(height);
    // Lays the rows out again so that the list picks up the delegate's new size.
    m_list->doItemsLayout();
}

void RelationshipsSectionWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int page = pageWidthOf(this);
    // place() fixes heights and so can cause another resize. Comparing widths first ends that
    // cycle, and it also skips the work when only the height has changed.
    if (m_add->width() != page / 2) place();
}

void RelationshipsSectionWidget::setGlow(bool glow) { m_add->setGlow(glow); }

// Recent.

RecentSectionWidget::RecentSectionWidget(std::function<void(const ContactViewItem&)> onTap, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("recentSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    // Created without a parent because the box below adopts it and lays it out.
    m_list = new CategoryRemindersListWidget(ReminderCategoryType::recent, false, std::move(onTap), 5);
    m_box = new HomeBoxWidget(m_list, this);
    m_box->setObjectName(QStringLiteral("recentBox"));
    column->addWidget(m_box);
}

}  // namespace networking
