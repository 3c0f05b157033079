#include "shared/theme/motion.h"

#include <algorithm>
#include <cmath>

#include <QtGlobal>

namespace shared::motion {

namespace {
double g_scale = 1.0;
std::optional<bool> g_animationsDisabled;
}  // namespace

void setDurationScale(double scale) { g_scale = std::max(0.0, scale); }

double durationScale() { return g_scale; }

int duration(int ms) { return std::max(0, int(std::lround(ms * g_scale))); }

bool animationsDisabled() {
    if (g_animationsDisabled) return *g_animationsDisabled;
    return qEnvironmentVariable("QUORVEL_REDUCE_MOTION") == QLatin1String("1");
}

void setAnimationsDisabled(std::optional<bool> disabled) { g_animationsDisabled = disabled; }

}  // namespace shared::motion
