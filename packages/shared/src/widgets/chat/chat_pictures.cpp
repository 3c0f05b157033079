/*
 * Finds, decodes and keeps the pictures that chat rows paint. A call to find() either returns a
 * ready picture or starts a load whose bytes are decoded on a worker thread and handed back
 * through decoded(), which stores the result and emits pictureReady. Entries are keyed by size,
 * cover radius and source, and stamped with the frame that last used them; endFrame() drops the
 * unused ones. Natural sizes and failures are kept per source, apart from the entries, so they
 * outlive a dropped picture.
 */
#include "shared/widgets/chat/chat_pictures.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "shared/widgets/images/image_urls.h"
#include "shared/widgets/images/network_image_loader.h"

namespace shared {

namespace {

struct DecodedPicture {
    QImage image;
    QSize original;
};

// Decodes `bytes` no larger than needed to cover `pixels` (never enlarged).
DecodedPicture decodePicture(const QByteArray& bytes, QSize pixels) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize original = reader.size();
    if (original.isValid() && pixels.isValid() && !pixels.isEmpty()) {
        // The reader reports the stored size, before the orientation is applied, so a
        // quarter-turned picture has its sides swapped here for the comparison with `pixels` and
        // swapped back below, because setScaledSize() works before the turn as well.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) original.transpose();
        // The larger ratio wins so that both sides still cover the target: 4000x3000 for 200x200
        // gives max(0.05, 0.067) and decodes to 267x200.
        const qreal scale =
            qMin<qreal>(1, qMax(qreal(pixels.width()) / original.width(), qreal(pixels.height()) / original.height()));
        if (scale < 1) {
            QSize scaled = (QSizeF(original) * scale).toSize().expandedTo(QSize(1, 1));
            if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
            reader.setScaledSize(scaled);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (!original.isValid()) original = image.size();
    return {image.convertToFormat(QImage::Format_ARGB32_Premultiplied), original};
}

// The middle of `image` that covers `pixels`, scaled to them, its corners
// rounded by `radius` (left transparent).
QImage cutToCover(const QImage& image, QSize pixels, qreal radius) {
    if (pixels.isEmpty()) return image;
    // The largest area with the target's proportions that fits in the image: from 267x200 for
    // 200x200 it is 200x200, cut 33 pixels from the left.
    const QSize shown = pixels.scaled(image.size(), Qt::KeepAspectRatio);
    QImage cut =
        image.copy(QRect(QPoint((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown));
    if (cut.size() != pixels) cut = cut.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (radius <= 0) return cut.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage rounded(pixels, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter p(&rounded);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cut);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
    return rounded;
}

}  // namespace

ChatPictures::ChatPictures(QObject* parent) : QObject(parent) {}

ChatPictures::~ChatPictures() = default;

// Gives "200x200 r8 a.png" with a cover radius of 8 and "200x200 a.png" without one, so a cut
// picture and an uncut one of the same source stay separate entries.
QString ChatPictures::keyOf(const QString& source, QSize pixels, std::optional<qreal> cover) {
    QString key = QString::number(pixels.width()) + u'x' + QString::number(pixels.height());
    if (cover) key += QStringLiteral(" r") + QString::number(*cover);
    return key + u' ' + source;
}

// The pointer leads into the entry itself, so it holds only until entries are next added or
// dropped. Null means there is nothing to draw: no source, a load still running or a failed one.
const QImage* ChatPictures::find(const QString& source, QSize pixels, std::optional<qreal> cover, const QString& slot) {
    if (source.isEmpty()) return nullptr;
    const QString key = keyOf(source, pixels, cover);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.insert(key, Entry{});
        // A source that failed once isn't loaded again, at this size or another; its entry stays
        // empty.
        if (!m_failed.value(source)) start(key, source, pixels, cover);
    }
    it->frame = m_frame;
    if (!it->image.isNull()) {
        if (!slot.isEmpty()) m_slots.insert(slot, source);
        return &it->image;
    }
    if (slot.isEmpty()) return nullptr;
    // The slot's previous picture stays on screen while the new one loads.
    const QString previous = m_slots.value(slot);
    if (previous.isEmpty() || previous == source) return nullptr;
    auto old = m_entries.find(keyOf(previous, pixels, cover));
    if (old == m_entries.end() || old->image.isNull()) return nullptr;
    // The old picture is stamped too, or endFrame() would drop it while the slot still shows it.
    old->frame = m_frame;
    return &old->image;
}

std::optional<QSize> ChatPictures::pixelSize(const QString& source, const QString& slot) const {
    if (const auto it = m_sizes.constFind(source); it != m_sizes.cend()) return *it;
    // Remembering the question lets decoded() tell listeners that a layout was made without this
    // size.
    m_sizeAwaited.insert(source);
    if (!slot.isEmpty())
        if (const auto previous = m_slots.constFind(slot); previous != m_slots.cend())
            if (const auto it = m_sizes.constFind(*previous); it != m_sizes.cend()) return *it;
    return std::nullopt;
}

bool ChatPictures::failed(const QString& source) const { return m_failed.value(source); }

void ChatPictures::start(const QString& key, const QString& source, QSize pixels, std::optional<qreal> cover) {
    m_entries[key].loading = true;
    QPointer<ChatPictures> self(this);
    auto onBytes = [self, key, source, pixels, cover](std::optional<QByteArray> bytes) {
        if (!self) return;
        if (!bytes) {
            self->decoded(key, source, QImage(), QSize());
            return;
        }
        auto* watcher = new QFutureWatcher<DecodedPicture>(self);
        // Connected before setFuture() so that a quick finish isn't missed.
        connect(watcher, &QFutureWatcher<DecodedPicture>::finished, self, [self, watcher, key, source] {
            const DecodedPicture result = watcher->result();
            watcher->deleteLater();
            self->decoded(key, source, result.image, result.original);
        });
        // The worker gets copies and does not touch this object; its result goes back through the
        // watcher.
        watcher->setFuture(QtConcurrent::run([bytes = *bytes, pixels, cover] {
            DecodedPicture picture = decodePicture(bytes, pixels);
            if (cover && !picture.image.isNull()) picture.image = cutToCover(picture.image, pixels, *cover);
            return picture;
        }));
    };
    if (isWebUrl(source)) {
        NetworkImageLoader::instance().load(source, imageCacheKey(source), this, std::move(onBytes));
    } else {
        NetworkImageLoader::readFile(isLocalUrl(source) ? source : QStringLiteral(":/") + source, this,
                                     std::move(onBytes));
    }
}

void ChatPictures::decoded(const QString& key, const QString& source, QImage image, QSize original) {
    // Only a size someone asked for before it was known changes what was laid out.
    const bool sizeLearned = !image.isNull() && !m_sizes.contains(source) && m_sizeAwaited.remove(source);
    if (image.isNull()) {
        m_failed.insert(source, true);
    } else {
        m_sizes.insert(source, original);
    }
    if (const auto it = m_entries.find(key); it != m_entries.end()) {
        it->loading = false;
        it->failed = image.isNull();
        it->image = std::move(image);
    }
    emit pictureReady(source, sizeLearned);
}

void ChatPictures::endFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Loading entries stay even when unused, so that decoded() still finds a place for its
        // result.
        if (it->frame != m_frame && !it->loading) {
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

void ChatPictures::endFramesWith(QWidget* viewport) { viewport->installEventFilter(this); }

bool ChatPictures::eventFilter(QObject* watched, QEvent* event) {
    // A partial repaint asks for only some of the pictures and would make the others look unused.
    // The filter runs before the widget paints, so this closes the frame of the paint before.
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QPaintEvent*>(event)->rect().contains(static_cast<QWidget*>(watched)->rect()))
        endFrame();
    return QObject::eventFilter(watched, event);
}

qsizetype ChatPictures::decodedCount() const {
    qsizetype n = 0;
    for (const Entry& e : m_entries) n += e.image.isNull() ? 0 : 1;
    return n;
}

qint64 ChatPictures::decodedBytes() const {
    qint64 n = 0;
    for (const Entry& e : m_entries) n += e.image.sizeInBytes();
    return n;
}

qsizetype ChatPictures::loadingCount() const {
    qsizetype n = 0;
    for (const Entry& e : m_entries) n += e.loading ? 1 : 0;
    return n;
}

}  // namespace shared
