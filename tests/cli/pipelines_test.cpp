// cuprena-cli interrupted, cut off by its reader, or given the same file at
// both ends: nothing of a run is left behind, and no input is ever changed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string converted =
    "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\nFT\r\n100 200 900 200 40 9 0\r\nENDPCB\r\n";

// A design of about `bytes` bytes of tracks and arcs, written straight to disk.
void writeLargeDesign(const std::string& path, std::size_t bytes) {
    const std::string records =
        "FT\r\n100 200 900 200 20 1 0\r\nCA\r\n500 500 100 15 10 1\r\nFV\r\n300 300 50 28\r\n";
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) {
        block += records;
    }
    std::ofstream out(path, std::ios::binary);
    out << "PCB FILE 4\r\n";
    for (std::size_t written = 0; written < bytes; written += block.size()) {
        out << block;
    }
    out << "ENDPCB\r\n";
}

// The entries of a folder whose names contain `part`.
std::vector<std::string> entriesWith(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos) {
            names.push_back(entry.path().string());
        }
    }
    return names;
}

// Runs a shell command line with the program under test as "$CLI", the
// scratch folder as its working folder and its "tmp" as the temporary folder.
CliRun shell(const ScratchFolder& folder, const std::string& command) {
    return runProgram("/bin/bash", {"-c", command},
                      {std::string("CLI=") + cliPath(), "TMPDIR=" + folder.at("tmp")},
                      folder.path().string());
}

// cuprena-cli started in the background with every signal at its default
// action, whatever the test runner ignores, and standard input from `input`.
class BackgroundRun {
public:
    BackgroundRun(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                  int input) {
        const std::string tmp = folder.at("tmp");
        const std::string work = folder.path().string();
        std::vector<std::string> words{cliPath()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
                ::signal(signal, SIG_DFL);
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(input, 0);
            const int sink = ::open("/dev/null", O_WRONLY);
            ::dup2(sink, 1);
            ::dup2(sink, 2);
            if (::chdir(work.c_str()) != 0 || ::setenv("TMPDIR", tmp.c_str(), 1) != 0) {
                ::_exit(127);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~BackgroundRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool started() const { return pid_ > 0; }
    // Whether the run has ended already (its status is kept).
    bool ended() {
        if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
            ended_ = true;
        }
        return ended_;
    }
    void signal(int number) const { ::kill(pid_, number); }
    int wait() {
        if (!ended_) {
            ::waitpid(pid_, &status_, 0);
            ended_ = true;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// Waits until `found` holds while the run goes on; false when the run ended
// first or ten seconds passed.
template <typename Condition>
bool whileRunning(BackgroundRun& run, Condition found) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (found()) {
            return true;
        }
        if (run.ended()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// One design large enough that a conversion is still going when the test
// sees its first temporary file, made once for the suite.
class TerminationSignals : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        designs = new ScratchFolder;
        writeLargeDesign(designs->at("large.pcb"), std::size_t{64} << 20);
    }
    static void TearDownTestSuite() {
        delete designs;
        designs = nullptr;
    }
    void SetUp() override { fs::create_directory(folder.path() / "tmp"); }
    // Nothing of a run may stay in the temporary folder.
    void TearDown() override { EXPECT_EQ(entryCount(folder.path() / "tmp"), 0u); }

    void expectEndedBy(BackgroundRun& run, int signal) {
        const int status = run.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
    }

    static ScratchFolder* designs;
    ScratchFolder folder;
};

ScratchFolder* TerminationSignals::designs = nullptr;

TEST_P(TerminationSignals, DuringTheRunLeaveTheOldOutputAndNoTemporaryFile) {
    const std::string input = folder.at("large.pcb");
    fs::create_hard_link(designs->at("large.pcb"), input);
    const std::string output = folder.write("_arge.pcb", "old\r\n");
    const int devNull = ::open("/dev/null", O_RDONLY);
    BackgroundRun run(folder, {"large.pcb"}, devNull);
    ::close(devNull);
    ASSERT_TRUE(run.started());

    ASSERT_TRUE(whileRunning(run, [&] { return !entriesWith(folder.path(), ".tmp").empty(); }))
        << "the run ended before its temporary file was seen";
    run.signal(GetParam());

    expectEndedBy(run, GetParam());
    EXPECT_EQ(entriesWith(folder.path(), ".tmp"), std::vector<std::string>{});
    EXPECT_EQ(bytesOf(output), "old\r\n");
    EXPECT_EQ(entryCount(folder.path()), 3u);  // the input, the output and tmp
}

// Standard input that never ends holds the run while it spools: the spooled
// copy and its folder go with the signal.
TEST_P(TerminationSignals, WhileStandardInputIsSpooledLeaveNothingInTheTemporaryFolder) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    BackgroundRun run(folder, {"-"}, pipeEnds[0]);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(run.started());
    const std::string start = "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\n";
    ASSERT_EQ(::write(pipeEnds[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));

    const bool spooling = whileRunning(run, [&] {
        return !entriesWith(folder.path() / "tmp", "input.pcb").empty() &&
               fs::file_size(entriesWith(folder.path() / "tmp", "input.pcb").front()) > 0;
    });
    run.signal(GetParam());
    ::close(pipeEnds[1]);

    ASSERT_TRUE(spooling) << "standard input was never spooled";
    expectEndedBy(run, GetParam());
}

// The picture is written last, into its own temporary file.
TEST_P(TerminationSignals, WhileThePictureIsDrawnLeaveNoTemporaryPicture) {
    const std::string input = folder.at("large.pcb");
    fs::create_hard_link(designs->at("large.pcb"), input);
    const std::string picture = folder.write("planes.png", "old picture");
    const int devNull = ::open("/dev/null", O_RDONLY);
    BackgroundRun run(folder, {"--preview", "planes.png", "-o", "out.pcb", "large.pcb"}, devNull);
    ::close(devNull);
    ASSERT_TRUE(run.started());

    ASSERT_TRUE(whileRunning(run, [&] {
        return !entriesWith(folder.path(), "planes.png.").empty();
    })) << "the run ended before its temporary picture was seen";
    run.signal(GetParam());

    expectEndedBy(run, GetParam());
    EXPECT_EQ(entriesWith(folder.path(), ".tmp"), std::vector<std::string>{});
    EXPECT_EQ(bytesOf(picture), "old picture");
}

INSTANTIATE_TEST_SUITE_P(Each, TerminationSignals, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& signal) {
                             return std::string(::sigabbrev_np(signal.param));
                         });

class ClosedPipes : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder.path() / "tmp"); }
    void TearDown() override { EXPECT_EQ(entryCount(folder.path() / "tmp"), 0u); }

    ScratchFolder folder;
};

// A reader that stops early ends the run with status 1 and at most one line
// on standard error, not with SIGPIPE half-way through.
TEST_F(ClosedPipes, AReaderThatStopsEarlyEndsTheRunWithStatusOne) {
    writeLargeDesign(folder.at("large.pcb"), std::size_t{2} << 20);

    const CliRun run = shell(folder,
                             "\"$CLI\" - < large.pcb 2> err | head -c 10 > head.out; "
                             "echo ${PIPESTATUS[0]} > status");

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bytesOf(folder.at("status")), "1\n");
    EXPECT_EQ(bytesOf(folder.at("head.out")), "PCB FILE 4");
    const std::string err = bytesOf(folder.at("err"));
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Messages that nobody reads any more do not stop the conversion half-way.
TEST_F(ClosedPipes, WarningsIntoAClosedPipeLeaveNoTemporaryOutput) {
    std::string damaged = "PCB FILE 4\r\n";
    while (damaged.size() < 400'000) {
        damaged += "FT\r\n100 200\r\n";
    }
    damaged += "ENDPCB\r\n";
    folder.write("damaged.pcb", damaged);

    const CliRun run = shell(folder, "\"$CLI\" damaged.pcb 2>&1 | head -1 > /dev/null");

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(entriesWith(folder.path(), ".tmp"), std::vector<std::string>{});
    EXPECT_EQ(bytesOf(folder.at("_amaged.pcb")), damaged);
}

class StandardOutput : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder.path() / "tmp"); }
    void TearDown() override { EXPECT_EQ(entryCount(folder.path() / "tmp"), 0u); }

    ScratchFolder folder;
};

// The same file at both ends would have the design appended to itself.
TEST_F(StandardOutput, ThatIsTheInputIsRefusedAndTheInputKept) {
    folder.write("self.pcb", smallDesign);
    fs::create_hard_link(folder.at("self.pcb"), folder.at("link.pcb"));
    const char* commands[] = {
        "\"$CLI\" -o - self.pcb >> self.pcb",         "\"$CLI\" - < self.pcb >> self.pcb",
        "\"$CLI\" /dev/stdin < self.pcb >> self.pcb", "\"$CLI\" -o - link.pcb >> self.pcb",
        "\"$CLI\" -o - self.pcb 1<> self.pcb",
    };
    for (const char* command : commands) {
        const CliRun run = shell(folder, command);

        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, cliFileError("-", writingMessage(11))) << command;
        EXPECT_EQ(bytesOf(folder.at("self.pcb")), smallDesign) << command;
    }
    const CliRun other = shell(folder, "\"$CLI\" -o - self.pcb >> other.pcb");
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(bytesOf(folder.at("other.pcb")), converted);
}

// The names of standard input, and of any descriptor, are streams like "-":
// spooled, converted to standard output, and never given a "_" name in /dev
// or /proc.
TEST_F(StandardOutput, TheNamesOfDescriptorsAreStreamsLikeStandardInput) {
    folder.write("in.pcb", smallDesign);
    const char* commands[] = {
        "\"$CLI\" /dev/stdin < in.pcb > out.pcb",      "\"$CLI\" /dev/fd/0 < in.pcb > out.pcb",
        "\"$CLI\" /proc/self/fd/0 < in.pcb > out.pcb", "\"$CLI\" /dev/fd/3 3< in.pcb > out.pcb",
        "cat in.pcb | \"$CLI\" /dev/stdin > out.pcb",  "\"$CLI\" -o out.pcb /dev/stdin < in.pcb",
    };
    for (const char* command : commands) {
        fs::remove(folder.at("out.pcb"));

        const CliRun run = shell(folder, command);

        EXPECT_EQ(run.status, 0) << command << '\n' << run.err;
        EXPECT_EQ(bytesOf(folder.at("out.pcb")), converted) << command;
    }
    for (const char* made : {"/dev/_tdin", "/dev/fd/_", "/proc/self/fd/_"}) {
        EXPECT_FALSE(fs::exists(made)) << made;
        fs::remove(made);  // a failed run must not leave it behind for others
    }
    EXPECT_EQ(bytesOf(folder.at("in.pcb")), smallDesign);
}

// A FIFO as the design or the picture waits for its reader, as "cat > fifo"
// does, and gets everything.
TEST(FifoOutputs, WaitForTheirReader) {
    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);
    ASSERT_EQ(::mkfifo(folder.at("design.fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.at("picture.png").c_str(), 0600), 0);

    const CliRun run =
        shell(folder,
              "\"$CLI\" -o design.fifo --preview picture.png in.pcb 2> err &"
              " sleep 0.3; cat design.fifo > design.pcb; sleep 0.3; cat picture.png > planes.png;"
              " wait $!");

    EXPECT_EQ(run.status, 0) << bytesOf(folder.at("err"));
    EXPECT_EQ(bytesOf(folder.at("design.pcb")), converted);
    EXPECT_EQ(bytesOf(folder.at("planes.png")).substr(0, 4), "\x89PNG");
}

// Runs of the command line read a design together; the dialog's exclusive
// hold still keeps them out, and an output on the input is still refused.
TEST(SharedReaders, RunsReadTogetherButNotBesideAnExclusiveHolder) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", smallDesign);
    const int reader = ::open(input.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
    const CliRun beside = runCli({"-o", "a.pcb", "board.pcb"}, folder.path().string());
    const CliRun onItself = runCli({"-o", "board.pcb", "board.pcb"}, folder.path().string());
    ASSERT_EQ(::flock(reader, LOCK_EX | LOCK_NB), 0);
    const CliRun refused = runCli({"-o", "b.pcb", "board.pcb"}, folder.path().string());
    ::close(reader);

    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(bytesOf(folder.at("a.pcb")), converted);
    EXPECT_EQ(onItself.status, 1);
    EXPECT_NE(onItself.err.find(writingMessage(11)), std::string::npos) << onItself.err;
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(readingMessage(11)), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(folder.at("b.pcb")));
    EXPECT_EQ(bytesOf(input), smallDesign);
}

}  // namespace
