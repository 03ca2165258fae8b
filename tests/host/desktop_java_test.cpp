// The desktop host's Java side, through the built program: the embedded JVM
// and the desktop activity answering the game's calls, against the loopback
// web service or offline.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/image/image.h"
#include "program_run.h"
#include "support/web_service_fixture.h"

namespace {

namespace fs = std::filesystem;
using bwtest::FakeWebService;

class DesktopJavaTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = brimwhiskProgram();
        ASSERT_TRUE(fs::exists(program)) << program;
        dir = fs::temp_directory_path() / ("brimwhisk-java-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program headless with `args`, with no display (no browser opens).
    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data", (dir / "data").string()});
        return runProgram(program, args, environmentWithout({"DISPLAY", "WAYLAND_DISPLAY"}), dir.string());
    }
    std::string replay(const std::string& name, const std::string& lines) {
        const fs::path file = dir / name;
        std::ofstream(file) << lines;
        return file.string();
    }
    bool dataFile(const std::string& name) const { return fs::exists(dir / "data" / name); }

    // A web service with a poster for slot 1, two games and an advertised game.
    void serveEverything() {
        web.serveBannerList(FakeWebService::bannerListJson({{1, {web.servePoster(1, "https://store.example.com/p1")}}}));
        web.serveGameList(FakeWebService::gameListJson(web.serveGames(2)));
        const std::string icon = web.serveImage("new_game.png", FakeWebService::png(64, 64));
        web.serveSingleGame(FakeWebService::singleGameJson(icon, "https://store.example.com/new"));
    }

    // What a JVM can leave in the temporary folder: attach sockets, crash
    // logs, performance-data files (in hsperfdata_<user>/). Each is named by
    // its process id; files of processes still alive (another JVM on the
    // machine, a javac of a build) are theirs, not leftovers.
    static bool ofLiveProcess(const std::string& name) {
        const std::size_t digits = name.find_first_of("0123456789");
        if (digits == std::string::npos) return false;
        const long pid = std::strtol(name.c_str() + digits, nullptr, 10);
        return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
    }
    static std::set<std::string> jvmLeftovers() {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ignored)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".java_pid", 0) == 0 || name.rfind(".attach_pid", 0) == 0 || name.rfind("hs_err", 0) == 0)
                if (!ofLiveProcess(name)) names.insert(name);
            if (name.rfind("hsperfdata_", 0) == 0)
                for (const auto& f : fs::directory_iterator(e.path(), ignored)) {
                    const std::string file = f.path().filename().string();
                    if (!ofLiveProcess(file)) names.insert(name + "/" + file);
                }
        }
        return names;
    }

    FakeWebService web;
    std::string program;
    fs::path dir;
};

// Online: the title asks the web service for the poster, the game list and
// the advertised game, as on a phone, and shows the poster.
TEST_F(DesktopJavaTest, AgainstTheWebServiceTheTitleShowsThePosterAndLoadsTheLists) {
    serveEverything();
    const std::string shot = (dir / "shot.png").string();
    const ProgramRun r =
        run({"--seconds", "14", "--web-host", web.server().baseUrl(), "--verbose", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "brimwhisk: ended on MainScreen after 840 frames\n" + shot + "\n");
    // The poster's colour in the middle of the screen.
    bw::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    const std::uint8_t* p = &image.getData()[(std::size_t(512) * std::size_t(image.getWidth()) + 384) * 4];
    EXPECT_NEAR(p[0], 40, 3);
    EXPECT_NEAR(p[1], 90, 3);
    EXPECT_NEAR(p[2], 160, 3);
    EXPECT_TRUE(dataFile("bannerFile.json"));
    EXPECT_TRUE(dataFile("moregame.json"));
    EXPECT_TRUE(dataFile("singlegame.json"));
    EXPECT_GE(web.server().requestCount("/img/poster1.png"), 1);
    EXPECT_GE(web.server().requestCount("/img/new_game.png"), 1);
    // The poster is up on the title; every call was logged.
    EXPECT_NE(r.err.find("desktop activity: isConnected()"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("desktop activity: hideAd()"), std::string::npos);
    EXPECT_NE(r.err.find("desktop activity: loadApp("), std::string::npos);
    EXPECT_NE(r.err.find("the web host answers"), std::string::npos);
}

// Offline, and without the Java side: no request at all, and the run goes on.
TEST_F(DesktopJavaTest, OfflineOrWithoutJavaNothingIsRequested) {
    serveEverything();
    for (const char* flag : {"--offline", "--no-java"}) {
        SCOPED_TRACE(flag);
        web.server().clearRequests();
        const ProgramRun r = run({"--seconds", "12", "--web-host", web.server().baseUrl(), flag});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "brimwhisk: ended on MainScreen after 720 frames\n");
        EXPECT_TRUE(web.server().requests().empty());
        EXPECT_FALSE(dataFile("bannerFile.json"));
        const bool noJava = std::string(flag) == "--no-java";
        EXPECT_EQ(r.err.find("brimwhisk: no Java side (--no-java): Java calls are skipped") != std::string::npos,
                  noJava)
            << r.err;
    }
}

// Calls of the game reaching the desktop activity, and its answers reaching
// the game.
TEST_F(DesktopJavaTest, TheActivityAnswersTheGamesCalls) {
    struct Case {
        const char* name;
        std::string replay;
        double seconds;
        std::vector<std::string> logged;  // lines of the error output, in order
        std::string end;
    };
    const Case cases[] = {
        // The start-up request is answered with the ad identifiers.
        {"start-up", "", 1, {"desktop activity: loadApp(" BW_AD_APP_ID "," BW_AD_UNIT_1 "," BW_AD_UNIT_2 "," BW_AD_UNIT_3 ",,)"},
         "brimwhisk: ended on LoadingScreen after 60 frames\n"},
        // Rate on the title (design 384, 147): the store page, no browser here.
        {"store page", "11.00 down 384 877\n11.05 up 384 877\n", 13,
         {"desktop activity: showMoreApps(" BW_STORE_PAGE ")", "desktop activity: no browser to open " BW_STORE_PAGE},
         "brimwhisk: ended on MainScreen after 780 frames\n"},
        // The back key asks whether an interstitial is ready; the activity
        // says none is, so the exit alert's yes (design 240, 402) ends the game.
        {"exit", "11.00 key back\n12.00 down 240 622\n12.05 up 240 622\n", 20, {"desktop activity: isAvailAd()"},
         "brimwhisk: ended on MainScreen after 720 frames\n"},
        // The second title visit asks for an interstitial: none, the game goes on.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--seconds", std::to_string(c.seconds), "--offline", "--verbose"};
        if (!c.replay.empty()) {
            args.push_back("--replay");
            args.push_back(replay("replay.txt", c.replay));
        }
        const ProgramRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.end);
        std::size_t at = 0;
        for (const auto& line : c.logged) {
            at = r.err.find(line + "\n", at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << r.err;
            if (at == std::string::npos) break;
        }
    }
}

// The JVM starts and stops with the program and leaves nothing in the
// temporary folder (no attach socket, no performance data).
TEST_F(DesktopJavaTest, TheJvmLeavesNothingInTheTemporaryFolder) {
    const auto before = jvmLeftovers();
    const ProgramRun r = run({"--seconds", "1", "--offline"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "brimwhisk: ended on LoadingScreen after 60 frames\n");
    for (const auto& name : jvmLeftovers())
        if (!before.count(name)) ADD_FAILURE() << "left in the temporary folder: " << name;
}

}  // namespace
