/*
 * Shows the call history as a page with two tabs, where a tab's rows are painted by one scroll
 * area instead of being widgets. For a row in view the list asks the page for its texts, and the
 * page gets them from the controller while painting, so a repaint is enough to show newly arrived
 * conversations. Painting and hit testing share the same row geometry, and taps go back to the
 * page as a call or a message. The page builds its views and bindings before it starts the
 * controller's loading.
 */
#include "conversation_screens/pages/calls/calls_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/routing/chat_pages.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/bars/pane_header.h"
#include "shared/widgets/bars/swipe_pages.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "sheets/sheet_frame.h"
#include "widgets/painted_card.h"

namespace conversation {

using call_domain::CallEntity;
using conversation_domain::ConversationKind;

namespace calls_page_parts {

constexpr QColor kGreen = shared::argb(0xFF16A34A);
constexpr QColor kRed = shared::argb(0xFFDC2626);
constexpr QColor kBackground = shared::argb(0xFFF4F6F8);
constexpr QColor kHover = shared::argb(0xFFF3F5F7);

QColor outcomeColour(CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::live: return kGreen;
        case CallOutcome::missed: return kRed;
        default: return cards::kGrey;
    }
}

// The outcome's small glyph: a phone for a live call and a hang-up for a
// declined one (the call icon, turned), arrows for the others.
void paintOutcomeIcon(QPainter& p, CallOutcome outcome, const QRectF& box, const QColor& colour) {
    if (outcome == CallOutcome::live || outcome == CallOutcome::declined) {
        p.save();
        p.translate(box.center());
        // The painter's origin is at the box's centre here, so the phone turns in place. The save
        // and restore around it keep the rotation away from whatever is drawn next.
        if (outcome == CallOutcome::declined) p.rotate(135);
        cards::paintIcon(p, QStringLiteral("chat_action_call.svg"),
                         QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()), colour);
        p.restore();
        return;
    }
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The inset of 2 keeps the round pen ends inside the box. A 14 px box leaves a 10 px square
    // from 2 to 12, in which the missed arrow runs from (2, 5) down to (6, 10) and up to (12, 2).
    const QRectF r = box.adjusted(2, 2, -2, -2);
    QPainterPath path;
    if (outcome == CallOutcome::missed) {
        // Down into a V and up again, with the head on the way out.
        path.moveTo(r.left(), r.top() + r.height() * 0.3);
        path.lineTo(r.center().x() - r.width() * 0.1, r.bottom() - r.height() * 0.2);
        path.lineTo(r.right(), r.top());
        path.moveTo(r.right() - r.width() * 0.4, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.top() + r.height() * 0.4);
    } else if (outcome == CallOutcome::incoming) {
        path.moveTo(r.topRight());
        path.lineTo(r.bottomLeft());
        path.moveTo(r.left(), r.top() + r.height() * 0.45);
        path.lineTo(r.bottomLeft());
        path.lineTo(r.left() + r.width() * 0.55, r.bottom());
    } else {
        // Outgoing and noAnswer share this arrow to the top right; the text beside it tells them
        // apart.
        path.moveTo(r.bottomLeft());
        path.lineTo(r.topRight());
        path.moveTo(r.left() + r.width() * 0.45, r.top());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.top() + r.height() * 0.55);
    }
    p.drawPath(path);
}

// The length is added for outgoing and incoming calls alone, and not below one second: an outgoing
// call that others answered while the user's own seconds are 0 shows just the word. The switch has
// no default, so an outcome added to the enum yields an empty text until it gets a case.
QString outcomeText(CallOutcome outcome, const CallEntity& call) {
    const QString duration =
        call.mySeconds >= 1 ? QStringLiteral(" · ") + CallsController::_formatDuration(call.mySeconds) : QString();
    switch (outcome) {
        case CallOutcome::live: return shared::tr(QStringLiteral("call_in_progress"));
        case CallOutcome::outgoing: return shared::tr(QStringLiteral("call_history_outgoing")) + duration;
        case CallOutcome::noAnswer: return shared::tr(QStringLiteral("system_call_no_answer"));
        case CallOutcome::incoming: return shared::tr(QStringLiteral("call_history_incoming")) + duration;
        case CallOutcome::missed:
            return shared::tr(call.startedWithVideo ? QStringLiteral("system_video_call_missed")
                                                    : QStringLiteral("system_call_missed"));
        case CallOutcome::declined: return shared::tr(QStringLiteral("system_call_declined"));
    }
    return {};
}

// The tab's name with the accent underline when chosen.
class TabButton : public sheets::TapArea {
public:
    TabButton(QString key, std::function<bool()> chosen, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 0, false), m_key(std::move(key)), m_chosen(std::move(chosen)) {
        setFixedHeight(44);
    }

protected:
    // The button stores no chosen state but asks m_chosen at each paint, so it has to be repainted
    // when the tab changes, which setCurrentTab does. The text is centred in the upper 41 of the
    // 44 pixels, leaving the lowest 3 for the underline.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = m_chosen();
        p.setFont(cards::font(chosen ? 600 : 500, 15));
        p.setPen(chosen ? cards::kAccent : cards::kGrey);
        p.drawText(QRectF(rect()).adjusted(0, 0, 0, -3), Qt::AlignCenter, shared::tr(m_key));
        if (chosen) cards::roundedBox(p, QRectF(0, height() - 3, width(), 3), 1.5, cards::kAccent);
    }

private:
    QString m_key;
    std::function<bool()> m_chosen;
};

}  // namespace calls_page_parts

CallHistoryView::CallHistoryView(RowOf rowOf, QString emptyKey, QWidget* parent)
    : QAbstractScrollArea(parent), m_rowOf(std::move(rowOf)), m_emptyKey(std::move(emptyKey)) {
    setObjectName(QStringLiteral("callHistory"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is held, and rows would not light
    // up under the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_spinner = new shared::LoadingIndicatorWidget(30, std::nullopt, viewport());
    m_spinner->setObjectName(QStringLiteral("callsLoading"));
    m_spinner->setFixedSize(30, 30);
    verticalScrollBar()->setSingleStep(kRowHeight / 2);
    // Starting as loading shows the spinner instead of the empty text before the first reply. The
    // call reads through m_calls, which therefore has to point at a list by now.
    setLoading(true);
}

// Shows a copy held by the view, for callers whose list may not last. The view does not follow
// later changes to the caller's list.
void CallHistoryView::setCalls(const QList<CallEntity>& calls) {
    m_ownCalls = calls;
    m_calls = &m_ownCalls;
    callsChanged();
}

// Shows the given list in place, without a copy. The pointer leads into storage that has to live
// as long as owner; when owner is destroyed the view falls back to its own, emptied list, since
// the next paint would otherwise read freed memory.
void CallHistoryView::showCalls(const shared::RxList<CallEntity>& calls, QObject* owner) {
    m_calls = &calls.value();
    connect(owner, &QObject::destroyed, this, [this] {
        m_ownCalls.clear();
        m_calls = &m_ownCalls;
    });
    shared::bind<QList<CallEntity>>(calls, this, [this](const QList<CallEntity>&) { callsChanged(); });
}

void CallHistoryView::callsChanged() {
    // After a change the same index may stand for another call, so the highlight is dropped until
    // the pointer moves again.
    m_hover = -1;
    m_spinner->setVisible(m_calls->isEmpty() && m_loading);
    updateScroll();
    viewport()->update();
}

void CallHistoryView::setLoading(bool loading) {
    m_loading = loading;
    // The spinner is for an empty list alone: a refresh over existing rows leaves them visible.
    // The repaint is needed too, because paintEvent holds back the empty text while m_loading is
    // set.
    m_spinner->setVisible(m_calls->isEmpty() && m_loading);
    viewport()->update();
}

// No row data is cached, so repainting fetches the title, photo and outcome again through m_rowOf.
void CallHistoryView::refreshRows() { viewport()->update(); }

// There is no range check: index has to be from 0 to one below the number of calls.
CallHistoryView::Row CallHistoryView::rowAt(int index) const { return m_rowOf(m_calls->at(index)); }

// The result is in viewport coordinates, so it shifts with the scroll bar and can lie outside the
// view. indexAt does the reverse sum, and the two have to change together.
QRect CallHistoryView::rowRect(int index) const {
    const int top = kCardTop + index * kRowHeight - verticalScrollBar()->value();
    return QRect(kCardMargin, top, viewport()->width() - 2 * kCardMargin, kRowHeight);
}

// Both paintRow and the release handler take the rectangle from here, so the drawn icon and the
// area that reacts to a tap cannot drift apart.
QRect CallHistoryView::messageButtonRect(int index) const {
    const QRect row = rowRect(index);
    return QRect(row.right() - 8 - 40, row.top() + (kRowHeight - 40) / 2, 40, 40);
}

void CallHistoryView::updateScroll() {
    // The 24 is free space under the last row. An empty list counts as 0 high, so there is nothing
    // to scroll while the empty text shows. With content 1000 high in a view of 600, the bar runs
    // from 0 to 400.
    const int content = m_calls->isEmpty() ? 0 : kCardTop + int(m_calls->size()) * kRowHeight + 24;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void CallHistoryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The spinner is a child of the viewport and outside any layout, so it is centred by hand; the
    // 30 matches its fixed size.
    m_spinner->move((viewport()->width() - 30) / 2, (viewport()->height() - 30) / 2);
    updateScroll();
}

// Everything is drawn again instead of shifting pixels, because the row positions and the card's
// rounded ends are worked out from the scroll value.
void CallHistoryView::scrollContentsBy(int, int) { viewport()->update(); }

int CallHistoryView::indexAt(const QPoint& point) const {
    const int y = point.y() + verticalScrollBar()->value() - kCardTop;
    // Negative heights are turned away before the division, which rounds towards zero: a point 5
    // px above the first row would otherwise give index 0. Points in the side margins, or below
    // the last row, give -1 as well.
    if (y < 0 || point.x() < kCardMargin || point.x() > viewport()->width() - kCardMargin) return -1;
    const int index = y / kRowHeight;
    return index < m_calls->size() ? index : -1;
}

void CallHistoryView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    if (m_calls->isEmpty()) {
        // A range whose end lies before its start stands for no painted rows.
        m_painted = {0, -1};
        if (m_loading) return;
        // The empty state, centred in the visible height.
        const QRectF icon(viewport()->width() / 2.0 - 24, viewport()->height() / 2.0 - 48, 48, 48);
        cards::paintIcon(p, QStringLiteral("chat_action_call.svg"), icon, cards::kLightGrey);
        p.setFont(cards::font(500, 15));
        p.setPen(cards::kGrey);
        p.drawText(QRectF(24, icon.bottom() + 12, viewport()->width() - 48, 48), Qt::AlignHCenter | Qt::TextWordWrap,
                   shared::tr(m_emptyKey));
        return;
    }
    const int scroll = verticalScrollBar()->value();
    // Works out the rows that touch the view, so a long history costs no more than a screenful of
    // rowOf calls and photo requests. Supposing rows of 60 and a card top of 10, a scroll of 200
    // in a view of 600 gives 190 / 60 = 3 to 790 / 60 = 13. The max and min keep both ends inside
    // the list.
    const int first = std::max(0, (scroll - kCardTop) / kRowHeight);
    const int last = std::min(int(m_calls->size()) - 1, (scroll + viewport()->height() - kCardTop) / kRowHeight);
    // The card: its visible part only, with the rounded ends where they show.
    const QRectF card(kCardMargin, kCardTop - scroll, viewport()->width() - 2 * kCardMargin,
                      qreal(m_calls->size()) * kRowHeight);
    // Only the part in view is shaped: where the card goes on beyond the
    // view, its cut end (and that end's rounded corners) lies outside it.
    const QRectF shown = card.intersected(QRectF(card.left(), -32, card.width(), viewport()->height() + 64.0));
    QPainterPath shape;
    shape.addRoundedRect(shown, 16, 16);
    p.fillPath(shape, shared::AppColors::white.s1);
    // The clip keeps the highlight of the first and last rows from covering the card's rounded
    // corners.
    p.setClipPath(shape);
    for (int i = first; i <= last; ++i) paintRow(p, i, rowRect(i));
    m_painted = {first, last};
}

void CallHistoryView::paintRow(QPainter& p, int index, const QRect& rect) {
    using namespace calls_page_parts;
    const Row row = m_rowOf(m_calls->at(index));
    if (index == m_hover) p.fillRect(rect, kHover);
    // The line starts at 68, which is 16 before the avatar, its 40 and a gap of 12, so it lines up
    // with the text. The first row has none, as it would lie on the card's edge.
    if (index > 0) p.fillRect(QRectF(rect.left() + 68, rect.top(), rect.width() - 68, 0.8), cards::kBorder);
    const QRectF avatar(rect.left() + 16, rect.top() + (kRowHeight - 40) / 2.0, 40, 40);
    paintAvatar(p, row, avatar);
    const QRect button = messageButtonRect(index);
    cards::paintIcon(p, QStringLiteral("message_icon.svg"), QRectF(button).adjusted(10, 10, -10, -10), cards::kAccent);
    const QColor colour = outcomeColour(row.outcome);
    const qreal left = avatar.right() + 12;
    const QFont dateFont = cards::font(400, 12);
    const qreal dateWidth = QFontMetricsF(dateFont).horizontalAdvance(row.date);
    const qreal right = button.left() - 8;
    // The date keeps its full width and the title gets the rest. With left 80, right 300 and a
    // date 40 wide, 172 remain for the title, which is shortened with dots. In a very narrow view
    // the room stops at 0 instead of turning negative.
    const qreal titleRoom = std::max<qreal>(0, right - left - dateWidth - 8);
    const QFont titleFont = cards::font(600, 15);
    p.setFont(titleFont);
    // A missed call has its title in red too; for other outcomes the colour shows in the second
    // line alone.
    p.setPen(row.outcome == CallOutcome::missed ? kRed : cards::kDark);
    p.drawText(QRectF(left, rect.top() + 11, titleRoom, 21), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(titleFont).elidedText(row.title, Qt::ElideRight, titleRoom));
    p.setFont(dateFont);
    p.setPen(cards::kLightGrey);
    p.drawText(QRectF(right - dateWidth, rect.top() + 11, dateWidth, 21), Qt::AlignRight | Qt::AlignVCenter, row.date);
    qreal x = left;
    const qreal lineTop = rect.top() + 35;
    paintOutcomeIcon(p, row.outcome, QRectF(x, lineTop + 2, 14, 14), colour);
    // 14 for the glyph and 4 of space. A video call adds a second glyph and another 18, so its
    // text starts 36 after left.
    x += 18;
    if (row.video) {
        cards::paintIcon(p, QStringLiteral("chat_action_video.svg"), QRectF(x, lineTop + 2, 14, 14), colour);
        x += 18;
    }
    const QFont lineFont = cards::font(400, 13);
    p.setFont(lineFont);
    p.setPen(colour);
    p.drawText(QRectF(x, lineTop, std::max<qreal>(0, right - x), 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(lineFont).elidedText(row.outcomeText, Qt::ElideRight, std::max<qreal>(0, right - x)));
}

// Draws a photo if there is one, and otherwise an icon for groups and channels or the initials of
// the title. Groups and channels get a rounded square, the rest a circle. The colour comes from
// the title, so it may change when the real title replaces a name made from participants.
void CallHistoryView::paintAvatar(QPainter& p, const Row& row, const QRectF& box) {
    const bool square = row.kind == ConversationKind::group || row.kind == ConversationKind::channel;
    const QColor colour = shared::ColorUtils::colorForString(row.title);
    QPainterPath shape;
    if (square)
        shape.addRoundedRect(box, box.width() * 0.3, box.width() * 0.3);
    else
        shape.addEllipse(box);
    const QString url = row.photoUrl.value_or(QString());
    // Channels keep their megaphone even when they have a photo, and none is requested for them.
    const QPixmap picture = url.isEmpty() || row.kind == ConversationKind::channel ? QPixmap() : photo(url);
    // Filled before the picture is drawn, so that the shape has its colour behind transparent
    // parts.
    p.fillPath(shape, colour);
    if (!picture.isNull()) {
        p.save();
        // The clip is intersected with the one already set by paintEvent; replacing it would drop
        // the card's rounded clip while the picture is drawn.
        p.setClipPath(shape, Qt::IntersectClip);
        const QPixmap scaled =
            picture.scaled(box.size().toSize() * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The picture is scaled to cover twice the box, for detail on dense screens, and its
        // middle is cut out. For a 40 px box a picture of 200 x 100 becomes 160 x 80, and the
        // source rectangle starts at x = 40 and is 80 x 80.
        p.drawPixmap(box, scaled,
                     QRectF((scaled.width() - box.width() * 2) / 2, (scaled.height() - box.height() * 2) / 2,
                            box.width() * 2, box.height() * 2));
        p.restore();
        return;
    }
    if (row.kind == ConversationKind::group) {
        cards::paintIcon(p, QStringLiteral("two_people.svg"), QRectF(box.center() - QPointF(10, 10), QSizeF(20, 20)),
                         shared::AppColors::white.s1);
    } else if (row.kind == ConversationKind::channel) {
        cards::paintIcon(p, QStringLiteral("channel_megaphone.svg"),
                         QRectF(box.center() - QPointF(9, 9), QSizeF(18, 18)), shared::AppColors::white.s1);
    } else {
        p.setFont(cards::font(600, 15));
        p.setPen(shared::AppColors::white.s1);
        p.drawText(box, Qt::AlignCenter, shared::UserAvatarWidget::initials(row.title).left(2));
    }
}

// Returns what is there now and never waits. A first request yields a null pixmap, for which
// paintAvatar draws its substitute, and the repaint after loading picks up the picture.
QPixmap CallHistoryView::photo(const QString& url) {
    const auto found = m_photos.constFind(url);
    if (found != m_photos.cend()) return *found;
    // The empty entry marks the address as asked for, so the many repaints during loading do not
    // start it again. It has to go in before load, or it could overwrite a picture delivered at
    // once.
    m_photos.insert(url, QPixmap());
    shared::NetworkImageLoader::instance().load(url, std::nullopt, this, [this, url](std::optional<QByteArray> bytes) {
        QPixmap picture;
        if (bytes) picture.loadFromData(*bytes);
        m_photos.insert(url, picture);
        if (!picture.isNull()) viewport()->update();
    });
    return QPixmap();
}

void CallHistoryView::mouseMoveEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    viewport()->setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A repaint is asked for when the row changes, not on every pixel of movement.
    if (index != m_hover) {
        m_hover = index;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Once the pointer is outside no more moves arrive, so the highlight has to be cleared here.
void CallHistoryView::leaveEvent(QEvent* event) {
    m_hover = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

// A press just notes its position; the choice between tap and drag is made on release.
void CallHistoryView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressedAt = event->position().toPoint();
}

void CallHistoryView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressedAt) return;
    const QPoint at = event->position().toPoint();
    // A drag (a pull, a swipe to the other tab) is no tap.
    const bool tap =
        (at - *std::exchange(m_pressedAt, std::nullopt)).manhattanLength() < QApplication::startDragDistance();
    if (!tap) return;
    const int index = indexAt(at);
    if (index < 0) return;
    // A copy, because the handler opens another page and the list may change meanwhile, which
    // would leave a reference into it dangling.
    const CallEntity call = m_calls->at(index);
    if (messageButtonRect(index).contains(at)) {
        if (onMessage) onMessage(call);
    } else if (onCall) {
        onCall(call);
    }
}

CallsPage::CallsPage(QWidget* parent) : QWidget(parent), BaseState([] { return std::make_unique<CallsController>(); }) {
    using namespace calls_page_parts;
    // Comes before the rest because the code below works with controller().
    initState();
    setObjectName(QStringLiteral("callsPage"));
    // The page itself paints the background. The lists on top of it have transparent viewports, so
    // this colour shows around their cards.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new shared::PaneHeader({.height = 56, .margins = {8, 0, 16, 0}, .spacing = 4}, this);
    m_back = new sheets::IconButton(
        QStringLiteral("arrow-back.svg"), QSize(44, 44), 22, cards::kDark, [this] { shared::AppRouter::pop(this); },
        header->bar());
    m_back->setObjectName(QStringLiteral("callsBack"));
    header->addLead(m_back);
    header->addLead(sheets::label(shared::tr(QStringLiteral("calls_key")), 700, 18, cards::kDark, header->bar()), 1);
    column->addWidget(header);

    auto* tabs = new QWidget(this);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(16, 0, 16, 0);
    tabRow->setSpacing(0);
    // The position in this list is the tab's index in m_stack, so the order has to match that of
    // the two buildTab calls below.
    const QStringList keys{QStringLiteral("all_key"), QStringLiteral("missed")};
    for (int i = 0; i < keys.size(); ++i) {
        auto* tab = new TabButton(
            keys[i], [this, i] { return currentTab() == i; }, [this, i] { setCurrentTab(i); }, tabs);
        tab->setObjectName(QStringLiteral("callsTab"));
        tabRow->addWidget(tab, 1);
        m_tabs << tab;
    }
    column->addWidget(tabs);

    m_stack = new shared::SwipePages(this);
    // A swipe ends in the same method as a tap on a tab name, so the underline follows both.
    connect(m_stack, &shared::SwipePages::swiped, this, [this](int index) { setCurrentTab(index); });
    m_all = buildTab(controller()->allTab, QStringLiteral("calls_empty"), m_allRefresher);
    m_missed = buildTab(controller()->missedTab, QStringLiteral("missed_calls_empty"), m_missedRefresher);
    column->addWidget(m_stack, 1);
    // Titles and avatars fill in as the conversations arrive.
    shared::bind<QHash<QString, ConversationViewItem>>(controller()->conversations, this, [this](const auto&) {
        m_all->refreshRows();
        m_missed->refreshRows();
    });
    // Last on purpose: the refreshes set the loading flags as soon as they start, and the views
    // have to be bound by then.
    controller()->init();
}

CallsPage::~CallsPage() { dispose(); }

// The tab buttons are made before m_stack and ask here whether they are chosen, so a missing stack
// counts as the first tab.
int CallsPage::currentTab() const { return m_stack ? m_stack->currentIndex() : 0; }

void CallsPage::setCurrentTab(int index) {
    m_stack->setCurrentIndex(index);
    // The buttons keep no state of their own, so both the old and the new one need a repaint to
    // move the underline.
    for (QWidget* tab : std::as_const(m_tabs)) tab->update();
}

// Returns null for an index outside the tabs.
QWidget* CallsPage::tabButton(int index) const { return m_tabs.value(index); }

// Makes the list for one tab, wraps it in a refresher and adds it to the stack as a page. The
// refresher is also handed out through the reference parameter, since the callbacks reach it later
// by way of the page.
CallHistoryView* CallsPage::buildTab(CallsTab& tab, const QString& emptyKey, shared::SmartRefresher*& refresher) {
    auto* view = new CallHistoryView([this](const CallEntity& call) { return rowOf(call); }, emptyKey);
    // A tap on the row calls again in the same manner, with video if the earlier call was started
    // with it.
    view->onCall = [this](const CallEntity& call) {
        CallsAppRouter::openCallPage(call.conversationId, controller()->titleOf(call), call.startedWithVideo);
    };
    view->onMessage = [](const CallEntity& call) { ConversationAppRouter::openMessagesPage(call.conversationId); };
    // The tab belongs to the controller, so the callbacks can keep a plain pointer to it as long
    // as they use it only while page and controller live.
    CallsTab* held = &tab;
    refresher = new shared::SmartRefresher(view,
                                           {.enablePullDown = true,
                                            .enablePullUp = true,
                                            .onRefresh =
                                                [this, held] {
                                                    common::detach(
                                                        [](QPointer<CallsPage> self, CallsTab* tab) -> QCoro::Task<> {
                                                            co_await self->controller()->refreshTab(*tab);
                                                            // The page may be gone after the wait, and then the
                                                            // tab is too, so self is tested before tab is read.
                                                            // The pull is ended after a failed refresh as well,
                                                            // because refreshTab returns no result.
                                                            if (self)
                                                                self->refresher(tab->missedOnly)->refreshCompleted();
                                                        }(this, held),
                                                        QStringLiteral("refreshing the calls"));
                                                },
                                            .onLoading =
                                                [this, held] {
                                                    common::detach(
                                                        [](QPointer<CallsPage> self, CallsTab* tab) -> QCoro::Task<> {
                                                            const bool more =
                                                                co_await self->controller()->loadMore(*tab);
                                                            if (!self) co_return;
                                                            // True also covers a failed request that can be
                                                            // repeated; loadNoData is for a list whose cursor
                                                            // has run out.
                                                            if (more)
                                                                self->refresher(tab->missedOnly)->loadComplete();
                                                            else
                                                                self->refresher(tab->missedOnly)->loadNoData();
                                                        }(this, held),
                                                        QStringLiteral("more calls"));
                                                }},
                                           m_stack);
    m_stack->addPage(refresher, view->viewport());
    // The controller is named as owner because tab.calls is part of it, and the view reads that
    // list in place.
    view->showCalls(tab.calls, controller());
    shared::bind<bool>(tab.loading, view, [view](const bool& loading) { view->setLoading(loading); });
    return view;
}

// Runs for each visible row at every repaint, so it should stay cheap and start no requests. The
// outcome is set first because outcomeText depends on it. The kind keeps its default until the
// conversation is known, which decides the avatar's shape, and the locale is read anew so that
// dates follow the current language.
CallHistoryView::Row CallsPage::rowOf(const CallEntity& call) const {
    using namespace calls_page_parts;
    const CallsController& c = *controller();
    CallHistoryView::Row row;
    row.title = c.titleOf(call);
    row.outcome = c.outcomeOf(call);
    row.outcomeText = outcomeText(row.outcome, call);
    row.video = call.startedWithVideo;
    row.date = CallsController::_formatDate(call.createdAt, shared::Translations::instance().locale().value());
    if (const ConversationViewItem* conversation = c.conversationOf(call)) row.kind = conversation->kind;
    row.photoUrl = c.photoOf(call);
    return row;
}

}  // namespace conversation
