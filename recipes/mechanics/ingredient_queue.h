#pragma once
// The ingredient queue: every item is built at set-up and parked beyond the
// park side; the first slides in at the queue start, and each time a
// mechanic has used an item, the queue advance slides it out and the next
// one in, speaks its instruction (DelayVocal with its number), points at it
// and gives input back. The item grab takes an item at opacity 255 that
// runs no action; the held item follows the finger and its `use` starts in
// the first move event in which its bounding box meets its drop zone; a
// release before that jumps it home (TouchEnd) and points at it again.
//
// A step adds the queue after its stove set and pan layers:
//
//     IngredientQueue& queue = addQueue(defaultQueueDef());
//     ItemDef salt = defaultItemDef();
//     salt.image = "salt_1.png";
//     salt.dragTarget = atS(257.208679f, 527.973755f);
//     ShakeDef shake = defaultShakeDef();
//     shake.panLayer = panSalt;
//     shake.particle = saltParticle;   // made with addParticleChild
//     salt.use = shake;
//     queue.addItem(salt);             // items[6]
//
// An item's content and particle children are declared in its ItemDef and
// made by addItem; a pour uses them unless its own definition names other
// sprites. The step reads them back with contentOf(i) and particleOf(i).
//
// With `QueueDef::oneSprite` every item is the same sprite (the egg
// mixture's one bowl, shaker, jug and tool): the first addItem builds it
// with one content child, the others add only their particles and builds
// to it; just before each entry it is re-skinned as the next item (its
// image, its content's image or none, and the content's point), and only
// the offered item is taken, whatever its opacity.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "recipes/mechanics/cooking_step.h"
#include "recipes/mechanics/pours.h"
#include "recipes/mechanics/queue_times.h"
#include "recipes/mechanics/stir.h"

// An item's use of its own: called at the drop with the item's index
// (knife cut, bowl drop, lid cover, a step's one-off).
struct CustomDrop {
    std::function<void(int)> onDrop;
};

// A sprite on the item showing what it holds (fully opaque).
struct ContentChild {
    explicit ContentChild(std::string image, std::optional<bw::Vec2> position = std::nullopt,
                          bw::Vec2 anchor = {0.5f, 0.5f}, int zOrder = 1)
        : image(std::move(image)), position(position), anchor(anchor), zOrder(zOrder) {}
    std::string image;
    // Local position, unscaled; empty: the centre of the item.
    std::optional<bw::Vec2> position;
    bw::Vec2 anchor = {0.5f, 0.5f};
    int zOrder = 1;
};

// A particle system on the item, stopped until its pour restarts it.
struct ParticleChild {
    ParticleChild(std::string plist, bw::Vec2 position, float rotation = 0, std::string texture = std::string(),
                  float startSize = 0)
        : plist(std::move(plist)), position(position), rotation(rotation), texture(std::move(texture)),
          startSize(startSize) {}
    std::string plist;
    bw::Vec2 position;     // local, unscaled
    float rotation = 0;
    std::string texture;   // empty: the plist's own
    float startSize = 0;   // 0: the plist's own
};

using ItemUse = std::variant<std::monostate, OilPourDef, BowlTipDef, ShakeDef, LiquidPourDef, StirDef, CustomDrop>;

struct ItemDef {
    std::string image;
    // Where the item stands in play (the item dock).
    DesignPoint home = atS(586.666504f, 716.663208f);
    int zOrder = 1;
    float scaleFactor = 1;  // times scaleMin
    // Side it leaves to when used (1 left, 2 right, 3 below, 4 above).
    int exitSide = 4;
    // Park side; 0: the queue's.
    int parkSide = 0;

    // False: the item is never taken itself (a bowl that only holds what a
    // spoon takes from it).
    bool takeable = true;
    // The sprite the finger takes, carries and sends home for this item
    // while the item itself is free (the bread lying on its plate); null:
    // the item. Set after addItem, once the step has built it.
    bw::Sprite* carried = nullptr;
    // Grab: an item at opacity 255 that runs no action (never one jumping
    // home: its home would be a point in mid-air) is taken with a click,
    // jumps under the finger (or only at the first move), gets the held
    // z-order (unless `raiseWhileHeld` is off), and the pointer hint stands
    // at the drag target.
    bool clickAtGrab = true;
    bool toFingerAtGrab = true;
    bool raiseWhileHeld = true;
    int heldZOrder = 15;
    DesignPoint dragTarget = atS(240.236633f, 572.89978f);
    int dragTargetRotation = 210;
    bool pointWhileHeld = true;
    // The pointer hint after a release (rotation 180) stands here instead
    // of over the item, a stir tool's too; empty: over the item.
    std::optional<DesignPoint> pointAfterRelease;
    // Run at the end of the grab with the item's index (a tool that acts
    // when touched, without a drag).
    std::function<void(int)> onGrab;
    // The pointer hint over the item when it has come in (after its voice).
    bool pointOnEntry = true;
    // Images while held and after a release (empty: unchanged). A shaker's
    // and a stir tool's are taken from their definitions when left empty.
    std::string heldImage;
    std::string restImage;

    // The rectangle a dropped item must meet.
    DesignRect dropZone = rectS(243.231674f, 400.184021f, 150, 150);
    // Input goes off at the drop until the use hands over.
    bool inputOffAtDrop = true;
    ItemUse use;
    std::optional<ContentChild> content;
    std::optional<ParticleChild> particle;
    // Called after the sprite and its children are made (anything else).
    std::function<void(bw::Sprite*)> build;
    // How the item comes in; empty: CommonEntryEffect from its park side.
    std::function<void(bw::Sprite*)> enter;
};
inline ItemDef defaultItemDef() { return ItemDef(); }

struct QueueDef {
    int parkSide = 4;
    // From the queue start to the first voice and pointer.
    float startDelay = 1.2f;
    // From a release to the pointer hint over the item again.
    float releaseHintDelay = 0.8f;
    // Input at a release: off until the next frame (TouchOff(0)), or, when
    // `releaseInputPause` is above 0, off for that many seconds.
    bool releaseTouchOff = true;
    float releaseInputPause = 0;
    // The return of an item stops every sound effect (DelaySound(99)).
    bool returnStopsSounds = true;
    // The wait after the return's jump, before the item is at rest again.
    float returnWait = 0.2f;
    // A release stops every sound effect (TouchEnd); false: only the stir
    // loop, and a sizzle or voice goes on.
    bool releaseStopsSounds = true;
    // A release hides the pointer hint until it comes back over the item;
    // false: it stays where it stood until then.
    bool releaseHidesHint = true;
    // The return gives the item its rest image back; false: it keeps the
    // one it has (a spatula let go mid-stir its stirring image, a shaker
    // its held one).
    bool returnRestoresImage = true;
    // A touch takes at most one thing: no item when it took the knob, and
    // no second item after the first.
    bool oneTakePerTouch = false;
    // itemHome is the item's place before the grab's jump under the finger
    // (a release sends it back to its dock), not the place it jumped to.
    bool homeBeforeGrabJump = false;
    // A grab hides the pointer hint, also where it shows no drag target.
    bool grabHidesPointer = false;
    // All items share one sprite, re-skinned before each entry.
    bool oneSprite = false;
    // The step's own re-skin, called with the item's index instead of
    // reskin (which it may call itself).
    std::function<void(int)> reskinWith;
};
inline QueueDef defaultQueueDef() { return QueueDef(); }

class IngredientQueue : public StepMechanic {
public:
    IngredientQueue(CookingStep& step, QueueDef def);
    ~IngredientQueue() override;

    const QueueDef& def() const { return def_; }
    // Builds the item at its home, scaled, on the step at its z-order, and
    // parks it; it becomes items[N + 1]. Returns its index.
    int addItem(const ItemDef& item);
    int count() const { return static_cast<int>(defs_.size()); }
    // What the finger takes for item `index`: its `carried` sprite or the item.
    bw::Sprite* takenSprite(int index) const;
    const ItemDef& item(int index) const { return defs_.at(static_cast<std::size_t>(index - 1)); }
    ItemDef& item(int index) { return defs_.at(static_cast<std::size_t>(index - 1)); }
    bool isStirTool(int index) const;
    // The item's children made from its ItemDef (nullptr when it has none).
    bw::Sprite* contentOf(int index) const;
    bw::ParticleSystemQuad* particleOf(int index) const;

    // Queue start: item 1 slides in; after the start delay its voice and
    // the pointer hint over it.
    void start();
    // Queue advance after items[itemIndex] was used: exit, next entry,
    // voice and pointer (none over a stir tool), input back. A negative
    // exit time leaves the used item where it is.
    void advance(const QueueTimes& times);
    // The next item in at `entryDelay`, its voice and pointer at
    // `voiceDelay`, input `inputAfterVoice` later.
    void bringNext(float entryDelay, float voiceDelay, float inputAfterVoice = kInputAfterVoice);
    // The item the queue offers (the one that came in last; 0 before the
    // start).
    int offered() const { return offered_; }
    // One-sprite queue: the sprite shows item `index` (nothing otherwise).
    void reskin(int index);

    // Item grab, drag and drop test, release.
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    // The return of the held item (CookingStep::TouchEnd).
    void returnItem(bool stopSounds = true);

    // The praise burst at the pan or the stove (or a node).
    void praise(PraiseAt where, bw::Node* node = nullptr);

    // The stir tool's rubbing and its end (stir.cpp).
    void stirStroke();
    void endStir();
    // The definition of the stir in hand, or nullptr.
    const StirDef* heldStir() const;

private:
    void grab(int index);
    // Item `index` comes in (re-skinned first in a one-sprite queue).
    void enter(int index);
    void drop(int index);
    // The finger holds an item this queue took (isDragging alone may be a
    // spoon's or an egg's).
    bool holdsItem() const { return holding_ && step.isDragging; }
    void runPour(int index);

    QueueDef def_;
    bool holding_ = false;
    int offered_ = 0;
    std::vector<ItemDef> defs_;
    std::vector<bw::Sprite*> contents_;
    std::vector<bw::ParticleSystemQuad*> particles_;
};

// The swipe hint: the hand forever shows, jumps to a, glides to b in 1 s
// and hides, until someone stops its actions.
void runSwipeHint(bw::Sprite* hand, const bw::Vec2& a, const bw::Vec2& b);
