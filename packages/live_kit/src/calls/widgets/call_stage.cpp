/*
 * Arranges the people in a call as tiles and draws the line of text that gives the call's state.
 * On the stage, controller changes lead to sync, which matches the set of tiles to the current
 * people, and then to place, which only sets geometry and stacking. Place looks tiles up by the
 * keys sync stored, so the lists and the tile maps must change together. The layout is either an
 * even grid or one main tile with an optional small one in the corner. The status line listens to
 * the same controller and also ticks each second while shown, to advance the duration.
 */
#include "live_kit/calls/widgets/call_stage.h"

#include <cmath>

#include <QPainter>
#include <QPushButton>

#include "calls/widgets/call_glyphs.h"
#include "common/date_time.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_ringing_tile.h"
#include "live_kit/calls/widgets/call_screen_share_view.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"

namespace live_kit {

namespace {
constexpr qreal kGridGap = 8;
constexpr qreal kAspect = 16.0 / 9.0;
}  // namespace

// Finds the widest 16:9 box by trying every column count, then lays the boxes out in centred rows.
// For 4 boxes in 1000x600, one column allows a width of 256, two allow 496 and three allow 328, so
// two columns win. For a positive count it returns exactly that many boxes, which callers rely on
// when indexing.
QList<QRectF> callGridBoxes(const QRectF& area, int count) {
    if (count <= 0) return {};
    const qreal W = area.width();
    const qreal H = area.height();
    qreal best = 0;
    for (int c = 1; c <= count; ++c) {
        // Division rounded up: 5 boxes in 2 columns need 3 rows.
        const int r = (count + c - 1) / c;
        const qreal byColumns = (W - (c - 1) * kGridGap) / c;
        const qreal byRows = (H - (r - 1) * kGridGap) / r * kAspect;
        // A NaN result cannot become the best width, since comparing with NaN is false.
        const qreal width = (std::isnan(byColumns) || std::isnan(byRows)) ? byRows : std::min(byColumns, byRows);
        if (width > best) best = width;
    }
    // The half unit of slack keeps rounding from costing a column below. With 495.5 in place of
    // 496, (1000 + 8) / 503.5 is just above 2, while the exact width would give 2 with nothing to
    // spare.
    const qreal w = std::clamp(best - 0.5, 0.0, std::max(0.0, W));
    const qreal h = w / kAspect;
    // When no width is left, all boxes go in one row with zero size, which also avoids collapsing
    // to a meaningless column count.
    const int perRow = w > 0 ? std::max(1, int((W + kGridGap) / (w + kGridGap))) : count;
    const int rows = (count + perRow - 1) / perRow;
    const qreal blockHeight = rows * h + (rows - 1) * kGridGap;
    QList<QRectF> boxes;
    for (int row = 0; row < rows; ++row) {
        const int inRow = std::min(perRow, count - row * perRow);
        const qreal rowWidth = inRow * w + (inRow - 1) * kGridGap;
        // Each row is centred by its own width, so a shorter last row sits in the middle.
        const qreal x0 = area.left() + (W - rowWidth) / 2;
        const qreal y = area.top() + (H - blockHeight) / 2 + row * (h + kGridGap);
        for (int i = 0; i < inRow; ++i) boxes << QRectF(x0 + i * (w + kGridGap), y, w, h);
    }
    return boxes;
}

// Takes microseconds and shows hours only from one hour up: 65'000'000 gives "01:05" and
// 3'725'000'000 gives "1:02:05". Minutes and seconds are what remains after removing the larger
// whole units.
QString formatCallDuration(qint64 t) {
    const qint64 h = t / 3'600'000'000LL;
    const qint64 m = t / 60'000'000LL - h * 60;
    const qint64 s = t / 1'000'000LL - (t / 60'000'000LL) * 60;
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h < 1) return mm + u':' + ss;
    return QString::number(h) + u':' + mm + u':' + ss;
}

// ---- the stage ----

CallStage::CallStage(CallLiveKitController& controller, std::function<void(const RoomParticipant&)> onFullScreen,
                     QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_onFullScreen(std::move(onFullScreen)) {
    setObjectName(QStringLiteral("callStage"));
    // Generic, because the three observed values have different types and only the fact of a
    // change matters.
    const auto resync = [this](const auto&) { sync(); };
    m_watches.push_back(controller.participants.listen(resync, this));
    m_watches.push_back(controller.call.listen(resync, this));
    m_watches.push_back(controller.screenSharing.listen(resync, this));
    sync();
}

void CallStage::setInsets(qreal top, qreal bottom) {
    m_top = top;
    m_bottom = bottom;
    place();
}

QString CallStage::nameOf(const RoomParticipant& participant) const {
    if (participant.isLocal) return shared::tr(QStringLiteral("call_you"));
    return m_controller ? m_controller->nameOf(participant) : participant.name;
}

// Brings the tiles in line with the controller in three steps: update or create participant tiles,
// drop those of people who left, then do the same for the ringing ones. Tiles whose role is
// unchanged are reused rather than rebuilt.
void CallStage::sync() {
    using shared::units::h;
    if (!m_controller) return;
    m_participants = m_controller->participants.value();
    m_rung = m_controller->ringingParticipants();
    // One joined person plus one ringing is already a grid; two joined people with nobody ringing
    // are not.
    m_grid = m_participants.size() > 2 || (!m_participants.isEmpty() && !m_rung.isEmpty());
    const bool two = !m_grid && m_participants.size() == 2;

    // Participant tiles by SID and role: kept and updated in place while
    // their role stays, made again when it changes, dropped when gone.
    QSet<QString> present;
    for (qsizetype i = 0; i < m_participants.size(); ++i) {
        const auto& participant = m_participants[i];
        present.insert(participant.sid);
        CallParticipantTileArgs args;
        args.participant = participant;
        args.displayName = nameOf(participant);
        args.avatarName = m_controller->nameOf(participant);
        // Of two people, the first in the list is the small tile and the second is the main one;
        // place uses the same order.
        const bool pip = two && i == 0;
        const bool main = !m_grid && !pip;
        const bool hasScreen = CallScreenShareView::screenOf(participant) != nullptr;
        args.compact = pip;
        // The callback keeps only the SID and searches the current list when invoked, so it passes
        // on the latest record, and does nothing if that person has left.
        if (!pip)
            args.onFullScreen = [this, sid = participant.sid] {
                for (const auto& p : m_participants)
                    if (p.sid == sid && m_onFullScreen) m_onFullScreen(p);
            };
        args.screenStage = main && two && hasScreen;
        args.edgeToEdge = main && !hasScreen;
        args.labelLift = main && !hasScreen ? m_bottom : 0;
        // Joins the options a tile receives only at construction, since setParticipant passes just
        // the participant. The small tile has "1|0|0|0"; any difference means a new tile.
        const QString role = QStringLiteral("%1|%2|%3|%4")
                                 .arg(args.compact)
                                 .arg(args.screenStage)
                                 .arg(args.edgeToEdge)
                                 .arg(args.labelLift);
        if (auto* tile = m_tiles.value(participant.sid); tile && tile->property("role").toString() == role) {
            tile->setParticipant(participant);
            continue;
        }
        // Deletion waits for the event loop, because this code may be running as a result of the
        // old tile's own event.
        if (auto* old = m_tiles.take(participant.sid)) {
            old->hide();
            old->deleteLater();
        }
        auto* tile = new CallParticipantTile(args, this);
        tile->setObjectName(QStringLiteral("tile_") + participant.sid);
        tile->setProperty("role", role);
        m_tiles.insert(participant.sid, tile);
        tile->show();
    }
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        (*it)->hide();
        (*it)->deleteLater();
        // Erasing invalidates the iterator, so the loop continues from the returned one and does
        // not advance it again.
        it = m_tiles.erase(it);
    }
    QSet<QString> rung;
    for (const auto& person : m_rung) {
        const QString key = QStringLiteral("ringing_") + person.user.ssoId;
        rung.insert(key);
        // An existing ringing tile stays as it is; its name and photo are read only on creation.
        if (m_ringing.contains(key)) continue;
        auto* tile = new CallRingingTile(person.user.name(), person.user.photoUrl.value_or(QString()), this);
        tile->setObjectName(key);
        m_ringing.insert(key, tile);
        tile->show();
    }
    for (auto it = m_ringing.begin(); it != m_ringing.end();) {
        if (rung.contains(it.key())) {
            ++it;
            continue;
        }
        (*it)->hide();
        (*it)->deleteLater();
        it = m_ringing.erase(it);
    }
    // Must come last: tiles may have been replaced above, and the new ones have no geometry yet.
    place();
}

void CallStage::resizeEvent(QResizeEvent*) { place(); }

void CallStage::place() {
    using shared::units::h;
    using shared::units::w;
    if (m_fullScreenButton) m_fullScreenButton->hide();
    // Cleared before any return, since the tile it pointed to may have been dropped by sync.
    m_pip = nullptr;
    if (m_participants.isEmpty()) return;
    const QRectF stage = rect();
    if (m_grid) {
        const QRectF area(w(16), m_top + h(8), stage.width() - 2 * w(16), stage.height() - m_top - h(8) - m_bottom);
        const int count = int(m_participants.size() + m_rung.size());
        // Boxes are handed out in order, participants first and then ringing people, so the count
        // must cover both lists.
        const auto boxes = callGridBoxes(area, count);
        int i = 0;
        for (const auto& participant : m_participants) m_tiles.value(participant.sid)->setGeometry(boxes[i++].toRect());
        for (const auto& person : m_rung)
            m_ringing.value(QStringLiteral("ringing_") + person.user.ssoId)->setGeometry(boxes[i++].toRect());
        return;
    }
    const bool two = m_participants.size() == 2;
    const RoomParticipant& main = two ? m_participants[1] : m_participants[0];
    const QSizeF pip =
        m_controller && m_controller->screenSharing.value() ? QSizeF(w(280), h(175)) : QSizeF(w(100), h(140));
    const bool hasScreen = CallScreenShareView::screenOf(main) != nullptr;
    const bool showsScreen = two && hasScreen;
    const qreal left = hasScreen ? w(16) : 0;
    const qreal top = hasScreen ? m_top : 0;
    const qreal bottom = hasScreen ? m_bottom : 0;
    // Leaves room for the small tile beside a shared screen. With units unscaled and a 280-wide
    // small tile, the main tile ends 304 from the right edge and the small one starts 292 from it,
    // a gap of 12.
    const qreal right = showsScreen ? w(24) + pip.width() : (hasScreen ? w(16) : 0);
    auto* mainTile = m_tiles.value(main.sid);
    mainTile->setGeometry(QRectF(left, top, stage.width() - left - right, stage.height() - top - bottom).toRect());
    // Newly created children stack on top, so the order is set again on each pass: main tile at
    // the bottom, small tile above it, button last.
    mainTile->lower();
    if (!two) return;
    m_pip = m_tiles.value(m_participants[0].sid);
    const QRectF pipBox(stage.width() - w(12) - pip.width(), m_top + h(12), pip.width(), pip.height());
    m_pip->setGeometry(pipBox.toRect());
    m_pip->raise();
    if (!showsScreen) return;
    // Created on first need and then kept; later passes only hide, move and show it.
    if (!m_fullScreenButton) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("stageFullScreen"));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(QIcon(callGlyph(CallGlyph::OpenInFull, Qt::white, 20)));
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: rgba(0, 0, 0, 153); border: none; border-radius: 10px; }"
                           "QPushButton:hover { background: rgba(0, 0, 0, 204); }"));
        shared::onLanguage(button, [button] { button->setToolTip(shared::tr(QStringLiteral("call_full_screen"))); });
        connect(button, &QPushButton::clicked, this, [this] {
            // The list may have changed since the button was placed, so the size is checked again
            // before indexing.
            if (m_participants.size() == 2 && m_onFullScreen) m_onFullScreen(m_participants[1]);
        });
        m_fullScreenButton = button;
    }
    m_fullScreenButton->setGeometry(QRectF(pipBox.left(), pipBox.bottom() + h(12), pip.width(), 40).toRect());
    m_fullScreenButton->show();
    m_fullScreenButton->raise();
}

// ---- the status line ----

CallStatusText::CallStatusText(CallLiveKitController& controller, qreal fontSize, QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_fontSize(fontSize) {
    setObjectName(QStringLiteral("callStatusText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &CallStatusText::redraw);
    const auto redraw = [this](const auto&) { this->redraw(); };
    m_watches.push_back(controller.call.listen(redraw, this));
    m_watches.push_back(controller.connecting.listen(redraw, this));
    m_watches.push_back(controller.participants.listen(redraw, this));
}

// The first matching state wins: connecting, then ringing, then the running call. A running call
// shows its duration once answered, and the number of people only above two; with neither, the
// text is empty.
QString CallStatusText::text() const {
    if (!m_controller) return {};
    const auto& call = m_controller->call.value();
    if (!call || m_controller->connecting.value()) return shared::tr(QStringLiteral("call_connecting"));
    if (m_controller->isRinging()) return shared::tr(QStringLiteral("call_calling"));
    QStringList parts;
    if (call->answeredAt)
        parts << formatCallDuration(common::DateTime::now().microsecondsSinceEpoch() -
                                    call->answeredAt->microsecondsSinceEpoch());
    if (m_controller->peopleCount() > 2)
        parts << shared::trCount(QStringLiteral("call_participants"), m_controller->peopleCount());
    return parts.join(QStringLiteral(" · "));
}

void CallStatusText::redraw() {
    update();
    // The duration's tick, a participant more or the call's answer can widen
    // the text: whoever lays the line out hears of it.
    const int width = sizeHint().width();
    // Most ticks leave the width alone and stop here. Going from "59:59" to "1:00:00" widens the
    // text, so the layout is told.
    if (width == m_hintWidth) return;
    m_hintWidth = width;
    updateGeometry();
    emit widthChanged();
}

QSize CallStatusText::sizeHint() const {
    QFont f = font();
    // Size and weight must match those in paintEvent, or the measured width would not fit the
    // drawn text.
    f.setPixelSize(int(m_fontSize));
    f.setWeight(QFont::Medium);
    return QFontMetrics(f).size(Qt::TextSingleLine, text()) + QSize(2, 2);
}

void CallStatusText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(int(m_fontSize));
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 178));
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(text(), Qt::ElideRight, width()));
}

void CallStatusText::showEvent(QShowEvent*) { m_ticker.start(); }

void CallStatusText::hideEvent(QHideEvent*) { m_ticker.stop(); }

}  // namespace live_kit
