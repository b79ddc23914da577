// The record store opened on any file: read-only and writable, every record
// read, and a write, a delete and a compaction that must keep what they say.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "QuietLog.h"

using fuzzinput::Expect;

namespace {

// A record as it was just before the write, held by type and id so that its bytes can be compared
// afterwards.
struct Kept {
    int32_t type;
    int16_t id;
    std::vector<uint8_t> bytes;
};

// Every record that reads, with its bytes.
std::vector<Kept> Records(KPLKeyFile &store)
{
    std::vector<Kept> records;
    int32_t types = 0;
    // The result is not checked here: types starts at 0, so the loop has nothing to do unless a
    // count was stored.
    store.CountTypes(&types);
    for (int32_t t = 0; t < types; ++t) {
        int32_t type = 0, count = 0;
        if (store.GetType(t, &type) != 0 || store.Count(type, &count) != 0)
            continue;
        for (int32_t i = 0; i < count; ++i) {
            Kept record{type, 0, {}};
            // A record that cannot be read is left out, so the later comparison covers only what
            // was readable before the write.
            if (store.GetID(type, i, &record.id) == 0 && store.ReadAlloc(type, record.id, record.bytes) == 0)
                records.push_back(std::move(record));
        }
    }
    return records;
}

// Walks the store by position and checks that lookups by type and id agree with the walk. Calls
// may fail, since the file can hold anything, but two calls that succeed must not contradict each
// other.
void ReadEverything(KPLKeyFile &store)
{
    int32_t types = 0;
    if (store.CountTypes(&types) != 0)
        return;
    for (int32_t t = 0; t < types; ++t) {
        int32_t type = 0, count = 0;
        if (store.GetType(t, &type) != 0 || store.Count(type, &count) != 0)
            continue;
        for (int32_t i = 0; i < count; ++i) {
            int16_t id = 0;
            int32_t size = -1, index = -1;
            if (store.GetID(type, i, &id) != 0)
                continue;
            Expect(store.Exists(type, id) == 0, "a listed record exists");
            // A lookup gives one index, so a type listing the same id at positions 0 and 2 would
            // fail here for one of them.
            Expect(store.GetIndex(type, id, &index) == 0 && index == i, "a listed record is found at its index");
            std::vector<uint8_t> bytes;
            if (store.GetSize(type, id, &size) == 0 && store.ReadAlloc(type, id, bytes) == 0)
                Expect(static_cast<int32_t>(bytes.size()) == size, "a record reads at its size");
        }
        int16_t unused = 0;
        if (store.GetUnusedID(type, &unused) == 0)
            Expect(store.Exists(type, unused) != 0, "an unused id is unused");
    }
    KPLKeyInfo info;
    store.GetInfo(&info);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::File file(data, size, "TAV.prefs");
    {
        // Each store lives in its own block, so it is destroyed before the same path is opened
        // again.
        KPLKeyFile store;
        if (store.Open(file.Path(), KPLKeyFile::kOpenNoCreate, 0, 0) == 0)
            ReadEverything(store);
    }

    const int32_t type = static_cast<int32_t>(KPLTypeCode("fuzz"));
    const uint8_t record[] = "a record written into whatever was there";
    bool written = false;
    {
        KPLKeyFile store;
        if (store.Open(file.Path(), KPLKeyFile::kOpenWritable | KPLKeyFile::kOpenNoCreate, 0, 0) != 0)
            return 0;
        ReadEverything(store);
        // The first record of the file goes, so the write may reuse its room.
        int32_t firstType = 0;
        int16_t firstId = 0;
        if (store.GetType(0, &firstType) == 0 && store.GetID(firstType, 0, &firstId) == 0)
            store.Delete(firstType, firstId);
        // Taken after the delete, so the deleted record is not expected to survive the write.
        const std::vector<Kept> before = Records(store);
        // The size is 41 bytes: 40 characters and the terminating zero.
        written = store.Write(type, 7, sizeof record, record) == 0;
        if (written) {
            std::vector<uint8_t> back;
            Expect(store.ReadAlloc(type, 7, back) == 0 && back.size() == sizeof record &&
                       std::memcmp(back.data(), record, sizeof record) == 0,
                   "a written record reads back");
            // The new slot takes only room no other record uses.
            for (const Kept &other : before) {
                // The input may already hold this type and id; the write replaces those bytes, so
                // they are not compared.
                if (other.type == type && other.id == 7)
                    continue;
                std::vector<uint8_t> now;
                Expect(store.ReadAlloc(other.type, other.id, now) == 0 && now == other.bytes,
                       "a write leaves every other record as it was");
            }
        }
        // Compaction may move records about, so the whole consistency walk is repeated after it.
        store.Compress();
        ReadEverything(store);
    }
    // Reached with the writing store destroyed, so the record must have survived both the
    // compaction and the closing.
    if (written) {
        KPLKeyFile store;
        Expect(store.Open(file.Path(), KPLKeyFile::kOpenNoCreate, 0, 0) == 0, "a written store opens again");
        std::vector<uint8_t> back;
        Expect(store.ReadAlloc(type, 7, back) == 0 && back.size() == sizeof record &&
                   std::memcmp(back.data(), record, sizeof record) == 0,
               "a written record is there after reopening");
    }
    return 0;
}
