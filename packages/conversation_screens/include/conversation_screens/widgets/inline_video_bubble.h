#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/chat_widget.h"

namespace shared {
class ChatRowStore;
}

namespace conversation {

class VideoController;

// A chat video in the message list: a fixed frame that shows the thumbnail
// (or the file name) until the user starts the video, then plays it in
// place with its time and a progress bar; a button opens the video page.
// Only the bubble started last plays: starting one pauses the one before.
// It lives as long as its row stays in the list and paints through the
// element it gives; `redraw` asks the list to paint it again.
class InlineVideoBubble : public QObject {
    Q_OBJECT
public:
    // The frame in design units.
    static constexpr qreal frameWidth = 240;
    static constexpr qreal frameHeight = 160;

    InlineVideoBubble(shared::ChatRow row, bool mine, std::function<void()> redraw, QObject* parent = nullptr);
    ~InlineVideoBubble() override;

    // The bubble whose video was started last, while it lives.
    static InlineVideoBubble* lastStarted();

    // The row as the list has it now (its status and source may change).
    void setRow(const shared::ChatRow& row);
    const shared::ChatRow& row() const { return m_row; }
    shared::ChatElement element() const;

    VideoController* controller() const { return m_controller.get(); }
    bool isLoading() const { return m_loading; }
    bool cannotPlay() const { return m_cannotPlay; }
    // The thumbnail once loaded (null before, or without one).
    const QImage& thumbnail() const { return m_thumbnail; }

    // Where the parts stand in the element.
    QRectF frameRect() const;
    QRectF fullScreenRect() const;
    QRectF progressRect() const;
    QRectF openElsewhereRect() const;

    void _toggle();
    QCoro::Task<> _play();
    void _openElsewhere();
    QCoro::Task<> _maximise();

private:
    void paint(QPainter& painter, const QRectF& box) const;
    bool tapAt(const QPointF& point);
    bool takesTapAt(const QPointF& point) const;
    void loadThumbnail();
    void _onTick();

    shared::ChatRow m_row;
    bool m_mine;
    std::function<void()> m_redraw;
    std::unique_ptr<VideoController> m_controller;
    bool m_loading = false;
    bool m_cannotPlay = false;
    QString m_thumbnailSource;
    QImage m_thumbnail;
    // Turns the spinner while loading.
    QTimer m_spinner;
};

// The video bubbles of one chat list, one per video row, each kept while its
// row is in the row store.
class InlineVideoBubbles : public QObject {
    Q_OBJECT
public:
    // `redraw` paints the row's element again.
    InlineVideoBubbles(const shared::ChatRowStore* rows, std::function<bool(const shared::ChatRow&)> isMine,
                       std::function<void(const QString& rowId)> redraw, QObject* parent = nullptr);
    ~InlineVideoBubbles() override;

    // The row's bubble element; none for rows that are no videos.
    std::optional<shared::ChatElement> element(const shared::ChatRow& row);
    InlineVideoBubble* bubble(const QString& rowId) const { return m_bubbles.value(rowId); }
    qsizetype size() const { return m_bubbles.size(); }

private:
    void prune();

    const shared::ChatRowStore* m_rows;
    std::function<bool(const shared::ChatRow&)> m_isMine;
    std::function<void(const QString&)> m_redraw;
    QHash<QString, InlineVideoBubble*> m_bubbles;
};

}  // namespace conversation
