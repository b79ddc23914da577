#pragma once
// The stored form of background catalogue entries: the records 'bgPt',
// 'bgPP' and 'bgGr' are entries of 262 bytes one after the other, big-endian:
// file index, resource id, the name in 256 bytes (zero-terminated, zeros
// after it), kind. Pure functions over bytes, so any record can be read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "KPLByteOrder.h"
#include "TAVRecordTypes.h"

// One catalogue entry. A file index of -1 means the picture resource fResID
// names the picture; a gradient's fResID is its text.
struct BGInfo {
    int16_t fFileIndex = 0;
    int16_t fResID = 0;
    char fBGName[256] = {};
    int16_t fKind = 0;
};

inline constexpr size_t kBGInfoSize = 262;

void EncodeBGInfo(const BGInfo &info, std::span<uint8_t, kBGInfoSize> out);
// The name is cut at byte 255, so it is always terminated.
BGInfo DecodeBGInfo(std::span<const uint8_t, kBGInfoSize> in);

// The entries of a list, in order.
std::vector<uint8_t> EncodeBGInfoList(const std::vector<std::unique_ptr<BGInfo>> &list);
// At most `count` entries, and only the whole ones the bytes hold.
std::vector<BGInfo> DecodeBGInfoList(std::span<const uint8_t> bytes, size_t count);
