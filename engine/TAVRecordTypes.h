#pragma once
// The type codes of the records kept in the preferences store, for every
// reader and writer of them.
#include <cstdint>

#include "KPLByteOrder.h"

inline constexpr int32_t kPrefType = static_cast<int32_t>(KPLTypeCode("pref"));
inline constexpr int32_t kPlyrType = static_cast<int32_t>(KPLTypeCode("plyr"));
inline constexpr int32_t kWinsType = static_cast<int32_t>(KPLTypeCode("Wins"));
inline constexpr int32_t kSaveType = static_cast<int32_t>(KPLTypeCode("save"));
inline constexpr int32_t kUndhType = static_cast<int32_t>(KPLTypeCode("undh"));
inline constexpr int32_t kUndmType = static_cast<int32_t>(KPLTypeCode("undm"));
inline constexpr int32_t kChalType = static_cast<int32_t>(KPLTypeCode("chal"));
inline constexpr int32_t kBGPictType = static_cast<int32_t>(KPLTypeCode("bgPt"));
inline constexpr int32_t kBGPPatType = static_cast<int32_t>(KPLTypeCode("bgPP"));
inline constexpr int32_t kBGGradType = static_cast<int32_t>(KPLTypeCode("bgGr"));
