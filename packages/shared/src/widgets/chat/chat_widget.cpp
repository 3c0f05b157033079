/*
 * Paints and scrolls a list of chat messages or post cards inside one QWidget, drawing the rows
 * itself from a ChatRowStore. The scroll position is a pair: m_anchor, the first row on screen,
 * and m_anchorTop, where that row's top lies in the view; changes to rows, sizes or position end
 * in normalize(), which restores the pair's limits. layoutAt() builds row layouts on demand and
 * caches them by row id, and painting, hit testing and measuring read them. Store signals drop
 * stale layouts before the position is corrected, and m_stickToEnd decides whether the newest row
 * is held at the foot. Input handlers turn presses into scrolls, swipes, taps, selections or
 * menus, while onFrame() repeats as long as something still moves.
 */
#include "shared/widgets/chat/chat_widget.h"

#include <qcoro/qcorotimer.h>
#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <QTouchEvent>
#include <QWheelEvent>

#include "chat_row_layout.h"
#include "common/detach.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "shared/widgets/chat/hover_actions.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace shared {

using chat_detail::Hit;
using chat_detail::RowLayout;

namespace {
// Shared by the row highlight, the completed swipe circle and the marked part of the greeting, so
// a change here shows in all three.
constexpr QColor kListAccent = shared::AppColors::secondary.s2;
// Cached layouts kept beyond the ones on screen, for scrolling back and forth.
constexpr qsizetype kSpareLayouts = 48;
// How long one idle slice of laying out rows ahead may take.
constexpr qint64 kPrefetchSliceMs = 3;
// The scroll indicator stands this long after a scroll, then fades out over kIndicatorFadeMs.
constexpr int kIndicatorShownMs = 700;
constexpr int kIndicatorFadeMs = 300;
// A step of the arrow keys.
constexpr qreal kKeyStep = 48;
// A press has to travel more than this far from its start to count as a drag; up to that distance
// it can still end as a tap or a long press.
constexpr qreal kTouchSlop = 8;
}  // namespace

// What a row keeps while it is stored: its insert animation, its chips and its swipe.
struct ChatWidget::RowState {
    // When the row was inserted, on the same clock as now(). It is empty for rows that were
    // present without an insert signal, and those paint at their full place at once.
    std::optional<qint64> insertedMs;
    PostCardState post;
    ReactionChipsState chips;
    // Set once chips has been given the reactions the row showed before its first change. Without
    // that baseline the first update would have nothing to compare the new reactions with. It also
    // keeps onFrame() from discarding the state.
    bool chipsSeen = false;
    // The size the chip row had when its reactions changed, until the row is
    // laid out again; then the change of size it plays.
    std::optional<QSizeF> resizeFrom;
    // Exists from the layout that consumes resizeFrom until onFrame() finds that it no longer
    // yields a size.
    std::optional<ChipRowResize> resize;
    SwipeToReply swipe;
};

// A press being followed: where, on which row, and what it became.
struct ChatWidget::Press {
    // Widget coordinates. The slop is measured from here, and the long press and the swipe look up
    // their row here, not under the current position.
    QPointF start;
    // The position of the previous touch update, so that each update scrolls or swipes by its own
    // step only.
    QPointF last;
    // Screen coordinates of the press, kept because the long press menu opens from a timer, where
    // no event is at hand.
    QPoint global;
    bool touch = false;
    bool moved = false;
    // Set when the timer fires, even if no menu opens, so that the release which follows is not
    // taken for a tap.
    bool longPressed = false;
    // Set once, when the drag first passes the slop and is found to be a swipe. While it is empty,
    // a moved touch scrolls the list.
    std::optional<QString> swipeRow;
    std::function<void()> reply;
};

// Sets up the timers and the store's signals. The store already holds the change when a handler
// runs, so the handlers read sizes and indexes from after the change and correct the anchor to
// match.
ChatWidget::ChatWidget(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)) {
    Q_ASSERT(m_options.rowStore);
    // Without this attribute Qt does not deliver the touch events that event() handles.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt then leaves the old pixels in place before a paint, which obliges paintEvent() to fill
    // the exposed area itself before drawing on it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hover toolbars, cursors and tooltips need move events while no button is held.
    setMouseTracking(true);
    // Tab reaches the messages; a click gives the keys to scrolling.
    setFocusPolicy(Qt::StrongFocus);
    m_clock.start();
    m_pictures = new ChatPictures(this);
    // m_hover stays null in the other configurations, so each use of it is guarded.
    if (m_options.isDesktop && m_options.hoverToolbarBuilder) m_hover = new HoverActions(this);
    connect(m_pictures, &ChatPictures::pictureReady, this, [this](const QString&, bool sizeLearned) {
        // Boxes that follow a picture's proportions change once its size is known.
        if (sizeLearned) {
            // Any row may hold a box that depends on the picture, so all layouts go. normalize()
            // then measures again, since the heights above the foot may have changed.
            m_cache.clear();
            normalize();
        }
        updateList();
    });
    m_frames.setInterval(16);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &ChatWidget::onFrame);
    m_indicatorFade.setSingleShot(true);
    m_indicatorFade.setTimerType(Qt::PreciseTimer);
    m_indicatorFade.setInterval(kIndicatorShownMs);
    // The frames may have stopped while the indicator stood still; this starts them again for the
    // fade.
    connect(&m_indicatorFade, &QTimer::timeout, this, &ChatWidget::ensureTicking);
    m_prefetch.setSingleShot(true);
    // A zero interval runs prefetch() when the event loop has handled what is waiting, so input
    // and painting get their turn between slices.
    m_prefetch.setInterval(0);
    connect(&m_prefetch, &QTimer::timeout, this, &ChatWidget::prefetch);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // A press that has become a drag or a swipe no longer opens a menu, even if the timer was
        // already due.
        if (!m_press || m_press->moved || m_press->swipeRow) return;
        m_press->longPressed = true;
        if (!m_options.onMessageMenu) return;
        if (const auto hit = rowAt(m_press->start)) {
            const auto& rows = m_options.rowStore->rows();
            const auto& layout = layoutAt(hit->first);
            if (layout.content.contains(hit->second) && rows[hit->first].kind != ChatRowKind::system &&
                layout.highlightable)
                m_options.onMessageMenu(rows[hit->first], m_press->global);
        }
    });

    ChatRowStore* store = m_options.rowStore;
    connect(store, &ChatRowStore::rowsInserted, this, [this](qsizetype index, qsizetype count) {
        const qsizetype n = m_options.rowStore->size();
        // The new rows occupy index to index + count - 1 of the grown list. With 10 rows now
        // stored, 2 rows inserted at 8 are at the tail because 8 + 2 == 10.
        const bool atTail = index + count == n;
        // Covers the new rows and one neighbour on each side, because a layout depends on the row
        // before and after it. Inserting 2 rows at 5 drops the layouts of rows 4 to 7.
        invalidate(index - 1, index + count);
        for (qsizetype i = index; i < index + count; ++i) stateOf(m_options.rowStore->rows()[i].id).insertedMs = now();
        // All stored rows are new, so the list was empty and there was no reading position to
        // preserve.
        if (n == count) {
            m_stickToEnd = true;
            jumpToEnd();
        } else if (atTail && m_stickToEnd && !m_options.rowStore->newerBeyond()) {
            jumpToEnd();
        } else if (index <= m_anchor) {
            m_anchor += count;  // rows before the anchor: what is on screen stays in place
        }
        normalize();
        ensureTicking();
        updateList();
    });
    connect(store, &ChatRowStore::rowUpdated, this, [this](qsizetype index, bool neighboursChanged) {
        // Moves the layout time to the present, so that a change of chip size starting with this
        // update does not begin at an older frame's time.
        m_layoutMs = now();
        // Has to come before the invalidation: it reads the old reactions and the old chip size
        // from the cached layout that invalidate() removes.
        trackReactions(index);
        if (neighboursChanged)
            invalidate(index - 1, index + 1);
        else
            invalidate(index, index);
        // A row that grows or shrinks at the foot keeps the newest row there.
        if (m_stickToEnd) jumpToEnd();
        normalize();
        ensureTicking();
        updateList();
    });
    connect(store, &ChatRowStore::rowRemoved, this, [this](qsizetype index) {
        // Its neighbours may group with each other now.
        m_cache.clear();
        // layoutAt() looks for a running resize only for ids in this set, so rows taken out of it
        // are laid out at their chips' final size.
        m_resizing.clear();
        onRowsRemoved(index, 1);
    });
    connect(store, &ChatRowStore::rowsRemoved, this, &ChatWidget::onRowsRemoved);
    connect(store, &ChatRowStore::rowsReset, this, [this] {
        qDeleteAll(m_states);
        m_states.clear();
        m_cache.clear();
        m_resizing.clear();
        // The average row height behind the scroll indicator starts afresh with the new rows.
        m_measuredTotal = 0;
        m_measuredCount = 0;
        m_stickToEnd = m_options.reversedList;
        if (m_options.reversedList) {
            // jumpToEnd() sets m_stickToEnd itself, so the value for a window of the history can
            // only be assigned after it.
            jumpToEnd();
            // A window of the history has no hold on its foot.
            m_stickToEnd = !m_options.rowStore->newerBeyond();
        } else {
            m_anchor = 0;
            m_anchorTop = 0;
        }
        normalize();
        updateList();
    });
    // The store calls this closure when somebody asks to scroll to a row. It carries a weak
    // pointer next to this and checks it before touching the widget.
    store->attachScroller([this, alive = std::weak_ptr<bool>(m_alive)](
                              QString rowId, std::chrono::milliseconds duration, double) -> QCoro::Task<> {
        if (alive.expired()) co_return;
        co_await scrollToRow(std::move(rowId), duration);
    });
    if (m_options.highlightedId) {
        m_highlighted = m_options.highlightedId->value();
        m_highlightSubscription = m_options.highlightedId->listen(
            [this](const std::optional<QString>& value) {
                // The former value is saved before it is overwritten, because paintEvent() fades
                // the old rows out while the new ones fade in.
                m_previousHighlighted = m_highlighted;
                m_highlighted = value;
                m_highlightChangedMs = now();
                ensureTicking();
                updateList();
            },
            this);
    }
    m_stickToEnd = m_options.reversedList;
    // The widget may not have its final size yet; resizeEvent() jumps again as long as
    // m_stickToEnd is set.
    if (m_stickToEnd) jumpToEnd();
}

// Corrects states, cache and anchor after rows have gone. index and count describe the place the
// rows had before the removal; the store no longer holds them.
void ChatWidget::onRowsRemoved(qsizetype index, qsizetype count) {
    // The removed rows' ids are gone; drop the layouts and states of ids no longer stored.
    const ChatRowStore& store = *m_options.rowStore;
    // m_states owns its values through raw pointers, so an entry is deleted and erased together.
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (store.contains(it.key())) {
            ++it;
        } else {
            delete it.value();
            it = m_states.erase(it);
        }
    }
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = store.contains(it.key()) ? std::next(it) : m_cache.erase(it);
    // The rows beside the gap group anew.
    invalidate(index - 1, index);
    if (index + count <= m_anchor) {
        // With the anchor at 10, removing 3 rows from index 4 gives 4 + 3 <= 10, and the same row
        // is now found at 7. m_anchorTop needs no change.
        m_anchor -= count;  // rows before the anchor: what is on screen stays in place
    } else if (index <= m_anchor) {
        // The anchor row itself was removed. With the anchor at 10, removing 4 rows from index 8
        // makes row 8, the first one after the gap, the new anchor. If nothing follows the gap,
        // normalize() clamps the index to the last row.
        m_anchor = index;
    }
    if (m_stickToEnd && !store.newerBeyond()) jumpToEnd();
    normalize();
    updateList();
}

ChatWidget::~ChatWidget() {
    // The inline composer's field goes before the text it edits.
    delete m_postField;
    // The store may outlive the widget, so it must not keep the closure that holds this.
    if (m_options.rowStore) m_options.rowStore->attachScroller({});
    qDeleteAll(m_states);
}

// Creates the state on first use. The hash stores pointers, so the reference survives later
// insertions; it ends when the state is deleted by a removal, a reset or onFrame().
ChatWidget::RowState& ChatWidget::stateOf(const QString& rowId) {
    RowState*& state = m_states[rowId];
    if (!state) state = new RowState;
    return *state;
}

void ChatWidget::setComposer(QWidget* composer) {
    if (m_composer) m_composer->removeEventFilter(this);
    m_composer = composer;
    if (composer) {
        // setParent() hides a widget, hence the show() below. The filter is installed before that
        // call so that the Show event leads to a new geometry too.
        composer->setParent(this);
        composer->installEventFilter(this);
        composer->show();
    }
    updateComposerGeometry();
}

bool ChatWidget::eventFilter(QObject* watched, QEvent* event) {
    // An event filter runs before the composer has handled the event, so the update is queued and
    // reads the size hint afterwards.
    if (watched == m_composer && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        QMetaObject::invokeMethod(this, &ChatWidget::updateComposerGeometry, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Places the composer at the foot at full width and gives the list what remains. A missing or
// hidden composer counts as height 0, which returns the whole widget to the list.
void ChatWidget::updateComposerGeometry() {
    qreal height = 0;
    if (m_composer && m_composer->isVisibleTo(this)) {
        // A composer whose text wraps reports its height for the present width, so a narrower
        // window makes it taller.
        const int h =
            m_composer->hasHeightForWidth() ? m_composer->heightForWidth(width()) : m_composer->sizeHint().height();
        m_composer->setGeometry(0, this->height() - h, width(), h);
        height = h;
    }
    // qFuzzyCompare() is unreliable when a value is 0, as with no composer; adding 1 to both sides
    // avoids that.
    if (!qFuzzyCompare(height + 1, m_composerHeight + 1)) {
        const bool wasAtEnd = m_stickToEnd;
        // Set before jumpToEnd() and normalize(), because both work with viewHeight(), which
        // subtracts it.
        m_composerHeight = height;
        if (wasAtEnd) jumpToEnd();
        normalize();
        update();  // the list's foot moved: the whole widget
    }
}

// Never negative: a composer taller than the widget leaves a view of height 0, in which the loops
// over visible rows find nothing.
qreal ChatWidget::viewHeight() const { return qMax<qreal>(0, height() - m_composerHeight); }

QRect ChatWidget::listRect() const { return QRect(0, 0, width(), qCeil(viewHeight())); }

void ChatWidget::updateList() { update(listRect()); }

std::pair<const RowLayout*, qreal> ChatWidget::layoutFor(qsizetype index) const {
    const RowLayout& layout = layoutAt(index);
    return {&layout, layout.height};
}

// Returns the cached layout of a row, or builds and stores it. A layout is reused only while the
// width, the chip box and the reactions it was built for still hold. The reference is good until
// the entry is replaced or dropped, so code that runs callbacks copies what it needs first. index
// must be within the rows.
const RowLayout& ChatWidget::layoutAt(qsizetype index) const {
    const auto& rows = m_options.rowStore->rows();
    const ChatRow& row = rows[index];
    const qreal w = width();
    // A row whose chip row changes size is laid out at each step of it.
    RowState* state = nullptr;
    std::optional<QSizeF> box;
    // The set is checked before the state, so rows with no chip resize pay only for one test.
    if (!m_resizing.isEmpty() && m_resizing.contains(row.id)) {
        state = m_states.value(row.id);
        // Uses the time of the frame and not the present, so repeated calls within one frame get
        // the same height and the sums of row heights agree.
        if (state && state->resize) box = state->resize->size(m_layoutMs);
    }
    const bool changed = state && state->resizeFrom;
    auto it = m_cache.find(row.id);
    // A width change needs no explicit clearing of the cache: each entry fails this test when it
    // is next asked for. During a resize the box differs from step to step, which rebuilds the row
    // in the same way.
    if (it != m_cache.end() && qFuzzyCompare((*it)->width, w) && (*it)->chipsBox == box && !changed) return **it;
    chat_detail::RowContext context;
    context.options = &m_options;
    context.previous = index > 0 ? &rows[index - 1] : nullptr;
    context.next = index + 1 < rows.size() ? &rows[index + 1] : nullptr;
    context.mine = row.authorId == m_options.currentUserId;
    context.scale = ScreenScale::instance().factors().width;
    // Its reactions changed: the chip row starts from the size it had.
    const std::optional<QSizeF> from = changed ? std::exchange(state->resizeFrom, std::nullopt) : std::nullopt;
    // The starting size wins over a resize that is still running, since it was itself taken from
    // the size last laid out.
    context.chipsBox = from ? from : box;
    context.pictures = m_pictures;
    preparePostCard(row, context);
    auto layout = std::make_shared<RowLayout>(chat_detail::layoutRow(row, context, w));
    if (from) {
        // ... towards its new size, unless it keeps the size.
        if (*from != layout->chipsSize) {
            // The layout just built shows the old size; the resize now supplies the following
            // steps, beginning at the frame's time.
            state->resize.emplace(*from, layout->chipsSize, m_layoutMs);
        } else {
            // No resize will run, so later calls look for a layout without a box. Leaving the box
            // set would make this entry miss on its next lookup.
            layout->chipsBox.reset();
        }
    }
    // Counts layouts made and not distinct rows: a row laid out twice enters the average twice.
    m_measuredTotal += layout->height;
    ++m_measuredCount;
    it = m_cache.insert(row.id, std::move(layout));
    return **it;
}

// Drops the layouts from one index to the other, both included. Indexes outside the list are cut
// off, so callers may pass index - 1 for the first row or index + 1 for the last.
void ChatWidget::invalidate(qsizetype from, qsizetype to) {
    const auto& rows = m_options.rowStore->rows();
    for (qsizetype i = qMax<qsizetype>(0, from); i <= to && i < rows.size(); ++i) m_cache.remove(rows[i].id);
}

// Compares a row's new reactions with those its cached layout shows and prepares the chips'
// animations. It needs that old layout, so it runs before the row is invalidated.
void ChatWidget::trackReactions(qsizetype index) {
    // Only a row laid out before (on screen or near it) animates its chips:
    // what it showed is the list the new one is compared with.
    const ChatRow& row = m_options.rowStore->rows()[index];
    const auto cached = m_cache.constFind(row.id);
    if (cached == m_cache.cend()) return;
    const QList<MessageReaction> reactions = chat_detail::reactionsOf(row);
    if (reactions.isEmpty() && (*cached)->reactions.isEmpty()) return;
    RowState& state = stateOf(row.id);
    // On the first change, the reactions that were on screen go in as the baseline, so chips that
    // were already there do not count as new.
    if (!state.chipsSeen) state.chips.update((*cached)->reactions, now());
    // What the chips play starts with the frame that paints them.
    state.chips.update(reactions, now(), true);
    state.chipsSeen = true;
    // If a resize is running, chipsBox holds the size shown at that moment, so a second change
    // continues from there without a jump to the earlier final size.
    state.resizeFrom = (*cached)->chipsBox.value_or((*cached)->chipsSize);
    m_resizing.insert(row.id);
}

// Places the last row's foot at the view's foot. With a view of 600 and a last row of 80, its top
// goes to 520, and normalize() walks back to the first row on screen. m_stickToEnd is set even for
// an empty list, so the first rows follow the end.
void ChatWidget::jumpToEnd() {
    const qsizetype n = m_options.rowStore->size();
    m_stickToEnd = true;
    if (n == 0) return;
    m_anchor = n - 1;
    m_anchorTop = viewHeight() - heightAt(n - 1);
    normalize();
}

// Adds the heights from the anchor downwards and stops at the first row that reaches below the
// view. The half pixel absorbs rounding in the sums; an empty list is at its end.
bool ChatWidget::atEnd() const {
    const qsizetype n = m_options.rowStore->size();
    if (n == 0) return true;
    qreal y = m_anchorTop;
    for (qsizetype i = m_anchor; i < n; ++i) {
        y += heightAt(i);
        if (y > viewHeight() + 0.5) return false;
    }
    return true;
}

// Restores the rules of the scroll position: the anchor is a valid index and the first row with a
// part on screen, no gap stands below the last row, and a gap above the first row remains only in
// a reversed list shorter than the view. The steps depend on their order, since closing the gap at
// the end can open one at the start. It may be called after any change and lays out the rows it
// passes.
void ChatWidget::normalize() {
    const qsizetype n = m_options.rowStore->size();
    if (n == 0 || width() <= 0) {
        // Heights mean nothing without rows or without a width, so the position goes back to its
        // start.
        m_anchor = 0;
        m_anchorTop = 0;
        return;
    }
    m_anchor = std::clamp<qsizetype>(m_anchor, 0, n - 1);
    const qreal view = viewHeight();
    // The content may not leave a gap at the end ...
    {
        qreal y = m_anchorTop;
        qsizetype i = m_anchor;
        while (i < n && y < view) y += heightAt(i++);
        // With a view of 600 and rows of 100, anchor 7 of 10 at top 0 fills only 300. The top
        // moves down to 300, and the loop below takes in rows 6, 5 and 4 until the anchor is 4 at
        // top 0.
        if (i == n && y < view) m_anchorTop += view - y;
    }
    // ... nor at the start, unless it is shorter than the view in a list anchored at its end.
    while (m_anchorTop > 0 && m_anchor > 0) m_anchorTop -= heightAt(--m_anchor);
    if (m_anchor == 0 && m_anchorTop > 0) {
        qreal total = 0;
        // Stops adding as soon as the view is exceeded, so a long history is not measured to its
        // end.
        for (qsizetype i = 0; i < n && total <= view; ++i) total += heightAt(i);
        // Three rows with 250 in total in a view of 600 keep a top of 350 in a reversed list,
        // which sets them at the foot; otherwise they start at the top.
        if (total > view || !m_options.reversedList) m_anchorTop = 0;
    }
    while (m_anchor < n - 1 && m_anchorTop + heightAt(m_anchor) <= 0) m_anchorTop += heightAt(m_anchor++);
    // Comes last, when the anchor is final, because the rows to keep are chosen around it.
    trimCache();
    if (!m_prefetch.isActive()) m_prefetch.start();
}

// Tells whether heightAt() can answer without laying the row out, as far as the width goes; a chip
// resize in progress is not considered.
bool ChatWidget::isCached(qsizetype index) const {
    const auto it = m_cache.constFind(m_options.rowStore->rows()[index].id);
    return it != m_cache.cend() && qFuzzyCompare((*it)->width, qreal(width()));
}

// Lays out rows up to one view height above and below the screen while the event loop is idle, so
// that scrolling finds them ready. The side the last scroll moved towards comes first. A slice
// that runs out of time starts the timer again, and the next one passes quickly over what is
// already cached.
void ChatWidget::prefetch() {
    const qsizetype n = m_options.rowStore->size();
    if (n == 0 || width() <= 0) return;
    QElapsedTimer slice;
    slice.start();
    const qreal view = viewHeight();
    // Rows laid out ahead stay within the margin the cache keeps.
    const qsizetype most = kSpareLayouts / 2;
    // Lays out one side; false when the slice ran out first.
    const auto ahead = [&](bool older) {
        qreal y = m_anchorTop;
        qsizetype i = m_anchor;
        if (older) {
            for (--i; i >= 0 && y > -view && m_anchor - i <= most; --i) {
                // Only a row that really had to be laid out can end the slice. Each slice
                // therefore completes at least one new row, even if that row alone takes longer
                // than the limit, and the work comes to an end.
                const bool fresh = !isCached(i);
                y -= heightAt(i);
                if (fresh && slice.elapsed() >= kPrefetchSliceMs) return false;
            }
            return true;
        }
        while (i < n && y < view) y += heightAt(i++);
        for (const qsizetype last = i; i < n && y < 2 * view && i - last < most; ++i) {
            const bool fresh = !isCached(i);
            y += heightAt(i);
            if (fresh && slice.elapsed() >= kPrefetchSliceMs) return false;
        }
        return true;
    };
    if (ahead(m_towardsOlder) && ahead(!m_towardsOlder)) return;
    m_prefetch.start();
}

// Bounds the cache. Nothing happens up to 96 entries; beyond that, the rows on screen and 24 on
// each side stay. prefetch() works within the same margin, so its layouts are not thrown away
// again.
void ChatWidget::trimCache() {
    const qsizetype n = m_options.rowStore->size();
    if (m_cache.size() <= kSpareLayouts * 2) return;
    // Keep the rows on screen and a margin of rows on each side.
    QSet<QString> keep;
    const auto& rows = m_options.rowStore->rows();
    const qsizetype from = qMax<qsizetype>(0, m_anchor - kSpareLayouts / 2);
    qreal y = m_anchorTop;
    qsizetype i = m_anchor;
    while (i < n && y < viewHeight()) {
        auto it = m_cache.constFind(rows[i].id);
        // Reads cached heights only, so trimming never causes a layout. A row without one counts
        // as 0, which can only extend the range that is kept.
        y += it != m_cache.cend() ? (*it)->height : 0;
        ++i;
    }
    const qsizetype to = qMin(n, i + kSpareLayouts / 2);
    for (qsizetype k = from; k < to; ++k) keep.insert(rows[k].id);
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = keep.contains(it.key()) ? std::next(it) : m_cache.erase(it);
}

// Estimates the scroll position from 0 at the oldest row to 1 at the newest without measuring all
// rows. With an average height of 80, 100 rows, a view of 600, anchor 50 and top -20, the offset
// is 4020 of 7400, about 0.54. Lists that fit the view, or have no measured row, give 1.
qreal ChatWidget::estimatedPosition() const {
    const qsizetype n = m_options.rowStore->size();
    if (n == 0 || m_measuredCount == 0) return 1;
    const qreal average = m_measuredTotal / qreal(m_measuredCount);
    const qreal total = average * qreal(n);
    if (total <= viewHeight()) return 1;
    const qreal offset = average * qreal(m_anchor) - m_anchorTop;
    return std::clamp(offset / (total - viewHeight()), 0.0, 1.0);
}

// Moves the view by dy, where a positive value goes towards newer rows and a negative one towards
// older rows. Wheel, keys, touch, autoscroll and the glide of scrollToRow() come through here, so
// the indicator, the loading at both ends and m_stickToEnd follow all of them.
void ChatWidget::scrollBy(qreal dy) {
    if (m_options.rowStore->size() == 0 || dy == 0) return;
    m_scrolledMs = now();
    m_towardsOlder = dy < 0;
    m_indicatorFade.start();
    m_anchorTop -= dy;
    normalize();
    // Judged after normalize(), when the position has been limited. Scrolling away from the foot
    // releases the hold, and returning to it takes the hold again, unless newer rows lie beyond
    // those held.
    m_stickToEnd = atEnd() && !m_options.rowStore->newerBeyond();
    maybeLoadOlder();
    maybeLoadNewer();
    updateList();
}

// Brings a row to the middle of the view, gliding if it is on screen and jumping if it is not. An
// unknown id does nothing. The id is taken by value because the coroutine outlives the call.
QCoro::Task<> ChatWidget::scrollToRow(QString rowId, std::chrono::milliseconds duration) {
    const qsizetype index = m_options.rowStore->indexOf(rowId);
    if (index < 0) co_return;
    // A row of 100 in a view of 600 gets its top at 250. A row taller than the view gets a
    // negative top, which centres it all the same.
    const qreal target = (viewHeight() - heightAt(index)) / 2;
    const std::optional<QRectF> before = rowRect(rowId);
    if (before && duration.count() > 0) {
        // On screen: glide to the middle.
        auto alive = std::weak_ptr<bool>(m_alive);
        // Positive when the row lies below the middle, which scrolls towards newer rows.
        const qreal distance = before->top() - target;
        QElapsedTimer clock;
        clock.start();
        qreal done = 0;
        while (clock.elapsed() < duration.count()) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(16));
            // The widget can be destroyed during the sleep, so no member may be touched before
            // this check.
            if (alive.expired()) co_return;
            const qreal t =
                QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(qreal(clock.elapsed()) / duration.count());
            const qreal next = distance * qMin<qreal>(1, t);
            // Scrolls by the difference to the last step, not to an absolute position, so a scroll
            // by the user during the glide adds to it.
            scrollBy(next - done);
            done = next;
        }
    }
    // Rows may have been inserted or removed during the glide. If the row has moved or gone, the
    // index and the target are stale, and the glide ends where it is.
    if (m_options.rowStore->indexOf(rowId) != index) co_return;
    // Sets the exact position, which makes up for rounding and for the last step of the glide
    // falling short of the full distance.
    m_anchor = index;
    m_anchorTop = target;
    normalize();
    m_stickToEnd = atEnd() && !m_options.rowStore->newerBeyond();
    maybeLoadOlder();
    maybeLoadNewer();
    updateList();
}

// Walks down from the anchor and adds heights, so it finds only rows from the anchor to the foot
// of the view; other ids give nothing. The element, chip, picture and text lookups below build on
// it.
std::optional<QRectF> ChatWidget::rowRect(const QString& rowId) const {
    const qsizetype n = m_options.rowStore->size();
    qreal y = m_anchorTop;
    for (qsizetype i = m_anchor; i < n && y < viewHeight(); ++i) {
        const qreal h = heightAt(i);
        if (m_options.rowStore->rows()[i].id == rowId) return QRectF(0, y, width(), h);
        y += h;
    }
    return std::nullopt;
}

QStringList ChatWidget::visibleRowIds() const {
    QStringList out;
    const qsizetype n = m_options.rowStore->size();
    qreal y = m_anchorTop;
    for (qsizetype i = m_anchor; i < n && y < viewHeight(); ++i) {
        const qreal h = heightAt(i);
        if (y + h > 0) out << m_options.rowStore->rows()[i].id;
        y += h;
    }
    return out;
}

// Finds the row under a point and returns its index with the point relative to the row's top left.
// With anchor 3 at top -20 and rows of 100, y 90 falls in row 4, which begins at 80, giving a
// local y of 10. Points in the composer's area or below the last row give nothing.
std::optional<std::pair<qsizetype, QPointF>> ChatWidget::rowAt(const QPointF& point) const {
    if (point.y() >= viewHeight()) return std::nullopt;
    const qsizetype n = m_options.rowStore->size();
    qreal y = m_anchorTop;
    for (qsizetype i = m_anchor; i < n && y < viewHeight(); ++i) {
        const qreal h = heightAt(i);
        if (point.y() >= y && point.y() < y + h) return std::make_pair(i, point - QPointF(0, y));
        y += h;
    }
    return std::nullopt;
}

// Gives a widget position a little to the right of the centre of the needle's first character, in
// the first text of the row that contains it. The offset is a fifth of the character's height.
std::optional<QPointF> ChatWidget::textPosition(const QString& rowId, const QString& needle) const {
    const auto rect = rowRect(rowId);
    if (!rect) return std::nullopt;
    const RowLayout& layout = layoutAt(m_options.rowStore->indexOf(rowId));
    for (const Hit& hit : layout.hits) {
        if (!hit.text) continue;
        const qsizetype at = hit.text->text().indexOf(needle);
        if (at < 0) continue;
        const QRectF r = hit.text->rectOf(at);
        return rect->topLeft() + hit.rect.topLeft() + hit.textOrigin + r.center() + QPointF(r.height() * 0.2, 0);
    }
    return std::nullopt;
}

std::optional<QRectF> ChatWidget::elementRect(const QString& rowId) const {
    const auto rect = rowRect(rowId);
    if (!rect) return std::nullopt;
    for (const Hit& hit : layoutAt(m_options.rowStore->indexOf(rowId)).hits)
        if (hit.kind == Hit::Kind::element) return hit.rect.translated(rect->topLeft());
    return std::nullopt;
}

std::optional<QPointF> ChatWidget::chipCentre(const QString& rowId, const QString& emoji) const {
    const auto rect = rowRect(rowId);
    if (!rect) return std::nullopt;
    const RowLayout& layout = layoutAt(m_options.rowStore->indexOf(rowId));
    for (const Hit& hit : layout.hits)
        if (hit.kind == Hit::Kind::chip && hit.reaction.emoji == emoji) return rect->topLeft() + hit.rect.center();
    return std::nullopt;
}

std::optional<QRectF> ChatWidget::pictureRect(const QString& rowId, const QString& heroTag) const {
    const auto rect = rowRect(rowId);
    if (!rect) return std::nullopt;
    for (const Hit& h : layoutAt(m_options.rowStore->indexOf(rowId)).hits)
        if (h.kind == Hit::Kind::action && h.heroTag == heroTag) return h.rect.translated(rect->topLeft());
    return std::nullopt;
}

// Supplies what a post card needs for its layout: its open state, the callbacks that change it,
// and the measurements of the inline composer. It runs from within layoutAt(), possibly in a
// paint, so it changes nothing visible and puts off the request for replies.
void ChatWidget::preparePostCard(const ChatRow& row, chat_detail::RowContext& context) const {
    if (!m_options.isPostList && row.meta(QStringLiteral("threadPost")) != QVariant(true)) return;
    if (const RowState* state = m_states.value(row.id)) context.post = state->post;
    auto* self = const_cast<ChatWidget*>(this);
    context.changePost = [self](const QString& id, std::function<void(PostCardState&)> change) {
        self->changePost(id, change);
    };
    context.sendInline = [self](const QString& id) { self->sendInline(id); };
    if (context.post.replying && m_postField) {
        context.editorHeight = m_postField->sizeHint().height();
        context.inlineTextEmpty = m_postText->text().trimmed().isEmpty();
    }
    // The replies are asked for once for each value of the row, after the frame.
    if (m_options.onReplyInline && m_options.onLoadReplies && !row.meta(QStringLiteral("replies")).isValid() &&
        row.meta(QStringLiteral("replyCount")).toLongLong() != 0 && m_repliesRequested.value(row.id) != row) {
        // The whole row is remembered, not just its id, so a later change of the row allows a new
        // request while repeated layouts of the same value do not.
        m_repliesRequested.insert(row.id, row);
        // The widget is the timer's context, so the call is dropped if the widget is destroyed
        // first. The row is copied because the store may have changed by then.
        QTimer::singleShot(0, self, [self, row] {
            common::detach(self->m_options.onLoadReplies(row), QStringLiteral("load a post's replies"));
        });
    }
}

// Applies a change to a card's state and then deals with opening or closing the inline composer by
// comparing before and after. The id is taken by value on purpose: callers pass m_replyingRow,
// which is cleared further down while the id is still needed.
void ChatWidget::changePost(QString rowId, const std::function<void(PostCardState&)>& change) {
    const qsizetype index = m_options.rowStore->indexOf(rowId);
    if (index < 0) return;
    RowState& state = stateOf(rowId);
    // A copy, since change() writes to the state in place.
    const PostCardState before = state.post;
    change(state.post);
    if (state.post.replying && !before.replying) {
        // One inline composer at a time: another card's closes.
        if (!m_replyingRow.isEmpty() && m_replyingRow != rowId)
            if (RowState* other = m_states.value(m_replyingRow)) {
                // The other card's layout is dropped as well, because it still includes the space
                // for the field.
                other->post.replying = false;
                m_cache.remove(m_replyingRow);
            }
        // The field and its text are created on the first reply and then reused for whichever card
        // is open.
        if (!m_postField) {
            m_postText = std::make_unique<ComposerTextController>();
            ComposerTextField::Options field;
            field.hint = shared::tr(QStringLiteral("reply"));
            field.maxLines = 6;
            field.fontSize = 15;
            field.lineHeight = 1.35;
            // Escape closes the card, Enter sends, and Shift with Enter is left to the field, as
            // are all other keys.
            field.keyHandler = [this](QKeyEvent* event) {
                if (event->key() == Qt::Key_Escape) {
                    changePost(m_replyingRow, [](PostCardState& s) { s.replying = false; });
                    return true;
                }
                const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
                if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
                    sendInline(m_replyingRow);
                    return true;
                }
                return false;
            };
            m_postField = new ComposerTextField(m_postText.get(), std::move(field), this);
            m_postField->setObjectName(QStringLiteral("postReplyField"));
            m_postField->hide();
            m_postTextSubscription = m_postText->listen(
                [this](const ComposerValue&) {
                    // The send button and the field's height follow the text.
                    if (m_replyingRow.isEmpty()) return;
                    m_cache.remove(m_replyingRow);
                    if (m_stickToEnd) jumpToEnd();
                    normalize();
                    updateList();
                },
                this);
        }
        m_postText->clear();
        m_replyingRow = rowId;
    }
    if (!state.post.replying && before.replying && m_replyingRow == rowId) {
        // Closing clears the field.
        m_replyingRow.clear();
        // m_replyingRow is already empty here, so the listener above returns early if it is told
        // of this change.
        m_postText->clear();
        m_postField->hide();
        // Takes the focus back from the hidden field, so that the keys scroll the list again.
        setFocus(Qt::OtherFocusReason);
    }
    m_cache.remove(rowId);
    // A card at the end that grows keeps its foot in view.
    if (m_stickToEnd) jumpToEnd();
    normalize();
    updateList();
}

std::optional<QRectF> ChatWidget::tapRect(const QString& rowId, const QString& name) const {
    const auto rect = rowRect(rowId);
    if (!rect) return std::nullopt;
    for (const Hit& h : layoutAt(m_options.rowStore->indexOf(rowId)).hits)
        if (h.kind == Hit::Kind::action && h.name == name) return h.rect.translated(rect->topLeft());
    return std::nullopt;
}

// Joins the parts from the content's top downwards, with half a pixel of tolerance. Parts that
// begin above the content are left out, by the same rule paintEvent() uses for what moves with a
// swipe.
std::optional<QRectF> ChatWidget::messageRect(const QString& rowId) const {
    const auto rect = rowRect(rowId);
    if (!rect) return std::nullopt;
    const RowLayout& layout = layoutAt(m_options.rowStore->indexOf(rowId));
    QRectF content;
    for (const auto& part : layout.parts)
        if (part.rect.top() >= layout.content.top() - 0.5) content = content.united(part.rect);
    if (content.isEmpty()) return std::nullopt;
    return content.translated(rect->topLeft());
}

// Passes on the message under the pointer, or none, so that leaving a message is reported too.
// Only the content area of highlightable rows counts, and system rows never do.
void ChatWidget::updateHover(const QPointF& point) {
    if (!m_hover) return;
    std::optional<HoverActions::Message> message;
    if (const auto hit = rowAt(point)) {
        const ChatRow& row = m_options.rowStore->rows()[hit->first];
        const RowLayout& layout = layoutAt(hit->first);
        if (layout.highlightable && row.kind != ChatRowKind::system && layout.content.contains(hit->second))
            message = hoverMessageOf(row);
    }
    m_hover->pointerOver(std::move(message));
}

// The callbacks keep the row's id and look up its index when they are called, because insertions
// and removals shift indexes while the toolbar is open.
std::optional<HoverActions::Message> ChatWidget::hoverMessageOf(const ChatRow& row) {
    const bool mine = row.authorId == m_options.currentUserId;
    HoverActions::Message m;
    m.key = row.id;
    m.placement = !m_options.isPeopleChat ? ToolbarPlacement::rowEnd
                  : mine                  ? ToolbarPlacement::overStart
                                          : ToolbarPlacement::overEnd;
    m.toolbarBuilder = [this, id = row.id]() -> QWidget* {
        const qsizetype index = m_options.rowStore->indexOf(id);
        return index < 0 ? nullptr : m_options.hoverToolbarBuilder(m_options.rowStore->rows()[index]);
    };
    m.rect = [this, id = row.id] { return messageRect(id); };
    return m;
}

void ChatWidget::leaveEvent(QEvent* event) {
    if (m_hover) m_hover->pointerOver(std::nullopt);
    QWidget::leaveEvent(event);
}

// Nothing for a row off screen, 1 for a row that was never animated, and otherwise the share of
// the animation's time that has passed, before any easing.
std::optional<qreal> ChatWidget::insertProgress(const QString& rowId) const {
    if (!rowRect(rowId)) return std::nullopt;
    const auto it = m_states.constFind(rowId);
    if (it == m_states.cend() || !(*it)->insertedMs) return 1.0;
    return qMin<qreal>(1, qreal(now() - *(*it)->insertedMs) / insertAnimationMs);
}

qreal ChatWidget::chipScale(const QString& rowId, const QString& emoji) const {
    const auto it = m_states.constFind(rowId);
    return it == m_states.cend() ? 1 : (*it)->chips.scale(emoji, now());
}

// Without a stored state there is nothing to animate, so the answer is simply 1 or 0 for the
// user's own reaction.
qreal ChatWidget::chipSelection(const QString& rowId, const QString& emoji) const {
    const qsizetype index = m_options.rowStore->indexOf(rowId);
    if (index < 0) return 0;
    bool mine = false;
    for (const MessageReaction& reaction : chat_detail::reactionsOf(m_options.rowStore->rows()[index]))
        if (reaction.emoji == emoji) mine = reaction.mine;
    const auto it = m_states.constFind(rowId);
    return it == m_states.cend() ? (mine ? 1 : 0) : (*it)->chips.selected(emoji, mine, now());
}

qreal ChatWidget::highlightProgress() const {
    return qMin<qreal>(1, qreal(now() - m_highlightChangedMs) / highlightMs);
}

qreal ChatWidget::swipeOffset(const QString& rowId) const {
    const auto it = m_states.constFind(rowId);
    return it == m_states.cend() ? 0 : (*it)->swipe.offset(now());
}

// Resolves the selection to its text at each use. The selection holds a row id and the index of a
// hit, and either may have lost its meaning after a removal or a new layout, so the row, the range
// and the kind of hit are checked and a mismatch counts as no selection.
const PaintedText* ChatWidget::selectionText() const {
    if (!m_selection) return nullptr;
    const qsizetype index = m_options.rowStore->indexOf(m_selection->rowId);
    if (index < 0) return nullptr;
    const RowLayout& layout = layoutAt(index);
    if (m_selection->hit >= qsizetype(layout.hits.size())) return nullptr;
    const Hit& hit = layout.hits[m_selection->hit];
    return hit.kind == Hit::Kind::text ? hit.text.get() : nullptr;
}

QString ChatWidget::selectedText() const {
    const PaintedText* text = selectionText();
    return text ? text->slice(m_selection->anchor, m_selection->cursor) : QString();
}

// Offers the key to the selection first, then to keyOnCurrent(), and last to scrolling. What
// nobody takes goes to the base class, which lets it reach the parent.
void ChatWidget::keyPressEvent(QKeyEvent* event) {
    // Copy with nothing selected is not consumed here and falls through to the later steps.
    if (event->matches(QKeySequence::Copy) && !selectedText().isEmpty()) {
        QGuiApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    // With a text selected: all of that text, the selection's moving end by a
    // character or a word, and Escape to let it go.
    if (const PaintedText* text = selectionText()) {
        const int end = int(text->text().size());
        std::optional<int> cursor;
        if (event->matches(QKeySequence::SelectAll)) {
            // All of these keys move only the cursor end; selecting everything is the one case
            // that resets the fixed end as well.
            m_selection->anchor = 0;
            cursor = end;
        } else if (event->matches(QKeySequence::SelectPreviousChar)) {
            cursor = m_selection->cursor - 1;
        } else if (event->matches(QKeySequence::SelectNextChar)) {
            cursor = m_selection->cursor + 1;
        } else if (event->matches(QKeySequence::SelectPreviousWord) || event->matches(QKeySequence::SelectNextWord)) {
            const bool back = event->matches(QKeySequence::SelectPreviousWord);
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, text->text());
            words.setPosition(std::clamp(m_selection->cursor, 0, end));
            const qsizetype at = back ? words.toPreviousBoundary() : words.toNextBoundary();
            // The finder returns -1 when there is no further boundary, which means the start or
            // the end of the text depending on the direction.
            cursor = at < 0 ? (back ? 0 : end) : int(at);
        } else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            m_selection.reset();
            updateList();
            event->accept();
            return;
        }
        if (cursor) {
            // At either end of the text a further step leaves the cursor where it is, but the key
            // still counts as handled and does not scroll.
            m_selection->cursor = std::clamp(*cursor, 0, end);
            updateList();
            event->accept();
            return;
        }
    }
    if (keyOnCurrent(event)) {
        event->accept();
        return;
    }
    // A page keeps 48 of the previous view in sight: a view of 600 moves by 552. In a very low
    // view the step does not fall below one arrow step.
    const qreal page = qMax<qreal>(kKeyStep, viewHeight() - kKeyStep);
    // Keys on the numeric pad carry a modifier of their own, which is ignored here. With any other
    // modifier the switch gets 0 and the key goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (plain ? event->key() : 0) {
        case Qt::Key_PageUp: scrollBy(-page); break;
        case Qt::Key_PageDown: scrollBy(page); break;
        case Qt::Key_Up: scrollBy(-kKeyStep); break;
        case Qt::Key_Down: scrollBy(kKeyStep); break;
        case Qt::Key_Home: showOldest(); break;
        case Qt::Key_End: showNewest(); break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Starts the timer only when it is stopped, because start() on a running timer would put off the
// next frame.
void ChatWidget::ensureTicking() {
    if (!m_frames.isActive()) m_frames.start();
}

QRect ChatWidget::indicatorRect() const { return QRect(width() - 8, 0, 8, qCeil(viewHeight())); }

QRegion ChatWidget::visibleRowsWhere(const std::function<bool(const ChatRow&)>& pick) const {
    QRegion region;
    const auto& rows = m_options.rowStore->rows();
    qreal y = m_anchorTop;
    for (qsizetype i = m_anchor; i < rows.size() && y < viewHeight(); ++i) {
        const qreal h = heightAt(i);
        // An inserted row slides up from 16 below its place.
        if (pick(rows[i])) region += QRectF(0, y, width(), h + 16).toAlignedRect();
        y += h;
    }
    return region;
}

// One step of all animations: it advances their state, repaints as little as the frame needs, and
// stops the timer when nothing moves any more. Whoever starts an animation calls ensureTicking(),
// as no frame comes otherwise.
void ChatWidget::onFrame() {
    const qint64 t = now();
    // An animation ends with a frame painted at its end.
    const bool highlighting = t - m_highlightChangedMs < highlightMs || m_highlightPainted < 1;
    // What changes on this frame: the whole list, or the rows and the indicator that move.
    bool whole = m_autoScroll.active() || (m_greetingShownMs && m_greetingPainted < 1);
    // The looping flag and its region come from the last paint, so an animated picture scrolled
    // out of view stops asking for frames.
    bool busy = whole || highlighting || m_loopingOnScreen;
    QSet<QString> moving;
    for (auto it = m_states.begin(); it != m_states.end();) {
        RowState* state = it.value();
        // Chips of rows not painted since their change start now.
        state->chips.begin(t);
        // Two frame intervals are added to the animation's length, so that at least one frame is
        // painted after its end and the row does not stop just short of its place.
        const bool inserting =
            state->insertedMs && t - *state->insertedMs < insertAnimationMs + 2 * m_frames.interval();
        const bool animating = state->chips.animating(t) || !state->swipe.settled(t) || state->swipe.dragging();
        if (inserting || animating) moving.insert(it.key());
        // A state with nothing left to remember goes.
        if (!inserting && !animating && !state->chipsSeen) {
            delete state;
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
    busy = busy || !moving.isEmpty();
    // A chip row that has come to its size is laid out at it from now on.
    m_layoutMs = t;
    // Noted before finished entries are erased, so the frame in which a resize ends still lays the
    // row out at its final size and repaints.
    const bool resized = !m_resizing.isEmpty();
    for (auto it = m_resizing.begin(); it != m_resizing.end();) {
        RowState* state = m_states.value(*it);
        // Still running if the new starting size has not been used by a layout yet, or if the
        // resize yields a size for this time. A row whose state is gone drops out of the set.
        const bool running = state && (state->resizeFrom || (state->resize && state->resize->size(t)));
        if (state && !running) state->resize.reset();
        it = running ? std::next(it) : m_resizing.erase(it);
    }
    if (resized) {
        busy = true;
        whole = true;
        // The rows move with the size: the newest row stays at the foot.
        if (m_stickToEnd) jumpToEnd();
        normalize();
    }
    if (m_autoScroll.active()) autoScrollTick(t - m_autoScrollStart);
    if (whole) {
        updateList();
    } else {
        // Without a whole repaint, only the looping rows, the moving or highlighted rows and the
        // strip of the indicator are marked.
        QRegion dirty = m_loopingRegion;
        if (highlighting || !moving.isEmpty())
            dirty += visibleRowsWhere([&](const ChatRow& row) {
                return moving.contains(row.id) ||
                       (highlighting && (ChatListRules::isHighlighted(row.id, m_highlighted) ||
                                         ChatListRules::isHighlighted(row.id, m_previousHighlighted)));
            });
        // The indicator fades out after it has stood a while; one more frame takes it away.
        // (A timer may fire a little early: the frames wait for the fade.)
        const qint64 since = t - m_scrolledMs;
        if (m_indicatorFade.isActive() || since < kIndicatorShownMs) {
            // While the indicator stands, frames are not needed for it until the timer is about to
            // run out. A timer that has already fired reports -1, which also keeps the frames
            // going until the fade begins.
            busy = busy || m_indicatorFade.remainingTime() <= m_frames.interval();
        } else if (since < kIndicatorShownMs + kIndicatorFadeMs || m_indicatorPainted) {
            dirty += indicatorRect();
            busy = true;
        }
        if (!dirty.isEmpty()) update(dirty & listRect());
    }
    if (!busy) m_frames.stop();
}

void ChatWidget::autoScrollTick(qint64 elapsedMs) {
    const qreal delta = m_autoScroll.tick(elapsedMs);
    if (delta != 0) scrollBy(delta);
}

// Asks for newer rows when fewer than about five remain below the view. It does nothing while a
// load is running, when nothing newer lies beyond, or without a callback.
void ChatWidget::maybeLoadNewer() {
    const qsizetype n = m_options.rowStore->size();
    if (!m_options.onLoadNewer || m_loadingNewer || n == 0 || !m_options.rowStore->newerBeyond()) return;
    // The last rows on screen are near the foot of what is held.
    qreal y = m_anchorTop;
    qsizetype i = m_anchor;
    while (i < n && y < viewHeight()) y += heightAt(i++);
    // i is the index after the last row on screen. With 100 rows, 94 is still too early and 95
    // starts the load.
    if (i < n - 5) return;
    common::detach(loadAtEnd(false), QStringLiteral("load newer messages"));
}

void ChatWidget::maybeLoadOlder() {
    if (!m_options.onLoadOlder || m_loadingOlder || m_options.rowStore->size() == 0) return;
    // Loads while any of the rows 0 to 5 is the first on screen, so the older rows can arrive
    // before the reader gets to the start.
    if (m_anchor > 5) return;
    common::detach(loadAtEnd(true), QStringLiteral("load older messages"));
}

// Holds the flag for its side during the load, so that the many scroll steps near an end start one
// load only. A QCoro task runs at once up to its first suspension, so the flag is set before the
// caller goes on.
QCoro::Task<> ChatWidget::loadAtEnd(bool older) {
    (older ? m_loadingOlder : m_loadingNewer) = true;
    auto alive = std::weak_ptr<bool>(m_alive);
    // Copied into the coroutine, so the callable lives on if the widget and its options are
    // destroyed while it is awaited.
    auto load = older ? m_options.onLoadOlder : m_options.onLoadNewer;
    co_await load();
    if (alive.expired()) co_return;
    (older ? m_loadingOlder : m_loadingNewer) = false;
}

// If the held rows end before the newest ones, jumping to their foot would not show the newest, so
// the callback takes over; otherwise this is a plain jump.
void ChatWidget::showNewest() {
    if (m_options.rowStore->newerBeyond() && m_options.onShowNewest) {
        m_options.onShowNewest();
        return;
    }
    m_scrolledMs = now();
    m_indicatorFade.start();
    jumpToEnd();
    updateList();
}

void ChatWidget::showOldest() {
    if (m_options.rowStore->size() == 0) return;
    m_scrolledMs = now();
    m_towardsOlder = true;
    // Starts the indicator's standing time again, as scrollBy() does, because this jump does not
    // go through it.
    m_indicatorFade.start();
    m_anchor = 0;
    m_anchorTop = 0;
    normalize();
    m_stickToEnd = atEnd() && !m_options.rowStore->newerBeyond();
    maybeLoadOlder();
    updateList();
}

// Row heights depend on the width, so the foot has to be found again even when the composer keeps
// its height.
void ChatWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wasAtEnd = m_stickToEnd;
    updateComposerGeometry();
    if (wasAtEnd) jumpToEnd();
    normalize();
}

void ChatWidget::setGreetsWhenEmpty(bool greets) {
    if (greets == m_greets) return;
    m_greets = greets;
    update();
}

// Draws the greeting of an empty list, faded and shifted by the same eased value: at half of it,
// the text has an opacity of 0.5 and stands 12 lower than its final place.
void ChatWidget::paintEmpty(QPainter& painter) {
    // The greeting fades in once, from its first paint.
    if (!m_greetingShownMs) m_greetingShownMs = now();
    const qreal t = qMin<qreal>(1, qreal(now() - *m_greetingShownMs) / greetingFadeMs);
    // onFrame() reads this and repaints the whole list until a paint has reached 1.
    m_greetingPainted = t;
    // Nothing else repaints an empty list: the fade asks for its own frames.
    if (t < 1) ensureTicking();
    const qreal v = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    painter.setOpacity(v);
    const QRectF area = QRectF(24, (1 - v) * 24, width() - 48, height() - m_composerHeight);
    // The greeting is the design system's rich text: bold dark, its marked parts (the name) in the accent.
    const QString title = shared::tr(QStringLiteral("how_to_help"), {m_options.currentUserFirstName});
    if (!m_greeting) {
        m_greeting = new CustomRichTextWidget(title,
                                              {.style = TextStyles::bold.builder(32, argb(0xFF0A1F1D)),
                                               .markedStyle = TextStyles::medium.builder(32, kListAccent),
                                               .textAlign = Qt::AlignHCenter},
                                              this);
        // The greeting widget stays hidden and serves only to lay out and render its text into
        // this painter.
        m_greeting->hide();
    }
    m_greeting->setText(title);
    // A widget narrower than the two margins of 24 would give a width of zero or less.
    const int titleWidth = qMax(1, int(area.width()));
    m_greeting->resize(titleWidth, m_greeting->heightForWidth(titleWidth));
    const QFont description = TextStyles::medium.builder(14, argb(0xFF8A95A4)).font();
    const QString body = shared::tr(QStringLiteral("chat_help_description"));
    const QRectF bodyRect = QFontMetricsF(description).boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, body);
    const qreal titleHeight = m_greeting->height();
    // Centres title, gap and description as one block. In an area of 600 with a title of 80 and a
    // description of 40, it begins 236 below the area's top.
    const qreal top = area.top() + (area.height() - titleHeight - 8 - bodyRect.height()) / 2;
    // DrawWindowBackground is left out of the flags, so the greeting does not paint a background
    // of its own over the list.
    m_greeting->render(&painter, QPointF(area.left(), top).toPoint(), QRegion(), QWidget::DrawChildren);
    painter.setFont(description);
    painter.setPen(argb(0xFF8A95A4));
    painter.drawText(QRectF(area.left(), top + titleHeight + 8, area.width(), bodyRect.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, body);
    painter.setOpacity(1);
}

// Paints the exposed part of the list, then what lies above it: indicator, key stop and autoscroll
// mark. It also records what it showed, such as the highlight's progress and the looping rows,
// from which onFrame() decides whether another frame is due.
void ChatWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor background = !m_options.isDesktop     ? argb(0xFFEAEEF2)
                              : m_options.isPeopleChat ? argb(0xFFFAF7F2)
                                                       : argb(0xFFF8F9FA);
    // Only what was exposed: a frame of a moving row or the indicator paints that much.
    const QRect exposed = event->rect();
    // A partial frame does not paint the pictures of the other rows and so cannot tell which are
    // out of use; only a whole frame may end with endFrame().
    const bool wholeList = exposed.contains(listRect());
    painter.setClipRegion(event->region());
    // Must come first, as Qt has not cleared these pixels.
    painter.fillRect(exposed, background);
    const qsizetype n = m_options.rowStore->size();
    if (n == 0) {
        if (m_greets) paintEmpty(painter);
        return;
    }
    const qint64 t = now();
    const auto& rows = m_options.rowStore->rows();
    // Keeps the last visible row from being drawn under the composer's edge.
    painter.setClipRegion(event->region() & listRect());
    // An animation that has run out by the clock still gets frames until a paint has recorded 1
    // here.
    m_highlightPainted = highlightProgress();
    m_loopingOnScreen = false;
    // Collected anew in every paint, which is why the loop looks at all visible rows for looping
    // parts before it skips those outside the exposed area.
    m_loopingRegion = QRegion();
    qreal y = m_anchorTop;
    for (qsizetype i = m_anchor; i < n && y < viewHeight(); y += layoutAt(i).height, ++i) {
        const RowLayout& layout = layoutAt(i);
        const ChatRow& row = rows[i];
        RowState* state = m_states.value(row.id);
        // 16 taller than the row, since a row being inserted is drawn up to 16 below its place.
        const QRect place = QRectF(0, y, width(), layout.height + 16).toAlignedRect();
        if (layout.animated || std::any_of(layout.parts.begin(), layout.parts.end(),
                                           [](const chat_detail::Part& part) { return part.animated; })) {
            m_loopingOnScreen = true;
            m_loopingRegion += place;
        }
        if (!place.intersects(exposed)) continue;
        qreal appear = 1;
        if (state && state->insertedMs)
            appear = QEasingCurve(QEasingCurve::OutCubic)
                         .valueForProgress(qMin<qreal>(1, qreal(t - *state->insertedMs) / insertAnimationMs));
        const qreal swipe = state ? state->swipe.offset(t) : 0;
        painter.save();
        // At the start the row stands 16 too low and transparent; both the offset and the opacity
        // reach their end values together.
        painter.translate(0, y + (1 - appear) * 16);
        painter.setOpacity(appear);
        // The highlight of the rows of one message.
        if (layout.highlightable && m_options.highlightedId) {
            const qreal p = highlightProgress();
            // The change runs from the old highlight to the new one. Halfway, a row gaining it and
            // a row losing it both have an alpha of 0.06, while a row highlighted before and after
            // stays at 0.12.
            const qreal from = ChatListRules::isHighlighted(row.id, m_previousHighlighted) ? 0.12 : 0;
            const qreal to = ChatListRules::isHighlighted(row.id, m_highlighted) ? 0.12 : 0;
            const qreal alpha = from + (to - from) * p;
            if (alpha > 0.001) {
                QColor c = kListAccent;
                c.setAlphaF(float(alpha));
                painter.fillRect(layout.content, c);
            }
        }
        if (swipe > 0) {
            // The reply mark grows with the swipe: at a progress of 0.5 it has a scale of 0.8 and
            // half the row's opacity, and at 1 it takes the accent colour.
            const qreal progress = SwipeToReply::progress(swipe);
            const QPointF centre(12 + 16, layout.content.center().y());
            painter.save();
            painter.setOpacity(appear * progress);
            painter.translate(centre);
            painter.scale(0.6 + 0.4 * progress, 0.6 + 0.4 * progress);
            painter.setPen(Qt::NoPen);
            painter.setBrush(progress >= 1 ? kListAccent : argb(0xFFD7DCE2));
            painter.drawEllipse(QPointF(0, 0), 16, 16);
            painter.setPen(QPen(progress >= 1 ? QColor(Qt::white) : argb(0xFF4B5563), 2, Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            QPainterPath arrow;
            arrow.moveTo(-1, -6);
            arrow.lineTo(-7, 0);
            arrow.lineTo(-1, 6);
            arrow.moveTo(-7, 0);
            arrow.cubicTo(1, 0, 6, 1, 7, 7);
            painter.drawPath(arrow);
            painter.restore();
        }
        chat_detail::PaintContext context;
        context.nowMs = t;
        context.pictures = m_pictures;
        if (state) {
            // A change of reactions waits for this call, so its animation starts in the frame that
            // first shows it and loses no time to layout.
            state->chips.begin(t);
            context.chipScale = [state, t](const QString& emoji) { return state->chips.scale(emoji, t); };
            context.chipSelected = [state, t](const QString& emoji, bool mine) {
                return state->chips.selected(emoji, mine, t);
            };
        }
        if (m_selection && m_selection->rowId == row.id) {
            context.selectedText = selectionText();
            context.selection = {m_selection->anchor, m_selection->cursor};
        }
        for (const auto& part : layout.parts) {
            // Parts that begin above the content do not follow the swipe.
            const bool inContent = part.rect.top() >= layout.content.top() - 0.5;
            painter.save();
            if (inContent && swipe > 0) painter.translate(swipe, 0);
            part.paint(painter, part.rect, context);
            painter.restore();
        }
        painter.restore();
    }
    // Lifts the limit to the list area, while still keeping to what was exposed.
    painter.setClipRegion(event->region());
    // Pictures not painted in a frame of the whole list are let go.
    if (wholeList) m_pictures->endFrame();
    placePostField();
    // The hover toolbar follows its message after the frame.
    if (m_hover) m_hover->scheduleMeasure();
    if (m_loopingOnScreen) ensureTicking();
    // The scroll indicator, shown for a moment after each scroll.
    m_indicatorPainted = false;
    if (const qint64 since = t - m_scrolledMs; since < kIndicatorShownMs + kIndicatorFadeMs && m_measuredCount > 0) {
        const qreal average = m_measuredTotal / qreal(m_measuredCount);
        const qreal view = viewHeight();
        const qreal total = average * qreal(n);
        if (total > view) {
            // The thumb's share of the view equals the view's share of the whole: 600 of 7200
            // gives 50. It does not become shorter than 24, so it can still be seen in a long
            // history.
            const qreal length = qMax<qreal>(24, view * view / total);
            const qreal top = estimatedPosition() * (view - length);
            // Full for the first 700 ms after a scroll, then linear: at 850 ms half of the fade
            // has passed and the opacity is 0.5.
            painter.setOpacity(since < kIndicatorShownMs ? 1 : 1 - qreal(since - kIndicatorShownMs) / kIndicatorFadeMs);
            // Makes onFrame() ask for one more repaint of the strip after the fade, which removes
            // the last trace.
            m_indicatorPainted = true;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 70));
            painter.drawRoundedRect(QRectF(width() - 6, top + 2, 3, length - 4), 1.5, 1.5);
            painter.setOpacity(1);
        }
    }
    paintKeyStop(painter);
    if (const auto anchor = m_autoScroll.anchor()) {
        painter.setPen(QPen(QColor(0, 0, 0, 51), 1));
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.drawEllipse(*anchor, 14, 14);
        painter.setPen(QPen(argb(0xFF374151), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = *anchor;
        painter.drawPolyline(QPolygonF({c + QPointF(-4, -3), c + QPointF(0, -7), c + QPointF(4, -3)}));
        painter.drawPolyline(QPolygonF({c + QPointF(-4, 3), c + QPointF(0, 7), c + QPointF(4, 3)}));
    }
}

void ChatWidget::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    // Devices that report pixels are followed exactly. Others report 120 units for a wheel notch,
    // which makes 60 pixels.
    const qreal dy = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 60;
    // Turning the wheel away from the user gives a positive delta and has to lead to older rows,
    // hence the sign.
    scrollBy(-dy);
    event->accept();
}

void ChatWidget::openLink(const QString& text) {
    const std::optional<QUrl> url = ChatListRules::linkAddress(text);
    if (!url) return;
    // The address is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    common::detach(
        [](QUrl address) -> QCoro::Task<> {
            co_await UrlLauncherUtils::launcher().launch(address, LaunchMode::externalApplication);
        }(*url),
        QStringLiteral("open a link"));
}

// Offers the tap to the hits under the point in their order, until one of them takes it.
void ChatWidget::tapAt(const QPointF& point) {
    const auto hit = rowAt(point);
    if (!hit) return;
    const auto& [index, local] = *hit;
    // A copy, because the callbacks behind a tap may change the store while the row is still being
    // passed to them.
    const ChatRow row = m_options.rowStore->rows()[index];
    const RowLayout& layout = layoutAt(index);
    for (const Hit& h : layout.hits)
        if (h.rect.contains(local) && tapHit(row, h, local, point)) return;
}

// Handles a tap on one hit and tells whether it was used up; false lets tapAt() try the next hit.
// local is relative to the row and point to the widget, so point - local is the row's origin: (50,
// 90) and (50, 10) give (0, 80).
bool ChatWidget::tapHit(const ChatRow& row, const Hit& h, const QPointF& local, const QPointF& point) {
    switch (h.kind) {
        case Hit::Kind::chip:
            if (m_options.onReactionTap) m_options.onReactionTap(row, h.reaction);
            return true;
        case Hit::Kind::quote:
            if (h.seq && m_options.onFocusMessage) m_options.onFocusMessage(*h.seq);
            return true;
        case Hit::Kind::element: {
            // The tap may lay the row out anew: the element is kept alive first.
            const std::shared_ptr<ChatElement> element = h.element;
            if (element->heroAt)
                if (const auto hero = element->heroAt(local - h.rect.topLeft())) {
                    // The element gives the picture's place relative to itself; adding the hit's
                    // corner and the row's origin brings it into widget coordinates. It is noted
                    // before the tap, which may open the page that uses it.
                    const QRectF rect = hero->second.translated(h.rect.topLeft() + point - local);
                    FullscreenChatImagePage::noteThumbnail(hero->first,
                                                           QRectF(mapToGlobal(rect.topLeft()), rect.size()));
                }
            // An element without a handler, or whose handler declines, leaves the tap to the hits
            // after it.
            return element->tap && element->tap(local - h.rect.topLeft());
        }
        case Hit::Kind::action: {
            if (!h.heroTag.isEmpty()) {
                const QRectF rect = h.rect.translated(point - local);
                FullscreenChatImagePage::noteThumbnail(h.heroTag, QRectF(mapToGlobal(rect.topLeft()), rect.size()));
            }
            // The action may lay the row out anew: what it needs is copied first.
            const QRectF rect = h.rect.translated(point - local);
            const auto action = h.action;
            const auto actionAt = h.actionAt;
            if (action) action();
            if (actionAt) actionAt(QRectF(mapToGlobal(rect.topLeft()), rect.size()));
            return true;
        }
        case Hit::Kind::text: {
            const auto run = h.text->runAt(local - h.rect.topLeft());
            // A tap beside the text's runs is still used up, so it does not reach a hit
            // underneath.
            if (!run) return true;
            if (run->link) {
                openLink(*run->link);
            } else if (run->mentionId && m_options.onMentionTap) {
                m_options.onMentionTap(*run->mentionId);
            }
            return true;
        }
    }
    return false;
}

// Begins a press for mouse and touch alike and starts the time for the long press. Replacing
// m_press discards whatever the last press had become.
void ChatWidget::startLongPress(const QPointF& point, const QPoint& global) {
    m_press = std::make_unique<Press>();
    m_press->start = m_press->last = point;
    m_press->global = global;
    m_longPress.start();
}

void ChatWidget::mousePressEvent(QMouseEvent* event) {
    if (m_autoScroll.active()) {
        // Any press stops a running autoscroll and does nothing else.
        m_autoScroll.press(event->position(), false);
        unsetCursor();
        updateList();
        return;
    }
    // Only a real mouse starts the autoscroll, since other pointing devices can also report a
    // middle button.
    const bool mouse = event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
    if (mouse && event->buttons() == Qt::MiddleButton && m_autoScroll.press(event->position(), true)) {
        m_autoScrollStart = now();
        m_autoScroll.tick(0);
        setCursor(Qt::SizeAllCursor);
        ensureTicking();
        updateList();
        return;
    }
    if (event->buttons() == Qt::RightButton) {
        // The right button opens the menu on the desktop alone; other layouts use the long press.
        if (m_options.isDesktop && m_options.onMessageMenu)
            if (const auto hit = rowAt(event->position())) {
                const RowLayout& layout = layoutAt(hit->first);
                const ChatRow& row = m_options.rowStore->rows()[hit->first];
                if (layout.content.contains(hit->second) && layout.highlightable)
                    m_options.onMessageMenu(row, event->globalPosition().toPoint());
            }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    startLongPress(event->position(), event->globalPosition().toPoint());
    // A drag over a message's text selects it (on the desktop any text; in
    // every layout an element's selectable texts); a press elsewhere clears the selection.
    const bool hadSelection = m_selection.has_value();
    // Cleared before the new hit is looked for, so a press outside any text leaves no selection
    // behind.
    m_selection.reset();
    if (const auto hit = rowAt(event->position())) {
        const RowLayout& layout = layoutAt(hit->first);
        for (int i = 0; i < int(layout.hits.size()); ++i) {
            const Hit& h = layout.hits[i];
            if (h.kind != Hit::Kind::text || !h.rect.contains(hit->second)) continue;
            if (!m_options.isDesktop && !h.selectable) continue;
            const int cursor = h.text->cursorAt(hit->second - h.rect.topLeft());
            // Both ends start at the same character, so a click alone selects nothing;
            // mouseMoveEvent() moves the cursor end.
            m_selection = Selection{m_options.rowStore->rows()[hit->first].id, i, cursor, cursor};
        }
    }
    if (hadSelection) updateList();
}

// Has three separate modes: an autoscroll takes the position alone, a held press selects text, and
// a free pointer updates the hover toolbar, the cursor and the tooltip.
void ChatWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_autoScroll.active()) {
        m_autoScroll.move(event->position());
        return;
    }
    if (m_press) {
        // A mouse drag never swipes; it ends the long press and, on the desktop, selects text.
        if (QLineF(m_press->start, event->position()).length() > kTouchSlop) {
            m_press->moved = true;
            m_longPress.stop();
        }
        if (m_press->moved && m_selection) {
            const auto rect = rowRect(m_selection->rowId);
            const qsizetype index = m_options.rowStore->indexOf(m_selection->rowId);
            if (rect && index >= 0) {
                const Hit& h = layoutAt(index).hits[m_selection->hit];
                m_selection->cursor = h.text->cursorAt(event->position() - rect->topLeft() - h.rect.topLeft());
                updateList();
            }
        }
        return;
    }
    updateHover(event->position());
    // Links, tappable mentions and the controls of elements show the click cursor.
    bool pointing = false;
    QString tip;
    if (const auto hit = rowAt(event->position()))
        for (const Hit& h : layoutAt(hit->first).hits)
            if (h.rect.contains(hit->second)) {
                if (h.kind == Hit::Kind::element) {
                    const QPointF local = hit->second - h.rect.topLeft();
                    // An element may be only partly tappable, so it is asked about this very
                    // point.
                    pointing = h.element->takesTap && h.element->takesTap(local);
                    if (h.element->toolTip) tip = h.element->toolTip(local);
                } else if (h.kind == Hit::Kind::text) {
                    const auto run = h.text->runAt(hit->second - h.rect.topLeft());
                    pointing = run && (run->link || run->mentionId);
                } else {
                    pointing = h.kind == Hit::Kind::chip ? bool(m_options.onReactionTap) : true;
                }
            }
    if (pointing) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    // Compared with the last tip, so that a tooltip is not shown again with every move over the
    // same element.
    if (tip != m_toolTip) {
        m_toolTip = tip;
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(event->globalPosition().toPoint(), tip, this);
        }
    }
}

// For a row whose content has changed without a signal from the store. Its height may differ, so
// the position is checked as well.
void ChatWidget::relayoutRow(const QString& rowId) {
    m_cache.remove(rowId);
    normalize();
    updateList();
}

void ChatWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (m_autoScroll.active()) {
        // The release may leave the autoscroll running; the cursor returns to normal only when it
        // has really ended.
        m_autoScroll.release();
        if (!m_autoScroll.active()) {
            unsetCursor();
            updateList();
        }
        return;
    }
    m_longPress.stop();
    if (!m_press) return;
    // Taken out of the member before tapAt(), so the press is over by the time any callback runs.
    const std::unique_ptr<Press> press = std::move(m_press);
    if (event->button() == Qt::LeftButton && !press->moved && !press->longPressed) tapAt(event->position());
}

// Follows the first touch point only. A touch starts as a possible tap or long press and becomes
// either a swipe or a scroll when it passes the slop; that choice is made once and holds until the
// finger is lifted.
bool ChatWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (touch->points().isEmpty()) return true;
            const auto& point = touch->points().first();
            startLongPress(point.position(), point.globalPosition().toPoint());
            m_press->touch = true;
            // Qt sends the updates and the end of a touch only if its beginning was accepted.
            event->accept();
            return true;
        }
        case QEvent::TouchUpdate: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (!m_press || touch->points().isEmpty()) return true;
            const QPointF position = touch->points().first().position();
            const QPointF total = position - m_press->start;
            const QPointF step = position - m_press->last;
            m_press->last = position;
            if (!m_press->moved && QLineF(m_press->start, position).length() > kTouchSlop) {
                m_press->moved = true;
                m_longPress.stop();
                // A mostly horizontal drag swipes the row when it can be replied to.
                if (std::abs(total.x()) > std::abs(total.y()) && m_options.swipeReplyOf)
                    if (const auto hit = rowAt(m_press->start)) {
                        const ChatRow& row = m_options.rowStore->rows()[hit->first];
                        if (layoutAt(hit->first).swipeable)
                            if (auto reply = m_options.swipeReplyOf(row)) {
                                m_press->swipeRow = row.id;
                                m_press->reply = std::move(reply);
                                // The first update gets the whole distance since the press, so the
                                // part travelled within the slop is not lost; later updates add
                                // only their steps.
                                if (stateOf(row.id).swipe.update(total.x())) Haptics::lightImpact();
                                ensureTicking();
                                updateList();
                                return true;
                            }
                    }
            }
            if (!m_press->moved) return true;
            if (m_press->swipeRow) {
                if (stateOf(*m_press->swipeRow).swipe.update(step.x())) Haptics::lightImpact();
                updateList();
            } else {
                // The content follows the finger: moving it down brings in older rows, which
                // scrollBy() expects as a negative value.
                scrollBy(-step.y());
            }
            return true;
        }
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            m_longPress.stop();
            if (!m_press) return true;
            const std::unique_ptr<Press> press = std::move(m_press);
            if (press->swipeRow) {
                if (stateOf(*press->swipeRow).swipe.end(now()) && press->reply) press->reply();
                // The released row still has to glide back to its place, which needs frames.
                ensureTicking();
                updateList();
            } else if (event->type() == QEvent::TouchEnd && !press->moved && !press->longPressed) {
                // Uses the place where the finger went down; it has moved no further than the slop
                // since. A cancelled touch never counts as a tap.
                tapAt(press->start);
            }
            return true;
        }
        default: break;
    }
    return QWidget::event(event);
}

}  // namespace shared
