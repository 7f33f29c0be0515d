#pragma once

// The take benchmark still includes the database helpers by this name.
#include "BenchEnvironment.h"
