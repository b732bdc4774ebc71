// Memory for scene objects, components and their life tokens. A press marks
// up to 27 squares, each with a marker cloned from a template, and the frame
// after frees them again; such bursts of small blocks are what the general
// allocator handles worst. Freed blocks wait in a list per size, on their
// thread, for the next object of that size. Sanitizer builds use plain new and
// delete, so that a use after free is still caught.
#pragma once

#include <cstddef>
#include <new>

namespace duo::pool {

void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size) noexcept;

// An allocator over the pool, for std::allocate_shared.
template<class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template<class U> Allocator(const Allocator<U>&) { }
    T* allocate(std::size_t n)
    {
        return static_cast<T*>(n == 1 ? Allocate(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            Free(p, sizeof(T));
        else
            ::operator delete(p);
    }
    template<class U> bool operator==(const Allocator<U>&) const { return true; }
};

}
