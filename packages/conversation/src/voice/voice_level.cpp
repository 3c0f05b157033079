/*
 * Turns sound peaks into decibels and scales levels to 0..1 against a range that follows the
 * recent input.
 */
#include "conversation/voice/voice_level.h"

#include <algorithm>
#include <cmath>

namespace conversation {

// A new extreme is taken at once, while the opposite bound drifts towards the reading by kDrift.
// The first reading sets both bounds and gives 0; kMinimumRange avoids a division by zero then.
double VoiceLevelMeter::normalise(double x) {
    if (!m_floor || x < *m_floor)
        m_floor = x;
    else
        m_floor = *m_floor + (x - *m_floor) * kDrift;
    if (!m_ceiling || x > *m_ceiling)
        m_ceiling = x;
    else
        m_ceiling = *m_ceiling - (*m_ceiling - x) * kDrift;
    const double range = std::max(*m_ceiling - *m_floor, kMinimumRange);
    return std::clamp((x - *m_floor) / range, 0.0, 1.0);
}

void VoiceLevelMeter::reset() {
    m_floor.reset();
    m_ceiling.reset();
}

double dbfsOfPeak(double peak) {
    constexpr double kSilence = -160.0;
    // Written as a negation so that NaN also counts as silence. A peak of 0.1 gives -20 dBFS, and
    // peaks above 1 give 0.
    if (!(peak > 0.0)) return kSilence;
    return std::max(kSilence, 20.0 * std::log10(std::min(peak, 1.0)));
}

}  // namespace conversation
