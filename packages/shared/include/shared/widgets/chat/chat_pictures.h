#pragma once

#include <optional>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

class QWidget;

namespace shared {

// The decoded pictures of one painted view. A painted frame asks for each
// picture it draws at the pixel size it draws it; a picture not decoded yet
// is fetched through the design system's image loader (web addresses through
// its caches, local paths from disk) and decoded on the thread pool, never on
// the UI thread. After each frame the view calls endFrame(), which drops
// every decoded picture that frame did not draw: rows far from the screen
// hold no decoded picture. The pixel sizes of pictures once decoded are kept
// (a few bytes each), so boxes that follow a picture's proportions keep them.
class ChatPictures : public QObject {
    Q_OBJECT
public:
    explicit ChatPictures(QObject* parent = nullptr);
    ~ChatPictures() override;

    // The picture of `source` decoded to cover `pixels`, when it is ready;
    // otherwise asks for it and gives none. With a `slot` (one per place that
    // shows a picture, like a hero tag) the picture last shown in that slot
    // is given while a new source of the slot loads.
    const QImage* picture(const QString& source, QSize pixels, const QString& slot = {}) {
        return find(source, pixels, std::nullopt, slot);
    }
    // The same picture cut to exactly `pixels` (its middle, as a cover shows
    // it) with its corners rounded by `radius` pixels, done on the thread
    // pool with the decoding: a frame draws it as it stands, without scaling
    // or clipping.
    const QImage* coverPicture(const QString& source, QSize pixels, qreal radius, const QString& slot = {}) {
        return find(source, pixels, radius, slot);
    }
    // The picture's own size in pixels, once it has been decoded; with a
    // slot, the size of the picture the slot still shows.
    std::optional<QSize> pixelSize(const QString& source, const QString& slot = {}) const;
    // True when the picture of `source` could not be loaded or decoded.
    bool failed(const QString& source) const;

    // Drops the decoded pictures that the frame since the last call did not ask for.
    void endFrame();
    // For a list whose delegate draws from these pictures (one list each):
    // every paint of `viewport` that covers all of it first ends the frame
    // before, so that only the pictures of the rows last shown stay decoded.
    void endFramesWith(QWidget* viewport);

    qsizetype decodedCount() const;
    qint64 decodedBytes() const;
    qsizetype loadingCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A picture has been decoded (or failed); `sizeLearned` when its size was
    // asked for (pixelSize()) while it was not known.
    void pictureReady(const QString& source, bool sizeLearned);

private:
    struct Entry {
        QImage image;
        bool loading = false;
        bool failed = false;
        quint64 frame = 0;
    };
    // `cover`: the corner radius of a picture cut to its pixels; none for the picture as decoded.
    const QImage* find(const QString& source, QSize pixels, std::optional<qreal> cover, const QString& slot);
    static QString keyOf(const QString& source, QSize pixels, std::optional<qreal> cover);
    void start(const QString& key, const QString& source, QSize pixels, std::optional<qreal> cover);
    void decoded(const QString& key, const QString& source, QImage image, QSize original);

    QHash<QString, Entry> m_entries;
    QHash<QString, QSize> m_sizes;
    mutable QSet<QString> m_sizeAwaited;  // sources whose size was asked for before it was known
    QHash<QString, QString> m_slots;      // slot -> the source it last showed
    QHash<QString, bool> m_failed;
    quint64 m_frame = 1;
};

}  // namespace shared
