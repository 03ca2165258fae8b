#pragma once
// The more-games list as the scenes open it, and the road of their
// more-games buttons once the click and the press bounce are done.
#include <functional>

namespace bw {
class Node;
}
class RingAlert_MoreGame;

// Stores 200 in AlertIndex_MoreGame and adds the list to `opener` at z-order
// 101 with tag 1001; the list, or nullptr when it could not be built.
RingAlert_MoreGame* addMoreGamesList(bw::Node* opener);

// Offline: nothing. Once the title has opened the list (isLoadMoreGames):
// the opener's input off (`touchStatus(false)`) and the list. Otherwise the
// store's search page for the publisher.
void moreGamesButtonAction(bw::Node* opener, const std::function<void(bool)>& touchStatus);
