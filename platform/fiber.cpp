// Fibers on one thread: mmap'd stacks with a guard page, switched by a hand-written
// x86-64 routine (or by ucontext when CORVANE_FIBER_UCONTEXT is defined).
#include "platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if CORVANE_FIBER_UCONTEXT
#include <ucontext.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || CORVANE_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define FIBER_ASAN 1
#else
#define FIBER_ASAN 0
#endif

struct PlatformFiber {
    void* sp = nullptr;             // saved stack pointer while not running
    unsigned char* map = nullptr;   // whole mapping, guard page first
    std::size_t map_size = 0;
    PlatformFiberStart start = nullptr;
    void* parameter = nullptr;
    bool is_thread = false;
#if CORVANE_FIBER_UCONTEXT
    ucontext_t context;
#endif
#if FIBER_ASAN
    const void* asan_bottom = nullptr;
    std::size_t asan_size = 0;
#endif
};

extern "C" void platform_fiber_swap(void** save_sp, void* load_sp);
extern "C" void platform_fiber_trampoline();

namespace {

PlatformFiber g_thread_fiber;
PlatformFiber* g_current = nullptr;
PlatformFiber* g_switch_from = nullptr;   // the fiber that made the last switch

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

#if FIBER_ASAN
void* g_fake_stack = nullptr;
void asan_before_switch(PlatformFiber* to) {
    __sanitizer_start_switch_fiber(&g_fake_stack, to->asan_bottom, to->asan_size);
}
void asan_after_switch() {
    __sanitizer_finish_switch_fiber(g_fake_stack, &g_switch_from->asan_bottom,
                                    &g_switch_from->asan_size);
}
#else
void asan_before_switch(PlatformFiber*) {}
void asan_after_switch() {}
#endif

// First C++ frame of every created fiber.
extern "C" [[noreturn]] void fiber_entry(PlatformFiber* self) noexcept {
    asan_after_switch();
    self->start(self->parameter);
    std::fprintf(stderr, "[fiber] a fiber's start function returned; stopping\n");
    std::abort();
}

#if CORVANE_FIBER_UCONTEXT
void ucontext_entry(unsigned hi, unsigned lo) {
    auto* self = reinterpret_cast<PlatformFiber*>((static_cast<std::uintptr_t>(hi) << 32) | lo);
    fiber_entry(self);
}
#endif

}   // namespace

PlatformFiber* platform_fiber_convert_thread() {
    if (!g_current) {
        g_thread_fiber = PlatformFiber{};
        g_thread_fiber.is_thread = true;
        g_current = &g_thread_fiber;
    }
    return g_current == &g_thread_fiber ? &g_thread_fiber : g_current;
}

bool platform_fiber_convert_to_thread() {
    if (g_current != &g_thread_fiber) return false;
    g_current = nullptr;
    return true;
}

PlatformFiber* platform_fiber_current() {
    return g_current;
}

PlatformFiber* platform_fiber_create(std::size_t commit, std::size_t reserve,
                                     PlatformFiberStart start, void* parameter) {
    if (!g_current || !start) return nullptr;
    const std::size_t page = page_size();
    if (reserve < commit) reserve = commit;
    if (reserve < 16 * page) reserve = 16 * page;
    reserve = (reserve + page - 1) / page * page;
    const std::size_t map_size = reserve + page;
    void* map = mmap(nullptr, map_size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    // The guard page at the low end: a stack that runs past its reserve faults here.
    if (mprotect(map, page, PROT_NONE) != 0) {
        munmap(map, map_size);
        return nullptr;
    }
    auto* fiber = new (std::nothrow) PlatformFiber{};
    if (!fiber) {
        munmap(map, map_size);
        return nullptr;
    }
    fiber->map = static_cast<unsigned char*>(map);
    fiber->map_size = map_size;
    fiber->start = start;
    fiber->parameter = parameter;
    unsigned char* top = fiber->map + map_size;
    [[maybe_unused]] unsigned char* limit = fiber->map + page;
#if FIBER_ASAN
    fiber->asan_bottom = limit;
    fiber->asan_size = static_cast<std::size_t>(top - limit);
#endif
#if CORVANE_FIBER_UCONTEXT
    getcontext(&fiber->context);
    fiber->context.uc_stack.ss_sp = limit;
    fiber->context.uc_stack.ss_size = static_cast<std::size_t>(top - limit);
    fiber->context.uc_link = nullptr;
    const auto bits = reinterpret_cast<std::uintptr_t>(fiber);
    makecontext(&fiber->context, reinterpret_cast<void (*)()>(ucontext_entry), 2,
                static_cast<unsigned>(bits >> 32), static_cast<unsigned>(bits));
#else
    // Initial frame as platform_fiber_swap pops it: control word slot, r15, r14, r13,
    // r12, rbx, rbp, return address. After the pops the stack pointer is `top`,
    // 16-byte aligned, as the trampoline's call expects.
    auto* frame = reinterpret_cast<std::uint64_t*>(top) - 8;
    std::uint32_t mxcsr;
    std::uint16_t fpu_cw;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(fpu_cw));
    frame[0] = mxcsr | (static_cast<std::uint64_t>(fpu_cw) << 32);
    frame[1] = 0;                                               // r15
    frame[2] = 0;                                               // r14
    frame[3] = reinterpret_cast<std::uint64_t>(&fiber_entry);   // r13: entry
    frame[4] = reinterpret_cast<std::uint64_t>(fiber);          // r12: argument
    frame[5] = 0;                                               // rbx
    frame[6] = 0;                                               // rbp
    frame[7] = reinterpret_cast<std::uint64_t>(&platform_fiber_trampoline);
    fiber->sp = frame;
#endif
    (void)commit;   // the kernel backs pages on first touch; nothing to commit ahead
    return fiber;
}

void platform_fiber_delete(PlatformFiber* fiber) {
    if (!fiber || fiber->is_thread || fiber == g_current) return;
#if FIBER_ASAN
    // A fiber deleted before its start function ended leaves its frames' scope marks in
    // the sanitizer's shadow; a later stack mapped at the same address would inherit them.
    __asan_unpoison_memory_region(fiber->asan_bottom, fiber->asan_size);
#endif
    munmap(fiber->map, fiber->map_size);
    delete fiber;
}

void platform_fiber_switch(PlatformFiber* fiber) {
    PlatformFiber* from = g_current;
    if (!fiber || !from || fiber == from) return;
    g_current = fiber;
    g_switch_from = from;
    asan_before_switch(fiber);
#if CORVANE_FIBER_UCONTEXT
    swapcontext(&from->context, &fiber->context);
#else
    platform_fiber_swap(&from->sp, fiber->sp);
#endif
    asan_after_switch();
}

void* platform_fiber_stack_top(const PlatformFiber* fiber) {
    return fiber && fiber->map ? fiber->map + fiber->map_size : nullptr;
}

void* platform_fiber_stack_limit(const PlatformFiber* fiber) {
    return fiber && fiber->map ? fiber->map + page_size() : nullptr;
}
