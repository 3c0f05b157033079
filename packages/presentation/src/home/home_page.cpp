/*
 * Builds the home tab once in the constructor and keeps it current through rebuild(), which reads
 * the present state and leaves unchanged tiles and cards alone. Loads run as detached coroutines
 * that write to `meetings` and `defaultAgent`; listeners on these, on the chat list and on the
 * launcher then call rebuild(). The static helpers turn domain data into row views without
 * touching a page, so the cards use them as well. NudgeLoop is the shared clock of the ask bar and
 * the chips and stands still while animations are disabled.
 */
#include "presentation/home/home_page.h"

#include "home/home_bars.h"
#include "home/home_cards.h"

namespace presentation {

using conversation::ConversationsController;
using conversation::ConversationViewItem;
using conversation_domain::MeetingEntity;
using shared::TextStyles;

// ---- loop

NudgeLoop::NudgeLoop(QObject* parent) : QObject(parent) {
    m_animation.setDuration(kPeriodMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &NudgeLoop::ticked);
    // The motion setting can change while the page is open, hence this connection besides the
    // first applyMotion() call.
    connect(&shared::motion::PlatformMotion::instance(), &shared::motion::PlatformMotion::changed, this,
            [this] { applyMotion(); });
    applyMotion();
}

// While resting the value is fixed, so the picture does not depend on where the animation stopped.
double NudgeLoop::value() const { return m_resting ? kResting : m_animation.currentValue().toDouble(); }

// Turns the loop's position into the progress of one window that opens at `delay` and lasts
// `window`, both shares of the period. With delay 0.32 and window 0.2, a value of 0.42 gives 0.5.
// fmod keeps the sign of its input, so a value of 0.1 gives -0.22, which wraps to 0.78 and ends up
// clamped to 1. `window` must not be 0.
double NudgeLoop::progressAt(double value, double delay, double window) {
    double v = std::fmod(value - delay, 1.0);
    if (v < 0) v += 1.0;
    return std::clamp(v / window, 0.0, 1.0);
}

double NudgeLoop::progress(double delay, double window) const { return progressAt(value(), delay, window); }

// A stopped animation sends no valueChanged, so ticked is emitted by hand to have the widgets
// repaint in the resting state; m_resting has to be set before that.
void NudgeLoop::applyMotion() {
    if (shared::motion::animationsDisabled()) {
        m_animation.stop();
        m_resting = true;
        emit ticked();
    } else {
        m_resting = false;
        if (m_animation.state() != QAbstractAnimation::Running) m_animation.start();
    }
}

double NudgeLoop::wiggle(double p) {
    // Four linear pieces of weights 20, 25, 25 and 30.
    const double ends[] = {0, 0.2, 0.45, 0.7, 1.0};
    // The curve begins and ends at 0, so nothing jumps between two runs. At p = 0.325, halfway
    // through the second piece, the result is 0.35 - 0.65 * 0.5 = 0.025.
    const double values[] = {0, 0.35, -0.3, 0.15, 0};
    for (int i = 0; i < 4; ++i)
        if (p <= ends[i + 1]) return values[i] + (values[i + 1] - values[i]) * (p - ends[i]) / (ends[i + 1] - ends[i]);
    return 0;
}

double NudgeLoop::scale(double p) {
    // 1 → 1.05 ease-out, 1.05 → 0.985 ease-in-out, 0.985 → 1 ease-out; weights 30, 30, 40.
    const QEasingCurve out(QEasingCurve::OutCubic), inOut(QEasingCurve::InOutCubic);
    // Neighbouring pieces meet in the same value, 1.05 at 0.3 and 0.985 at 0.6, so the size does
    // not jump. p = 0.45 gives 1.05 - 0.065 * 0.5 = 1.0175.
    if (p <= 0.3) return 1 + 0.05 * out.valueForProgress(p / 0.3);
    if (p <= 0.6) return 1.05 - 0.065 * inOut.valueForProgress((p - 0.3) / 0.3);
    return 0.985 + 0.015 * out.valueForProgress(std::min(1.0, (p - 0.6) / 0.4));
}

// The tiles under `parent`. The tile class has no meta-object of its own,
// so findChildren cannot tell it from other widgets.
static QList<home_page_parts::AppTile*> appTilesIn(QWidget* parent) {
    // Sibling tiles come in the order of their creation, which rebuild() counts on when it
    // compares tile i with item i.
    QList<home_page_parts::AppTile*> tiles;
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (auto* tile = dynamic_cast<home_page_parts::AppTile*>(w)) tiles << tile;
    return tiles;
}

// ---- page

QDateTime HomePage::now(const std::function<QDateTime()>& clock) {
    return clock ? clock() : QDateTime::currentDateTime();
}

QWidget* HomePage::navBar(QWidget* parent, std::function<QDateTime()> clock) {
    return new home_page_parts::NavBar(parent, std::move(clock));
}

// Takes for a meeting the first occurrence in times() that ends after `now`, so a running meeting
// stays listed until its end and a recurring one appears once. At 10:00, occurrences ending at
// 9:30, 10:30 and 11:30 give the second. A meeting with no such occurrence is left out.
QList<UpcomingMeeting> HomePage::upcoming(const QList<MeetingEntity>& meetings, const QDateTime& now) {
    QList<UpcomingMeeting> out;
    const common::DateTime at = common::DateTime::fromQDateTime(now);
    for (const MeetingEntity& m : meetings)
        for (const auto& occurrence : m.times())
            if (occurrence.endsAt.isAfter(at)) {
                out << UpcomingMeeting{m, occurrence.startsAt.toLocal().toQDateTime()};
                break;
            }
    // Stable, so meetings with the same start keep their incoming order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

MeetingRowView HomePage::meetingRow(const UpcomingMeeting& entry, const QDateTime& now, const QString& mySsoId) {
    MeetingRowView v;
    const MeetingEntity& m = entry.meeting;
    const QDateTime& start = entry.start;
    const bool started = start <= now;
    // Counts calendar days, not spans of 24 hours: at 23:50 a meeting at 00:10 is one day off and
    // reads as tomorrow. A meeting begun on an earlier date gives a negative number, but `started`
    // is tested first.
    const qint64 days = now.date().daysTo(start.date());
    v.dayLabel = (started     ? shared::tr(QStringLiteral("home_meeting_now"))
                  : days == 0 ? shared::tr(QStringLiteral("today"))
                  : days == 1 ? shared::tr(QStringLiteral("tomorrow"))
                              : QLocale(home_page_parts::language()).toString(start, QStringLiteral("ddd d")))
                     .toUpper();
    v.dayColor = started ? QColor::fromRgb(0xC9372C) : days == 0 ? QColor::fromRgb(0xB54708) : home_page_parts::kGrey;
    v.time = start.toString(QStringLiteral("HH:mm"));
    const QDateTime end = start.addSecs(m.durationMinutes * 60);
    v.detail = v.time + QStringLiteral(" – ") + end.toString(QStringLiteral("HH:mm"));
    const qsizetype guests = m.guestInvitations().size();
    if (guests > 0) v.detail += QStringLiteral(" · ") + shared::trCount(QStringLiteral("calendar_guests"), guests);
    // The button appears once less than ten minutes remain: for a start at 10:00 it is missing at
    // 9:50:00 and there a second later. No upper limit is needed for entries from upcoming(),
    // which drops ended meetings. The check for a non-empty id is what lets the page's onRow
    // handler dereference conversationId.
    v.callButton = start.addSecs(-600) < now && m.conversationId && !m.conversationId->isEmpty();
    // With no known user the id is empty, and the test keeps it from matching a creator whose id
    // is empty too.
    const bool mine = m.createdBy && !mySsoId.isEmpty() && m.createdBy->ssoId == mySsoId;
    v.callLabel = shared::tr(mine ? QStringLiteral("home_start") : QStringLiteral("home_join"));
    return v;
}

MessageRowView HomePage::messageRow(const ConversationViewItem& c, const QString& mySsoId) {
    MessageRowView v;
    v.unread = c.unreadCount != 0;
    const std::optional<common::DateTime> at = home_page_parts::MessagesCard::timeOf(c);
    if (at) {
        // A clock time or a date as it is; only "yesterday" is a key.
        v.time = common::FormatDateTimeExtension::formatRelativeTime(*at);
        if (v.time == QLatin1String("yesterday")) v.time = shared::tr(v.time);
    }
    if (!c.lastMessage) {
        v.preview = shared::tr(QStringLiteral("no_messages"));
    } else {
        const auto sender = conversation::previewSender(*c.lastMessage, mySsoId);
        const QString text = conversation::previewText(*c.lastMessage);
        v.preview = sender && !sender->isEmpty() ? *sender + QStringLiteral(": ") + text : text;
    }
    if (c.kind == conversation_domain::ConversationKind::dm) {
        // A call counts only for someone online, and being offline overrides the stored presence
        // level. Outside a dm, presence stays empty and the card paints no dot.
        if (c.isOnline && c.inCall) {
            v.presence = QColor::fromRgb(0xEF4444);
        } else {
            switch (c.isOnline ? c.presenceLevel : conversation_domain::PresenceLevel::offline) {
                case conversation_domain::PresenceLevel::active: v.presence = QColor::fromRgb(0x22A447); break;
                case conversation_domain::PresenceLevel::idle: v.presence = QColor::fromRgb(0xF5A524); break;
                case conversation_domain::PresenceLevel::offline: v.presence = QColor::fromRgb(0x9AA3AF); break;
            }
        }
    }
    v.badge = home_page_parts::badgeText(c.unreadCount);
    v.badgeColor = c.isMuted ? QColor::fromRgb(0xD7DCE2) : home_page_parts::kTeal;
    return v;
}

QList<ConversationViewItem> HomePage::latest(QList<ConversationViewItem> rows) {
    // A conversation with no time gets 0 and so sorts behind those dated after the epoch. The sort
    // works on a by-value copy, which leaves the caller's list in its order.
    const auto key = [](const ConversationViewItem& c) {
        const auto t = home_page_parts::MessagesCard::timeOf(c);
        return t ? t->microsecondsSinceEpoch() : 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(a) > key(b); });
    return rows;
}

HomePage::HomePage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    m_controller = m_args.controller ? m_args.controller : new HomeController(this);
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, home_page_parts::kBackground);
    setPalette(pal);
    m_launcher =
        new AppLauncher({.context = this, .openChat = m_args.openConversations, .openAgents = m_args.openAgents}, this);
    // Has to exist before the ask bar and the chips, whose constructors connect to it.
    m_loop = new NudgeLoop(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 4, 0, 84 + 16);
    body->setSpacing(0);

    // Holds the ask bar and the chips together: rebuild() hides both by way of m_askBar's parent,
    // so the bar has to stay a direct child of this widget. The two cards are hidden in the same
    // way.
    auto* ask = new QWidget(content);
    auto* askColumn = new QVBoxLayout(ask);
    askColumn->setContentsMargins(0, 0, 0, 18);
    askColumn->setSpacing(10);
    auto* askRow = new QHBoxLayout;
    askRow->setContentsMargins(16, 0, 16, 0);
    m_askBar = new home_page_parts::AskBar(
        m_loop, [this] { showComingSoon(); }, ask);
    askRow->addWidget(m_askBar);
    askColumn->addLayout(askRow);
    m_chips = new QWidget(ask);
    m_chips->setObjectName(QStringLiteral("homePrompts"));
    m_chips->setFixedHeight(34);
    auto* chipsRow = new QHBoxLayout(m_chips);
    chipsRow->setContentsMargins(16, 0, 16, 0);
    chipsRow->setSpacing(8);
    const char* prompts[] = {"home_prompt_summary", "home_prompt_deals", "home_prompt_leave"};
    for (int i = 0; i < 3; ++i)
        chipsRow->addWidget(new home_page_parts::PromptChip(
            QString::fromLatin1(prompts[i]), i, m_loop, [this] { showComingSoon(); }, m_chips));
    chipsRow->addStretch();
    askColumn->addWidget(m_chips);
    body->addWidget(ask);

    m_apps = new QWidget(content);
    m_apps->setObjectName(QStringLiteral("homeApps"));
    body->addWidget(m_apps);
    auto* appsColumn = new QVBoxLayout(m_apps);
    appsColumn->setContentsMargins(0, 0, 0, 0);
    appsColumn->setSpacing(6);

    auto* cards = new QWidget(content);
    auto* cardsColumn = new QVBoxLayout(cards);
    cardsColumn->setContentsMargins(16, 18, 16, 0);
    cardsColumn->setSpacing(18);
    auto* meetingsCard = new home_page_parts::MeetingsCard(cards);
    meetingsCard->onLink = [this] {
        if (m_args.openMeetings) m_args.openMeetings();
    };
    meetingsCard->onRow = [this, meetingsCard](int i, QPointF at, QRectF) {
        // The button lies inside the row, so it is tested before the row's own action, and the
        // early return keeps a click on it from opening the meetings as well.
        if (meetingsCard->hasCallButton(i) && meetingsCard->callButtonRect(i).contains(at)) {
            const MeetingEntity& m = meetingsCard->shown[i].meeting;
            if (!conversation::CallsAppRouter::openCallPage(*m.conversationId, m.title, true))
                shared::AppRouter::showSnackBar(this, QStringLiteral("calls_unavailable"), true);
            return;
        }
        if (m_args.openMeetings) m_args.openMeetings();
    };
    m_meetingsCard = meetingsCard;
    cardsColumn->addWidget(meetingsCard);
    auto* messagesCard = new home_page_parts::MessagesCard(cards);
    messagesCard->onLink = [this] {
        if (m_args.openConversations) m_args.openConversations();
    };
    messagesCard->onRow = [messagesCard](int i, QPointF, QRectF) {
        conversation::ConversationAppRouter::openMessagesPage(messagesCard->shown[i].id);
    };
    m_messagesCard = messagesCard;
    cardsColumn->addWidget(messagesCard);
    body->addWidget(cards);
    body->addStretch();
    m_scroll->setWidget(content);
    m_refresher = new shared::SmartRefresher(m_scroll, {.onRefresh = [this] { pullToRefresh(); }}, this);
    column->addWidget(m_refresher);

    // Start: the chat controller, meetings and agent; again on every change of the applications.
    keepChat();
    auto* holder = new shared::BindingHolder(this);
    // Shared by the listeners below; the QPointer turns a late notification into a no-op once the
    // page is gone.
    const auto redraw = [self = QPointer(this)](const auto&) {
        if (self) self->rebuild();
    };
    if (CurrentUserController* u = home_page_parts::currentUsers()) {
        m_chatWorker = shared::ever<QList<super_domain::ApplicationEntity>>(
            u->applications, [this](const auto&) { keepChat(); }, this);
        holder->keep(u->applications.listen(redraw, this));
    }
    if (m_args.homeActive)
        m_activeWorker = shared::ever<bool>(
            *m_args.homeActive,
            [this](const bool& active) {
                if (active) common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
            },
            this);
    holder->keep(meetings.listen(redraw, this));
    holder->keep(defaultAgent.listen(redraw, this));
    holder->keep(ConversationsController::unreadSummary().listen(redraw, this));
    holder->keep(m_launcher->openingApp.listen(redraw, this));
    holder->keep(shared::rootPersistentController().pendingIds.listen(redraw, this));
    // Loads started above may have changed something before the listeners were bound; this call
    // picks it up and gives the cards their first height.
    rebuild();
}

HomePage::~HomePage() {
    // The workers capture the raw page pointer, so they are disposed before it goes. The
    // disconnect below does nothing if the chat list was never connected.
    m_chatWorker.dispose();
    m_activeWorker.dispose();
    m_launcher->dispose();
    disconnect(m_listReset);
}

void HomePage::keepChat() {
    // m_listReset doubles as the mark that the list is connected: this method runs again when the
    // applications change, and without the check one list change would rebuild the page several
    // times.
    if (home_page_parts::hasChat() && !m_listReset) {
        conversation::ConversationListModel* list = &ConversationsController::kept().conversations;
        m_listReset = connect(list, &QAbstractItemModel::modelReset, this, [this] { rebuild(); });
        connect(list, &QAbstractItemModel::rowsInserted, this, [this] { rebuild(); });
        connect(list, &QAbstractItemModel::dataChanged, this, [this] { rebuild(); });
    }
    common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
    common::detach(loadDefaultAgent(), QStringLiteral("loading the default agent"));
}

QCoro::Task<> HomePage::loadMeetings() {
    if (!home_page_parts::hasChat()) {
        meetings.clear();
        co_return;
    }
    // The page can be destroyed while the request is under way, so `alive` is tested before a
    // member is touched after the co_await. A failed request keeps the meetings already shown.
    auto alive = common::guard(this);
    const QDateTime from = now(m_args.clock);
    // The window is three days from now: 3 * 86400 = 259200 seconds.
    const auto result = co_await m_controller->meetings(from, from.addSecs(259200));
    if (!alive || result.isLeft()) co_return;
    meetings.assignAll(result.right());
}

QCoro::Task<> HomePage::loadDefaultAgent() {
    if (!home_page_parts::hasSquad()) {
        // An empty agent makes rebuild() hide the ask bar and its chips. A failed request further
        // down leaves the former value in place.
        defaultAgent.set(std::nullopt);
        co_return;
    }
    auto alive = common::guard(this);
    const auto result = co_await m_controller->defaultAgent();
    if (!alive || result.isLeft()) co_return;
    defaultAgent.set(result.right());
}

void HomePage::pullToRefresh() {
    if (CurrentUserController* u = home_page_parts::currentUsers())
        common::detach(u->syncMyProfile(), QStringLiteral("syncing the profile"));
    if (home_page_parts::hasChat())
        common::detach(ConversationsController::kept().loadConversations(true), QStringLiteral("conversations"));
    common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
    common::detach(loadDefaultAgent(), QStringLiteral("loading the default agent"));
    // Does not wait for the loads started above; their results reach the page later through the
    // listeners.
    m_refresher->refreshCompleted();
}

void HomePage::openApps() {
    common::detach(MainAppRouter::openAppsPage(m_args.openAgents, m_args.openConversations),
                   QStringLiteral("open the applications"));
}

void HomePage::showComingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

void HomePage::rebuild() {
    // One reading of the clock serves the whole pass, so the choice of meetings and their labels
    // cannot disagree.
    const QDateTime at = now(m_args.clock);
    m_askBar->parentWidget()->setVisible(defaultAgent.value().has_value());

    // The applications strip: its tiles follow the launcher's list.
    QList<AppViewItem> tiles;
    for (const AppViewItem& t : m_launcher->userAppItems())
        if (t.app == IncludedAppType::crm || t.app == IncludedAppType::ai || t.app == IncludedAppType::networking ||
            t.app == IncludedAppType::chat)
            tiles << t;
    const QList<home_page_parts::AppTile*> existing = appTilesIn(m_apps);
    // The same applications in the same order keep their tiles; only a new set builds the strip again.
    bool sameApps = existing.size() == tiles.size();
    for (qsizetype i = 0; sameApps && i < tiles.size(); ++i)
        sameApps = existing[i]->item().app == tiles[i].app && existing[i]->item().title == tiles[i].title;
    // Badges are not part of the comparison; setItem() brings them in. With no tiles on both sides
    // sameApps is true as well, and the layout's count then sends the pass to the other branch,
    // where the empty strip is hidden.
    if (sameApps && m_apps->layout()->count()) {
        for (qsizetype i = 0; i < tiles.size(); ++i) existing[i]->setItem(tiles[i]);
    } else {
        QLayout* layout = m_apps->layout();
        // takeAt() hands over the layout item but does not delete its widget, so both are deleted
        // by hand. They go at once, not through deleteLater(), as appTilesIn() below would
        // otherwise still find the old tiles.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (item->widget()) delete item->widget();
            if (item->layout()) {
                while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                    delete inner->widget();
                    delete inner;
                }
            }
            delete item;
        }
        if (!tiles.isEmpty()) {
            auto* header = new QWidget(m_apps);
            auto* h = new QHBoxLayout(header);
            h->setContentsMargins(16, 0, 16, 0);
            auto* title = new QLabel(shared::tr(QStringLiteral("apps")), header);
            TextStyles::bold.style({.color = home_page_parts::kInk, .size = 17}).applyTo(title);
            h->addWidget(title, 1);
            auto* all = new QLabel(shared::tr(QStringLiteral("desktop_all_apps")), header);
            all->setObjectName(QStringLiteral("homeAllApps"));
            TextStyles::bold.style({.color = home_page_parts::kTeal, .size = 14}).applyTo(all);
            all->setCursor(Qt::PointingHandCursor);
            // QLabel has no signal for a plain click, so eventFilter() watches for the release and
            // knows the label by its object name.
            all->installEventFilter(this);
            h->addWidget(all);
            static_cast<QVBoxLayout*>(layout)->addWidget(header);
            auto* strip = new QScrollArea(m_apps);
            strip->setObjectName(QStringLiteral("homeAppsStrip"));
            strip->setFrameShape(QFrame::NoFrame);
            strip->setFixedHeight(90);
            strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->viewport()->setAutoFillBackground(false);
            auto* row = new QWidget;
            row->setAutoFillBackground(false);
            auto* r = new QHBoxLayout(row);
            r->setContentsMargins(16, 8, 16, 0);
            r->setSpacing(14);
            for (const AppViewItem& t : tiles)
                r->addWidget(new home_page_parts::AppTile(
                    t,
                    [self = QPointer(this), t] {
                        if (self) self->m_launcher->openApp(t);
                    },
                    row));
            r->addStretch();
            strip->setWidget(row);
            strip->setWidgetResizable(true);
            static_cast<QVBoxLayout*>(layout)->addWidget(strip);
        }
        m_apps->setVisible(!tiles.isEmpty());
    }
    // New tiles start with the spinner hidden, so the opening state is applied after either
    // branch.
    for (auto* t : appTilesIn(m_apps)) t->setOpening(m_launcher->isOpeningApp(t->item()));

    // The cards, with the chat application only.
    const bool chat = home_page_parts::hasChat();
    m_meetingsCard->parentWidget()->setVisible(chat);
    auto* meetingsCard = static_cast<home_page_parts::MeetingsCard*>(m_meetingsCard);
    const QList<UpcomingMeeting> entries = upcoming(meetings.value(), at);
    const QString me = CalendarController::currentSsoId().value_or(QString());
    // At most four meetings become rows while the header counts the full list: seven entries give
    // a 7 above four rows.
    const QList<UpcomingMeeting> shownMeetings = entries.mid(0, 4);
    QList<MeetingRowView> views;
    // Compared below along with `shown`, because a label or the call button can change through the
    // passing of time alone.
    for (const UpcomingMeeting& e : shownMeetings) views << meetingRow(e, at, me);
    // A card whose rows read the same is left alone: nothing of it repaints.
    if (!meetingsCard->filled || meetingsCard->total != int(entries.size()) || meetingsCard->shown != shownMeetings ||
        meetingsCard->views != views) {
        meetingsCard->total = int(entries.size());
        meetingsCard->setProperty("total", meetingsCard->total);
        meetingsCard->shown = shownMeetings;
        meetingsCard->views = views;
        // Comes last, as it repaints from the lists just assigned. Through `filled` it also runs
        // once for an empty list, which gives the card its empty height.
        meetingsCard->setRowCount(int(meetingsCard->shown.size()));
    }
    auto* messagesCard = static_cast<home_page_parts::MessagesCard*>(m_messagesCard);
    QList<ConversationViewItem> rows;
    // Without a registered controller the list stays empty and the card shows its empty state.
    if (chat && shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
        rows = shared::Controllers::find<ConversationsController>(ConversationsController::kTag)
                   .conversations.rows()
                   .toList();
    const QList<ConversationViewItem> shownRows = latest(rows).mid(0, 3);
    const qint64 unread = ConversationsController::unreadWithMeetings().value_or(0);
    // `mySsoId` is compared too because the preview's sender depends on it. paintRow works out the
    // row texts itself, so there are no views to compare.
    if (!messagesCard->filled || messagesCard->shown != shownRows || messagesCard->unread != unread ||
        messagesCard->mySsoId != me) {
        messagesCard->shown = shownRows;
        messagesCard->unread = unread;
        messagesCard->mySsoId = me;
        messagesCard->setRowCount(int(messagesCard->shown.size()));
    }
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("homeAllApps")) {
        openApps();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace presentation
