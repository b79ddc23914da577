#pragma once
// Stored-record fixtures: a record image written as the bytes that differ
// from zero, one field per line.
//
//   size 5960                  the record's length; every byte not listed is 0
//   64: 00 1a                  hexadecimal bytes from a decimal offset
//   0: "Klondike"              characters (no terminating zero is added)
//   27464: ff*196              a byte repeated
//   # ...                      a comment (also after the bytes)
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<uint8_t> LoadRecordFixture(const std::string &name)
{
    const std::string path = std::string(TAV_FIXTURE_DIR) + "/records/" + name;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("no fixture " + path);
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        if (const size_t hash = line.find('#'); hash != std::string::npos && line.find('"') > hash)
            line.erase(hash);
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first))
            continue;
        if (first == "size") {
            size_t size = 0;
            fields >> size;
            bytes.assign(size, 0);
            continue;
        }
        size_t at = std::stoul(first.substr(0, first.find(':')));
        std::string rest;
        std::getline(fields, rest);
        for (size_t i = 0; i < rest.size();) {
            const char c = rest[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '"') {
                const size_t end = rest.find('"', i + 1);
                for (size_t k = i + 1; k < end; ++k)
                    bytes.at(at++) = static_cast<uint8_t>(rest[k]);
                i = end + 1;
            } else if (c == '#') {
                break;
            } else {
                size_t used = 0;
                const auto value = static_cast<uint8_t>(std::stoul(rest.substr(i, 2), &used, 16));
                i += used;
                size_t repeat = 1;
                if (i < rest.size() && rest[i] == '*') {
                    size_t digits = 0;
                    repeat = std::stoul(rest.substr(i + 1), &digits);
                    i += 1 + digits;
                }
                for (size_t k = 0; k < repeat; ++k)
                    bytes.at(at++) = value;
            }
        }
    }
    return bytes;
}
