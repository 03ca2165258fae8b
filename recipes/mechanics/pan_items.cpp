/*
 * Turns a step's table rows and pour settings into ItemDefs for the ingredient queue. The builders
 * start from defaultItemDef(), replace what differs and put the item's behaviour into `use`, which
 * IngredientQueue::runPour later reads to choose a timeline. The finished item then goes to
 * addPanItem, which adds it and fetches its children by the index the queue returned.
 */
#include "recipes/mechanics/pan_items.h"

#include "recipes/mechanics/bowl_drop.h"

namespace {

// Cancels the default tip of the plate: a child turned by -50 on a plate tilted by 50 ends at 0,
// so a different tilt needs a matching turn here.
constexpr float kTipSpoutTurn = -50;
constexpr bw::Vec2 kShakerCap = {54.85544f, 179.27896f};
// Offsets the shake's default tilt of -130 in the same way: 130 - 130 = 0.
constexpr float kShakerCapTurn = 130;
constexpr DesignPoint kStirToolHome = atS(450.889923f, 581.88501f);
constexpr DesignRect kSmallBowlZone = rectS(243.231674f, 400.184021f, 100, 100);

}  // namespace

ItemDef tipItem(const TipRow& row, bw::Sprite* panLayer, bw::Node* praiseNode) {
    ItemDef item = defaultItemDef();
    item.image = row.image;
    if (row.dragTarget) item.dragTarget = *row.dragTarget;
    item.content = ContentChild(row.content, row.contentAt);
    item.particle = ParticleChild("onion.plist", row.spout, kTipSpoutTurn, row.particleTexture, row.startSize);
    BowlTipDef tip = defaultBowlTipDef();
    tip.panLayer = panLayer;
    tip.praiseNode = praiseNode;
    // The pour's content and particle stay null here; runPour fills them from the children this
    // item gets.
    item.use = tip;
    return item;
}

ItemDef shakerItem(const ShakerRow& row, bw::Sprite* panLayer, bw::Node* praiseNode) {
    ShakeDef shake = defaultShakeDef();
    shake.panLayer = panLayer;
    shake.restImage = row.rest;
    shake.heldImage = row.held;
    shake.shakingImage = row.shaking;
    shake.tiltPoint = row.tiltPoint;
    shake.shakePoint = row.shakePoint;
    shake.backPoint = row.backPoint;
    // Without times in the row, the shake keeps kTipQueueTimes from its constructor.
    if (row.times) shake.times = *row.times;
    shake.praiseNode = praiseNode;

    ItemDef item = defaultItemDef();
    item.image = row.rest;
    item.dragTarget = row.dragTarget;
    // 0 means "not given", so a row cannot ask for an exit side of 0.
    if (row.exitSide != 0) item.exitSide = row.exitSide;
    item.particle = ParticleChild("pour_sugar.plist", kShakerCap, kShakerCapTurn, row.particleTexture);
    item.use = shake;
    return item;
}

ItemDef oilBottleItem(const OilPourDef& pour) {
    ItemDef item = defaultItemDef();
    item.image = pour.image;
    item.use = pour;
    return item;
}

ItemDef stirToolItem(const StirDef& stir) {
    ItemDef item = defaultItemDef();
    item.image = stir.restImage;
    item.home = kStirToolHome;
    item.use = stir;
    return item;
}

ItemDef waterJugItem(bw::Sprite* panLayer) {
    ItemDef item = defaultItemDef();
    item.image = "BE1_water_1.png";
    item.dragTarget = atS(242.233337f, 503.014771f);
    // The stream's turn of 95 undoes the jug's tilt of -95 set below; change the two together.
    item.particle = ParticleChild("waterjug.plist", {10.637817f, 181.6986f}, 95);
    LiquidPourDef pour = defaultLiquidPourDef();
    pour.panLayer = panLayer;
    pour.tilt = -95;
    pour.target = atT(336.078857f, 670.73877f);
    pour.pouringImage = "BE1_water_2.png";
    pour.endImage = "BE1_water.png";
    // With the 0.5 s move and the 2 s growth, the pour ends 0.5 + 0.8 + 2 = 3.3 s after the drop.
    pour.layerDelay = 0.8f;
    item.use = pour;
    return item;
}

ItemDef dropBowlItem(CookingStep& step, const char* content, const BowlDropDef& drop) {
    ItemDef item = defaultItemDef();
    item.image = "SP2_small_bowl.png";
    item.content = ContentChild(content);
    item.dropZone = kSmallBowlZone;
    item.use = bowlDrop(step, drop);
    return item;
}

int addPanItem(IngredientQueue& queue, const ItemDef& item, bw::Sprite*& content,
               bw::ParticleSystemQuad*& particle) {
    // The children are looked up by this index, so the item has to be added first.
    const int index = queue.addItem(item);
    content = queue.contentOf(index);
    particle = queue.particleOf(index);
    return index;
}

int addPanItem(IngredientQueue& queue, const ItemDef& item, bw::ParticleSystemQuad*& particle) {
    const int index = queue.addItem(item);
    particle = queue.particleOf(index);
    return index;
}
