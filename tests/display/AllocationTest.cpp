// After setup, a frame of the demo must not touch the heap from the program's own code: its
// classes, the kit, and the standard library code compiled into them. The counting is done
// here, by replacing operator new and interposing the C allocator; a C allocation counts when
// it is called from this executable, where the program and the kit are linked in.
//
// Allocations inside Mesa, libX11 and xcb are not counted: the software renderer allocates a
// fence and scene data for every flush, and GLX asks the X server for the drawable's geometry on
// every swap, whose reply libX11 allocates. No program can avoid those.

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

// Bounds of this executable's code, from the linker.
extern const char __executable_start;
extern const char etext;
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void countAllocation() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

void countAllocationFrom(const void* returnAddress) {
    const auto* caller = static_cast<const char*>(returnAddress);
    if (caller >= &__executable_start && caller < &etext) countAllocation();
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    countAllocation();
    if (size == 0) size = 1;
    void* pointer = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size) : __libc_malloc(size);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    countAllocationFrom(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    countAllocationFrom(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    countAllocationFrom(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    countAllocationFrom(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    countAllocationFrom(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    countAllocationFrom(__builtin_return_address(0));
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}

void free(void* pointer) { __libc_free(pointer); }

}  // extern "C"

// Inline standard library code (std::vector growing, std::string) allocates through these
// from wherever it was inlined, so every operator new counts.
void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* pointer) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { __libc_free(pointer); }

namespace {

template <typename Work>
long allocationsDuring(Work work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations.load();
}

// Holding the keys sends both ships round in circles, so the readouts change every frame and
// carry minus signs, and the ship triangles turn.
TEST(AllocationTest, FramesAfterSetupAllocateNothing) {
    Simulation simulation;
    ofStartApp(&simulation);
    simulation.keyPressed(OF_KEY_UP);
    simulation.keyPressed(OF_KEY_LEFT);
    ofRunLoopPasses(10);

    EXPECT_EQ(allocationsDuring([] { ofRunLoopPasses(600); }), 0);
    ofStopApp();
}

// Without this a count of zero above would prove nothing.
TEST(AllocationTest, TheCounterSeesTheProgramsAllocations) {
    static int* volatile kept = nullptr;
    static void* volatile block = nullptr;
    EXPECT_EQ(allocationsDuring([] {
                  kept = new int(7);
                  block = std::malloc(16);
              }),
              2);
    delete kept;
    std::free(block);
}

}  // namespace
