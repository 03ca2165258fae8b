package com.tovaline.brimwhisk;

// Test stand-in for the app's Feedback class.
public final class Feedback {
    private Feedback() {}

    public static native void endGame();
}
