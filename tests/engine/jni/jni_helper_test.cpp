/*
 * Runs the JNI helper against a real Java VM and a probe class whose static methods count, record,
 * answer or throw. Calls go in through the helper, and the probe's state is mostly read back with
 * plain JNI, so a fault in the helper cannot hide itself. The tests cover failed lookups, Java
 * exceptions, calls from a second thread, and the conversion of UTF-8 bytes to Java strings and
 * back. No call may leave an exception pending, which the fixture checks once more after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/jni/jni_helper.h"
#include "support/test_jvm.h"

namespace {

// FindClass wants slashes between packages; the spelling with dots is one of the failing cases
// below.
constexpr const char* kProbe = "bwtest/JniProbe";

class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::resetEngineForTests();
        bw::startLogCapture();
        ASSERT_NE(bw::test::useTestJvm(), nullptr);
        env = bw::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override {
        // env stays null when SetUp stops at one of its asserts, and TearDown runs even then.
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck());
        }
        bw::stopLogCapture();
        bw::resetEngineForTests();
    }

    // Raw JNI reads of the probe's state, independent of the helper's calls.
    jint callInt(const char* method) {
        // Local references made by native code that does not return to Java pile up until the
        // thread detaches, so the helpers delete theirs at once.
        jclass cls = env->FindClass(kProbe);
        jmethodID id = env->GetStaticMethodID(cls, method, "()I");
        const jint v = env->CallStaticIntMethod(cls, id);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(cls);
        return v;
    }
    // Reads UTF-16 units and not JNI's modified UTF-8, which encodes NUL and characters above
    // U+FFFF in its own way and would blur the comparison. A null string comes back as empty.
    std::u16string callString(const char* method) {
        jclass cls = env->FindClass(kProbe);
        jmethodID id = env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
        EXPECT_FALSE(env->ExceptionCheck());
        std::u16string out;
        if (text) {
            const jchar* chars = env->GetStringChars(text, nullptr);
            // The length is passed along because the text may contain a NUL and JNI does not
            // promise a terminator.
            out.assign(reinterpret_cast<const char16_t*>(chars), std::size_t(env->GetStringLength(text)));
            env->ReleaseStringChars(text, chars);
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(cls);
        return out;
    }

    JNIEnv* env = nullptr;
};

TEST_F(JniHelperTest, FoundMethodsAreCalledAndAnswer) {
    // The counter is static in Java and may already hold earlier pings, so tests compare it with a
    // value read beforehand.
    const jint before = callInt("pings");
    EXPECT_TRUE(bw::JniHelper::callStaticVoidMethod(kProbe, "ping", "()V"));
    EXPECT_EQ(callInt("pings"), before + 1);
    EXPECT_TRUE(bw::JniHelper::callStaticBooleanMethod(kProbe, "yes", "()Z"));
    EXPECT_FALSE(bw::JniHelper::callStaticBooleanMethod(kProbe, "no", "()Z"));
    EXPECT_TRUE(bw::JniHelper::callStaticBooleanMethod(kProbe, "isEven", "(I)Z", jint(4)));
    EXPECT_FALSE(bw::JniHelper::callStaticBooleanMethod(kProbe, "isEven", "(I)Z", jint(7)));
    // Both a std::string and a char literal must arrive as Java strings; the probe joins them with
    // a bar.
    EXPECT_TRUE(bw::JniHelper::callStaticVoidMethod(kProbe, "recordPair", "(Ljava/lang/String;Ljava/lang/String;)V",
                                                    std::string("closeApp"), "second"));
    EXPECT_EQ(callString("lastText"), u"closeApp|second");

    bw::JniMethodInfo info;
    ASSERT_TRUE(bw::JniHelper::getStaticMethodInfo(info, kProbe, "ping", "()V"));
    EXPECT_EQ(info.env, env);
    EXPECT_NE(info.classID, nullptr);
    EXPECT_NE(info.methodID, nullptr);
    // The class in a successful lookup is a local reference that the caller has to delete.
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniHelperTest, MissingClassOrMethodFailsCleanlyAndTheNextCallWorks) {
    struct Case { const char* cls; const char* method; const char* signature; };
    const Case cases[] = {
        {"bwtest/NoSuchClass", "ping", "()V"},
        {kProbe, "noSuchMethod", "()V"},
        {kProbe, "ping", "(I)V"},        // wrong signature
        {kProbe, "lastText", "()V"},     // wrong return type
        {"bwtest.JniProbe", "ping", "()V"},  // dots are not a class path
    };
    for (const Case& c : cases) {
        bw::JniMethodInfo info;
        EXPECT_FALSE(bw::JniHelper::getStaticMethodInfo(info, c.cls, c.method, c.signature)) << c.cls << "." << c.method;
        EXPECT_EQ(info.methodID, nullptr);
        // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
        // in that state. The helper must clear it, which the ping at the end of each round
        // confirms.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_FALSE(bw::JniHelper::callStaticVoidMethod(c.cls, c.method, c.signature));
        EXPECT_FALSE(bw::JniHelper::callStaticBooleanMethod(c.cls, c.method, c.signature));
        EXPECT_FALSE(env->ExceptionCheck());
        const jint before = callInt("pings");
        EXPECT_TRUE(bw::JniHelper::callStaticVoidMethod(kProbe, "ping", "()V"));
        EXPECT_EQ(callInt("pings"), before + 1);
    }
    EXPECT_TRUE(bw::logContains("static method bwtest/JniProbe.noSuchMethod()V not found"));
    EXPECT_TRUE(bw::logContains("class bwtest/NoSuchClass not found"));
}

TEST_F(JniHelperTest, ThrowingMethodIsClearedAndLoggedAndTheNextCallWorks) {
    EXPECT_FALSE(bw::JniHelper::callStaticVoidMethod(kProbe, "fail", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(bw::logContains("java.lang.IllegalStateException: probe failure"));
    // A false result can mean that Java answered false or that the call failed; here only the log
    // tells them apart.
    EXPECT_FALSE(bw::JniHelper::callStaticBooleanMethod(kProbe, "failBoolean", "()Z"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(bw::logContains("probe boolean failure"));
    EXPECT_TRUE(bw::JniHelper::callStaticBooleanMethod(kProbe, "yes", "()Z"));
}

TEST_F(JniHelperTest, ExceptionLeftPendingByOthersIsClearedBeforeTheLookup) {
    jclass cls = env->FindClass("java/lang/RuntimeException");
    // ThrowNew only marks the exception as pending and native code runs on, so the next helper
    // call meets it before its own lookup.
    env->ThrowNew(cls, "left behind");
    env->DeleteLocalRef(cls);
    EXPECT_TRUE(bw::JniHelper::callStaticBooleanMethod(kProbe, "yes", "()Z"));
    EXPECT_TRUE(bw::logContains("left behind"));
}

TEST_F(JniHelperTest, SecondThreadIsAttachedForTheCallAndDetachedWhenItEnds) {
    const jint threadsBefore = callInt("liveThreads");
    const jint pingsBefore = callInt("pings");
    bool called = false, sameEnvTwice = false;
    std::thread worker([&] {
        called = bw::JniHelper::callStaticVoidMethod(kProbe, "ping", "()V");
        JNIEnv* first = bw::JniHelper::getEnv();
        sameEnvTwice = first != nullptr && first == bw::JniHelper::getEnv();
    });
    // The join comes before the plain bools are read, and the worker must have detached by then
    // for the live thread count to match.
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_TRUE(sameEnvTwice);
    EXPECT_EQ(callInt("pings"), pingsBefore + 1);
    EXPECT_NE(callString("lastThread"), u"main");
    EXPECT_EQ(callInt("liveThreads"), threadsBefore);
}

// One conversion: the input bytes and the UTF-16 units they must turn into.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string utf16;
};

// Each byte that cannot belong to a valid sequence becomes one U+FFFD, but a cut-off start of a
// valid one becomes a single U+FFFD as a whole: F0 9F 8D gives one, E0 80 AF gives three. The
// emoji U+1F373 becomes the pair D83C DF73. EmbeddedNul states its length because a plain literal
// would end at the NUL. A \x escape takes in all hex digits after it, so text that follows one
// must start with another character.
const Utf8Case kUtf8Cases[] = {
    {"Empty", "", u""},
    {"Ascii", "closeApp", u"closeApp"},
    {"TwoByte", "caf\xC3\xA9", u"caf\u00E9"},
    {"ThreeByte", "\xE2\x82\xAC 5", u"\u20AC 5"},
    {"FourByteEmoji", "egg \xF0\x9F\x8D\xB3!", u"egg \U0001F373!"},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"LoneContinuation", "a\x80z", u"a\uFFFDz"},
    {"InvalidLeadBytes", "\xFF\xFE\xC0\xC1", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"TruncatedFourByteAtEnd", "x\xF0\x9F\x8D", u"x\uFFFD"},
    {"TruncatedThreeByteBeforeAscii", "\xE2\x82x", u"\uFFFDx"},
    {"ModifiedUtf8Nul", "\xC0\x80", u"\uFFFD\uFFFD"},
    {"CesuSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
};

// Makes gtest show a failing case by its name and not as raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class JniStringTest : public JniHelperTest, public ::testing::WithParamInterface<Utf8Case> {};

// Checks the bytes three ways: by the conversion alone, as a call argument read back from Java,
// and as a Java string turned back into UTF-8. Rows that expect U+FFFD skip the last comparison,
// since their original bytes are lost.
TEST_P(JniStringTest, BytesBecomeWellFormedJavaStrings) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(bw::JniHelper::utf8ToUtf16(c.bytes), c.utf16);
    ASSERT_TRUE(bw::JniHelper::callStaticVoidMethod(kProbe, "record", "(Ljava/lang/String;)V", c.bytes));
    EXPECT_EQ(callString("lastText"), c.utf16);
    EXPECT_TRUE(bw::JniHelper::callStaticBooleanMethod(kProbe, "lastTextWellFormed", "()Z"));

    jstring text = bw::JniHelper::newJavaString(env, c.bytes);
    ASSERT_NE(text, nullptr);
    const std::string back = bw::JniHelper::toStdString(env, text);
    env->DeleteLocalRef(text);
    // Valid input survives the round trip unchanged.
    if (c.utf16.find(u'\uFFFD') == std::u16string::npos) {
        EXPECT_EQ(back, c.bytes);
    }
}

// The row names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Utf8, JniStringTest, ::testing::ValuesIn(kUtf8Cases),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
