#pragma once

#include "shared/fakes/recording_launcher.h"
