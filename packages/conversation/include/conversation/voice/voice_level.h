#pragma once

#include <optional>

namespace conversation {

// Turns input amplitudes (dBFS) into the 0..1 level of the recording bar. It
// follows the input's own range: the floor drops to a quieter reading at once
// and rises by 1 % of the gap per reading; the ceiling rises to a louder
// reading at once and falls by 1 % of the gap per reading; the range it
// divides by is never below 18 dB.
class VoiceLevelMeter {
public:
    static constexpr double kDrift = 0.01;
    static constexpr double kMinimumRange = 18.0;

    double normalise(double dbfs);
    void reset();

    std::optional<double> floor() const { return m_floor; }
    std::optional<double> ceiling() const { return m_ceiling; }

private:
    std::optional<double> m_floor;
    std::optional<double> m_ceiling;
};

// The level in dBFS of a peak given as a fraction of full scale; silence
// reads as -160 dBFS.
double dbfsOfPeak(double peak);

}  // namespace conversation
