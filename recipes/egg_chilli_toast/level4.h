#pragma once
// The egg chilli toast's first step: nine ingredients into the mixing bowl
// from one item that slides in from the right, re-skinned for each (two
// bowls whose content drops in, three shakers, two tipped bowls, the egg
// white and the milk poured), then the stir tool rubbed over the bowl;
// Next to the spreading step.
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct ItemDef;

namespace bw {
class Node;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace bw

class Level4 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level4>(); }
    Level4() = default;

    static constexpr int kLayers = 9;
    static constexpr int kStirTool = 10;

    bw::Sprite* bowlSprite = nullptr;
    // Entry k - 1 is what queue item k leaves in the bowl; the last (milk)
    // becomes the mixture while stirring.
    bw::Sprite* bowlLayers[kLayers] = {};
    // The images of bowlLayers, in queue order; as many as the stir turns.
    std::vector<std::string> layerImages;
    // The item's image and its content's for queue positions 1 to 10 (an
    // empty content: none shown).
    std::vector<std::string> containerImages;
    std::vector<std::string> contentImages;

    // The one item sprite (items[1..10] all name it) and its content child.
    bw::Sprite* itemSprite = nullptr;
    bw::Sprite* itemContent = nullptr;
    // The egg white in its bowl, and its stream.
    bw::Sprite* eggWhiteContent = nullptr;
    bw::Sprite* eggWhitePourAnim = nullptr;
    bw::ParticleSystemQuad* chilliPowderParticle = nullptr;
    bw::ParticleSystemQuad* chilliFlakesParticle = nullptr;
    bw::ParticleSystemQuad* saltParticle = nullptr;
    bw::ParticleSystemQuad* greenChilliParticle = nullptr;
    bw::ParticleSystemQuad* corianderParticle = nullptr;
    bw::ParticleSystemQuad* milkParticle = nullptr;

    // The queue position the item shows (1 to 10).
    int queueIndex() const;
    // Re-skins itemSprite for list index k, queue position k + 1: its
    // content's image and place, then its own image.
    void ExtryItmeAdd(int k);

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    void addBowl();
    void addDrops();
    void addShakers();
    void addPours();
    void addStir();
    // The item of queue position `position`, its images from the lists.
    ItemDef queued(int position, ItemDef def) const;

    // Where the tipped bowls' and the milk's praise burst shows.
    bw::Node* pourPraiseSpot_ = nullptr;
};
