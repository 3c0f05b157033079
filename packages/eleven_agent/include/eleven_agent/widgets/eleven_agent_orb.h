#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include "shared/widgets/orb/ivra_orb.h"

namespace eleven_agent {

// The voice-agent page's orb: idle, listening, or speaking with a level that
// swings between 0.3 and 0.85 once per 1.6 s while the agent talks.
class ElevenAgentOrb : public QWidget {
    Q_OBJECT
public:
    ElevenAgentOrb(bool isListening, bool isSpeaking, qreal size = 260, QWidget* parent = nullptr);
    ~ElevenAgentOrb() override;

    // The page's flags changed.
    void update(bool isListening, bool isSpeaking);
    shared::IvraOrbController& orbController() { return m_orbController; }
    shared::IvraOrb* orb() const { return m_orb; }
    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }
    // One pulse frame at `progress` (0..1).
    void feedOrb(qreal progress);

private:
    void syncState();

    bool m_listening;
    bool m_speaking;
    shared::IvraOrbController m_orbController;
    QVariantAnimation m_pulse;
    shared::IvraOrb* m_orb = nullptr;
};

}  // namespace eleven_agent
