#pragma once
// The one road into the app's Java side: each operation calls a static
// method of the main activity by name and signature. A missing method (or no
// Java side at all) makes the call do nothing; a Java exception thrown by the
// method is cleared and logged so the next call works.
#include <string>

class AdmobHelper {
public:
    AdmobHelper() = delete;

    static void hideAd();
    static void showAd();
    static void loadAdmob();
    static void loadChartBoost();
    // The answer arrives later through the AvailAd / NotAvailAd callbacks.
    static void isAvailAd();
    static void setValueForCheckScreen(const std::string& text);
    static void showMoreApps(const std::string& url);
    static void loadApp(const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d, const std::string& e, const std::string& f);
    // Shares "RenderedImage.jpg" of the writable directory.
    static void ShareImageJNI();
    // True only when the Java side answers true.
    static bool isInternetConnected();

    // The JNI class path of the main activity (the build setting).
    static const std::string& activityClass();
    // Tests only: aim the calls at another class (empty: back to the setting).
    static void setActivityClassForTests(const std::string& classPath);
};
