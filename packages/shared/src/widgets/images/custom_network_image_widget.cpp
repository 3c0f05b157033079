/*
 * Shows a picture from a URL, a local file, a bundled asset or a ready image, with a spinner while
 * loading and a fallback widget when there is nothing to show. The constructor fixes the size and
 * starts loading; bytes arrive in showBytes(), which decodes them as SVG or raster. Each result
 * ends in setState(), which runs the spinner, rebuilds the fallback, repaints and then notifies.
 * Painting only reads the state and the decoded picture, while the fallback is a child widget that
 * draws itself.
 */
#include "shared/widgets/images/custom_network_image_widget.h"

#include <cmath>

#include <QFutureWatcher>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTimer>
#include <QtConcurrent>

#include "common/assets.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/image_urls.h"
#include "shared/widgets/images/network_image_loader.h"

namespace shared {

namespace {

QColor loadingTint() {
    QColor tint = AppColors::blue.s3;
    tint.setAlphaF(0.2);
    return tint;
}

// Returns where the picture goes, centred on the box. A 200 x 100 picture in a 100 x 100 box
// becomes 200 x 100 starting at x = -50 with Cover, and with the remaining fit 100 x 50 starting
// at y = 25. Fill, or a picture without a size, takes the box as it is.
QRectF fitted(const QSizeF& picture, const QRectF& box, ImageFit fit) {
    if (fit == ImageFit::Fill || picture.isEmpty()) return box;
    QRectF rect(QPointF(), picture.scaled(box.size(), fit == ImageFit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                             : Qt::KeepAspectRatio));
    rect.moveCenter(box.center());
    return rect;
}

}  // namespace

CustomNetworkImageWidget::CustomNetworkImageWidget(NetworkImageViewItem item, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)) {
    m_boxSize = QSizeF(m_item.width.value_or(units::h(128)), m_item.height.value_or(units::h(128)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_vector = m_item.url && isVectorUrl(*m_item.url);
    // A vector picture without a given width is 50 wide, while its height keeps the usual default.
    if (m_vector && !m_item.width) m_boxSize.setWidth(50);
    resize(sizeHint());
    // Runs last because it needs m_vector and the size. States reached directly in this call are
    // signalled before the creator can connect to stateChanged.
    start();
}

CustomNetworkImageWidget::~CustomNetworkImageWidget() = default;

QSize CustomNetworkImageWidget::sizeHint() const {
    return QSize(int(std::lround(m_boxSize.width())), int(std::lround(m_boxSize.height())));
}

// Picks the source in order: a vector URL first, then the ready image, then a raster URL. The
// ready image thus wins over a raster URL but not over a vector one.
void CustomNetworkImageWidget::start() {
    const bool hasUrl = m_item.url && !m_item.url->isEmpty();
    if (!hasUrl && !m_item.provider) {
        setState(State::Empty);
        return;
    }
    if (m_vector) {
        setState(State::Loading);
        const QString url = *m_item.url;
        auto done = [this](std::optional<QByteArray> bytes) { showBytes(std::move(bytes)); };
        if (isWebUrl(url))
            NetworkImageLoader::instance().load(url, imageCacheKey(url), this, done);
        else
            NetworkImageLoader::readFile(isLocalUrl(url) ? url : common::assetPath(url), this, done);
        return;
    }
    if (m_item.provider) {
        m_image = *m_item.provider;
        setState(m_image.isNull() ? State::Failed : State::Loaded);
        return;
    }
    const QString url = *m_item.url;
    if (isAssetUrl(url)) {
        // The program's own small files: shown at once, without load states.
        m_image = QImage(common::assetPath(url));
        setState(State::Loaded);
        return;
    }
    setState(State::Loading);
    auto done = [this](std::optional<QByteArray> bytes) { showBytes(std::move(bytes)); };
    if (isLocalUrl(url))
        NetworkImageLoader::readFile(url, this, done);
    else
        NetworkImageLoader::instance().load(url, imageCacheKey(url), this, done);
}

// Receives the result of a load; no bytes and empty bytes both count as failure. SVG is parsed
// right here, raster data is handed to a worker thread.
void CustomNetworkImageWidget::showBytes(std::optional<QByteArray> bytes) {
    if (!bytes || bytes->isEmpty()) {
        setState(State::Failed);
        return;
    }
    if (m_vector) {
        auto renderer = std::make_unique<QSvgRenderer>(*bytes);
        if (!renderer->isValid()) {
            setState(State::Failed);
            return;
        }
        // Kept only once it has proved valid, so painting never meets a broken renderer.
        m_svg = std::move(renderer);
        setState(State::Loaded);
        return;
    }
    // Decoding can take a while for large pictures: off the UI thread.
    auto* watcher = new QFutureWatcher<QImage>(this);
    // Connected before the future is set, so even a very quick decode is noticed. The slot runs on
    // the UI thread, where the widget may be changed.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        m_image = watcher->result();
        watcher->deleteLater();
        setState(m_image.isNull() ? State::Failed : State::Loaded);
    });
    // The bytes move into the job, which therefore needs nothing from the widget while it runs.
    watcher->setFuture(QtConcurrent::run([data = std::move(*bytes)] { return QImage::fromData(data); }));
}

// The single way to change state. The signal comes last, so listeners see the spinner and the
// fallback already matching the new state.
void CustomNetworkImageWidget::setState(State state) {
    m_state = state;
    if (state == State::Loading) {
        // The timer is made on first need, so pictures that never load in steps have none.
        if (!m_spin) {
            m_spin = new QTimer(this);
            m_spin->setInterval(16);
            connect(m_spin, &QTimer::timeout, this, [this] {
                // 6 degrees every 16 ms makes a full turn in 60 ticks, a little under a second.
                m_spinAngle = (m_spinAngle + 6) % 360;
                update();
            });
        }
        m_spin->start();
    } else if (m_spin) {
        m_spin->stop();
    }
    placeFallback();
    update();
    emit stateChanged(state);
}

// Rebuilds the fallback from scratch, because the empty and failed states use different icons. The
// item's own placeholder, if given, serves for both.
void CustomNetworkImageWidget::placeFallback() {
    const bool wanted = m_state == State::Empty || m_state == State::Failed;
    delete m_fallback;
    m_fallback = nullptr;
    if (!wanted) return;
    if (m_item.placeholder) {
        m_fallback = m_item.placeholder(this);
    } else {
        // Nothing to load: the grey person; failed: the picture placeholder.
        const VectorIcon icon = m_state == State::Empty
                                    ? AppIcons::person({.color = AppColors::grey.s700, .width = units::h(34)})
                                    : AppIcons::profilePicPlaceholder({.width = units::h(34)});
        m_fallback = icon.widget(this);
        m_fallback->setObjectName(m_state == State::Empty ? QStringLiteral("emptyIcon") : QStringLiteral("failedIcon"));
    }
    // The placeholder function may return null; then nothing is shown.
    if (!m_fallback) return;
    m_fallback->adjustSize();
    // The fallback keeps its preferred size but never exceeds the widget: a 60 x 34 hint in a 50 x
    // 50 widget becomes 50 x 34.
    QRect geometry(QPoint(), m_fallback->sizeHint().boundedTo(size()));
    geometry.moveCenter(rect().center());
    m_fallback->setGeometry(geometry);
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    m_fallback->show();
}

// Repeats the centring of placeFallback() for the new size; there is nothing to do while no
// fallback exists.
void CustomNetworkImageWidget::resizeEvent(QResizeEvent*) {
    if (!m_fallback) return;
    QRect geometry(QPoint(), m_fallback->sizeHint().boundedTo(size()));
    geometry.moveCenter(rect().center());
    m_fallback->setGeometry(geometry);
}

void CustomNetworkImageWidget::paintLoading(QPainter& painter) {
    const qreal side = qMin(units::h(200), qMin<qreal>(width(), height()));
    QRectF box(0, 0, qMin<qreal>(units::h(200), width()), qMin<qreal>(units::h(200), height()));
    box.moveCenter(QRectF(rect()).center());
    painter.fillRect(box, loadingTint());
    // A 50 x 50 spinner with a 10h margin, never larger than the box allows.
    const qreal spinner = qMax<qreal>(0, qMin<qreal>(50, side - 2 * units::h(10)));
    QRectF arc(0, 0, spinner, spinner);
    arc.moveCenter(box.center());
    QPen pen(AppColors::secondary.s3, qMax<qreal>(1.0, units::w(0.5)));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree and anticlockwise, so the minus sign makes
    // the spinner turn clockwise. The arc spans 270 degrees and leaves a quarter open.
    painter.drawArc(arc, -m_spinAngle * 16, 270 * 16);
}

void CustomNetworkImageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With Cover the picture can reach beyond the box, and the overhang is cut here.
    painter.setClipRect(rect());
    const QRectF box = rect();
    switch (m_state) {
        case State::Loading: paintLoading(painter); break;
        case State::Loaded:
            if (m_vector && m_svg) {
                // Without a given fit, vector pictures are stretched to the box, whereas raster
                // ones below fill it in proportion and lose their edges.
                m_svg->render(&painter, fitted(m_svg->defaultSize(), box, m_item.fit.value_or(ImageFit::Fill)));
            } else if (!m_image.isNull()) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // low filter quality
                painter.drawImage(fitted(m_image.size(), box, m_item.fit.value_or(ImageFit::Cover)), m_image);
            }
            break;
        case State::Empty:
        case State::Failed: break;
    }
}

}  // namespace shared
