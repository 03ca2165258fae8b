/*
 * Builds layers; init() runs Node's setup first and gives up if that fails.
 */
#include "engine/scene/layer.h"

namespace bw {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    fillVisibleArea();
    return true;
}

std::string Layer::describe() const { return describeAs("Layer"); }

}  // namespace bw
