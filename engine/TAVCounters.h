#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

// Counters and totals come from stored records and may hold any value:
// they are changed with saturating arithmetic, so no stored value can make
// them wrap or overflow.
template <typename T>
    requires std::is_integral_v<T> && (sizeof(T) <= 4)
void AddSaturating(T &value, int64_t amount)
{
    value = static_cast<T>(std::clamp<int64_t>(static_cast<int64_t>(value) + amount, std::numeric_limits<T>::min(),
                                               std::numeric_limits<T>::max()));
}
