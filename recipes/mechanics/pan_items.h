#pragma once
// Plates, bowls and shakers whose pieces go into the pan, each made from one
// row of a step's table, and the oil bottle, the small bowls, the water jug
// and the spatula that stirs. A step keeps its rows (only what differs from the
// defaults, which are the baked egg's garlic plate and salt shaker) and its
// pan layers; the builders make the item with its content and particle
// children and its pour, and addPanItem adds it and hands back the children
// to the step's own fields:
//
//     const TipRow kOnion{"BE1_plate_onion.png", "OnionParticl.png", 80};
//     const ShakerRow kSalt;
//     addPanItem(queue, tipItem(kOnion, panOnion), onionContent, onionParticle);
//     addPanItem(queue, shakerItem(kSalt, panSalt), saltParticle);
//
// A step whose items differ in more (a grab that waits for the first move,
// a pour that ends in the step's own way) changes the ItemDef in between.
#include <optional>

#include "recipes/mechanics/ingredient_queue.h"

struct BowlDropDef;

// A plate or bowl tipped over the pan: what it holds fades, its pieces fall
// from the spout ("onion.plist" turned by -50).
struct TipRow {
    const char* content = "BE1_plate_garlic.png";
    const char* particleTexture = "GarlicParticalimg.png";  // empty: the plist's own
    float startSize = 0;                                     // 0: the plist's own
    const char* image = "BE1_plate.png";
    bw::Vec2 spout = {128.25377f, 7.97998f};  // local, unscaled
    std::optional<DesignPoint> dragTarget = std::nullopt;  // empty: the item's default
    std::optional<bw::Vec2> contentAt = std::nullopt;      // local, unscaled; empty: the centre
};

// A shaker shaken over the pan (or a step's bowl): its powder falls from "pour_sugar.plist" at
// the cap, turned by 130.
struct ShakerRow {
    const char* rest = "salt_1.png";
    const char* held = "salt_2.png";  // at the grab and on the way home
    const char* shaking = "salt_3.png";
    const char* particleTexture = "";  // empty: the plist's own
    DesignPoint dragTarget = atS(257.208679f, 527.973755f);
    DesignPoint tiltPoint = atT(389.990143f, 654.83075f);    // P
    DesignPoint shakePoint = atT(455.881683f, 700.728943f);  // Q
    int exitSide = 0;  // 0: the item's default
    std::optional<DesignPoint> backPoint = std::nullopt;  // after each shake; empty: P
    std::optional<QueueTimes> times = std::nullopt;       // empty: the shake's own
};

// The item of a row, its pour filling `panLayer`; the praise bursts at
// `praiseNode` when one is given.
ItemDef tipItem(const TipRow& row, bw::Sprite* panLayer, bw::Node* praiseNode = nullptr);
ItemDef shakerItem(const ShakerRow& row, bw::Sprite* panLayer, bw::Node* praiseNode = nullptr);
// The oil bottle: the pour's bottle image, poured as `pour` says.
ItemDef oilBottleItem(const OilPourDef& pour);
// The stir tool: the stir's rest image, at home beside the pan.
ItemDef stirToolItem(const StirDef& stir);
// The water jug: tilted over the pan, its stream from "waterjug.plist" at
// the spout, `panLayer` growing 0.8 s after the stream starts; its pointer
// stands where the baked egg's does.
ItemDef waterJugItem(bw::Sprite* panLayer);
// A small bowl whose content slides out into the pan (bowl_drop.h), dropped
// on the smaller zone such bowls need.
ItemDef dropBowlItem(CookingStep& step, const char* content, const BowlDropDef& drop);

// Adds the item and reads back the children addItem made for it; returns
// its index.
int addPanItem(IngredientQueue& queue, const ItemDef& item, bw::Sprite*& content,
               bw::ParticleSystemQuad*& particle);
int addPanItem(IngredientQueue& queue, const ItemDef& item, bw::ParticleSystemQuad*& particle);
