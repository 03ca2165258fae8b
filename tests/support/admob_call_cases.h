/*
 * Pairs calls with the exact text expected in the record, so one loop in a test can run and check
 * them all. The last two cases repeat earlier operations with text that is hard to convert.
 */
#pragma once
// Every AdmobHelper operation with what the test activity records for it.
#include <functional>
#include <string>
#include <vector>

#include "app/admob_helper.h"

namespace bw::test {

struct AdmobCallCase {
    const char* name;
    std::function<void()> call;
    std::string recorded;
};

inline std::vector<AdmobCallCase> admobCallCases() {
    // The expected text is written out, not derived from the name: loadChartBoost is recorded as
    // loadChartboost. An empty argument leaves two adjacent commas. The lone byte ff comes back as
    // U+FFFD, three bytes in UTF-8. The literals are split before "b" because the hex escape would
    // otherwise swallow it.
    return {
        {"hideAd", [] { AdmobHelper::hideAd(); }, "hideAd()"},
        {"showAd", [] { AdmobHelper::showAd(); }, "showAd()"},
        {"loadAdmob", [] { AdmobHelper::loadAdmob(); }, "loadAdmob()"},
        {"loadChartBoost", [] { AdmobHelper::loadChartBoost(); }, "loadChartboost()"},
        {"isAvailAd", [] { AdmobHelper::isAvailAd(); }, "isAvailAd()"},
        {"ShareImageJNI", [] { AdmobHelper::ShareImageJNI(); }, "ShareImageJNI()"},
        {"setValueForCheckScreen", [] { AdmobHelper::setValueForCheckScreen("closeApp"); },
         "setValueForCheckScreen(closeApp)"},
        {"showMoreApps", [] { AdmobHelper::showMoreApps("https://example.com/a?b=c"); },
         "showMoreApps(https://example.com/a?b=c)"},
        {"loadApp", [] { AdmobHelper::loadApp("a", "b", "c", "d", "", "f"); }, "loadApp(a,b,c,d,,f)"},
        {"non-ASCII text", [] { AdmobHelper::setValueForCheckScreen("cr\xc3\xa8me \xe2\x82\xac"); },
         "setValueForCheckScreen(cr\xc3\xa8me \xe2\x82\xac)"},
        {"invalid UTF-8", [] { AdmobHelper::showMoreApps("a\xff" "b"); }, "showMoreApps(a\xef\xbf\xbd" "b)"},
    };
}

}  // namespace bw::test
