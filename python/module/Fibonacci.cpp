// The sequence generator the module exports besides its init function (nothing in the module
// calls it): successive sums of the two previous values, with overflow refused.
#include <cstdint>
#include <limits>

namespace {

uint32_t fibonacciIndex = 0;
uint64_t fibonacciCurrent = 0;
uint64_t fibonacciPrevious = 0;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void fibonacci_init(unsigned long long a, unsigned long long b) {
    fibonacciIndex = 0;
    fibonacciCurrent = a;
    fibonacciPrevious = b;
}

__attribute__((visibility("default"))) bool fibonacci_next() {
    if (std::numeric_limits<uint64_t>::max() - fibonacciPrevious < fibonacciCurrent ||
        fibonacciIndex == std::numeric_limits<uint32_t>::max())
        return false;
    const uint64_t next = fibonacciIndex > 0 ? fibonacciCurrent + fibonacciPrevious : fibonacciPrevious;
    fibonacciPrevious = fibonacciCurrent;
    fibonacciCurrent = next;
    ++fibonacciIndex;
    return true;
}

__attribute__((visibility("default"))) unsigned long long fibonacci_current() {
    return fibonacciCurrent;
}

__attribute__((visibility("default"))) unsigned int fibonacci_index() {
    return fibonacciIndex;
}

}  // extern "C"
