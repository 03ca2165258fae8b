#pragma once
// Runs actions side by side; lasts as long as the longest of them. Each one
// ends (and gets its exact end state) on the step its own duration is reached.
#include <type_traits>
#include <vector>

#include "engine/actions/action.h"

namespace bw {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, nullptr): the list ends at the first nullptr.
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        static_assert((std::is_convertible<More, FiniteTimeAction*>::value && ...),
                      "Spawn::create takes actions, ending with nullptr");
        std::vector<FiniteTimeAction*> actions{first, static_cast<FiniteTimeAction*>(more)...};
        return create(actions);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Track {
        RefPtr<FiniteTimeAction> action;
        double duration = 0;
        bool running = false;
    };
    std::vector<Track> tracks_;
    double total_ = 0;
    bool active_ = false;
};

}  // namespace bw
