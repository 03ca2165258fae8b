/*
 * Builds timed waits; a wait reversed is the same wait, so reverse() copies as clone() does.
 */
#include "engine/actions/delay.h"

namespace bw {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

}  // namespace bw
