/*
 * Builds the voice page around one ElevenAgentController that it creates and removes itself. A tap
 * on the orb goes to the controller, whose isListening and isAgentSpeaking values then call
 * refresh(), and refresh() redraws the option button, orb, label and suggestion from those two
 * values. The option button opens the written conversation on the same controller, so both pages
 * share its rows. The child widgets must exist before the first refresh, and the watches must end
 * before the controller does.
 */
#include "eleven_agent/pages/eleven_agent_page.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/logger.h"
#include "eleven_agent/controllers/eleven_agent_controller.h"
#include "eleven_agent/routing/eleven_agent_router.h"
#include "eleven_agent/widgets/eleven_agent_orb.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace eleven_agent {

using shared::AppColors;

namespace {

constexpr QRgb kPageDark = 0xFF0A1F1D;
constexpr QRgb kTeal = 0xFF0D9488;
const QRgb kTealDeep = shared::AppColors::secondary.s2.rgba();
constexpr QRgb kGreyText = 0xFF99A5B3;

// The round option button: a teal gradient when enabled, a light one when not.
class OptionButton : public QWidget {
public:
    explicit OptionButton(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(32, 32); }
    // Changes only the drawing. The widget stays enabled for Qt and still gets clicks, so the
    // press handler has to check the state itself.
    void setEnabledLook(bool enabled) {
        m_enabled = enabled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor::fromRgba(m_enabled ? kTeal : 0xFFE2E2E4));
        g.setColorAt(1, QColor::fromRgba(m_enabled ? kTealDeep : 0xFFE5F4F1));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(rect());
        const auto icon = shared::AppIcons::sound(
            {.color = m_enabled ? QColor(Qt::white) : QColor::fromRgba(0xFF8D8A95), .width = 16});
        // A 16 px icon centred in the 32 px circle: (32 - 16) / 2 = 8 on each side. A change of
        // the fixed size needs a new offset here.
        icon.paint(p, QRectF(8, 8, 16, 16));
    }

private:
    bool m_enabled = true;
};

}  // namespace

ElevenAgentPage::ElevenAgentPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("elevenAgentPage"));
    // The page's own address makes the tag unique among living pages, so two open pages get
    // separate controllers. The destructor needs the same tag to remove the right one.
    m_tag = QStringLiteral("eleven_agent_") + QString::number(quintptr(this));
    m_controller = shared::Controllers::put(std::make_unique<ElevenAgentController>(), m_tag);
    auto& controller = *m_controller;

    auto* option = new OptionButton;
    auto* optionPress = new shared::BouncingWidget(option, [this] {
        // Reads the live values, not the look of the button, so a press while the agent speaks or
        // listens is ignored whatever was last painted.
        if (!m_controller || m_controller->isAgentSpeaking.value() || m_controller->isListening.value()) return;
        auto* c = m_controller.data();
        // The three callbacks go in the order replay, resend, send. They all have the same type,
        // so swapping two would still compile and send a tap to the wrong action. Each holds a
        // QPointer and does nothing once the controller is gone.
        AppRouter::openConversationAgent(
            this, &c->chatController(),
            [c = QPointer(c)](QString id) {
                if (c) common::detach(c->playMessageAudio(id), QStringLiteral("Voice agent: replay"));
            },
            [c = QPointer(c)](QString text) {
                if (c) c->resendTextOnlyMessage(text);
            },
            [c = QPointer(c)](QString text) {
                if (c) common::detach(c->sendTextOnlyMessage(text), QStringLiteral("Voice agent: send"));
            });
    });
    optionPress->setObjectName(QStringLiteral("elevenAgentOption"));
    // Kept as the pressable wrapper, not the OptionButton inside it; refresh() unwraps it again.
    m_option = optionPress;

    auto* close = shared::AppIcons::closeSquare({.color = QColor(Qt::white), .width = 24}).widget();
    auto* closePress = new shared::BouncingWidget(close, [this] { shared::AppRouter::pop(this); });
    closePress->setObjectName(QStringLiteral("elevenAgentClose"));

    shared::SimpleNavBarArgs bar;
    bar.showBack = false;
    bar.backWidget = closePress;
    bar.middleWidget = shared::AppIcons::chatBlob({.width = 24}).widget();
    bar.rightButton = optionPress;
    bar.titleKey = QStringLiteral("eleven_agent_title");
    bar.backgroundColorNavBar = QColor::fromRgba(kPageDark);
    bar.textColor = QColor(Qt::white);
    bar.textStyle = shared::TextStyles::bold.style(QColor(Qt::white), 18);

    shared::BasePageArgs page;
    page.appBar = new shared::SimpleNavBarWidget(bar);
    page.backgroundColor = QColor::fromRgba(kPageDark);
    page.bodyColor = QColor::fromRgba(kPageDark);
    // This builder fills m_orb, m_listening and m_suggestion. refresh() uses them without a null
    // check, so it must have run before the refresh at the end of the constructor.
    page.body = [this, &controller](QWidget* context) {
        auto* body = new QWidget(context);
        auto* column = new QVBoxLayout(body);
        column->addStretch(1);
        m_orb = new ElevenAgentOrb(controller.isListening.value(), controller.isAgentSpeaking.value(), 260, body);
        // The same call serves both directions: a tap while idle starts listening and a tap while
        // listening stops it. The task is detached because a press handler cannot wait for it.
        auto* orbPress = new shared::BouncingWidget(m_orb, [this] {
            if (m_controller) common::detach(m_controller->startListen(), QStringLiteral("Voice agent: listen"));
        });
        orbPress->setObjectName(QStringLiteral("elevenAgentOrbPress"));
        column->addWidget(orbPress, 0, Qt::AlignHCenter);
        column->addSpacing(12);
        m_listening = new QLabel(body);
        m_listening->setObjectName(QStringLiteral("elevenAgentListening"));
        m_listening->setAlignment(Qt::AlignCenter);
        column->addWidget(m_listening);
        column->addSpacing(12);
        auto* suggestion = new QLabel(body);
        suggestion->setObjectName(QStringLiteral("elevenAgentSuggestion"));
        suggestion->setWordWrap(true);
        suggestion->setAlignment(Qt::AlignCenter);
        suggestion->setFixedWidth(320);
        suggestion->setMargin(14);
        shared::TextStyles::regular.style(QColor::fromRgba(kGreyText), 14).applyTo(suggestion);
        suggestion->setStyleSheet(
            QStringLiteral("QLabel { color: #99A5B3; background: rgba(255,255,255,0.05); "
                           "border: 1px solid rgba(255,255,255,0.12); border-radius: 12px; }"));
        shared::onLanguage(
            suggestion, [suggestion] { suggestion->setText(shared::tr(QStringLiteral("agent_suggestion_action"))); });
        m_suggestion = suggestion;
        column->addWidget(suggestion, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return body;
    };
    auto* frame = new shared::BasePage(page, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    // The new value is ignored because refresh() reads both states again; what it shows depends on
    // the pair, not on the one that changed.
    const auto again = [this](const bool&) { refresh(); };
    m_watches.push_back(controller.isListening.listen(again, this));
    m_watches.push_back(controller.isAgentSpeaking.listen(again, this));
    // The label text is looked up in refresh(), so a language change has to run it too.
    shared::onLanguage(this, [this] { refresh(); });
    refresh();
}

ElevenAgentPage::~ElevenAgentPage() {
    // The watches go first, so a state change during the controller's removal cannot call
    // refresh() on a page that is being destroyed.
    m_watches.clear();
    // Removing the controller is also what ends a running conversation when the page is left.
    shared::Controllers::remove<ElevenAgentController>(m_tag);
}

// Derives the whole look from two flags. With listening true and speaking false, for example, the
// option looks disabled, the label is teal and the suggestion is hidden. Running it again with the
// same flags is harmless, as the orb ignores an unchanged state.
void ElevenAgentPage::refresh() {
    if (!m_controller) return;
    const bool listening = m_controller->isListening.value();
    const bool speaking = m_controller->isAgentSpeaking.value();
    common::consoleLog(QStringLiteral(" is speaking ") + (speaking ? QStringLiteral("true") : QStringLiteral("false")));
    m_optionEnabled = !speaking && !listening;
    // Both casts are unchecked: m_option must remain a BouncingWidget whose child is an
    // OptionButton.
    static_cast<OptionButton*>(static_cast<shared::BouncingWidget*>(m_option)->child())
        ->setEnabledLook(m_optionEnabled);
    m_orb->update(listening, speaking);
    m_listening->setText(
        shared::tr(listening ? QStringLiteral("ai_chat_listening") : QStringLiteral("ai_chat_tap_to_speak")));
    shared::TextStyles::medium.style(listening ? QColor::fromRgba(kTeal) : QColor::fromRgba(kGreyText), 16)
        .applyTo(m_listening);
    // Depends on listening alone, so the suggestion stays visible if the agent speaks without the
    // microphone on.
    m_suggestion->setVisible(!listening);
}

}  // namespace eleven_agent
