#pragma once

// The take benchmark still includes the timing helpers by this name.
#include "BenchCore.h"
