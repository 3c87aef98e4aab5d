// The sequence pool: frames of ended sequences are reused by the next ones, large frames and surplus
// blocks go to the heap, and a sanitizer build uses the heap for everything.

#include "platform/engine/Engine.h"
#include "platform/engine/SequencePool.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using dk::SequencePool;

// Takes every block kept for size's class, so a test starts from an empty list, and gives them back.
class DrainedList {
public:
    explicit DrainedList(std::size_t size) : m_size(size) {
        while (SequencePool::KeptBlocks(size) > 0)
            m_blocks.push_back(SequencePool::Allocate(size));
    }
    ~DrainedList() {
        for (void* block : m_blocks)
            SequencePool::Free(block, m_size);
    }

private:
    std::size_t m_size;
    std::vector<void*> m_blocks;
};

TEST(SequencePool, ReusesFreedBlocksOfTheSameClassOnly) {
    struct Case {
        std::size_t size;
        std::size_t sameClassSize; // another size served by the same class
        bool pooled;
    };
    const Case cases[] = {
        {1, 64, true},     {64, 33, true},     {65, 128, true},     {200, 256, true},
        {1000, 513, true}, {1024, 1000, true}, {1025, 1025, false}, {8192, 8192, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        DrainedList drained(c.size);
        void* first = SequencePool::Allocate(c.size);
        std::memset(first, 0xab, c.size); // the whole block is usable
        SequencePool::Free(first, c.size);
        const bool kept = SequencePool::Enabled() && c.pooled;
        EXPECT_EQ(SequencePool::KeptBlocks(c.size), kept ? 1u : 0u);
        void* second = SequencePool::Allocate(c.sameClassSize);
        if (kept)
            EXPECT_EQ(second, first) << "the freed block serves the next frame of its class";
        EXPECT_EQ(SequencePool::KeptBlocks(c.size), 0u);
        std::memset(second, 0xcd, c.sameClassSize);
        SequencePool::Free(second, c.sameClassSize);
    }
}

TEST(SequencePool, KeepsABoundedNumberOfBlocks) {
    DrainedList drained(64);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < SequencePool::kKeptPerClass + 5; ++i)
        blocks.push_back(SequencePool::Allocate(64));
    for (void* block : blocks)
        SequencePool::Free(block, 64);
    EXPECT_EQ(SequencePool::KeptBlocks(64), SequencePool::Enabled() ? SequencePool::kKeptPerClass : 0u);
}

// An engine fills the lists before its first frame, so the first sequence of each size takes no
// block from the heap in a frame.
TEST(SequencePool, ReserveFillsEveryClassUpToTheBound) {
    if (!SequencePool::Enabled())
        GTEST_SKIP() << "no pool under the address sanitizer";
    for (const std::size_t size : {std::size_t{64}, std::size_t{1000}}) {
        DrainedList drained(size);
        SequencePool::Reserve(3);
        EXPECT_EQ(SequencePool::KeptBlocks(size), 3u) << size;
        SequencePool::Reserve(SequencePool::kKeptPerClass + 10);
        EXPECT_EQ(SequencePool::KeptBlocks(size), SequencePool::kKeptPerClass) << size;
    }
    EXPECT_EQ(SequencePool::KeptBlocks(2048), 0u) << "larger frames are not pooled";
}

TEST(SequencePool, IsOffUnderAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(SequencePool::Enabled()) << "a frame used after it ended must reach the sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    EXPECT_FALSE(SequencePool::Enabled()) << "a frame used after it ended must reach the sanitizer";
#else
    EXPECT_TRUE(SequencePool::Enabled());
#endif
#else
    EXPECT_TRUE(SequencePool::Enabled());
#endif
}

class Owner : public dk::Behaviour {};

dk::Sequence CountFrames(int& frames, int wanted) {
    for (int i = 0; i < wanted; ++i) {
        co_await dk::WaitFrames{1};
        ++frames;
    }
}

// A frame larger than the largest class: its locals must survive the waits as in any other frame.
dk::Sequence KeepLargeLocals(bool& intact) {
    std::array<unsigned char, 4 * SequencePool::kLargestPooled> big;
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    co_await dk::WaitFrames{2};
    intact = true;
    for (std::size_t i = 0; i < big.size(); ++i)
        intact = intact && big[i] == static_cast<unsigned char>(i * 7);
}

TEST(SequencePool, SequencesRunFromReusedAndLargeFrames) {
    dk::Engine engine;
    Owner* owner = engine.CreateObject("owner")->AddComponent<Owner>();
    engine.Frame(1.0f / 60.0f);
    // Many rounds of sequences, more at once than a list keeps: each round reuses what the last freed.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<int> frames(SequencePool::kKeptPerClass + 8, 0);
        for (std::size_t i = 0; i < frames.size(); ++i)
            owner->StartSequence("count" + std::to_string(i), CountFrames(frames[i], 3));
        for (int f = 0; f < 5; ++f)
            engine.Frame(1.0f / 60.0f);
        for (std::size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i], 3) << "sequence " << i;
    }
    bool intact = false;
    owner->StartSequence("large", KeepLargeLocals(intact));
    for (int f = 0; f < 4; ++f)
        engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(intact);
    EXPECT_FALSE(owner->IsSequenceRunning("large"));
}

} // namespace
