#include "platform/engine/SequencePool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DK_SEQUENCE_POOL_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DK_SEQUENCE_POOL_ENABLED 0
#endif
#endif
#ifndef DK_SEQUENCE_POOL_ENABLED
#define DK_SEQUENCE_POOL_ENABLED 1
#endif

namespace dk {

namespace {

constexpr std::size_t kClassSizes[] = {64, 128, 256, 512, SequencePool::kLargestPooled};
constexpr int kClassCount = sizeof(kClassSizes) / sizeof(kClassSizes[0]);

// A kept block's first bytes link it to the next one.
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[kClassCount] = {};
    std::size_t counts[kClassCount] = {};

    ~FreeLists();
};

// Set once the thread's lists are gone: a frame freed later (by an object destroyed at thread exit)
// goes straight back to the heap. Trivially destructible, so it outlives the lists.
thread_local bool t_listsClosed = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    t_listsClosed = true;
    for (int c = 0; c < kClassCount; ++c)
        while (FreeBlock* block = heads[c]) {
            heads[c] = block->next;
            ::operator delete(block);
        }
}

int ClassOf(std::size_t size) {
    for (int c = 0; c < kClassCount; ++c)
        if (size <= kClassSizes[c])
            return c;
    return -1;
}

} // namespace

bool SequencePool::Enabled() {
    return DK_SEQUENCE_POOL_ENABLED != 0;
}

void* SequencePool::Allocate(std::size_t size) {
    const int c = Enabled() ? ClassOf(size) : -1;
    if (c < 0)
        return ::operator new(size);
    if (!t_listsClosed) {
        FreeLists& lists = t_lists;
        if (FreeBlock* block = lists.heads[c]) {
            lists.heads[c] = block->next;
            --lists.counts[c];
            return block;
        }
    }
    return ::operator new(kClassSizes[c]); // a whole class block, so any later free may keep it
}

void SequencePool::Free(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    const int c = Enabled() ? ClassOf(size) : -1;
    if (c < 0) {
        ::operator delete(block);
        return;
    }
    if (t_listsClosed || t_lists.counts[c] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    FreeLists& lists = t_lists;
    lists.heads[c] = ::new (block) FreeBlock{lists.heads[c]};
    ++lists.counts[c];
}

void SequencePool::Reserve(std::size_t blocksPerClass) {
    if (!Enabled() || t_listsClosed)
        return;
    FreeLists& lists = t_lists;
    for (int c = 0; c < kClassCount; ++c)
        while (lists.counts[c] < std::min(blocksPerClass, kKeptPerClass)) {
            lists.heads[c] = ::new (::operator new(kClassSizes[c])) FreeBlock{lists.heads[c]};
            ++lists.counts[c];
        }
}

std::size_t SequencePool::KeptBlocks(std::size_t size) {
    const int c = ClassOf(size);
    return c < 0 || t_listsClosed ? 0 : t_lists.counts[c];
}

} // namespace dk
