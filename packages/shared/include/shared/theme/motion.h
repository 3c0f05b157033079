#pragma once

#include <optional>

namespace shared::motion {

// One factor for every transition of the design system (fades, slides,
// reveals): 1 in the program; tests set 0 so that a transition ends as soon
// as it starts. Looping spinners keep their own pace.
void setDurationScale(double scale);
double durationScale();

// `ms` scaled by the factor, never below 0.
int duration(int ms);

// The platform's ask to disable animations (reduced motion): looping
// decorations then stand still at their starting values. Read from
// QUORVEL_REDUCE_MOTION ("1" disables) unless set here; none returns to it.
bool animationsDisabled();
void setAnimationsDisabled(std::optional<bool> disabled);

}  // namespace shared::motion
