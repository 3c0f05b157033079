/*
 * Lets a card be lifted from a board list by a long press, carried across the page and dropped on
 * a column. A left press on a watched list starts a timer and an application-wide event filter.
 * Moving too far or letting go calls the press off, while the timer running out turns it into a
 * drag. The filter then feeds mouse moves to the drag, which shifts a floating picture of the
 * card, lights the column beneath and turns the page near a window edge. The page supplies data,
 * painting and page turns through callbacks, and learns the target on release.
 */
#include "crm/widgets/crm_board_drag.h"

#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_labels.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;

namespace {
// Compared with the sum of the horizontal and vertical distance from the press: 3 across and 3
// down still counts as holding still, 4 across and 3 down calls the press off.
constexpr int kPressSlop = 6;
}

// ---- CrmBoardColumn ----

CrmBoardColumn::CrmBoardColumn(qreal highlightWidth, QWidget* parent)
    : QWidget(parent), m_highlightWidth(highlightWidth) {
    m_column = new QVBoxLayout(this);
    const int pad = qRound(units::w(10));
    m_column->setContentsMargins(pad, qRound(units::h(12)), pad, qRound(units::h(10)));
    m_column->setSpacing(qRound(units::h(6)));
    auto* top = new QHBoxLayout;
    top->setSpacing(qRound(units::w(8)));
    m_square = new QWidget(this);
    const int side = qRound(units::h(10));
    m_square->setFixedSize(side, side);
    top->addWidget(m_square);
    m_name = new CrmClampedLabel(QString(), 1, this);
    m_name->setObjectName(QStringLiteral("crmColumnName"));
    shared::MiniAppText::rowTitle({.weight = 700}).applyTo(m_name);
    // An explicit minimum of 1 lets the layout squeeze a long name below its text width, so the
    // count badge keeps its place.
    m_name->setMinimumWidth(1);
    top->addWidget(m_name, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("crmColumnCount"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:9px;padding:1px 8px;font-weight:700;")
                               .arg(shared::AppColors::neutral.border.name(), shared::AppColors::neutral.ink.name()));
    top->addWidget(m_count);
    m_column->addLayout(top);
    m_fade = new QVariantAnimation(this);
    // m_highlight runs from 0 to 1, and paintEvent derives the fill and the border from it.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_highlight = v.toReal();
        update();
    });
}

void CrmBoardColumn::setHead(const QString& name, const QColor& color) {
    m_square->setStyleSheet(QStringLiteral("background:%1;border-radius:3px;").arg(color.name()));
    m_name->setFullText(name);
}

void CrmBoardColumn::setCount(const QString& count) { m_count->setText(count); }
QLabel* CrmBoardColumn::countBadge() const { return m_count; }

QListView* CrmBoardColumn::newCardList(const QString& objectName, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setObjectName(objectName);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A column of thousands places its first cards for the first frame and
    // the rest a batch at a time on the following turns of the event loop.
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(100);
    list->setMouseTracking(true);
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    return list;
}

// Fades from the fraction reached so far, not from 0 or 1, so a pointer that leaves halfway
// through the fade causes no jump. Repeated calls with the same state return early and do not
// restart it.
void CrmBoardColumn::setHighlighted(bool on) {
    if (on == m_highlightOn) return;
    m_highlightOn = on;
    m_fade->stop();
    m_fade->setDuration(shared::motion::duration(160));
    m_fade->setStartValue(m_highlight);
    m_fade->setEndValue(on ? 1.0 : 0.0);
    m_fade->start();
    // With a zero duration there is nothing to animate, so the final value is set here directly.
    if (m_fade->duration() == 0) {
        m_highlight = on ? 1 : 0;
        update();
    }
}

void CrmBoardColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen grows from 1 to m_highlightWidth: with a highlight width of 3, a half-done fade
    // draws it at 2.
    const qreal width = 1 + m_highlight * (m_highlightWidth - 1);
    const QRectF box = QRectF(rect()).adjusted(units::w(4), 2, -units::w(4), -2);
    QColor fill = shared::AppColors::neutral.fill;
    const QColor tint = CrmColors::green.background;
    fill = QColor::fromRgbF(fill.redF() + (tint.redF() - fill.redF()) * m_highlight,
                            fill.greenF() + (tint.greenF() - fill.greenF()) * m_highlight,
                            fill.blueF() + (tint.blueF() - fill.blueF()) * m_highlight);
    // The border colour does not blend: it switches as soon as the fade leaves 0 and switches back
    // when it returns there.
    const QColor border = m_highlight > 0 ? CrmColors::accent : shared::MiniAppColors::border;
    p.setPen(QPen(border, width));
    p.setBrush(fill);
    p.drawRoundedRect(box, units::h(16), units::h(16));
}

// ---- CrmDragOverlay ----

CrmDragOverlay::CrmDragOverlay(const QPixmap& card, QWidget* parent)
    : QWidget(parent), m_cardSize(card.deviceIndependentSize()) {
    // The tilted card and its shadow are drawn once into m_raised, so a move during the drag costs
    // one pixmap draw.
    setObjectName(QStringLiteral("crmDragOverlay"));
    // The overlay covers its whole parent, so mouse events have to pass through it to the widgets
    // below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
    // The tilted card with its shadow, around the card's centre.
    const qreal grow = m_cardSize.width() * std::sin(kTilt) + 12;
    // m_around is in the card's own coordinates and starts at negative values: a grow of 20 puts
    // its top left at (-20, -20).
    m_around = QRectF(QPointF(0, 0), m_cardSize).adjusted(-grow, -grow, grow, grow);
    const qreal dpr = card.devicePixelRatio();
    // Sized in device pixels: an area 150 wide at a ratio of 2 needs 300 pixels to stay sharp.
    m_raised = QPixmap((m_around.size() * dpr).toSize());
    m_raised.setDevicePixelRatio(dpr);
    m_raised.fill(Qt::transparent);
    QPainter p(&m_raised);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painter transforms apply to the card in reverse order: its centre goes to the origin, it is
    // turned there, then it moves to its place inside the margin. kTilt is in radians, while
    // rotate takes degrees.
    p.translate(-m_around.topLeft() + QPointF(m_cardSize.width() / 2, m_cardSize.height() / 2));
    p.rotate(kTilt * 180.0 / M_PI);
    p.translate(-m_cardSize.width() / 2, -m_cardSize.height() / 2);
    // Raised: a soft shadow under it.
    p.setPen(Qt::NoPen);
    // Six faint rectangles, largest first, overlap so the shadow darkens towards the card. Each is
    // centred 6 below the card: i = 6 spans from 0 to 12 past the bottom edge, i = 1 from 5 to 7
    // past it.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(16, 24, 40, 6));
        p.drawRoundedRect(QRectF(-i, 2 - i + 4, m_cardSize.width() + 2 * i, m_cardSize.height() + 2 * i), 14 + i,
                          14 + i);
    }
    p.drawPixmap(QPointF(0, 0), card);
}

void CrmDragOverlay::moveCard(QPointF topLeft) {
    // shownRect depends on m_topLeft, so the old area is taken before the change. Both areas are
    // repainted, rounded outwards, or the card would leave a trail.
    const QRect before = shownRect().toAlignedRect();
    m_topLeft = topLeft;
    update(QRegion(before) + QRegion(shownRect().toAlignedRect()));
}

void CrmDragOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(shownRect().topLeft(), m_raised);
}

// ---- CrmBoardDrag ----

CrmBoardDrag::CrmBoardDrag(QWidget* page, CrmBoardDragArgs args)
    : QObject(page), m_page(page), m_args(std::move(args)) {
    m_pressTimer.setSingleShot(true);
    connect(&m_pressTimer, &QTimer::timeout, this, [this] { startDrag(); });
}

// The overlay is a child of the window, not of this object, so a drag still open at this point has
// to remove it here.
CrmBoardDrag::~CrmBoardDrag() {
    if (m_watchingApp) qApp->removeEventFilter(this);
    delete m_overlay.data();
}

// Mouse events of a list arrive at its viewport, so the filter goes there. The property is how
// eventFilter gets from the viewport back to its column; it is a plain pointer, so the column must
// outlive the viewport's use.
void CrmBoardDrag::watch(CrmBoardColumn* column, QListView* list) {
    list->viewport()->installEventFilter(this);
    list->viewport()->setProperty("crmBoardColumn", QVariant::fromValue<QObject*>(column));
}

QRectF CrmBoardDrag::draggedRect() const { return m_overlay ? m_overlay->cardRect() : QRectF(); }

// Serves two filters: the viewports' one, where presses begin, and the application's one, which
// follows moves and releases until the press ends. Returning true swallows the event, which
// happens just while a drag is running; until then the list still gets its clicks and scrolling.
bool CrmBoardDrag::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && !m_dragging && !m_watchingApp) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* list = viewport ? qobject_cast<QListView*>(viewport->parentWidget()) : nullptr;
        auto* column =
            viewport ? qobject_cast<CrmBoardColumn*>(viewport->property("crmBoardColumn").value<QObject*>()) : nullptr;
        if (me->button() == Qt::LeftButton && list && column) {
            const QModelIndex index = list->indexAt(me->position().toPoint());
            if (index.isValid()) begin(column, list, index, me->globalPosition().toPoint());
        }
        return false;
    }
    // While a press may become a drag, the application's events come here
    // first: the pagers around the cards do not see a drag as a swipe.
    if (m_watchingApp && watched->isWidgetType() && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint global = me->globalPosition().toPoint();
        if (type == QEvent::MouseMove) {
            if (m_dragging) {
                move(global);
                return true;
            }
            if ((global - m_pressAt).manhattanLength() > kPressSlop) cancel();
            return false;
        }
        if (m_dragging) {
            end(global);
            return true;
        }
        cancel();
        return false;
    }
    return QObject::eventFilter(watched, event);
}

// The press callback decides whether this row can be dragged: an empty result ends it here, before
// any state changes. Otherwise its size becomes the size of the floating card.
void CrmBoardDrag::begin(CrmBoardColumn* column, QListView* list, const QModelIndex& index, QPoint globalPos) {
    const auto size = m_args.press(column, index.row());
    if (!size) return;
    m_pressColumn = column;
    m_pressAt = globalPos;
    const QRect item = list->visualRect(index);
    const QPoint local = list->viewport()->mapFromGlobal(globalPos);
    // Where in the item the pointer holds it: a press at (30, 112) on an item at (10, 100) gives
    // (20, 12).
    m_grabOffset = QPointF(local - item.topLeft());
    m_cardSize = *size;
    if (!m_watchingApp) {
        qApp->installEventFilter(this);
        m_watchingApp = true;
    }
    m_pressTimer.start(m_args.longPressMs);
}

// Calls off a waiting press. During a drag it leaves the column and the application filter alone,
// which is why end clears m_dragging before calling it.
void CrmBoardDrag::cancel() {
    m_pressTimer.stop();
    if (!m_dragging) m_pressColumn = nullptr;
    if (m_watchingApp && !m_dragging) {
        qApp->removeEventFilter(this);
        m_watchingApp = false;
    }
}

void CrmBoardDrag::startDrag() {
    if (!m_pressColumn || !m_page->window()) {
        cancel();
        return;
    }
    // Set before move is called below, since move does nothing outside a drag.
    m_dragging = true;
    shared::Haptics::selectionClick();
    m_args.start();
    // The card drawn at the size the page gave.
    const qreal dpr = m_page->devicePixelRatioF();
    QPixmap picture((m_cardSize * dpr).toSize());
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        m_args.paint(p, QRectF(QPointF(0, 0), m_cardSize));
    }
    // The drawn card can be narrower than the list item. With a card 200 wide, a grab at 230
    // becomes 192, so the pointer stays over the card.
    m_grabOffset.setX(std::min(m_grabOffset.x(), m_cardSize.width() - 8));
    m_overlay = new CrmDragOverlay(picture, m_page->window());
    m_overlay->show();
    m_overlay->raise();
    // Places the card and lights its column at once, without waiting for the next mouse move.
    move(m_pressAt);
}

// Compares in global coordinates and returns the first visible column holding the point, or null
// between and outside columns.
CrmBoardColumn* CrmBoardDrag::columnAt(QPoint globalPos) const {
    for (CrmBoardColumn* c : m_args.columns()) {
        if (!c->isVisible()) continue;
        const QRect area(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (area.contains(globalPos)) return c;
    }
    return nullptr;
}

void CrmBoardDrag::move(QPoint globalPos) {
    if (!m_dragging || !m_overlay) return;
    const QPointF local = m_overlay->mapFromGlobal(QPointF(globalPos));
    m_overlay->moveCard(local - m_grabOffset);
    CrmBoardColumn* over = columnAt(globalPos);
    // A column that refuses the card is treated like empty space, so it never lights up.
    if (over && !m_args.accepts(over)) over = nullptr;
    if (over != m_hovered) {
        if (m_hovered) m_hovered->setHighlighted(false);
        m_hovered = over;
        if (over) over->setHighlighted(true);
    }
    turnAtEdge(globalPos);
}

// Runs from move, so a pointer resting at the edge turns one page, and the next turn needs another
// mouse move after the pause. The column count bounds the page index.
void CrmBoardDrag::turnAtEdge(QPoint globalPos) {
    if (m_turning || !m_page->window()) return;
    const int width = m_page->window()->width();
    const int x = m_page->window()->mapFromGlobal(globalPos).x();
    const qreal edge = units::w(40);
    // With a window 360 wide and an edge of 40, x = 330 goes forward, x = 30 goes back and x = 200
    // does nothing.
    const int direction = x > width - edge ? 1 : x < edge ? -1 : 0;
    if (direction == 0) return;
    const int target = m_args.index() + direction;
    if (target < 0 || target >= m_args.columns().size()) return;
    m_turning = true;
    shared::Haptics::selectionClick();
    m_args.turn(target, kEdgeTurnMs);
    // A supplied scheduler may keep this callback longer than the drag object lives, hence the
    // guarded pointer.
    const auto done = [self = QPointer<CrmBoardDrag>(this)] {
        if (self) self->m_turning = false;
    };
    if (m_args.schedule)
        m_args.schedule(kEdgeTurnMs + kEdgePauseMs, this, done);
    else
        QTimer::singleShot(kEdgeTurnMs + kEdgePauseMs, this, done);
}

// Looks the column up again at the release point instead of relying on m_hovered. The drop
// callback comes last, when the overlay, highlight and filter are already gone, and gets null if
// no column takes the card.
void CrmBoardDrag::end(QPoint globalPos) {
    CrmBoardColumn* target = columnAt(globalPos);
    if (target && !m_args.accepts(target)) target = nullptr;
    if (m_hovered) m_hovered->setHighlighted(false);
    m_hovered = nullptr;
    delete m_overlay.data();
    m_dragging = false;
    cancel();
    m_args.drop(target);
}

}  // namespace crm
