/*
 * Decides where a more-games tap leads: nowhere without a connection, to the in-game list once
 * isLoadMoreGames is set, otherwise to a store search.
 */
#include "common/more_games_opener.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "engine/scene/node.h"
#include "popups/ring_alert_more_game.h"

namespace {

constexpr int kListZOrder = 101;
constexpr int kListTag = 1001;

}  // namespace

RingAlert_MoreGame* addMoreGamesList(bw::Node* opener) {
    AlertIndex_MoreGame = 200;
    auto* list = RingAlert_MoreGame::create();
    // With a null opener the list is still returned, but it has no parent.
    if (list && opener) opener->addChild(list, kListZOrder, kListTag);
    return list;
}

void moreGamesButtonAction(bw::Node* opener, const std::function<void(bool)>& touchStatus) {
    if (!AdmobHelper::isInternetConnected()) return;
    if (isLoadMoreGames) {
        if (touchStatus) touchStatus(false);
        addMoreGamesList(opener);
        return;
    }
    AdmobHelper::showMoreApps(BW_STORE_SEARCH);
}
