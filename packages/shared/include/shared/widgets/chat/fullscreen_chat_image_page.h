#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QVariantAnimation>
#include <QWidget>

#include "common/stream.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/fullscreen_chat_image.h"

namespace shared {

class ChatPictures;

// The pictures of a message (or a list of shared media) over the whole
// window, one at a time: a swipe or the arrow keys turn them, a double tap,
// a pinch or the wheel zooms, a vertical drag takes the page away, and the
// shown picture can be copied when the copy-image hook is set. It opens with
// a short zoom from the thumbnail that was tapped.
class FullscreenChatImagePage : public QWidget {
    Q_OBJECT
public:
    using CopyImageHook = std::function<QCoro::Task<bool>(QString source)>;

    static constexpr int kDragReturnMs = 250;
    static constexpr int kTurnMs = 250;
    static constexpr int kBarsFadeMs = 200;
    static constexpr int kEntranceMs = 220;
    static constexpr int kLongPressMs = 500;
    static constexpr qreal kCloseDistance = 100;
    static constexpr qreal kCloseVelocity = 600;
    static constexpr qreal kFadeDistance = 200;
    static constexpr qreal kDoubleTapScale = 2.5;
    static constexpr qreal kMinScale = 0.8;
    static constexpr qreal kMaxScale = 5;

    // The copy-image hook of the service locator's wiring; empty until the
    // chat screens' module sets it.
    static void setCopyImageHook(CopyImageHook hook);
    static const CopyImageHook& copyImageHook();
    // Where the thumbnail with `heroTag` stood when it was tapped (global
    // coordinates): the page opening on that picture zooms from there.
    static void noteThumbnail(const QString& heroTag, const QRectF& globalRect);

    // `images` belongs to the caller, who keeps it until letGoOfImages(): the
    // page reads the list there and holds no copy of it, so that a page of
    // pictures joining a long list is no copy of the whole list.
    FullscreenChatImagePage(const Rx<QList<FullscreenChatImage>>* images, int initialIndex,
                            std::function<void()> onNearEnd = {}, QWidget* parent = nullptr);
    ~FullscreenChatImagePage() override;
    // The gallery is closed and the caller may let `images` go while the page
    // still fades out: from now on the page shows a copy of the list.
    void letGoOfImages();

    // The pictures it shows, and the one shown.
    const QList<FullscreenChatImage>& images() const { return m_images ? m_images->value() : m_kept; }
    int index() const { return m_index; }
    qreal dragOffset() const { return m_dragOffset; }
    bool zoomed() const { return m_zoomed; }
    QTransform zoomOf(int page) const { return m_zoom.value(page); }
    bool barsShown() const { return m_barsShown; }
    bool copying() const { return m_copying; }
    bool closed() const { return m_closed; }
    // 0.9 x the entrance x the drag factor.
    qreal backdropOpacity() const;
    // The drag factor: 1 - |offset| / 200, within 0..1.
    qreal dragFactor() const;
    // Where the shown picture stands now, in the page's coordinates.
    QRectF pictureRect() const;
    QRectF closeButtonRect() const;
    std::optional<QRectF> copyButtonRect() const;
    // The download button of the shown picture, when it has a download address.
    std::optional<QRectF> downloadButtonRect() const;
    // Where the tapped thumbnail stood (global coordinates), when the page
    // opened with the zoom from it.
    std::optional<QRectF> openedFrom() const { return m_fromThumbnail; }
    // The top bar's text: the shown picture's title and the counter.
    QString barText() const;
    QString counterText() const;
    const ChatPictures& pictures() const { return *m_pictures; }

    // The pager settled on page `i`.
    void onPageChanged(int i);
    // Turns by `step` pages (animated); nothing beyond either end.
    void turn(int step);
    void toggleZoom();
    void copy();

signals:
    void closedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Gesture { none, pending, vertical, horizontal, pan };
    void checkNearEnd();
    void onDragEnd(qreal velocity);
    void setZoom(int page, const QTransform& transform);
    void showOptions(const QPoint& globalPosition);
    void close();
    QRectF fittedRect(int page) const;
    QCoro::Task<> runCopy();
    QCoro::Task<> runOptions(QPoint position);

    const Rx<QList<FullscreenChatImage>>* m_images;
    QList<FullscreenChatImage> m_kept;  // what the page shows once it let go of m_images
    common::Subscription m_imagesSubscription;
    std::function<void()> m_onNearEnd;
    int m_index = 0;
    qreal m_pager = 0;  // the pager's position in pages
    QVariantAnimation m_turn;
    QVariantAnimation m_dragReturn;
    QVariantAnimation m_barsFade;
    QVariantAnimation m_entrance;
    qreal m_dragOffset = 0;
    QHash<int, QTransform> m_zoom;
    bool m_zoomed = false;
    std::optional<QPointF> m_doubleTapPoint;
    bool m_copying = false;
    bool m_barsShown = true;
    bool m_closed = false;
    std::optional<QRectF> m_fromThumbnail;
    // The gesture under way.
    Gesture m_gesture = Gesture::none;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    struct Sample {
        QPointF point;
        quint64 time;
    };
    QList<Sample> m_samples;
    bool m_ignoreRelease = false;
    QTimer m_singleTap;
    QTimer m_longPress;
    QPoint m_pressGlobal;
    ChatPictures* m_pictures;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace shared
