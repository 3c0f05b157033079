#pragma once

#include <functional>

#include <QString>
#include <QWidget>

namespace shared {
class ChatRowStore;
class ChatWidget;
class ComposerTextController;
class VoiceTextInputBuilder;
}  // namespace shared

namespace eleven_agent {

// The written side of a voice-agent conversation: the controller's messages
// in the chat list (tapping an agent message replays its audio) and a
// composer to type to the agent. Messages added while it is open show at once.
class ConversationPage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        shared::ChatRowStore* chatController = nullptr;
        std::function<void(QString text)> onSendText;
        std::function<void(QString messageId)> onPlayMessageAudio;
        std::function<void(QString text)> onResendText;
    };
    explicit ConversationPage(Args args, QWidget* parent = nullptr);
    ~ConversationPage() override;

    shared::ChatWidget* chat() const { return m_chat; }
    shared::VoiceTextInputBuilder* composer() const { return m_composer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send(const QString& text);

    Args m_args;
    std::unique_ptr<shared::ComposerTextController> m_text;
    shared::ChatWidget* m_chat = nullptr;
    shared::VoiceTextInputBuilder* m_composer = nullptr;
};

}  // namespace eleven_agent
