// Headless demo: starts the engine with one scene, ticks three seconds at
// 1/60 s and prints the node tree. Stands in until the desktop host exists.
#include <cstdio>

#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

int main() {
    bw::Director* director = bw::Director::getInstance();
    bw::Scene* scene = bw::Scene::create();
    bw::Layer* layer = bw::Layer::create();
    layer->setName("demo");
    scene->addChild(layer);
    bw::Node* dot = bw::Node::create();
    dot->setName("dot");
    dot->setContentSize(bw::Size(32, 32));
    dot->setAnchorPoint(bw::Vec2(0.5f, 0.5f));
    dot->setPosition(384, 512);
    layer->addChild(dot, 1);
    // Drifts right and turns a little every frame.
    dot->schedule(
        [dot](float dt) {
            dot->setPositionX(dot->getPositionX() + 40 * dt);
            dot->setRotation(dot->getRotation() + 30 * dt);
        },
        "drift");
    director->runWithScene(scene);
    for (int frame = 0; frame < 180; ++frame) director->tick(1.0f / 60.0f);
    std::printf("after %.1f s (%lu frames):\n%s", director->getTotalTime(), director->getFrameCount(),
                scene->describeTree().c_str());
    return 0;
}
