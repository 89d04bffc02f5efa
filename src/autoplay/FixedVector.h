#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace autoplay {

// A vector of at most N elements held in place: copying or clearing one never touches the
// heap, so the player's per-frame copies of what it sees cost no allocation.
template <class T, size_t N>
class FixedVector {
public:
    void push_back(const T& v) {
        if (size_ == N) throw std::length_error("FixedVector: more than its capacity");
        items_[size_++] = v;
    }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr size_t capacity() { return N; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

private:
    std::array<T, N> items_{};
    size_t size_ = 0;
};

}  // namespace autoplay
