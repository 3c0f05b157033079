/*
 * Shows one call as a black page with the video stage, a top bar, lobby banner and controls, and
 * ties the page's life to the call's. Nothing starts until the first show event: mount() then
 * begins a call or attaches to the running one, builds the widgets and awaits the connection.
 * Controller values drive the page through listeners, with refreshBar() deciding what is visible
 * and place() computing every position. A failed connection or a lost one ends in leave(), which
 * acts once. The destructor decides the call's fate: a connected call in a minimizable page lives
 * on minimized, any other is abandoned and ended.
 */
#include "live_kit/calls/call_page.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "calls/widgets/call_glyphs.h"
#include "common/completer.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/call_lobby_banner.h"
#include "live_kit/calls/widgets/call_screen_share_view.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/calls/widgets/call_transcribing_indicator.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/app_popup.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace live_kit {

// The call pages mounted in the service locator's wiring and its people
// picker; a reset locator has neither.
struct CallPage::Pages {
    // Raised in mount() and lowered in the destructor of a mounted page, so it counts mounted
    // pages, not visible ones.
    int showing = 0;
    CallPeoplePicker picker;
};

namespace {

std::shared_ptr<CallPage::Pages> pages() { return common::wiringState<CallPage::Pages>(); }

// The dark gradients that keep the bar and the controls legible over video.
class CallShade : public QWidget {
public:
    CallShade(bool top, QWidget* parent) : QWidget(parent), m_top(top) {
        // The shades lie over the stage, so clicks have to fall through to the video beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient starts at the outer edge, the top for the upper shade and the bottom for
        // the lower one. Stop 0 is therefore the darkest in both, and the shade fades out towards
        // the middle of the page.
        QLinearGradient g(0, m_top ? 0 : height(), 0, m_top ? height() : 0);
        g.setColorAt(0, QColor(0, 0, 0, 178));
        g.setColorAt(0.55, QColor(0, 0, 0, 102));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
    }

private:
    bool m_top;
};

// The leave question: "stay" or "leave", Enter leaves; any other way out
// stays.
class LeaveCallDialog : public QWidget {
public:
    // The dialog covers its host as a child widget and shows itself at once. The completer is
    // shared with askToLeave(), which waits on its future.
    LeaveCallDialog(QWidget* host, common::Completer<bool> done) : QWidget(host), m_done(std::move(done)) {
        setObjectName(QStringLiteral("leaveCallDialog"));
        setGeometry(host->rect());
        setFocusPolicy(Qt::StrongFocus);
        m_card = new QWidget(this);
        m_card->setObjectName(QStringLiteral("leaveCallCard"));
        m_card->setAttribute(Qt::WA_StyledBackground);
        m_card->setStyleSheet(QStringLiteral("#leaveCallCard { background: white; border-radius: 16px; }"));
        auto* layout = new QVBoxLayout(m_card);
        layout->setContentsMargins(24, 24, 24, 20);
        layout->setSpacing(10);
        auto* title = new QLabel(shared::tr(QStringLiteral("call_leave_title")), m_card);
        QFont titleFont = title->font();
        titleFont.setPixelSize(18);
        titleFont.setWeight(QFont::DemiBold);
        title->setFont(titleFont);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(shared::cssColor(shared::AppColors::calls.ink)));
        auto* text = new QLabel(shared::tr(QStringLiteral("call_leave_description")), m_card);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(shared::cssColor(shared::AppColors::calls.text)));
        layout->addWidget(title);
        layout->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        auto* stay = new QPushButton(shared::tr(QStringLiteral("call_stay")), m_card);
        stay->setObjectName(QStringLiteral("callStay"));
        stay->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; "
                                           "padding: 10px; color: %2; background: white; }")
                                .arg(shared::cssColor(shared::AppColors::calls.border),
                                     shared::cssColor(shared::AppColors::calls.ink)));
        auto* leave = new QPushButton(shared::tr(QStringLiteral("call_leave")), m_card);
        leave->setObjectName(QStringLiteral("callLeave"));
        leave->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 10px; padding: 10px; "
                                            "color: white; background: %1; font-weight: 600; }")
                                 .arg(shared::cssColor(shared::AppColors::secondary.s2)));
        // Without focus on the buttons the keys stay with the dialog, so Enter always reaches
        // keyPressEvent() and means leave, even after a button was pressed.
        stay->setFocusPolicy(Qt::NoFocus);
        leave->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(stay, 1);
        buttons->addWidget(leave, 1);
        layout->addSpacing(8);
        layout->addLayout(buttons);
        QObject::connect(stay, &QPushButton::clicked, this, [this] { finish(false); });
        QObject::connect(leave, &QPushButton::clicked, this, [this] { finish(true); });
        // The dialog is not in a layout of the host, so it has to follow the host's resizing
        // through eventFilter().
        host->installEventFilter(this);
        place();
        show();
        raise();
        setFocus();
    }
    // Answers "stay" if the host goes while the question is open; otherwise askToLeave() would
    // stay suspended. After finish() this is a second completion, so the first answer has to
    // stand.
    ~LeaveCallDialog() override { m_done.complete(false); }

    void finish(bool leave) {
        setObjectName(QString());  // answered: no longer the open question
        m_done.complete(leave);
        hide();
        // finish() runs inside a button's click or the dialog's own event handler, so deletion has
        // to wait for the event loop.
        deleteLater();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return finish(true);
        if (event->key() == Qt::Key_Escape) return finish(false);
        QWidget::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // A click on the card's empty area lands here too and must not dismiss the question.
        if (!m_card->geometry().contains(event->position().toPoint())) finish(false);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        }
        // The resize is only observed; returning false lets the host handle it as usual.
        return false;
    }

private:
    void place() {
        // A host 1000 wide gives a card of 380, one 300 wide gives 252, and one 40 wide gives -8,
        // which the next line raises to 0.
        const int w = std::min(380, width() - 48);
        m_card->setFixedWidth(std::max(0, w));
        // The text wraps, so its height is known only once the width is fixed. Centring below
        // needs the final size.
        m_card->adjustSize();
        m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    }
    common::Completer<bool> m_done;
    QWidget* m_card = nullptr;
};

}  // namespace

// ---- making ----

CallPage::CallPage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    // Only the arguments are kept here; the call is begun or attached in mount(), on the first
    // show.
    setObjectName(QStringLiteral("callPage"));
    setFocusPolicy(Qt::StrongFocus);
}

// Makes a page that attaches to the running call instead of beginning one. It has no parent, so
// the caller has to place it. Without a current call the title is empty, and mount() makes the
// page leave again.
CallPage* CallPage::resumed() {
    Args args;
    const auto current = ActiveCall::current();
    args.title = current ? current->title() : QString();
    args.resumed = true;
    return new CallPage(args);
}

bool CallPage::isShowing() { return pages()->showing > 0; }

CallPeoplePicker& CallPage::callPeoplePicker() { return pages()->picker; }

void CallPage::showEvent(QShowEvent*) {
    // A widget can be shown many times, but the call may be begun only once.
    if (!m_mounted) mount();
    // Read again on every show, since it depends on the window the page sits in: a page in a
    // window of its own cannot be minimized.
    m_minimizable = !hasWindowKey();
    refreshBar();
}

void CallPage::mount() {
    m_mounted = true;
    // The page counts in the wiring it mounted in until it goes.
    m_pages = pages();
    ++m_pages->showing;
    m_call = m_args.resumed ? ActiveCall::current() : ActiveCall::begin(m_args.title);
    // A resumed page can find the call already over.
    if (!m_call || !m_call->controller()) {
        // Nothing to attach to: the page starts nothing and goes.
        QTimer::singleShot(0, this, [this] { leave(); });
        return;
    }
    m_controller = m_call->controller();
    // Set before connect() runs below. A resumed page leaves the running controller's value alone.
    if (!m_args.resumed) m_controller->companion = m_args.companion;
    ActiveCall::setMinimized(false);
    build();
    // This is how the page goes after a hang-up while connected: hangUp() does not call leave()
    // itself. The timer moves leaving out of the controller's notification.
    m_disconnectWorker = shared::ever<bool>(
        m_controller->connected,
        [this](const bool& connected) {
            if (!connected) QTimer::singleShot(0, this, [this] { leave(); });
        },
        this);
    // A device that cannot start is said on a snack bar; the call goes on without it.
    const auto sayUnavailable = [this](common::Stream<common::Unit> failures, QString key) {
        return failures.listen(
            [key](const common::Unit&) {
                shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), key, true);
            },
            this);
    };
    m_cameraUnavailable = sayUnavailable(m_controller->cameraUnavailable(), QStringLiteral("call_camera_unavailable"));
    m_microphoneUnavailable =
        sayUnavailable(m_controller->microphoneUnavailable(), QStringLiteral("call_microphone_unavailable"));
    // A new page starts the connection itself. A resumed one only waits for the result of the
    // attempt already made, if there is one.
    if (!m_args.resumed) {
        common::detach(connect(), QStringLiteral("Call: page connect"));
    } else if (m_call->connectResult) {
        auto alive = common::guard(this);
        auto pending = *m_call->connectResult;
        // The lambda captures nothing on purpose: parameters are copied into the coroutine's
        // frame, while captures would die with the temporary lambda at the first suspension. The
        // QPointer tells whether the page still exists when the result arrives.
        common::detach(
            [](QPointer<CallPage> page, common::Completer<bool> result) -> QCoro::Task<> {
                const bool connected = co_await result.future();
                if (page) co_await page->onConnected(connected);
            }(alive, pending),
            QStringLiteral("Call: page attach"));
    }
}

CallPage::~CallPage() {
    // A page that was never shown has no m_pages and no call, so there is nothing to undo.
    if (!m_mounted) return;
    // Uses the pointer kept from mount(), so the count drops in the same wiring in which it rose,
    // even if the locator was reset since.
    --m_pages->showing;
    // The listeners go first, so that ending the call below cannot call back into a page being
    // destroyed.
    m_disconnectWorker.dispose();
    m_cameraUnavailable.cancel();
    m_microphoneUnavailable.cancel();
    m_watches.clear();
    if (!m_call) return;
    // The call outlives the page here: it is marked minimized, and resumed() can attach a new page
    // to it.
    if (m_minimizable && m_controller && m_controller->connected.value()) {
        ActiveCall::setMinimized(true);
        return;
    }
    if (m_controller) common::detach(m_controller->abandon(), QStringLiteral("Call: abandon"));
    m_call->end();
}

// ---- connecting ----

QCoro::Task<> CallPage::connect() {
    auto alive = common::guard(this);
    // Joins an existing call when there is an id, otherwise starts one in the conversation. The
    // result goes to onConnected() only if the page is still there.
    QPointer<CallLiveKitController> controller = m_controller;
    bool connected = false;
    if (m_args.callId)
        connected =
            co_await controller->join(*m_args.callId, std::nullopt, m_args.title, m_args.video, m_args.companion);
    else
        connected = co_await controller->start(m_args.conversationId.value_or(QString()), m_args.title, m_args.video);
    if (alive) co_await onConnected(connected);
}

// Picks the message for a failed connection: first the controller's own text for the code, then
// the code itself when it doubles as a translation key, else the general one. Thus "call_full" is
// returned as it is, and an unlisted code becomes "call_failed".
QString CallPage::failureText() const {
    const auto code = m_controller ? m_controller->errorCode.value() : std::nullopt;
    if (m_controller && m_controller->errorText && code)
        if (const auto text = m_controller->errorText(*code)) return *text;
    static const QSet<QString> known = {QStringLiteral("call_full"), QStringLiteral("call_not_live"),
                                        QStringLiteral("calls_not_supported"), QStringLiteral("calls_unavailable")};
    if (code && known.contains(*code)) return *code;
    return QStringLiteral("call_failed");
}

QCoro::Task<> CallPage::onConnected(bool connected) {
    // Success needs nothing here, as the listeners update the page. After leave() a late failure
    // is not reported.
    if (connected || m_left) co_return;
    auto alive = common::guard(this);
    const auto code = m_controller ? m_controller->errorCode.value() : std::nullopt;
    // A companion that turns out not to be in the call is offered an ordinary join in place of an
    // error.
    if (m_args.companion && code == QStringLiteral("not_in_call")) {
        // Copied before leave(), because the popup's button may be pressed long after the page is
        // gone.
        const QString callId = m_args.callId.value_or(QString());
        const QString title = m_args.title;
        leave();
        common::detach(shared::AppPopup::openConfirmPopup(
                           shared::tr(QStringLiteral("call_no_longer_in_call")),
                           shared::tr(QStringLiteral("call_no_longer_in_call_desc")), QStringLiteral("join_call"),
                           [callId, title] {
                               // The popup is closed first, so that the join page does not open on
                               // top of it.
                               shared::AppRouter::pop(shared::AppRouter::currentContext());
                               CallsAppRouter::openJoinCallPage(callId, title);
                           }),
                       QStringLiteral("Call: join again"));
        co_return;
    }
    QString message;
    // The permission is checked to choose the message: a refused microphone explains the failure
    // better than the error code. A companion skips the question.
    if (!m_args.companion && !co_await MediaPermissions::current().requestMicrophone())
        message = QStringLiteral("call_microphone_required");
    // The permission request may have taken a while, and the page can be gone by now.
    if (!alive) co_return;
    if (message.isEmpty()) message = failureText();
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), message, true);
    leave();
}

// ---- leaving ----

bool CallPage::hasWindowKey() const { return shared::DesktopWindows::windowKeyOf(this).has_value(); }

void CallPage::leave() {
    // Several paths can end here for the same page, such as a hang-up followed by the disconnect
    // timer, and only the first may pop or close.
    if (m_left) return;
    m_left = true;
    // A page in its own window closes that window; otherwise it is popped off the router.
    if (hasWindowKey()) {
        common::detach(shared::DesktopWindows::close(this), QStringLiteral("Call: close window"));
        return;
    }
    shared::AppRouter::pop(this);
}

// With a connected call this only asks the controller to hang up, and the listener set in mount()
// leaves once connected turns false. Before that the attempt is abandoned and the page leaves at
// once.
void CallPage::hangUp() {
    if (!m_controller) return leave();
    if (m_controller->connected.value()) {
        common::detach(m_controller->hangUp(), QStringLiteral("Call: hang up"));
        return;
    }
    common::detach(m_controller->abandon(), QStringLiteral("Call: abandon"));
    leave();
}

void CallPage::minimizeIfConnected() {
    if (!m_controller || !m_controller->connected.value()) return;
    // Pops without leave(). The destructor then finds the call connected and marks it minimized.
    shared::AppRouter::pop(this);
}

// Resolves to true only if the user chose to leave. Without a context there is nowhere to ask, and
// the answer is false.
QCoro::Task<bool> CallPage::askToLeave(QWidget* context) {
    QWidget* host = context ? context->window() : nullptr;
    if (!host) co_return false;
    common::Completer<bool> done;
    // The host owns the dialog as its parent, and the dialog deletes itself once answered.
    new LeaveCallDialog(host, done);
    const bool leave = co_await done.future();
    co_return leave;
}

// ---- people ----

QCoro::Task<> CallPage::addPeople() {
    auto& picker = callPeoplePicker();
    // The picker is supplied from outside and may be unset; refreshBar() hides the button in that
    // case.
    if (!picker || !m_controller || !m_controller->connected.value()) co_return;
    auto alive = common::guard(this);
    const auto picked = co_await picker(m_controller->inCallSsoIds());
    // Both the page and the controller can go while the picker is open. Picking nobody is the same
    // as cancelling.
    if (!alive || !picked || picked->isEmpty() || !m_controller) co_return;
    const auto invited = co_await m_controller->invite(*picked);
    if (!alive || !m_controller) co_return;
    if (!invited) {
        const auto code = m_controller->errorCode.value();
        // Codes are mapped to keys of their own here: "not_in_call" shows "call_not_in_call", and
        // any code not listed shows "call_invite_failed".
        const QString key = code == QStringLiteral("call_full")       ? QStringLiteral("call_full")
                            : code == QStringLiteral("not_in_call")   ? QStringLiteral("call_not_in_call")
                            : code == QStringLiteral("call_not_live") ? QStringLiteral("call_not_live")
                                                                      : QStringLiteral("call_invite_failed");
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), key, true);
        co_return;
    }
    if (invited->busy.isEmpty()) co_return;
    QStringList names;
    for (const auto& ssoId : invited->busy) {
        const auto person = invited->call.participant(ssoId);
        // Someone the call does not list as a participant is shown by id, so no busy person is
        // left out.
        names << (person ? person->user.name() : ssoId);
    }
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                    shared::tr(QStringLiteral("call_invite_busy"), {names.join(QStringLiteral(", "))}),
                                    false);
}

QCoro::Task<> CallPage::answerLobbyGuest(call_domain::LobbyGuestEntity guest, bool admit) {
    if (!m_controller) co_return;
    auto alive = common::guard(this);
    const bool done = co_await m_controller->answerLobbyGuest(guest, admit);
    // Only a failed answer is reported; a successful one passes without a message.
    if (done || !alive || !m_controller) co_return;
    const auto code = m_controller->errorCode.value();
    const QString key = code == QStringLiteral("call_full")       ? QStringLiteral("call_full")
                        : code == QStringLiteral("not_in_call")   ? QStringLiteral("call_lobby_not_in_call")
                        : code == QStringLiteral("call_not_live") ? QStringLiteral("call_not_live")
                                                                  : QStringLiteral("call_lobby_failed");
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), key, true);
}

// ---- full screen ----

void CallPage::showFullScreen(const RoomParticipant& participant) {
    if (!m_controller) return;
    // Remembered so that the participants listener in build() can find the sharer again in each
    // new list.
    m_fullScreenSid = participant.sid;
    auto* controls = new CallControls(*m_controller, [this] { hangUp(); });
    // Taken from the property because the label's own text may be shortened to fit the bar.
    auto* header = new QLabel(m_title->property("fullText").toString());
    header->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    const QString name =
        participant.isLocal ? shared::tr(QStringLiteral("call_you")) : m_controller->nameOf(participant);
    m_fullScreen = new CallScreenShareView(
        participant, name, controls, [this] { exitFullScreen(); }, header, this);
    m_fullScreen->setObjectName(QStringLiteral("callFullScreen"));
    m_fullScreen->setGeometry(rect());
    m_fullScreen->show();
    m_fullScreen->raise();
    m_fullScreen->setFocus();
}

void CallPage::exitFullScreen() {
    // Closing twice is harmless: the sid is cleared on the first call.
    if (!m_fullScreenSid) return;
    m_fullScreenSid.reset();
    // The view itself triggers this through its callback, so it must not be deleted while that is
    // still running.
    if (m_fullScreen) m_fullScreen->deleteLater();
    m_fullScreen = nullptr;
}

// ---- layout ----

void CallPage::build() {
    using shared::units::h;
    CallLiveKitController& c = *m_controller;
    m_stage = new CallStage(
        c, [this](const RoomParticipant& p) { showFullScreen(p); }, this);
    m_topShade = new CallShade(true, this);
    m_bottomShade = new CallShade(false, this);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("callHeader"));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The indicator asks for the voice level through a weak pointer and gets 0.0 once the
    // controller is gone.
    QPointer<CallLiveKitController> weak = m_controller;
    m_indicator = new CallTranscribingIndicator(
        13, [weak] { return weak ? weak->voiceLevel() : 0.0; }, m_header);
    row->addWidget(m_indicator);
    row->addSpacing(6);
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("callTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A title that is a translation key shows its text; any other shows as it is.
    shared::onLanguage(m_title, [this] {
        m_title->setProperty("fullText", m_args.title);
        place();
    });
    row->addWidget(m_title);
    row->addSpacing(int(h(10)));
    m_status = new CallStatusText(c, 15, m_header);
    row->addWidget(m_status);

    RoomRoundButtonArgs minimize;
    minimize.darkBackground = true;
    minimize.diameter = 44;
    minimize.icon = QIcon(callGlyph(CallGlyph::CloseFullScreen, Qt::white, 24));
    minimize.onTap = [this] { minimizeIfConnected(); };
    m_minimize = new RoomRoundButton(minimize, this);
    m_minimize->setObjectName(QStringLiteral("callMinimize"));
    // refreshBar() casts this widget's graphicsEffect() to QGraphicsOpacityEffect without a check,
    // so the type must stay the same here and for m_addPeople.
    m_minimize->setGraphicsEffect(new QGraphicsOpacityEffect(m_minimize));

    RoomRoundButtonArgs add;
    add.darkBackground = true;
    add.diameter = 44;
    add.icon = QIcon(callGlyph(CallGlyph::PersonAdd, Qt::white, 24));
    add.onTap = [this] { common::detach(addPeople(), QStringLiteral("Call: add people")); };
    m_addPeople = new RoomRoundButton(add, this);
    m_addPeople->setObjectName(QStringLiteral("callAddPeople"));
    m_addPeople->setGraphicsEffect(new QGraphicsOpacityEffect(m_addPeople));

    m_banner = new CallLobbyBanner(
        [this](call_domain::LobbyGuestEntity guest, bool admit) { return answerLobbyGuest(guest, admit); }, this);
    // Has to be created after the other widgets: place() takes a non-null m_controls as the sign
    // that all of them exist.
    m_controls = new CallControls(
        c, [this] { hangUp(); }, this);

    // The same handler serves three streams; it ignores the value and reads everything afresh from
    // the controller.
    const auto bar = [this](const auto&) { refreshBar(); };
    m_watches.push_back(c.connected.listen(bar, this));
    m_watches.push_back(c.transcribing.listen(bar, this));
    m_watches.push_back(c.lobbyGuests.listen(bar, this));
    // The status line's text changes its width: the header is centred again.
    QObject::connect(m_status, &CallStatusText::widthChanged, this, &CallPage::place);
    m_watches.push_back(c.participants.listen(
        [this](const QList<RoomParticipant>& participants) {
            if (!m_fullScreen || !m_fullScreenSid) return;
            std::optional<RoomParticipant> sharer;
            for (const auto& p : participants)
                if (p.sid == *m_fullScreenSid) sharer = p;
            // If the sharer is no longer in the list, the view gets an empty optional rather than
            // a stale participant.
            m_fullScreen->setSharer(sharer);
        },
        this));
    // build() runs from showEvent(), when the page is already visible, and Qt keeps children added
    // to a visible parent hidden until they are shown explicitly.
    for (QWidget* child :
         {static_cast<QWidget*>(m_stage), m_topShade, m_bottomShade, m_header, static_cast<QWidget*>(m_status),
          static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_controls)})
        child->show();
    refreshBar();
    place();
}

void CallPage::refreshBar() {
    // The first show event calls this even when mount() found no call and built nothing.
    if (!m_controller || !m_header) return;
    const bool connected = m_controller->connected.value();
    m_indicator->setVisible(m_controller->transcribing.value());
    m_minimize->setVisible(m_minimizable);
    // The button is dimmed, not disabled, until the call is connected; minimizeIfConnected()
    // ignores taps until then.
    static_cast<QGraphicsOpacityEffect*>(m_minimize->graphicsEffect())->setOpacity(connected ? 1.0 : 0.4);
    m_addPeople->setVisible(bool(callPeoplePicker()));
    static_cast<QGraphicsOpacityEffect*>(m_addPeople->graphicsEffect())->setOpacity(connected ? 1.0 : 0.4);
    m_banner->setGuests(m_controller->lobbyGuests.value());
    // Showing or hiding the indicator changes the header's width, and the banner is positioned
    // only while visible.
    place();
}

qreal CallPage::topInset() const { return shared::units::h(60); }

qreal CallPage::bottomInset() const { return shared::units::h(64 + 32); }

void CallPage::resizeEvent(QResizeEvent*) {
    place();
    if (m_fullScreen) m_fullScreen->setGeometry(rect());
}

// Lays out all children by hand from the page's current size. It can run at any time and as often
// as needed, after a resize, a language change or a new status width.
void CallPage::place() {
    using shared::units::h;
    using shared::units::w;
    if (!m_controls) return;  // not built yet
    const int W = width();
    const int H = height();
    m_stage->setGeometry(rect());
    m_stage->setInsets(topInset(), bottomInset());
    // Each shade reaches 48 units past its inset, so the fade ends over the video rather than at
    // the bar's edge.
    m_topShade->setGeometry(0, 0, W, int(topInset() + h(48)));
    m_bottomShade->setGeometry(0, H - int(bottomInset() + h(48)), W, int(bottomInset() + h(48)));
    const int barHeight = int(topInset());
    const int side = int(w(16));
    // The round buttons have a fixed size and no size hint.
    const int button = m_minimize->height();
    m_minimize->move(side, (barHeight - button) / 2);
    m_addPeople->move(W - side - m_addPeople->width(), (barHeight - m_addPeople->height()) / 2);
    // Drops the size the layout has cached for the status line, so the header's size hint below
    // uses its current text.
    m_status->updateGeometry();
    // The same space is kept free on both sides, so the centred header clears both buttons. With a
    // side of 16 and a button of 44 this is 72, and a page 400 wide leaves the header 256.
    const int reserved = side + m_minimize->width() + 12;
    const int headerMax = std::max(0, W - 2 * reserved);
    // The title gets what the status line, the gap and 20 spare pixels leave over. From 256, with
    // a status of 60 and a gap of 10, that is 166; it never falls below 40.
    m_title->setMaximumWidth(std::max(40, headerMax - m_status->sizeHint().width() - int(h(10)) - 20));
    // Shortened from the full title each time, not from the label's text, so a wider page brings
    // the missing letters back.
    m_title->setText(m_title->fontMetrics().elidedText(m_args.title, Qt::ElideRight, m_title->maximumWidth()));
    const QSize header = m_header->sizeHint().boundedTo(QSize(headerMax, barHeight));
    m_header->setGeometry((W - header.width()) / 2, (barHeight - header.height()) / 2, header.width(), header.height());
    if (m_banner->isVisible()) {
        // A taller list of guests is cut off at kMaxHeight rather than covering the stage.
        const int bannerHeight = std::min(CallLobbyBanner::kMaxHeight, m_banner->sizeHint().height());
        m_banner->setGeometry(side, int(topInset() + h(8)), W - 2 * side, bannerHeight);
    }
    // A few pixels beyond the buttons, for their press bounce.
    const QSize controls = m_controls->sizeHint() + QSize(12, 8);
    // On a narrow page the controls shrink to the width between the side margins.
    const int controlsWidth = std::min(controls.width(), W - 2 * side);
    m_controls->setGeometry((W - controlsWidth) / 2, H - int(h(32)) - controls.height(), controlsWidth,
                            controls.height());
    // Keeps the video beneath the shades, bar, banner and controls.
    m_stage->lower();
}

void CallPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

}  // namespace live_kit
