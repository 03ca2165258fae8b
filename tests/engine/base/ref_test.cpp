#include <gtest/gtest.h>

#include "engine/base/ref.h"

namespace {

int liveCount = 0;
struct Counted : bw::Ref {
    Counted() { ++liveCount; }
    ~Counted() override { --liveCount; }
    bool init() { return true; }
};

TEST(RefTest, AutoreleasedObjectDiesWhenPoolDrains) {
    auto* object = bw::createAutoreleased<Counted>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(liveCount, 1);
    bw::AutoreleasePool::instance().drain();
    EXPECT_EQ(liveCount, 0);
}

TEST(RefTest, RetainedObjectOutlivesTheDrain) {
    bw::RefPtr<Counted> held(bw::createAutoreleased<Counted>());
    bw::AutoreleasePool::instance().drain();
    EXPECT_EQ(liveCount, 1);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held.reset();
    EXPECT_EQ(liveCount, 0);
}

}  // namespace
