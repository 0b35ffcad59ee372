#pragma once
// A fixed array indexed from First to Last inclusive, for tables such as the layers -1..100.
// An index outside the range throws std::out_of_range instead of touching other memory.

#include <array>
#include <cstddef>

template <typename T, int First, int Last> class RangeArray {
    static_assert(First <= Last);

public:
    static constexpr int kFirst = First;
    static constexpr int kLast = Last;

    static constexpr bool Contains(int i) { return i >= First && i <= Last; }

    T& operator[](int i) { return items_.at(Offset(i)); }
    const T& operator[](int i) const { return items_.at(Offset(i)); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    // Below First the offset wraps to a huge value, which at() rejects.
    static constexpr std::size_t Offset(int i) {
        return static_cast<std::size_t>(static_cast<long long>(i) - First);
    }

    std::array<T, static_cast<std::size_t>(Last - First + 1)> items_{};
};
