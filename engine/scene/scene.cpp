#include "engine/scene/scene.h"

#include "engine/director/director.h"

namespace bw {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

std::string Scene::describe() const { return describeAs("Scene"); }

}  // namespace bw
