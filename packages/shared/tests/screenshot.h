#pragma once

#include "testing/screenshot.h"
