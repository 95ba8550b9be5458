// Counts the calling thread's heap allocations over a stretch of a test: this header replaces
// malloc, calloc and realloc (operator new goes through malloc) with versions that count while the
// thread counts and remember where the first counted allocation came from. Other allocators (an
// embedded interpreter's, say) can be wrapped to call NoteAllocation() too.
//
// Because it defines malloc, include it in one source of a test program only. A sanitizer's runtime
// owns malloc itself: there nothing is replaced, CORV_SANITIZED_ALLOCATOR is defined and the count
// stays 0, so a test that needs it skips.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORV_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORV_SANITIZED_ALLOCATOR 1
#endif

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace CorvTest::AllocationCounter {

// The calling thread's count while it counts, and where its first allocation came from.
inline thread_local bool t_counting = false;
inline thread_local int t_allocations = 0;
inline void* g_firstCaller[32];
inline int g_firstDepth = 0;

inline void NoteAllocation() {
    if (!t_counting) return;
    if (t_allocations++ == 0) {
        t_counting = false;  // backtrace() itself must not count
        g_firstDepth = backtrace(g_firstCaller, 32);
        t_counting = true;
    }
}

// Loads what backtrace() needs on its first use, so that this is not counted later.
inline void WarmUp() {
    void* frames[2];
    backtrace(frames, 2);
}

inline void Start() {
    t_allocations = 0;
    t_counting = true;
}

// The allocations since Start(); when there were any, where the first came from goes to stderr
// under the name.
inline int Stop(const char* name) {
    t_counting = false;
    if (t_allocations > 0 && name != nullptr) {
        std::fprintf(stderr, "%s: first allocation from\n", name);
        backtrace_symbols_fd(g_firstCaller, g_firstDepth, STDERR_FILENO);
    }
    return t_allocations;
}

}  // namespace CorvTest::AllocationCounter

#ifndef CORV_SANITIZED_ALLOCATOR
extern "C" void* malloc(size_t size) {
    CorvTest::AllocationCounter::NoteAllocation();
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    CorvTest::AllocationCounter::NoteAllocation();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size) {
    CorvTest::AllocationCounter::NoteAllocation();
    return __libc_realloc(p, size);
}
#endif
