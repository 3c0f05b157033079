#include "shared/theme/motion.h"

#include <algorithm>
#include <cmath>

namespace shared::motion {

namespace {
double g_scale = 1.0;
}

void setDurationScale(double scale) { g_scale = std::max(0.0, scale); }

double durationScale() { return g_scale; }

int duration(int ms) { return std::max(0, int(std::lround(ms * g_scale))); }

}  // namespace shared::motion
