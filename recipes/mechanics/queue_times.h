#pragma once
// From the voice to input back on.
constexpr float kInputAfterVoice = 0.1f;

// The times of the queue advance, counted from the moment a mechanic has
// used its item: the used item slides out at `exit`, the next one slides in
// at `entry`, its voice and pointer come at `voice` and input
// `inputAfterVoice` later.
struct QueueTimes {
    float exit = 0.7f;
    float entry = 1.7f;
    float voice = 3.7f;
    float inputAfterVoice = kInputAfterVoice;
};

// The oil and liquid pours.
constexpr QueueTimes kPourQueueTimes{0.7f, 1.7f, 3.7f};
// The bowl tip pour and the powder shake.
constexpr QueueTimes kTipQueueTimes{0.7f, 1.2f, 2.7f};
// After a stir: the tool leaves at +1 and the next item comes in at +2.
constexpr QueueTimes kStirQueueTimes{1.0f, 2.0f, 4.0f};

// Where the praise burst of a mechanic's end is shown.
enum class PraiseAt { kPan, kStove, kNone };
