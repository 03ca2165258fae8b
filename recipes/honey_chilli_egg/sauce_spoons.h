#pragma once
// The sauce step's spoons: while a sauce bowl is due (opacity 255) a touch
// on a spoon takes it (its first take loads it: the spoon's sauce shows,
// the bowl's content shrinks to 0.8); carried onto the pan drop zone the
// spoon goes to its tip point, the sauce drips (its stream shown) while
// the spoon's load shrinks away and the pan layer grows, and the spoon
// jumps home; then the bowl and spoon leave, the next come in and speak.
// Let go elsewhere, a spoon jumps home and stays loaded.
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct SauceSpoonRow {
    int item = 0;  // the bowl's item number
    bw::Sprite* spoon = nullptr;
    bw::Sprite* load = nullptr;         // on the spoon
    bw::Sprite* bowlContent = nullptr;  // in the bowl
    bw::Sprite* stream = nullptr;
    bw::Sprite* panLayer = nullptr;
    DesignPoint tipPoint;
    DesignPoint dropPointer;
};

struct SauceSpoonsDef {
    std::vector<SauceSpoonRow> sauces;
    DesignRect dropZone = rectS(243.231674f, 400.184021f, 150, 150);
    bw::Node* praiseSpot = nullptr;
    float loadedBowlScale = 0.8f;
    // From the drop: the spoon at its tip point, the drip over, the bowl and
    // spoon out, the next in, the next voice and pointer, input.
    float toTipSeconds = 0.5f;
    float dripSeconds = 0.7f;
    float exitAt = 1.9f, entryAt = 2.4f, voiceAt = 3.9f, inputAt = 4.0f;
    float releaseHintDelay = 0.8f;
};

class SauceSpoons : public StepMechanic {
public:
    SauceSpoons(CookingStep& step, SauceSpoonsDef def);
    const SauceSpoonsDef& def() const { return def_; }
    // Rows are added as the step builds the bowls and spoons.
    void addSauce(const SauceSpoonRow& row) { def_.sauces.push_back(row); }
    void setPraiseSpot(bw::Node* node) { def_.praiseSpot = node; }

    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    // A sauce bowl is due: its spoon takes the touches.
    bool sauceDue() const;
    // The row of the spoon in hand (by itemIndex), or nullptr.
    const SauceSpoonRow* heldRow() const;

private:
    void pour(const SauceSpoonRow& row);

    SauceSpoonsDef def_;
    bool holding_ = false;
};
