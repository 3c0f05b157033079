#pragma once

#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "eleven_agent/controllers/eleven_agent_controller.h"

class QLabel;

namespace eleven_agent {

class ElevenAgentOrb;

// The outside voice agent's full-screen talk page: the orb to tap, whether
// the program listens, a suggestion, and a bar with a close control and the
// button that opens the written conversation. It owns its controller's
// registration for its life.
class ElevenAgentPage : public QWidget {
    Q_OBJECT
public:
    explicit ElevenAgentPage(QWidget* parent = nullptr);
    ~ElevenAgentPage() override;

    ElevenAgentController* controller() const { return m_controller; }
    ElevenAgentOrb* orb() const { return m_orb; }
    QWidget* optionButton() const { return m_option; }
    bool optionEnabled() const { return m_optionEnabled; }
    QLabel* listeningLabel() const { return m_listening; }
    QWidget* suggestion() const { return m_suggestion; }

private:
    void refresh();

    QString m_tag;
    QPointer<ElevenAgentController> m_controller;
    ElevenAgentOrb* m_orb = nullptr;
    QWidget* m_option = nullptr;
    bool m_optionEnabled = true;
    QLabel* m_listening = nullptr;
    QWidget* m_suggestion = nullptr;
    std::vector<common::Subscription> m_watches;
};

}  // namespace eleven_agent
