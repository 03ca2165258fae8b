/*
 * Turns replay text into a time-ordered list of events and feeds them to the event dispatcher tick
 * by tick. loadReplayFile reads the text and hands it to parseReplay, which stops at the first bad
 * line and leaves the script empty. ReplayPlayer then walks the list with one forward index, so an
 * event is injected once, on the tick that replayTickFor gives for its time. Ticks must therefore
 * be passed in rising order.
 */
#include "host/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/file_utils.h"

namespace {

// Keeps tick numbers small: 86400 s at 60 ticks a second is tick 5184000, which fits even a 32-bit
// unsigned long.
constexpr double kMaxReplaySeconds = 24 * 3600;
constexpr const char kByteOrderMark[] = "\xEF\xBB\xBF";

// A word of the file as a message shows it: bytes outside printable ASCII
// as \xNN, so a message never carries control bytes to the terminal.
std::string shown(const std::string& word) {
    // The backslash is escaped too (as \x5C), so a literal \x in the file cannot be mistaken for
    // an escaped byte. The loop takes unsigned chars because the shifts index kHex: byte 0xEF
    // gives E and F, while a negative char would index outside the table.
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : word) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The whole word must be a number: "1.5x" stops strtod at the x and is refused. strtod also takes
// "nan" and "inf", and turns "1e999" into infinity; isfinite refuses these. `value` may be
// overwritten even when the result is false.
bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(value);
}

bool keyNamed(const std::string& name, bw::KeyCode& key) {
    if (name == "back") key = bw::KeyCode::kBack;
    else if (name == "menu") key = bw::KeyCode::kMenu;
    else return false;
    return true;
}

}  // namespace

bool parseReplay(const std::string& text, const bw::Size& visibleSize, ReplayScript& script, std::string& error) {
    script.events.clear();
    // A mark left in place would stick to the first word and make its time unreadable. A text
    // shorter than three bytes compares unequal and is parsed from its start.
    const std::size_t bom = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    std::istringstream lines(text.substr(bom));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment may follow an event on the same line. Lines left blank are skipped but still
        // counted, so the numbers in messages match the file.
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        // Drops the events already read, so a failed parse does not leave half a script behind. It
        // returns false so that a caller can return its result directly.
        auto fail = [&](const std::string& why) {
            error = "replay line " + std::to_string(number) + ": " + why;
            script.events.clear();
            return false;
        };
        ReplayEvent event;
        event.line = number;
        if (!parseNumber(words[0], event.time) || event.time < 0 || event.time > kMaxReplaySeconds)
            return fail("\"" + shown(words[0]) + "\" is not a time in seconds");
        // The conditional yields a temporary string that the reference keeps alive. A line holding
        // only a time gets an empty verb and ends in the last error below.
        const std::string& verb = words.size() > 1 ? words[1] : std::string();
        if (verb == "key") {
            if (words.size() != 3 || !keyNamed(words[2], event.key))
                return fail("expected \"TIME key back\" or \"TIME key menu\"");
            event.kind = ReplayEvent::Kind::kKey;
        } else if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            event.kind = verb == "down"   ? ReplayEvent::Kind::kDown
                         : verb == "move" ? ReplayEvent::Kind::kMove
                         : verb == "up"   ? ReplayEvent::Kind::kUp
                                          : ReplayEvent::Kind::kCancel;
            double x = 0, y = 0;
            if (words.size() != 4 || !parseNumber(words[2], x) || !parseNumber(words[3], y))
                return fail("expected \"TIME " + verb + " X Y\"");
            // Both far edges are allowed: with a visible size of 768x1024 the point 768 1024
            // passes and 768.5 10 does not.
            if (x < 0 || y < 0 || x > visibleSize.width || y > visibleSize.height)
                return fail("the point (" + shown(words[2]) + ", " + shown(words[3]) + ") lies outside the visible size " +
                            std::to_string(int(visibleSize.width)) + "x" + std::to_string(int(visibleSize.height)));
            event.point = bw::Vec2(float(x), float(y));
        } else {
            return fail("expected down, move, up, cancel or key after the time");
        }
        script.events.push_back(event);
    }
    // The file may list its events in any order, but beforeTick stops at the first one not yet
    // due, so they must be sorted. Stability keeps a "down" and an "up" at the same time in file
    // order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.time < b.time; });
    return true;
}

bool loadReplayFile(const std::string& path, const bw::Size& visibleSize, ReplayScript& script, std::string& error) {
    script.events.clear();
    std::string text;
    std::string why;
    switch (bw::FileUtils::readRegularFile(path, bw::FileUtils::kMaxReadBytes, text, why)) {
        case bw::FileUtils::ReadStatus::kOk:
            return parseReplay(text, visibleSize, script, error);
        case bw::FileUtils::ReadStatus::kMissing:
            why = "it does not exist";
            break;
        // These cases pass on the reason the read left in `why`.
        case bw::FileUtils::ReadStatus::kNotRegular:
        case bw::FileUtils::ReadStatus::kTooLarge:
        case bw::FileUtils::ReadStatus::kFailed:
            break;
    }
    error = "the replay file " + path + " cannot be read: " + why;
    return false;
}

// Rounds up to the tick that ends at or after the time: 0.51 s is 30.6 frames, so tick 31 delivers
// it.
unsigned long replayTickFor(double time, double framesPerSecond) {
    // A little slack so that 0.5 s is tick 30 despite rounding.
    const double tick = std::ceil(time * framesPerSecond - 1e-6);
    // Time 0 comes out as 0, but ticks count from 1, so the first tick takes it.
    return tick < 1 ? 1 : static_cast<unsigned long>(tick);
}

void ReplayPlayer::beforeTick(unsigned long tick) {
    bw::EventDispatcher* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    // Catches up when ticks were skipped: going from tick 2 to tick 5 injects the events of 3, 4
    // and 5 in order.
    for (; next_ < script_.events.size() && replayTickFor(script_.events[next_].time) <= tick; ++next_) {
        const ReplayEvent& e = script_.events[next_];
        switch (e.kind) {
            case ReplayEvent::Kind::kDown:
                // A second "down" without an "up" ends the first touch.
                if (touching_) dispatcher->injectTouchEnded(0, e.point);
                dispatcher->injectTouchBegan(0, e.point);
                touching_ = true;
                break;
            case ReplayEvent::Kind::kMove:
                // A move, up or cancel with no touch in progress is dropped, so the dispatcher
                // gets no touch end without a beginning.
                if (touching_) dispatcher->injectTouchMoved(0, e.point);
                break;
            case ReplayEvent::Kind::kUp:
                if (touching_) dispatcher->injectTouchEnded(0, e.point);
                touching_ = false;
                break;
            case ReplayEvent::Kind::kCancel:
                if (touching_) dispatcher->injectTouchCancelled(0, e.point);
                touching_ = false;
                break;
            case ReplayEvent::Kind::kKey:
                // Press and release fall in the same tick; a replayed key is not held over a
                // frame.
                dispatcher->injectKeyPressed(e.key);
                dispatcher->injectKeyReleased(e.key);
                break;
        }
    }
}
