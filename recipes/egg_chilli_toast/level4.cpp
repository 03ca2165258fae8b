#include "recipes/egg_chilli_toast/level4.h"

#include <iterator>

#include "common/screen_manager.h"
#include "engine/actions/fade.h"
#include "engine/actions/move.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_chilli_toast/toast_setup.h"
#include "recipes/mechanics/bowl_drop.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr float kTableK = 444.111725f;
constexpr int kSide = 2;  // items come in from and leave to the right
const DesignPoint kDock = atS(602, 720);
const DesignRect kSmallZone = rectS(377, 413, 50, 50);
const DesignPoint kOverBowl = atS(376, 435);
// The stir tool's place when it has come in (a plain scene point).
const DesignPoint kToolPlace = atRaw(485, 610);
constexpr float kToolGlideSeconds = 1.1f;

// From a tipped bowl's or a shaker's return: out at 0.7 s, the next in at
// 1.2 s and spoken to 1.3 s after that.
constexpr QueueTimes kAfterTip{0.7f, 1.2f, 2.5f};
// The chilli flakes' hand-over gives input back a little later.
constexpr QueueTimes kAfterFlakes{0.7f, 1.2f, 2.5f, 0.3f};
constexpr QueueTimes kAfterEggWhite{0.7f, 1.7f, 3.0f};
// The stir tool glides in 1.2 s after the milk's return, spoken to at 2.7 s.
constexpr QueueTimes kAfterMilk{0.7f, 1.2f, 2.7f};
// The bowl drops: input at once after the hand-over, the voice 1.2 s later.
constexpr float kDropInputAfter = 0.1f;
constexpr float kDropVoiceAfter = 1.2f;

// The queue table: what each position leaves in the bowl, shows as the
// item and shows lying in it.
const char* const kLayerImages[Level4::kLayers] = {
    "CT_screen1_chopped_egg.png", "CT_screen1_cheese.png", "CT_screen1_chilli.png",
    "CT_screen1_chilli_flacks.png", "CT_screen1_salt.png", "CT_screen1_green_chilli.png",
    "CT_screen1_egg.png",        "CT_screen1_coriander.png", "CT_screen1_milk.png",
};
const char* const kContainerImages[Level4::kStirTool] = {
    "CT_bowl1.png", "CT_bowl1.png", "chilli_powder_1.png", "chilli_flakes1.png", "salt_1.png",
    "CT_bowl1.png", "CT_bowl2.png", "CT_bowl2.png",        "CT_milk.png",        "stir.png",
};
const char* const kContentImages[Level4::kStirTool] = {
    "CT_bowl1_chopped_egg.png", "CT_bowl1_cheese.png", "", "", "", "CT_bowl_chopped_chilli.png", "",
    "CT_bowl2_coriander.png",   "",                    "",
};

// No voice names the chopped egg: its instruction stays the onion's.
const char* const kVoices[] = {
    "add onion.mp3",        "add grated mozzarella cheese.mp3", "add chilli powder.mp3", "add chilli flakes.mp3",
    "add salt.mp3",         "add chopped chilli.mp3",           "add egg white.mp3",     "add coriander leaves.mp3",
    "add milk.mp3",         "mix it well.mp3",
};

// The shakers (the grab shows the rest image; the held one is for the way
// back). P is a table point, Q and the point back are screen points.
const ShakerRow kShakers[] = {
    {"chilli_powder_1.png", "chilli_powder_2.png", "chilli_powder_3.png", "particle_peprika.png", kOverBowl,
     atT(439.990143f, 674.83075f), atS(480.881683f, 740.728943f), kSide, atS(439.990143f, 674.83075f), kAfterTip},
    {"chilli_flakes1.png", "chilli_flakes2.png", "chilli_flakes3.png", "particle_peprika.png", atS(305, 551),
     atT(439.990143f, 674.83075f), atS(480.881683f, 740.728943f), kSide, atS(439.990143f, 674.83075f),
     kAfterFlakes},
    {"salt_1.png", "salt_2.png", "salt_3.png", "", atS(395, 567), atT(589.990143f, 654.83075f),
     atS(655.881683f, 700.728943f), kSide, atS(589.990143f, 654.83075f), kAfterTip},
};

// The tipped bowls: their content at a point of its own.
const TipRow kGreenChilli{"CT_bowl_chopped_chilli.png", "ImgGreenChillyPartilc.png", 80, "CT_bowl1.png",
                          {238.253769f, 15.97998f}, kOverBowl, bw::Vec2(137, 142.5f)};
const TipRow kCoriander{"CT_bowl2_coriander.png", "ImgPatiPartical.png", 80, "CT_bowl2.png",
                        {228.253769f, 7.97998f}, kOverBowl, bw::Vec2(106, 104)};

// Every item of this step: docked on the right, drawn under the bowl's
// layers and turned over its target.
ItemDef placed(ItemDef def) {
    def.home = kDock;
    def.zOrder = 0;
    def.exitSide = kSide;
    // Drawn the same at 0 and 5: the return's z-order already at the grab.
    def.heldZOrder = 5;
    def.dragTargetRotation = 180;
    return def;
}

ItemDef itemOf(const char* container, const DesignPoint& dragTarget) {
    ItemDef def = defaultItemDef();
    def.image = container;
    def.dragTarget = dragTarget;
    return placed(def);
}

}  // namespace

StepSetup Level4::stepSetup() const {
    StepSetup s = toastStepSetup(kTableK, BannerCall::kShow, InterstitialCall::kNone);
    s.choiseLevel = 4;
    s.tempPointLog = PointLogFormat::kTempPoint;
    return s;
}

const char* Level4::vocalClip(int number) const { return clipOf(kVoices, number); }

void Level4::nextRoute() { ScreenManager::onKiv_level4_1(); }

int Level4::queueIndex() const { return queue() ? queue()->offered() : 0; }

void Level4::ExtryItmeAdd(int k) {
    if (queue()) queue()->reskin(k + 1);
}

ItemDef Level4::queued(int position, ItemDef def) const {
    const std::size_t k = static_cast<std::size_t>(position - 1);
    def.image = containerImages.at(k);
    const std::string& content = contentImages.at(k);
    if (content.empty()) {
        def.content.reset();
    } else if (def.content) {
        def.content->image = content;
    } else {
        def.content = ContentChild(content);
    }
    return def;
}

void Level4::addSprites() {
    layerImages.assign(std::begin(kLayerImages), std::end(kLayerImages));
    containerImages.assign(std::begin(kContainerImages), std::end(kContainerImages));
    contentImages.assign(std::begin(kContentImages), std::end(kContentImages));
    addBowl();
    QueueDef queueDef = defaultQueueDef();
    queueDef.oneSprite = true;
    queueDef.parkSide = kSide;
    queueDef.startDelay = 1.5f;
    // A release: input off for 0.6 s, the pointer back at 0.5 s, no sound
    // but the stir loop stopped.
    queueDef.releaseInputPause = 0.6f;
    queueDef.releaseHintDelay = 0.5f;
    queueDef.releaseStopsSounds = false;
    queueDef.homeBeforeGrabJump = true;
    queueDef.reskinWith = [this](int index) { ExtryItmeAdd(index - 1); };
    addQueue(queueDef);
    addDrops();
    addShakers();
    addPours();
    addStir();
    queue()->start();
}

void Level4::addBowl() {
    bowlSprite = bw::Sprite::create("CT_screen1_bowl.png");
    bowlSprite->setPosition(S(379, 409));
    bowlSprite->setScale(scaleMin);
    addChild(bowlSprite, 0);
    for (int i = 0; i < kLayers; ++i) {
        bowlLayers[i] = bw::Sprite::create(layerImages[static_cast<std::size_t>(i)]);
        bowlLayers[i]->setPosition(S(379, 409));
        bowlLayers[i]->setScale(scaleMin);
        bowlLayers[i]->setVisible(false);
        addChild(bowlLayers[i], 0);
    }
    // Powders and leaves fade in, the liquids grow; the chilli flakes'
    // layer is shown only at its drop.
    for (int i : {2, 3, 4, 5, 7}) bowlLayers[i]->setOpacity(0);
    for (int i : {6, 8}) bowlLayers[i]->setScale(0);
    for (int i : {2, 4, 5, 6, 7, 8}) bowlLayers[i]->setVisible(true);

    pourPraiseSpot_ = bw::Node::create();
    pourPraiseSpot_->setPosition(S(370.02301f, 406.174164f));
    addChild(pourPraiseSpot_);
}

void Level4::addDrops() {
    IngredientQueue& queue = *this->queue();
    for (int k = 0; k < 2; ++k) {
        ItemDef bowl = itemOf("", kOverBowl);
        bowl.content = ContentChild("", std::nullopt, {0.5f, 0.5f}, 0);
        bowl = queued(k + 1, bowl);
        bowl.dropZone = kSmallZone;
        BowlDropDef drop = defaultBowlDropDef();
        drop.pourPoint = atT(378.009888f, 581.88501f);
        drop.glideSeconds = 0.3f;
        drop.markUsed = false;
        ContentSlide slide;
        slide.by = {-20, -180};
        slide.seconds = 1;
        drop.slides = {slide};
        drop.shownLayers = {bowlLayers[k]};
        drop.praiseNode = bowlSprite;
        drop.chainOnContent = true;
        drop.chainHandOver = [this] {
            after(this, kDropInputAfter, [this] { TouchStatus(true); });
            this->queue()->bringNext(0, kDropVoiceAfter);
        };
        bowl.use = bowlDrop(*this, drop);
        const int index = queue.addItem(bowl);
        if (index == 1) {
            itemSprite = items[1];
            itemContent = queue.contentOf(1);
        }
    }
}

void Level4::addShakers() {
    IngredientQueue& queue = *this->queue();
    bw::ParticleSystemQuad** particles[] = {&chilliPowderParticle, &chilliFlakesParticle, &saltParticle};
    for (int k = 0; k < 3; ++k) {
        ItemDef def = queued(3 + k, placed(shakerItem(kShakers[k], bowlLayers[2 + k], bowlSprite)));
        def.dropZone = kSmallZone;
        def.heldImage = kShakers[k].rest;
        addPanItem(queue, def, *particles[k]);
    }
}

void Level4::addPours() {
    IngredientQueue& queue = *this->queue();

    // Green chilli: tipped over the bowl; the egg white's bowl comes next
    // with its white already in it.
    ItemDef chilli = queued(6, placed(tipItem(kGreenChilli, bowlLayers[5], pourPraiseSpot_)));
    BowlTipDef& chilliTip = std::get<BowlTipDef>(chilli.use);
    chilliTip.markUsed = false;
    chilliTip.then = [this] {
        this->queue()->advance(kAfterTip);
        after(this, kAfterTip.entry, [this] { eggWhiteContent->setVisible(true); });
    };
    addPanItem(queue, chilli, greenChilliParticle);

    // Egg white: poured from the upright bowl through its stream.
    eggWhitePourAnim = addPourAnim({"Levle1_1cf_oil_ani1.png", "Levle1_1cf_oil_ani2.png"}, atT(368, 523), 20);
    ItemDef white = queued(7, itemOf("", atS(364, 586)));
    white.build = [this](bw::Sprite* sprite) {
        eggWhiteContent = bw::Sprite::create("CT_bowl2_egg_white.png");
        eggWhiteContent->setAnchorPoint(bw::Vec2(0.5f, 0));
        eggWhiteContent->setPosition(bw::Vec2(108, 21));
        eggWhiteContent->setVisible(false);
        sprite->addChild(eggWhiteContent, 1);
    };
    const int whiteIndex = queue.addItem(white);
    LiquidPourDef whitePour = defaultLiquidPourDef();
    whitePour.target = atT(381, 709);
    whitePour.streamAnim = eggWhitePourAnim;
    whitePour.panLayer = bowlLayers[6];
    whitePour.content = eggWhiteContent;
    whitePour.praiseNode = bowlSprite;
    whitePour.times = kAfterEggWhite;
    queue.item(whiteIndex).use = whitePour;

    // Coriander: tipped like the chilli, to a screen point.
    ItemDef coriander = queued(8, placed(tipItem(kCoriander, bowlLayers[7], pourPraiseSpot_)));
    BowlTipDef& corianderTip = std::get<BowlTipDef>(coriander.use);
    corianderTip.markUsed = false;
    corianderTip.target = atS(378.009888f, 581.88501f);
    corianderTip.times = kAfterTip;
    addPanItem(queue, coriander, corianderParticle);

    // Milk: the jug tilts and its stream grows the milk in the bowl; the
    // stir tool comes after it.
    milkParticle = addParticleChild(this, "milk (2).plist", at(atT(379, 575)), 0);
    if (milkParticle) milkParticle->setLocalZOrder(20);
    ItemDef milk = queued(9, itemOf("", kOverBowl));
    BowlTipDef milkPour = defaultBowlTipDef();
    milkPour.panLayer = bowlLayers[8];
    milkPour.layerGrows = true;
    milkPour.layerFadeSeconds = 2;
    milkPour.loopSound = 1;
    milkPour.particle = milkParticle;
    milkPour.target = atT(483, 658);
    milkPour.tilt = -75;
    milkPour.markUsed = false;
    milkPour.praiseNode = pourPraiseSpot_;
    milkPour.times = kAfterMilk;
    milk.use = milkPour;
    queue.addItem(milk);
}

void Level4::addStir() {
    // The layers turn on every stroke; at 50 the earlier ones fade and the
    // milk layer shows the mixture, which thickens at 100 and 150.
    StirDef stir = defaultStirDef();
    stir.restImage = "stir.png";
    stir.stirringImage = "stir1.png";
    stir.follow = StirDef::Follow::kClamped;
    stir.box = {atS(362, 497), atS(558, 732)};
    // Pulled back inside by the stir's own margins, unscaled.
    stir.fingerOffset = {30, 80};
    stir.turningLayers.assign(bowlLayers, bowlLayers + layerImages.size());
    stir.turnOnStrokesOnly = true;
    bw::Sprite* mixture = bowlLayers[kLayers - 1];
    stir.onStroke = [mixture](int) { mixture->setOpacity(255); };
    stir.thresholds = {
        {50,
         [this, mixture] {
             for (int i = 0; i < kLayers - 1; ++i) bowlLayers[i]->runAction(bw::FadeTo::create(0.5f, 0));
             mixture->setTexture("CT_screen1_ani1.png");
         }},
        {100, [mixture] { mixture->setTexture("CT_screen1_ani2.png"); }},
        {150, [mixture] { mixture->setTexture("CT_screen1_ani3.png"); }},
    };
    stir.praiseNode = bowlSprite;
    stir.resetCount = false;
    stir.continuation = [this] {
        nextButton->setVisible(true);
        nextButton->setEnabled(true);
    };

    ItemDef tool = queued(kStirTool, itemOf("", kOverBowl));
    tool.home = kToolPlace;
    tool.use = stir;
    // It glides from wherever the milk jug's exit has taken the sprite.
    tool.enter = [this](bw::Sprite* sprite) {
        sprite->stopAllActions();
        sprite->runAction(bw::MoveTo::create(kToolGlideSeconds, at(kToolPlace)));
    };
    queue()->addItem(tool);
}
