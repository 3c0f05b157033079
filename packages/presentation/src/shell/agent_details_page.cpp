/*
 * Loads one agent by id and shows it on a coloured card, either as a full page with a back button
 * or as a 360-pixel side panel with a title bar. The page creates the controller and the hero,
 * then starts the load; the hero binds to the controller's agent and error values and redraws
 * itself in place when they change. Retry runs the same load again. Button presses go from the
 * hero through callbacks to the page, apart from calling and retrying, which the hero handles
 * itself. The page's accessors read back what the hero currently displays.
 */
#include "presentation/shell/agent_details_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "presentation/account/main_app_router.h"
#include "presentation/shell/agent_directory.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "squad_domain/usecases/agent_use_cases.h"

namespace presentation {

using namespace shared;
using squad_domain::AgentEntity;

// Accepts one id per controller: a second call throws before it changes the id or starts a load.
// Later reloads go through loadAgent(), which reuses the stored id.
void AgentDetailsController::init(const QString& agentId) {
    if (m_hasId) throw std::logic_error("the agent id is set once");
    m_hasId = true;
    m_agentId = agentId;
    common::detach(loadAgent(), QStringLiteral("load the agent"));
}

QCoro::Task<> AgentDetailsController::loadAgent() {
    // There is no suspension between this test and raising the flag, so a second call made while a
    // load is running ends here and leaves all state untouched.
    if (isLoading.value()) co_return;
    isLoading.set(true);
    // Clearing the error before the request makes the hero swap its error text and retry button
    // for the spinner during a retry.
    hasError.set(false);
    // Must be taken before the co_await, because the controller may be destroyed while the
    // coroutine is suspended. After resuming, the guard is tested first, so isClosed() is not
    // called on a dead object.
    auto alive = common::guard(this);
    const auto result = co_await getUseCase<squad_domain::GetAgentUseCase>()->call({m_agentId});
    if (!alive || isClosed()) co_return;
    // A failed load sets the error flag and leaves the agent value as it was. The loading flag
    // drops last, after the outcome has been published.
    if (result.isLeft())
        hasError.set(true);
    else
        agent.set(result.right());
    isLoading.set(false);
}

namespace agent_details_page_parts {

// Takes the first letter of the leading words, in upper case, and stops at two: "Ada Lovelace
// King" gives "AL" and "support" gives "S". Repeated spaces add nothing, and an empty title gives
// an empty string.
QString initialsOf(const QString& title) {
    QString out;
    for (const QString& word : title.split(u' ', Qt::SkipEmptyParts)) {
        out += word.left(1).toUpper();
        if (out.size() == 2) break;
    }
    return out;
}

// A round 42 x 42 action of the hero: white at 18 % with a white ring.
QPushButton* heroAction(const VectorIcon& icon, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedSize(42, 42);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(icon.icon());
    b->setIconSize(QSize(18, 18));
    // The radius of 21 is half the fixed 42-pixel side, which is what makes the button a circle;
    // change both together. Alpha runs to 255 here, so 46 is about 18 %.
    b->setStyleSheet(
        QStringLiteral("QPushButton{background:rgba(255,255,255,46);border:1px solid "
                       "rgba(255,255,255,71);border-radius:21px;}"
                       "QPushButton:pressed{background:rgba(255,255,255,80);}"));
    return b;
}

// The agent's picture: a rounded square, white at 20 % with a ring, the
// picture or the initials.
class Avatar : public QWidget {
public:
    explicit Avatar(int size, QWidget* parent) : QWidget(parent), m_size(size) { setFixedSize(size, size); }
    // May be called repeatedly, and the hero does so at each refresh. The old picture is deleted
    // first so that widgets don't pile up, and a missing or empty address falls back to the
    // initials.
    void setAgent(const AgentEntity& agent) {
        m_initials = initialsOf(agent.title);
        delete m_picture;
        m_picture = nullptr;
        if (agent.avatarUrl && !agent.avatarUrl->isEmpty()) {
            m_picture = new CustomNetworkImageWidget(
                {.url = *agent.avatarUrl, .fit = ImageFit::Cover, .width = qreal(m_size), .height = qreal(m_size)},
                this);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(0, 0, m_size, m_size), 0.3 * m_size, 0.3 * m_size);
            // The picture is a child widget that paints over this one, so its corners have to be
            // cut by a mask. The radius matches the painted square: 0.3 * 72 = 21.6 pixels.
            m_picture->setMask(QRegion(clip.toFillPolygon().toPolygon()));
            // A child created after its parent is already on screen stays hidden until it is shown
            // explicitly.
            m_picture->show();
        }
        update();
    }
    bool showsInitials() const { return !m_picture; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the one-pixel ring wholly inside the widget; on the bare
        // rectangle, half of the stroke would be cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(255, 255, 255, 102), 1));
        p.setBrush(QColor(255, 255, 255, 51));
        p.drawRoundedRect(box, 0.3 * m_size, 0.3 * m_size);
        if (m_picture) return;
        p.setPen(Qt::white);
        p.setFont(TextStyles::black.builder(0.34 * m_size, Qt::white).font());
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    int m_size;
    QString m_initials;
    QWidget* m_picture = nullptr;
};

// A rounded pill, white at 18 %, with one line of white 12-point medium text.
class Pill : public QWidget {
public:
    explicit Pill(QWidget* parent) : QWidget(parent) {}
    // The size hint depends on the text, so the layout has to be told about the change as well as
    // the painting.
    void setText(const QString& text) {
        m_text = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    // Adds 10 pixels at each side and 4 above and below, so text 50 pixels wide asks for a pill of
    // 70. The minimum is the same size, which keeps the layout from squeezing the pill.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(m_text) + 20, metrics.height() + 8};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Hides QWidget::font(), so measuring and painting use the same font. If they differed, the
    // size hint would no longer fit the drawn text.
    QFont font() const { return TextStyles::medium.builder(12, Qt::white).font(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 46));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(Qt::white);
        p.setFont(font());
        // Elision starts only when the pill is narrower than its hint: at full size the text has
        // width() - 12, which is 8 pixels more than it needs.
        p.drawText(rect(), Qt::AlignCenter, QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width() - 12));
    }

private:
    QString m_text;
};

Pill* pillLabel(QWidget* parent) { return new Pill(parent); }

}  // namespace agent_details_page_parts

// The coloured card at the top of the page; it paints its gradient and
// rings and updates its children in place from the controller.
class AgentHero : public QWidget {
public:
    AgentHero(AgentDetailsController* controller, bool panel, std::function<void()> onBack,
              std::function<void()> onChat, QWidget* parent)
        : QWidget(parent), m_controller(controller), m_panel(panel) {
        using namespace agent_details_page_parts;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, panel ? 20 : 8, 20, 24);
        column->setSpacing(0);
        m_call = heroAction(AppIcons::chatActionCall({.color = Qt::white}), QStringLiteral("agentCall"), this);
        m_chat = heroAction(AppIcons::addIcon({.color = Qt::white}), QStringLiteral("agentNewChat"), this);
        connect(m_call, &QPushButton::clicked, this, [this] {
            if (m_controller->agent.value()) MainAppRouter::openAgentCall(*m_controller->agent.value());
        });
        connect(m_chat, &QPushButton::clicked, this, [onChat] { onChat(); });
        m_shown = new QWidget(this);
        // In the panel the buttons belong to the agent content and are hidden with it. On the full
        // page they share the top row with the back button, which must stay usable while loading
        // or after an error, so show() also hides call and chat one by one.
        auto* actions = new QWidget(panel ? m_shown : this);
        auto* actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        actionRow->setSpacing(10);
        actionRow->addWidget(m_call);
        actionRow->addWidget(m_chat);
        if (!panel) {
            auto* top = new QHBoxLayout;
            m_back = heroAction(AppIcons::chevronRightThin({.color = Qt::white}), QStringLiteral("agentBack"), this);
            // Turns the right-pointing chevron by 180 degrees to get the back arrow.
            m_back->setIcon(QIcon(m_back->icon().pixmap(18).transformed(QTransform().rotate(180))));
            connect(m_back, &QPushButton::clicked, this, [onBack] { onBack(); });
            top->addWidget(m_back);
            top->addStretch(1);
            top->addWidget(actions);
            column->addLayout(top);
            column->addSpacing(18);
        }
        auto* shown = new QVBoxLayout(m_shown);
        shown->setContentsMargins(0, 0, 0, 0);
        shown->setSpacing(0);
        auto* avatarRow = new QHBoxLayout;
        m_avatar = new Avatar(72, m_shown);
        avatarRow->addWidget(m_avatar);
        avatarRow->addStretch(1);
        if (panel) avatarRow->addWidget(actions, 0, Qt::AlignTop);
        shown->addLayout(avatarRow);
        shown->addSpacing(16);
        m_title = new QLabel(m_shown);
        m_title->setObjectName(QStringLiteral("agentTitle"));
        m_title->setWordWrap(true);
        TextStyles::black.builder(28, Qt::white).applyTo(m_title);
        shown->addWidget(m_title);
        // A widget rather than layout spacing, so that the gap can be hidden together with an
        // empty description.
        m_descriptionGap = new QWidget(m_shown);
        m_descriptionGap->setFixedHeight(6);
        shown->addWidget(m_descriptionGap);
        m_description = new QLabel(m_shown);
        m_description->setWordWrap(true);
        TextStyles::regular.builder(15, QColor(255, 255, 255, 204)).applyTo(m_description);
        shown->addWidget(m_description);
        shown->addSpacing(14);
        auto* pills = new QHBoxLayout;
        pills->setSpacing(6);
        m_voicePill = pillLabel(m_shown);
        m_skillsPill = pillLabel(m_shown);
        m_modelPill = pillLabel(m_shown);
        for (Pill* l : {m_voicePill, m_skillsPill, m_modelPill}) pills->addWidget(l);
        pills->addStretch(1);
        shown->addLayout(pills);
        column->addWidget(m_shown);

        m_placeholder = new QWidget(this);
        m_placeholder->setFixedHeight(180);
        auto* place = new QVBoxLayout(m_placeholder);
        place->setAlignment(Qt::AlignCenter);
        m_loading = new LoadingIndicatorWidget(30, Qt::white, m_placeholder);
        place->addWidget(m_loading, 0, Qt::AlignHCenter);
        m_errorText = new QLabel(m_placeholder);
        TextStyles::medium.builder(14, Qt::white).applyTo(m_errorText);
        place->addWidget(m_errorText, 0, Qt::AlignHCenter);
        m_retry =
            heroAction(AppIcons::calendarRefresh({.color = Qt::white}), QStringLiteral("agentRetry"), m_placeholder);
        // Calls loadAgent() directly, since init() would throw the second time.
        connect(m_retry, &QPushButton::clicked, this,
                [this] { common::detach(m_controller->loadAgent(), QStringLiteral("load the agent")); });
        place->addWidget(m_retry, 0, Qt::AlignHCenter);
        column->addWidget(m_placeholder);
        column->addStretch(1);

        // The loading flag is not bound: show() works out the spinner from the absence of both an
        // agent and an error.
        shared::bind<std::optional<AgentEntity>>(controller->agent, this, [this](const auto&) { show(); });
        shared::bind<bool>(controller->hasError, this, [this](const auto&) { show(); });
        onLanguage(this, [this] { show(); });
    }

    // Picks one of three states: an agent shows the content, no agent and no error shows the
    // spinner, and no agent with an error shows the message and retry. An agent wins over an
    // error, because the placeholder holding the error widgets is then hidden. This hides
    // QWidget::show(), so calling it on a hero pointer refreshes the content instead of making the
    // widget visible.
    void show() {
        const auto& agent = m_controller->agent.value();
        m_shown->setVisible(agent.has_value());
        m_placeholder->setVisible(!agent);
        const bool error = m_controller->hasError.value();
        m_loading->setVisible(!error);
        m_errorText->setVisible(error);
        m_retry->setVisible(error);
        m_errorText->setText(shared::tr(QStringLiteral("agent_load_error")));
        m_call->setVisible(agent && isVoice(*agent));
        m_chat->setVisible(agent.has_value());
        if (agent) {
            m_avatar->setAgent(*agent);
            m_title->setText(agent->title);
            // Trimming turns a description of nothing but white space into an empty one, which
            // hides both the label and its gap.
            const QString description = agent->description.value_or(QString()).trimmed();
            m_description->setText(description);
            m_description->setVisible(!description.isEmpty());
            m_descriptionGap->setVisible(!description.isEmpty());
            m_voicePill->setText(shared::tr(QStringLiteral("agents_voice")));
            m_voicePill->setVisible(isVoice(*agent));
            m_skillsPill->setText(shared::trCount(QStringLiteral("agents_skills"), agent->skillCount));
            m_skillsPill->setVisible(agent->skillCount > 0);
            m_modelPill->setText(agent->model);
            m_modelPill->setVisible(!agent->model.isEmpty());
        }
        // The card's gradient comes from the agent, so the background needs repainting too.
        update();
    }

    // Public because the page's accessors read these widgets directly. The back button stays null
    // in the panel.
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    agent_details_page_parts::Pill* m_voicePill = nullptr;
    agent_details_page_parts::Pill* m_skillsPill = nullptr;
    agent_details_page_parts::Pill* m_modelPill = nullptr;
    QPushButton* m_call = nullptr;
    QPushButton* m_chat = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_retry = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& agent = m_controller->agent.value();
        // Until an agent is there, a fixed grey-blue pair stands in for its colours.
        const auto [light, deep] = agent
                                       ? agentGradient(*agent)
                                       : std::pair<QColor, QColor>{QColor(0x64, 0x74, 0x8B), QColor(0x33, 0x41, 0x55)};
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, light);
        gradient.setColorAt(1, deep);
        QPainterPath card;
        const QRectF r(rect());
        // The top corners are square and the bottom two are rounded by curves that start 28 pixels
        // from each corner and use the corner itself as control point.
        card.moveTo(r.topLeft());
        card.lineTo(r.topRight());
        card.lineTo(r.right(), r.bottom() - 28);
        card.quadTo(r.bottomRight(), QPointF(r.right() - 28, r.bottom()));
        card.lineTo(r.left() + 28, r.bottom());
        card.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - 28));
        card.closeSubpath();
        p.fillPath(card, gradient);
        // The rings reach past the card's top and right edges, so the clip has to be set before
        // they are drawn. The larger one is centred at 40 pixels from the right and 40 from the
        // top, with a radius of 110.
        p.setClipPath(card);
        p.setBrush(Qt::NoBrush);
        // Two decorative rings behind the content at the top right.
        p.setPen(QPen(QColor(255, 255, 255, 23), 20));
        p.drawEllipse(QRectF(r.right() - 150, -70, 220, 220));
        p.setPen(QPen(QColor(255, 255, 255, 18), 20));
        p.drawEllipse(QRectF(r.right() - 70, 30, 96, 96));
    }

private:
    // Borrowed from the page; the hero does not delete it.
    AgentDetailsController* m_controller;
    bool m_panel;
    agent_details_page_parts::Avatar* m_avatar = nullptr;
    QWidget* m_shown = nullptr;
    QWidget* m_descriptionGap = nullptr;
    QWidget* m_placeholder = nullptr;
    LoadingIndicatorWidget* m_loading = nullptr;
    QLabel* m_errorText = nullptr;
};

AgentDetailsPage::AgentDetailsPage(AgentDetailsArgs args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<AgentDetailsController>(); }), m_args(std::move(args)) {
    initState();
    setObjectName(QStringLiteral("agentDetails"));
    // A plain QWidget subclass ignores the background and border of a style sheet without this
    // attribute. The sheets below select by object name, so the name must stay "agentDetails" for
    // them to apply.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (isPanel()) {
        setFixedWidth(360);
        setStyleSheet(QStringLiteral("#agentDetails{background:white;border-left:1px solid %1;}")
                          .arg(cssColor(AppColors::neutral.border)));
        auto* bar = new QWidget(this);
        bar->setFixedHeight(64);
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(20, 0, 12, 0);
        auto* title = new QLabel(bar);
        TextStyles::bold.builder(17, QColor::fromRgba(0xFF111827)).applyTo(title);
        barRow->addWidget(title, 1);
        m_close = new QPushButton(bar);
        m_close->setObjectName(QStringLiteral("agentPanelClose"));
        m_close->setFixedSize(36, 36);
        m_close->setIcon(AppIcons::closeThin({.color = QColor::fromRgba(0xFF3D4550), .width = 16}).icon());
        m_close->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:18px;}"
                                              "QPushButton:hover{background:%1;}")
                                   .arg(cssColor(AppColors::workspace.hoverGrey)));
        m_close->setCursor(Qt::PointingHandCursor);
        // The heading and the tooltip get their text here and nowhere else, so a language change
        // updates both.
        onLanguage(bar, [title, this] {
            title->setText(shared::tr(QStringLiteral("about_agent")));
            m_close->setToolTip(shared::tr(QStringLiteral("close")));
        });
        connect(m_close, &QPushButton::clicked, this, [this] { m_args.onClose(); });
        barRow->addWidget(m_close);
        column->addWidget(bar);
    } else {
        setStyleSheet(QStringLiteral("#agentDetails{background:%1;}").arg(cssColor(AppColors::surface.s2)));
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the bar always present, the viewport keeps its width when the content outgrows the
    // height, and wrapped text does not reflow.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    m_hero = new AgentHero(
        controller(), isPanel(), [this] { AppRouter::pop(this); }, [this] { startChat(); }, content);
    inner->addWidget(m_hero);
    inner->addSpacing(24);
    inner->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the content's background fill on. Transparency
    // lets the page's own colour show around the hero.
    content->setStyleSheet(QStringLiteral("background:transparent;"));
    column->addWidget(scroll, 1);
    // Comes last so that the hero's bindings exist before the load changes any value.
    controller()->init(m_args.agentId);
}

// The child widgets still exist at this point, since QWidget deletes them later, in its own
// destructor.
AgentDetailsPage::~AgentDetailsPage() { dispose(); }

// Passes on the loaded agent first, if there is one, then leaves by one of two ways: the panel
// calls its optional callback and does nothing more, while the full page opens a new chat using
// the id it was given.
void AgentDetailsPage::startChat() {
    if (const auto& agent = controller()->agent.value()) rememberAgent(*agent);
    if (isPanel()) {
        if (m_args.onStartChat) m_args.onStartChat();
        return;
    }
    common::detach(MainAppRouter::openNewAgentChat(m_args.agentId), QStringLiteral("open a new agent chat"));
}

// Visibility is judged relative to the page, so the answer is right even before the page itself is
// on screen. While the placeholder is up, the result is empty.
QString AgentDetailsPage::shownTitle() const {
    return m_hero->m_title->isVisibleTo(this) ? m_hero->m_title->text() : QString();
}
QString AgentDetailsPage::shownDescription() const {
    return m_hero->m_description->isVisibleTo(this) ? m_hero->m_description->text() : QString();
}
// Keeps the order voice, skills, model and skips hidden pills: a non-voice agent with 3 skills and
// a model name gives two entries.
QStringList AgentDetailsPage::shownPills() const {
    using namespace agent_details_page_parts;
    QStringList out;
    for (Pill* l : {m_hero->m_voicePill, m_hero->m_skillsPill, m_hero->m_modelPill})
        if (l->isVisibleTo(this)) out << l->text();
    return out;
}
// The button accessors return the widget even while it is hidden, so callers must check visibility
// themselves. The widgets remain owned by the hero's widget tree.
QPushButton* AgentDetailsPage::callButton() const { return m_hero->m_call; }
QPushButton* AgentDetailsPage::chatButton() const { return m_hero->m_chat; }
QPushButton* AgentDetailsPage::retryButton() const { return m_hero->m_retry; }

}  // namespace presentation
