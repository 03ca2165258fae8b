#pragma once
// The title scene: background and table, the rocking title, three wobbling
// dishes, the Play button and the rate, more-games and sound buttons sliding
// in from the edges, an info button, and the advertised new game from the
// web service. Each visit either shows the publisher's web poster or asks the
// Java side for an interstitial, alternately, and loads the more-games list
// in the background.
//
// It carries the template with these differences: no hint hands and no
// half-second ad call, the template's menu parked far above the screen with
// an extra info item, the title's own buttons as sprites hit-tested in the
// touch handler, an input pause that also stops the background's actions, a
// poll that also watches the poster, and a released key that opens the exit
// alert only when no alert is open.
#include <string>

#include "common/base_screen.h"
#include "popups/web_request.h"

namespace bw {
class Scene;
class Sprite;
class Texture2D;
}  // namespace bw

class MainScreen : public BaseScreen {
public:
    static constexpr int kMenuZOrder = 70;
    static constexpr float kParkedDesignY = 9500;  // far above the screen
    static constexpr int kPosterZOrder = 102;
    static constexpr int kPosterTag = 102;
    static constexpr int kExitAlertTag = 768;
    static constexpr int kSocialZOrder = 105;
    static constexpr int kNewGameZOrder = 14;
    static constexpr float kPlayDelay = 2;  // from the Play tap to the fade
    static constexpr const char* kSingleGamePath = "/webservice/api/singlegame/55";
    static constexpr const char* kSingleGameFile = "singlegame.json";
    static constexpr const char* kMoreGamesFile = "moregame.json";
    // "moregame.json" shorter than this holds no usable list.
    static constexpr std::size_t kMinMoreGamesBytes = 16;

    static bw::Scene* createScene();
    static MainScreen* create();

    bool init() override;
    void addMenuItem();
    void addSprites() override;
    void ForMoreAlert();
    void checkSchedule();
    void onSocial(bw::Ref* sender);
    void DelayTask(int code);

    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onKeyReleased(bw::KeyCode key, bw::Event* event) override;

    // The advertised new game.
    void requestNewGameIconWeb();
    void writeFileFromRequest(const WebAnswer& answer, const std::string& fileName);
    void loadDataWithRapidJson(const WebAnswer& answer);
    void getProfilePictureFromServer(const std::string& url);
    std::size_t webRequestsInFlight() const { return webRequests.inFlight(); }

    std::string moreGamesFilePath;
    bw::MenuItemImage* infoButton = nullptr;
    bw::Vec2 newGameIconPos;
    std::string singleGameFilePath;
    // The scene's web requests: cancelled when the scene goes, so an answer
    // that comes in later touches nothing.
    WebRequests webRequests;
    bw::Sprite* newGameFrame = nullptr;
    bw::Sprite* newGameIcon = nullptr;
    bool welcomePlayed = false;
    bw::Sprite* titleSprite = nullptr;
    bw::Sprite* dishSprites[3] = {};
    bw::Sprite* playOverlay = nullptr;
    bw::Sprite* playButton = nullptr;
    bw::Sprite* rateButton = nullptr;
    bw::Sprite* moreGamesButton = nullptr;
    bw::Sprite* soundToggle = nullptr;

    MainScreen() = default;
    ~MainScreen() override = default;

protected:
    bool pauseStopsBackground() const override { return true; }

private:
    // The visit alternation: a poster visit or an interstitial visit.
    void posterOrInterstitial();
    // The four sprite buttons; true when one of them took the touch.
    bool tapButtons();
    void toggleSound();
    // The more-games button's action, 0.5 s after its tap.
    void openMoreGames();
    // A call-back on the layer after `seconds`.
    void later(float seconds, std::function<void()> then);

    void onSingleGameAnswer(const WebAnswer& answer);
    void onIconAnswer(const WebAnswer& answer);
    void tapNewGameIcon();
    bool socialAlertOpen() const;
};
