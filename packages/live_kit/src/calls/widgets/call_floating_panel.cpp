/*
 * Keeps the active call on screen as a small card that can be dragged over the app, with one
 * participant's video on top and title, status and buttons below. CallPanelHost follows
 * ActiveCall::panel, lays its child over its full area and creates or deletes the
 * CallFloatingPanel above it. The panel listens to the controller and updates one part per change.
 * Positions are those of the card's corner, not of the widget, which is larger by the shadow. A
 * drag stores the corner in offset, from which relayout places this and later panels.
 */
#include "live_kit/calls/widgets/call_floating_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "calls/widgets/call_glyphs.h"
#include "common/detach.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/calls/widgets/call_transcribing_indicator.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"

namespace live_kit {

namespace {

const QRgb kLobbyAccent = shared::AppColors::secondary.s2.rgba();
constexpr QRgb kPanelEndRed = 0xFFEF4444;
constexpr QRgb kDarkButton = 0xFF2A2F36;
constexpr qreal kRadius = 16;
constexpr int kButton = 36;

// The card's soft shadow, drawn once: rings of growing size and falling
// strength around the card's shape.
QPixmap cardShadow() {
    const int w = CallFloatingPanel::kWidth + 2 * CallFloatingPanel::kShadow;
    const int h = CallFloatingPanel::kHeight + 2 * CallFloatingPanel::kShadow;
    // Twice the pixels with a ratio of 2, so the shadow stays sharp on dense screens; the painter
    // below still works in logical units.
    QPixmap shadow(w * 2, h * 2);
    shadow.setDevicePixelRatio(2);
    shadow.fill(Qt::transparent);
    QPainter p(&shadow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF card(CallFloatingPanel::kShadow, CallFloatingPanel::kShadow + 4, CallFloatingPanel::kWidth,
                      CallFloatingPanel::kHeight);
    // Goes from the widest ring to the narrowest. The rings overlap, so their faint alphas add up
    // towards the card. The outermost has strength 0 and alpha 1; halfway in, 0.5 squared times 10
    // is 2.5, cut to 2, plus 1 gives 3.
    for (int i = CallFloatingPanel::kShadow; i > 0; --i) {
        const qreal strength = (1.0 - qreal(i) / CallFloatingPanel::kShadow);
        p.setBrush(QColor(0, 0, 0, int(10 * strength * strength) + 1));
        p.drawRoundedRect(card.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
    }
    return shadow;
}

// The rounded lobby chip in the accent colour.
class LobbyChip : public QWidget {
public:
    explicit LobbyChip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("panelLobbyChip"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 10, 4);
        row->setSpacing(6);
        auto* door = new QLabel(this);
        door->setPixmap(callGlyph(CallGlyph::DoorOpen, Qt::white, 14));
        row->addWidget(door);
        text = new QLabel(this);
        text->setObjectName(QStringLiteral("panelLobbyText"));
        shared::TextStyles::medium.style(Qt::white, 12).applyTo(text);
        row->addWidget(text);
    }
    QLabel* text = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kLobbyAccent));
        // A radius of half the height makes the ends full half circles whatever the length of the
        // text.
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }
};

// The video area's black with its top corners rounded.
class VideoArea : public QWidget {
public:
    explicit VideoArea(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("panelVideo")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Fills the plain rectangle; the round corners come from the mask that build sets on the
        // card around it.
        p.fillRect(rect(), Qt::black);
    }
};

}  // namespace

CallFloatingPanel::CallFloatingPanel(std::shared_ptr<ActiveCall> call, QWidget* host)
    : QWidget(host), m_call(std::move(call)), m_controller(m_call ? m_call->controller() : nullptr) {
    setObjectName(QStringLiteral("callFloatingPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::SizeAllCursor);
    resize(kWidth + 2 * kShadow, kHeight + 2 * kShadow);
    // The shadow depends only on constants, so it is painted once here and paintEvent merely
    // copies it.
    m_shadow = cardShadow();
    m_move.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { moveCardTo(value.toPoint()); });
    build();
    // Needs the finished parts from build. The first placing is not animated, so the card appears
    // at its place instead of sliding in.
    relayout(false);
}

CallFloatingPanel::~CallFloatingPanel() = default;

namespace {
// The corner the service locator's wiring keeps for its panels.
struct KeptCorner {
    // Empty until the first drag, which relayout reads as the bottom right corner.
    std::optional<QPoint> corner;
};
}  // namespace

// Returned by reference so that a drag can write through it. The value lives outside the panel,
// and a panel made for another call opens where the last one was left.
std::optional<QPoint>& CallFloatingPanel::offset() { return common::wiringState<KeptCorner>()->corner; }

QPoint CallFloatingPanel::clamp(QPoint corner, QSize area) {
    // The upper bound never falls below the margin, because std::clamp requires its low bound not
    // to exceed the high one. In an area too small for the card both bounds equal kMargin: the
    // card stays at the top left margin and runs out on the right or at the bottom.
    const int maxX = std::max(area.width() - kWidth - kMargin, kMargin);
    const int maxY = std::max(area.height() - kHeight - kMargin, kMargin);
    return {std::clamp(corner.x(), kMargin, maxX), std::clamp(corner.y(), kMargin, maxY)};
}

// The widget begins kShadow before the card on both axes; moveCardTo does the reverse step.
QPoint CallFloatingPanel::corner() const { return pos() + QPoint(kShadow, kShadow); }

void CallFloatingPanel::relayout(bool animate) {
    const QSize area = parentWidget() ? parentWidget()->size() : QSize();
    // The wish is clamped but not written back to offset, so a card pushed in by a small window
    // returns to its chosen place when the window grows again.
    const QPoint wanted = offset().value_or(QPoint(area.width() - kWidth - kMargin, area.height() - kHeight - kMargin));
    const QPoint target = clamp(wanted, area);
    // While the user drags, the card must follow the pointer without an animation competing for
    // its position.
    if (animate && !m_dragging && isVisible())
        animateTo(target);
    else
        moveCardTo(target);
    // Set after animateTo, which compares the new target with the previous one; set earlier, a
    // running animation would take any new target for its own and go on to the old place.
    m_target = target;
}

void CallFloatingPanel::moveCardTo(QPoint corner) { move(corner - QPoint(kShadow, kShadow)); }

void CallFloatingPanel::animateTo(QPoint target) {
    // Resizing a window calls this many times. An animation already on its way to the same target
    // goes on instead of starting its easing over.
    if (target == m_target && m_move.state() == QAbstractAnimation::Running) return;
    m_move.stop();
    if (target == corner()) return;
    m_move.setDuration(shared::motion::duration(kMoveMs));
    // Starts from where the card is now, so a change of target midway causes no jump.
    m_move.setStartValue(corner());
    m_move.setEndValue(target);
    m_move.start();
}

void CallFloatingPanel::build() {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("panelCard"));
    card->setGeometry(kShadow, kShadow, kWidth, kHeight);
    // The video keeps to the card's rounded corners.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kWidth, kHeight), kRadius, kRadius);
    // The mask clips the card and its children, so the video tile cannot paint over the corners.
    // It has hard pixel edges, as a region knows no half transparency.
    card->setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    m_video = new VideoArea(card);
    m_video->setGeometry(0, 0, kWidth, kVideoHeight);
    m_video->setCursor(Qt::PointingHandCursor);
    // The filter sits on the video, the chip, the footer, its texts and the participant tile, so a
    // drag can begin on any of them. The panel's round buttons do not get it and keep their
    // clicks.
    m_video->installEventFilter(this);

    m_chip = new LobbyChip(m_video);
    // m_chip is held as a plain widget; the cast reaches the label, whose text showLobby changes.
    m_chipText = static_cast<LobbyChip*>(m_chip)->text;
    m_chip->installEventFilter(this);
    m_chip->hide();

    // Asked by the indicator for the voice level; without a controller the level is 0.
    auto level = [controller = m_controller] { return controller ? controller->voiceLevel() : 0.0; };
    m_indicator = new CallTranscribingIndicator(11, level, m_video);
    m_indicator->setObjectName(QStringLiteral("panelTranscribing"));
    m_indicator->hide();

    auto* footer = new QWidget(card);
    footer->setObjectName(QStringLiteral("panelFooter"));
    footer->setGeometry(0, kVideoHeight, kWidth, kFooterHeight);
    footer->installEventFilter(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 0, 12, 0);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    m_title = new QLabel(footer);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    shared::TextStyles::bold.style(Qt::white, 14).applyTo(m_title);
    // Lets the layout make the title narrower than its text, so that a long title cannot push the
    // buttons out of the footer.
    m_title->setMinimumWidth(1);
    m_title->installEventFilter(this);
    texts->addWidget(m_title);
    if (m_controller) {
        m_status = new CallStatusText(*m_controller, 12, footer);
        m_status->setObjectName(QStringLiteral("panelStatus"));
        m_status->installEventFilter(this);
        texts->addWidget(m_status);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);

    // The footer's round buttons, 36 across, on the dark card.
    const auto button = [footer, row](QIcon icon, std::function<void()> onTap, QRgb fill, const char* name) {
        auto* made = new RoomRoundButton({.icon = std::move(icon),
                                          .onTap = std::move(onTap),
                                          .diameter = kButton,
                                          .fill = QColor::fromRgba(fill),
                                          .iconColor = QColor(Qt::white),
                                          .darkBackground = true},
                                         footer);
        made->setObjectName(QString::fromLatin1(name));
        made->setFixedSize(kButton, kButton);
        row->addWidget(made);
        return made;
    };
    // As in the control row, companion leaves out the microphone button; m_mic then stays null and
    // showMicrophone returns early.
    if (m_controller && !m_controller->companion) {
        m_mic = button(
            lucideIconOf(LucideIcon::mic),
            [controller = m_controller] {
                if (controller)
                    common::detach(controller->toggleMicrophone(), QStringLiteral("Call: microphone switch"));
            },
            kDarkButton, "panelMicrophone");
    }
    m_expand = button(
        callGlyphIcon(CallGlyph::OpenInFull), [] { CallsAppRouter::openActiveCall(); }, kDarkButton, "panelExpand");
    // The button holds the call weakly: its handler does not prolong the call's life, and a tap
    // after the call is gone does nothing.
    std::weak_ptr<ActiveCall> weak = m_call;
    m_end = button(
        callGlyphIcon(CallGlyph::PhoneDown),
        [weak] {
            if (const auto call = weak.lock()) call->end();
        },
        kPanelEndRed, "panelEnd");

    const QString title = m_call ? m_call->title() : QString();
    // The title is cut once to 170 pixels with an ellipsis, and the tooltip keeps it in full.
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, 170));
    m_title->setToolTip(title);

    // Without a controller there is nothing to follow: the chip and the indicator stay hidden and
    // the video area stays black.
    if (!m_controller) return;
    m_watches.push_back(m_controller->participants.listen([this](const auto&) { showParticipants(); }, this));
    m_watches.push_back(m_controller->micEnabled.listen([this](const bool&) { showMicrophone(); }, this));
    m_watches.push_back(m_controller->lobbyGuests.listen([this](const auto&) { showLobby(); }, this));
    m_watches.push_back(m_controller->transcribing.listen([this](const bool&) { showTranscribing(); }, this));
    // The chip's text holds a translated count, so it has to be written again on a new language as
    // well as on a new number of guests.
    shared::onLanguage(this, [this] { showLobby(); });
    showParticipants();
    showMicrophone();
    showTranscribing();
}

void CallFloatingPanel::showParticipants() {
    const QList<RoomParticipant> people = m_controller ? m_controller->participants.value() : QList<RoomParticipant>();
    if (people.isEmpty()) {
        delete m_tile;
        m_tile = nullptr;
        // Forgetting the sid along with the tile makes the next participant get a new tile.
        m_shownSid.reset();
        return;
    }
    // The first remote participant, else yourself.
    const RoomParticipant& shown = people.size() >= 2 ? people.at(1) : people.at(0);
    const QString name = shown.isLocal ? shared::tr(QStringLiteral("call_you")) : m_controller->nameOf(shown);
    // The same participant keeps the tile and only its data changes, so an update to the list does
    // not tear down the running picture.
    if (m_tile && m_shownSid == shown.sid) {
        m_tile->setParticipant(shown);
        return;
    }
    delete m_tile;
    m_tile = new CallParticipantTile({.participant = shown, .displayName = name, .compact = true, .edgeToEdge = true},
                                     m_video);
    m_tile->setObjectName(QStringLiteral("panelTile"));
    m_tile->setGeometry(m_video->rect());
    m_tile->installEventFilter(this);
    // A child added to a widget that is already visible stays hidden until it is shown explicitly.
    m_tile->show();
    m_shownSid = shown.sid;
    // A new child lies on top of its siblings, so the chip and the indicator must be lifted above
    // the tile again.
    m_chip->raise();
    m_indicator->raise();
}

void CallFloatingPanel::showMicrophone() {
    if (!m_mic || !m_controller) return;
    const bool on = m_controller->micEnabled.value();
    // Off is the highlighted state: a white circle with a black crossed microphone.
    m_mic->setIcon(lucideIconOf(on ? LucideIcon::mic : LucideIcon::micOff, on ? Qt::white : Qt::black));
    m_mic->setColors(on ? QColor::fromRgba(kDarkButton) : QColor(Qt::white),
                     on ? QColor(Qt::white) : QColor(Qt::black));
    m_mic->setHighlighted(!on);
}

void CallFloatingPanel::showLobby() {
    const int waiting = m_controller ? int(m_controller->lobbyGuests.value().size()) : 0;
    m_chip->setVisible(waiting > 0);
    if (waiting == 0) return;
    m_chipText->setText(shared::trCount(QStringLiteral("call_lobby_waiting"), waiting));
    // The chip is in no layout, so it has to be sized to its new text by hand. This comes after
    // setText, since the number and its wording change the width.
    m_chip->adjustSize();
    m_chip->move(10, 10);
    m_chip->raise();
}

void CallFloatingPanel::showTranscribing() {
    const bool on = m_controller && m_controller->transcribing.value();
    m_indicator->setVisible(on);
    if (!on) return;
    m_indicator->adjustSize();
    // Keeps 10 from the right edge of the video, as the chip does from the left. The width must be
    // final by now, hence adjustSize before it: an indicator 40 wide starts at kWidth - 50.
    m_indicator->move(kWidth - m_indicator->width() - 10, 10);
    m_indicator->raise();
}

bool CallFloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton) return false;
            m_pressed = true;
            // Global coordinates, because the widget under the pointer moves along with the card
            // and local ones would shift with it.
            m_pressAt = e->globalPosition().toPoint();
            // The drag is measured from the target, the place where the card rests or towards
            // which it is moving.
            m_pressCorner = m_target;
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!m_pressed) return false;
            const QPoint delta = e->globalPosition().toPoint() - m_pressAt;
            // A small tremble is still a tap: with a drag distance of 10, a shift of (3, 4) has
            // length 7 and moves nothing. Once the drag has begun the test is skipped, so the card
            // can also be brought back close to its start.
            if (!m_dragging && delta.manhattanLength() < QApplication::startDragDistance()) return true;
            if (!m_dragging) {
                m_dragging = true;
                // A running animation would go on setting its own positions against the pointer.
                m_move.stop();
            }
            const QSize area = parentWidget() ? parentWidget()->size() : QSize();
            const QPoint next = clamp(m_pressCorner + delta, area);
            // The clamped corner is stored at each step, so nothing is left to save on release.
            offset() = next;
            m_target = next;
            moveCardTo(next);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton || !m_pressed) return false;
            m_pressed = false;
            // Reads and clears the mark in one step, so the next press begins as a tap again.
            const bool wasDrag = std::exchange(m_dragging, false);
            // A tap on the video or the lobby chip goes back to the call.
            auto* widget = qobject_cast<QWidget*>(watched);
            // The tile and the chip are children of m_video and count as the video; a tap on the
            // footer or its texts opens nothing.
            if (!wasDrag && widget && (widget == m_video || m_video->isAncestorOf(widget)))
                CallsAppRouter::openActiveCall();
            return true;
        }
        default: return false;
    }
}

void CallFloatingPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, m_shadow);
    QPainterPath card;
    card.addRoundedRect(QRectF(kShadow, kShadow, kWidth, kHeight), kRadius, kRadius);
    // The black below the card's widgets, in the same rounded shape as their mask. The footer
    // paints no ground of its own, so this is what shows behind it.
    p.fillPath(card, Qt::black);
}

// ---- CallPanelHost ----

CallPanelHost::CallPanelHost(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child) {
    setObjectName(QStringLiteral("callPanelHost"));
    if (m_child) m_child->setParent(this);
    m_watch = ActiveCall::panel().listen([this](const std::shared_ptr<ActiveCall>& call) { showCall(call); }, this);
    // Takes up a call that was already active before this host was made. showCall ignores a call
    // whose panel exists, so a repeated report creates no second panel.
    showCall(ActiveCall::panel().value());
}

void CallPanelHost::showCall(const std::shared_ptr<ActiveCall>& call) {
    // The same call keeps its panel; another call gets a new one.
    if (m_panel && m_panel->call() == call) return;
    // Deleted at once and not later, so two panels never overlap. Without a panel the pointer is
    // null and the delete does nothing.
    delete m_panel.data();
    m_panel = nullptr;
    if (!call) return;
    m_panel = new CallFloatingPanel(call, this);
    // The host may already be on screen, where a new child stays hidden until shown; raise then
    // keeps it above m_child.
    m_panel->show();
    m_panel->raise();
}

void CallPanelHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child) m_child->setGeometry(rect());
    // The child gets the new area at once, while the card slides to the place that relayout works
    // out for the new size.
    if (m_panel) m_panel->relayout(true);
}

}  // namespace live_kit
