// Renderer::render and visit: walks a node tree in draw order, holding back
// the subtrees with a positive global z-order until the rest is drawn.
#include <algorithm>
#include <utility>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace bw {
namespace {

// parent applied after child, as AffineTransform::concat.
AffineTransform multiply(const AffineTransform& p, const AffineTransform& c) {
    AffineTransform r;
    r.a = p.a * c.a + p.c * c.b;
    r.b = p.b * c.a + p.d * c.b;
    r.c = p.a * c.c + p.c * c.d;
    r.d = p.b * c.c + p.d * c.d;
    r.tx = p.a * c.tx + p.c * c.ty + p.tx;
    r.ty = p.b * c.tx + p.d * c.ty + p.ty;
    return r;
}

constexpr Renderer::PixelBox kUnclipped{-1000000000, -1000000000, 1000000000, 1000000000};

}  // namespace

void Renderer::visitRoot(Node* root) {
    Node* parent = root->getParent();
    visitNode(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

void Renderer::visit(Node* node, const AffineTransform& parentToWorld) {
    if (node) visitNode(node, parentToWorld);
}

void Renderer::visitNode(Node* node, const AffineTransform& parentToWorld) {
    if (!node->isVisible()) return;
    if (collecting_ && node->getGlobalZOrder() > 0) {
        const bool clipped = !clips_.empty();
        deferred_.push_back(
            {node->getGlobalZOrder(), node, parentToWorld, clipped, clipped ? clips_.back() : kUnclipped});
        return;
    }
    const AffineTransform world = multiply(parentToWorld, node->getNodeToParentTransform());
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitNode(children[i], world);
    node->draw(*this, world);
    for (; i < children.size(); ++i) visitNode(children[i], world);
}

void Renderer::drawDeferred() {
    // Deferred nodes draw their whole subtree in place, nested global
    // z-orders included.
    std::vector<Deferred> items;
    items.swap(deferred_);
    std::stable_sort(items.begin(), items.end(),
                     [](const Deferred& x, const Deferred& y) { return x.globalZ < y.globalZ; });
    for (const Deferred& item : items) {
        std::vector<PixelBox> saved;
        saved.swap(clips_);
        if (item.clipped) clips_.push_back(item.clip);
        visitNode(item.node, item.parentToWorld);
        clips_.swap(saved);
    }
}

}  // namespace bw
