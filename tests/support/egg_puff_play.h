#pragma once
// The egg puff recipe as the scripted cook plays it.
#include "support/scripted_cook.h"

namespace cook {

StepPlay eggPuffStep1();

}  // namespace cook
