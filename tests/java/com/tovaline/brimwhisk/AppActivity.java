package com.tovaline.brimwhisk;

import java.util.ArrayList;
import java.util.List;

// Test stand-in for the app's main activity: every static method the native
// side calls records its name and arguments; isConnected answers as a test
// sets it. The native methods are the game's callbacks.
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static volatile boolean connected = false;
    private static volatile String throwOn = "";

    private AppActivity() {}

    private static void record(String call) {
        synchronized (calls) {
            calls.add(call);
        }
        if (!throwOn.isEmpty() && call.startsWith(throwOn)) {
            throw new IllegalStateException("test failure in " + call);
        }
    }

    // Recorded calls, oldest first, each "name(arg1,arg2,...)"; clears them.
    public static String[] takeCalls() {
        synchronized (calls) {
            String[] out = calls.toArray(new String[0]);
            calls.clear();
            return out;
        }
    }

    public static void setConnected(boolean value) { connected = value; }

    // Calls whose name starts with the prefix throw after being recorded.
    public static void setThrowOn(String prefix) { throwOn = prefix == null ? "" : prefix; }

    public static void loadLibrary(String path) { System.load(path); }

    public static void hideAd() { record("hideAd()"); }
    public static void showAd() { record("showAd()"); }
    public static void loadAdmob() { record("loadAdmob()"); }
    public static void loadChartboost() { record("loadChartboost()"); }
    public static void isAvailAd() { record("isAvailAd()"); }
    public static void ShareImageJNI() { record("ShareImageJNI()"); }
    public static void setValueForCheckScreen(String text) { record("setValueForCheckScreen(" + text + ")"); }
    public static void showMoreApps(String url) { record("showMoreApps(" + url + ")"); }

    public static void loadApp(String a, String b, String c, String d, String e, String f) {
        record("loadApp(" + a + "," + b + "," + c + "," + d + "," + e + "," + f + ")");
    }

    public static boolean isConnected() {
        record("isConnected()");
        return connected;
    }

    public static native void myCppFunction();
    public static native void myInternetMessage();
    public static native void NotAvailAd();
    public static native void AvailAd();
    public static native void ShowBannerAd();
    public static native void HideBannerAd();
    public static native void initGameViaNative();

    // Runs every native callback, as the app would, on a thread of its own.
    public static void callAllFromSecondThread() throws InterruptedException {
        Thread t = new Thread(() -> {
            myCppFunction();
            myInternetMessage();
            AvailAd();
            NotAvailAd();
            AvailAd();
            ShowBannerAd();
            HideBannerAd();
            initGameViaNative();
            Feedback.endGame();
        }, "java-caller");
        t.start();
        t.join();
    }
}
