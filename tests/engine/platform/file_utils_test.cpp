/*
 * Tests the file layer against a fresh folder under /tmp for each test, with two search folders
 * and a writable folder that is named but not made up front. Files are put in place either through
 * the writer under test or by raw streams that go round it; the tests then check what lookup,
 * reading, writing and clean-up report. Several tests stage real system conditions: a file size
 * limit, a FIFO, a device link, a held lock and a second process. The file singleton outlives a
 * test, so the fixture points it at its own folder before the body runs.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"
#include "support/fifo_in_place.h"

namespace {

// mkdtemp overwrites the X's in place, so the pattern must be a writable array and not a pointer
// to a literal. The added slash lets tests append names directly. Failure gives an empty string,
// which SetUp turns into a failed assertion.
std::string makeTempDir() {
    char pattern[] = "/tmp/bw_files_XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    return dir ? std::string(dir) + "/" : std::string();
}

// Goes round FileUtils, so planting a file involves no search, folder creation or temporary file.
// The stream is a temporary and closes at the end of the statement, so the text is on disk before
// the next line. The parent folder must already exist, or nothing is written and no error is
// reported.
void writeRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder that cannot be opened gives an empty list, the same as an empty folder. Names come in
// readdir order, which is not sorted.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

class FileUtilsTest : public bw::test::EngineTest {
protected:
    // Makes the two asset folders but not the writable one, which is left to the first write. A
    // test that plants raw files in the writable folder must therefore write something through
    // FileUtils first.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
        files()->setWritablePath(dir_ + "writable");
        files()->setSearchPaths({dir_ + "assets_a", dir_ + "assets_b"});
        ::mkdir((dir_ + "assets_a").c_str(), 0755);
        ::mkdir((dir_ + "assets_b").c_str(), 0755);
    }
    // Also runs when SetUp failed on an empty dir_; the command then names an empty path and
    // removes nothing.
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)std::system(cmd.c_str());
        EngineTest::TearDown();
    }
    static bw::FileUtils* files() { return bw::FileUtils::getInstance(); }
    std::string dir_;
};

TEST_F(FileUtilsTest, WritesUnderTheWritableDirectoryAndReadsBack) {
    EXPECT_EQ(files()->getWritablePath(), dir_ + "writable/");
    // A missing file reads as an empty string or empty bytes, not as an error, so callers that
    // must tell missing from empty need isFileExist.
    EXPECT_FALSE(files()->isFileExist("moregame.json"));
    EXPECT_EQ(files()->getStringFromFile("moregame.json"), "");
    EXPECT_TRUE(files()->getDataFromFile("moregame.json").empty());

    ASSERT_TRUE(files()->writeStringToFile("{\"a\":1}", "moregame.json"));
    EXPECT_TRUE(files()->isFileExist("moregame.json"));
    EXPECT_EQ(files()->fullPathForFilename("moregame.json"), dir_ + "writable/moregame.json");
    EXPECT_EQ(files()->getStringFromFile("moregame.json"), "{\"a\":1}");

    // Zero bytes at both ends and a 255 show that the length is kept and nothing is treated as
    // text.
    std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(files()->writeDataToFile(bytes, "poster.png"));
    EXPECT_EQ(files()->getDataFromFile("poster.png"), bytes);
    // Overwriting replaces the whole content, also with something shorter.
    ASSERT_TRUE(files()->writeStringToFile("x", "moregame.json"));
    // The old content had seven characters. Had the file been overwritten without being cut short,
    // this would read x"a":1} instead of x.
    EXPECT_EQ(files()->getStringFromFile("moregame.json"), "x");

    EXPECT_TRUE(files()->removeFile("moregame.json"));
    EXPECT_FALSE(files()->isFileExist("moregame.json"));
    EXPECT_FALSE(files()->removeFile("moregame.json"));
}

TEST_F(FileUtilsTest, SearchPathsComeBeforeTheWritableDirectory) {
    // The content names the folder a copy lies in, so reading a file shows which copy the lookup
    // chose.
    writeRaw(dir_ + "assets_b/both.txt", "b");
    writeRaw(dir_ + "assets_a/both.txt", "a");
    writeRaw(dir_ + "assets_b/only_b.txt", "b");
    ASSERT_TRUE(files()->writeStringToFile("w", "both.txt"));
    ASSERT_TRUE(files()->writeStringToFile("w", "only_w.txt"));

    struct Case {
        // The last row gives a full path: it reads the assets_b copy although the bare name would
        // find assets_a first.
        std::string name, content;
    } cases[] = {{"both.txt", "a"}, {"only_b.txt", "b"}, {"only_w.txt", "w"}, {dir_ + "assets_b/both.txt", "b"}};
    for (const auto& c : cases) EXPECT_EQ(files()->getStringFromFile(c.name), c.content) << c.name;

    files()->addSearchPath(dir_ + "assets_b", true);  // already listed: no change
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);
    // Setting the list replaces it. With assets_a gone, the assets_b copy is next in line and
    // still comes before the "w" copy in the writable folder.
    files()->setSearchPaths({dir_ + "assets_b"});
    EXPECT_EQ(files()->getStringFromFile("both.txt"), "b");
}

TEST_F(FileUtilsTest, ResetRestoresTheDefaultSearchPathAndKeepsTheWritableDirectory) {
    bw::resetEngineForTests();
    // Never the user's data folder in the middle of a test.
    EXPECT_EQ(files()->getWritablePath(), dir_ + "writable/");
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(files()->getSearchPaths().size(), 1u);
    EXPECT_EQ(files()->getSearchPaths()[0], std::string(BW_SOURCE_DIR) + "/assets/");
    EXPECT_TRUE(files()->isFileExist("manifest.json"));
}

// A write that fails at any stage reports failure, leaves the old file as
// it was and leaves no temporary file behind.
TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFile) {
    struct Case {
        const char* what;
        std::string target;
        std::function<void()> arrange, restore;
    };
    rlimit savedLimit{};
    ::getrlimit(RLIMIT_FSIZE, &savedLimit);
    // Row order matters: the second row's mkdir needs the writable folder, which exists because
    // the first row's write made it. Run alone, the mkdir would fail and the write would then
    // succeed.
    Case cases[] = {
        {"disk full half-way (file size limit)", "settings.json",
         [&] {
             // Going over the size limit raises SIGXFSZ, which kills the process by default.
             // Ignored, the signal leaves the write call to fail with an error that the writer can
             // report.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = savedLimit;
             // Lowers the soft limit and keeps the hard one, so the restore step may raise it
             // again without privileges. The 64 KiB write then runs out after 1024 bytes.
             small.rlim_cur = 1024;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &savedLimit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
        {"target is a directory", "occupied", [&] { ::mkdir((dir_ + "writable/occupied").c_str(), 0755); }, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string old = "old content";
        bool targetIsDir = std::string(c.target) == "occupied";
        if (!targetIsDir) {
            ASSERT_TRUE(files()->writeStringToFile(old, c.target));
        }
        c.arrange();
        bool ok = files()->writeStringToFile(std::string(64 * 1024, 'n'), c.target);
        // Restored before any check, and with no assertion in between that could return early;
        // otherwise the limit would also apply to the test's own output and to later tests.
        c.restore();
        EXPECT_FALSE(ok);
        if (!targetIsDir) {
            EXPECT_EQ(files()->getStringFromFile(c.target), old);
        }
        // Temporary files carry ".tmp" in their names, so a leftover from the failed write would
        // show up in this listing.
        for (const auto& name : listDir(dir_ + "writable")) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

TEST_F(FileUtilsTest, EmptyNamesAreRefused) {
    EXPECT_FALSE(files()->writeStringToFile("x", ""));
    // Joined to a folder, an empty name would give the folder itself, so lookup has to turn it
    // away before searching.
    EXPECT_EQ(files()->fullPathForFilename(""), "");
    EXPECT_FALSE(files()->isFileExist(""));
    EXPECT_FALSE(files()->removeFile(""));
}

TEST_F(FileUtilsTest, CreatesTheWritableDirectoryOnFirstWrite) {
    // None of the three levels exists yet, so one write has to make the whole chain.
    files()->setWritablePath(dir_ + "deep/er/dir");
    ASSERT_TRUE(files()->writeStringToFile("1", "RenderedImage.jpg"));
    EXPECT_EQ(files()->getStringFromFile(dir_ + "deep/er/dir/RenderedImage.jpg"), "1");
}

// A writable directory deleted while in use (data cleared, a test's folder
// removed) is not made again by a late write, whatever path form it takes.
TEST_F(FileUtilsTest, AWritableDirectoryDeletedInUseIsNotMadeAgain) {
    const std::string writable = dir_ + "writable";
    // This first write makes the folder and so puts it in use. Without it the writes below would
    // be first writes, which do create the folder.
    ASSERT_TRUE(files()->writeStringToFile("{}", "moregame.json"));
    (void)std::system(("rm -rf '" + writable + "'").c_str());
    bw::startLogCapture();
    // A bare name, a full path inside the folder and a name with a subfolder: making parent
    // folders for any of them would bring the deleted folder back.
    for (const std::string& path : {std::string("bannerFile.json"), writable + "/webPoster1.png",
                                    std::string("sub/RenderedImage.jpg")}) {
        EXPECT_FALSE(files()->writeStringToFile("late", path)) << path;
        // Checked apart from the result, since a write could fail and still leave the folder made
        // again.
        EXPECT_FALSE(::access(writable.c_str(), F_OK) == 0) << path;
    }
    EXPECT_TRUE(bw::logContains("the writable directory " + writable + " has gone"));
    bw::stopLogCapture();
    // Outside the writable directory folders are still made.
    EXPECT_TRUE(files()->writeStringToFile("1", dir_ + "elsewhere/shot.png"));
    // Set again, it is a new directory, made on the first write.
    files()->setWritablePath(writable);
    EXPECT_TRUE(files()->writeStringToFile("{}", "moregame.json"));
}

// Something that is not a regular file where a file is expected reads as
// missing, at once: a FIFO without a writer, a device, a folder.
TEST_F(FileUtilsTest, SpecialFilesReadAsMissingWithoutBlocking) {
    const std::string assets = dir_ + "assets_a/";
    // Opening a FIFO for reading normally waits until a writer opens it, so a plain open would
    // hang the test here.
    bw::test::FifoInPlace fifo(assets + "fifo.png");
    ASSERT_TRUE(fifo.made());
    // /dev/zero has no end, so reading to the end of the file would not finish. The link also
    // makes the check look at what the name leads to, not at the link.
    ASSERT_EQ(::symlink("/dev/zero", (assets + "device.png").c_str()), 0);
    ASSERT_EQ(::mkdir((assets + "folder.png").c_str(), 0755), 0);
    bw::TextureCache* cache = bw::TextureCache::getInstance();
    for (const std::string name : {"fifo.png", "device.png", "folder.png"}) {
        SCOPED_TRACE(name);
        // The bare name goes through the search paths and the full path does not; both have to
        // refuse the file.
        for (const std::string& form : {name, assets + name}) {
            EXPECT_FALSE(files()->isFileExist(form));
            EXPECT_EQ(files()->fullPathForFilename(form), "");
            EXPECT_TRUE(files()->getDataFromFile(form).empty());
            EXPECT_EQ(files()->getStringFromFile(form), "");
            bw::Image image;
            EXPECT_FALSE(image.initWithImageFile(form));
        }
        std::string text, error;
        // The lower-level reader tells this case apart from a missing file, while the calls above
        // report both as missing.
        EXPECT_EQ(bw::FileUtils::readRegularFile(assets + name, 1024, text, error),
                  bw::FileUtils::ReadStatus::kNotRegular);
        // The sprite's texture: a labelled placeholder.
        bw::Texture2D* texture = cache->addImage(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
    }
    EXPECT_FALSE(fifo.unblockedAReader()) << "a read waited for a writer";
}

TEST_F(FileUtilsTest, AFileOverTheReadLimitReadsAsMissing) {
    const std::string path = dir_ + "assets_a/big.json";
    // 2048 bytes against limits of 2047 and 2048 show that the limit is inclusive: a file of
    // exactly that size is read.
    writeRaw(path, std::string(2048, 'x'));
    std::string text, error;
    EXPECT_EQ(bw::FileUtils::readRegularFile(path, 2047, text, error), bw::FileUtils::ReadStatus::kTooLarge);
    // A refused file hands back no partial text.
    EXPECT_EQ(text, "");
    EXPECT_EQ(bw::FileUtils::readRegularFile(path, 2048, text, error), bw::FileUtils::ReadStatus::kOk);
    EXPECT_EQ(text.size(), 2048u);
    EXPECT_EQ(bw::FileUtils::readRegularFile(dir_ + "none", 10, text, error), bw::FileUtils::ReadStatus::kMissing);
}

}  // namespace

namespace {

// Only the leftovers of the named target's own killed writes go.
TEST_F(FileUtilsTest, RemovesOnlyTheUnfinishedWritesOfTheNamedFile) {
    const std::string dir = dir_ + "writable/";
    // Also makes the writable folder, without which the raw writes below would write nothing.
    ASSERT_TRUE(files()->writeStringToFile("{}", "singlegame.json"));
    const char* leftovers[] = {"singlegame.json.tmp.a1B2c3", "singlegame.json.tmp.zzzzzz"};
    // A leftover is the target's full name, ".tmp." and exactly six characters. These miss by a
    // suffix of five or eight characters, another target, an extra leading letter or no suffix at
    // all; the first is the target itself.
    const char* kept[] = {"singlegame.json", "singlegame.json.tmp.short", "singlegame.json.tmp.toolong7",
                          "moregame.json.tmp.a1B2c3", "xsinglegame.json.tmp.a1B2c3", "singlegame.json.tmp"};
    for (const char* name : leftovers) writeRaw(dir + name, "torn");
    for (const char* name : kept)
        if (std::string(name) != "singlegame.json") writeRaw(dir + name, "other");
    bw::startLogCapture();
    EXPECT_EQ(files()->removeUnfinishedWrites("singlegame.json"), 2);
    EXPECT_TRUE(bw::logContains("removed unfinished write " + dir + "singlegame.json.tmp.a1B2c3"));
    bw::stopLogCapture();
    for (const char* name : leftovers) EXPECT_FALSE(files()->isFileExist(dir + name)) << name;
    for (const char* name : kept) EXPECT_TRUE(files()->isFileExist(dir + name)) << name;
    EXPECT_EQ(files()->getStringFromFile("singlegame.json"), "{}");
    // A full path is accepted too; the count is 0 because the call above already took both
    // leftovers.
    EXPECT_EQ(files()->removeUnfinishedWrites(dir + "singlegame.json"), 0);
    EXPECT_EQ(files()->removeUnfinishedWrites("missing_dir/singlegame.json"), 0);
}

// A temporary file that a live writer holds is not an unfinished write.
TEST_F(FileUtilsTest, ATemporaryFileALiveWriterHoldsIsLeftAlone) {
    // "Live01" has six characters, so the name fits the leftover pattern and the lock alone
    // protects the file.
    const std::string temp = dir_ + "writable/UserDefault.json.tmp.Live01";
    ASSERT_TRUE(files()->writeStringToFile("{}", "UserDefault.json"));
    writeRaw(temp, "{\"half");
    // flock locks belong to the open file, not to the process. The clean-up opens the file anew
    // and meets this lock, so one process can play both sides.
    int held = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(files()->removeUnfinishedWrites("UserDefault.json"), 0);
    EXPECT_TRUE(files()->isFileExist(temp));
    ::close(held);  // the writer died
    EXPECT_EQ(files()->removeUnfinishedWrites("UserDefault.json"), 1);
    EXPECT_FALSE(files()->isFileExist(temp));
}

// A second process cleaning up while this one writes costs no write.
TEST_F(FileUtilsTest, ACleanUpByAnotherProcessLosesNoWrite) {
    constexpr int kWrites = 60;
    ASSERT_TRUE(files()->writeStringToFile("0", "UserDefault.json"));
    pid_t cleaner = ::fork();
    ASSERT_GE(cleaner, 0);
    // The child must not leave this block: it would go on to run the remaining tests as a second
    // test process.
    if (cleaner == 0) {
        // Until the parent's writes are done (it kills this process).
        for (;;) files()->removeUnfinishedWrites("UserDefault.json");
    }
    // Failures are counted instead of asserted in the loop, because an assertion would return with
    // the child still running.
    int failed = 0;
    for (int i = 1; i <= kWrites; ++i)
        if (!files()->writeStringToFile(std::string(16 * 1024, 'a') + std::to_string(i), "UserDefault.json"))
            ++failed;
    ::kill(cleaner, SIGKILL);
    ::waitpid(cleaner, nullptr, 0);
    EXPECT_EQ(failed, 0);
    // The number at the end tells the last write from the earlier ones, which differ in nothing
    // else.
    EXPECT_EQ(files()->getStringFromFile("UserDefault.json"), std::string(16 * 1024, 'a') + std::to_string(kWrites));
}

}  // namespace
