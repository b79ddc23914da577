// Files the data or the player names are read only when they are regular
// files of a bounded size: a FIFO, a device, a directory or a huge file is
// refused at once, before anything is read, by every reader of the data.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "KPLPixels.h"
#include "KPLRegularFile.h"
#include "KPLResourceDB.h"
#include "KPLXpm.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Works in a directory of its own that is made before the test body and removed after it. The
// helpers create one entry each and return its path as a string, ready for the functions under
// test. Removing the tree deletes the links themselves and not what they point to, so a link to
// /dev/zero may stand in it.
class RegularFile : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(root_); }

    // A file of `bytes` at `name`, made sparse up to `size` when that is larger.
    std::string Regular(const std::string &name, const std::string &bytes, uintmax_t size = 0)
    {
        const fs::path path = root_ / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the resize below extends it with zeros.
        std::ofstream(path, std::ios::binary) << bytes;
        if (size > bytes.size())
            fs::resize_file(path, size);
        return path.string();
    }
    std::string Fifo(const std::string &name)
    {
        const fs::path path = root_ / name;
        mkfifo(path.c_str(), 0600);
        return path.string();
    }
    std::string Directory(const std::string &name)
    {
        fs::create_directories(root_ / name);
        return (root_ / name).string();
    }
    std::string LinkTo(const std::string &name, const std::string &target)
    {
        fs::create_symlink(target, root_ / name);
        return (root_ / name).string();
    }

    // A second way of reading the file, independent of the code under test, which supplies the
    // expected bytes.
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The process id keeps test programs that run at the same time out of each other's directory.
    const fs::path root_ = [] {
        const fs::path root = fs::temp_directory_path() / ("tav-regular-" + std::to_string(getpid()));
        fs::create_directories(root);
        return root;
    }();
};

TEST_F(RegularFile, TakesOnlyRegularFilesOfTheirSize)
{
    constexpr uint64_t kLimit = 1000;
    struct Case {
        const char *what;
        std::string path;
        KPLFileCheck check;
    };
    // Building the table also creates the files. The size of the sparse file is shifted as
    // uintmax_t, because 2 << 30 does not fit a 32-bit int.
    const Case cases[] = {
        {"a small file", Regular("small", "some bytes"), KPLFileCheck::kOk},
        {"a file of exactly the limit", Regular("limit", std::string(kLimit, 'x')), KPLFileCheck::kOk},
        {"an empty file", Regular("empty", ""), KPLFileCheck::kOk},
        {"a link to a file", LinkTo("link", root_ / "small"), KPLFileCheck::kOk},
        {"one byte past the limit", Regular("over", std::string(kLimit + 1, 'x')), KPLFileCheck::kTooLarge},
        {"a sparse file of 2 GB", Regular("sparse", "x", uintmax_t{2} << 30), KPLFileCheck::kTooLarge},
        {"a FIFO without a writer", Fifo("fifo"), KPLFileCheck::kNotAFile},
        {"a directory", Directory("dir.mid"), KPLFileCheck::kNotAFile},
        {"/dev/zero", "/dev/zero", KPLFileCheck::kNotAFile},
        {"a link to /dev/zero", LinkTo("zero", "/dev/zero"), KPLFileCheck::kNotAFile},
        {"a missing file", (root_ / "missing").string(), KPLFileCheck::kCannotOpen},
    };
    for (const Case &c : cases) {
        // The old content shows both outcomes: a refused read must not touch it, and a successful
        // read must replace it, with nothing at all for the empty file.
        std::string bytes = "left alone";
        EXPECT_EQ(KPLReadRegularFile(c.path.c_str(), kLimit, &bytes), c.check) << c.what;
        EXPECT_EQ(bytes, c.check == KPLFileCheck::kOk ? Contents(c.path) : "left alone") << c.what;

        // Starts as kOk, so a refusal passes only if the function writes its reason here.
        KPLFileCheck why = KPLFileCheck::kOk;
        uint64_t size = 0;
        const KPLFilePtr file = KPLOpenRegularFile(c.path.c_str(), kLimit, &why, &size);
        EXPECT_EQ(why, c.check) << c.what;
        EXPECT_EQ(file != nullptr, c.check == KPLFileCheck::kOk) << c.what;
        if (file) {
            // file_size follows links, so the link is compared with the 10 bytes of its target.
            EXPECT_EQ(size, fs::file_size(c.path)) << c.what;
        }
    }
}

TEST_F(RegularFile, EveryReaderOfTheDataRefusesWhatIsNoFileAtOnce)
{
    // The huge file starts with an XPM2 line and is extended to 1610612736 bytes, so its first
    // bytes alone give a picture reader no cause to refuse it.
    const std::string kinds[] = {Fifo("fifo"), LinkTo("zero", "/dev/zero"), Directory("dir"),
                                 Regular("huge", "! XPM2\n", uintmax_t{1536} << 20)};
    struct Reader {
        const char *what;
        std::function<bool(const std::string &)> reads;
    };
    const Reader readers[] = {
        {"a picture", [](const std::string &path) {
             std::shared_ptr<KPLPixels> pixels;
             return KPLReadXpm(path.c_str(), &pixels, nullptr);
         }},
        {"the texts", [](const std::string &path) {
             // The capture keeps what InitializeDB prints out of the test output. CloseDB follows
             // a failed load as well, so each path starts from a closed database.
             testing::internal::CaptureStdout();
             const bool read = InitializeDB(path.c_str());
             testing::internal::GetCapturedStdout();
             CloseDB();
             return read;
         }},
    };
    for (const Reader &reader : readers)
        for (const std::string &path : kinds) {
            const auto start = Clock::now();
            EXPECT_FALSE(reader.reads(path)) << reader.what << ": " << path;
            // The result alone would not show a reader that refuses only after working through the
            // data, hence the time limit.
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << reader.what << ": " << path;
        }
}

} // namespace
