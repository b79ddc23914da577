#pragma once
// Readers that take a path get the fuzz input as a file in a private
// directory, made once per run and removed at its end.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fuzzinput {

class Directory {
public:
    Directory()
    {
        // Memory-backed when the system offers it: an input is written on
        // every execution.
        const char *base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tav-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~Directory()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Directory(const Directory &) = delete;
    Directory &operator=(const Directory &) = delete;

    const std::string &Path() const { return path_; }

    static Directory &Get()
    {
        static Directory dir;
        return dir;
    }

private:
    std::string path_;
};

// The input written whole to `name` in the private directory (subfolders made
// as needed); the file is removed again when this goes.
class File {
public:
    File(const uint8_t *data, size_t size, const std::string &name) : path_(Directory::Get().Path() + "/" + name)
    {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        FILE *f = std::fopen(path_.c_str(), "wb");
        if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
            std::abort();
    }
    ~File() { std::remove(path_.c_str()); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    const char *Path() const { return path_.c_str(); }

private:
    std::string path_;
};

// A check on what a reader gave back: a broken promise is a crash, so the
// fuzzer keeps the input.
inline void Expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A text field of a record ends inside the field.
template <size_t N>
bool Terminated(const std::array<char, N> &field)
{
    return std::memchr(field.data(), 0, N) != nullptr;
}

// A record that was taken encodes to bytes that are taken again and encode
// to the same bytes. `taken` says whether Decode took its input.
template <class Record, class Taken>
void ExpectRoundTrip(const Record &record, Taken taken)
{
    constexpr size_t kSize = Record::kRecordSize;
    std::vector<uint8_t> once(kSize), twice(kSize);
    record.Encode(std::span<uint8_t, kSize>(once.data(), kSize));
    auto again = std::make_unique<Record>();
    Expect(taken(again->Decode(once)), "an encoded record is taken");
    again->Encode(std::span<uint8_t, kSize>(twice.data(), kSize));
    Expect(once == twice, "a record encodes the same after a round trip");
}

} // namespace fuzzinput
