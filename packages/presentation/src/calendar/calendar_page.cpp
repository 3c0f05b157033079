/*
 * Puts the calendar page together: the sidebar, a toolbar, the list of unread meetings, one view
 * and, above them, a card for the selected entry. Control runs in a circle: clicks call the
 * controller, its cursor, view or selection changes, and the listeners set up in the constructor
 * redo the toolbar, the view or the card. Slow steps such as answering or joining run as detached
 * coroutines, which check after the wait that the page still exists. The card knows only the
 * callbacks it is given, so closing it means clearing the selection.
 */
#include "presentation/calendar/calendar_page.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar_look.h"
#include "common/detach.h"
#include "common/guard.h"
#include "conversation/meetings/meeting_calendar_entries.h"
#include "presentation/calendar/calendar_month_view_widget.h"
#include "presentation/calendar/calendar_time_grid_widget.h"
#include "presentation/calendar/new_meeting_sheet.h"
#include "presentation/calendar/unread_meetings_list.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/focus_ring_overlay.h"
#include "shared/widgets/graphics_effects.h"
#include "tasks/task_form_parts.h"

namespace presentation {

using namespace calendar_look;
using shared::CalendarEntryViewItem;
using shared::CalendarRsvp;
using shared::CalendarView;

namespace {

// Dynamic property that records a card button's style; cardButton() writes it and isFilled() reads
// it, so both must use this one name.
const char* const kFilled = "filled";

// A toolbar button that the keyboard reaches and a click leaves unfocused,
// with the design system's ring instead of the style's square.
void keyboardFocusRing(QPushButton* button) {
    button->setFocusPolicy(Qt::TabFocus);
    new shared::FocusRingOverlay(button, 8);
}

// The month arrows show their tooltips after 500 ms rather than the style's
// own wait: the application asks the hovered widget's style how long to wait.
class ToolTipDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 500;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The object name is built from the key and not from the translated text, so button() finds it in
// any language.
QPushButton* cardButton(const QString& key, bool filled, QWidget* parent) {
    auto* button = new QPushButton(shared::tr(key), parent);
    button->setObjectName(QStringLiteral("peek_") + key);
    button->setProperty(kFilled, filled);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(32);
    button->setFont(lookFont(shared::TextStyles::bold, 13));
    button->setStyleSheet(filled ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;"
                                                  "padding:0 14px;}")
                                       .arg(kGreen.name())
                                 : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid #D0D5DD;"
                                                  "border-radius:8px;padding:0 14px;}")
                                       .arg(kDark.name()));
    return button;
}

QLabel* iconLine(const shared::VectorIcon& icon, const QString& text, QWidget* parent, QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(icon.widget(parent));
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    shared::TextStyles::regular.style({.color = kGrey, .size = 13}).applyTo(label);
    row->addWidget(label, 1);
    column->addLayout(row);
    return label;
}

}  // namespace

// ---------------------------------------------------------------- peek card

CalendarPeekCardWidget::CalendarPeekCardWidget(CalendarEntryViewItem entry, Actions actions, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("calendarPeekCard"));
    setFixedWidth(kWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(16, 24, 40, 40));
    setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* square = new QWidget(this);
    square->setFixedSize(12, 12);
    square->setStyleSheet(QStringLiteral("background:%1;border-radius:3px;").arg(sourceColor(m_entry).name()));
    header->addWidget(square, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(m_entry.title, this);
    m_title->setObjectName(QStringLiteral("peekTitle"));
    m_title->setWordWrap(true);
    shared::TextStyles::bold.style({.color = kDark, .size = 16}).applyTo(m_title);
    m_date = new QLabel(dateLine(m_entry), this);
    m_date->setObjectName(QStringLiteral("peekDate"));
    m_date->setWordWrap(true);
    shared::TextStyles::regular.style({.color = kGrey, .size = 13}).applyTo(m_date);
    titles->addWidget(m_title);
    titles->addWidget(m_date);
    header->addLayout(titles, 1);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("peekClose"));
    m_close->setFixedSize(28, 28);
    m_close->setIcon(shared::AppIcons::closeThin({kGrey, 14}).icon());
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-radius:14px;}"
                       "QPushButton:hover{background:#F2F4F7;}"));
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* source = new QLabel(shared::tr(shared::calendarSourceLabelKey(m_entry.source)), this);
    source->setObjectName(QStringLiteral("peekSource"));
    shared::TextStyles::medium.style({.color = kDark, .size = 13}).applyTo(source);
    column->addWidget(source);
    if (m_entry.guestCount > 0)
        m_guests = iconLine(shared::AppIcons::people({kGrey, 16}),
                            shared::trCount(QStringLiteral("calendar_guests"), m_entry.guestCount), this, column);
    if (m_entry.location && !m_entry.location->isEmpty())
        m_location = iconLine(shared::AppIcons::calendarPlace({kGrey, 16}), *m_entry.location, this, column);

    auto* buttons = new QWidget(this);
    auto* flow = new tasks_detail::FlowLayout(buttons, 8);
    // Captures by reference, so it may only be called while the constructor runs; the callback is
    // moved into the connection. The order of the calls is the order of the buttons.
    auto add = [&](const QString& key, bool filled, std::function<void()> run) {
        QPushButton* b = cardButton(key, filled, buttons);
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
        flow->addWidget(b);
        m_buttons << b;
    };
    // Returns a closure that keeps the answer by value, since the parameter is gone by the time of
    // the click; the action is tested only then.
    auto answer = [this](CalendarRsvp a) {
        return [this, a] {
            if (m_actions.answer) m_actions.answer(a);
        };
    };
    // At most one button is filled: Accept while a reply is due, otherwise the one for joining. An
    // entry that needs a reply and can be joined shows a filled Accept, then decline, join and
    // open in outline.
    if (m_entry.needsReply) {
        add(QStringLiteral("calendar_accept"), true, answer(CalendarRsvp::accepted));
        add(QStringLiteral("calendar_decline"), false, answer(CalendarRsvp::declined));
    }
    if (m_entry.canJoin)
        add(m_entry.isOrganizer ? QStringLiteral("meeting_start") : QStringLiteral("calendar_join"),
            !m_entry.needsReply, [this] {
                if (m_actions.join) m_actions.join();
            });
    add(QStringLiteral("calendar_open"), false, [this] {
        if (m_actions.open) m_actions.open();
    });
    column->addWidget(buttons);
    // The card does not remove itself; it reports the click, and the page deletes it once the
    // selection is cleared.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_actions.close) m_actions.close();
    });
}

// A missing end stands for an all-day entry. Otherwise both times follow the date, as in "Tuesday,
// 1 December · 09:00 – 10:30"; the date is that of the start.
QString CalendarPeekCardWidget::dateLine(const CalendarEntryViewItem& entry) {
    const QString day = formatDate(entry.startsAt.date(), QStringLiteral("dddd, d MMMM"));
    if (!entry.endsAt) return day + QStringLiteral(" · ") + shared::tr(QStringLiteral("calendar_all_day_lower"));
    return day + QStringLiteral(" · ") + formatTime(entry.startsAt) + QStringLiteral(" – ") + formatTime(*entry.endsAt);
}

QString CalendarPeekCardWidget::titleText() const { return m_title->text(); }
QString CalendarPeekCardWidget::dateText() const { return m_date->text(); }

// Null when the card does not offer that action, for instance "calendar_accept" on an entry that
// needs no reply.
QPushButton* CalendarPeekCardWidget::button(const QString& key) const {
    for (QPushButton* b : m_buttons)
        if (b->objectName() == QStringLiteral("peek_") + key) return b;
    return nullptr;
}

bool CalendarPeekCardWidget::isFilled(const QPushButton* button) { return button->property(kFilled).toBool(); }

void CalendarPeekCardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kLine, 1));
    painter.setBrush(Qt::white);
    // Half a pixel inwards puts the 1 wide outline on pixel centres, where it stays sharp and
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---------------------------------------------------------------- page

CalendarPage::CalendarPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<CalendarController>(); }) {
    setObjectName(QStringLiteral("calendarPage"));
    initState();
    CalendarController* c = controller();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new CalendarSidebarWidget(
        c, [this] { openNewMeeting(); }, this);
    row->addWidget(m_sidebar);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("calendarArea"));
    m_area->setAttribute(Qt::WA_StyledBackground);
    m_area->setStyleSheet(QStringLiteral("#calendarArea{background:white;}"));
    auto* column = new QVBoxLayout(m_area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QWidget(m_area);
    toolbar->setObjectName(QStringLiteral("calendarToolbar"));
    toolbar->setFixedHeight(56);
    toolbar->setAttribute(Qt::WA_StyledBackground);
    toolbar->setStyleSheet(QStringLiteral("#calendarToolbar{border-bottom:1px solid %1;}").arg(kLine.name()));
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(16, 0, 16, 0);
    bar->setSpacing(8);
    m_today = new QPushButton(toolbar);
    m_today->setObjectName(QStringLiteral("calendarToday"));
    m_today->setFixedHeight(34);
    m_today->setCursor(Qt::PointingHandCursor);
    m_today->setFont(lookFont(shared::TextStyles::bold, 13));
    m_today->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid #D0D5DD;border-radius:8px;"
                                          "padding:0 14px;color:%1;outline:none;}")
                               .arg(kDark.name()));
    keyboardFocusRing(m_today);
    bar->addWidget(m_today);
    m_month = new QPushButton(toolbar);
    m_month->setObjectName(QStringLiteral("calendarMonth"));
    m_month->setFixedHeight(34);
    m_month->setCursor(Qt::PointingHandCursor);
    m_month->setFont(lookFont(shared::TextStyles::bold, 18));
    // Right-to-left places the icon behind the text, so the chevron follows the month's name.
    m_month->setLayoutDirection(Qt::RightToLeft);
    m_month->setIcon(shared::AppIcons::chevronDown({kDark, 12}).icon());
    m_month->setStyleSheet(
        QStringLiteral("QPushButton{border:none;color:%1;padding:0 6px;text-align:left;outline:none;}")
            .arg(kDark.name()));
    keyboardFocusRing(m_month);
    bar->addWidget(m_month);
    auto arrow = [&](const shared::VectorIcon& icon, const QString& name) {
        auto* b = new QPushButton(toolbar);
        b->setObjectName(name);
        b->setFixedSize(34, 34);
        b->setIcon(icon.icon());
        b->setCursor(Qt::PointingHandCursor);
        auto* style = new ToolTipDelayStyle;
        // setStyle() takes no ownership, so the style is made a child of the button and goes with
        // it.
        style->setParent(b);
        b->setStyle(style);
        b->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-radius:8px;outline:none;}"
                           "QPushButton:hover{background:#F2F4F7;}"));
        keyboardFocusRing(b);
        bar->addWidget(b);
        return b;
    };
    m_previous = arrow(shared::AppIcons::chevronUp({kDark, 14}), QStringLiteral("calendarPreviousMonth"));
    m_next = arrow(shared::AppIcons::chevronDown({kDark, 14}), QStringLiteral("calendarNextMonth"));
    bar->addStretch(1);
    auto* segments = new QWidget(toolbar);
    segments->setObjectName(QStringLiteral("calendarViewSwitch"));
    segments->setAttribute(Qt::WA_StyledBackground);
    segments->setStyleSheet(QStringLiteral("#calendarViewSwitch{background:#F2F4F7;border-radius:10px;}"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(3, 3, 3, 3);
    segmentRow->setSpacing(2);
    // The current view's segment is raised by a white mark under the
    // buttons, which slides to a newly chosen segment.
    m_viewMark = new QWidget(segments);
    // Created before the buttons and so stacked beneath them as an earlier sibling; their
    // transparent background lets it show through.
    m_viewMark->setObjectName(QStringLiteral("calendarViewMark"));
    m_viewMark->setAttribute(Qt::WA_StyledBackground);
    m_viewMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_viewMark->setStyleSheet(
        QStringLiteral("#calendarViewMark{background:white;border:1px solid #E4E7EC;border-radius:8px;}"));
    if (shared::effectAllowed(m_viewMark)) {
        auto* shadow = new QGraphicsDropShadowEffect(m_viewMark);
        shadow->setBlurRadius(4);
        shadow->setOffset(0, 1);
        shadow->setColor(QColor(16, 24, 40, 20));
        m_viewMark->setGraphicsEffect(shadow);
    }
    // Its end value doubles as a record of where the mark stands or is heading. showToolbar()
    // compares against it, so whoever moves the mark directly must set it too.
    m_viewSwitch = new QPropertyAnimation(m_viewMark, "geometry", this);
    m_viewSwitch->setDuration(150);
    m_viewSwitch->setEasingCurve(QEasingCurve::OutCubic);
    // The order has to match the numeric values of CalendarView, because names[], m_views and the
    // keys in showToolbar() are all indexed with int(view).
    for (CalendarView v : {CalendarView::month, CalendarView::week, CalendarView::day}) {
        auto* b = new QPushButton(segments);
        static const char* const names[] = {"calendar_month", "calendar_week", "calendar_day"};
        b->setObjectName(QString::fromLatin1(names[int(v)]));
        b->setFixedHeight(28);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, v] {
            if (controller()) controller()->setView(v);
        });
        // The filter uses the mark and its animation, which therefore have to exist by now. The
        // layout places the buttons only later, and this is how the mark learns of it.
        b->installEventFilter(this);
        keyboardFocusRing(b);
        segmentRow->addWidget(b);
        m_views << b;
    }
    bar->addWidget(segments, 0, Qt::AlignVCenter);
    column->addWidget(toolbar);

    // The callbacks hold the controller weakly: once it is gone, they answer with an empty list or
    // plain success instead of reaching into it.
    QPointer<CalendarController> source(c);
    m_unread = new UnreadMeetingsList(
        UnreadMeetingsSource{
            .load = [source]() -> QCoro::Task<common::Result<QList<conversation_domain::MeetingEntity>>> {
                if (!source) co_return QList<conversation_domain::MeetingEntity>{};
                // A coroutine lambda's captures live in the closure, not in the coroutine, so
                // source is read only before the wait.
                co_return co_await source->unreadMeetings();
            },
            .markRead = [source](QString conversationId) -> QCoro::Task<common::Result<common::Unit>> {
                if (!source) co_return common::Unit{};
                co_return co_await source->markConversationRead(std::move(conversationId));
            }},
        [this](const CalendarEntryViewItem& entry, std::function<void()> markRead) {
            // Remembers how to mark the conversation read, together with the entry's id. answer()
            // runs it only when that same entry is accepted; picking another one from the list
            // replaces it.
            m_pendingRead = PendingRead{entry.id, std::move(markRead)};
            controller()->select(entry);
        },
        QMargins(16, 12, 16, 12), m_area);
    column->addWidget(m_unread);
    m_viewSlot = new QVBoxLayout;
    m_viewSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_viewSlot, 1);
    row->addWidget(m_area, 1);

    connect(m_today, &QPushButton::clicked, this, [this] { controller()->goToday(); });
    connect(m_month, &QPushButton::clicked, this, [this] { common::detach(pickMonth(), QStringLiteral("month")); });
    connect(m_previous, &QPushButton::clicked, this, [this] { controller()->stepMonth(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { controller()->stepMonth(1); });

    auto* holder = new shared::BindingHolder(this);
    auto toolbarLater = [this](const auto&) { showToolbar(); };
    holder->keep(c->cursor.listen(toolbarLater, this));
    holder->keep(c->view.listen(
        [this](const CalendarView&) {
            showToolbar();
            showView();
        },
        this));
    holder->keep(c->selected.listen([this](const auto&) { showPeek(); }, this));
    shared::onLanguage(this, [this] { showToolbar(); });
    showView();
}

CalendarPage::~CalendarPage() {
    // The views go before the controller they read.
    delete m_peek;
    delete m_view;
    // Both are cleared because the listeners' holder, a child of the page, still exists here: a
    // listener that fired during dispose() would otherwise meet dangling pointers.
    m_peek = nullptr;
    m_view = nullptr;
    dispose();
}

QPushButton* CalendarPage::viewButton(CalendarView view) const { return m_views.value(int(view)); }

// Null when the other kind of view, or none yet, is up; showView() uses this to see what it has.
CalendarMonthViewWidget* CalendarPage::monthView() const { return qobject_cast<CalendarMonthViewWidget*>(m_view); }
CalendarTimeGridWidget* CalendarPage::timeGrid() const { return qobject_cast<CalendarTimeGridWidget*>(m_view); }

// Runs on changes of cursor, view or language, and sets the texts and fonts anew before it looks
// at the mark. With the cursor on 31 March 2026 the arrows' tooltips read February 2026 and April
// 2026.
void CalendarPage::showToolbar() {
    const CalendarController* c = controller();
    const QDate cursor = c->cursor();
    m_today->setText(shared::tr(QStringLiteral("today")));
    m_month->setText(elided(m_month->font(), monthTitle(cursor), 260));
    const QDate first = shared::calendar::firstOfMonth(cursor);
    m_previous->setToolTip(monthTitle(first.addMonths(-1)));
    m_next->setToolTip(monthTitle(first.addMonths(1)));
    static const char* const keys[] = {"calendar_month", "calendar_week", "calendar_day"};
    for (int i = 0; i < m_views.size(); ++i) {
        const bool current = int(c->view()) == i;
        m_views[i]->setText(shared::tr(QString::fromLatin1(keys[i])));
        m_views[i]->setChecked(current);
        m_views[i]->setProperty("current", current);
        m_views[i]->setFont(lookFont(current ? shared::TextStyles::bold : shared::TextStyles::medium, 13));
        m_views[i]->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;border:none;padding:0 14px;color:%1;outline:none;}")
                .arg((current ? kDark : kGrey).name()));
    }
    QPushButton* target = m_views.value(int(c->view()));
    // Nothing to do if the mark already stands there or is on its way; this keeps a cursor change
    // from restarting a running slide.
    if (!target || m_viewSwitch->endValue().toRect() == target->geometry()) return;
    m_viewSwitch->stop();
    // The desktop's "animations off" setting asks for reduced motion; the
    // first placement does not move either.
    if (shared::motion::animationsDisabled() || !m_viewMark->isVisible() || m_viewMark->geometry().isEmpty()) {
        m_viewMark->setGeometry(target->geometry());
        // Recorded although nothing is animated, or the next call would take the mark to be
        // elsewhere.
        m_viewSwitch->setEndValue(target->geometry());
        return;
    }
    // Starts from where the mark is now, so a second click during a slide turns it without a jump.
    m_viewSwitch->setStartValue(m_viewMark->geometry());
    m_viewSwitch->setEndValue(target->geometry());
    m_viewSwitch->start();
}

// Needed because fonts and texts change the buttons' sizes and the layout settles them later,
// after showToolbar() has read their geometry. While a slide runs, the mark is left to the
// animation.
bool CalendarPage::eventFilter(QObject* watched, QEvent* event) {
    // The layout placed or sized the current segment: the mark follows at once.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && controller() &&
        watched == m_views.value(int(controller()->view())) && m_viewSwitch->state() != QAbstractAnimation::Running) {
        const QRect place = m_views.value(int(controller()->view()))->geometry();
        m_viewMark->setGeometry(place);
        m_viewSwitch->setEndValue(place);
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces the view only when its kind changes: the month has its own widget, week and day share
// the time grid.
void CalendarPage::showView() {
    const bool month = controller()->view() == CalendarView::month;
    // Between week and day the grid stays, and with it the scroll position.
    if (month && monthView()) return;
    if (!month && timeGrid()) return;
    delete m_view;
    if (month)
        m_view = new CalendarMonthViewWidget(controller(), m_area);
    else
        m_view = new CalendarTimeGridWidget(controller(), m_area);
    m_viewSlot->addWidget(m_view);
    // A new child is stacked on top of its siblings and would hide the open card.
    if (m_peek) m_peek->raise();
}

// Runs when the selection changes: the old card goes, and a new one comes only if something is
// selected. A card is never updated in place.
void CalendarPage::showPeek() {
    delete m_peek;
    m_peek = nullptr;
    const auto& selected = controller()->selected();
    if (!selected) return;
    // A copy, because closing clears the controller's selection, to which the reference points;
    // the callbacks that need the entry carry their own copies.
    const CalendarEntryViewItem entry = *selected;
    m_peek = new CalendarPeekCardWidget(
        entry,
        {.close = [this] { controller()->select(std::nullopt); },
         .open =
             [this] {
                 controller()->select(std::nullopt);
                 shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon"));
             },
         .join = [this, entry] { common::detach(join(entry), QStringLiteral("joining a meeting")); },
         .answer =
             [this, entry](CalendarRsvp a) {
                 common::detach(answer(entry, a), QStringLiteral("answering an invitation"));
             }},
        m_area);
    placePeek();
    m_peek->show();
    m_peek->raise();
}

// Sizes the card to its wrapped text, then sets it 16 from the area's right edge and 68 from its
// top, 12 below the 56 high toolbar. In an area 1000 wide a card of 300 starts at 1000 - 16 - 300
// = 684.
void CalendarPage::placePeek() {
    if (!m_peek) return;
    m_peek->adjustSize();
    m_peek->move(m_area->width() - 16 - m_peek->width(), 68);
}

void CalendarPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePeek();
}

void CalendarPage::openNewMeeting() {
    common::detach(NewMeetingSheet::open(controller()), QStringLiteral("new meeting"));
}

// The sheet can stay open for long and the page may close meanwhile, so alive is tested before
// controller() is touched. An empty result leaves the month as it is.
QCoro::Task<> CalendarPage::pickMonth() {
    auto alive = common::guard(this);
    const auto month = co_await shared::CalendarMonthPickerSheet::pick(controller()->cursor());
    if (alive && month) controller()->pickMonth(*month);
}

// Closes the card first, then stores the answer and reports only a failure. entry is taken by
// value: clearing the selection leads to the card being deleted, along with the callback that held
// the entry, and the coroutine still needs it after that.
QCoro::Task<> CalendarPage::answer(CalendarEntryViewItem entry, CalendarRsvp a) {
    auto alive = common::guard(this);
    controller()->select(std::nullopt);
    std::function<void()> markRead;
    // Copied out before the reset. An answer to any entry uses up the pending record: if A was
    // picked from the unread list but B is answered, nothing is marked read.
    if (m_pendingRead && m_pendingRead->entryId == entry.id) markRead = m_pendingRead->markRead;
    // Done before the wait, as a reset afterwards could wipe a record made meanwhile by another
    // pick.
    m_pendingRead.reset();
    QPointer<CalendarController> c(controller());
    const bool stored = co_await c->rsvp(entry, a);
    if (!alive) co_return;
    if (!stored) {
        shared::AppRouter::showSnackBar(this, QStringLiteral("calendar_rsvp_failed"), true);
        co_return;
    }
    // Only an accepted and stored answer runs the callback; after a declined or failed one it is
    // simply dropped.
    if (a == CalendarRsvp::accepted && markRead) markRead();
}

// Follows the pattern of answer(): entry by value, the card closed at once, and a message only on
// failure and only while the page exists.
QCoro::Task<> CalendarPage::join(CalendarEntryViewItem entry) {
    auto alive = common::guard(this);
    controller()->select(std::nullopt);
    const bool joined = co_await conversation::CalendarEntryMeeting::joinMeeting(entry);
    if (alive && !joined) shared::AppRouter::showSnackBar(this, QStringLiteral("meeting_join_failed"), true);
}

}  // namespace presentation
