#include "ObjectPool.h"

#include <array>

namespace duo::pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

constexpr std::size_t Granule = 16;
constexpr std::size_t Largest = 1024;

struct FreeBlock {
    FreeBlock* Next;
};

// Blocks are rounded up to whole granules; larger ones go to new and delete.
thread_local std::array<FreeBlock*, Largest / Granule> t_free {};

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

}

void* Allocate(std::size_t size)
{
    if (!Pooled || size == 0 || size > Largest)
        return ::operator new(size);
    FreeBlock*& head = t_free[ClassOf(size)];
    if (FreeBlock* block = head) {
        head = block->Next;
        return block;
    }
    return ::operator new((ClassOf(size) + 1) * Granule);
}

void Free(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (!Pooled || size == 0 || size > Largest) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    FreeBlock*& head = t_free[ClassOf(size)];
    block->Next = head;
    head = block;
}

}
