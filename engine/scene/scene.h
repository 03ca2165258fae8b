#pragma once
// The root of a node tree that the director runs. A scene covers the visible
// size and sits at the origin (its anchor is ignored for positioning).
#include "engine/scene/node.h"

namespace bw {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string describe() const override;

    // Transition scenes tell the director how to hand over to the next one.
    virtual bool isTransition() const { return false; }

    Scene() = default;
};

}  // namespace bw
