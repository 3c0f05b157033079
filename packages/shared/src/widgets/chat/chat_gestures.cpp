/*
 * Works out the motion and feedback of small chat interactions: haptic requests, reaction chip
 * animations, swiping to reply and middle-click scrolling. Nothing here owns a timer; callers pass
 * in the time in milliseconds and read back a value, so all calls on one object must use the same
 * clock. For reaction chips, update() compares each new list with the last and records animations,
 * begin() starts those left waiting, and the getters compute the current look. The haptic handlers
 * are shared by the whole process.
 */
#include "shared/widgets/chat/chat_gestures.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QLineF>

namespace shared {

namespace {
// Kept inside a function, the handler is created on first use, so it does not depend on the order
// in which static objects are initialised.
std::function<void()>& hapticHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void(HapticKind)>& hapticKindHandler() {
    static std::function<void(HapticKind)> handler;
    return handler;
}

// One segment of a weighted sequence: from `from` to `to` along `curve`.
qreal segment(qreal t, qreal from, qreal to, QEasingCurve::Type curve) {
    // Only the progress is limited to 0..1; a curve that overshoots may still carry the result
    // past `to`.
    return from + (to - from) * QEasingCurve(curve).valueForProgress(std::clamp(t, 0.0, 1.0));
}
}  // namespace

// The light impact reaches both handlers, so with both set there are two calls; the other kinds
// reach only the kind handler. A handler that is not set is skipped.
void Haptics::lightImpact() {
    if (hapticHandler()) hapticHandler()();
    if (hapticKindHandler()) hapticKindHandler()(HapticKind::lightImpact);
}

void Haptics::selectionClick() {
    if (hapticKindHandler()) hapticKindHandler()(HapticKind::selectionClick);
}

void Haptics::mediumImpact() {
    if (hapticKindHandler()) hapticKindHandler()(HapticKind::mediumImpact);
}

void Haptics::setHandler(std::function<void()> handler) { hapticHandler() = std::move(handler); }

void Haptics::setKindHandler(std::function<void(HapticKind)> handler) { hapticKindHandler() = std::move(handler); }

// Swells to 1.3 in the first 40 percent, then settles with a spring that dips below 1 on the way.
// At t = 0.2 the cubic curve is at 0.875, which gives 1.2625. Both segments meet at 1.3, so there
// is no jump.
qreal ReactionChipCurves::bump(qreal t) {
    if (t >= 1) return 1;
    if (t < 0.4) return segment(t / 0.4, 1.0, 1.3, QEasingCurve::OutCubic);
    return segment((t - 0.4) / 0.6, 1.3, 1.0, QEasingCurve::OutElastic);
}

// Grows from nothing to 1.25 at 55 percent, then eases back to 1; t = 0.775 is halfway through the
// second part and gives 1.125.
qreal ReactionChipCurves::growIn(qreal t) {
    if (t >= 1) return 1;
    if (t < 0.55) return segment(t / 0.55, 0.0, 1.25, QEasingCurve::OutCubic);
    return segment((t - 0.55) / 0.45, 1.25, 1.0, QEasingCurve::InOutCubic);
}

// The first call only remembers the list, so reactions present from the start do not animate. With
// startAtBegin, new animations get no start time and hold their first frame until begin().
void ReactionChipsState::update(const QList<MessageReaction>& reactions, qint64 nowMs, bool startAtBegin) {
    const std::optional<qint64> start = startAtBegin ? std::nullopt : std::optional(nowMs);
    QHash<QString, MessageReaction> current;
    for (const MessageReaction& reaction : reactions) current.insert(reaction.emoji, reaction);
    if (m_previous) {
        for (const MessageReaction& reaction : reactions) {
            // A new emoji grows in, while a known one bumps when its count rises or it becomes the
            // user's own. Going from 2 to 3 bumps, going from 3 to 2 plays nothing.
            const auto before = m_previous->constFind(reaction.emoji);
            if (before == m_previous->cend()) {
                m_plays.insert(reaction.emoji, {Curve::growIn, start});
            } else if (reaction.count > before->count || (reaction.mine && !before->mine)) {
                m_plays.insert(reaction.emoji, {Curve::bump, start});
            }
        }
    }
    if (m_previous) {
        for (const MessageReaction& reaction : reactions) {
            const auto before = m_previous->constFind(reaction.emoji);
            // The turn starts from the look shown right now, so a change of mind halfway through
            // goes back from 0.5 instead of jumping to 1 first.
            if (before != m_previous->cend() && before->mine != reaction.mine)
                m_turns.insert(reaction.emoji, {selected(reaction.emoji, before->mine, nowMs), reaction.mine, start});
        }
    }
    // A chip whose emoji left the list goes with its animations.
    for (auto it = m_plays.begin(); it != m_plays.end();)
        it = current.contains(it.key()) ? std::next(it) : m_plays.erase(it);
    for (auto it = m_turns.begin(); it != m_turns.end();)
        it = current.contains(it.key()) ? std::next(it) : m_turns.erase(it);
    // Must come last, because the steps above still need both the old list and the new one.
    m_previous = std::move(current);
}

// Running animations keep their start time, so repeated calls do no harm.
void ReactionChipsState::begin(qint64 nowMs) {
    for (Play& play : m_plays)
        if (!play.startMs) play.startMs = nowMs;
    for (Turn& turn : m_turns)
        if (!turn.startMs) turn.startMs = nowMs;
}

qreal ReactionChipsState::selected(const QString& emoji, bool mine, qint64 nowMs) const {
    const auto turn = m_turns.constFind(emoji);
    // A turn towards the other state says nothing about the one asked for, so the plain end value
    // is returned: 1 for selected, 0 for not.
    if (turn == m_turns.cend() || turn->to != mine) return mine ? 1 : 0;
    const qreal t = turn->startMs ? std::clamp(qreal(nowMs - *turn->startMs) / lookMs, 0.0, 1.0) : 0.0;
    return turn->from + ((turn->to ? 1 : 0) - turn->from) * t;
}

// An empty result means the resize is over. Halfway through, the curve is at 0.875, so a width
// going from 100 to 140 is already 135.
std::optional<QSizeF> ChipRowResize::size(qint64 nowMs) const {
    const qreal t = qreal(nowMs - m_startMs) / durationMs;
    if (t >= 1) return std::nullopt;
    const qreal v = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0));
    return m_from + (m_to - m_from) * v;
}

qreal ReactionChipsState::scale(const QString& emoji, qint64 nowMs) const {
    const auto play = m_plays.constFind(emoji);
    if (play == m_plays.cend()) return 1;
    // A waiting animation stands at progress 0: a chip that is to grow in has scale 0, one that is
    // to bump has scale 1.
    const qreal t = play->startMs ? qreal(nowMs - *play->startMs) / ReactionChipCurves::durationMs : 0.0;
    return play->curve == Curve::bump ? ReactionChipCurves::bump(t) : ReactionChipCurves::growIn(t);
}

// Waiting animations count as running although their time has not begun.
bool ReactionChipsState::animating(qint64 nowMs) const {
    return std::any_of(
               m_plays.cbegin(), m_plays.cend(),
               [nowMs](const Play& p) { return !p.startMs || nowMs - *p.startMs < ReactionChipCurves::durationMs; }) ||
           std::any_of(m_turns.cbegin(), m_turns.cend(),
                       [nowMs](const Turn& t) { return !t.startMs || nowMs - *t.startMs < lookMs; });
}

// Takes the movement since the last call, not the total. It returns true only on the step that
// crosses the threshold, which can happen again if the finger goes back below it first.
bool SwipeToReply::update(qreal dx) {
    m_dragging = true;
    const qreal before = m_offset;
    // Beyond the threshold the drag resists, and 10 pixels count as 3.5. The position before the
    // step decides, so the crossing step counts in full.
    const qreal move = before >= threshold ? dx * 0.35 : dx;
    m_offset = std::clamp(before + move, 0.0, maxOffset);
    return before < threshold && m_offset >= threshold;
}

bool SwipeToReply::end(qint64 nowMs) {
    m_dragging = false;
    const bool replies = m_offset >= threshold;
    // The offset is handed over to the spring back and then cleared, so the next drag starts from
    // zero.
    m_releasedAt = m_offset;
    m_releaseMs = nowMs;
    m_offset = 0;
    return replies;
}

// After release the row eases back, with 12.5 percent of the distance left at half time.
qreal SwipeToReply::offset(qint64 nowMs) const {
    if (m_dragging) return m_offset;
    const qreal t = std::clamp(qreal(nowMs - m_releaseMs) / springBackMs, 0.0, 1.0);
    return m_releasedAt * (1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
}

// Gives a speed without direction, which tick() adds. Ten pixels beyond the dead zone give about
// 50, and growth is steeper than linear up to the cap.
qreal MiddleClickAutoScroll::speed(qreal distance) {
    const qreal excess = std::abs(distance) - deadZone;
    if (excess <= 0) return 0;
    return std::min(2 * std::pow(excess, 1.4), maxSpeed);
}

// While scrolling is on, a press of any button ends it and counts as handled. Otherwise only the
// middle button starts it.
bool MiddleClickAutoScroll::press(const QPointF& position, bool middle) {
    if (m_anchor) {
        stop();
        return true;
    }
    if (!middle) return false;
    m_anchor = position;
    m_distance = 0;
    m_held = true;
    m_moved = false;
    // The time given to tick() must therefore count from this press, or the first step would be a
    // large jump.
    m_previousMs = 0;
    return true;
}

void MiddleClickAutoScroll::move(const QPointF& position) {
    if (!m_anchor) return;
    m_distance = position.y() - m_anchor->y();
    // Once set, this stays set even if the pointer returns. Sideways movement counts too, though
    // only the vertical distance scrolls.
    if (QLineF(*m_anchor, position).length() > moveSlop) m_moved = true;
}

// A drag with the button held ends on release, whereas a click without movement leaves scrolling
// on until the next press.
void MiddleClickAutoScroll::release() {
    if (!m_anchor || !m_held) return;
    m_held = false;
    if (m_moved) stop();
}

qreal MiddleClickAutoScroll::tick(qint64 elapsedMs) {
    const qreal step = qreal(elapsedMs - m_previousMs) / 1000.0;
    // Stored before the early return, so idle time is not added to a later step.
    m_previousMs = elapsedMs;
    if (!m_anchor) return 0;
    const qreal v = speed(m_distance);
    return v <= 0 ? 0 : (m_distance > 0 ? 1 : -1) * v * step;
}

// Each dot runs 0.15 behind the one before it and rises along half a sine wave to 6: dot 0 peaks
// at v = 0.5, dot 2 at v = 0.8.
qreal thinkingDotLift(qreal v, int index) {
    const qreal t = std::clamp(v - 0.15 * index, 0.0, 1.0);
    return 6 * std::clamp(std::sin(M_PI * t), 0.0, 1.0);
}

}  // namespace shared
