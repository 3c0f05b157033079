/*
 * Shows one participant's shared screen at full size on black, with a chip, a header pill, an exit
 * button and optional call controls floating above it. Each change of sharer goes through apply,
 * which follows that participant's track or, when there is none, hides the overlays and asks to
 * leave. New frames only schedule a repaint, and painting reads the track's current frame. The
 * view also tells the track how large it is painted, and must withdraw that report whenever it
 * drops the track, is hidden or is destroyed. Leaving by any route ends in minimize, which calls
 * the back callback at most once.
 */
#include "live_kit/calls/widgets/call_screen_share_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "calls/widgets/call_glyphs.h"
#include "calls/widgets/video_painting.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/translations.h"

namespace live_kit {

namespace {
constexpr int kBarMargin = 16;
constexpr int kBarHeight = 44;
const QString kDarkChip = QStringLiteral("background: rgba(17, 24, 39, 210); border-radius: 18px;");
}  // namespace

std::shared_ptr<IVideoTrack> CallScreenShareView::screenOf(const RoomParticipant& participant) {
    return CallParticipantTile::screenTrackOf(participant);
}

CallScreenShareView::CallScreenShareView(std::optional<RoomParticipant> sharer, QString sharerName, QWidget* controls,
                                         std::function<void()> onBack, QWidget* header, QWidget* parent)
    : QWidget(parent),
      m_sharer(std::move(sharer)),
      m_sharerName(std::move(sharerName)),
      m_controls(controls),
      m_onBack(std::move(onBack)),
      m_header(header) {
    setObjectName(QStringLiteral("screenShareView"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);

    m_chip = new QWidget(this);
    m_chip->setObjectName(QStringLiteral("screenShareChip"));
    m_chip->setAttribute(Qt::WA_StyledBackground);
    m_chip->setStyleSheet(kDarkChip);
    auto* chipRow = new QHBoxLayout(m_chip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(8);
    m_chipIcon = new QLabel(m_chip);
    m_chipIcon->setStyleSheet(QStringLiteral("background: transparent;"));
    m_chipText = new QLabel(m_chip);
    m_chipText->setStyleSheet(QStringLiteral("background: transparent; color: white; font-weight: 600;"));
    chipRow->addWidget(m_chipIcon);
    chipRow->addWidget(m_chipText);

    m_pill = new QWidget(this);
    m_pill->setObjectName(QStringLiteral("screenShareHeaderPill"));
    m_pill->setAttribute(Qt::WA_StyledBackground);
    m_pill->setStyleSheet(QStringLiteral("#screenShareHeaderPill { ") + kDarkChip + QStringLiteral(" }"));
    auto* pillRow = new QHBoxLayout(m_pill);
    pillRow->setContentsMargins(14, 4, 14, 4);
    if (m_header) pillRow->addWidget(m_header);
    // Without a header the pill would be an empty dark shape, so it is hidden.
    m_pill->setVisible(m_header);

    RoomRoundButtonArgs exit;
    exit.icon = QIcon(callGlyph(CallGlyph::CloseFullScreen, Qt::white, 48, 1.0));
    exit.darkBackground = true;
    exit.diameter = 44;
    exit.onTap = [this] { minimize(); };
    m_exit = new RoomRoundButton(exit, this);
    m_exit->setObjectName(QStringLiteral("screenShareExit"));
    if (m_controls) m_controls->setParent(this);
    shared::onLanguage(this, [this] {
        m_exit->setToolTip(shared::tr(QStringLiteral("call_exit_full_screen")));
        m_chipText->setText(shared::tr(QStringLiteral("call_sharing_screen"), {m_sharerName}));
    });
    // May find no track and request leaving at once. The callback is deferred by a timer, so it
    // does not run inside this constructor.
    apply();
}

void CallScreenShareView::setSharer(std::optional<RoomParticipant> sharer) {
    m_sharer = std::move(sharer);
    apply();
}

void CallScreenShareView::apply() {
    auto track = m_sharer ? screenOf(*m_sharer) : nullptr;
    if (!track) {
        // No sharer, or the share ended or was muted.
        m_frames = {};
        // The empty size withdraws this view's report, and has to go out while the old track is
        // still held.
        if (m_track) reportPainted(*m_track, this, {});
        m_track.reset();
        // The controls may be null, hence the check. The cast gives the braced list a single
        // element type, which the loop needs to deduce it.
        for (QWidget* part : {m_chip, m_pill, static_cast<QWidget*>(m_exit), m_controls})
            if (part) part->hide();
        minimize();
        update();
        return;
    }
    // A participant update with the same track, such as a microphone change, skips this block and
    // keeps the running frame subscription.
    if (track != m_track) {
        if (m_track) reportPainted(*m_track, this, {});
        m_track = track;
        m_frames = m_track->frames().listen([this](const QImage&) { update(); });
        reportPaintedSize();
    }
    // The sharer is set here, because a non-null track can only have come from it.
    const bool muted = m_sharer->microphoneMuted;
    m_chipIcon->setPixmap(callGlyph(muted ? CallGlyph::MicOff : CallGlyph::PresentToAll, Qt::white, 18));
    m_chipIcon->setProperty("microphoneMuted", muted);
    place();
    update();
}

// The flag makes repeated requests harmless, such as Escape followed by the share ending. The
// timer has this view as its context, so the call is dropped if the view is destroyed first.
void CallScreenShareView::minimize() {
    if (m_gone) return;
    m_gone = true;
    // After the frame being drawn, never inside a build.
    QTimer::singleShot(0, this, [back = m_onBack] {
        if (back) back();
    });
}

void CallScreenShareView::place() {
    // A quarter of the width between the margins. At width 1232 this is 300: the chip ends at 316
    // at most, and the centred pill, capped at 600, starts at 316 or later, so the two cannot
    // overlap.
    const int side = (width() - 2 * kBarMargin) / 4;
    m_chip->adjustSize();
    m_chip->setGeometry(kBarMargin, kBarMargin, qMin(m_chip->sizeHint().width(), side), 36);
    const QSize pill = m_pill->sizeHint();
    const int pillWidth = qMin(pill.width(), 2 * side);
    m_pill->setGeometry((width() - pillWidth) / 2, kBarMargin, pillWidth, qMax(36, pill.height()));
    // Centres a 44-high button on the 36-high chip row: the offset is -4, so its top is at 12.
    m_exit->move(width() - kBarMargin - m_exit->width(), kBarMargin + (36 - kBarHeight) / 2);
    if (m_controls) {
        const QSize controls = m_controls->sizeHint();
        m_controls->setGeometry((width() - controls.width()) / 2, height() - kBarMargin - controls.height(),
                                controls.width(), controls.height());
    }
}

CallScreenShareView::~CallScreenShareView() {
    if (m_track) reportPainted(*m_track, this, {});
}

void CallScreenShareView::reportPaintedSize() {
    // Hidden counts as an empty size. Both the show and hide events call this after Qt has changed
    // the visibility flag.
    if (m_track) reportPainted(*m_track, this, isVisible() ? size() : QSize());
}

void CallScreenShareView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
    reportPaintedSize();
}

void CallScreenShareView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Key events go to the focused widget, so without this Escape might not reach keyPressEvent.
    setFocus(Qt::OtherFocusReason);
    reportPaintedSize();
}

void CallScreenShareView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    reportPaintedSize();
}

void CallScreenShareView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        minimize();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CallScreenShareView::mouseDoubleClickEvent(QMouseEvent*) {
    if (m_track) minimize();
}

void CallScreenShareView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage image = m_track ? m_track->frame() : QImage();
    // Until a first frame arrives only the black background is drawn.
    if (image.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the whole picture inside the view without cropping. A 1920x1080 frame in a 1000x1000
    // view becomes 1000x562.5, drawn 218.75 from the top.
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    painter.drawImage(
        QRectF((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0, scaled.width(), scaled.height()),
        image);
}

}  // namespace live_kit
