#pragma once

#include "shared/framework/one_shot_timer.h"

namespace hrm {

using shared::OneShotTimer;
using shared::QtOneShotTimer;

}  // namespace hrm
