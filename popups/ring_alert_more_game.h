#pragma once
// The list of the publisher's other games: CallCount boxes in two columns of
// a vertical scroll view, each with the game's icon and name; a tap opens the
// game's store page. Opened with AlertIndex_MoreGame 200. When every icon is
// already held the list is built at once; otherwise a connecting panel shows
// while the game list and then the icons, one at a time, are downloaded (the
// title runs this path in a hidden copy, to preload). The panel stays only
// until the first icon has come or failed: a copy that is seen never waits
// on the network without its close button.
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/base/ref.h"
#include "engine/math/geometry.h"
#include "popups/more_games_answer.h"
#include "popups/web_popup.h"

namespace bw {
class Layer;
class Sprite;
class Label;
class Button;
class ScrollView;
}  // namespace bw

class RingAlert_MoreGame : public WebPopup {
public:
    static constexpr int kSelector = 200;
    static constexpr int kZOrder = 101;
    static constexpr int kTag = 1001;

    static RingAlert_MoreGame* create();
    bool init() override;

    void onwebMoreApp(bw::Ref* sender);
    void onwebClose(bw::Ref* sender);
    void onwebCloseDelay();
    void addMenuItem() {}

    // Stores the games in webStrIconURL, webStrMoregameURL and webStrName
    // from index 0, at most kWebListSize of them, logging each; the entries
    // after them keep what they held. The number stored.
    static int storeGames(const std::vector<MoreGameEntry>& games);

    // The name label of each box: its place, font, and the room it has in
    // a box of the given size.
    static constexpr const char* kNameFont = "Arial_Rounded_MT_Bold.ttf";
    static constexpr float kNameFontSize = 18;
    static inline const bw::Vec2 kNamePosition{120, 90};
    static bw::Size nameBox(const bw::Size& gameBox);

    int boxCount() const { return static_cast<int>(gameBoxes.size()); }
    bw::Button* getBox(int k) const { return gameBoxes[k]; }
    bw::Sprite* getIcon(int k) const { return gameIcons[k]; }
    bw::Label* getNameLabel(int k) const { return nameLabels[k]; }
    bw::Sprite* getFrame() const { return listFrame; }
    bw::Sprite* getBackdrop() const { return backdrop; }
    bw::Layer* getConnectingLayer() const { return connectingLayer; }
    bw::ScrollView* getScrollView() const { return listScroll; }
    bw::Button* getCloseButton() const { return listCloseButton; }
    bw::Button* getHeader() const { return listHeader; }
    int getIconIndex() const { return iconIndex; }

private:
    template <class T, class... Args>
    friend T* bw::createAutoreleased(Args&&... args);
    RingAlert_MoreGame() : WebPopup(AlertIndex_MoreGame, kSelector) {}

    void buildList(bool visible);
    void addNameLabels();
    void popIn();
    void addListTouchListener();
    void showConnecting();
    void onAnswerFailed() override;
    void onAnswerArrived() override;
    bool readAnswer(const std::string& text) override;
    void beforeAnswerRead() override { buildList(false); }
    void useAnswer() override;
    void onAnswerRefused() override { finishClose(); }
    // A failed icon is skipped: its box keeps the placeholder, the chain
    // goes on, and the list does not count as complete.
    void onImageFailed() override;
    void onImage(bw::Texture2D* texture) override;
    void onImageAfterTitle() override { removeConnectingLayer(); }
    // One icon has come or failed: the list shows (with its close button)
    // from the first on, and the next icon is asked for.
    void iconDone();
    std::string imageName() const override;
    void requestNextIcon();
    void removeConnectingLayer();

    int columnFlag = 0;
    bw::Sprite* backdrop = nullptr;
    bw::Layer* connectingLayer = nullptr;
    bw::Sprite* listFrame = nullptr;
    std::vector<bw::Sprite*> gameIcons;
    std::vector<bw::Label*> nameLabels;
    bw::ScrollView* listScroll = nullptr;
    std::vector<bw::Button*> gameBoxes;
    bw::Button* listCloseButton = nullptr;
    bw::Button* listHeader = nullptr;
    int iconIndex = 0;
    // Icons to download: the entries of the answer, at most CallCount.
    int iconsWanted = 0;
    bool iconMissing_ = false;  // an icon of this chain failed
    // The games read from the answer, until they are used.
    std::vector<MoreGameEntry> games_;
};
