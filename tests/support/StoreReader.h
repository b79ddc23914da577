#pragma once
// A preferences store read from outside the program, as the tests see it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CPlayer.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "TAVPrefsRecord.h"

namespace programdriver {

// Every record of a store, by type and id.
using Records = std::map<std::pair<std::string, int16_t>, std::vector<uint8_t>>;

struct Store {
    int32_t openStatus = -1;
    Records records;

    int Count(const std::string &type) const
    {
        int n = 0;
        for (const auto &[key, bytes] : records)
            n += key.first == type ? 1 : 0;
        return n;
    }
    const std::vector<uint8_t> *First(const std::string &type) const
    {
        for (const auto &[key, bytes] : records)
            if (key.first == type)
                return &bytes;
        return nullptr;
    }
};

inline std::string TypeName(int32_t type)
{
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i)
        name[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(type) >> (24 - 8 * i)) & 255);
    return name;
}

// The store at `path`, read-only; no records when it does not open.
inline Store ReadStore(const std::string &path)
{
    Store store;
    KPLKeyFile file;
    store.openStatus = file.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, 129, 0);
    if (store.openStatus != 0)
        return store;
    int32_t types = 0;
    file.CountTypes(&types);
    for (int32_t t = 0; t < types; ++t) {
        int32_t type = 0, count = 0;
        file.GetType(t, &type);
        file.Count(type, &count);
        for (int32_t i = 0; i < count; ++i) {
            int16_t id = 0;
            file.GetID(type, i, &id);
            std::vector<uint8_t> bytes;
            if (file.ReadAlloc(type, id, bytes) == 0)
                store.records[{TypeName(type), id}] = std::move(bytes);
        }
    }
    file.Close();
    return store;
}

// The program's store in a home: found where the program put it.
inline std::string StorePath(const std::string &home)
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(home, ec))
        if (entry.path().filename() == "TAV.prefs")
            return entry.path().string();
    return {};
}

// The store's first player record, decoded; null when there is none or it
// does not decode.
inline std::unique_ptr<CPlayer> StoredPlayer(const Store &store)
{
    const std::vector<uint8_t> *bytes = store.First("plyr");
    auto player = std::make_unique<CPlayer>();
    if (!bytes || !player->Decode(*bytes))
        return nullptr;
    return player;
}

// The store's preferences record (window size and place, ...), decoded.
inline std::optional<TAVPrefsRecord> StoredPrefs(const Store &store)
{
    const std::vector<uint8_t> *bytes = store.First("pref");
    TAVPrefsRecord prefs;
    if (!bytes || !prefs.Decode(*bytes))
        return std::nullopt;
    return prefs;
}

// Changes the bytes of the first record of `type` in the store at `path` in
// place (between two runs of the program); they are written back as left.
inline void EditStoredRecord(const std::string &path, const char (&type)[5],
                             const std::function<void(std::vector<uint8_t> &)> &edit)
{
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable | KPLKeyFile::kOpenNoCreate, 0, 0), 0);
    const auto code = static_cast<int32_t>(KPLTypeCode(type));
    int16_t key = 0;
    ASSERT_EQ(store.GetID(code, 0, &key), 0) << type;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(store.ReadAlloc(code, key, bytes), 0) << type;
    edit(bytes);
    ASSERT_EQ(store.Write(code, key, static_cast<int32_t>(bytes.size()), bytes.data()), 0) << type;
}

// The same for a record decoded as `Record` and encoded back.
template <typename Record>
void EditStoredDecoded(const std::string &path, const char (&type)[5], const std::function<void(Record &)> &edit)
{
    EditStoredRecord(path, type, [&](std::vector<uint8_t> &bytes) {
        Record record;
        ASSERT_TRUE(record.Decode(bytes)) << type;
        edit(record);
        record.Encode(std::span<uint8_t, Record::kRecordSize>(bytes.data(), bytes.size()));
    });
}

// Changes the first player record of the store at `path` in place.
inline void EditStoredPlayer(const std::string &path, const std::function<void(CPlayer &)> &edit)
{
    EditStoredDecoded<CPlayer>(path, "plyr", edit);
}

// Changes the preferences record of the store at `path` in place.
inline void EditStoredPrefs(const std::string &path, const std::function<void(TAVPrefsRecord &)> &edit)
{
    EditStoredDecoded<TAVPrefsRecord>(path, "pref", edit);
}

// A player's background: its type and name.
inline std::pair<int16_t, std::string> BackgroundOf(const CPlayer &player)
{
    const auto &name = player.fBackgroundName;
    return {player.fBackgroundType, std::string(name.data(), strnlen(name.data(), name.size()))};
}

inline void SetBackground(CPlayer &player, int16_t type, const std::string &name)
{
    player.fBackgroundType = type;
    player.fBackgroundName.fill('\0');
    std::memcpy(player.fBackgroundName.data(), name.data(), std::min(name.size(), player.fBackgroundName.size() - 1));
}

// The sum over all games of one per-game u32 statistics array of a player
// record (the array's offset in the record).
inline uint64_t StatisticTotal(const std::vector<uint8_t> &player, size_t offset)
{
    constexpr size_t kGames = 23;
    uint64_t total = 0;
    for (size_t g = 0; g < kGames && offset + 4 * g + 4 <= player.size(); ++g)
        total += GetBE32(player.data() + offset + 4 * g);
    return total;
}

} // namespace programdriver
