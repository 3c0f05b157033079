/*
 * Opens the agent's two pages on the root navigator and gives the program an app module whose
 * open() does the same for the voice page. Both openers build a page without a parent and pass it
 * to pushOnRoot, which either pushes it or deletes it.
 */
#include "eleven_agent/routing/eleven_agent_router.h"

#include <QTimer>

#include "common/detach.h"
#include "eleven_agent/pages/conversation_page.h"
#include "eleven_agent/pages/eleven_agent_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace eleven_agent {

namespace {

// Prefers the root navigator above the context and falls back to the program's own, so a null
// context is allowed. With neither, the parentless page is deleted here, since nothing else would
// own it.
void pushOnRoot(QWidget* context, QWidget* page, const QString& name) {
    shared::Navigator* navigator = context ? shared::Navigator::rootOf(context) : nullptr;
    if (!navigator) navigator = shared::AppRouter::navigator();
    if (!navigator) {
        delete page;
        return;
    }
    common::detach(navigator->push(shared::AppRouter::pageRoute(page, {name, {}})), QStringLiteral("open ") + name);
}

}  // namespace

void AppRouter::openAgent(QWidget* context) {
    pushOnRoot(context, new ElevenAgentPage, QStringLiteral("ElevenAgentPage"));
}

void AppRouter::openConversationAgent(QWidget* context, shared::ChatRowStore* chatController,
                                      std::function<void(QString)> playMessageAudio,
                                      std::function<void(QString)> resendTextOnlyMessage,
                                      std::function<void(QString)> sendTextOnlyMessage) {
    // The braces fill Args by position: store, send, replay, resend. That is not the order of this
    // function's parameters, and the shared callback type means a mix-up would compile.
    pushOnRoot(context,
               new ConversationPage({chatController, std::move(sendTextOnlyMessage), std::move(playMessageAudio),
                                     std::move(resendTextOnlyMessage)}),
               QStringLiteral("ConversationAgentPage"));
}

QCoro::Task<> ElevenAgentAppModule::init(common::ServiceLocator&) { co_return; }

void ElevenAgentAppModule::open() {
    // After the next frame, on the program's navigator.
    QTimer::singleShot(0, [] { AppRouter::openAgent(shared::AppRouter::navigator()); });
}

}  // namespace eleven_agent
