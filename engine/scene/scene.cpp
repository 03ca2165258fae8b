/*
 * Gives scenes their visible-area size after the base node initialises, or reports that base's
 * failure.
 */
#include "engine/scene/scene.h"

namespace bw {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    fillVisibleArea();
    return true;
}

std::string Scene::describe() const { return describeAs("Scene"); }

}  // namespace bw
