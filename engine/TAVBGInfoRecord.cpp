/*
 * Converts background catalogue entries to and from their fixed big-endian form, writing field by
 * field at set offsets so that the layout of BGInfo in memory does not matter. The list functions
 * apply the single-entry ones at multiples of kBGInfoSize.
 */
#include "TAVBGInfoRecord.h"

#include <cstring>

namespace {
constexpr size_t kBGNameAt = 4;
constexpr size_t kBGKindAt = 260;
} // namespace

void EncodeBGInfo(const BGInfo &info, std::span<uint8_t, kBGInfoSize> out)
{
    std::memset(out.data(), 0, out.size());
    PutBE16(&out[0], static_cast<uint16_t>(info.fFileIndex));
    PutBE16(&out[2], static_cast<uint16_t>(info.fResID));
    // Bytes after the terminator are zeros whatever the entry held there.
    std::memcpy(&out[kBGNameAt], info.fBGName, strnlen(info.fBGName, sizeof info.fBGName - 1));
    PutBE16(&out[kBGKindAt], static_cast<uint16_t>(info.fKind));
}

BGInfo DecodeBGInfo(std::span<const uint8_t, kBGInfoSize> in)
{
    BGInfo info;
    info.fFileIndex = static_cast<int16_t>(GetBE16(&in[0]));
    info.fResID = static_cast<int16_t>(GetBE16(&in[2]));
    // Copies 255 bytes; the last byte of fBGName keeps the zero from its initializer.
    std::memcpy(info.fBGName, &in[kBGNameAt], sizeof info.fBGName - 1);
    info.fKind = static_cast<int16_t>(GetBE16(&in[kBGKindAt]));
    return info;
}

std::vector<uint8_t> EncodeBGInfoList(const std::vector<std::unique_ptr<BGInfo>> &list)
{
    std::vector<uint8_t> bytes(list.size() * kBGInfoSize);
    for (size_t i = 0; i < list.size(); ++i)
        EncodeBGInfo(*list[i], std::span<uint8_t, kBGInfoSize>(bytes.data() + i * kBGInfoSize, kBGInfoSize));
    return bytes;
}

std::vector<BGInfo> DecodeBGInfoList(std::span<const uint8_t> bytes, size_t count)
{
    std::vector<BGInfo> list;
    // Stops before a partial entry: 600 bytes with a count of 3 give two entries, as the third
    // would need 786.
    for (size_t i = 0; i < count && (i + 1) * kBGInfoSize <= bytes.size(); ++i)
        list.push_back(DecodeBGInfo(bytes.subspan(i * kBGInfoSize).first<kBGInfoSize>()));
    return list;
}
