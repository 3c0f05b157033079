/*
 * Wraps the shared orb and drives it from two flags, listening and speaking. update() stores
 * changed flags and syncState() picks the orb's mode from them; while both are true, a looping
 * animation feeds the orb a level through feedOrb(), so it pulses without measuring real sound.
 */
#include "eleven_agent/widgets/eleven_agent_orb.h"
#include "shared/theme/motion.h"

#include <cmath>
#include <numbers>

#include <QVBoxLayout>

namespace eleven_agent {

ElevenAgentOrb::ElevenAgentOrb(bool isListening, bool isSpeaking, qreal size, QWidget* parent)
    : QWidget(parent), m_listening(isListening), m_speaking(isSpeaking) {
    setObjectName(QStringLiteral("elevenAgentOrb"));
    // Livelier than the orb's defaults: a floor, a faster release, more gain.
    m_orbController.decay = 16;
    m_orbController.gain = 1.15;
    m_orbController.level = 0.02;
    m_pulse.setDuration(1600);
    m_pulse.setStartValue(0.0);
    m_pulse.setEndValue(1.0);
    m_pulse.setLoopCount(-1);
    QObject::connect(&m_pulse, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { feedOrb(value.toReal()); });
    m_orb = new shared::IvraOrb(&m_orbController, size, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_orb, 0, Qt::AlignCenter);
    syncState();
}

ElevenAgentOrb::~ElevenAgentOrb() { m_pulse.stop(); }

void ElevenAgentOrb::update(bool isListening, bool isSpeaking) {
    // An unchanged pair stops here, so repeated refreshes neither reset the level nor disturb a
    // running pulse.
    if (isListening == m_listening && isSpeaking == m_speaking) return;
    m_listening = isListening;
    m_speaking = isSpeaking;
    syncState();
}

void ElevenAgentOrb::syncState() {
    // Speaking mode needs both flags; speaking without listening falls through to idle.
    if (m_listening && m_speaking) {
        m_orbController.speak();
        shared::motion::startLoop(m_pulse);
        return;
    }
    if (m_listening)
        m_orbController.listen();
    else
        m_orbController.idle();
    m_orbController.level = 0.02;
    m_pulse.stop();
    m_pulse.setCurrentTime(0);
}

// Maps one loop, 0 to 1, onto a sine between 0.3 and 0.85. At 0.25 the sine is 1, giving (0.5 +
// 0.5) * 0.55 + 0.3 = 0.85; at 0.75 it is -1, giving 0.3.
void ElevenAgentOrb::feedOrb(qreal progress) {
    if (!m_speaking) return;
    m_orbController.level = (std::sin(2 * std::numbers::pi * progress) * 0.5 + 0.5) * 0.55 + 0.3;
}

}  // namespace eleven_agent
