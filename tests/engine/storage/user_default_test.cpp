// The settings store on a real file: write-through, reloads, atomic writes,
// damaged files set aside, and two threads at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/storage/user_default.h"
#include "support/engine_test.h"
#include "support/fifo_in_place.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so damaged content can be compared byte for byte. A file that cannot be
// opened gives the same empty string as an empty one, so tests that care check for existence
// separately.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the store next opens it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives each test its own settings directory. Tests act through store(), drop the memory with
// reload(), and look at the file itself through path(), readFile() and onDisk().
class UserDefaultTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp replaces the X characters in place, which is why this is a writable array and
        // not a pointer to a literal. The slash added below is needed because path() simply joins
        // the directory and the file name.
        char pattern[] = "/tmp/bw_settings_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = std::string(pattern) + "/";
        bw::FileUtils::getInstance()->setWritablePath(dir_);
        bw::startLogCapture();
    }
    void TearDown() override {
        bw::stopLogCapture();
        EngineTest::TearDown();
        // The overload with an error code does not throw, so a failed removal cannot raise an
        // exception out of the tear-down.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Fetched anew on each call, so no test holds a pointer across reload().
    bw::UserDefault* store() { return bw::UserDefault::getInstance(); }
    std::string path() const { return dir_ + bw::UserDefault::kFileName; }
    // Forgets what is in memory: the next read comes from the file.
    void reload() { bw::UserDefault::resetForTests(); }

    // Parses the file without the store, so a value held only in memory cannot pass for a written
    // one. A missing or torn file gives a document that is not an object; tests check IsObject()
    // before they look up members.
    rapidjson::Document onDisk() const {
        rapidjson::Document doc;
        std::string text = readFile(path());
        doc.Parse(text.c_str(), text.size());
        return doc;
    }

    std::string dir_;
};

TEST_F(UserDefaultTest, MissingKeysReadAsFalseZeroAndEmpty) {
    EXPECT_FALSE(store()->getBoolForKey("isSound"));
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 0);
    EXPECT_EQ(store()->getStringForKey("webPosterGameLink1"), "");
    EXPECT_TRUE(store()->getBoolForKey("isSound", true));
    EXPECT_FALSE(fs::exists(path())) << "reading alone writes nothing";
}

TEST_F(UserDefaultTest, EverySetIsOnDiskAtOnceAndSurvivesAReload) {
    // The extremes of int would show any narrowing or loss of digits on the way through JSON text.
    const std::vector<int> ints = {0, 1, -1, 5, INT_MAX, INT_MIN};
    // The strings cover quotes, backslashes, control characters and multi-byte text. The explicit
    // length 10 keeps the zero byte, 3 + 1 + 6; without it the string would end after "nul".
    const std::vector<std::string> strings = {"", "https://play.google.com/store?id=a&b=\"c\"", "caf\xc3\xa9 \xe2\x9c\x93",
                                              std::string("nul\0inside", 10), "line\nbreak\ttab\\"};
    for (std::size_t i = 0; i < ints.size(); ++i) store()->setIntegerForKey("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store()->setStringForKey("str" + std::to_string(i), strings[i]);
    store()->setBoolForKey("yes", true);
    store()->setBoolForKey("no", false);

    // No flush: the file already holds every value.
    rapidjson::Document doc = onDisk();
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["yes"].GetBool());
    // Index 4 in the list of ints is INT_MAX.
    EXPECT_EQ(doc["int4"].GetInt(), INT_MAX);

    // Up to here the getters could have answered from memory; after this the values must come from
    // parsing the file.
    reload();
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store()->getIntegerForKey("int" + std::to_string(i)), ints[i]) << i;
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(store()->getStringForKey("str" + std::to_string(i)), strings[i]) << i;
    EXPECT_TRUE(store()->getBoolForKey("yes"));
    EXPECT_FALSE(store()->getBoolForKey("no", true)) << "a stored false is not a missing key";
    EXPECT_TRUE(store()->flush());
}

// Nothing is converted between types: 7 does not read as true, nor "7" as 7. A set replaces the
// type of the key together with its value.
TEST_F(UserDefaultTest, AKeyOfAnotherTypeReadsAsTheDefault) {
    store()->setIntegerForKey("k", 7);
    EXPECT_FALSE(store()->getBoolForKey("k"));
    EXPECT_EQ(store()->getStringForKey("k"), "");
    store()->setStringForKey("k", "7");
    EXPECT_EQ(store()->getIntegerForKey("k"), 0);
    store()->setBoolForKey("k", true);
    // The type has to survive the file too: a stored true must not come back as the number 1.
    reload();
    EXPECT_TRUE(store()->getBoolForKey("k"));
    EXPECT_EQ(store()->getIntegerForKey("k"), 0);
}

TEST_F(UserDefaultTest, StoringTheValueAlreadyHeldWritesNothing) {
    // A write puts a new file in place by rename, so the inode number tells whether one happened
    // even when the content would be equal. Old and new file exist side by side until the rename,
    // so their numbers differ.
    auto inode = [&] {
        struct stat st {};
        ::stat(path().c_str(), &st);
        return st.st_ino;
    };
    store()->setBoolForKey("V4VC_PlayVideo1", false);
    const auto first = inode();
    store()->setBoolForKey("V4VC_PlayVideo1", false);
    EXPECT_EQ(inode(), first);
    store()->setBoolForKey("V4VC_PlayVideo1", true);
    EXPECT_NE(inode(), first) << "a changed value is renamed into place";
}

// Another instance's write in progress is not a leftover.
TEST_F(UserDefaultTest, ATemporaryFileOfALiveWriterIsLeftAlone) {
    const std::string temp = path() + ".tmp.Live01";
    store()->setIntegerForKey("getPosterTurnIndex", 3);
    writeFile(temp, "{\"getPosterTurnIndex\": 4");
    // The lock plays the live writer. A flock lock belongs to the open file and not to the
    // process, so the store meets it as held although it runs in the same process.
    int held = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    reload();
    // The read makes the store load again, which is when leftovers are cleared. It must give 3
    // from the settings file, not the 4 in the temporary one.
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 3);
    EXPECT_TRUE(fs::exists(temp));
    ::close(held);
}

TEST_F(UserDefaultTest, ALeftoverTemporaryFileFromAKilledWriteIsIgnored) {
    store()->setIntegerForKey("getPosterTurnIndex", 3);
    // A write that was killed before its rename: a torn temporary file.
    writeFile(path() + ".tmp.Zq81xK", "{\"getPosterTurnIndex\": 4, \"isS");
    reload();
    // Nobody holds a lock on this temporary file, so the load that this read causes removes it,
    // unlike the one of a live writer.
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 3);
    EXPECT_FALSE(fs::exists(path() + ".tmp.Zq81xK"));
    store()->setBoolForKey("isSound", true);
    reload();
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 3);
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
}

TEST_F(UserDefaultTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    // For the depth bound, kMaxDepth arrays inside the outer object make kMaxDepth + 1 levels, one
    // too many. For the size cap, the JSON around the padding adds 11 bytes to kMaxFileBytes. The
    // 8 bytes of the binary case are the 7 written out plus the literal's closing zero.
    const std::vector<Case> cases = {
        {"torn", "{\"isSound\": true, \"getPosterTurnIndex\": 2, \"webPos"},
        {"empty", ""},
        {"not an object", "[true, 2]"},
        {"trailing garbage", "{\"isSound\": true} x"},
        {"invalid utf-8", "{\"webPosterGameLink1\": \"\xff\xfe\"}"},
        {"binary", std::string("\x00\x01\x02\x89PNG", 8)},
        // Deep enough to overflow the stack of a recursive parse.
        {"nested 100000 deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"nested past the depth bound",
         "{\"a\": " + std::string(bw::UserDefault::kMaxDepth, '[') + std::string(bw::UserDefault::kMaxDepth, ']') + "}"},
        {"over the size cap", "{\"pad\": \"" + std::string(bw::UserDefault::kMaxFileBytes, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Empties the directory so that the number in the damaged file's name starts from 1 again
        // in each case.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ignored);
        writeFile(path(), c.content);
        reload();
        bw::startLogCapture();

        // This first read loads the file and sets it aside. Several cases hold a readable
        // "isSound": true before the damage, so false shows that nothing is salvaged from a
        // damaged file.
        EXPECT_FALSE(store()->getBoolForKey("isSound"));
        EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 0);
        EXPECT_TRUE(bw::logContains("set aside as " + path() + ".damaged-1"));
        ASSERT_TRUE(fs::exists(path() + ".damaged-1"));
        EXPECT_EQ(readFile(path() + ".damaged-1"), c.content) << "kept byte for byte";
        EXPECT_FALSE(fs::exists(path()));

        // The store works on from empty and writes a sound file.
        store()->setIntegerForKey("getPosterTurnIndex", 1);
        reload();
        EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 1);
        EXPECT_TRUE(onDisk().IsObject());
    }
}

TEST_F(UserDefaultTest, AFileNestedWithinTheBoundIsKept) {
    // With the outer object the nesting is exactly kMaxDepth levels, the deepest that is accepted.
    const int depth = bw::UserDefault::kMaxDepth - 1;
    writeFile(path(), "{\"isSound\": true, \"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
    // The set makes the store rewrite the file, and the reload shows that the rewritten file is
    // still accepted.
    store()->setIntegerForKey("getPosterTurnIndex", 2);
    reload();
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
    EXPECT_FALSE(fs::exists(path() + ".damaged-1"));
}

// Whatever it is given, the store writes a file it reads back whole: text
// that is not UTF-8 is kept with U+FFFD for each bad sequence.
TEST_F(UserDefaultTest, StringsThatAreNotUtf8AreStoredSoTheFileReadsBack) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // The first and last code points of each encoded length, and those on both sides of the
    // surrogates: U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000 and U+10FFFF. A range
    // check that is off by one would replace one of them.
    const std::string validEdges =
        "\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF";
    struct Case {
        const char* name;
        std::string given, stored;
    };
    // A cut sequence whose bytes were valid so far counts as one bad sequence, so E2 82 gives one
    // U+FFFD. ED cannot be followed by A0, so each of the three bytes ED A0 80 is bad by itself
    // and gives its own.
    const std::vector<Case> cases = {
        {"stray byte", "https://play.google.com/\xff?id=1", "https://play.google.com/" + r + "?id=1"},
        {"cut two-byte sequence at the end", "caf\xC3", "caf" + r},
        {"cut three-byte sequence", "\xE2\x82x", r + "x"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"lone continuation bytes", "\x80\xBF", r + r},
        {"valid edges", validEdges, validEdges},
    };
    store()->setBoolForKey("isSound", true);
    for (std::size_t i = 0; i < cases.size(); ++i)
        store()->setStringForKey("webPosterGameLink" + std::to_string(i + 1), cases[i].given);
    // Keys are cleaned like values, so this one is stored under "key" followed by U+FFFD.
    store()->setStringForKey("key\xff", "value");
    reload();
    EXPECT_FALSE(bw::logContains("damaged"));
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(store()->getStringForKey("webPosterGameLink" + std::to_string(i + 1)), cases[i].stored)
            << cases[i].name;
    EXPECT_EQ(store()->getStringForKey("key" + r), "value");
    EXPECT_EQ(store()->getStringForKey("key\xff"), "value") << "the key is cleaned the same way when read";
    EXPECT_TRUE(bw::logContains("is not UTF-8"));
}

// A value that would make the file larger than the store reads is refused;
// the file keeps what it held.
TEST_F(UserDefaultTest, ASetThatWouldOutgrowTheFileIsRefused) {
    const std::size_t cap = bw::UserDefault::kMaxFileBytes;
    store()->setStringForKey("webPosterGameLink1", "https://a.example/1");
    store()->setStringForKey("webPosterGameLink2", std::string(cap / 2, 'a'));
    // The first value is over the cap by itself. The second would fit alone, but with the cap / 2
    // bytes already under webPosterGameLink2 and the names and quotes around both, the file would
    // pass the cap. The limit is thus on the whole file, not on one value.
    for (const std::string& tooLong : {std::string(cap, 'x'), std::string(cap / 2, 'y')}) {
        bw::startLogCapture();
        store()->setStringForKey("webPosterGameLink1", tooLong);
        EXPECT_TRUE(bw::logContains("is not stored"));
        // The refusal holds in memory as well: an old key keeps its old value, and a new key stays
        // absent instead of becoming empty.
        EXPECT_EQ(store()->getStringForKey("webPosterGameLink1"), "https://a.example/1");
        store()->setStringForKey("webPosterGameLink3", tooLong);
        EXPECT_FALSE(store()->hasKey("webPosterGameLink3"));
    }
    // A small set after the refusals must still go through, which it could not if a refused value
    // had stayed behind.
    store()->setIntegerForKey("getPosterTurnIndex", 3);
    reload();
    EXPECT_EQ(store()->getStringForKey("webPosterGameLink1"), "https://a.example/1");
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 3);
    EXPECT_FALSE(bw::logContains("damaged"));
}

// A FIFO in the settings file's place is set aside at once; the open does
// not wait for a writer.
TEST_F(UserDefaultTest, AFifoInPlaceOfTheFileIsSetAsideWithoutBlocking) {
    bw::test::FifoInPlace fifo(path());
    ASSERT_TRUE(fifo.made());
    // The store's first use in this test, so it meets the FIFO while loading and must move it away
    // before it can write a regular file under that name.
    store()->setBoolForKey("isSound", true);
    EXPECT_FALSE(fifo.unblockedAReader()) << "the store waited on the FIFO";
    EXPECT_TRUE(bw::logContains("not a regular file"));
    reload();
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
}

// Sets inside a batch reach the file in one write, when the outermost
// batch ends; the values are there at once.
TEST_F(UserDefaultTest, ABatchWritesItsSetsOnceAtItsEnd) {
    store()->setBoolForKey("isFirstTime", true);
    const std::string before = readFile(path());
    {
        bw::UserDefault::Batch batch;
        // Both ends are included, so this stores 101 keys, 0 to 100.
        for (int i = 0; i <= 100; ++i) store()->setBoolForKey("V4VC_PlayVideo" + std::to_string(i), false);
        {
            // The end of this inner batch must not write, since the outer one is still open; the
            // comparison after the block checks that.
            bw::UserDefault::Batch inner;
            store()->setIntegerForKey("getPosterTurnIndex", 1);
            store()->deleteValueForKey("isFirstTime");
        }
        EXPECT_EQ(readFile(path()), before) << "nothing written while a batch is open";
        EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 1);
        EXPECT_FALSE(store()->hasKey("isFirstTime"));
    }
    rapidjson::Document doc = onDisk();
    ASSERT_TRUE(doc.IsObject());
    // The 101 video keys and getPosterTurnIndex make 102; isFirstTime was deleted inside the
    // batch.
    EXPECT_EQ(doc.MemberCount(), 102u);
    EXPECT_FALSE(doc.HasMember("isFirstTime"));
    // A batch that changes nothing writes nothing.
    const std::string after = readFile(path());
    { bw::UserDefault::Batch unchanged; store()->setIntegerForKey("getPosterTurnIndex", 1); }
    EXPECT_EQ(readFile(path()), after);
}

TEST_F(UserDefaultTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    writeFile(path(), "{broken one");
    reload();
    // The read is what loads the file and sets it aside; reload() only forgets. Without it the
    // second writeFile would overwrite the first damaged file before the store had seen it.
    store()->getBoolForKey("x");
    writeFile(path(), "{broken two");
    reload();
    store()->getBoolForKey("x");
    EXPECT_EQ(readFile(path() + ".damaged-1"), "{broken one");
    EXPECT_EQ(readFile(path() + ".damaged-2"), "{broken two");
}

TEST_F(UserDefaultTest, AnUnreadableFileIsSetAsideToo) {
    // A directory can be opened but not read as a file, and it also occupies the name that the
    // store needs for its next write.
    fs::create_directory(path());  // something that cannot be read as a file
    writeFile(path() + "/inside", "kept");
    EXPECT_EQ(store()->getStringForKey("a"), "");
    EXPECT_TRUE(bw::logContains("unreadable"));
    // The directory is moved as a whole, so what it held is found under the new name.
    EXPECT_EQ(readFile(path() + ".damaged-1/inside"), "kept");
    store()->setStringForKey("a", "b");
    reload();
    EXPECT_EQ(store()->getStringForKey("a"), "b");
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheValueAndFlushRetries) {
    const std::string blocked = dir_ + "blocked/";
    // A regular file stands where the path needs a directory, so nothing can be created below it.
    // Unlike permission bits, this also stops a test run as root.
    writeFile(dir_ + "blocked", "a file where the directory should be");
    bw::FileUtils::getInstance()->setWritablePath(blocked);
    store()->setBoolForKey("isSound", true);
    EXPECT_TRUE(bw::logContains("UserDefault: could not write"));
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
    // The value is still unwritten, and flush has to report that instead of taking the earlier
    // attempt as done.
    EXPECT_FALSE(store()->flush());

    fs::remove(dir_ + "blocked");
    // The test only removes the obstacle and never makes the directory, so the retry has to create
    // it before it writes.
    EXPECT_TRUE(store()->flush());
    reload();
    EXPECT_TRUE(store()->getBoolForKey("isSound"));
}

TEST_F(UserDefaultTest, ChangingTheWritableDirectoryReadsThatDirectorysFile) {
    const std::string other = dir_ + "other/";
    store()->setIntegerForKey("getPosterTurnIndex", 2);
    bw::FileUtils::getInstance()->setWritablePath(other);
    // No reload() here: the store must notice the new directory by itself. It gives 0, not the 2
    // held for the old one.
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 0);
    store()->setIntegerForKey("getPosterTurnIndex", 5);
    EXPECT_TRUE(fs::exists(other + bw::UserDefault::kFileName));
    bw::FileUtils::getInstance()->setWritablePath(dir_);
    // Back in the first directory its own 2 is read, so the 5 went to the other file alone.
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 2);
}

TEST_F(UserDefaultTest, TwoThreadsWritingAtOnceLoseNothing) {
    constexpr int kEach = 60;
    // Each thread writes its own keys and reads those the other is writing, so gets race with sets
    // as well as sets with each other.
    std::thread java([&] {
        for (int i = 0; i < kEach; ++i) {
            store()->setBoolForKey("V4VC_PlayVideo" + std::to_string(i), true);
            store()->getIntegerForKey("engine" + std::to_string(i));
        }
    });
    for (int i = 0; i < kEach; ++i) {
        // Stores i + 1 because a lost 0 would look the same as a missing key.
        store()->setIntegerForKey("engine" + std::to_string(i), i + 1);
        store()->getBoolForKey("V4VC_PlayVideo" + std::to_string(i));
    }
    java.join();
    // The first pass checks memory; the reload at its end makes the second check the file.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kEach; ++i) {
            ASSERT_TRUE(store()->getBoolForKey("V4VC_PlayVideo" + std::to_string(i))) << pass << " " << i;
            ASSERT_EQ(store()->getIntegerForKey("engine" + std::to_string(i)), i + 1) << pass << " " << i;
        }
        reload();
    }
}

// A process killed at any moment of its writes leaves a file that reads
// back whole: the values before some write, never a torn mix.
TEST_F(UserDefaultTest, AProcessKilledWhileWritingLeavesAWholeFile) {
    // Sums the counts of all rounds. If each count were 0, the loop over the pads would check
    // nothing and the test would pass without proof.
    int writesSeen = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ignored);
        // Done before the fork, because the child inherits a copy of the memory and would
        // otherwise go on with values of the round before.
        reload();
        // The child reports its first whole write, so that the kill lands
        // amid the writes however slow the disk's syncs are.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: it writes until it is killed, so it cannot run the
        // rest of the test or the tear-down on the shared directory.
        if (child == 0) {
            ::close(ready[0]);
            // Each write also grows the file, so a torn one would show.
            for (int i = 1;; ++i) {
                // The pad goes in before the count. A file that holds count i must therefore hold
                // pads 1 to i, which is the rule the parent checks after the kill.
                bw::UserDefault::getInstance()->setStringForKey("pad" + std::to_string(i), std::string(64, 'x'));
                bw::UserDefault::getInstance()->setIntegerForKey("count", i);
                // Sent only after both sets of the first step, so when the parent reads the byte
                // at least count 1 has been stored.
                if (i == 1) {
                    const char byte = 1;
                    (void)!::write(ready[1], &byte, 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        pollfd waiting{ready[0], POLLIN, 0};
        char byte = 0;
        // The wait is bounded at 30 seconds. The parent has closed its own write end, so a child
        // that dies early ends the pipe: read then returns 0 and started is false.
        const bool started = ::poll(&waiting, 1, 30000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        // The delay grows from 2 ms in round 0 to 35 ms in round 11, so the kills land at
        // different points of a write.
        if (started) std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * round));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read; otherwise a last
        // write could still change the directory during the checks.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the kill and the wait, so that a failure leaves no child running.
        ASSERT_TRUE(started) << "the child finished no write";

        reload();
        // The kill may fall between a pad and its count, so the file may hold one pad more than
        // the count says; that is a whole state too.
        const int count = store()->getIntegerForKey("count");
        writesSeen += count;
        EXPECT_FALSE(bw::logContains("damaged"));
        EXPECT_FALSE(fs::exists(path() + ".damaged-1"));
        // Every pad up to the last finished count is there.
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(store()->getStringForKey("pad" + std::to_string(i)).size(), 64u) << i;
    }
    EXPECT_GT(writesSeen, 0) << "the children were killed before any write finished";
}

}  // namespace

namespace {

TEST_F(UserDefaultTest, ARelativeWritableDirectoryIsUsedOnce) {
    char saved[PATH_MAX];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // A relative path depends on the current directory, so the test moves into its own one first
    // and goes back before the checks, which use absolute paths.
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    bw::FileUtils::getInstance()->setWritablePath("relative");
    store()->setIntegerForKey("getPosterTurnIndex", 4);
    reload();
    EXPECT_EQ(store()->getIntegerForKey("getPosterTurnIndex"), 4);
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_TRUE(fs::exists(dir_ + "relative/" + bw::UserDefault::kFileName));
    // A store that put the directory in front twice, for writes and reads alike, would still read
    // back 4. Only the place of the file gives that away.
    EXPECT_FALSE(fs::exists(dir_ + "relative/relative"));
}

}  // namespace
