package com.tovaline.brimwhisk;

// A main activity that lacks most methods (isConnected and showAd among
// them): the native side must do nothing and answer offline.
public final class LackingActivity {
    private LackingActivity() {}

    public static int hideAdCount = 0;

    public static void hideAd() { ++hideAdCount; }
    // Wrong signature: found by name only, so the lookup must fail.
    public static int loadAdmob(int unused) { return unused; }
}
