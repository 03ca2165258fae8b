#pragma once
// Runs actions one after another. Each one starts on the step at which the
// one before it ends; instant actions in between act on that same step.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/actions/action.h"

namespace bw {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first nullptr.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        static_assert((std::is_convertible<More, FiniteTimeAction*>::value && ...),
                      "Sequence::create takes actions, ending with nullptr");
        std::vector<FiniteTimeAction*> actions{first, static_cast<FiniteTimeAction*>(more)...};
        return create(actions);
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return actions_.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each action from the start
    double total_ = 0;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    bool active_ = false;
};

}  // namespace bw
