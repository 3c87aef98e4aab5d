#pragma once

#include <cstddef>

namespace dk {

// Memory for sequence coroutine frames (and the engine's record of each running sequence): a few size
// classes of blocks kept on per-thread free lists, so starting a sequence in steady play reuses the
// block of one that ended instead of asking the heap. Larger frames, and blocks beyond what a list
// keeps, go to the heap. Built with AddressSanitizer, every block comes from the heap, so a frame used
// after it was freed is still reported.
class SequencePool {
public:
    static constexpr std::size_t kLargestPooled = 1024;
    static constexpr std::size_t kKeptPerClass = 64;

    static void* Allocate(std::size_t size);
    // size must be the size given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
    // Fills this thread's free lists up to blocksPerClass blocks of each class (at most kKeptPerClass),
    // so that the first sequences of a size started in a frame take no block from the heap.
    static void Reserve(std::size_t blocksPerClass);
    // Whether blocks are reused at all (false in a sanitizer build).
    static bool Enabled();
    // Blocks kept on this thread's free list of the class that serves size (0 past the largest
    // class), for tests.
    static std::size_t KeptBlocks(std::size_t size);
};

// A base that gives a type the pool's operator new and delete.
struct SequencePooled {
    static void* operator new(std::size_t size) { return SequencePool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SequencePool::Free(block, size); }
};

} // namespace dk
