/*
 * Shows the screen of an agent call: a status pill, an error banner, the agent view or transcript,
 * and the controls. RoomPage creates its own AiAgentLiveKitController, connects when first shown
 * and closes itself when isConnected turns false or connecting fails. The pill and the banner
 * listen to the session and recompute their content from its current state on each change, using
 * the free functions that map state to keys, colours and messages. The controller's screenState
 * decides which of the two stacked views is visible.
 */
#include "live_kit/ai_agent/room_page.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ai_agent/room_views.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/ai_agent/ai_agent_live_kit_controller.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace live_kit {

using shared::AppColors;

namespace {

// Cross-fades `label` to `text` over 200 ms.
void fadeTo(QLabel* label, const QString& text) {
    // The pill refreshes on every session change, and most leave the text alone; without this
    // check the fade would start over each time.
    if (label->text() == text) return;
    label->setText(text);
    // The label owns its effect, and later fades reuse it; only the animation is new each time and
    // deletes itself when done.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(label->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(label);
        label->setGraphicsEffect(effect);
    }
    auto* fade = new QPropertyAnimation(effect, "opacity", label);
    fade->setDuration(shared::motion::duration(200));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

// ---- the status rule ----

std::optional<RoomParticipant> roomAgentOf(const QList<RoomParticipant>& participants) {
    // A participant recognised as an agent wins. Otherwise the first remote one stands in, so the
    // status still works when the agent is not marked as such; with only the local user there is
    // none.
    if (auto agent = agentParticipant(participants)) return agent;
    for (const auto& participant : participants) {
        if (!participant.isLocal) return participant;
    }
    return std::nullopt;
}

namespace {
// Whether the odd case was logged in the service locator's wiring; a reset
// locator logs it again.
struct TalkLog {
    bool logged = false;
};

bool& talkLogged() { return common::wiringState<TalkLog>()->logged; }
}  // namespace

RoomAgentStatusKind roomAgentStatus(const AgentStatus& agent, const std::optional<RoomParticipant>& participant) {
    const bool hasAudio = participant && participant->hasMicrophone;
    const bool sessionReady = agent.isReady();
    // A published microphone counts as ready even if the session still waits. For example, a
    // participant with a microphone, no state and no speech gives listening, not waiting.
    const bool ready = sessionReady || hasAudio;
    // The session's own state comes first, and the participant's attribute is used only when the
    // session has none.
    const std::optional<QString> state =
        agent.state ? agent.state : (participant ? agentStateOf(*participant) : std::nullopt);
    if (hasAudio && !sessionReady) {
        // This runs on every refresh, so the mismatch is logged once instead of flooding the log.
        if (!talkLogged()) {
            talkLogged() = true;
            const auto raw = participant->attributes.find(QString::fromLatin1(kAgentStateAttribute));
            common::consoleLog(QStringLiteral("Agent room: the agent talks but the session has it waiting; kind ") +
                               QString::number(int(participant->kind)) + QStringLiteral(", lk.agent.state ") +
                               (raw == participant->attributes.end() ? QStringLiteral("null") : raw->second));
        }
    }
    if (!ready) return RoomAgentStatusKind::waiting;
    // An empty optional equals no string, so a missing state passes both comparisons and is
    // decided by the participant's speaking flag below. A state that is neither of these two
    // counts as listening.
    if (state == QLatin1String("thinking")) return RoomAgentStatusKind::thinking;
    if (state == QLatin1String("speaking")) return RoomAgentStatusKind::speaking;
    if (!state)
        return participant && participant->speaking ? RoomAgentStatusKind::speaking : RoomAgentStatusKind::listening;
    return RoomAgentStatusKind::listening;
}

QString roomAgentStatusKey(RoomAgentStatusKind status) {
    switch (status) {
        case RoomAgentStatusKind::waiting: return QStringLiteral("room_waiting_for_agent");
        case RoomAgentStatusKind::thinking: return QStringLiteral("room_thinking");
        case RoomAgentStatusKind::speaking: return QStringLiteral("room_speaking");
        case RoomAgentStatusKind::listening: return QStringLiteral("room_listening");
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new status is not handled.
    return {};
}

QColor roomAgentStatusColor(RoomAgentStatusKind status) {
    switch (status) {
        case RoomAgentStatusKind::waiting: return AppColors::foreground.s4;
        case RoomAgentStatusKind::thinking:
        case RoomAgentStatusKind::speaking: return AppColors::secondary.s2;
        case RoomAgentStatusKind::listening: return AppColors::green.s1;
    }
    return {};
}

// Maps the server's refusal code to a translation key. A missing or unknown code falls through to
// the general failure, so a new server code still gives the user a message.
QString voiceCallFailureKey(const std::optional<QString>& code) {
    if (code == QLatin1String("voice_agent_required")) return QStringLiteral("voice_call_agent_required");
    if (code == QLatin1String("voice_quota_exceeded")) return QStringLiteral("voice_call_quota_exceeded");
    if (code == QLatin1String("voice_unavailable")) return QStringLiteral("voice_call_unavailable");
    return QStringLiteral("voice_call_failed");
}

// The session's own error takes precedence over the agent's failure. An empty result means there
// is nothing to report, and the banner hides on it.
QString sessionErrorMessage(const IAgentSession& session) {
    if (const auto& error = session.error()) return error->message();
    const auto agent = session.agent();
    if (agent.failure == AgentStatus::Failure::Timeout) return QStringLiteral("Agent did not connect");
    if (agent.failure == AgentStatus::Failure::Left) return QStringLiteral("Agent left the room unexpectedly");
    return {};
}

// ---- the pill ----

RoomAgentStatus::RoomAgentStatus(IAgentSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("roomAgentStatus"));
    auto* row = new QHBoxLayout(this);
    // The left margin leaves room for the painted dot, which covers 14 to 22, plus a gap of 8
    // before the text.
    row->setContentsMargins(30, 8, 14, 8);
    m_label = new QLabel(this);
    m_label->setFont(roomFont(14, QFont::Medium));
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::foreground.s1.name()));
    row->addWidget(m_label);
    m_changes = session.changes().listen([this](const int&) { refresh(); }, this);
    // The label holds translated text, so it is also rebuilt when the language changes.
    shared::onLanguage(this, [this] { refresh(); });
}

QString RoomAgentStatus::text() const { return m_label->text(); }

QSize RoomAgentStatus::sizeHint() const {
    const QFontMetrics metrics(m_label->font());
    // 44 is the sum of the side margins, 30 and 14, with 4 to spare; 16 is the top and bottom
    // margins. A text 70 wide asks for 118. Change these together with the margins in the
    // constructor.
    return {metrics.horizontalAdvance(m_label->text()) + 44 + 4, metrics.height() + 16};
}

void RoomAgentStatus::refresh() {
    m_status = roomAgentStatus(m_session.agent(), roomAgentOf(m_session.room().participants()));
    fadeTo(m_label, shared::tr(roomAgentStatusKey(m_status)));
    // The size hint depends on the text, so the layout has to ask for it again; update() repaints
    // the dot in the new status colour.
    updateGeometry();
    update();
}

void RoomAgentStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the one-pixel border lies fully inside the widget and is
    // not clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppColors::border.s1, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(roomAgentStatusColor(m_status));
    p.drawEllipse(QRectF(14, box.center().y() - 4, 8, 8));
}

// ---- the banner ----

SessionErrorBanner::SessionErrorBanner(IAgentSession& session, std::function<QCoro::Task<>()> onDismiss,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_onDismiss(std::move(onDismiss)) {
    setObjectName(QStringLiteral("sessionErrorBanner"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(14, 8, 6, 8);
    outer->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(shared::AppIcons::closeCircle({.color = AppColors::danger.s1, .width = 20}).pixmap(2.0));
    outer->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("sessionErrorText"));
    m_text->setWordWrap(true);
    m_text->setFont(roomFont(14, QFont::Medium));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::foreground.s1.name()));
    outer->addWidget(m_text, 1);
    auto* close = shared::AppIcons::closeThin({.color = AppColors::foreground.s3, .width = 16}).widget();
    close->setFixedSize(36, 36);
    // `this->` is needed because the local variable `close` hides the method of the same name.
    m_close = new shared::BouncingWidget(close, [this] { this->close(); });
    m_close->setObjectName(QStringLiteral("sessionErrorClose"));
    outer->addWidget(m_close);
    m_changes = session.changes().listen([this](const int&) { refresh(); }, this);
    // The session may already carry an error when the banner is built; this also hides an empty
    // banner from the start.
    refresh();
}

// Empty while the banner is hidden, whatever the label holds. isHidden() looks at the banner's own
// flag, so a parent that is not shown yet does not count.
QString SessionErrorBanner::message() const { return isHidden() ? QString() : m_text->text(); }

void SessionErrorBanner::refresh() {
    const QString text = sessionErrorMessage(m_session);
    m_text->setText(text);
    setVisible(!text.isEmpty());
}

// There are two cases. A session error is dismissed and the call goes on. An agent failure is not
// an error that can be dismissed, so the callback runs instead; in RoomPage it disconnects, which
// turns isConnected false and closes the page.
void SessionErrorBanner::close() {
    if (m_session.error()) {
        m_session.dismissError();
        return;
    }
    if (m_onDismiss) common::detach(m_onDismiss(), QStringLiteral("LiveKit: end after the agent's failure"));
}

void SessionErrorBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = AppColors::danger.s1;
    border.setAlphaF(0.4);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- the page ----

RoomPage::RoomPage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("roomPage"));
    // The page's address makes the tag unique among live pages, so two open pages never share a
    // controller and each removes its own.
    m_tag = QStringLiteral("room_call_") + QString::number(quintptr(this));
    m_controller = shared::Controllers::put(std::make_unique<AiAgentLiveKitController>(m_args.agentId), m_tag);
    m_disconnectWorker = shared::ever<bool>(
        m_controller->isConnected,
        [this](const bool& connected) {
            // Covers every way a running call can end, whether by the user, the banner or the
            // remote side; none of them needs to close the page itself.
            if (!connected) shared::AppRouter::pop(this);
        },
        this);
    build();
}

AiAgentLiveKitController* RoomPage::controller() const { return m_controller; }

RoomPage::~RoomPage() {
    // The listeners go before the controller, so that changes made during its teardown cannot call
    // back into a page that is being destroyed.
    m_disconnectWorker.dispose();
    m_watches.clear();
    shared::Controllers::remove<AiAgentLiveKitController>(m_tag);
}

void RoomPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it becomes visible again, but the call must be started
    // only once.
    if (m_started) return;
    m_started = true;
    common::detach(connectRoom(), QStringLiteral("LiveKit: open the agent room"));
}

QCoro::Task<> RoomPage::connectRoom() {
    auto alive = common::guard(this);
    auto controller = m_controller;
    const bool connected = co_await controller->connect();
    // The page or the controller may be gone after the wait, so both are checked before the
    // refusal is read.
    if (!alive || !controller || connected) co_return;
    const auto& refusal = controller->refusal.value();
    // A refusal with "voice_quota_exceeded" shows "voice_call_quota_exceeded". A failure without a
    // refusal, such as a denied microphone, shows "voice_call_failed". The message comes before
    // the pop because it needs the page as its context.
    shared::AppRouter::showSnackBar(this, voiceCallFailureKey(refusal ? refusal->code : std::nullopt), true);
    shared::AppRouter::pop(this);
}

// The button has no parent yet; the layout or bar it is put into takes it over. refreshScreen()
// casts the transcript toggle back to RoomRoundButton, so that type has to stay.
QWidget* RoomPage::circleButton(const QString& name, QIcon icon, std::function<void()> onTap) {
    RoomRoundButtonArgs args;
    args.diameter = 44;
    args.icon = std::move(icon);
    args.iconColor = AppColors::foreground.s2;
    args.fill = QColor(Qt::white);
    args.onTap = std::move(onTap);
    auto* button = new RoomRoundButton(args);
    button->setObjectName(name);
    return button;
}

void RoomPage::build() {
    auto& controller = *m_controller;
    auto* back = circleButton(QStringLiteral("roomBack"), shared::AppIcons::chevronLeftThin({.width = 21}).icon(),
                              [this] { shared::AppRouter::pop(this); });
    m_transcriptToggle =
        circleButton(QStringLiteral("roomTranscriptToggle"), shared::AppIcons::chatSimpleIcon({.width = 20}).icon(),
                     [this] { m_controller->toggleAgentScreenMode(); });
    shared::SimpleNavBarArgs bar;
    bar.showBack = false;
    bar.backWidget = back;
    // The right button stands in from the edge as the back button does.
    auto* right = new QWidget;
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(16, 12, 16, 12);
    rightRow->addWidget(m_transcriptToggle);
    bar.rightButton = right;
    bar.titleKey = m_args.title;
    bar.backgroundColorNavBar = AppColors::surface.s2;
    bar.textStyle = shared::TextStyles::bold.style(AppColors::foreground.s1, 20);
    auto* navBar = new shared::SimpleNavBarWidget(bar);

    shared::BasePageArgs page;
    page.appBar = navBar;
    page.backgroundColor = AppColors::surface.s2;
    page.bodyColor = AppColors::surface.s2;
    page.body = [this, &controller](QWidget* context) {
        auto* body = new QWidget(context);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* banner = new SessionErrorBanner(
            controller.session(),
            [guard = QPointer(m_controller)]() -> QCoro::Task<> {
                if (guard) co_await guard->disconnect();
            },
            body);
        auto* bannerRow = new QHBoxLayout;
        bannerRow->setContentsMargins(16, 8, 16, 0);
        bannerRow->addWidget(banner);
        column->addLayout(bannerRow);
        m_views = new QStackedWidget(body);
        // The order matters: refreshScreen() selects index 0 for the agent view and 1 for the
        // transcript.
        m_views->addWidget(new RoomAgentView(controller.session(), m_views));
        m_views->addWidget(new RoomTranscript(controller, m_views));
        column->addWidget(m_views, 1);
        column->addWidget(new RoomControls(controller, body));
        return body;
    };
    auto* frame = new shared::BasePage(page, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    m_watches.push_back(controller.screenState.listen([this](const AgentScreenState&) { refreshScreen(); }, this));
    // Gives the toggle its colours for the starting state, which no change event has reported yet.
    refreshScreen();
}

void RoomPage::refreshScreen() {
    const bool transcript = m_controller->screenState.value() == AgentScreenState::transcription;
    auto* toggle = static_cast<RoomRoundButton*>(m_transcriptToggle);
    // The colours are set before the early return below, so the toggle is right even when the view
    // does not change or is not built yet.
    toggle->setColors(transcript ? AppColors::secondary.s2 : QColor(Qt::white),
                      transcript ? QColor(Qt::white) : AppColors::foreground.s2);
    const int index = transcript ? 1 : 0;
    if (!m_views || m_views->currentIndex() == index) return;
    // Switched before the effect is made, so that currentWidget() below is the incoming view; the
    // outgoing one disappears at once and only the new one fades in.
    m_views->setCurrentIndex(index);
    auto* effect = new QGraphicsOpacityEffect(m_views->currentWidget());
    m_views->currentWidget()->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(shared::motion::duration(250));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    QObject::connect(fade, &QPropertyAnimation::finished, m_views,
                     [view = m_views->currentWidget()] { view->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace live_kit
