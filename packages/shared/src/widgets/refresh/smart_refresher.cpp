/*
 * Wraps a scroll area with a header for pulling down to refresh and a footer for loading more at
 * the end. Mouse and wheel events on the list's viewport pass through eventFilter(), which turns
 * them into a pull distance; setPull() derives the header's state from it, and release() either
 * starts the refresh or closes the header. Scroll bar changes lead to checkLoadMore(), which
 * starts a load near the end. The owner's callbacks do the work and must report back through the
 * refresh and load methods, since a busy state lasts until then. place() lays out header, list and
 * footer from the pull and the footer's visibility.
 */
#include "shared/widgets/refresh/smart_refresher.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace shared {

// Idle shares the pull text, so the header already has its words when the first pixel of it shows.
QString RefreshHeaderConfig::textFor(RefreshStatus s) const {
    switch (s) {
        case RefreshStatus::idle:
        case RefreshStatus::pulling: return pullText;
        case RefreshStatus::armed: return armedText;
        case RefreshStatus::released: return releasedText;
        case RefreshStatus::refreshing: return refreshingText;
        case RefreshStatus::completed: return completedText;
        case RefreshStatus::noMore: return noMoreText;
        case RefreshStatus::failed: return failedText;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new status has no case.
    return {};
}

QString RefreshFooterConfig::textFor(LoadStatus s) const {
    switch (s) {
        case LoadStatus::idle:
        case LoadStatus::pulling: return pullText;
        case LoadStatus::armed: return armedText;
        case LoadStatus::released: return releasedText;
        case LoadStatus::loading: return loadingText;
        case LoadStatus::completed: return completedText;
        case LoadStatus::noMore: return noMoreText;
        case LoadStatus::failed: return failedText;
    }
    return {};
}

namespace refresh {

RefreshHeaderConfig header() {
    RefreshHeaderConfig c;
    c.pullText = shared::tr(QStringLiteral("pull_to_refresh"));
    c.armedText = shared::tr(QStringLiteral("release_ready"));
    // The same key as the refreshing text: passing from released to refreshing leaves the words as
    // they are.
    c.releasedText = shared::tr(QStringLiteral("refreshing"));
    c.refreshingText = shared::tr(QStringLiteral("refreshing"));
    c.completedText = shared::tr(QStringLiteral("refresh_succeeded"));
    c.noMoreText = shared::tr(QStringLiteral("no_more"));
    c.failedText = shared::tr(QStringLiteral("refresh_failed"));
    c.lastUpdatedText = shared::tr(QStringLiteral("last_updated"));
    return c;
}

RefreshFooterConfig footer() {
    RefreshFooterConfig c;
    // The pull, armed and released texts are the component's own.
    c.pullText = QStringLiteral("Pull up to load more");
    c.armedText = QStringLiteral("Release to load more");
    c.releasedText = QStringLiteral("Loading...");
    c.loadingText = shared::tr(QStringLiteral("loading"));
    c.completedText = shared::tr(QStringLiteral("refresh_succeeded"));
    c.noMoreText = shared::tr(QStringLiteral("no_more"));
    c.failedText = shared::tr(QStringLiteral("refresh_failed"));
    c.lastUpdatedText = shared::tr(QStringLiteral("last_updated"));
    return c;
}

}  // namespace refresh

namespace {

TextStyle stateStyle() { return TextStyles::regular.builder(14, AppColors::grey.s500); }
TextStyle timeStyle() { return TextStyles::regular.builder(12, AppColors::grey.s500); }

// The angle comes from the clock alone, so no animation state is kept: one turn takes 1000 ms. Qt
// counts arcs in sixteenths of a degree, counterclockwise, so the negative start turns the spinner
// clockwise. At 250 ms into a second the arc starts at -90 degrees, which is -1440, and spans 270
// degrees, leaving a quarter open.
void paintSpinner(QPainter& p, QPointF centre, qreal radius, qint64 ms) {
    p.save();
    p.setPen(QPen(AppColors::secondary.s3, 1.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.drawArc(box, int(-(ms % 1000) * 360 / 1000.0 * 16), 270 * 16);
    p.restore();
}

// Centres the lines as one block in the height of the box. With an empty second line its height is
// left out, so the state text alone sits in the middle.
void paintTexts(QPainter& p, const QRectF& box, const QString& state, const QString& second) {
    const QFontMetricsF sm(stateStyle().font());
    const QFontMetricsF tm(timeStyle().font());
    const qreal total = sm.height() + (second.isEmpty() ? 0 : tm.height());
    const qreal top = box.center().y() - total / 2;
    p.setFont(stateStyle().font());
    p.setPen(stateStyle().color);
    p.drawText(QRectF(box.left(), top, box.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter, state);
    if (second.isEmpty()) return;
    // Only the font changes here: the pen stays as set for the first line, because both styles use
    // the same grey.
    p.setFont(timeStyle().font());
    p.drawText(QRectF(box.left(), top + sm.height(), box.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               second);
}

}  // namespace

// The header: icon slot 24 wide, 16 of spacing, the two lines; centred.
class RefreshHeaderView : public QWidget {
public:
    explicit RefreshHeaderView(SmartRefresher* owner) : QWidget(owner), m_owner(owner) {
        setObjectName(QStringLiteral("refreshHeader"));
    }

protected:
    // Works from the owner's current state at each paint, so whoever changes that state has to
    // call update(). The contents are centred in the current height, which is the pull distance,
    // so they move down as the header opens.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& cfg = m_owner->m_args.header;
        const RefreshStatus s = m_owner->m_header;
        const QString state = cfg.textFor(s);
        const QString second = m_owner->lastUpdatedLine(cfg.lastUpdatedText);
        const qreal textWidth = std::max(QFontMetricsF(stateStyle().font()).horizontalAdvance(state),
                                         QFontMetricsF(timeStyle().font()).horizontalAdvance(second));
        // The wider of the two lines sets the width, so both start at the same x. In a header 400
        // wide with a text of 100, the total is 140, the left edge 130, the icon's centre 142 and
        // the texts start at 170.
        const qreal total = 24 + 16 + textWidth;
        const qreal left = (width() - total) / 2;
        const QPointF iconCentre(left + 12, height() / 2.0);
        if (s == RefreshStatus::released || s == RefreshStatus::refreshing) {
            paintSpinner(p, iconCentre, units::h(10), QDateTime::currentMSecsSinceEpoch());
        } else {
            const qreal side = units::h(24);
            // The box lies around the origin, because the painter is moved to the icon's centre:
            // the rotation below then turns the chevron on the spot.
            const QRectF box(-side / 2, -side / 2, side, side);
            p.save();
            p.translate(iconCentre);
            if (s == RefreshStatus::completed || s == RefreshStatus::noMore) {
                AppIcons::simpleCheckMark({.color = AppColors::secondary.s3, .width = side}).paint(p, box);
            } else {
                // The chevron turns with the pull and stops at half a turn. With a trigger
                // distance of 80, a pull of 40 gives 0.5 and -90 degrees; from 80 on it stays at
                // -180.
                const qreal progress = std::clamp(m_owner->m_pull / cfg.triggerDistance, 0.0, 1.0);
                p.rotate(-180 * progress);
                AppIcons::chevronUp({.color = AppColors::secondary.s3, .width = side}).paint(p, box);
            }
            p.restore();
        }
        // One pixel more than measured leaves room for rounding, so the end of the widest line
        // isn't cut off.
        paintTexts(p, QRectF(left + 40, 0, textWidth + 1, height()), state, second);
    }

private:
    SmartRefresher* m_owner;
};

// The footer: aligned to the start; no icon in the nothing-more state.
class RefreshFooterView : public QWidget {
public:
    explicit RefreshFooterView(SmartRefresher* owner) : QWidget(owner), m_owner(owner) {
        setObjectName(QStringLiteral("refreshFooter"));
        // place() may lay the footer over the empty part of a short list; clicks and wheel turns
        // there must still reach what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The footer paints its own background, since it can lie on top of the list.
        p.fillRect(rect(), palette().window());
        const auto& cfg = m_owner->m_args.footer;
        const LoadStatus s = m_owner->m_footer;
        const QPointF iconCentre(units::w(16) + 12, height() / 2.0);
        if (s == LoadStatus::loading)
            paintSpinner(p, iconCentre, 10, QDateTime::currentMSecsSinceEpoch());
        else if (s == LoadStatus::failed)
            AppIcons::infoCircle({.color = AppColors::grey.s500, .width = 20})
                .paint(p, QRectF(iconCentre - QPointF(10, 10), QSizeF(20, 20)));
        const QString second = m_owner->lastUpdatedLine(cfg.lastUpdatedText);
        // The text keeps its indent whether or not an icon is drawn, so it doesn't jump between
        // states.
        paintTexts(p, QRectF(iconCentre.x() + 12 + 16, 0, width(), height()), cfg.textFor(s), second);
    }

private:
    SmartRefresher* m_owner;
};

// Takes the list as a child and watches it from outside, so the list needs no knowledge of the
// refresher. The header and footer are created after the list is adopted, which stacks them above
// it.
SmartRefresher::SmartRefresher(QAbstractScrollArea* list, SmartRefresherArgs args, QWidget* parent)
    : QWidget(parent), m_list(list), m_args(std::move(args)), m_wheelEnd(new QTimer(this)) {
    setObjectName(QStringLiteral("smartRefresher"));
    list->setParent(this);
    m_headerView = new RefreshHeaderView(this);
    m_footerView = new RefreshFooterView(this);
    m_footerView->hide();
    // A scroll area receives its mouse and wheel input on the viewport, so the filter sits there
    // and not on the list itself.
    list->viewport()->installEventFilter(this);
    // A wheel has no release event. This timer stands in for it: each notch restarts it, and when
    // the notches stop it calls release().
    m_wheelEnd->setSingleShot(true);
    m_wheelEnd->setInterval(kWheelEndMs);
    connect(m_wheelEnd, &QTimer::timeout, this, [this] { release(); });
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkLoadMore(); });
    // Runs for the refresher's whole life but repaints only a view whose spinner turns. At 50 ms a
    // step the spinner moves 18 degrees.
    auto* spin = new QTimer(this);
    spin->setInterval(50);
    connect(spin, &QTimer::timeout, this, [this] {
        if (m_header == RefreshStatus::refreshing) m_headerView->update();
        if (m_footer == LoadStatus::loading) m_footerView->update();
    });
    spin->start();
}

SmartRefresher::~SmartRefresher() {
    // The list goes first, while this refresher can still answer its events.
    if (!m_list) return;
    // Both links are cut before the delete, so nothing the list does while it goes reaches
    // eventFilter() or checkLoadMore().
    m_list->viewport()->removeEventFilter(this);
    disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
    delete m_list.data();
}

// A list with nothing to scroll counts as at its top, and by the same bounds as at its end.
bool SmartRefresher::atTop() const {
    return m_list && m_list->verticalScrollBar()->value() <= m_list->verticalScrollBar()->minimum();
}

// Returning true keeps an event from the list. That happens only while it moves or ends a pull;
// other events pass on, so scrolling and row clicks go on as usual.
bool SmartRefresher::eventFilter(QObject* watched, QEvent* event) {
    if (!m_list || watched != m_list->viewport() || !m_args.enablePullDown) return false;
    const bool busy = m_header == RefreshStatus::refreshing || m_header == RefreshStatus::released;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            // A drag can start only at the top and not during a refresh. The press itself still
            // reaches the list, because it may turn out to be a plain click.
            if (me->button() == Qt::LeftButton && atTop() && !busy) {
                m_dragging = true;
                m_dragStartY = me->position().y();
            }
            return false;
        }
        case QEvent::MouseMove: {
            if (!m_dragging) return false;
            const qreal dy = static_cast<QMouseEvent*>(event)->position().y() - m_dragStartY;
            if (dy > 0) {
                setPull(dy);
                return true;
            }
            setPull(0);
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (!m_dragging) return false;
            m_dragging = false;
            // A release that ends a pull is held back, so the list doesn't take it for a click on
            // a row. Without a pull it passes through.
            if (m_pull > 0) {
                release();
                return true;
            }
            return false;
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(event);
            const int dy = we->angleDelta().y();
            if (busy) return false;
            if (dy > 0 && atTop()) {
                // With a trigger distance of 80, three notches give 30, 60 and 90, and the third
                // arms the header.
                setPull(m_pull + dy / 4.0);  // a notch of 120 pulls 30
                m_wheelEnd->start();
                return true;
            }
            // Turning the wheel back first closes the open header; the list scrolls only once the
            // pull is gone.
            if (dy < 0 && m_pull > 0) {
                setPull(std::max(0.0, m_pull + dy / 4.0));
                m_wheelEnd->start();
                return true;
            }
            // At the end the scroll bar's value can't change any more, so no valueChanged arrives
            // and the check has to be made from here. This also serves lists too short to scroll.
            if (dy < 0 && m_list->verticalScrollBar()->value() >= m_list->verticalScrollBar()->maximum()) {
                // Pulling up at the end again after a failed load asks once more.
                if (m_footer == LoadStatus::failed) setFooter(LoadStatus::idle);
                checkLoadMore();
            }
            return false;
        }
        default: return false;
    }
}

// The state follows the distance in both directions: with a trigger distance of 80, a pull of 0 is
// idle, 79 pulling and 80 armed. In the released, refreshing and nothing-more states only the
// distance changes.
void SmartRefresher::setPull(qreal distance) {
    m_pull = std::max(0.0, distance);
    if (m_header == RefreshStatus::idle || m_header == RefreshStatus::pulling || m_header == RefreshStatus::armed ||
        m_header == RefreshStatus::completed || m_header == RefreshStatus::failed) {
        setHeader(m_pull <= 0
                      ? RefreshStatus::idle
                      : (m_pull >= m_args.header.triggerDistance ? RefreshStatus::armed : RefreshStatus::pulling));
    }
    place();
}

// Ends a pull, from the mouse button or from the wheel timer. An armed header starts the refresh,
// one pulled too little closes, and in other states nothing changes.
void SmartRefresher::release() {
    // A mouse release may come while the wheel timer still runs; stopped, it can't fire for a pull
    // that is already over.
    m_wheelEnd->stop();
    if (m_header == RefreshStatus::armed) {
        setHeader(RefreshStatus::released);
        // The header stays open at exactly the trigger distance during the refresh, however far it
        // was pulled.
        m_pull = m_args.header.triggerDistance;
        place();
        // The state must be refreshing before the callback runs: a callback that finishes at once
        // calls refreshCompleted(), which ignores any other state.
        setHeader(RefreshStatus::refreshing);
        if (m_args.onRefresh) m_args.onRefresh();
        return;
    }
    if (m_header == RefreshStatus::pulling || m_header == RefreshStatus::idle) {
        m_pull = 0;
        setHeader(RefreshStatus::idle);
        place();
    }
}

// Empty until a refresh or load has succeeded, which makes paintTexts() drop the second line.
// Header and footer share the one time.
QString SmartRefresher::lastUpdatedLine(const QString& label) const {
    if (!m_lastUpdated.isValid()) return {};
    return label + u' ' + m_lastUpdated.toString(QStringLiteral("HH:mm"));
}

void SmartRefresher::refreshCompleted() {
    if (m_header != RefreshStatus::refreshing) return;
    m_lastUpdated = QDateTime::currentDateTime();
    // The finished state is not held: the header closes at once.
    setHeader(RefreshStatus::completed);
    m_pull = 0;
    setHeader(RefreshStatus::idle);
    // After a refresh there may be more to load again, so the nothing-more state is lifted. A
    // failed footer stays.
    if (m_footer == LoadStatus::noMore) setFooter(LoadStatus::idle);
    // Needed even though setFooter() also lays out, because that call happens only in the
    // nothing-more case.
    place();
}

// Closes the header like a success, but keeps the last updated time and a nothing-more footer.
void SmartRefresher::refreshFailed() {
    if (m_header != RefreshStatus::refreshing) return;
    setHeader(RefreshStatus::failed);
    m_pull = 0;
    setHeader(RefreshStatus::idle);
    place();
}

// Only an idle footer may start a load, so a running, failed or exhausted one blocks further
// requests however often the list scrolls.
void SmartRefresher::checkLoadMore() {
    if (!m_list || !m_args.enablePullUp || m_footer != LoadStatus::idle) return;
    QScrollBar* bar = m_list->verticalScrollBar();
    // With a trigger distance of 15 and a maximum of 1000, a value of 984 is still too far from
    // the end and 985 starts the load.
    if (bar->maximum() - bar->value() > m_args.footer.triggerDistance) return;
    // A list with nothing to scroll is always at its end; while its header is pulled or
    // refreshing, that must not start a load.
    if (bar->maximum() <= bar->minimum() && bar->value() == 0 && m_header != RefreshStatus::idle) return;
    // The state changes before anything else: showing the footer shrinks the list and can move its
    // scroll bar, which calls checkLoadMore() again, and the callback may report its end at once.
    setFooter(LoadStatus::loading);
    if (m_args.onLoading) m_args.onLoading();
}

// Hiding the footer makes the list taller, which can move the scroll bar and check again for more.
// New rows should therefore be in the model before this call, or the old end may start another
// load.
void SmartRefresher::loadComplete() {
    if (m_footer != LoadStatus::loading) return;
    m_lastUpdated = QDateTime::currentDateTime();
    setFooter(LoadStatus::idle);
}

// Accepted in any state, so the owner can rule out loading without a load having run.
void SmartRefresher::loadNoData() { setFooter(LoadStatus::noMore); }

void SmartRefresher::loadFailed() {
    if (m_footer == LoadStatus::loading) setFooter(LoadStatus::failed);
}

// Only makes the footer ready again; the next load waits for a scroll or wheel event. A running
// load is left alone.
void SmartRefresher::resetNoData() {
    if (m_footer == LoadStatus::noMore || m_footer == LoadStatus::failed) setFooter(LoadStatus::idle);
}

// Changes no geometry: callers that also change m_pull have to call place() themselves.
void SmartRefresher::setHeader(RefreshStatus status) {
    m_header = status;
    m_headerView->update();
}

void SmartRefresher::setFooter(LoadStatus status) {
    m_footer = status;
    // Visibility is set before place(), which reads it to decide how much height the footer takes.
    m_footerView->setVisible(status == LoadStatus::loading || status == LoadStatus::noMore ||
                             status == LoadStatus::failed);
    place();
    m_footerView->update();
}

void SmartRefresher::resizeEvent(QResizeEvent*) { place(); }

// The one place that sets geometry. At a height of 600 with no pull, a visible footer leaves the
// list 540.
void SmartRefresher::place() {
    if (!m_list) return;
    const int pull = int(std::round(m_pull));
    m_headerView->setGeometry(0, 0, width(), pull);
    m_headerView->setVisible(pull > 0);
    // isVisibleTo() also holds while the refresher itself isn't shown yet, so the first layout
    // already counts the footer.
    const int footer = m_footerView->isVisibleTo(this) ? 60 : 0;
    m_list->setGeometry(0, pull, width(), std::max(0, height() - pull - footer));
    // A list shorter than its view has the footer right after its last row, not at the view's foot.
    int footerTop = height() - footer;
    // The maximum is read after the list took its shorter height, so 0 means that the rows fit
    // above the footer.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(m_list.data());
        footer > 0 && view && view->model() && view->verticalScrollBar()->maximum() == 0) {
        const int rows = view->model()->rowCount(view->rootIndex());
        const QRect last = rows > 0 ? view->visualRect(view->model()->index(rows - 1, 0, view->rootIndex())) : QRect();
        // QRect's bottom is the last pixel inside the row, hence the 1. Three rows of 50 end at
        // 149, so the footer starts at 150. Without rows it follows the header directly.
        const int end = last.isValid() ? view->viewport()->mapTo(this, last.bottomLeft()).y() + 1 : pull;
        footerTop = std::clamp(end, pull, footerTop);
        // Its rows all show: the view keeps its whole height and the footer lies over the empty part.
        m_list->setGeometry(0, pull, width(), std::max(0, height() - pull));
    }
    m_footerView->setGeometry(0, footerTop, width(), footer);
    m_footerView->raise();
}

}  // namespace shared
