/*
 * Shows the written conversation with the agent as a nav bar over a chat list and a composer. The
 * page holds no messages itself: rows come from the chatController in Args, and sent texts and
 * replay taps go out through the callbacks there. A sent text leaves by send(), while a mouse
 * release on the chat widget is caught by the event filter and turned into a message id. Both
 * paths also drop keyboard focus.
 */
#include "eleven_agent/pages/conversation_page.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "eleven_agent/controllers/eleven_agent_controller.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_controller.h"
#include "shared/widgets/chat/voice_text_input_builder.h"

namespace eleven_agent {

using shared::AppColors;

namespace {

// Clears focus on whichever child of the page holds it; with none focused it does nothing.
void hideKeyboard(QWidget* page) {
    if (auto* focused = page->focusWidget()) focused->clearFocus();
}

}  // namespace

ConversationPage::ConversationPage(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_text(std::make_unique<shared::ComposerTextController>()) {
    setObjectName(QStringLiteral("conversationAgentPage"));
    shared::SimpleNavBarArgs bar;
    bar.titleKey = QStringLiteral("conversation_title");
    bar.backgroundColorNavBar = AppColors::secondary.s2;
    bar.textColor = QColor(Qt::white);
    bar.textStyle = shared::TextStyles::bold.style(QColor(Qt::white), 16);
    bar.titleAlign = Qt::AlignLeft | Qt::AlignVCenter;

    shared::BasePageArgs page;
    page.appBar = new shared::SimpleNavBarWidget(bar);
    page.backgroundColor = AppColors::border.s3;
    page.bodyColor = AppColors::border.s3;
    page.body = [this](QWidget* context) {
        shared::ChatWidget::Options options;
        // The store is a raw pointer that this page never deletes, so the caller must keep it
        // alive as long as the chat widget.
        options.rowStore = m_args.chatController;
        options.currentUserId = ElevenAgentController::userAuthorId();
        options.isPeopleChat = false;
        options.reversedList = false;
        options.narrationBuilder = [](const shared::ChatRow&, qreal) { return std::optional<shared::ChatElement>(); };
        options.optionsBuilder = [](const shared::ChatRow&, qreal) { return std::optional<shared::ChatElement>(); };
        m_chat = new shared::ChatWidget(options, context);
        m_chat->setObjectName(QStringLiteral("conversationAgentChat"));
        // The filter sits on the chat widget itself, which is why eventFilter compares against
        // m_chat.
        m_chat->installEventFilter(this);
        shared::VoiceTextInputBuilder::Options composer;
        composer.viewItem.controller = m_text.get();
        composer.onSend = [this](const QString& text) { send(text); };
        m_composer = new shared::VoiceTextInputBuilder(composer);
        m_composer->setObjectName(QStringLiteral("conversationAgentComposer"));
        m_chat->setComposer(m_composer);
        return m_chat;
    };
    auto* frame = new shared::BasePage(page, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

ConversationPage::~ConversationPage() = default;

void ConversationPage::send(const QString& text) {
    // Trimming serves only this check: a text of spaces is dropped and stays in the field, while a
    // real one is passed on with its outer spaces.
    if (text.trimmed().isEmpty()) return;
    m_text->clear();
    if (m_args.onSendText) m_args.onSendText(text);
    hideKeyboard(this);
}

// A tap on a message (not a drag): hide the keyboard, then replay it.
bool ConversationPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_chat && event->type() == QEvent::MouseButtonRelease) {
        // The position is relative to the chat widget, the same space the message rectangles are
        // tested in. Rows without a rectangle are skipped, and the first hit ends the search, so
        // one release replays at most one message.
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        for (const auto& id : m_chat->visibleRowIds()) {
            const auto rect = m_chat->messageRect(id);
            if (!rect || !rect->contains(at)) continue;
            hideKeyboard(this);
            if (m_args.onPlayMessageAudio) m_args.onPlayMessageAudio(shared::messageIdOfRow(id));
            break;
        }
    }
    // The base filter returns false, so the release still reaches the chat widget.
    return QWidget::eventFilter(watched, event);
}

}  // namespace eleven_agent
