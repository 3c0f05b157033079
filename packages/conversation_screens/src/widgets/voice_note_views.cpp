/*
 * Draws and drives voice notes: a standalone player, the same player inside a chat bubble, the bar
 * shown while recording, and the round buttons that start and send a recording. Playback state is
 * held by VoicePlayer; the views listen to it, reduce it to one note's id with shown(), and send
 * taps back as toggle or seek, so the picture changes when the player reports a change. The widget
 * and the bubble share bars(), shown(), barsRect() and paintRow(), which keeps their looks and
 * touch areas in step. The recording views are fed from outside with elapsed time and level.
 */
#include "conversation_screens/widgets/voice_note_views.h"

#include <algorithm>
#include <random>

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "common/detach.h"
#include "conversation/voice/voice_player.h"
#include "painted_card.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/widgets/chat/chat_list_rules.h"

namespace conversation {

using namespace std::chrono;

namespace voice_note_views_parts {

constexpr qreal kBarWidth = 3;
constexpr QColor kDeepTeal = shared::argb(0xFF115E59);
constexpr QColor kMuted = shared::argb(0xFF6B7280);

QColor faded(QColor c, qreal alpha) {
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// The design system's typeface draws its digits at one width, so a running time keeps its place.
QFont timeFont(int weight, qreal pixels) { return cards::font(weight, pixels); }

// The corner radius never exceeds half a side, so a bar 3 wide gets 1.5 and a very low one still
// closes into a rounded shape. Pen and antialiasing are the caller's to set.
void paintBar(QPainter& p, const QRectF& bar, const QColor& colour) {
    p.setBrush(colour);
    p.drawRoundedRect(bar, qMin<qreal>(2, bar.width() / 2), qMin<qreal>(2, bar.height() / 2));
}

// A positive nudge moves the icon right of the centre. The painter is saved and restored, so the
// caller's pen and brush survive the call.
void paintCircleButton(QPainter& p, const QRectF& box, const QString& icon, qreal iconSize, qreal nudge = 0) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kDeepTeal);
    p.drawEllipse(box);
    cards::paintIcon(p, icon,
                     QRectF(box.center() - QPointF(iconSize / 2 - nudge, iconSize / 2), QSizeF(iconSize, iconSize)),
                     Qt::white);
    p.restore();
}

}  // namespace voice_note_views_parts

// Fractions of a second are cut off, not rounded, and minutes don't roll over into hours: 59,999
// ms reads 0:59 and 3,725,000 ms reads 62:05. A negative time reads 0:00.
QString voiceTimeLabel(milliseconds time) {
    const qint64 seconds = qMax<qint64>(0, duration_cast<std::chrono::seconds>(time).count());
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Adds one bar per distinct elapsed time. A second report with the same time is dropped even if
// its level differs, so repeated updates don't stretch the waveform.
void LiveWaveform::take(milliseconds elapsed, double level) {
    if (m_elapsed == elapsed) return;
    m_elapsed = elapsed;
    // Silence still leaves a stub: level 0 gives 0.12, 0.5 gives 0.56 and 1 gives 1. Levels
    // outside 0 to 1 are clamped, so a bar can't outgrow its box. The oldest samples go first once
    // the list is over maxSamples.
    m_heights << 0.12 + 0.88 * std::clamp(level, 0.0, 1.0);
    while (m_heights.size() > maxSamples) m_heights.removeFirst();
}

void LiveWaveform::paint(QPainter& p, const QRectF& box, const QList<qreal>& heights, const QColor& accent) {
    using namespace voice_note_views_parts;
    // Bars are 3 wide with gaps of at least 2, so n bars need 5n - 2. A box 100 wide fits 20 bars,
    // and the 40 left over are spread over 19 gaps of about 2.1. The minimum of two keeps n - 1
    // from being zero in the next line.
    const int n = qMax(2, int(std::floor((box.width() + 2) / 5)));
    const qreal gap = (box.width() - kBarWidth * n) / (n - 1);
    // Shows the newest n heights: with 30 heights and 20 bars it starts at index 10. While there
    // are fewer heights than bars it starts at 0, and the places to the right stay faint stubs.
    const qsizetype first = qMax<qsizetype>(0, heights.size() - n);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const qsizetype at = first + i;
        const bool filled = at < heights.size();
        const qreal h = box.height() * (filled ? heights[at] : 0.12);
        paintBar(p, QRectF(box.left() + i * (kBarWidth + gap), box.center().y() - h / 2, kBarWidth, h),
                 filled ? accent : faded(accent, 0.3));
    }
    p.restore();
}

QList<qreal> VoicePlayerWidget::bars(const QString& id, const QList<int>& waveform) {
    QList<qreal> out;
    if (waveform.isEmpty()) {
        // The id seeds the generator, so a note without a waveform gets the same bars whenever
        // they are computed again during a run. A free-running generator would give the note a new
        // shape at each rebuild.
        std::mt19937 generator(uint32_t(qHash(id, 0)));
        std::uniform_real_distribution<double> random(0.0, 1.0);
        for (int i = 0; i < barCount; ++i) out << 0.25 + 0.75 * random(generator);
        return out;
    }
    const qsizetype length = waveform.size();
    // A peak of at least 1 avoids dividing by zero when the samples are all zero; the bars then
    // rest at 0.25.
    const qreal peak = qMax<qreal>(1, *std::max_element(waveform.begin(), waveform.end()));
    for (int i = 0; i < barCount; ++i) {
        // Picks samples at even steps: with twice barCount samples bar i takes sample 2i, and with
        // half as many each sample serves two bars. The index stays below length because i stays
        // below barCount. Samples that are skipped still count towards the peak, so the tallest
        // bar need not reach 1. Negative samples count as 0.
        const qreal value = qMax(0, waveform[qsizetype(i) * length / barCount]);
        out << 0.25 + 0.75 * value / peak;
    }
    return out;
}

VoicePlayerWidget::Shown VoicePlayerWidget::shown(const QString& id, const VoicePlaybackState& state) {
    Shown s;
    s.current = state.currentId == id;
    // A note that isn't the loaded one reads as paused at zero, even while another note plays.
    s.playing = s.current && state.playing;
    s.position = s.current ? state.position : 0ms;
    if (auto it = state.durations.constFind(id); it != state.durations.cend()) s.total = *it;
    // Progress is only worked out for a known length above zero, which avoids a division by zero.
    // 15 s into a 60 s note gives 0.25, and a position past the end gives 1.
    if (s.total && s.total->count() > 0)
        s.progress = std::clamp(qreal(s.position.count()) / qreal(s.total->count()), 0.0, 1.0);
    // Shows the running time once playback has moved off zero, otherwise the note's length, or
    // 0:00 while the length is unknown.
    s.label = voiceTimeLabel(s.current && s.position > 0ms ? s.position : s.total.value_or(0ms));
    return s;
}

// The bars' place within a row 40 high. The 50 on the left is the button's 40 and a gap of 10; the
// 44 on the right is a gap of 10 and the label's 34. A row 294 wide leaves 200 for the bars. The
// lower limit keeps bars from overlapping in a narrow row. Painting and hit testing both use this
// rectangle, so change the numbers here and in paintRow() together.
QRectF VoicePlayerWidget::barsRect(qreal width) {
    using namespace voice_note_views_parts;
    return QRectF(50, 4, qMax<qreal>(kBarWidth * barCount, width - 50 - 44), 32);
}

void VoicePlayerWidget::paintRow(QPainter& p, const QRectF& box, const QList<qreal>& bars, const Shown& shown,
                                 const QColor& accent, const QColor& labelColor) {
    using namespace voice_note_views_parts;
    paintCircleButton(p, QRectF(box.left(), box.top(), 40, 40),
                      shown.playing ? QStringLiteral("voice_pause.svg") : QStringLiteral("voice_play.svg"), 16,
                      shown.playing ? 0 : 2);
    const QRectF wave = barsRect(box.width()).translated(box.topLeft());
    const int n = int(bars.size());
    const qreal gap = n > 1 ? (wave.width() - kBarWidth * n) / (n - 1) : 0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const qreal h = wave.height() * bars[i];
        // A bar turns solid when progress reaches its middle. With 4 bars the middles are 0.125,
        // 0.375, 0.625 and 0.875, so progress 0.5 fills two; 0 fills none and 1 fills all.
        const bool played = (i + 0.5) / n <= shown.progress;
        paintBar(p, QRectF(wave.left() + i * (kBarWidth + gap), wave.center().y() - h / 2, kBarWidth, h),
                 played ? accent : faded(accent, 0.3));
    }
    p.setFont(timeFont(400, 12.5));
    p.setPen(labelColor);
    p.drawText(QRectF(wave.right() + 10, box.top(), 34, 40), Qt::AlignVCenter | Qt::AlignLeft, shown.label);
    p.restore();
}

// The bars are computed from m_id because id has been moved from by then, which requires m_id to
// be declared before m_bars. With a width the widget has a fixed size; without one it takes
// whatever width its layout gives and only its height is fixed.
VoicePlayerWidget::VoicePlayerWidget(QString id, QString source, QList<int> waveform, VoicePlayer* player,
                                     std::optional<qreal> width, QWidget* parent)
    : QWidget(parent),
      m_id(std::move(id)),
      m_source(std::move(source)),
      m_bars(bars(m_id, waveform)),
      m_player(player),
      m_width(width) {
    if (m_width) {
        setFixedSize(sizeHint());
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(40);
    }
    const auto changed = [this](const auto&) { refresh(); };
    m_subscriptions.push_back(m_player->currentId.listen(changed, this));
    m_subscriptions.push_back(m_player->isPlaying.listen(changed, this));
    m_subscriptions.push_back(m_player->position.listen(changed, this));
    m_subscriptions.push_back(m_player->durations.listen(changed, this));
    // Takes over the state the player already has, so a widget created in the middle of playback
    // starts out right.
    refresh();
}

VoicePlayerWidget::~VoicePlayerWidget() = default;

QSize VoicePlayerWidget::sizeHint() const { return QSize(int(50 + m_width.value_or(200) + 44), 40); }

void VoicePlayerWidget::refresh() {
    m_shown = shown(m_id, {m_player->currentId(), m_player->isPlaying(), m_player->position(), m_player->durations()});
    update();
}

void VoicePlayerWidget::paintEvent(QPaintEvent*) {
    using namespace voice_note_views_parts;
    QPainter p(this);
    paintRow(p, QRectF(rect()), m_bars, m_shown, kDeepTeal, kMuted);
}

// Takes x in widget coordinates: the middle of the bars gives 0.5. A drag may go past either end,
// so the fraction handed to the player can lie below 0 or above 1.
void VoicePlayerWidget::seekTo(qreal x) {
    const QRectF wave = barsRect(width());
    common::detach(m_player->seek(m_id, m_source, (x - wave.left()) / wave.width()),
                   QStringLiteral("seek a voice note"));
}

void VoicePlayerWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (QRectF(0, 0, 40, 40).contains(event->position())) {
        common::detach(m_player->toggle(m_id, m_source), QStringLiteral("play a voice note"));
        return;
    }
    // The margin of 4 above and below makes the touch area as high as the row, 40 instead of 32.
    // The press itself seeks, so a plain click works without any movement.
    if (barsRect(width()).adjusted(0, -4, 0, 4).contains(event->position())) {
        m_dragging = true;
        seekTo(event->position().x());
    }
}

// Qt keeps sending moves to the widget that was pressed, so a drag goes on outside the bars. One
// that began on the button doesn't seek, because only a press on the bars sets m_dragging.
void VoicePlayerWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) seekTo(event->position().x());
}

void VoicePlayerWidget::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

QRectF VoiceMessageBubbleWidget::buttonRect() { return QRectF(8, 8, 40, 40); }

// Both rectangles are relative to the bubble's top left corner. Their offset of 8 must match the
// padding the element's paint uses, or taps land beside what is drawn.
QRectF VoiceMessageBubbleWidget::barsRect() {
    return VoicePlayerWidget::barsRect(50 + playerWidth + 44).translated(8, 8);
}

shared::ChatElement VoiceMessageBubbleWidget::element(const shared::ChatRow& row, bool mine,
                                                      const VoicePlaybackState& state,
                                                      const VoiceNoteControls& controls) {
    using namespace voice_note_views_parts;
    const QString id = row.id;
    const QString source = row.source;
    // The waveform is passed as empty, so the bubble's bars come from the row id alone.
    const QList<qreal> heights = VoicePlayerWidget::bars(id, {});
    const VoicePlayerWidget::Shown shown = VoicePlayerWidget::shown(id, state);
    const QSizeF meta = shared::MessageMetaWidget::size(row, mine);
    const qreal rowWidth = 50 + playerWidth + 44;
    const QSizeF size(8 + rowWidth + 12, 8 + 40 + 4 + meta.height() + 6);
    shared::ChatElement element;
    element.size = size;
    // Captures by value, so the element doesn't depend on the row reference living on. It also
    // freezes the playback state: showing a later one takes a newly built element.
    element.paint = [=](QPainter& p, const QRectF& r) {
        const shared::ChatBubbleBorder border{mine, false, false, false};
        const QRectF box(r.topLeft(), size);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(shared::ChatBubbleColors::fill(mine));
        p.drawPath(border.path(box));
        p.restore();
        VoicePlayerWidget::paintRow(p, QRectF(box.left() + 8, box.top() + 8, rowWidth, 40), heights, shown, kDeepTeal,
                                    shared::ChatBubbleColors::meta(mine));
        shared::MessageMetaWidget::paint(p, row, mine, {box.right() - 12 - meta.width(), box.top() + 8 + 40 + 4});
    };
    const QRectF button = buttonRect(), wave = barsRect();
    // Must accept exactly the points that tap handles below. A control that isn't set leaves its
    // area unclaimed.
    element.takesTap = [=](const QPointF& point) {
        return (controls.toggle && button.contains(point)) ||
               (controls.seek && wave.adjusted(0, -4, 0, 4).contains(point));
    };
    element.tap = [=](const QPointF& point) {
        if (controls.toggle && button.contains(point)) {
            controls.toggle(id, source);
            return true;
        }
        if (controls.seek && wave.adjusted(0, -4, 0, 4).contains(point)) {
            controls.seek(id, source, (point.x() - wave.left()) / wave.width());
            return true;
        }
        return false;
    };
    return element;
}

VoiceNoteRows::VoiceNoteRows(VoicePlayer* player, std::function<void(const QString&)> redraw)
    : m_player(player), m_redraw(std::move(redraw)) {
    // Runs on a change of note, of playing or of position, and redraws at most two rows. Going
    // from a to b redraws a, which falls back to its idle look, then b; the next position change
    // redraws b alone.
    const auto changed = [this](const auto&) {
        // The note loaded before and the one loaded now.
        const std::optional<QString> current = m_player->currentId();
        if (m_lastId && m_lastId != current) m_redraw(*m_lastId);
        if (current) m_redraw(*current);
        m_lastId = current;
    };
    m_subscriptions.push_back(m_player->currentId.listen(changed, m_player));
    m_subscriptions.push_back(m_player->isPlaying.listen(changed, m_player));
    m_subscriptions.push_back(m_player->position.listen(changed, m_player));
    // Rows that aren't loaded show a length too, so a change here redraws each note that has one.
    m_subscriptions.push_back(m_player->durations.listen(
        [this](const QHash<QString, milliseconds>& durations) {
            for (auto it = durations.cbegin(); it != durations.cend(); ++it) m_redraw(it.key());
        },
        m_player));
}

VoicePlaybackState VoiceNoteRows::state() const {
    return {m_player->currentId(), m_player->isPlaying(), m_player->position(), m_player->durations()};
}

std::optional<shared::ChatElement> VoiceNoteRows::element(const shared::ChatRow& row, bool mine) const {
    if (!row.mimeType.startsWith(QLatin1String("audio/"))) return std::nullopt;
    // The lambdas capture the player and not this object, so an element may outlive the
    // VoiceNoteRows that made it, but not the player.
    VoicePlayer* player = m_player;
    VoiceNoteControls controls;
    controls.toggle = [player](const QString& id, const QString& source) {
        common::detach(player->toggle(id, source), QStringLiteral("play a voice note"));
    };
    controls.seek = [player](const QString& id, const QString& source, double fraction) {
        common::detach(player->seek(id, source, fraction), QStringLiteral("seek a voice note"));
    };
    return VoiceMessageBubbleWidget::element(row, mine, state(), controls);
}

MicButtonWidget::MicButtonWidget(std::function<void()> onTap, qreal diameter, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setFixedSize(int(diameter), int(diameter));
    setCursor(Qt::PointingHandCursor);
}

void MicButtonWidget::paintEvent(QPaintEvent*) {
    using namespace voice_note_views_parts;
    QPainter p(this);
    paintCircleButton(p, QRectF(rect()), QStringLiteral("composer_mic.svg"), 0.46 * width());
}

// Acts on release within the square, so sliding off before letting go cancels the tap.
void MicButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

RecordingBarWidget::RecordingBarWidget(std::function<void()> onDiscard, QWidget* parent)
    : QWidget(parent), m_onDiscard(std::move(onDiscard)), m_blink(new QVariantAnimation(this)) {
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // 0.25 to 1 and back, for as long as the bar lives.
    m_blink->setStartValue(0.25);
    m_blink->setKeyValueAt(0.5, 1.0);
    m_blink->setEndValue(0.25);
    // The animation covers the way up and the way down, so each takes blinkMs.
    m_blink->setDuration(2 * blinkMs);
    m_blink->setLoopCount(-1);
    connect(m_blink, &QVariantAnimation::valueChanged, this, [this] { update(); });
    shared::motion::startLoop(*m_blink);
}

qreal RecordingBarWidget::dotOpacity() const { return m_blink->currentValue().toReal(); }

void RecordingBarWidget::setRecording(milliseconds elapsed, double level) {
    m_elapsed = elapsed;
    m_waveform.take(elapsed, level);
    update();
}

void RecordingBarWidget::paintEvent(QPaintEvent*) {
    using namespace voice_note_views_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF discard = discardRect();
    cards::paintIcon(p, QStringLiteral("composer_trash.svg"),
                     QRectF(discard.center() - QPointF(10.5, 10.5), QSizeF(21, 21)), shared::AppColors::danger.s1);
    const qreal mid = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(faded(shared::AppColors::danger.s1, dotOpacity()));
    p.drawEllipse(QRectF(44, mid - 5, 10, 10));
    p.setFont(timeFont(500, 15));
    p.setPen(cards::kDark);
    p.drawText(QRectF(62, 0, 40, height()), Qt::AlignVCenter | Qt::AlignLeft, timeText());
    // The dot ends at 54, the time runs from 62 to 102 and the waveform starts at 110, leaving 16
    // on the right: a bar 400 wide gives it 274.
    const QRectF wave(110, mid - 14, qMax<qreal>(10, width() - 110 - 16), 28);
    LiveWaveform::paint(p, wave, m_waveform.heights(), kDeepTeal);
}

void RecordingBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && discardRect().contains(event->position()) && m_onDiscard) m_onDiscard();
}

// The halo starts as wide as the button, so it stays hidden behind it until setLevel() widens it.
RecordingSendButtonWidget::RecordingSendButtonWidget(std::function<void()> onSend, qreal diameter, QWidget* parent)
    : QWidget(parent),
      m_onSend(std::move(onSend)),
      m_diameter(diameter),
      m_halo(diameter),
      m_haloAnimation(new QVariantAnimation(this)),
      m_pulse(new QVariantAnimation(this)) {
    setFixedSize(int(diameter), int(diameter));
    setCursor(Qt::PointingHandCursor);
    m_haloAnimation->setDuration(shared::motion::duration(haloMs));
    connect(m_haloAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_halo = v.toReal();
        update();
    });
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(pulseMs);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
    shared::motion::startLoop(*m_pulse);
}

// Each change starts from the width the halo has now, so a new level in mid-animation turns it
// without a jump. A button of 40 has a halo of 40 at level 0 and 58 at level 1.
void RecordingSendButtonWidget::setLevel(double level) {
    m_haloAnimation->stop();
    m_haloAnimation->setStartValue(m_halo);
    m_haloAnimation->setEndValue(m_diameter * (1 + 0.45 * std::clamp(level, 0.0, 1.0)));
    m_haloAnimation->start();
}

void RecordingSendButtonWidget::paintEvent(QPaintEvent*) {
    using namespace voice_note_views_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The outer circles spill over the button's square, as far as its parent lets them.
    p.setClipping(false);
    p.setPen(Qt::NoPen);
    p.setBrush(faded(kDeepTeal, 0.18));
    p.drawEllipse(centre, m_halo / 2, m_halo / 2);
    const qreal t = m_pulse->currentValue().toReal();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(faded(kDeepTeal, 0.35 * (1 - t)), 2));
    // Over a cycle the ring grows from the button's edge to 1.6 times its diameter while fading
    // out. For a button of 40, half way through, the radius is 26 and the alpha 0.175. The button
    // is painted last and covers the inner part of halo and ring.
    const qreal ring = m_diameter * (1 + 0.6 * t) / 2;
    p.drawEllipse(centre, ring, ring);
    paintCircleButton(p, QRectF(centre - QPointF(m_diameter / 2, m_diameter / 2), QSizeF(m_diameter, m_diameter)),
                      QStringLiteral("composer_send.svg"), 0.46 * m_diameter);
}

void RecordingSendButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onSend) m_onSend();
}

}  // namespace conversation
