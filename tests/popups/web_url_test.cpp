/*
 * Pins down which text passes as a web address, where the service's addresses point, in which
 * order the poster slots are used and when a stored poster may stand in for a download. Addresses
 * run through a table of accepted and refused text, with the length limit and an embedded NUL
 * tried separately. The service host is state that outlives a single call, so the test that
 * changes it also sets it back.
 */
#include <gtest/gtest.h>

#include "popups/poster_slots.h"
#include "popups/web_service_host.h"
#include "popups/web_url.h"

namespace {

TEST(WebUrl, AcceptsOnlyWellFormedHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    // An empty port passes, but one above 65535 does not. The host is held to stricter rules than
    // the rest: a valid escape such as %20 may stand in the query, while %2D in the host is
    // refused.
    const Case cases[] = {
        {"http://example.com/icon.png", true},
        {"https://example.com/a/b.jpg?x=1&y=%20", true},
        {"HTTPS://Example.com/", true},
        {"http://127.0.0.1:8080/img/p.png", true},
        {"http://[::1]:8080/img/p.png", true},
        {"https://user@host/x", true},
        {"https://play.example.com/store/apps/details?id=com.x.y&hl=en#top", true},
        {"http://host:/x", true},
        // Not an http or https address.
        {"", false},
        {"ftp://example.com/icon.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"../../webPoster1.png", false},
        {"/data/icon.png", false},
        {"//example.com/icon.png", false},
        {"httpx://example.com/", false},
        // No host, or one that other readers see elsewhere.
        {"http://", false},
        {"https:///path", false},
        {"http:/host/x", false},
        {"http:host/x", false},
        {"http://:80/x", false},
        {"http://evil.example\\@good.example/", false},
        {"http://good.example\\@evil.example/", false},
        {"http://h/a\\b", false},
        {"http://a@b@c/", false},
        {"http://ho%2Dst/", false},
        {"http://exa%C3%A9mple.com/", false},
        {"http://host.\\.evil/", false},
        {"http://[::1/", false},
        {"http://host:99999/", false},
        {"http://h:8080:90/", false},
        // Not printable ASCII of a URL, or a broken escape.
        {" http://example.com/x", false},
        {"http://example.com/a b", false},
        {"http:// example.com/", false},
        {"http://example.com/\nx", false},
        {"http://example.com/\tx", false},
        {"http://exa\xc3\xa9mple.com/", false},
        {"http://example.com/\xff", false},
        {"http://example.com/\"onload=\"x", false},
        {"http://example.com/<script>", false},
        {"http://example.com/a`b", false},
        {"http://example.com/%zz", false},
        {"http://example.com/%4", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
    // Kept out of the table because a const char* would end at the NUL and leave an acceptable
    // address. The literal has 9 characters before the NUL and one after it, hence 11.
    EXPECT_FALSE(isWebUrl(std::string("http://h/\0x", 11)));
    // The prefix is 9 characters long, so this address has exactly kMaxWebUrlLength characters and
    // one more must be refused.
    const std::string longest = "http://h/" + std::string(kMaxWebUrlLength - 9, 'a');
    EXPECT_TRUE(isWebUrl(longest));
    EXPECT_FALSE(isWebUrl(longest + "a"));
    EXPECT_FALSE(isWebUrl("http://h/" + std::string(8 << 20, 'a')));
}

TEST(WebServiceHost, DefaultsToTheBuildSettingAndCanBePointedElsewhere) {
    EXPECT_EQ(webServiceHost(), BW_WEB_HOST);
    setWebServiceHost("http://127.0.0.1:4321/");
    // The host ends in a slash and the path begins with one, yet only one may remain between them.
    EXPECT_EQ(webServiceUrl("/webservice/api/banner/55"), "http://127.0.0.1:4321/webservice/api/banner/55");
    resetWebServiceHost();
    EXPECT_EQ(webServiceHost(), BW_WEB_HOST);
}

TEST(PosterSlots, TurnThroughFiveSlots) {
    int slot = 1;
    int seen[7];
    for (int& s : seen) {
        s = slot;
        slot = nextPosterSlot(slot);
    }
    EXPECT_EQ(std::vector<int>(seen, seen + 7), (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(posterFileName(3), "webPoster3.png");
}

// The cache needs both equal links and the mark: the second case takes away only the mark, the
// third only the equality.
TEST(PosterSlots, TheCacheServesOnlyAnUnchangedMarkedLink) {
    EXPECT_EQ(choosePosterSource("https://s/1", "https://s/1", true), PosterSource::kCache);
    EXPECT_EQ(choosePosterSource("https://s/1", "https://s/1", false), PosterSource::kDownload);
    EXPECT_EQ(choosePosterSource("https://s/1", "https://s/2", true), PosterSource::kDownload);
    EXPECT_EQ(choosePosterSource("", "https://s/2", false), PosterSource::kDownload);
}

}  // namespace
