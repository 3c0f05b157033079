/*
 * Shows one participant of a call: a shared screen if there is one, else the camera, else an
 * initials badge. setParticipant stores new state and apply derives everything from it: the track
 * listened to, the frame style, the visible children and whether the tile takes pointer input.
 * Frames do not travel through the listener; it only asks for a repaint, and paintEvent fetches
 * the current image from the track. Size changes, showing, hiding and destruction report the
 * painted size of the shown track through reportPainted, with an empty size when it is no longer
 * painted.
 */
#include "live_kit/calls/widgets/call_participant_tile.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "calls/widgets/call_glyphs.h"
#include "calls/widgets/video_painting.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace live_kit {

namespace {

constexpr QRgb kTileFill = 0xFF1B2430;
const QRgb kSpeakingTeal = shared::AppColors::secondary.s2.rgba();

// Alpha is blended like the other channels. Qt::transparent is black with alpha 0, so halfway to
// an opaque colour the channels and the alpha are both at half.
QColor mixColors(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Muted publications are passed over, so a participant with a muted camera is treated as having no
// camera track.
std::shared_ptr<IVideoTrack> firstTrack(const RoomParticipant& participant, VideoSource source) {
    for (const auto& publication : participant.videoPublications)
        if (publication.source == source && !publication.muted) return publication.track;
    return nullptr;
}

// The name at the bottom of a tile, after a muted microphone when it is.
class TileNameLabel : public QWidget {
public:
    explicit TileNameLabel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("tileNameLabel"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = this->font();
        font.setPixelSize(14);
        font.setWeight(QFont::DemiBold);
        setFont(font);
    }
    // The muted state is also set as a widget property, where it can be read without knowing this
    // class, which is local to this file.
    void set(const QString& name, bool muted) {
        m_name = name;
        m_muted = muted;
        setProperty("microphoneMuted", muted);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        qreal x = 0;
        const qreal icon = 16;
        if (m_muted) {
            const QPixmap glyph = callGlyph(CallGlyph::MicOff, Qt::white, icon);
            // The target is in logical pixels and the source in real ones: the default ratio of
            // 2.0 makes a 32 pixel glyph that lands on 16. In a label 22 high it sits 3 pixels
            // from the top, and the text then starts at 22.
            painter.drawPixmap(QRectF(0, (height() - icon) / 2.0, icon, icon), glyph, QRectF(glyph.rect()));
            x = icon + 6;
        }
        const QRectF text(x, 0, width() - x, height());
        const QString shown = fontMetrics().elidedText(m_name, Qt::ElideRight, int(text.width()));
        // The name is drawn twice, first in translucent black one pixel lower, so that the white
        // text stays readable on bright video.
        painter.setPen(QColor(0, 0, 0, 110));
        painter.drawText(text.translated(0, 1), Qt::AlignVCenter | Qt::AlignLeft, shown);
        painter.setPen(Qt::white);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    QString m_name;
    bool m_muted = false;
};

QIcon glyphIcon(CallGlyph glyph) { return QIcon(callGlyph(glyph, Qt::white, 48, 1.0)); }

}  // namespace

std::shared_ptr<IVideoTrack> CallParticipantTile::screenTrackOf(const RoomParticipant& participant) {
    return firstTrack(participant, VideoSource::ScreenShare);
}

std::shared_ptr<IVideoTrack> CallParticipantTile::cameraTrackOf(const RoomParticipant& participant) {
    return firstTrack(participant, VideoSource::Camera);
}

CallParticipantTile::CallParticipantTile(CallParticipantTileArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    const qreal avatar = shared::units::h(m_args.compact ? 96 : 176);
    m_initials = new shared::InitialsBadgeWidget(m_args.avatarName.isEmpty() ? m_args.displayName : m_args.avatarName,
                                                 avatar, m_args.compact ? 18 : 30, this);
    m_initials->setObjectName(QStringLiteral("tileInitials"));
    // Lets the pointer through to the tile, which handles hover and double clicks itself.
    m_initials->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new TileNameLabel(this);

    RoomRoundButtonArgs button;
    button.icon = glyphIcon(CallGlyph::OpenInFull);
    button.fill = QColor(0, 0, 0, 150);
    button.iconColor = Qt::white;
    button.diameter = 36;
    // Asks again at the tap, because the shared screen may have ended since the button was made.
    button.onTap = [this] {
        if (m_args.onFullScreen && offersFullScreen()) m_args.onFullScreen();
    };
    m_fullScreen = new RoomRoundButton(button, this);
    m_fullScreen->setObjectName(QStringLiteral("tileFullScreen"));
    shared::onLanguage(m_fullScreen,
                       [this] { m_fullScreen->setToolTip(shared::tr(QStringLiteral("call_full_screen"))); });
    // The button starts fully transparent and deaf to the mouse; setHovered changes both together.
    // Opacity alone would leave an invisible button that still takes clicks.
    m_fullScreenOpacity = new QGraphicsOpacityEffect(m_fullScreen);
    m_fullScreenOpacity->setOpacity(0);
    m_fullScreen->setGraphicsEffect(m_fullScreenOpacity);
    m_fullScreen->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hoverAnimation.setDuration(shared::motion::duration(kHoverMs));
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_fullScreenOpacity->setOpacity(value.toReal()); });

    m_frameAnimation.setDuration(shared::motion::duration(kFrameMs));
    m_frameAnimation.setStartValue(0.0);
    m_frameAnimation.setEndValue(1.0);
    connect(&m_frameAnimation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Both ends are set before apply, which then finds no change of frame, so a new tile appears
    // in its final style without an animation.
    m_from = m_to = frameFor();
    apply();
}

// The report has to be made here, since hideEvent of this class can no longer be reached once the
// base destructor runs.
CallParticipantTile::~CallParticipantTile() {
    if (m_shown) reportPainted(*m_shown, this, {});
}

void CallParticipantTile::setParticipant(const RoomParticipant& participant) {
    m_args.participant = participant;
    apply();
}

// The callback must be set, an unmuted screen share must be present and the tile must not be
// compact. Callers rely on the first part to invoke onFullScreen without testing it.
bool CallParticipantTile::offersFullScreen() const {
    return m_args.onFullScreen && screenTrackOf(m_args.participant) && !m_args.compact;
}

bool CallParticipantTile::isScreenStage() const { return m_args.screenStage && screenTrackOf(m_args.participant); }

// These ask isHidden and not isVisible, so the answer reflects what apply chose even while the
// tile itself is not on screen.
bool CallParticipantTile::showsInitials() const { return !m_initials->isHidden(); }
bool CallParticipantTile::showsNameLabel() const { return !m_label->isHidden(); }
qreal CallParticipantTile::fullScreenButtonOpacity() const { return m_fullScreenOpacity->opacity(); }
bool CallParticipantTile::fullScreenButtonClickable() const {
    return !m_fullScreen->isHidden() && !m_fullScreen->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// The order decides: a screen stage has no fill, corners or border, then an edge-to-edge tile has
// just the fill. The speaking border is therefore limited to ordinary tiles.
CallParticipantTile::Frame CallParticipantTile::frameFor() const {
    if (isScreenStage()) return {0, Qt::transparent, false};
    if (m_args.edgeToEdge) return {0, Qt::transparent, true};
    const qreal radius = shared::units::r(m_args.compact ? 24 : 40);
    return {radius, m_args.participant.speaking ? QColor::fromRgba(kSpeakingTeal) : QColor(Qt::transparent), true};
}

// While the animation runs, radius and border lie between m_from and m_to: from 40 to 0 at a
// quarter of the way the radius is 30. The fill is not blended and switches at once.
CallParticipantTile::Frame CallParticipantTile::shownFrame() const {
    if (m_frameAnimation.state() != QAbstractAnimation::Running) return m_to;
    const qreal t = m_frameAnimation.currentValue().toReal();
    return {m_from.radius + (m_to.radius - m_from.radius) * t, mixColors(m_from.border, m_to.border, t), m_to.fill};
}

QColor CallParticipantTile::borderColor() const { return shownFrame().border; }
qreal CallParticipantTile::cornerRadius() const { return shownFrame().radius; }

void CallParticipantTile::apply() {
    // The shown track: a shared screen before a camera.
    auto shown = screenTrackOf(m_args.participant);
    if (!shown) shown = cameraTrackOf(m_args.participant);
    // Tracks are compared by identity, so an update that only changes the name label or the
    // speaking state keeps the listener. On a real change the old track gets its empty size before
    // m_shown is replaced.
    if (shown != m_shown) {
        if (m_shown) reportPainted(*m_shown, this, {});
        m_shown = shown;
        m_frames = {};
        if (m_shown) {
            m_frames = m_shown->frames().listen([this](const QImage&) { update(); });
            reportPaintedSize();
        }
    }
    const Frame next = frameFor();
    if (!(next == m_to)) {
        // The frame on screen is taken before m_to changes and the animation stops, as shownFrame
        // depends on both. A change in mid-animation thus goes on from what is visible instead of
        // jumping.
        m_from = shownFrame();
        m_to = next;
        m_frameAnimation.stop();
        m_frameAnimation.start();
    }
    m_initials->setVisible(!m_shown);
    m_label->setVisible(!m_args.compact && !isScreenStage());
    // The cast holds because the constructor puts a TileNameLabel into m_label and nothing here
    // replaces it.
    static_cast<TileNameLabel*>(m_label)->set(m_args.displayName, m_args.participant.microphoneMuted);
    const bool offers = offersFullScreen();
    // A tile without full screen takes no pointer input at all.
    setAttribute(Qt::WA_TransparentForMouseEvents, !offers);
    // On a screen stage the button stays hidden, but the tile still takes input, so a double click
    // works there.
    m_fullScreen->setVisible(offers && !m_args.screenStage);
    // With pointer input switched off, the tile cannot count on a leave event, so the hover state
    // is cleared by hand.
    if (!offers) setHovered(false);
    placeChildren();
    update();
}

void CallParticipantTile::setHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    // Clickability changes at once, not at the end of the fade, so a button that is fading out
    // already ignores clicks.
    m_fullScreen->setAttribute(Qt::WA_TransparentForMouseEvents, !hovered);
    m_hoverAnimation.stop();
    // Starts from the current opacity: if the pointer leaves when the button has reached 0.4, it
    // fades from 0.4 to 0.
    m_hoverAnimation.setStartValue(m_fullScreenOpacity->opacity());
    m_hoverAnimation.setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation.start();
}

void CallParticipantTile::reportPaintedSize() {
    if (m_shown) reportPainted(*m_shown, this, isVisible() ? size() : QSize());
}

// The label hangs from the bottom edge: with a height of 300, a scaled margin of 12 and no lift,
// its top is at 300 - 12 - 22 = 266. A tile narrower than its margins gets a label of width 0, not
// a negative one.
void CallParticipantTile::placeChildren() {
    const QSize badge = m_initials->sizeHint();
    m_initials->setGeometry((width() - badge.width()) / 2, (height() - badge.height()) / 2, badge.width(),
                            badge.height());
    const qreal left = shared::units::w(m_args.edgeToEdge ? 40 : 24);
    const qreal right = shared::units::w(12);
    const qreal bottom = shared::units::h(12) + m_args.labelLift;
    const int labelHeight = 22;
    m_label->setGeometry(qRound(left), qRound(height() - bottom - labelHeight), qMax(0, qRound(width() - left - right)),
                         labelHeight);
    m_fullScreen->move(10, 10);
}

void CallParticipantTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
    reportPaintedSize();
}

void CallParticipantTile::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reportPaintedSize();
}

void CallParticipantTile::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The empty size is passed outright, so it does not depend on what isVisible answers in the
    // middle of hiding.
    if (m_shown) reportPainted(*m_shown, this, {});
}

void CallParticipantTile::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (offersFullScreen() && !m_args.screenStage) setHovered(true);
}

void CallParticipantTile::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void CallParticipantTile::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && offersFullScreen()) m_args.onFullScreen();
}

void CallParticipantTile::paintEvent(QPaintEvent*) {
    const Frame frame = shownFrame();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), frame.radius, frame.radius);
    if (frame.fill) painter.fillPath(outline, QColor::fromRgba(kTileFill));
    // The clip and the mirroring below must not reach the border, so the painter state is saved
    // here and restored before the border is drawn.
    painter.save();
    painter.setClipPath(outline);
    // The image may be null although a track is set; then the fill alone is painted, as the
    // initials are already hidden.
    const QImage image = m_shown ? m_shown->frame() : QImage();
    if (!image.isNull()) {
        const bool screen = showsScreen();
        // A screen is fitted whole; a camera covers the tile.
        const QSizeF scaled =
            QSizeF(image.size()).scaled(QSizeF(size()), screen ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        // For a 1280 x 720 image in a 400 x 300 tile, a camera becomes about 533 x 300 and starts
        // at x = -67, with the sides clipped. A screen becomes 400 x 225 and starts at y = 37.5.
        QRectF target((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0, scaled.width(),
                      scaled.height());
        // The local camera is shown mirrored, as a mirror would show it.
        if (!screen && m_args.participant.isLocal) {
            // Maps x to width - x. The target is centred, so it falls on itself and only the
            // picture is flipped.
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        painter.drawImage(target, image);
    }
    painter.restore();
    if (frame.border.alpha() > 0) {
        const qreal width = shared::units::w(2);
        painter.setPen(QPen(frame.border, width));
        painter.setBrush(Qt::NoBrush);
        // A pen paints half its width on either side of the path, so the rectangle is drawn in by
        // that half to keep the whole line inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), frame.radius,
                                frame.radius);
    }
}

}  // namespace live_kit
