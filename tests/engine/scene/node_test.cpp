/*
 * Checks the node tree: child order, ownership, transforms, cascading opacity and colour, and
 * lifecycle events. Most tests build small trees of autoreleased nodes that need no stage, since
 * order, boxes and displayed opacity can be read straight from the nodes. The lifecycle test needs
 * a running scene, and uses a node subclass that writes its events to a log owned by the test. The
 * destruction test has to tick the director, because the autorelease pool holds its nodes until
 * then.
 */
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace bw {
namespace {

using NodeTest = test::EngineTest;

// Records lifecycle events into a shared log.
class Probe : public Node {
public:
    // Returns an autoreleased node, so a caller that needs it beyond the next pool drain must
    // retain it or add it to a parent. The log is borrowed and must outlive the events of the
    // probe.
    static Probe* create(std::string name, std::vector<std::string>* log) {
        auto* p = new Probe();
        p->init();
        p->setName(std::move(name));
        p->log_ = log;
        p->autorelease();
        return p;
    }
    // The base call comes first and passes the event on to the children, so a child's line stands
    // before its parent's. The other three overrides keep the same order.
    void onEnter() override {
        Node::onEnter();
        log_->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(getName() + ".finish");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log_->push_back(getName() + ".exitStart");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(getName() + ".exit");
    }
    // Runs before the base destructor lets go of the children, so a parent's name is recorded
    // ahead of theirs.
    ~Probe() override {
        if (deaths) deaths->push_back(getName());
    }
    // Optional and borrowed: while null, the probe's death is not recorded.
    std::vector<std::string>* deaths = nullptr;

private:
    std::vector<std::string>* log_ = nullptr;
};

// Reads the children in their stored order, which is the order the tests below check.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortByZOrderThenArrival) {
    struct Case {
        std::vector<int> zOrders;   // added in this order, tags 0, 1, 2, ...
        std::vector<int> expected;  // tags in draw order
    };
    // In the third case tags 1 and 3 share z -2, tag 4 has z 0, and tags 0 and 2 share z 5, which
    // gives 1, 3, 4, 0, 2. Within one z-order the earlier arrival comes first.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 0, -1}, {2, 1, 0}},
        {{5, -2, 5, -2, 0}, {1, 3, 4, 0, 2}},
        {{3, 3, 1, 3}, {2, 0, 1, 3}},
    };
    for (const auto& c : cases) {
        Node* parent = Node::create();
        for (std::size_t i = 0; i < c.zOrders.size(); ++i) parent->addChild(Node::create(), c.zOrders[i], int(i));
        EXPECT_EQ(tagsOf(parent), c.expected);
    }
}

TEST_F(NodeTest, ChangingZOrderMovesBehindEqualsAddedEarlier) {
    Node* parent = Node::create();
    for (int i = 0; i < 3; ++i) parent->addChild(Node::create(), 0, i);
    parent->getChildByTag(0)->setLocalZOrder(0);  // the same z-order: it keeps its place
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{0, 1, 2}));
    // Going to 1 and back to 0 makes the node a new arrival, although its z-order ends where it
    // began.
    parent->getChildByTag(0)->setLocalZOrder(1);
    parent->getChildByTag(0)->setLocalZOrder(0);  // now the latest arrival at z 0
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 2, 0}));
    parent->getChildByTag(2)->setLocalZOrder(-1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 1, 0}));
    // The list looks unchanged, but tag 1 went from first at z 0 to last at z -1, which is the
    // same place.
    parent->getChildByTag(1)->setLocalZOrder(-1);  // drawn after the node already at z -1
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 1, 0}));
}

TEST_F(NodeTest, ChildByTagAndNameAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(Node::create(), 0, std::string("named"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    ASSERT_NE(parent->getChildByName("named"), nullptr);
    EXPECT_EQ(a->getParent(), parent);
    // The parent may hold the last lasting reference, so this one keeps the node readable after
    // its removal. The release at the end balances it.
    a->retain();
    parent->removeChildByTag(7);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    a->release();
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second parent is refused, not given the child: the first link stays and b gains nothing.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

struct BoxCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxInParentSpace) {
    // The anchor is the point that lands on the position. Centred at (100, 100), a 20 x 10 node
    // starts at 100 - 10 = 90 and 100 - 5 = 95; scaled by 2 and 3 it is 40 x 30 and starts at 80
    // and 85. A clockwise quarter turn sends (20, 10) to (10, -20). At 45 degrees half the box is
    // (10 + 5) * 0.7071 = 10.6066. In the last case scaling comes first: 20 x 10 turns into 10 x
    // 20, while turning first would leave 20 x 10.
    const BoxCase cases[] = {
        {"plain, anchor at origin", {10, 20}, {0, 0}, {30, 40}, 1, 1, 0, {10, 20, 30, 40}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {90, 95, 20, 10}},
        {"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, {80, 85, 40, 30}},
        {"quarter turn clockwise", {0, 0}, {0, 0}, {20, 10}, 1, 1, 90, {0, -20, 10, 20}},
        {"half turn about the centre", {50, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 180, {40, 45, 20, 10}},
        {"negative scale flips", {0, 0}, {0, 0}, {20, 10}, -1, 1, 0, {-20, 0, 20, 10}},
        {"scale 0 keeps an empty box at the anchor", {30, 40}, {0.5f, 0.5f}, {20, 10}, 0, 0, 0, {30, 40, 0, 0}},
        {"eighth turn encloses the corners", {0, 0}, {0.5f, 0.5f}, {20, 10}, 1, 1, 45,
         {-10.606602f, -10.606602f, 21.213203f, 21.213203f}},
        {"scaled then turned", {0, 0}, {0, 0}, {10, 10}, 2, 1, -90, {-10, 0, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        Rect box = n->getBoundingBox();
        // Sines and cosines in float do not give exact corners, so the comparison allows a small
        // error.
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-4);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-4);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-4);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-4);
    }
}

// The box is in the parent's space: the parent's own transform does not
// change it, and a grandchild's box stays in its parent's space too.
TEST_F(NodeTest, NestedBoundingBoxesStayInTheirParentsSpace) {
    Node* root = Node::create();
    // The root's position, scale and turn are all set so that any of them leaking into a child's
    // box would show.
    root->setPosition(300, 200);
    root->setScale(2);
    root->setRotation(30);
    Node* mid = Node::create();
    mid->setContentSize({40, 20});
    mid->setPosition(10, 0);
    mid->setRotation(90);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setContentSize({4, 4});
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setPosition(20, 10);
    leaf->setScale(3);
    mid->addChild(leaf);
    // Turned clockwise about its corner at (10, 0), 40 x 20 covers x from 10 to 30 and y from -40
    // to 0.
    const Rect midBox = mid->getBoundingBox();
    EXPECT_NEAR(midBox.origin.x, 10, 1e-4);
    EXPECT_NEAR(midBox.origin.y, -40, 1e-4);
    EXPECT_NEAR(midBox.size.width, 20, 1e-4);
    EXPECT_NEAR(midBox.size.height, 40, 1e-4);
    // The side is 4 * 3 = 12, centred on (20, 10), so the box starts at (14, 4).
    const Rect leafBox = leaf->getBoundingBox();
    EXPECT_NEAR(leafBox.origin.x, 14, 1e-4);
    EXPECT_NEAR(leafBox.origin.y, 4, 1e-4);
    EXPECT_NEAR(leafBox.size.width, 12, 1e-4);
    EXPECT_NEAR(leafBox.size.height, 12, 1e-4);
    // The leaf's centre in the world goes through both parents.
    const Vec2 centre = leaf->convertToWorldSpace({2, 2});
    // (2, 2) is the leaf's anchor, so it lands on the leaf's position (20, 10) whatever the scale.
    // The transforms then apply from the inner parent outwards; the other order would give another
    // point.
    const Vec2 viaMid = mid->getNodeToParentTransform().apply(Vec2(20, 10));
    const Vec2 viaRoot = root->getNodeToParentTransform().apply(viaMid);
    EXPECT_NEAR(centre.x, viaRoot.x, 1e-3);
    EXPECT_NEAR(centre.y, viaRoot.y, 1e-3);
}

TEST_F(NodeTest, RotationIsClockwiseInDegrees) {
    Node* n = Node::create();
    n->setRotation(45);
    // Without a parent, world space is the space the node's position is given in. 10 * cos 45 =
    // 7.071.
    Vec2 p = n->convertToWorldSpace({10, 0});
    EXPECT_NEAR(p.x, 7.0710678, 1e-4);
    EXPECT_NEAR(p.y, -7.0710678, 1e-4);  // clockwise: +x turns towards -y
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTripThroughNesting) {
    Node* root = Node::create();
    root->setPosition(100, 50);
    root->setScale(2);
    Node* mid = Node::create();
    mid->setContentSize({40, 40});
    mid->setAnchorPoint({0.5f, 0.5f});
    mid->setPosition(10, 10);
    mid->setRotation(30);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setPosition(5, -3);
    // Unequal scales with turns at two levels make the combined matrix more than a plain rotation,
    // so its inverse has to be a full one.
    leaf->setScale(0.5f, 1.5f);
    leaf->setRotation(-75);
    mid->addChild(leaf);

    const Vec2 points[] = {{0, 0}, {1, 0}, {-12.5f, 33}, {200, -40}};
    for (const Vec2& p : points) {
        Vec2 world = leaf->convertToWorldSpace(p);
        Vec2 back = leaf->convertToNodeSpace(world);
        // Each point goes through three nodes and back, so the tolerance is wider than for a
        // single transform.
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // The origin of `mid` in world space: anchor at (10, 10) of root, scaled by 2.
    Vec2 midCentre = mid->convertToWorldSpace({20, 20});
    // (20, 20) is the anchor of mid, so its turn does not move it: 100 + 2 * 10 = 120 and 50 + 2 *
    // 10 = 70.
    EXPECT_NEAR(midCentre.x, 120, 1e-4);
    EXPECT_NEAR(midCentre.y, 70, 1e-4);
}

TEST_F(NodeTest, LayersAndScenesIgnoreTheirAnchor) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
    layer->setPosition(10, 20);
    // The box starts exactly at the position. An anchor that counted would shift it by that
    // fraction of 768 x 1024.
    EXPECT_TRUE(layer->getBoundingBox().equals(Rect(10, 20, 768, 1024)));
    Scene* scene = Scene::create();
    EXPECT_TRUE(scene->getBoundingBox().equals(Rect(0, 0, 768, 1024)));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(255);
    grandchild->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    // Turning the cascade on updates the children at once, with no new setOpacity call: 255 * 128
    // / 255 = 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);  // child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The child passes on its displayed opacity, not its own 255: 200 * 128 / 255 = 100.4, shown
    // as 100.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);

    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeColorEnabled(true);
    // Colour has a switch of its own, separate from opacity. White times the parent's colour is
    // that colour.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, LifecycleEventsFollowTheStage) {
    std::vector<std::string> log;
    Scene* scene = runEmptyScene();
    Probe* parent = Probe::create("p", &log);
    Probe* child = Probe::create("c", &log);
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // nothing on stage yet
    scene->addChild(parent);
    // Both nodes enter before either gets its finish event, and in each round the child comes
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.finish", "p.finish"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->getScene(), scene);
    log.clear();
    // Keeps the parent, and through it the child, alive for the checks after the removal.
    parent->retain();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"c.exitStart", "p.exitStart", "c.exit", "p.exit"}));
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getScene(), nullptr);
    parent->release();
}

TEST_F(NodeTest, ChildrenDieWithTheirParent) {
    // Declared outside the block, so both lists outlive the probes that write to them.
    std::vector<std::string> log, deaths;
    {
        Probe* parent = Probe::create("p", &log);
        parent->deaths = &deaths;
        Probe* child = Probe::create("c", &log);
        child->deaths = &deaths;
        parent->addChild(child);
        // No retained reference and no stage holds the parent, so the drain destroys it and then
        // its child. Both raw pointers are dead after this call.
        Director::getInstance()->tick(test::kFrame);  // the pool drains
    }
    EXPECT_EQ(deaths, (std::vector<std::string>{"p", "c"}));
}

TEST_F(NodeTest, DescribeTreeIndentsChildren) {
    Node* root = Node::create();
    root->setName("root");
    Node* child = Node::create();
    child->setTag(4);
    child->setVisible(false);
    root->addChild(child, 2);
    std::string tree = root->describeTree();
    EXPECT_NE(tree.find("Node name=\"root\""), std::string::npos);
    // The line break and two spaces show that the child starts its own line, one level in.
    EXPECT_NE(tree.find("\n  Node tag=4"), std::string::npos);
    EXPECT_NE(tree.find("z=2"), std::string::npos);
    EXPECT_NE(tree.find("hidden"), std::string::npos);
}

}  // namespace
}  // namespace bw
