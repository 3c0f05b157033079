// The keyboard's walk through the chat list: a current message once Tab
// brought the focus in, and its stops in the order they are drawn.

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include "chat_row_layout.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/controls/controls_focus.h"

namespace shared {

using chat_detail::Hit;
using chat_detail::RowLayout;

namespace {
// The ring stands this far outside the message it is around.
constexpr qreal kMessageRingOutset = 4;
constexpr qreal kPlaceRingOutset = 3;
// How far a step scrolls towards a current message off screen.
constexpr qreal kKeyStepForCurrent = 96;
}  // namespace

// One stop of the current message: a control of its hover toolbar, the
// message itself, or a place of it that takes taps (a hit, or a link or
// mention run of a text hit). `rect` is where its ring is drawn.
struct ChatWidget::KeyStop {
    enum class Kind { control, message, place };
    Kind kind = Kind::message;
    QRectF rect;
    qreal radius = 0;
    QPointer<QWidget> control;
    qsizetype hit = -1;
    int run = -1;
};

bool ChatWidget::takesKeys(qsizetype index) const {
    const ChatRow& row = m_options.rowStore->rows()[index];
    return row.kind != ChatRowKind::system && layoutAt(index).highlightable;
}

QList<ChatWidget::KeyStop> ChatWidget::keyStops() const {
    QList<KeyStop> stops;
    if (!m_current) return stops;
    const qsizetype index = m_options.rowStore->indexOf(*m_current);
    const std::optional<QRectF> row = rowRect(*m_current);
    const std::optional<QRectF> message = messageRect(*m_current);
    if (index < 0 || !row || !message) return stops;
    // The toolbar stands above the message: its buttons come first, left to right.
    if (m_hover && m_hover->shown() && m_hover->messageKey() == m_current)
        for (QWidget* control : m_hover->controls()) {
            KeyStop stop;
            stop.kind = KeyStop::Kind::control;
            stop.control = control;
            stop.rect = QRectF(QPointF(mapFromGlobal(control->mapToGlobal(QPoint()))), QSizeF(control->size()));
            stop.radius = 8;
            stops << stop;
        }
    KeyStop self;
    self.rect = message->adjusted(-kMessageRingOutset, -kMessageRingOutset, kMessageRingOutset, kMessageRingOutset);
    self.radius = 12;
    stops << self;
    const RowLayout& layout = layoutAt(index);
    const QPointF origin = row->topLeft();
    const auto place = [&](const QRectF& rect, qsizetype hit, int run, qreal radius) {
        KeyStop stop;
        stop.kind = KeyStop::Kind::place;
        stop.rect =
            rect.translated(origin).adjusted(-kPlaceRingOutset, -kPlaceRingOutset, kPlaceRingOutset, kPlaceRingOutset);
        stop.hit = hit;
        stop.run = run;
        stop.radius = radius;
        stops << stop;
    };
    for (qsizetype i = 0; i < qsizetype(layout.hits.size()); ++i) {
        const Hit& h = layout.hits[i];
        switch (h.kind) {
            case Hit::Kind::chip:
                if (m_options.onReactionTap) place(h.rect, i, -1, h.rect.height() / 2 + kPlaceRingOutset);
                break;
            case Hit::Kind::quote:
                if (h.seq && m_options.onFocusMessage) place(h.rect, i, -1, 8);
                break;
            case Hit::Kind::action:
                if (h.action || h.actionAt) place(h.rect, i, -1, 8);
                break;
            case Hit::Kind::element:
                if (h.element && h.element->tap && h.element->takesTap &&
                    h.element->takesTap(QPointF(h.rect.width() / 2, h.rect.height() / 2)))
                    place(h.rect, i, -1, 8);
                break;
            case Hit::Kind::text:
                if (!h.text) break;
                for (int r = 0; r < h.text->runs().size(); ++r) {
                    const TextRun& run = h.text->runs()[r];
                    if (run.link || (run.mentionId && m_options.onMentionTap))
                        place(h.text->runRect(r).translated(h.rect.topLeft()), i, r, 4);
                }
                break;
        }
    }
    return stops;
}

std::optional<QRectF> ChatWidget::focusedStopRect() const {
    const QList<KeyStop> stops = keyStops();
    if (m_stop < 0 || m_stop >= stops.size()) return std::nullopt;
    return stops[m_stop].rect;
}

void ChatWidget::setCurrent(std::optional<QString> rowId, int stop) {
    m_current = std::move(rowId);
    if (m_hover) {
        const qsizetype index = m_current ? m_options.rowStore->indexOf(*m_current) : -1;
        m_hover->keysOn(index >= 0 ? hoverMessageOf(m_options.rowStore->rows()[index]) : std::nullopt);
    }
    const QList<KeyStop> stops = keyStops();
    // A negative stop counts from the last one.
    m_stop = stops.isEmpty() ? 0 : stop < 0 ? int(stops.size()) + stop : qMin(stop, int(stops.size()) - 1);
    m_stop = qMax(0, m_stop);
    if (m_hover)
        m_hover->setKeyStop(m_stop < stops.size() && stops[m_stop].kind == KeyStop::Kind::control
                                ? stops[m_stop].control.data()
                                : nullptr);
    updateList();
}

void ChatWidget::moveCurrent(int step) {
    const auto& rows = m_options.rowStore->rows();
    qsizetype index = m_current ? m_options.rowStore->indexOf(*m_current) : -1;
    if (index < 0) return;
    for (qsizetype i = index + step; i >= 0 && i < rows.size(); i += step)
        if (takesKeys(i)) {
            index = i;
            break;
        }
    const QString id = rows[index].id;
    // Bring the message into view, a bounded number of steps at a time.
    for (int tries = 0; tries < 64; ++tries) {
        const std::optional<QRectF> rect = rowRect(id);
        const qreal view = viewHeight();
        if (rect && rect->top() >= 0 && (rect->bottom() <= view || rect->height() > view)) break;
        if (!rect) {
            const qsizetype at = m_options.rowStore->indexOf(id);
            if (at < 0) return;
            scrollBy(at < m_anchor ? -kKeyStepForCurrent : kKeyStepForCurrent);
        } else {
            scrollBy(rect->top() < 0 ? rect->top() : qMin(rect->top(), rect->bottom() - view));
        }
    }
    // The toolbar's stops come before the message: the ring goes to the message.
    setCurrent(id, 0);
    const QList<KeyStop> stops = keyStops();
    for (int i = 0; i < stops.size(); ++i)
        if (stops[i].kind == KeyStop::Kind::message) {
            setCurrent(id, i);
            break;
        }
}

void ChatWidget::pressStop(const KeyStop& stop) {
    const qsizetype index = m_current ? m_options.rowStore->indexOf(*m_current) : -1;
    if (index < 0) return;
    // What a stop does may lay the row out anew: what it needs is copied first.
    const ChatRow row = m_options.rowStore->rows()[index];
    switch (stop.kind) {
        case KeyStop::Kind::control:
            if (stop.control) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(stop.control, &press);
            }
            return;
        case KeyStop::Kind::message:
            if (m_options.onMessageMenu) m_options.onMessageMenu(row, mapToGlobal(stop.rect.center().toPoint()));
            return;
        case KeyStop::Kind::place: break;
    }
    const RowLayout& layout = layoutAt(index);
    const std::optional<QRectF> rowBox = rowRect(row.id);
    if (stop.hit < 0 || stop.hit >= qsizetype(layout.hits.size()) || !rowBox) return;
    // A copy: what the hit does may lay the row out anew.
    const Hit hit = layout.hits[stop.hit];
    if (hit.kind == Hit::Kind::text && hit.text && stop.run >= 0 && stop.run < hit.text->runs().size()) {
        const TextRun run = hit.text->runs()[stop.run];
        if (run.link)
            openLink(*run.link);
        else if (run.mentionId && m_options.onMentionTap)
            m_options.onMentionTap(*run.mentionId);
        return;
    }
    const QPointF local = hit.rect.center();
    tapHit(row, hit, local, local + rowBox->topLeft());
}

bool ChatWidget::keyOnCurrent(QKeyEvent* event) {
    if (!m_current) return false;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain) return false;
    switch (event->key()) {
        case Qt::Key_Escape: setCurrent(std::nullopt, 0); return true;
        case Qt::Key_Up: moveCurrent(-1); return true;
        case Qt::Key_Down: moveCurrent(1); return true;
        default: break;
    }
    if (!isActivationKey(event)) return false;
    const QList<KeyStop> stops = keyStops();
    if (m_stop < stops.size()) pressStop(stops[m_stop]);
    return true;
}

void ChatWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const bool tab = event->reason() == Qt::TabFocusReason;
    if (!tab && event->reason() != Qt::BacktabFocusReason) return;
    // Tab brings the keys to the newest message wholly in view.
    std::optional<QString> pick;
    const QStringList visible = visibleRowIds();
    for (auto it = visible.crbegin(); it != visible.crend(); ++it) {
        const qsizetype index = m_options.rowStore->indexOf(*it);
        if (index < 0 || !takesKeys(index)) continue;
        const std::optional<QRectF> rect = messageRect(*it);
        if (!pick) pick = *it;
        if (rect && rect->top() >= 0 && rect->bottom() <= viewHeight()) {
            pick = *it;
            break;
        }
    }
    if (!pick) {
        // Nothing to stand on: the focus goes on.
        QWidget::focusNextPrevChild(tab);
        return;
    }
    setCurrent(pick, tab ? 0 : -1);
}

void ChatWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A menu opened from a stop, or another window, leaves the place as it was.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
    if (m_current) setCurrent(std::nullopt, 0);
}

bool ChatWidget::focusNextPrevChild(bool next) {
    if (!hasFocus() || !m_current) return QWidget::focusNextPrevChild(next);
    const int to = m_stop + (next ? 1 : -1);
    if (to >= 0 && to < keyStops().size()) {
        setCurrent(m_current, to);
        return true;
    }
    setCurrent(std::nullopt, 0);
    return QWidget::focusNextPrevChild(next);
}

void ChatWidget::paintKeyStop(QPainter& painter) {
    if (!hasFocus() || !m_current) return;
    const QList<KeyStop> stops = keyStops();
    if (m_stop >= stops.size() || stops[m_stop].kind == KeyStop::Kind::control) return;
    painter.setClipping(false);
    paintFocusRing(painter, stops[m_stop].rect, stops[m_stop].radius);
}

}  // namespace shared
