/*
 * Turns a system message of a conversation into a painted card and keeps the state such cards need
 * between paints. SystemEventWidget picks a view from the event type and its data, then lays out
 * centred text itself or asks ChatCardStates for a longer-lived meeting card. ChatCardStates files
 * its state under row ids, photos under their URL, and asks for repaints through the callback
 * given at construction. Moving values are computed from the clock when read, so the shared timer
 * only has to request repaints while something moves.
 */
#include "conversation_screens/widgets/system_event_widget.h"

#include <algorithm>

#include <QDateTime>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include "conversation/display/message_display.h"
#include "conversation_screens/widgets/agent_rows.h"
#include "painted_card.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/images/network_image_loader.h"

namespace conversation {

using conversation_domain::MeetingEntity;
using conversation_domain::MessageEntity;
using conversation_domain::SystemEventType;

ChatCardStates::ChatCardStates(MeetingCardServices services, std::function<void(const QString&)> redraw)
    : m_services(std::move(services)), m_redraw(std::move(redraw)) {}

void ChatCardStates::redraw(const QString& rowId) const {
    if (m_redraw) m_redraw(rowId);
}

// The card is built once for a row and later calls update that same object, so whatever the card
// holds itself survives a new version of the meeting.
std::shared_ptr<MeetingInvitationCardWidget> ChatCardStates::invitationCard(const QString& rowId,
                                                                            const MeetingEntity& meeting,
                                                                            const MeetingChanged& meetingChanged) {
    const QString key = QStringLiteral("meeting:") + rowId;
    if (auto it = m_invitations.constFind(key); it != m_invitations.cend()) {
        (*it)->update(meeting, meetingChanged);
        return *it;
    }
    // The callback carries copies of the function and the row id, so calling it does not go
    // through this object.
    auto redraw = m_redraw;
    auto card = std::make_shared<MeetingInvitationCardWidget>(meeting, meetingChanged, m_services, [redraw, rowId] {
        if (redraw) redraw(rowId);
    });
    // The row id travels with the request so that photo() knows which row to repaint once the
    // picture has arrived.
    card->setPhotos([this, rowId](const QString& url) { return photo(url, rowId); });
    m_invitations.insert(key, card);
    return card;
}

std::shared_ptr<MeetingScheduledView> ChatCardStates::scheduledView(const QString& rowId, const QString& meetingId) {
    // A new key yields a null pointer here, which the check below fills. The meeting id is part of
    // the key, so a row that comes to point at another meeting gets a fresh view: row "7" with
    // meeting "42" is kept under "7/42".
    auto& view = m_scheduled[rowId + u'/' + meetingId];
    if (!view) {
        auto redraw = m_redraw;
        view = std::make_shared<MeetingScheduledView>(meetingId, m_services, [redraw, rowId] {
            if (redraw) redraw(rowId);
        });
    }
    return view;
}

void ChatCardStates::toggleNotes(const QString& rowId) {
    // remove() tells whether the id was present, so a single lookup collapses an open row, and a
    // failed one means the row has to be opened.
    if (!m_expandedNotes.remove(rowId)) m_expandedNotes.insert(rowId);
    redraw(rowId);
}

// Gives 1 for open, 0 for closed and a linear value in between while a toggle runs. A quarter of
// the way through, an opening row gives 0.25 and a closing one 0.75. Without a start time the row
// is at rest and the set alone decides.
qreal ChatCardStates::reasoningOpenness(const QString& rowId) const {
    const bool open = m_expandedReasoning.contains(rowId);
    const auto started = m_reasoningToggledMs.constFind(rowId);
    if (started == m_reasoningToggledMs.cend()) return open ? 1 : 0;
    // The elapsed time becomes a qreal before the division, which would otherwise drop the
    // fraction. The clamp covers a paint after the end and a system clock that was set back.
    const qreal t = std::clamp<qreal>(
        qreal(QDateTime::currentMSecsSinceEpoch() - *started) / AgentReasoningBubbleWidget::resizeMs, 0, 1);
    return open ? t : 1 - t;
}

void ChatCardStates::toggleReasoning(const QString& rowId) {
    if (!m_expandedReasoning.remove(rowId)) m_expandedReasoning.insert(rowId);
    m_reasoningToggledMs.insert(rowId, QDateTime::currentMSecsSinceEpoch());
    startFrames();
    redraw(rowId);
}

// A duration of 0 marks a value at rest and yields `to`. Going from 0 to 100, the easing gives
// 6.25 after a quarter of the time and 50 after half of it.
qreal ChatCardStates::Motion::at(qint64 nowMs) const {
    const qreal t = durationMs > 0 ? std::clamp<qreal>(qreal(nowMs - startMs) / durationMs, 0, 1) : 1;
    return from + (to - from) * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
}

// The first call for a key records the target as already reached, so a card appears in its final
// state instead of moving into it. Later calls start a motion when the target differs.
qreal ChatCardStates::animated(const QString& rowId, const QString& key, qreal target, int durationMs) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto& motions = m_motions[rowId];
    const auto it = motions.find(key);
    if (it == motions.end()) {
        motions.insert(key, {target, target, now, 0});
        return target;
    }
    // The new motion starts from the value reached so far, so a change of direction midway does
    // not jump. An unchanged target leaves the start time alone, which lets a caller ask again on
    // each paint.
    if (it->to != target) {
        *it = {it->at(now), target, now, durationMs};
        startFrames();
    }
    return it->at(now);
}

// Reads a value without recording or starting anything. An empty result means animated() has not
// seen this key, which differs from a value of 0.
std::optional<qreal> ChatCardStates::animatedValue(const QString& rowId, const QString& key) const {
    const auto row = m_motions.constFind(rowId);
    if (row == m_motions.cend()) return std::nullopt;
    const auto it = row->constFind(key);
    if (it == row->cend()) return std::nullopt;
    return it->at(QDateTime::currentMSecsSinceEpoch());
}

// One frame timer for every moving part of the cards: it paints the rows
// that move and stops when nothing does.
void ChatCardStates::startFrames() {
    if (!m_frames) {
        m_frames = std::make_shared<QTimer>();
        m_frames->setInterval(16);
        QObject::connect(m_frames.get(), &QTimer::timeout, [this] {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            QSet<QString> rows;
            // The row is noted before its entry may be erased, so a finished run still gets one
            // last paint. With the entry gone, reasoningOpenness() returns exactly 0 or 1.
            for (auto it = m_reasoningToggledMs.begin(); it != m_reasoningToggledMs.end();) {
                rows.insert(it.key());
                if (now - it.value() >= AgentReasoningBubbleWidget::resizeMs) {
                    it = m_reasoningToggledMs.erase(it);
                } else {
                    ++it;
                }
            }
            bool moving = !m_reasoningToggledMs.isEmpty();
            // Finished motions stay in the map because animated() compares new targets with them,
            // so they are sorted out by time. The extra 16 ms allow about one tick after the end
            // to paint the final value: a 200 ms motion counts until 216 ms.
            for (auto row = m_motions.cbegin(); row != m_motions.cend(); ++row)
                for (const Motion& motion : *row)
                    if (motion.durationMs > 0 && now - motion.startMs <= motion.durationMs + 16) {
                        rows.insert(row.key());
                        moving = true;
                    }
            // Redrawing waits until both loops are done, so a redraw that calls back into this
            // object cannot upset their iterators.
            for (const QString& id : rows) redraw(id);
            if (!moving) m_frames->stop();
        });
    }
    // Starting a running QTimer would begin its interval anew, and frequent calls could then keep
    // putting off the next frame.
    if (!m_frames->isActive()) m_frames->start();
}

// Answers at once with the stored picture, or with a null image while the picture is loading. The
// rows waiting for a URL are redrawn when its load ends, and they then ask again.
QImage ChatCardStates::photo(const QString& url, const QString& rowId) {
    if (const auto it = m_photos.constFind(url); it != m_photos.cend()) return *it;
    auto& waiting = m_photoWaiters[url];
    // Only the first waiting row starts a load; the others join its set. The row is entered before
    // load() is called, so it is redrawn even if the answer comes immediately.
    const bool first = waiting.isEmpty();
    waiting.insert(rowId);
    if (first)
        shared::NetworkImageLoader::instance().load(url, std::nullopt, m_photoContext.get(),
                                                    [this, url](std::optional<QByteArray> bytes) {
                                                        // A failed load or unreadable data leaves this image
                                                        // null. It is stored all the same, so later paints
                                                        // do not request the URL again.
                                                        QImage image;
                                                        if (bytes) image.loadFromData(*bytes);
                                                        m_photos.insert(url, image);
                                                        const QSet<QString> rows = m_photoWaiters.take(url);
                                                        for (const QString& id : rows) redraw(id);
                                                    });
    return {};
}

void ChatCardStates::setAgentSelection(const QString& rowId, const QList<QString>& selection) {
    m_agentSelections.insert(rowId, selection);
    redraw(rowId);
}

// Messages without an event, and event types without a view of their own, fall back to plain text.
SystemEventWidget::View SystemEventWidget::viewOf(const MessageEntity& message) {
    if (!message.systemEvent) return View::text;
    switch (message.systemEvent->type) {
        case SystemEventType::memberJoined: return View::memberJoined;
        case SystemEventType::memberLeft: return View::memberLeft;
        case SystemEventType::memberAdded: return View::memberAdded;
        case SystemEventType::memberRemoved: return View::memberRemoved;
        case SystemEventType::call: return View::call;
        case SystemEventType::meetingScheduled:
            // A full meeting takes precedence over a bare id, since the invitation card needs the
            // entity while the scheduled view gets by with "meeting_id". With neither, only the
            // text can be shown.
            if (message.meeting) return View::invitation;
            if (!payloadText(*message.systemEvent, "meeting_id").value_or(QString()).isEmpty()) return View::scheduled;
            return View::text;
        default: return View::text;
    }
}

cards::PaintedCard SystemEventWidget::card(const MessageEntity& message, const MeetingChanged& meetingChanged,
                                           ChatCardStates& states, qreal width) {
    const QString text = displayText(message);
    switch (viewOf(message)) {
        // viewOf() has already checked that the meeting, or a non-empty "meeting_id", is present,
        // so both cases may dereference without a test.
        case View::invitation: return states.invitationCard(message.id, *message.meeting, meetingChanged)->card(width);
        case View::scheduled:
            return states.scheduledView(message.id, *payloadText(*message.systemEvent, "meeting_id"))
                ->card(text, width);
        default: break;
    }
    // The member views and the plain text look alike: the text centred, 12 px grey.
    cards::PaintedCard card;
    auto block = std::make_shared<cards::TextBlock>(
        text, cards::TextBlock::Style{cards::font(400, 12), cards::kGrey, 0, 0, Qt::AlignHCenter}, width);
    const qreal w = block->size().width();
    card.size = block->size();
    if (viewOf(message) == View::call && message.sentAt) {
        auto time =
            std::make_shared<cards::TextBlock>(shared::MessageMetaWidget::formatTime(*message.sentAt),
                                               cards::TextBlock::Style{cards::font(400, 11), cards::kLightGrey}, width);
        // The wider line sets the card's width and the other is centred in it: a text 120 wide
        // over a time 30 wide gives a total of 120, with the time at x = 45.
        const qreal total = qMax(w, time->size().width());
        card.text(block, {(total - w) / 2, 0});
        card.text(time, {(total - time->size().width()) / 2, block->size().height() + 2});
        card.size = QSizeF(total, block->size().height() + 2 + time->size().height());
        return card;
    }
    card.text(block, {0, 0});
    return card;
}

shared::ChatElement SystemEventWidget::element(const MessageEntity& message, const MeetingChanged& meetingChanged,
                                               ChatCardStates& states, qreal width) {
    return card(message, meetingChanged, states, width).element();
}

}  // namespace conversation
