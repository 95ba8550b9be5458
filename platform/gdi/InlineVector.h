// A vector of trivially copyable values that keeps its first N in itself: the per-character arrays of
// a text call (glyphs, extents, byte offsets) cost no allocation for the usual short strings. Only
// what the text code uses. Internal to the platform layer's GDI.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Corv::Platform {

template <class T, size_t N>
class CInlineVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CInlineVector() = default;
    CInlineVector(const CInlineVector& other) { CopyFrom(other); }
    CInlineVector(CInlineVector&& other) noexcept { MoveFrom(other); }
    CInlineVector& operator=(const CInlineVector& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    CInlineVector& operator=(CInlineVector&& other) noexcept {
        if (this != &other) MoveFrom(other);
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    const T& back() const { return m_data[m_size - 1]; }

    void reserve(size_t capacity) {
        if (capacity <= m_capacity) return;
        auto grown = std::make_unique<T[]>(capacity);
        if (m_size) std::memcpy(grown.get(), m_data, m_size * sizeof(T));
        m_heap = std::move(grown);
        m_data = m_heap.get();
        m_capacity = capacity;
    }
    // New elements are value-initialised, as std::vector's.
    void resize(size_t size) {
        reserve(size);
        for (size_t i = m_size; i < size; ++i) m_data[i] = T{};
        m_size = size;
    }
    void assign(size_t size, const T& value) {
        reserve(size);
        for (size_t i = 0; i < size; ++i) m_data[i] = value;
        m_size = size;
    }
    void push_back(const T& value) {
        if (m_size == m_capacity) reserve(m_capacity * 2);
        m_data[m_size++] = value;
    }

private:
    void CopyFrom(const CInlineVector& other) {
        m_size = 0;
        reserve(other.m_size);
        if (other.m_size) std::memcpy(m_data, other.m_data, other.m_size * sizeof(T));
        m_size = other.m_size;
    }
    // Takes the other's heap block, or copies its inline values; the other is left empty.
    void MoveFrom(CInlineVector& other) noexcept {
        if (other.m_heap) {
            m_heap = std::move(other.m_heap);
            m_data = m_heap.get();
            m_capacity = other.m_capacity;
        } else {
            m_heap.reset();
            m_data = m_inline;
            m_capacity = N;
            if (other.m_size) std::memcpy(m_inline, other.m_inline, other.m_size * sizeof(T));
        }
        m_size = other.m_size;
        other.m_data = other.m_inline;
        other.m_capacity = N;
        other.m_size = 0;
    }

    T m_inline[N];
    std::unique_ptr<T[]> m_heap;
    T* m_data = m_inline;
    size_t m_size = 0;
    size_t m_capacity = N;
};

}  // namespace Corv::Platform
