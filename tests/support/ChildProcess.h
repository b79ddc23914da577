#pragma once
// Runs code or a program in a child process and collects its exit status
// and its standard output and error, so that code which exits or keeps
// file-local state can be tested without touching the test process.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct ChildResult {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string &path, const std::string &text, bool executable = false)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (executable)
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace child_detail {
inline ChildResult Run(const std::function<void()> &inChild)
{
    TempDir io;
    std::string outPath = io / "out", errPath = io / "err";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(out);
        close(err);
        inChild();
        _exit(127);
    }
    ChildResult result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}
} // namespace child_detail

// Runs body in a forked child; the child ends with body's result unless the
// body exits by itself.
inline ChildResult RunInChild(const std::function<int()> &body)
{
    return child_detail::Run([&] {
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    });
}

// Runs a program with exactly the given environment ("NAME=value" items).
inline ChildResult RunProgram(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    return child_detail::Run([&] {
        std::vector<char *> argv, envp;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string &e : env)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        std::perror("execve");
    });
}

// How a start with these arguments should end: its status, all it printed,
// and a part of what it wrote as errors ("" for anything).
struct Ending {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string errPart;
};

// Checks a child's result against the ending; `shown` names the case.
inline void ExpectEnding(const ChildResult &r, const Ending &c, const std::string &shown)
{
    EXPECT_EQ(r.exitCode, c.status) << shown << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << shown;
    EXPECT_NE(r.err.find(c.errPart), std::string::npos) << shown << ": " << r.err;
}
