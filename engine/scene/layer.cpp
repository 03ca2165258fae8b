#include "engine/scene/layer.h"

#include "engine/director/director.h"

namespace bw {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

std::string Layer::describe() const { return describeAs("Layer"); }

}  // namespace bw
