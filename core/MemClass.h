// CMemClass: a growable array that checks every index it is read at. A read outside it reports
// "Mem::[] Value out of range." with the index and the size through the engine's error report (an
// error box) and then throws std::runtime_error carrying the report text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace Corv {

// Reports a range error of the memory array and throws; also used where a reader cannot get the
// memory it was asked for.
[[noreturn]] void RaiseMemRangeError(int64_t value, int64_t maxSize);

template <typename T>
class CMemClass {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes when the array grows");

public:
    CMemClass() = default;
    CMemClass(const CMemClass&) = delete;
    CMemClass& operator=(const CMemClass&) = delete;
    ~CMemClass() { Free(); }

    T& operator[](int64_t index) {
        if (!elements || index < 0 || index >= capacity) RaiseMemRangeError(index, capacity);
        return elements[index];
    }

    // Grows (or shrinks) to n elements; on failure the array is freed and left empty.
    bool Reallocate(int n) {
        void* block = n > 0 ? std::realloc(elements, sizeof(T) * static_cast<size_t>(n)) : nullptr;
        if (!block) {
            Free();
            return false;
        }
        elements = static_cast<T*>(block);
        capacity = n;
        return true;
    }

    void Free() {
        std::free(elements);
        elements = nullptr;
        capacity = 0;
    }

    int32_t capacity = 0;
    T* elements = nullptr;
};

}  // namespace Corv
