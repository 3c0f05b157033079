/*
 * Paints and lays out the widgets of an agent room: the agent's circle, the call buttons and the
 * chat with its composer. The views here listen to the session's changes and answer with
 * refresh(), which reads the present state again instead of applying a difference; each
 * constructor ends with one refresh(), so the first paint already fits. Taps start detached
 * coroutines on the controller and change nothing in the views themselves, which follow once the
 * session or hasText reports back. Bubbles are measured in relayout() and painted from the stored
 * rectangles, so both steps must agree on font and paddings.
 */
#include "ai_agent/room_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "live_kit/ai_agent/ai_agent_live_kit_controller.h"
#include "live_kit/ai_agent/room_page.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace live_kit {

using shared::AppColors;

namespace {

// The halo leaves a ring of (200 - 156) / 2 = 22 around the white circle.
constexpr int kHalo = 200;
constexpr int kCircle = 156;
constexpr int kBarCount = 5;
constexpr qreal kBarWidth = 12;
constexpr qreal kBarSpacing = 6;
constexpr qreal kBarMin = 12;
// At full level the middle bar reaches 72, while the outer ones stop at 12 + 60 * 0.55 = 45.
constexpr qreal kBarMax = 72;
// Keeps resting bars faintly visible: at height 12 the height alone would give an opacity of 0.
constexpr qreal kMinBarOpacity = 0.2;
// The middle bands move most.
constexpr qreal kBands[kBarCount] = {0.55, 0.8, 1.0, 0.8, 0.55};
constexpr int kBubbleGap = 8;
constexpr int kBubblePadX = 14;
constexpr int kBubblePadY = 10;
constexpr QRgb kUserTeal = 0xFF0D9488;

// The composer's send button: a 36 circle with the send arrow in white.
class SendCircle : public QWidget {
public:
    explicit SendCircle(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(36, 36); }
    void setFill(const QColor& fill) {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawEllipse(rect());
        // The 18 wide icon starts at (36 - 18) / 2 = 9, which ties these numbers to the fixed size
        // of 36.
        shared::AppIcons::composerSend({.color = QColor(Qt::white), .width = 18}).paint(p, QRectF(9, 9, 18, 18));
    }

private:
    QColor m_fill;
};

}  // namespace

// Pixels rather than points, so text measured for the bubbles does not vary with the screen's DPI
// setting.
QFont roomFont(int size, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// ---- the agent ----

RoomAgentView::RoomAgentView(IAgentSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("agent"));
    // circle() asks the pill for its size, so m_status has to exist before the first refresh().
    m_status = new RoomAgentStatus(session, this);
    // The three lists hold kBarCount entries from here on; the animation and paintEvent() index
    // them without a check.
    for (int i = 0; i < kBarCount; ++i) m_bars << kBarMin;
    m_barsFrom = m_bars;
    m_barsTo = m_bars;
    m_animation.setDuration(shared::motion::duration(500));
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    // Blends from m_barsFrom to m_barsTo: a bar going from 12 to 60 stands at 36 when t is 0.5.
    QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        for (int i = 0; i < kBarCount; ++i) m_bars[i] = m_barsFrom[i] + (m_barsTo[i] - m_barsFrom[i]) * t;
        update();
    });
    m_changes = session.changes().listen([this](const int&) { refresh(); }, this);
    refresh();
}

// Centres the halo, a gap of 24 and the pill as one block. With a pill 36 high in a view 600 high,
// the block is 260 and starts at 170. A view too short for the block starts at 0, so the overflow
// falls at the bottom and not above the top edge.
QRectF RoomAgentView::circle() const {
    const qreal total = kHalo + 24 + m_status->sizeHint().height();
    const qreal top = std::max<qreal>(0, (height() - total) / 2);
    return QRectF((width() - kHalo) / 2.0, top, kHalo, kHalo);
}

void RoomAgentView::resizeEvent(QResizeEvent*) {
    const QRectF halo = circle();
    const QSize pill = m_status->sizeHint();
    m_status->setGeometry(int((width() - pill.width()) / 2), int(halo.bottom() + 24), pill.width(), pill.height());
}

// Picks what the circle shows, video or bars, and starts the bars towards the new audio level. It
// runs on each session change, so the steps below do their work only when their own input differs.
void RoomAgentView::refresh() {
    const auto agent = agentParticipant(m_session.room().participants());
    // The track: the first video, else the agent's audio (bars), else none.
    std::shared_ptr<IVideoTrack> video;
    QString sid;
    if (agent) {
        // A publication whose track is still null is passed over, so a later one that has its
        // track can be chosen.
        for (const auto& publication : agent->videoPublications) {
            if (publication.track) {
                video = publication.track;
                sid = publication.sid;
                break;
            }
        }
    }
    // Compared by sid, so a change that leaves the video alone keeps the frame and its
    // subscription. An empty sid means no video.
    if (sid != m_trackSid) {
        m_trackSid = sid;
        m_frames.cancel();
        // Takes the track's current frame at once instead of waiting for the next one. Without a
        // video the frame becomes null, which sends paintEvent() and showsVideo() back to the
        // bars.
        m_frame = video ? video->frame() : QImage();
        if (video) {
            m_frames = video->frames().listen(
                [this](const QImage& frame) {
                    m_frame = frame;
                    update();
                },
                this);
        }
    }
    // A muted microphone counts as no audio, whatever level is still reported.
    m_hasAudio = agent && agent->hasMicrophone && !agent->microphoneMuted;
    // The gain of 1.6 makes normal speech move the bars well: 0.5 becomes 0.8, and from 0.625
    // upwards the level is full.
    const qreal level = m_hasAudio ? std::clamp(agent->audioLevel * 1.6, 0.0, 1.0) : 0.0;
    QList<qreal> target;
    // At level 0.8 the targets are 38.4, 50.4, 60, 50.4 and 38.4; at level 0 all are 12.
    for (int i = 0; i < kBarCount; ++i) target << kBarMin + (kBarMax - kBarMin) * level * kBands[i];
    // The run starts from the heights now on screen, so a target that changes halfway causes no
    // jump. An equal target leaves a running animation alone, which would otherwise start over on
    // unrelated changes.
    if (target != m_barsTo) {
        m_barsFrom = m_bars;
        m_barsTo = target;
        m_animation.stop();
        m_animation.start();
    }
    // The pill's size hint may have changed with the session, and the halo's position depends on
    // it too. The handler ignores its event, so null is fine here.
    resizeEvent(nullptr);
    update();
}

void RoomAgentView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF halo = circle();
    QColor haloColor = AppColors::secondary.s2;
    haloColor.setAlphaF(0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(haloColor);
    p.drawEllipse(halo);
    const QRectF inner(halo.center().x() - kCircle / 2.0, halo.center().y() - kCircle / 2.0, kCircle, kCircle);
    // A soft shadow under the white circle.
    for (int i = 6; i > 0; --i) {
        // Six nearly clear circles overlap, each one pixel smaller than the last and all 3 lower
        // than the white one, so the shadow is densest close to the edge.
        p.setBrush(QColor(15, 23, 42, 4));
        p.drawEllipse(inner.adjusted(-i, -i + 3, i, i + 3));
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(AppColors::border.s2, 1));
    p.drawEllipse(inner);
    QPainterPath clip;
    clip.addEllipse(inner);
    // Set after the border is drawn, so from here on both the video and the bars are cut to the
    // circle.
    p.setClipPath(clip);
    if (!m_frame.isNull()) {
        // Fills the circle and crops the rest: a 640 x 480 frame becomes 208 x 156, losing 26 on
        // the left and on the right.
        const QSizeF scaled = QSizeF(m_frame.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(inner.center().x() - scaled.width() / 2, inner.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawImage(target, m_frame);
        return;
    }
    // 5 * 12 + 4 * 6 = 84, so the first bar starts 42 left of the centre.
    const qreal total = kBarCount * kBarWidth + (kBarCount - 1) * kBarSpacing;
    qreal x = inner.center().x() - total / 2;
    for (int i = 0; i < kBarCount; ++i) {
        const qreal h = m_bars[i];
        QColor bar = AppColors::secondary.s2;
        // Opacity follows height: 60 gives (60 - 12) / 60 = 0.8. While the last heights sink after
        // a mute, m_hasAudio is already false and the bars are faint at once.
        bar.setAlphaF(m_hasAudio ? std::max(kMinBarOpacity, (h - kBarMin) / (kBarMax - kBarMin)) : kMinBarOpacity);
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(x, inner.center().y() - h / 2, kBarWidth, h), kBarWidth / 2, kBarWidth / 2);
        x += kBarWidth + kBarSpacing;
    }
}

// ---- controls ----

RoomControls::RoomControls(AiAgentLiveKitController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("roomControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 20);
    row->setSpacing(16);
    RoomRoundButtonArgs microphone;
    microphone.diameter = 56;
    microphone.icon = lucideIconOf(LucideIcon::mic, AppColors::foreground.s2);
    microphone.iconColor = AppColors::foreground.s2;
    // The tap leaves the icon alone; it changes when the session reports the new microphone state
    // to refresh().
    microphone.onTap = [this] {
        common::detach(m_controller.toggleMicrophone(), QStringLiteral("LiveKit: microphone"));
    };
    m_microphone = new RoomRoundButton(microphone, this);
    m_microphone->setObjectName(QStringLiteral("roomMicrophone"));
    RoomRoundButtonArgs end;
    end.diameter = 64;
    end.fill = AppColors::danger.s1;
    end.iconColor = QColor(Qt::white);
    end.icon = callEndIcon();
    end.onTap = [this] { common::detach(m_controller.disconnect(), QStringLiteral("LiveKit: hang up")); };
    m_hangUp = new RoomRoundButton(end, this);
    m_hangUp->setObjectName(QStringLiteral("roomHangUp"));
    row->addStretch(1);
    row->addWidget(m_microphone);
    row->addWidget(m_hangUp);
    row->addStretch(1);
    m_changes = controller.session().changes().listen([this](const int&) { refresh(); }, this);
    refresh();
}

// The icon stays white in both states; a closed microphone is told by the crossed icon and the
// highlight.
void RoomControls::refresh() {
    const bool open = m_controller.session().room().microphoneEnabled();
    m_microphone->setIcon(lucideIconOf(open ? LucideIcon::mic : LucideIcon::micOff, Qt::white));
    m_microphone->setHighlighted(!open);
}

// ---- transcript ----

RoomTranscriptList::RoomTranscriptList(IAgentSession& session, QWidget* parent)
    : QAbstractScrollArea(parent), m_session(session) {
    setObjectName(QStringLiteral("roomTranscriptList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_scroll.setDuration(shared::motion::duration(200));
    m_scroll.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&m_scroll, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    m_changes = session.changes().listen([this](const int&) { refresh(); }, this);
    refresh();
}

// Takes over the session's messages, trimmed and without blank ones, and lays them out again if
// anything differs. A message whose text grows keeps the scroll position; a changed number of
// bubbles scrolls to the end.
void RoomTranscriptList::refresh() {
    QList<AgentMessage> shown;
    for (auto message : m_session.messages()) {
        message.text = message.text.trimmed();
        if (!message.text.isEmpty()) shown << message;
    }
    const bool countChanged = shown.size() != m_shown.size();
    if (shown == m_shown) return;
    m_shown = shown;
    // Has to come before the scroll below, because it sets the scroll bar's new maximum.
    relayout();
    if (countChanged) {
        // Stopped first, so two messages in quick succession continue from the present position
        // instead of running against the old target.
        m_scroll.stop();
        m_scroll.setStartValue(verticalScrollBar()->value());
        m_scroll.setEndValue(verticalScrollBar()->maximum());
        m_scroll.start();
    }
}

// Measures the wrapped text for a bubble of at most three quarters of the width: 400 gives 300 -
// 28 = 272. The floor of 40 keeps very narrow views from a zero or negative width, and the large
// height puts no limit on the lines.
QRect RoomTranscriptList::textRect(const AgentMessage& message, int width) const {
    const int maxText = int(width * 0.75) - 2 * kBubblePadX;
    const QFontMetrics metrics(roomFont(15));
    return metrics.boundingRect(QRect(0, 0, std::max(maxText, 40), 100000), Qt::TextWordWrap, message.text);
}

// Rebuilds m_rects, one entry for each entry of m_shown in the same order. It must run after each
// change of m_shown or of the width, as paintEvent() indexes both lists together.
void RoomTranscriptList::relayout() {
    const int width = viewport()->width();
    m_rects.clear();
    int y = 12;
    for (const auto& message : m_shown) {
        const QRect text = textRect(message, width);
        // The extra 2 makes up for the half pixel paintEvent() takes off on each side: text 100
        // wide gives a box of 129 and 101 for the text. Without it the last word could wrap onto a
        // line that was not measured.
        const int w = text.width() + 2 * kBubblePadX + 2;
        const int h = text.height() + 2 * kBubblePadY;
        // The user's bubbles end 16 from the right edge, the others begin 16 from the left.
        const int x = message.isUser() ? width - 16 - w : 16;
        m_rects << QRect(x, y, w, h);
        y += h + kBubbleGap;
    }
    // y already includes the gap after the last bubble, so 8 + 4 leaves the same 12 below as above
    // the first one.
    m_contentHeight = y + 4;
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

// m_rects is in content coordinates, so the scroll offset comes off. An index outside the list
// yields an empty rectangle, not a crash.
QRect RoomTranscriptList::bubbleRect(int index) const {
    return m_rects.value(index).translated(0, -verticalScrollBar()->value());
}

void RoomTranscriptList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Read before relayout(), which may raise the maximum: a list at 500 of 500 that grows to 640
    // would no longer count as being at its end and would stop following the newest message.
    const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    relayout();
    if (atEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void RoomTranscriptList::mousePressEvent(QMouseEvent* event) {
    // A press on the list takes the focus from whichever widget of the window holds it, such as
    // the composer's input.
    if (auto* focused = window()->focusWidget()) focused->clearFocus();
    QAbstractScrollArea::mousePressEvent(event);
}

void RoomTranscriptList::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(roomFont(15));
    const int offset = verticalScrollBar()->value();
    const int bottom = offset + viewport()->height();
    for (int i = 0; i < m_shown.size(); ++i) {
        const QRect r = m_rects[i];
        if (r.bottom() < offset || r.top() > bottom) continue;  // only what shows is painted
        // The half pixel inset puts the 1 wide outline on whole pixels and inside the bubble's
        // rectangle.
        const QRectF box = QRectF(r.translated(0, -offset)).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool user = m_shown[i].isUser();
        // Rounded 16, but 4 at the speaker's bottom corner.
        QPainterPath path;
        const qreal big = 16, small = 4;
        const qreal bl = user ? big : small, br = user ? small : big;
        path.moveTo(box.left() + big, box.top());
        path.lineTo(box.right() - big, box.top());
        path.quadTo(box.right(), box.top(), box.right(), box.top() + big);
        path.lineTo(box.right(), box.bottom() - br);
        path.quadTo(box.right(), box.bottom(), box.right() - br, box.bottom());
        path.lineTo(box.left() + bl, box.bottom());
        path.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - bl);
        path.lineTo(box.left(), box.top() + big);
        path.quadTo(box.left(), box.top(), box.left() + big, box.top());
        if (user) {
            QColor tint = QColor::fromRgba(kUserTeal);
            // Replaces the opaque alpha of kUserTeal, so the user's bubble is only a light tint
            // and needs no outline.
            tint.setAlphaF(0.10);
            p.fillPath(path, tint);
        } else {
            p.fillPath(path, Qt::white);
            p.setPen(QPen(AppColors::border.s1, 1));
            p.drawPath(path);
        }
        // Set for each bubble, since the outline above leaves the border colour in the pen.
        p.setPen(AppColors::foreground.s1);
        p.drawText(box.adjusted(kBubblePadX, kBubblePadY, -kBubblePadX, -kBubblePadY), Qt::TextWordWrap,
                   m_shown[i].text);
    }
}

RoomTranscript::RoomTranscript(AiAgentLiveKitController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("transcript"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Built before the first refresh(), which reads the list's shown() to choose between the list
    // and the empty view.
    m_list = new RoomTranscriptList(controller.session(), this);
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("roomTranscriptEmpty"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->addStretch(1);
    auto* status = new RoomAgentStatus(controller.session(), m_empty);
    empty->addWidget(status, 0, Qt::AlignHCenter);
    empty->addSpacing(14);
    auto* hint = new QLabel(m_empty);
    hint->setObjectName(QStringLiteral("roomTranscriptEmptyText"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(roomFont(14));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::foreground.s4.name()));
    shared::onLanguage(hint, [hint] { hint->setText(shared::tr(QStringLiteral("room_transcript_empty"))); });
    empty->addWidget(hint);
    empty->addStretch(1);
    // Both get the same stretch, and refresh() shows one of them at a time, so that one fills the
    // space above the composer.
    column->addWidget(m_list, 1);
    column->addWidget(m_empty, 1);

    // The composer: a rounded field with the input and the send button.
    auto* composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("roomComposer"));
    composer->setAttribute(Qt::WA_StyledBackground);
    composer->setStyleSheet(QStringLiteral("#roomComposer { background: white; border: 1px solid %1; "
                                           "border-radius: 24px; }")
                                .arg(AppColors::border.s1.name()));
    auto* row = new QHBoxLayout(composer);
    row->setContentsMargins(16, 6, 6, 6);
    row->setSpacing(8);
    m_input = new QPlainTextEdit(composer);
    m_input->setObjectName(QStringLiteral("roomInput"));
    // The widget edits the controller's document and does not become its owner. This has to come
    // before the connect below, which takes whatever document the input then has.
    m_input->setDocument(controller.textController());
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setFont(roomFont(15));
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_input->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    shared::onLanguage(m_input, [this] { m_input->setPlaceholderText(shared::tr(QStringLiteral("type_a_message"))); });
    const int line = QFontMetrics(m_input->font()).lineSpacing();
    // Blocks are paragraphs, so lines wrapped by the width do not count. With a line spacing of
    // 18, five paragraphs give 3 * 18 + 12 = 66, and the input scrolls beyond that.
    const auto fit = [this, line] {
        const int lines = std::clamp(int(m_input->document()->blockCount()), 1, 3);
        m_input->setFixedHeight(lines * line + 12);
    };
    // m_input is the context, so the connection ends with the widget even if the document lives
    // on.
    QObject::connect(m_input->document(), &QTextDocument::contentsChanged, m_input, fit);
    fit();
    auto* send = new shared::BouncingWidget(new SendCircle, [this] {
        // Asked at the moment of the tap, so an empty draft is not sent.
        if (m_controller.hasText.value()) common::detach(m_controller.sendMessage(), QStringLiteral("LiveKit: send"));
    });
    send->setObjectName(QStringLiteral("roomSend"));
    send->setFixedSize(36, 36);
    m_send = send;
    row->addWidget(m_input, 1);
    row->addWidget(send, 0, Qt::AlignBottom);
    auto* composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(16, 8, 16, 8);
    composerRow->addWidget(composer);
    column->addLayout(composerRow);

    // Generic, because the two streams carry different value types.
    const auto again = [this](const auto&) { refresh(); };
    m_watches.push_back(controller.hasText.listen(again, this));
    m_watches.push_back(controller.session().changes().listen(again, this));
    refresh();
}

void RoomTranscript::refresh() {
    const bool empty = m_list->shown().isEmpty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    // m_send is kept as a plain widget; both casts here rely on the constructor having put a
    // SendCircle inside a BouncingWidget.
    auto* send = static_cast<shared::BouncingWidget*>(m_send);
    send->setPressEnabled(m_controller.hasText.value());
    static_cast<SendCircle*>(send->child())
        ->setFill(m_controller.hasText.value() ? AppColors::secondary.s2 : AppColors::foreground.s5);
}

}  // namespace live_kit
