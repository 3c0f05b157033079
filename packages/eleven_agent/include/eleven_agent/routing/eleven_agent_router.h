#pragma once

#include <functional>

#include <QString>

#include "shared/framework/app_module.h"

class QWidget;

namespace shared {
class ChatRowStore;
}

namespace eleven_agent {

// The voice-agent package's routes.
class AppRouter {
public:
    // Pushes the voice-agent page on the root navigator of `context` ("ElevenAgentPage").
    static void openAgent(QWidget* context);
    // Pushes the written conversation ("ConversationAgentPage").
    static void openConversationAgent(QWidget* context, shared::ChatRowStore* chatController,
                                      std::function<void(QString)> playMessageAudio,
                                      std::function<void(QString)> resendTextOnlyMessage,
                                      std::function<void(QString)> sendTextOnlyMessage);
};

// The voice-agent module of the module registry ("openElevenAgent"): it
// prepares the package once and opens the page after the next frame.
class ElevenAgentAppModule : public shared::AppModule {
public:
    QString eventTag() const override { return QStringLiteral("openElevenAgent"); }
    QCoro::Task<> init(common::ServiceLocator& locator) override;
    void open() override;
};

}  // namespace eleven_agent
