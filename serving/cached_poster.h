#pragma once
// The cached web poster of the slot the player closed last, which the
// eating and photo scenes may open over themselves.
class BaseScreen;

// The setting "isWebPosterLoadedInCache%d" of the slot in "lastPosterWas"
// (missing settings read as 0 and false).
bool lastClosedPosterIsCached();

// Switches the scene's input off and opens the cached poster on it (z-order
// and tag 102); the poster's close switches the input on again.
void openCachedPoster(BaseScreen* screen);
