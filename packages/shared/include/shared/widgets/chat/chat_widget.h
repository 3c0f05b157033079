#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "common/stream.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_view_records.h"
#include "shared/widgets/chat/hover_actions.h"
#include "shared/widgets/chat/painted_text.h"

namespace shared {

class ChatPictures;
class CustomRichTextWidget;

// A painted view a row builder gives for a row: its size at the list's
// width and how to paint it into a rectangle of that size. An element that
// takes taps gives `tap` (a point in its own coordinates; true when the
// point was on one of its controls, which also shows the pointing cursor
// there) and may give `toolTip` for the point under the mouse. An
// `animated` element is painted again on every frame while it is on screen.
struct ChatElement {
    QSizeF size;
    std::function<void(QPainter&, const QRectF&)> paint;
    std::function<bool(const QPointF&)> tap;
    std::function<bool(const QPointF&)> takesTap;
    std::function<QString(const QPointF&)> toolTip;
    bool animated = false;
    // An element that shows pictures paints them through the list's decoded
    // pictures (in place of `paint`), so that they load and drop as the
    // list's own do.
    std::function<void(QPainter&, const QRectF&, ChatPictures&)> paintPictures;
    // Texts of the element that a person may select, in every layout (a
    // drag over one of them, then the copy keys): the list paints each where
    // `at` says in the element, with the selection, over the element's own
    // painting, which leaves them out.
    struct Text {
        std::shared_ptr<PaintedText> text;
        QPointF at;
    };
    std::vector<Text> texts;
    // The picture a tap at a point opens in the gallery: its tag and where it
    // stands in the element, so that the gallery zooms from it.
    std::function<std::optional<std::pair<QString, QRectF>>(const QPointF&)> heroAt;
};

namespace chat_detail {
struct Hit;
struct RowLayout;
struct RowContext;
}  // namespace chat_detail
class ComposerTextField;
class ComposerTextController;
struct PostCardState;

// One open conversation as one painted list over its row store: day
// separators, grouped bubbles, desktop rows, quotes, meta lines and reaction
// chips, with the composer laid over the list's foot. Only the rows on
// screen are laid out (a cache per row id and width); the scroll position is
// a row and the offset of its top, so opening, paging and new rows never lay
// out the history. Taps on links, mentions, quotes and chips, long presses,
// the secondary button, touch swipes and middle-click autoscroll reach the
// screen through the callbacks; an absent callback switches its feature off.
class ChatWidget : public QWidget {
    Q_OBJECT
public:
    using RowBuilder = std::function<std::optional<ChatElement>(const ChatRow&, qreal width)>;

    struct Options {
        ChatRowStore* rowStore = nullptr;
        QString currentUserId = QStringLiteral("0");
        QString currentUserFirstName;
        bool reversedList = true;
        bool isPeopleChat = false;
        bool isDesktop = false;
        bool isPostList = false;
        std::function<QCoro::Task<>()> onLoadOlder;
        // While the store holds a window of the history (newerBeyond): the
        // next newer page at the list's foot, and the newest rows (End).
        std::function<QCoro::Task<>()> onLoadNewer;
        std::function<void()> onShowNewest;
        std::function<std::optional<QString>(const ChatRow&)> senderNameOf;
        std::function<void(const ChatRow&, QPoint globalPosition)> onMessageMenu;
        std::function<void(const QString& ssoId)> onMentionTap;
        std::function<void(qint64 seq)> onFocusMessage;
        std::function<std::function<void()>(const ChatRow&)> swipeReplyOf;
        std::function<void(const ChatRow&, const MessageReaction&)> onReactionTap;
        const Rx<std::optional<QString>>* highlightedId = nullptr;
        RowBuilder systemRowBuilder;
        RowBuilder customRowBuilder;
        RowBuilder narrationBuilder;
        RowBuilder optionsBuilder;
        // Opens a file row (a tap on its bubble or video tile); without it files take no taps.
        std::function<void(const ChatRow&)> onOpenFile;
        // Whether a day separator stands above a row, and what it reads;
        // without them, above the first row and each row of another calendar
        // day than the one before it, reading formatDateSeparator. A screen
        // whose answer changes for a row laid out already lays it out again.
        std::function<bool(const ChatRow& row, const ChatRow* previous)> separatorAbove;
        std::function<QString(const ChatRow& row)> separatorText;
        // The screen's views of voice notes and videos; without them audio
        // rows are file bubbles and videos preview tiles.
        RowBuilder audioRowBuilder;
        RowBuilder videoRowBuilder;
        // Thread post cards: the author's photo, the signed-in user's name and
        // photo for the inline composer, opening a post's thread, replying
        // inline (true when sent) and loading a post's replies.
        std::function<std::optional<QString>(const ChatRow&)> senderPhotoOf;
        QString currentUserName;
        std::optional<QString> currentUserPhoto;
        std::function<void(const ChatRow&)> onOpenThread;
        std::function<QCoro::Task<bool>(const ChatRow&, QString text)> onReplyInline;
        std::function<QCoro::Task<>(const ChatRow&)> onLoadReplies;
        // The desktop layout's hover toolbar of a message (none: the message has no actions).
        std::function<QWidget*(const ChatRow&)> hoverToolbarBuilder;
    };

    static constexpr int insertAnimationMs = 250;
    static constexpr int highlightMs = 400;
    static constexpr int longPressMs = 500;
    static constexpr int greetingFadeMs = 420;

    explicit ChatWidget(Options options, QWidget* parent = nullptr);
    ~ChatWidget() override;

    // The composer stands over the list's foot; the list keeps its height free.
    void setComposer(QWidget* composer);
    // Whether an empty list paints its greeting ("how_to_help"); on unless
    // the screen shows an empty state of its own there (a people chat's, a
    // failed load's): two would be drawn over each other.
    void setGreetsWhenEmpty(bool greets);
    bool greetsWhenEmpty() const { return m_greets; }
    qreal composerHeight() const { return m_composerHeight; }

    // Scrolls by `dy` logical pixels (positive: towards the newest row), within the list.
    void scrollBy(qreal dy);
    void jumpToEnd();
    // Home and End: the oldest row held (and older ones asked for), and the newest message.
    void showOldest();
    void showNewest();
    // Centres the row (its top half a view below the view's top for tall rows).
    QCoro::Task<> scrollToRow(QString rowId, std::chrono::milliseconds duration = std::chrono::milliseconds(250));
    bool atEnd() const;
    // Lays the row out again on its next paint (a view of the row changed its size or look).
    void relayoutRow(const QString& rowId);

    // Where the row stands in the widget now, when it is on screen.
    std::optional<QRectF> rowRect(const QString& rowId) const;
    QStringList visibleRowIds() const;
    // Where the element a row builder gave for the row stands, when it takes taps or shows tips.
    std::optional<QRectF> elementRect(const QString& rowId) const;
    // Where the first character of a text of the row stands (its text, name or quote).
    std::optional<QPointF> textPosition(const QString& rowId, const QString& needle) const;
    // Where the picture tagged `heroTag` of the row stands, when it takes taps.
    std::optional<QRectF> pictureRect(const QString& rowId, const QString& heroTag) const;
    // Where a named tap place of a post card stands ("see_more", "show_earlier",
    // "hide_earlier", "reply", "cancel", "send", "menu"), when on screen.
    std::optional<QRectF> tapRect(const QString& rowId, const QString& name) const;
    // Where the message content of the row (its bubble or desktop row) stands, when on screen.
    std::optional<QRectF> messageRect(const QString& rowId) const;
    // The own state of a thread post card, and the open inline composer's field (one at a time).
    PostCardState postState(const QString& rowId) const;
    ComposerTextField* postField() const { return m_postField; }
    // The host of the message hover toolbar (desktop layout with a toolbar builder).
    const HoverActions* hoverActions() const { return m_hover; }
    // The centre of the reaction chip of `emoji` under the row.
    std::optional<QPointF> chipCentre(const QString& rowId, const QString& emoji) const;
    // The selected text on the desktop layout (a drag over one message's text), or empty.
    QString selectedText() const;
    // Rows laid out and kept in the cache; per-row view states kept.
    qsizetype cachedLayouts() const { return m_cache.size(); }
    qsizetype viewStates() const { return m_states.size(); }
    // True while rows about to come on screen are still to be laid out in idle time.
    bool prefetching() const { return m_prefetch.isActive(); }
    // Where the view stands in the whole history, 0 (oldest) to 1 (newest),
    // from the heights measured so far standing in for the rows never laid out.
    qreal estimatedPosition() const;
    // Progress of the row's insert animation (1 when it stands), none when off screen.
    std::optional<qreal> insertProgress(const QString& rowId) const;
    // The chip's current scale.
    qreal chipScale(const QString& rowId, const QString& emoji) const;
    // How far the chip shows the user's own fill and border now, 0 to 1.
    qreal chipSelection(const QString& rowId, const QString& emoji) const;
    qreal swipeOffset(const QString& rowId) const;
    // True while frames are being painted for an animation.
    bool animating() const { return m_frames.isActive(); }
    // How far the empty list's greeting had faded in at its last paint, 0 to 1
    // (0 before it was first painted).
    qreal greetingProgress() const { return m_greetingPainted; }
    // How far the highlight has moved to the highlighted id's rows, 0 to 1.
    qreal highlightProgress() const;
    const MiddleClickAutoScroll& autoScroll() const { return m_autoScroll; }
    // The decoded pictures of the rows on screen.
    const ChatPictures& pictures() const { return *m_pictures; }
    // One autoscroll frame at `elapsedMs` since it started (the frame timer calls it too).
    void autoScrollTick(qint64 elapsedMs);

    // The keyboard's current message: none until Tab brings the focus into
    // the list (a click leaves Up and Down to scrolling). Up and Down then
    // move it, Tab walks its stops (its hover toolbar's buttons, the message
    // itself and the places of it that take taps) in the order they are
    // drawn, Enter or Space presses the stop, and Escape lets it go.
    std::optional<QString> currentMessage() const { return m_current; }
    // Where the stop with the focus ring stands in the widget, when there is one.
    std::optional<QRectF> focusedStopRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowState;
    struct Press;
    // A selection inside one text of one row: which text (its place among the
    // row's tap places) and the two cursor positions.
    struct Selection {
        QString rowId;
        int hit = 0;
        int anchor = 0;
        int cursor = 0;
    };
    const PaintedText* selectionText() const;

    qreal viewHeight() const;
    const chat_detail::RowLayout& layoutAt(qsizetype index) const;
    qreal heightAt(qsizetype index) const { return layoutFor(index).second; }
    std::pair<const chat_detail::RowLayout*, qreal> layoutFor(qsizetype index) const;
    void invalidate(qsizetype from, qsizetype to);
    void normalize();
    void trimCache();
    // Lays out, for a few milliseconds at a time while the event loop is idle,
    // the rows within a view's height beyond the view's edges, first on the
    // side the list last moved towards, so that a scroll finds them ready.
    void prefetch();
    bool isCached(qsizetype index) const;
    void ensureTicking();
    void onFrame();
    void maybeLoadOlder();
    void maybeLoadNewer();
    // Asks for the rows before the first (older) or after the last, one request at a time.
    QCoro::Task<> loadAtEnd(bool older);
    void onRowsRemoved(qsizetype index, qsizetype count);
    // The list's part of the widget (the composer stands below it) and what changes in it.
    QRect listRect() const;
    void updateList();
    QRect indicatorRect() const;
    QRegion visibleRowsWhere(const std::function<bool(const ChatRow&)>& pick) const;
    void updateComposerGeometry();
    // The row under a point and the point in the row's own coordinates.
    std::optional<std::pair<qsizetype, QPointF>> rowAt(const QPointF& point) const;
    void tapAt(const QPointF& point);
    // Does what a tap at `local` (in the row) on the hit does; false when the
    // hit takes no tap there (the tap goes on to the hits below it).
    bool tapHit(const ChatRow& row, const chat_detail::Hit& hit, const QPointF& local, const QPointF& point);
    void openLink(const QString& text);
    void startLongPress(const QPointF& point, const QPoint& global);
    qint64 now() const { return m_clock.elapsed(); }
    RowState& stateOf(const QString& rowId);
    void trackReactions(qsizetype index);
    void paintEmpty(QPainter& painter);

    Options m_options;
    QPointer<QWidget> m_composer;
    qreal m_composerHeight = 0;
    // The scroll position: the anchor row and the y of its top in the view.
    qsizetype m_anchor = 0;
    qreal m_anchorTop = 0;
    bool m_stickToEnd = true;
    bool m_loadingOlder = false;
    bool m_loadingNewer = false;
    mutable QHash<QString, std::shared_ptr<chat_detail::RowLayout>> m_cache;
    // Rows whose chip row changes size (or is about to, once laid out again).
    mutable QSet<QString> m_resizing;
    // The moment rows changing size are laid out for: the last frame's, so
    // that between two frames every row keeps one height.
    qint64 m_layoutMs = 0;
    mutable qreal m_measuredTotal = 0;
    mutable qsizetype m_measuredCount = 0;
    QHash<QString, RowState*> m_states;
    QElapsedTimer m_clock;
    QTimer m_frames;
    QTimer m_indicatorFade;
    bool m_indicatorPainted = false;
    qreal m_highlightPainted = 1;
    // Where the rows with a looping element were on the last frame.
    QRegion m_loopingRegion;
    QTimer m_prefetch;
    bool m_towardsOlder = true;
    std::unique_ptr<Press> m_press;
    std::optional<Selection> m_selection;
    QString m_toolTip;
    QTimer m_longPress;
    MiddleClickAutoScroll m_autoScroll;
    qint64 m_autoScrollStart = 0;
    std::optional<QString> m_highlighted;
    std::optional<QString> m_previousHighlighted;
    qint64 m_highlightChangedMs = -highlightMs;
    std::optional<qint64> m_greetingShownMs;
    qreal m_greetingPainted = 0;
    // The greeting of an empty list, painted into the list (never shown on its own).
    CustomRichTextWidget* m_greeting = nullptr;
    bool m_greets = true;
    qint64 m_scrolledMs = -1000;
    bool m_loopingOnScreen = false;
    common::Subscription m_highlightSubscription;
    ChatPictures* m_pictures = nullptr;
    HoverActions* m_hover = nullptr;
    // Thread post cards (chat_widget_posts.cpp).
    void preparePostCard(const ChatRow& row, chat_detail::RowContext& context) const;
    void changePost(QString rowId, const std::function<void(PostCardState&)>& change);
    void sendInline(QString rowId);
    QCoro::Task<> runInlineReply(QString rowId, QString text);
    void placePostField();
    ComposerTextField* m_postField = nullptr;
    std::unique_ptr<ComposerTextController> m_postText;
    QString m_replyingRow;
    mutable QHash<QString, ChatRow> m_repliesRequested;
    common::Subscription m_postTextSubscription;
    void updateHover(const QPointF& point);
    std::optional<HoverActions::Message> hoverMessageOf(const ChatRow& row);
    // The keyboard's walk (chat_widget_keys.cpp).
    struct KeyStop;
    QList<KeyStop> keyStops() const;
    bool takesKeys(qsizetype index) const;
    void setCurrent(std::optional<QString> rowId, int stop);
    void moveCurrent(int step);
    bool keyOnCurrent(QKeyEvent* event);
    void pressStop(const KeyStop& stop);
    void paintKeyStop(QPainter& painter);
    std::optional<QString> m_current;
    int m_stop = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace shared
