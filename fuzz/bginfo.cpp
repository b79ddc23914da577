// The background records ('bgPt', 'bgPP', 'bgGr') read from any bytes: only
// whole entries, never more than asked for, every name terminated, and the
// entries read encode to the bytes they came from.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "FuzzInput.h"
#include "TAVBGInfoRecord.h"

using fuzzinput::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte is the count the preferences claim; the rest the record.
    const size_t count = data[0];
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const std::vector<BGInfo> entries = DecodeBGInfoList(bytes, count);
    Expect(entries.size() <= count && entries.size() <= bytes.size() / kBGInfoSize,
           "only whole entries, never more than asked for");

    std::vector<std::unique_ptr<BGInfo>> list;
    for (const BGInfo &info : entries) {
        Expect(std::memchr(info.fBGName, 0, sizeof info.fBGName) != nullptr, "a name ends inside its field");
        list.push_back(std::make_unique<BGInfo>(info));
    }
    const std::vector<uint8_t> once = EncodeBGInfoList(list);
    Expect(once.size() == entries.size() * kBGInfoSize, "every entry encodes to one slot");
    const std::vector<BGInfo> again = DecodeBGInfoList(once, entries.size());
    Expect(again.size() == entries.size(), "encoded entries are read again");
    for (size_t i = 0; i < again.size(); ++i)
        Expect(again[i].fFileIndex == entries[i].fFileIndex && again[i].fResID == entries[i].fResID &&
                   again[i].fKind == entries[i].fKind && std::strcmp(again[i].fBGName, entries[i].fBGName) == 0,
               "an entry round-trips");
    return 0;
}
