#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>

#include "KPLByteOrder.h"

// One walk over a record's fields serves both directions: a record's codec
// lists its fields once in a template, run with a writer or a reader. Each
// knows its position, so the codec can state the offsets it expects.

class TAVFieldWriter {
public:
    explicit TAVFieldWriter(std::span<uint8_t> out) : out_(out) { std::memset(out.data(), 0, out.size()); }

    void U8(const uint8_t &v) { out_[at_++] = v; }
    void S16(const int16_t &v) { PutBE16(Next(2), static_cast<uint16_t>(v)); }
    void U16(const uint16_t &v) { PutBE16(Next(2), v); }
    void S32(const int32_t &v) { PutBE32(Next(4), static_cast<uint32_t>(v)); }
    void U32(const uint32_t &v) { PutBE32(Next(4), v); }
    template <size_t N>
    void Chars(const std::array<char, N> &v) { std::memcpy(Next(N), v.data(), N); }
    template <size_t N>
    void Bytes(const std::array<uint8_t, N> &v) { std::memcpy(Next(N), v.data(), N); }
    void Skip(size_t n) { Next(n); } // written as zeros
    size_t At() const { return at_; }

private:
    uint8_t *Next(size_t n)
    {
        uint8_t *p = out_.data() + at_;
        at_ += n;
        return p;
    }
    std::span<uint8_t> out_;
    size_t at_ = 0;
};

class TAVFieldReader {
public:
    explicit TAVFieldReader(std::span<const uint8_t> in) : in_(in) {}

    void U8(uint8_t &v) { v = in_[at_++]; }
    void S16(int16_t &v) { v = static_cast<int16_t>(GetBE16(Next(2))); }
    void U16(uint16_t &v) { v = GetBE16(Next(2)); }
    void S32(int32_t &v) { v = static_cast<int32_t>(GetBE32(Next(4))); }
    void U32(uint32_t &v) { v = GetBE32(Next(4)); }
    template <size_t N>
    void Chars(std::array<char, N> &v) { std::memcpy(v.data(), Next(N), N); }
    template <size_t N>
    void Bytes(std::array<uint8_t, N> &v) { std::memcpy(v.data(), Next(N), N); }
    void Skip(size_t n) { Next(n); } // ignored
    size_t At() const { return at_; }

private:
    const uint8_t *Next(size_t n)
    {
        const uint8_t *p = in_.data() + at_;
        at_ += n;
        return p;
    }
    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// A record's bytes from its field walk `fields(io, record)`.
template <typename R, typename Fields>
void EncodeRecord(const R &record, std::span<uint8_t> out, Fields fields)
{
    TAVFieldWriter io(out);
    fields(io, record);
}

// The record read back by the same walk; false, with the record untouched,
// when `in` is not `size` bytes long.
template <typename R, typename Fields>
bool DecodeRecord(R &record, std::span<const uint8_t> in, size_t size, Fields fields)
{
    if (in.size() != size)
        return false;
    TAVFieldReader io(in);
    fields(io, record);
    return true;
}

// Cuts a text field read from a file to its last byte, so it is terminated.
template <size_t N>
void TerminateText(std::array<char, N> &field)
{
    field[N - 1] = 0;
}
