#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDate>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>

#include "common/service_locator.h"
#include "conversation/list/conversation_view_item.h"

class QVariantAnimation;

namespace shared {
class ChatPictures;
}

namespace conversation {

class ConversationListModel;
struct ConversationRowPaint;

// Runs `onChange` whenever `model` gains or loses rows or is reset, until `context` goes.
void onRowCountChange(QAbstractItemModel* model, QObject* context, std::function<void()> onChange);

// What the lists ask of the register of live calls, as the wiring installs
// it in the service locator (`of`).
struct ConversationListCalls {
    // Whether the conversation has a call the user can join now; none is
    // joinable while no register is installed.
    std::function<bool(const QString& conversationId)> joinable;
    // Joins the conversation's call (the pill's tap); without it the pill
    // opens the call page.
    std::function<void(const QString& conversationId, const QString& title)> join;

    // The hooks of `locator`'s wiring, made empty at the first ask.
    static std::shared_ptr<ConversationListCalls> of(
        common::ServiceLocator& locator = common::ServiceLocator::instance());
};

struct ConversationsListOptions {
    // Called with the tapped row's conversation id (after a selection flip).
    std::function<void(const QString&)> onTap;
    // Where the list keeps its scroll position between its lives (in the
    // offsets the service locator's wiring holds); none: nowhere.
    std::optional<QString> storageKey;
    // The swipe actions; a row has none when both are empty.
    std::function<void(const ConversationViewItem&)> onArchive;
    std::function<void(const ConversationViewItem&)> onMore;
    // The desktop look: rounded rows without dividers.
    bool desktop = false;
    // Free space under the last row on the phone look (logical pixels).
    qreal bottomPadding = 0;
    // Called while the list shows its first screenful and the model let rows
    // above go: the page above should come back.
    std::function<void()> onNearTop;
};

// A list of conversation rows painted by one delegate over one model: the
// avatar with its presence dot, the title with the peer's status emoji, the
// time, the preview with its sender, the join pill, the unread badge and the
// muted mark. Rows are tapped, ticked in selection mode and swiped towards
// the start to uncover "More" and "Archive" (one row open at a time; a tap
// elsewhere or a scroll closes it). Inserted rows grow in and removed ones
// shrink out while fading; a row's badge bounces when its count changes.
// Pictures load off the UI thread and repaint their row.
//
// The keyboard reaches the list by Tab (a click gives it no focus): its
// stops are a row and then the row's join pill, in the order drawn; Tab and
// Shift+Tab walk them and leave the list past its ends, Up and Down move to
// the row above or below (Home and End to the ends), and Enter, Return or
// Space press the focused stop as a tap would. The focused stop draws the
// design system's focus ring.
class ConversationsListWidget : public QListView {
    Q_OBJECT
public:
    enum class Part { none, row, joinPill, more, archive, statusEmoji, selectCircle };
    struct Hit {
        int row = -1;
        Part part = Part::none;
    };

    ConversationsListWidget(ConversationListModel* model, ConversationsListOptions options, QWidget* parent = nullptr);
    ~ConversationsListWidget() override;

    ConversationListModel* rows() const { return m_model; }
    const ConversationsListOptions& options() const { return m_options; }

    // Rows show a selection circle and taps flip their tick.
    void setSelecting(bool selecting);
    bool isSelecting() const { return m_selecting; }
    // The highlighted row's id.
    void setSelectedId(std::optional<QString> id);

    // The row's height on each look (logical pixels, height-scaled).
    static int rowHeight(bool desktop);
    // What lies under a point of the viewport.
    Hit hitTest(const QPoint& viewportPos) const;
    // Where a part of a row is drawn now, in viewport coordinates (empty when not drawn).
    QRect partRect(int row, Part part) const;
    // Whether the row can be swiped.
    bool swipeable(int row) const;
    // The id of the row whose actions are uncovered; none when all are closed.
    std::optional<QString> openRowId() const;
    // How far the row's content is pushed aside (logical pixels, >= 0).
    qreal swipeOffset(const QString& id) const;
    // The badge's scale now: 1 unless the row's bounce runs.
    qreal badgeScale(const QString& id) const;
    bool isBouncing(const QString& id) const;
    // Closes the open row, animated.
    void closeSwipe();
    // For a list inside a pull-to-refresh frame (call it after making the
    // frame): a drag is judged by its first 8 pixels; a sideways one stays
    // the row's swipe and never pulls, an up or down one never swipes.
    void keepSwipesFromPulls();

    // Lays the rows out again, unless only moves happened since the last time.
    void doItemsLayout() override;

    // The keyboard's stop: its row (-1 for none) and part (the row or its
    // join pill); it shows the ring while the list has the focus.
    Hit focusedStop() const { return {m_focusRow, m_focusPart}; }

    // Forgets the kept scroll positions of every storage key.
    static void clearStoredOffsets();
    // The badge bounce at `progress` (0 to 1): up to 1.3 with an ease-out over
    // the first 35 %, back to 1 with an elastic ease over the rest.
    static qreal bounceScale(qreal progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class ConversationRowDelegate;
    friend class SwipeOrPull;
    struct Ghost {
        QPixmap picture;
        QRect rect;
        QVariantAnimation* animation = nullptr;
    };

    // The row's layout and shaped texts for a slot of this size, made again
    // only when its content, size, flags, the day, the language, the user or
    // whether its status shows changed.
    const ConversationRowPaint& rowPaint(const ConversationViewItem& row, const QSize& slotSize, bool joinable) const;
    void forgetPaints(int first, int last);
    void keepVisiblePaints();
    void syncCounts(int first, int last, bool animate);
    void bounce(const QString& id);
    void reveal(int first, int last);
    void captureGhosts(int first, int last);
    void forgetRows(int first, int last);
    // Asks for the rows above when the first screenful shows and some were let go.
    void askAboveIfNear();
    void snapTo(const QString& id, qreal offset);
    qreal actionsWidth() const;
    void tap(const QPoint& pos);
    void openRowPart(int row, Part part);
    // Moves the keyboard's stop, scrolls its row into view when `show`, repaints.
    void focusStop(int row, Part part, bool show = true);
    bool hasJoinPill(int row) const;
    // Whether the conversation's row shows the join pill.
    bool isJoinable(const QString& conversationId) const;

    ConversationListModel* m_model;
    ConversationsListOptions m_options;
    std::shared_ptr<const ConversationListCalls> m_calls;
    // The kept scroll positions by storage key; none without a storage key.
    std::shared_ptr<QHash<QString, int>> m_storedOffsets;
    bool m_selecting = false;
    std::optional<QString> m_selectedId;
    shared::ChatPictures* m_pictures;

    // Unread counts last seen, and the running bounces.
    QHash<QString, qint64> m_counts;
    QHash<QString, QVariantAnimation*> m_bounces;
    // Rows growing in: id -> progress animation.
    QHash<QString, QVariantAnimation*> m_reveals;
    QList<Ghost> m_ghosts;
    // Laid-out rows by id: the rows on screen, give or take a screenful.
    mutable QHash<QString, std::shared_ptr<ConversationRowPaint>> m_paints;
    QDate m_paintDay;  // the day of the frame being painted
    // What the last full layout was made for, and whether only moves happened since.
    struct LayoutInputs {
        int rows = -1;
        QSize viewport;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs m_laidOut;
    bool m_movedSinceLayout = false;

    // Swipe: the row pushed aside and by how much (>= 0).
    QString m_swipeId;
    qreal m_swipe = 0;
    QVariantAnimation* m_snap = nullptr;

    // Press and drag.
    QPoint m_pressPos;
    int m_pressRow = -1;
    bool m_pressing = false;
    bool m_dragging = false;
    bool m_pressClosedSwipe = false;
    qreal m_dragStart = 0;
    int m_hoverRow = -1;
    bool m_restored = false;
    int m_focusRow = -1;
    Part m_focusPart = Part::row;
    bool m_focusByKeys = false;  // the focus came by Tab or keys were pressed since
};

}  // namespace conversation
