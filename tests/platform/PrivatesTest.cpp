// The find-file emulation and the path normaliser.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KPLPrivates.h"

namespace fs = std::filesystem;

namespace {

// A first call with a null buffer only returns the size needed, terminating zero included. The
// same size must then be enough to write the expression, while one byte less gives -1 and leaves
// the buffer's first byte as it was.
TEST(PreprocessFilename, TurnsPatternsIntoAnchoredExpressions)
{
    struct Case {
        const char *glob;
        const char *expression;
    };
    // A final "*." is not translated character by character: it becomes a class that excludes
    // dots, so it accepts only names without one.
    const Case cases[] = {
        {"a?b*.txt", "^a.b.*\\.txt$"},
        {"", "^$"},
        {"*.*", "^.*$"},
        {"*.", "^[^\\.]*$"},
        {"*", "^.*$"},
        {"READ.ME", "^READ\\.ME$"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.glob);
        const int needed = static_cast<int>(std::strlen(c.expression)) + 1;
        EXPECT_EQ(PreprocessFilename(c.glob, nullptr, 0), needed);
        char exact[64];
        std::memset(exact, '#', sizeof exact);
        EXPECT_EQ(PreprocessFilename(c.glob, exact, static_cast<std::size_t>(needed)), needed);
        EXPECT_STREQ(exact, c.expression);
        char small[64];
        std::memset(small, '#', sizeof small);
        EXPECT_EQ(PreprocessFilename(c.glob, small, static_cast<std::size_t>(needed - 1)), -1);
        EXPECT_EQ(small[0], '#');
    }
    // The expression "^a.b.*\\.txt$" has 12 characters once the C escape is read as a single
    // backslash, and the terminating zero makes 13.
    EXPECT_EQ(PreprocessFilename("a?b*.txt", nullptr, 0), 13);
}

TEST(FullPath, NormalisesAbsoluteAndRelativePaths)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    struct Case {
        const char *rel;
        std::string expected;
    };
    // A trailing slash survives, but a trailing "/." is dropped together with its slash. Relative
    // input is joined to the working directory before ".." is resolved, so "x/../y" ends directly
    // under it and an empty string gives the directory plus a slash.
    const Case cases[] = {
        {"/a/b/../c/./d//e", "/a/c/d/e"},
        {"/a/b/", "/a/b/"},
        {"/a/./b/.", "/a/b"},
        {"/a/..", "/"},
        {"/../a", "/a"},            // no climbing above the root
        {"//", "/"},
        {"x/../y", here + "/y"},
        {"", here + "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rel);
        char out[300];
        EXPECT_EQ(_fullpath(out, c.rel, sizeof out), out);
        EXPECT_EQ(std::string(out), c.expected);
        // With a null buffer the function allocates the result itself, and the size of 0 does not
        // count as a limit. The caller owns the memory and releases it with free.
        char *allocated = _fullpath(nullptr, c.rel, 0);
        ASSERT_NE(allocated, nullptr);
        EXPECT_EQ(std::string(allocated), c.expected);
        std::free(allocated);
    }
}

TEST(FullPath, ResultsThatDoNotFitGiveNull)
{
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(_fullpath(out, "/abcdefg", sizeof out), nullptr); // needs 9 bytes
    EXPECT_EQ(out[0], '#');
    // The limit applies to the normalised path, not to the input: these 14 characters shrink to 7,
    // which with the terminating zero exactly fill the 8 bytes.
    EXPECT_EQ(_fullpath(out, "/abc/../abcdef", sizeof out), out);
    EXPECT_STREQ(out, "/abcdef");
    // An allocated result is limited too, as this path of 301 characters is refused.
    const std::string longer = "/" + std::string(300, 'p');
    EXPECT_EQ(_fullpath(nullptr, longer.c_str(), 0), nullptr);
    EXPECT_EQ(_fullpath(out, nullptr, sizeof out), nullptr);
}

// Gives each test its own temporary directory with known entries, removed again afterwards, so
// that the expected matches can be listed in full.
class FindFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a string literal.
        char name[] = "/tmp/tavfindXXXXXX";
        dir = mkdtemp(name);
        for (const char *file : {"Alpha.txt", "beta.TXT", "gamma.dat", ".hidden.txt", "README", "a1b.txt"})
            std::ofstream(dir + "/" + file) << "x";
        // A directory whose name looks like a text file shows that matching goes by name alone and
        // that only the attribute tells the two apart.
        fs::create_directory(dir + "/notes.txt");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every match of the pattern: name -> attribute word.
    std::map<std::string, uint32_t> Search(const std::string &pattern)
    {
        std::map<std::string, uint32_t> found;
        _WIN32_FIND_DATA data;
        void *handle = FindFirstFile(pattern.c_str(), &data);
        if (!handle)
            return found;
        // The first match arrives with the handle, so it is recorded before FindNextFile is asked
        // for another. An empty map can therefore only come from a null handle, which is what
        // "*.wav" must produce.
        do {
            found[data.name] = data.attributes;
            struct stat st;
            EXPECT_EQ(stat((dir + "/" + data.name).c_str(), &st), 0);
            EXPECT_EQ(data.lastAccessTime[0], static_cast<uint32_t>(st.st_atime));
            EXPECT_EQ(data.lastChangeTime[0], static_cast<uint32_t>(st.st_ctime));
        } while (FindNextFile(handle, &data));
        EXPECT_EQ(FindClose(handle), 1);
        return found;
    }

    std::string dir;
};

TEST_F(FindFile, MatchesCaseBlindAndSkipsDotNames)
{
    using Found = std::map<std::string, uint32_t>;
    struct Case {
        std::string pattern;
        Found expected;
    };
    const Case cases[] = {
        {"*.txt", Found{{"Alpha.txt", 128}, {"beta.TXT", 128}, {"a1b.txt", 128}, {"notes.txt", 16}}},
        {"*.", Found{{"README", 128}}},
        {"a?b.*", Found{{"a1b.txt", 128}}},
        // "*.*" means every name, dotted or not
        {"*.*", Found{{"Alpha.txt", 128}, {"beta.TXT", 128}, {"a1b.txt", 128}, {"notes.txt", 16},
                      {"gamma.dat", 128}, {"README", 128}}},
        {"*.wav", Found{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Search(dir + "/" + c.pattern), c.expected);
    }
}

TEST_F(FindFile, SearchesThatCannotStartGiveNull)
{
    _WIN32_FIND_DATA data;
    EXPECT_EQ(FindFirstFile((dir + "/missing/*.txt").c_str(), &data), nullptr);
    EXPECT_EQ(FindFirstFile((dir + "/[*.txt").c_str(), &data), nullptr); // does not compile
    EXPECT_EQ(FindFirstFile(("/" + std::string(300, 'd') + "/*").c_str(), &data), nullptr);
    EXPECT_EQ(FindFirstFile(nullptr, &data), nullptr);
    EXPECT_EQ(FindClose(nullptr), 0);
}

// A pattern without a directory part searches the working directory.
TEST_F(FindFile, NoDirectoryPartMeansTheWorkingDirectory)
{
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    _WIN32_FIND_DATA data;
    void *handle = FindFirstFile("*.dat", &data);
    // The old directory is restored before the assertion, because a failing ASSERT leaves the test
    // at once and would strand later tests in a directory that TearDown deletes.
    fs::current_path(old);
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(data.name, "gamma.dat");
    EXPECT_EQ(FindNextFile(handle, &data), 0);
    FindClose(handle);
}

} // namespace
