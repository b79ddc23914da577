#pragma once
// The help the game prints for -h, with its own options registered.
#include <string>

inline std::string GameUsage(const std::string &program)
{
    return "Usage: " + program + " [options]\n"
           "\t[-h | --help]\t\tDisplay this help message\n"
           "\t[-v | --version]\tDisplay the game version\n"
           "\t[-s | --nosound]\tDo not access the soundcard\n"
           "\t[-c | --nocdrom]\tDo not access the CD-ROM\n"
           "\t[-d | --deleteprefs]\tDelete the preferences file upon startup\n"
           "\n";
}
