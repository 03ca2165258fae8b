#pragma once
// A step's spoken instructions as a table: item `number` (1-based) speaks
// clips[number - 1]; numbers outside the table speak nothing.
#include <cstddef>

template <std::size_t N>
const char* clipOf(const char* const (&clips)[N], int number) {
    return number >= 1 && number <= static_cast<int>(N) ? clips[number - 1] : nullptr;
}
