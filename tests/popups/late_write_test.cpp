// A write that comes after a test's teardown (a late answer, a late
// setting) leaves nothing behind: the test's folder is not made again and
// nothing lands in the user's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/storage/user_default.h"
#include "popups/web_request.h"
#include "support/game_test.h"

namespace {

class LateWriteTest : public GameTest {};

TEST_F(LateWriteTest, WritesAfterTheTeardownAreRefusedAndMakeNoFolder) {
    const std::string folder = writableDir;
    ASSERT_TRUE(writeAnswerFile("bannerFile.json", std::vector<char>{'{', '}'}, nullptr));
    TearDown();
    bw::startLogCapture();
    EXPECT_FALSE(writeAnswerFile("moregame.json", std::vector<char>{'{', '}'}, nullptr));
    bw::UserDefault::getInstance()->setBoolForKey("isSound", true);
    EXPECT_FALSE(bw::UserDefault::getInstance()->flush());
    EXPECT_TRUE(bw::logContains("has gone"));
    bw::stopLogCapture();
    EXPECT_FALSE(std::filesystem::exists(folder));
    SetUp();
}

}  // namespace
