/*
 * Announces a waiting knock with a looping sound and either an in-app pop-up or a desktop
 * notification, then carries the user's answer to the use case that settles it. Realtime events
 * enter through onKnockEvent, notification clicks through onAlertAction and pop-up clicks through
 * answer. They share one KnockState, which holds at most one current knock. present chooses pop-up
 * or notification by whether the application is in front, and runs again when it returns there.
 * closeKnock ends a knock by clearing its notification, sound and pop-up together, so it has to
 * run before another knock is stored. start subscribes to the three sources and stop cancels them.
 */
#include "office/knocks/office_knocks.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "common/assets.h"
#include "common/completer.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "office/controllers/office_controller.h"
#include "office_domain/usecases/office_use_cases.h"
#include "shared/framework/app_lifecycle.h"
#include "shared/framework/app_router.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/navigator.h"
#include "shared/framework/toast_traffic.h"
#include "shared/framework/translations.h"
#include "shared/sound/sound_player.h"
#include "shared/theme/motion.h"
#include "websocket/usecases/realtime_use_cases.h"
#include "widgets/office_controls.h"
#include "widgets/office_view.h"

namespace office {

using office_domain::OfficeKnockEntity;
using office_domain::OfficeKnockEventEntity;
using office_domain::OfficeKnockState;
using office_domain::OfficePersonEntity;

// ---- DesktopKnockAlert ----

namespace {

// Marks a toast's text as a knock's and also goes into the notification id, so that show and hide
// address the same notification.
const QString kKnockPrefix = QStringLiteral("knock:");

// toastText writes these words and parse compares with them, so a changed word takes effect in
// both directions at once.
QString actionWord(DesktopKnockAction action) {
    switch (action) {
        case DesktopKnockAction::admit: return QStringLiteral("admit");
        case DesktopKnockAction::decline: return QStringLiteral("decline");
        case DesktopKnockAction::open: return QStringLiteral("open");
    }
    return {};
}

// The traffic is given parse to turn toast texts into typed actions. show, hide and actions all go
// through it.
std::shared_ptr<shared::ToastTraffic<DesktopKnockToastAction>> traffic() {
    return shared::ToastTraffic<DesktopKnockToastAction>::of(&DesktopKnockAlert::parse);
}

}  // namespace

// Admit for the id 42 gives "knock:admit:42".
QString DesktopKnockAlert::toastText(DesktopKnockAction action, const QString& knockId) {
    return kKnockPrefix + actionWord(action) + u':' + knockId;
}

// Gives nothing for a text without the prefix, without a second colon or with an unknown word, so
// texts of other toasts are passed over. From "knock:open:a:b" the rest is "open:a:b"; its first
// colon is at 4, which gives open and the id "a:b", so an id may hold colons itself.
std::optional<DesktopKnockToastAction> DesktopKnockAlert::parse(const QString& text) {
    if (!text.startsWith(kKnockPrefix)) return std::nullopt;
    const QString rest = text.mid(kKnockPrefix.size());
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0) return std::nullopt;
    const QString word = rest.left(colon);
    for (const auto action : {DesktopKnockAction::admit, DesktopKnockAction::decline, DesktopKnockAction::open})
        if (word == actionWord(action)) return DesktopKnockToastAction{action, rest.mid(colon + 1)};
    return std::nullopt;
}

// The parameters are values, not references, because the coroutine can be suspended after the
// caller's strings are gone.
QCoro::Task<> DesktopKnockAlert::show(QString knockId, QString name, std::optional<QString> photo) {
    Q_UNUSED(photo);
    // Marked before the first co_await, so that a hide called while this is suspended finds the
    // show under way and can wait for it.
    const auto showing = traffic()->showStarts(knockId);
    try {
        // Without working notifications only the toast is left out; the sound is started
        // separately and goes on.
        if (!co_await shared::DesktopNotifications::initialize()) co_return;
        shared::ToastDetails details;
        // Each button's text names both the action and the knock, so a late click can be told
        // apart from one on the current knock.
        details.actions = {
            {shared::tr(QStringLiteral("office_not_now")), toastText(DesktopKnockAction::decline, knockId)},
            {shared::tr(QStringLiteral("office_let_in_short")), toastText(DesktopKnockAction::admit, knockId)}};
        // Silent (the program's own knock sound plays) and kept until answered, as a reminder is.
        details.hints = {{QStringLiteral("suppress-sound"), true},
                         {QStringLiteral("urgency"), QVariant::fromValue(uchar(2))},
                         {QStringLiteral("category"), QStringLiteral("im.received")}};
        co_await shared::DesktopNotifications::plugin().show(
            shared::DesktopNotifications::idFor(kKnockPrefix + knockId),
            shared::tr(QStringLiteral("office_is_knocking"), {name}), QString(), details,
            toastText(DesktopKnockAction::open, knockId));
    } catch (...) {
        common::consoleLog(QStringLiteral("Office: knock notification failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

QCoro::Task<> DesktopKnockAlert::hide(QString knockId) {
    // A show still on its way would put the toast up after the cancel below and leave it without a
    // knock behind it, so it is awaited first.
    if (const auto shown = traffic()->showUnderWay(knockId)) co_await shown->future();
    try {
        if (!co_await shared::DesktopNotifications::initialize()) co_return;
        co_await shared::DesktopNotifications::plugin().cancel(
            shared::DesktopNotifications::idFor(kKnockPrefix + knockId));
    } catch (...) {
        common::consoleLog(QStringLiteral("Office: knock alert hide failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

common::Stream<DesktopKnockToastAction> DesktopKnockAlert::actions() { return traffic()->actions(); }

// ---- the knock sound ----

namespace {

// Fits the shared sound player to the knock interface. Looping is no separate mode here:
// setLooping opens the player and play loops the file, which is why startSound calls them in that
// order.
class ModuleKnockSound final : public KnockSoundPlayer {
public:
    void setLooping() override { m_sound.open(); }
    void play(const QString& asset) override { m_sound.loop(common::assetPath(asset)); }
    void stop() override { m_sound.stop(); }

private:
    // Kept for the whole run with its module (never deleted after the application object).
    shared::SoundPlayer m_sound{
        [](const QString& error) { common::consoleLog(QStringLiteral("Office: knock sound failed ") + error); }};
};

// The knock sound the program plays, made at the first knock.
KnockSoundPlayer& moduleKnockSound() {
    static auto* made =
        new ModuleKnockSound();  // process-wide: kept with its module, never deleted after the application object
    return *made;
}

// ---- the service's state ----

// The knocks as the service locator's wiring follows them; a reset locator
// starts with none.
struct KnockState {
    // Compared with a knocker's id, so that users are not told of their own knocks.
    QString ownSsoId;
    // Only reported by running(); what keeps events away after stop is the cancelled
    // subscriptions, not this flag.
    bool running = false;
    common::Subscription events;
    common::Subscription actions;
    common::Subscription lifecycle;
    // The knock being announced. Pop-up clicks, toast clicks and later events are matched to it by
    // id.
    std::optional<OfficeKnockEntity> current;
    // The navigator takes over the route when it is pushed, so this pointer only watches it and
    // turns null when the route is deleted.
    QPointer<shared::Route> popup;
    QPointer<QWidget> popupCard;
    // Set when the toast is asked for, not when it appears, so that a second present() in between
    // does not ask again.
    bool toastShown = false;
    // The player in use: the factory's, or else the program's own sound.
    KnockSoundPlayer* player = nullptr;
    // Owns the factory's player, while `player` points either to it or to the process-wide one.
    // Clear that pointer before resetting this.
    std::unique_ptr<KnockSoundPlayer> madePlayer;
    std::function<std::unique_ptr<KnockSoundPlayer>()> playerFactory;
    // Set before the player is made and cleared before it is told to stop, so startSound can
    // notice a stop that came in between.
    bool soundPlaying = false;

    // The locator can be reset while a knock rings, and the process-wide player outlives this
    // state, so it has to be stopped here. The catch matters because an exception leaving a
    // destructor ends the program.
    ~KnockState() {
        if (!soundPlaying || !player) return;
        try {
            player->stop();
        } catch (...) {
            common::consoleLog(QStringLiteral("Office: knock sound stop failed ") +
                               common::exceptionText(std::current_exception()));
        }
    }
};

KnockState& state() { return *common::wiringState<KnockState>(); }

void startSound() {
    KnockState& s = state();
    if (s.soundPlaying) return;
    // Set ahead of making the player, because stopSound returns early while it is false and could
    // not call off a start under way.
    s.soundPlaying = true;
    try {
        // The choice is made once and kept until setPlayerFactory clears it. A factory that
        // returns null falls back to the program's own sound.
        if (!s.player) {
            if (s.playerFactory) s.madePlayer = s.playerFactory();
            s.player = s.madePlayer ? s.madePlayer.get() : &moduleKnockSound();
        }
        s.player->setLooping();
        // Stopped while the player was made: give up.
        if (!s.soundPlaying) return;
        s.player->play(OfficeKnocks::kSoundAsset);
    } catch (...) {
        common::consoleLog(QStringLiteral("Office: knock sound failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

void stopSound() {
    KnockState& s = state();
    if (!s.soundPlaying) return;
    // Cleared before the player is touched, so that a startSound still inside setLooping sees it
    // and does not go on to play.
    s.soundPlaying = false;
    try {
        if (s.player) s.player->stop();
    } catch (...) {
        common::consoleLog(QStringLiteral("Office: knock sound stop failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

// Needs s.current to be set still, as the toast is found by the knock's id. Without a toast it
// does nothing.
void hideAlert() {
    KnockState& s = state();
    if (!s.toastShown) return;
    s.toastShown = false;
    if (s.current) common::detach(DesktopKnockAlert::hide(s.current->id), QStringLiteral("knock toast hide"));
}

void closeKnock() {
    KnockState& s = state();
    // Comes before the reset below, which would take away the id that hideAlert reads.
    hideAlert();
    s.current.reset();
    stopSound();
    // Taken out of the state before it goes, so that its end step does not forget a newer one.
    QPointer<shared::Route> route = s.popup;
    s.popup = nullptr;
    s.popupCard = nullptr;
    // The pop-up is popped only while it is the top route; with another page over it, pop() would
    // close that page instead. A completed route is already on its way out.
    if (route && !route->isCompleted() && route->navigator() && route->navigator()->topRoute() == route.data())
        route->navigator()->pop();
}

// Every lifecycle state other than resumed counts as the background, where a knock goes to the
// desktop notification.
bool inFront() { return shared::AppLifecycle::state() == shared::AppLifecycleState::resumed; }

// Ends the remembered pop-up's life when its route ends.
QCoro::Task<> watchPopup(QPointer<shared::Route> route, QCoro::Task<std::any> result) {
    // Resumes when the route ends, whether by closeKnock or by a click on the barrier. The barrier
    // only removes the pop-up: the knock stays current, and the next present() can open it again.
    co_await std::move(result);
    // The state is fetched anew, as the locator may have been reset during the wait. A route that
    // was deleted compares as null and so cannot match a newer pop-up.
    if (state().popup == route) {
        state().popup = nullptr;
        state().popupCard = nullptr;
    }
}

void openPopup(const OfficeKnockEntity& knock) {
    KnockState& s = state();
    shared::Navigator* navigator = shared::AppRouter::navigator();
    // present() runs on each return to the front, so an open pop-up is kept rather than doubled.
    // Without a navigator nothing opens, and the knock waits for the next call.
    if (s.popup || !navigator) return;
    // The callback holds its own copy of the knock, so a click answers the knock this card shows
    // even if s.current has changed.
    auto* card = new KnockPopup(OfficeKnocks::knockerOf(knock), [knock](bool admit) {
        common::detach(OfficeKnocks::answer(knock, admit), QStringLiteral("knock answer"));
    });
    card->setObjectName(QStringLiteral("knockPopup"));
    shared::ModalRoute::Options options;
    options.kind = shared::ModalRoute::Kind::Dialog;
    options.barrierDismissible = true;
    options.fixedSize = card->sizeHint();
    auto route =
        std::make_unique<shared::ModalRoute>(card, options, shared::RouteSettings{QStringLiteral("knock"), {}});
    // Taken before the move into push, after which `route` is empty.
    QPointer<shared::Route> remembered = route.get();
    s.popup = remembered;
    s.popupCard = card;
    common::detach(watchPopup(remembered, navigator->push(std::move(route))), QStringLiteral("knock pop-up"));
}

bool announcedHere(const OfficeKnockEntity& knock) {
    // A knock on a shared room or on someone else's office, as the office page's lobby shows them, is not ours.
    OfficeController* controller = OfficeController::found();
    // With no controller or no loaded lobby nothing can be ruled out, so the knock is announced.
    if (!controller || !controller->lobby.value()) return true;
    const auto& lobby = *controller->lobby.value();
    for (const auto& room : lobby.rooms)
        if (room.id == knock.roomId) return false;
    for (const auto& office : lobby.offices)
        if (office.id == knock.roomId && !office.mine) return false;
    // Reached for the user's own office and also for an id the lobby does not list.
    return true;
}

}  // namespace

void OfficeKnocks::start(const QString& ssoId) {
    // A second start first drops the old subscriptions and closes the knock under way, so events
    // are not handled twice.
    stop();
    KnockState& s = state();
    s.ownSsoId = ssoId;
    s.running = true;
    auto& locator = common::ServiceLocator::instance();
    // If either use case is missing, no knock events are followed, but toast clicks and lifecycle
    // changes still are.
    if (locator.isRegistered<websocket::StreamRealtimeEventsUseCase>() &&
        locator.isRegistered<office_domain::ParseKnockEventUseCase>()) {
        auto parser = locator.get<office_domain::ParseKnockEventUseCase>();
        s.events = locator.get<websocket::StreamRealtimeEventsUseCase>()->call().listen(
            [parser](const websocket::RealtimeEvent& event) {
                // Payloads that the parser does not take for a knock give no value and are passed
                // over.
                if (const auto knock = parser->call(event.payload)) onKnockEvent(*knock);
            });
    }
    s.actions = DesktopKnockAlert::actions().listen([](const DesktopKnockToastAction& a) { onAlertAction(a); });
    // On return to the front a knock shown as a toast moves into the pop-up.
    s.lifecycle = shared::AppLifecycle::instance().changes().listen([](const shared::AppLifecycleState& now) {
        if (now == shared::AppLifecycleState::resumed) present();
    });
}

void OfficeKnocks::stop() {
    KnockState& s = state();
    // The sources are cut off before the knock is closed, so that none of them can bring in
    // another one afterwards.
    s.events.cancel();
    s.actions.cancel();
    s.lifecycle.cancel();
    s.running = false;
    closeKnock();
}

bool OfficeKnocks::running() { return state().running; }
std::optional<OfficeKnockEntity> OfficeKnocks::currentKnock() { return state().current; }
QWidget* OfficeKnocks::popup() { return state().popupCard; }
bool OfficeKnocks::toastShown() { return state().toastShown; }
bool OfficeKnocks::soundPlaying() { return state().soundPlaying; }

// Stops the old player before letting go of it, and clears the pointer so that the next startSound
// chooses again. A knock under way stays current but falls silent. An empty factory brings back
// the program's own sound.
void OfficeKnocks::setPlayerFactory(std::function<std::unique_ptr<KnockSoundPlayer>()> factory) {
    KnockState& s = state();
    stopSound();
    s.player = nullptr;
    s.madePlayer.reset();
    s.playerFactory = std::move(factory);
}

// The knocker named in the event comes first, then the one the lobby lists for that office. With
// neither, the callers show the general word for someone.
std::optional<OfficePersonEntity> OfficeKnocks::knockerOf(const OfficeKnockEntity& knock) {
    if (knock.knocker) return knock.knocker;
    OfficeController* controller = OfficeController::found();
    if (!controller || !controller->lobby.value()) return std::nullopt;
    for (const auto& office : controller->lobby.value()->offices)
        if (office.id == knock.roomId) return office.knocker;
    return std::nullopt;
}

void OfficeKnocks::onKnockEvent(const OfficeKnockEventEntity& event) {
    KnockState& s = state();
    const OfficeKnockEntity& knock = event.knock;
    // Only a new, waiting knock rings. A repeated event for a knock that still waits falls through
    // to the last line and changes nothing there.
    if (event.isNew && knock.state == OfficeKnockState::waiting) {
        if (knock.knocker && knock.knocker->id == s.ownSsoId) return;
        if (!announcedHere(knock)) return;
        // The previous knock goes before s.current is overwritten, because its toast can be found
        // only by the old id.
        closeKnock();
        s.current = knock;
        startSound();
        present();
        return;
    }
    // The knock was settled in some other way than here. Matching the id keeps late news of an
    // older knock from silencing the current one.
    if (s.current && knock.id == s.current->id && knock.state != OfficeKnockState::waiting) closeKnock();
}

void OfficeKnocks::present() {
    KnockState& s = state();
    if (!s.current) return;
    if (inFront()) {
        // Pop-up and toast are not meant to stand side by side, so the toast goes first.
        hideAlert();
        openPopup(*s.current);
        return;
    }
    if (s.toastShown) return;
    s.toastShown = true;
    const auto knocker = knockerOf(*s.current);
    common::detach(
        DesktopKnockAlert::show(s.current->id, knocker ? knocker->name : shared::tr(QStringLiteral("office_someone")),
                                knocker ? knocker->photo : std::nullopt),
        QStringLiteral("knock toast"));
}

void OfficeKnocks::onAlertAction(const DesktopKnockToastAction& action) {
    KnockState& s = state();
    // A toast can outlast its knock; a click that names another id, or comes when no knock is
    // current, is dropped.
    if (!s.current || action.knockId != s.current->id) return;
    // The click counts as the end of the toast, so closeKnock sends no hide for it, and present()
    // may show a new one if the application is still in the background.
    s.toastShown = false;
    switch (action.action) {
        case DesktopKnockAction::open: present(); break;
        case DesktopKnockAction::admit: common::detach(answer(*s.current, true), QStringLiteral("knock admit")); break;
        case DesktopKnockAction::decline:
            common::detach(answer(*s.current, false), QStringLiteral("knock decline"));
            break;
    }
}

// The knock is taken by value: callers pass *s.current, which closeKnock resets, and the ids are
// needed again after the co_await.
QCoro::Task<> OfficeKnocks::answer(OfficeKnockEntity knock, bool admit) {
    KnockState& s = state();
    // Closed before the request goes out, so that the sound ends at the click and not at the
    // reply. A failed request shows a message but does not bring the knock back.
    if (s.current && s.current->id == knock.id) closeKnock();
    auto useCase = common::ServiceLocator::instance().get<office_domain::AnswerKnockUseCase>();
    const auto result = co_await useCase->call({knock.roomId, admit, knock.id});
    if (result.isLeft()) {
        if (QWidget* context = shared::AppRouter::currentContext())
            shared::AppRouter::showSnackBar(context, QStringLiteral("office_answer_failed"), true);
        co_return;
    }
    // The reply carries the changed lobby, so an open office page is refreshed without loading
    // again.
    if (OfficeController* controller = OfficeController::found()) controller->lobby.set(result.right());
    if (admit) OfficeController::enterRoomCall(knock.roomId, shared::tr(QStringLiteral("office_yours")), false, false);
}

// ---- KnockPopup ----

KnockPopup::KnockPopup(std::optional<OfficePersonEntity> knocker, std::function<void(bool)> onAnswer, QWidget* parent)
    : QWidget(parent),
      m_knocker(std::move(knocker)),
      m_onAnswer(std::move(onAnswer)),
      m_entrance(std::make_unique<Transition>(180, easeCurve())),
      m_buttonFades(new HoverFades(this)) {
    // Tracking delivers moves without a pressed button, which the hover fades need. The
    // translucent background leaves the corners outside the rounded card unpainted.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

double KnockPopup::entrance() const { return m_entrance->value(); }

double KnockPopup::buttonHover(int button) const { return m_buttonFades->amount(QString::number(button)); }

// The ticker was given a plain pointer in showEvent, so it must be told before the widget is gone.
KnockPopup::~KnockPopup() { FrameTicker::instance().remove(this); }

QString KnockPopup::title() const {
    return shared::tr(QStringLiteral("office_is_knocking"),
                      {m_knocker ? m_knocker->name : shared::tr(QStringLiteral("office_someone"))});
}

// Two equal buttons between 20 px margins with a 10 px gap: a card 300 wide gives (300 - 50) / 2 =
// 125 each. Painting, hovering and clicking share this rectangle.
QRect KnockPopup::declineRect() const {
    const int w = (width() - 40 - 10) / 2;
    return QRect(20, height() - 20 - 36, w, 36);
}

QRect KnockPopup::admitRect() const {
    const QRect decline = declineRect();
    // QRect::right() is the last pixel inside, hence the + 1. In a card 300 wide the first button
    // ends at 144 and this one starts at 155, ending 20 px before the edge.
    return QRect(decline.right() + 1 + 10, decline.top(), decline.width(), 36);
}

double KnockPopup::handShift() const {
    // The birth time is negative until the first show; until then the hand rests.
    if (m_bornAt < 0) return 0;
    const double t = controls::loopValue({1400, false, 0, std::nullopt}, FrameTicker::instance().now() - m_bornAt);
    return kit::knockingHandAt(t).shift;
}

void KnockPopup::paintEvent(QPaintEvent*) {
    using namespace kit;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect());
    // The entry: faded in and grown from 0.96 about the centre.
    const double entry = m_entrance->value();
    if (entry < 1) {
        p.setOpacity(entry);
        const double scale = 0.96 + 0.04 * entry;
        p.translate(card.center());
        p.scale(scale, scale);
        p.translate(-card.center());
        // Asks for the next frame while the entry runs. At an entry of 0.5 the card is half opaque
        // and drawn at 0.98 of its size.
        update();
    }
    p.setPen(QPen(colors::borderDim, 1));
    p.setBrush(Qt::white);
    // The half pixel puts the 1 px pen on pixel centres, which keeps the border sharp and inside
    // the widget.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    // The knocking hand beside a door edge.
    const double t =
        m_bornAt < 0 ? 0.0
                     : controls::loopValue({1400, false, 0, std::nullopt}, FrameTicker::instance().now() - m_bornAt);
    const HandPose pose = knockingHandAt(t);
    const double rowTop = 20;
    // The door edge is 3 wide, the gap 10 and the hand 30, so the row of 43 is centred as one
    // piece.
    const double rowWidth = 3 + 10 + 30;
    const double left = card.center().x() - rowWidth / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(colors::border);
    p.drawRoundedRect(QRectF(left, rowTop + 3, 3, 34), 1.5, 1.5);
    p.save();
    // The painter's origin moves to the middle of the hand, 13 past the door edge's left side plus
    // half of 30, so the turn is about the hand's own centre.
    const QPointF centre(left + 13 + 15, rowTop + 20);
    p.translate(centre + QPointF(-pose.shift, 0));
    p.rotate(pose.angleDegrees);
    drawIcon(p, Icon::hand, QPointF(-15, -15), 30, colors::knockingText);
    p.restore();

    // Who knocks.
    const QFont f = officeFont(15, 600);
    const double y = rowTop + 40 + 14;
    // An avatar with its gap takes 42, so in a card 300 wide the title may use 300 - 40 - 42 =
    // 218.
    const double textMax = card.width() - 40 - (m_knocker ? 42 : 0);
    const double textW = std::min(textWidth(title(), f), textMax);
    double x = card.center().x() - (textW + (m_knocker ? 42 : 0)) / 2;
    if (m_knocker) {
        controls::drawAvatar(p, QPointF(x, y), *m_knocker, {true, false, false, false, false}, 0);
        x += 42;
    }
    drawText(p, QPointF(x, y), 32, title(), f, colors::text, textMax);

    controls::drawBtn(p, declineRect(), shared::tr(QStringLiteral("office_not_now")), false, true, Icon::clock, true,
                      buttonHover(0));
    controls::drawBtn(p, admitRect(), shared::tr(QStringLiteral("office_let_in_short")), true, false, Icon::door, true,
                      buttonHover(1));
}

void KnockPopup::mouseMoveEvent(QMouseEvent* event) {
    // 0 is decline, 1 admit and -1 neither; paintEvent asks for the fades by the same numbers.
    const int now = declineRect().contains(event->position().toPoint()) ? 0
                    : admitRect().contains(event->position().toPoint()) ? 1
                                                                        : -1;
    if (now != m_hovered) {
        if (m_hovered >= 0) m_buttonFades->set(QString::number(m_hovered), false);
        if (now >= 0) m_buttonFades->set(QString::number(now), true);
        m_hovered = now;
        setCursor(now >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void KnockPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_onAnswer) return;
    // Copied first, because the answer closes the pop-up and may delete this widget, and
    // m_onAnswer with it, during the call.
    const std::function<void(bool)> onAnswer = m_onAnswer;
    if (declineRect().contains(event->position().toPoint()))
        onAnswer(false);
    else if (admitRect().contains(event->position().toPoint()))
        onAnswer(true);
}

void KnockPopup::leaveEvent(QEvent*) {
    // No further move events come once the pointer has left, so the last fade is ended here.
    if (m_hovered >= 0) m_buttonFades->set(QString::number(m_hovered), false);
    m_hovered = -1;
    update();
}

void KnockPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Both checks let a pop-up that is hidden and shown again keep its finished entry and the
    // rhythm of its hand.
    if (!m_entrance->started()) m_entrance->start();
    if (m_bornAt < 0) m_bornAt = FrameTicker::instance().now();
    FrameTicker::instance().add(this);
}

void KnockPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FrameTicker::instance().remove(this);
}

}  // namespace office
