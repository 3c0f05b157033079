/*
 * Plays a video message inside its chat row: it paints the preview or the current frame with
 * overlays, and turns taps into play, pause, seek, the video page or opening the source outside.
 * The rectangles are worked out by the same functions for painting and for hit testing, so the two
 * agree. The first tap creates the controller and waits for it to initialise; later taps pause or
 * resume it. A process-wide pointer names the bubble started last, and starting another pauses
 * that one. A collection keeps one bubble per row id, so playback state outlives single element()
 * calls, and deletes bubbles whose row has gone.
 */
#include "conversation_screens/widgets/inline_video_bubble.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include "common/detach.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/video/video_controller.h"
#include "conversation_screens/widgets/video_player_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/images/network_image_loader.h"
#include "widgets/painted_card.h"
#include "widgets/video_painting.h"

namespace conversation {

namespace {

using shared::units::h;
using shared::units::r;
using shared::units::w;
namespace paint = video_painting;

// process-wide: the program has one sound output, and one inline video plays
// on it at a time, whichever page or window started it (a guarded pointer that
// clears itself when that bubble goes).
QPointer<InlineVideoBubble> s_lastStarted;

const QColor kBackground(0x12, 0x14, 0x18);
const QColor kOutline(0x9C, 0xA3, 0xAF, 110);

// True for an own row that is still sending or has failed to send. Both ways out of the bubble,
// _openElsewhere and _maximise, pass this on with the source.
bool isOwnUnsent(const shared::ChatRow& row, bool mine) {
    return mine && (row.status == shared::ChatRowStatus::sending || row.status == shared::ChatRowStatus::error);
}

}  // namespace

// The redraw callback is called without a check throughout the class, so it must not be empty.
InlineVideoBubble::InlineVideoBubble(shared::ChatRow row, bool mine, std::function<void()> redraw, QObject* parent)
    : QObject(parent), m_row(std::move(row)), m_mine(mine), m_redraw(std::move(redraw)) {
    // The timer only asks for repaints, about 30 a second, and runs only while _play waits for the
    // controller to initialise.
    m_spinner.setInterval(33);
    connect(&m_spinner, &QTimer::timeout, this, [this] { m_redraw(); });
    loadThumbnail();
}

// The controller is a member and is destroyed after this body, when m_redraw may already be gone.
// Cutting its signals first keeps a late one from reaching _onTick.
InlineVideoBubble::~InlineVideoBubble() {
    if (s_lastStarted == this) s_lastStarted = nullptr;
    if (m_controller) m_controller->disconnect(this);
}

// Null until a bubble has been started and after that bubble is deleted. A paused bubble still
// counts as the last started.
InlineVideoBubble* InlineVideoBubble::lastStarted() { return s_lastStarted.data(); }

// Called for a known row on each element() request. The controller is left alone, so an updated
// row does not interrupt playback.
void InlineVideoBubble::setRow(const shared::ChatRow& row) {
    m_row = row;
    loadThumbnail();
}

void InlineVideoBubble::loadThumbnail() {
    const QVariant value = m_row.meta(QStringLiteral("video_thumbnail"));
    // Only a real string counts as a source; a missing value or another type gives an empty one,
    // and paint then shows the row's name instead.
    const QString source = value.typeId() == QMetaType::QString ? value.toString() : QString();
    // Without this check each row update would load the same preview again and blank it meanwhile.
    if (source == m_thumbnailSource) return;
    m_thumbnailSource = source;
    m_thumbnail = QImage();
    if (source.isEmpty()) return;
    auto shown = [this, source](std::optional<QByteArray> bytes) {
        // Loads can finish out of order. If the source changes from A to B while A is loading, A's
        // bytes arrive with a source that no longer matches and are dropped. Bytes that cannot be
        // decoded give a null image, which paint skips.
        if (source != m_thumbnailSource || !bytes) return;
        m_thumbnail = QImage::fromData(*bytes);
        m_redraw();
    };
    const QUrl url(source);
    // Whatever is not http or https is read as a file: a file URL is turned into its local path,
    // and a plain path is passed on as it stands.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        shared::NetworkImageLoader::instance().load(source, std::nullopt, this, shown);
    else
        shared::NetworkImageLoader::readFile(url.isLocalFile() ? url.toLocalFile() : source, this, shown);
}

// An own row is right-aligned, so a meta line wider than the frame pushes the frame over. With a
// meta line of 300 and a frame of 260, x is 40; with a narrower meta line, or a row from someone
// else, it is 0.
QRectF InlineVideoBubble::frameRect() const {
    const QSizeF meta = shared::MessageMetaWidget::size(m_row, m_mine);
    const qreal width = w(frameWidth);
    const qreal x = m_mine ? qMax<qreal>(0, meta.width() - width) : 0;
    return QRectF(x, 0, width, h(frameHeight));
}

QRectF InlineVideoBubble::fullScreenRect() const {
    const QRectF frame = frameRect();
    const qreal size = r(28), inset = r(6);
    return QRectF(frame.right() - inset - size, frame.top() + inset, size, size);
}

// The bar ends r(8) above the frame's bottom. tapAt grows this rectangle by r(8) up and down,
// which makes the touch area reach the frame's edge exactly.
QRectF InlineVideoBubble::progressRect() const {
    const QRectF frame = frameRect();
    const qreal inset = r(10);
    return QRectF(frame.left() + inset, frame.bottom() - r(8) - h(4), frame.width() - 2 * inset, h(4));
}

QRectF InlineVideoBubble::openElsewhereRect() const {
    const QRectF frame = frameRect();
    // Must stay the font that paint uses for this label, since the width is measured from the
    // translated text plus r(10) on either side.
    const QFontMetricsF metrics(cards::font(600, r(13)));
    const qreal width = metrics.horizontalAdvance(shared::tr(QStringLiteral("video_open_elsewhere"))) + r(20);
    return QRectF(frame.center().x() - width / 2, frame.center().y() + r(22), width, r(28));
}

shared::ChatElement InlineVideoBubble::element() const {
    const QSizeF meta = shared::MessageMetaWidget::size(m_row, m_mine);
    const QRectF frame = frameRect();
    shared::ChatElement element;
    element.size = QSizeF(qMax(frame.width(), meta.width()), frame.height() + h(4) + meta.height());
    // The element can outlive the bubble, which prune may delete, so its callbacks hold a guarded
    // pointer and then do nothing or decline the tap. The const_cast is needed because tapAt
    // changes state.
    QPointer<InlineVideoBubble> self(const_cast<InlineVideoBubble*>(this));
    element.paint = [self](QPainter& p, const QRectF& box) {
        if (self) self->paint(p, box);
    };
    element.tap = [self](const QPointF& point) { return self && self->tapAt(point); };
    element.takesTap = [self](const QPointF& point) { return self && self->takesTapAt(point); };
    element.toolTip = [self](const QPointF& point) {
        return self && self->fullScreenRect().contains(point) ? shared::tr(QStringLiteral("video_full_screen"))
                                                              : QString();
    };
    return element;
}

void InlineVideoBubble::paint(QPainter& p, const QRectF& box) const {
    p.save();
    // From here on coordinates are relative to the row, the same as those the tap methods test
    // against.
    p.translate(box.topLeft());
    const QRectF frame = frameRect();
    const qreal radius = r(12);
    QPainterPath clip;
    clip.addRoundedRect(frame, radius, radius);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.setClipPath(clip);
    p.fillRect(frame, kBackground);
    const bool ready = m_controller && m_controller->isInitialized();
    // The picture: the current frame once playing, else the preview.
    if (ready) {
        paint::fittedFrame(p, frame, m_controller->frame());
    } else if (!m_thumbnail.isNull()) {
        QSizeF size = m_thumbnail.size();
        // Scales the preview to cover the frame and lets the clip cut the rest. A 400 by 400
        // preview in a 260 by 160 frame becomes 260 by 260, losing 50 at the top and at the
        // bottom.
        size.scale(frame.size(), Qt::KeepAspectRatioByExpanding);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size), m_thumbnail);
    } else if (m_thumbnailSource.isEmpty()) {
        // The name appears only when the row has no preview source. While a preview is loading, or
        // if it fails, the plain background stays.
        const qreal inset = r(10);
        paint::elidedText(
            p, QRectF(frame.left() + inset, frame.bottom() - inset - r(20), frame.width() - 2 * inset, r(20)),
            m_row.name, cards::font(500, r(13)), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The state overlay.
    if (m_cannotPlay) {
        // Failure is tested before loading and playing, in line with tapAt, where a failed bubble
        // reacts only to the full-screen button and this link.
        p.fillRect(frame, QColor(0, 0, 0, 140));
        const qreal icon = r(28);
        paint::cameraOff(p, QRectF(frame.center().x() - icon / 2, frame.center().y() - r(40), icon, icon), Qt::white);
        paint::elidedText(p, QRectF(frame.left() + r(8), frame.center().y() - r(8), frame.width() - r(16), r(20)),
                          shared::tr(QStringLiteral("video_cant_play")), cards::font(500, r(13)), Qt::white,
                          Qt::AlignCenter);
        paint::elidedText(p, openElsewhereRect(), shared::tr(QStringLiteral("video_open_elsewhere")),
                          cards::font(600, r(13)), QColor(0x5E, 0xEA, 0xD4), Qt::AlignCenter);
    } else if (m_loading) {
        paint::spinner(p, frame.center(), r(12));
    } else if (!ready || !m_controller->isPlaying()) {
        const qreal badge = r(48);
        const QRectF circle(frame.center() - QPointF(badge / 2, badge / 2), QSizeF(badge, badge));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 140));
        p.drawEllipse(circle);
        paint::playMark(p, circle.adjusted(badge * 0.3, badge * 0.28, -badge * 0.26, -badge * 0.28), false, Qt::white);
    }
    // The full-screen button, in every state.
    const QRectF full = fullScreenRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(full);
    {
        // The four corner marks sit in the middle 40 percent of the circle. For a circle of 28
        // that is a square of 11.2 with arms of 4.48.
        const QRectF in =
            full.adjusted(full.width() * 0.3, full.height() * 0.3, -full.width() * 0.3, -full.height() * 0.3);
        const qreal arm = in.width() * 0.4;
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({in.topLeft() + QPointF(0, arm), in.topLeft(), in.topLeft() + QPointF(arm, 0)}));
        p.drawPolyline(QPolygonF({in.topRight() - QPointF(arm, 0), in.topRight(), in.topRight() + QPointF(0, arm)}));
        p.drawPolyline(
            QPolygonF({in.bottomLeft() - QPointF(0, arm), in.bottomLeft(), in.bottomLeft() + QPointF(arm, 0)}));
        p.drawPolyline(
            QPolygonF({in.bottomRight() - QPointF(arm, 0), in.bottomRight(), in.bottomRight() - QPointF(0, arm)}));
    }
    // The bottom bar: the time and the progress.
    if (ready) {
        const QRectF bar = progressRect();
        // The shade starts r(34) above the bar, so the time label, which starts r(22) above it,
        // lies wholly on the darkened part.
        const QRectF shade(frame.left(), bar.top() - r(34), frame.width(), frame.bottom() - bar.top() + r(34));
        QLinearGradient gradient(shade.topLeft(), shade.bottomLeft());
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 170));
        p.fillRect(shade, gradient);
        const QString time =
            videoTimeLabel(m_controller->position()) + QStringLiteral(" / ") + videoTimeLabel(m_controller->duration());
        paint::elidedText(p, QRectF(bar.left(), bar.top() - r(22), bar.width(), r(18)), time, cards::font(500, r(12)),
                          Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
        paint::progressBar(p, bar, m_controller->position(), m_controller->buffered(), m_controller->duration());
    }
    // Ends the rounded clip but keeps the translation; the outline and the meta line must not be
    // cut by the clip.
    p.restore();
    // The outline over the picture.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    // The half-unit inset centres the 1 wide pen inside the frame, so the line does not spill over
    // its edge.
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The meta line under the frame, on the row's side.
    const QSizeF meta = shared::MessageMetaWidget::size(m_row, m_mine);
    // An own meta line ends at the frame's right edge: with a frame from 0 to 260 and a meta line
    // of 100 it starts at 160.
    const qreal metaX = m_mine ? frame.right() - meta.width() : frame.left();
    shared::MessageMetaWidget::paint(p, m_row, m_mine, QPointF(metaX, frame.bottom() + h(4)));
    p.restore();
}

// Must give the same answer as tapAt would for the same point and state, but without acting.
// Points on the meta line, or beside the link of a failed video, are not taken.
bool InlineVideoBubble::takesTapAt(const QPointF& point) const {
    if (fullScreenRect().contains(point)) return true;
    if (m_cannotPlay) return openElsewhereRect().contains(point);
    return frameRect().contains(point);
}

bool InlineVideoBubble::tapAt(const QPointF& point) {
    // Tested first because the button lies inside the frame; otherwise a tap on it would toggle
    // playback.
    if (fullScreenRect().contains(point)) {
        common::detach(_maximise(), QStringLiteral("open the video page"));
        return true;
    }
    if (m_cannotPlay) {
        if (!openElsewhereRect().contains(point)) return false;
        _openElsewhere();
        return true;
    }
    if (!frameRect().contains(point)) return false;
    const QRectF bar = progressRect().adjusted(0, -r(8), 0, r(8));
    if (m_controller && m_controller->isInitialized() && bar.contains(point)) {
        const qreal fraction = paint::fractionAt(bar, point.x());
        // A fraction of 0.25 in a video of 60000 ms seeks to 15000 ms. The tap ends here and does
        // not reach _toggle.
        m_controller->seekTo(std::chrono::milliseconds(qint64(fraction * m_controller->duration().count())));
        return true;
    }
    _toggle();
    return true;
}

void InlineVideoBubble::_toggle() {
    if (m_cannotPlay) return;
    if (m_controller && m_controller->isPlaying()) {
        m_controller->pause();
        return;
    }
    common::detach(_play(), QStringLiteral("play a video"));
}

QCoro::Task<> InlineVideoBubble::_play() {
    InlineVideoBubble* previous = s_lastStarted.data();
    if (previous && previous != this && previous->m_controller) previous->m_controller->pause();
    // Claimed before any wait, so the latest tap wins. If A is still loading when B is tapped, A
    // resumes, finds B here and does not play.
    s_lastStarted = this;
    QPointer<InlineVideoBubble> guard(this);
    if (!m_controller) {
        const QUrl address(m_row.source, QUrl::StrictMode);
        if (m_row.source.isEmpty() || !address.isValid()) {
            m_cannotPlay = true;
            m_redraw();
            co_return;
        }
        // Stored before the wait, so a second tap during loading finds the controller and takes
        // the other branch instead of creating a new one.
        m_controller = std::make_unique<VideoController>(address);
        m_loading = true;
        m_spinner.start();
        m_redraw();
        const bool ok = co_await m_controller->initialize();
        // The bubble may have been deleted during the wait, so no member may be touched before
        // this check.
        if (!guard) co_return;
        m_loading = false;
        m_spinner.stop();
        if (!ok) {
            m_cannotPlay = true;
            m_redraw();
            co_return;
        }
        connect(m_controller.get(), &VideoController::changed, this, &InlineVideoBubble::_onTick);
        m_redraw();
    } else if (!co_await m_controller->initialize()) {
        // A tap while loading waits for the same start.
        co_return;
    }
    // Another bubble started meanwhile: only that one plays.
    if (!guard || s_lastStarted != this) co_return;
    // A finished video starts again from the beginning.
    if (m_controller->atEnd()) m_controller->seekTo(std::chrono::milliseconds(0));
    m_controller->play();
}

void InlineVideoBubble::_openElsewhere() { openOutside(m_row.source, isOwnUnsent(m_row, m_mine)); }

QCoro::Task<> InlineVideoBubble::_maximise() {
    QPointer<InlineVideoBubble> guard(this);
    VideoPlayerPage::Options options;
    // The page borrows this bubble's controller and so works on the same position and play state;
    // ownership stays here. A controller that has not initialised is not lent, and the page gets
    // only the source.
    if (m_controller && m_controller->isInitialized()) options.controller = m_controller.get();
    options.ownUnsentFile = isOwnUnsent(m_row, m_mine);
    co_await VideoPlayerPage::open(shared::AppRouter::currentContext(), m_row.name, m_row.source, options);
    // The page may have paused, played or moved the video.
    if (guard) m_redraw();
}

void InlineVideoBubble::_onTick() { m_redraw(); }

// ---- InlineVideoBubbles

InlineVideoBubbles::InlineVideoBubbles(const shared::ChatRowStore* rows,
                                       std::function<bool(const shared::ChatRow&)> isMine,
                                       std::function<void(const QString&)> redraw, QObject* parent)
    : QObject(parent), m_rows(rows), m_isMine(std::move(isMine)), m_redraw(std::move(redraw)) {
    // All three signals lead to prune, which ignores their arguments and compares every bubble
    // with the store.
    connect(rows, &shared::ChatRowStore::rowRemoved, this, &InlineVideoBubbles::prune);
    connect(rows, &shared::ChatRowStore::rowsRemoved, this, &InlineVideoBubbles::prune);
    connect(rows, &shared::ChatRowStore::rowsReset, this, &InlineVideoBubbles::prune);
}

// The map owns the bubbles; they are freed here and in prune.
InlineVideoBubbles::~InlineVideoBubbles() { qDeleteAll(m_bubbles); }

std::optional<shared::ChatElement> InlineVideoBubbles::element(const shared::ChatRow& row) {
    if (!row.mimeType.startsWith(QLatin1String("video/"))) return std::nullopt;
    // A reference into the map: an unknown id inserts a null pointer, which the next lines replace
    // in place. The side, own or not, is decided once at creation, and later calls update only the
    // row.
    InlineVideoBubble*& bubble = m_bubbles[row.id];
    if (!bubble)
        bubble = new InlineVideoBubble(row, m_isMine(row), [redraw = m_redraw, id = row.id] { redraw(id); });
    else
        bubble->setRow(row);
    return bubble->element();
}

void InlineVideoBubbles::prune() {
    for (auto it = m_bubbles.begin(); it != m_bubbles.end();) {
        // Without a store no row counts as present, so all bubbles go. Deleting a bubble also
        // destroys its controller.
        if (m_rows && m_rows->contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        // erase returns the next entry, which is why only the branch that keeps a bubble advances
        // the iterator.
        it = m_bubbles.erase(it);
    }
}

}  // namespace conversation
