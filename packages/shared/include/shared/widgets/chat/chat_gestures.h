#pragma once

#include <algorithm>
#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include "shared/widgets/chat/chat_view_records.h"

// The small motions of the chat list: reaction chips that grow in and bump,
// swipe to reply, middle-click autoscroll and the thinking dots. Each holds
// its state and answers for a moment in time, so the list paints them and
// the tests drive them without waiting.
namespace shared {

// The platform's haptic feedback: a light impact, a selection click and a
// medium impact; nothing on a system without haptics (Linux has none). A
// handler set here receives the calls instead: `setHandler` the light
// impacts, `setKindHandler` every kind.
enum class HapticKind { lightImpact, selectionClick, mediumImpact };
class Haptics {
public:
    static void lightImpact();
    static void selectionClick();
    static void mediumImpact();
    static void setHandler(std::function<void()> handler);
    static void setKindHandler(std::function<void(HapticKind)> handler);
};

// The two scale curves of a chip, for t in 0..1 of their 450 ms.
struct ReactionChipCurves {
    static constexpr int durationMs = 450;
    // 1 -> 1.3 (ease out, 40 %), 1.3 -> 1 (elastic out, 60 %).
    static qreal bump(qreal t);
    // 0 -> 1.25 (ease out, 55 %), 1.25 -> 1 (ease in-out, 45 %).
    static qreal growIn(qreal t);
};

// The chips of one message over time: which are new, which bump.
class ReactionChipsState {
public:
    // Takes the message's reactions at `nowMs`. The first list animates
    // nothing; later an emoji not in the previous list grows in, and a chip
    // whose count rose or that became the user's own bumps. With
    // `startAtBegin` what they play waits, at its first step, for begin():
    // the list starts them with the frame that first paints them.
    void update(const QList<MessageReaction>& reactions, qint64 nowMs, bool startAtBegin = false);
    void begin(qint64 nowMs);
    // The scale of the chip of `emoji` at `nowMs` (1 when it plays nothing).
    qreal scale(const QString& emoji, qint64 nowMs) const;
    // How far the chip of `emoji` shows the user's own fill and border at
    // `nowMs`, 0 to 1: a chip that became or stopped being the user's own
    // turns over `lookMs`; any other stands at `mine`.
    qreal selected(const QString& emoji, bool mine, qint64 nowMs) const;
    // True while any chip still plays or turns.
    bool animating(qint64 nowMs) const;

    static constexpr int lookMs = 200;

private:
    enum class Curve { bump, growIn };
    struct Play {
        Curve curve;
        std::optional<qint64> startMs;  // none until begin()
    };
    // A change of look: from how far it was the user's own, towards `to`.
    struct Turn {
        qreal from;
        bool to;
        std::optional<qint64> startMs;
    };
    std::optional<QHash<QString, MessageReaction>> m_previous;
    QHash<QString, Play> m_plays;
    QHash<QString, Turn> m_turns;
};

// The chip row changing its size smoothly when chips come or go: from the
// size it had to its new one over 200 ms, easing out.
class ChipRowResize {
public:
    static constexpr int durationMs = 200;

    ChipRowResize(QSizeF from, QSizeF to, qint64 startMs) : m_from(from), m_to(to), m_startMs(startMs) {}
    // The row's size at `nowMs`; none once it stands at its new size.
    std::optional<QSizeF> size(qint64 nowMs) const;

private:
    QSizeF m_from;
    QSizeF m_to;
    qint64 m_startMs;
};

// A row dragged to the right with a finger to reply.
class SwipeToReply {
public:
    static constexpr qreal threshold = 64;
    static constexpr qreal maxOffset = 88;
    static constexpr int springBackMs = 220;

    // Moves by `dx`; true when the offset has just crossed the threshold
    // (the caller plays one haptic tick).
    bool update(qreal dx);
    // The drag ends or is cancelled at `nowMs`: true when it replies. The row
    // then springs back.
    bool end(qint64 nowMs);
    // The displacement at `nowMs`, springing back after the end.
    qreal offset(qint64 nowMs) const;
    bool dragging() const { return m_dragging; }
    bool settled(qint64 nowMs) const { return !m_dragging && offset(nowMs) <= 0; }
    // How far to the threshold, 0..1.
    static qreal progress(qreal offset) { return std::clamp(offset / threshold, 0.0, 1.0); }

private:
    qreal m_offset = 0;
    bool m_dragging = false;
    qreal m_releasedAt = 0;
    qint64 m_releaseMs = 0;
};

// Middle-click autoscroll: from a middle press, the list scrolls towards the
// pointer at a speed that grows with its distance from the press.
class MiddleClickAutoScroll {
public:
    static constexpr qreal deadZone = 12;
    static constexpr qreal moveSlop = 6;
    static constexpr qreal maxSpeed = 12000;

    // Logical pixels per second for a pointer `distance` below (+) or above (-) the anchor.
    static qreal speed(qreal distance);

    bool active() const { return m_anchor.has_value(); }
    std::optional<QPointF> anchor() const { return m_anchor; }
    // A press: stops a running autoscroll (true: the press is spent), or
    // starts one for a middle press. Returns whether anything changed.
    bool press(const QPointF& position, bool middle);
    void move(const QPointF& position);
    // The release of a button; stops when the pointer moved while held.
    void release();
    void stop() { m_anchor.reset(); }
    // The scroll delta (positive: towards the end of the list) for a tick at `elapsedMs` since the start.
    qreal tick(qint64 elapsedMs);

private:
    std::optional<QPointF> m_anchor;
    qreal m_distance = 0;
    bool m_held = false;
    bool m_moved = false;
    qint64 m_previousMs = 0;
};

// The lift of thinking dot `index` (0..2) at the animation value v (0..1).
qreal thinkingDotLift(qreal v, int index);

}  // namespace shared
