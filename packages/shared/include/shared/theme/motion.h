#pragma once

namespace shared::motion {

// One factor for every transition of the design system (fades, slides,
// reveals): 1 in the program; tests set 0 so that a transition ends as soon
// as it starts. Looping spinners keep their own pace.
void setDurationScale(double scale);
double durationScale();

// `ms` scaled by the factor, never below 0.
int duration(int ms);

}  // namespace shared::motion
