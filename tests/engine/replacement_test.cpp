// Writing a design never changes the file in place: the new version is put in
// place whole when it is closed, or the path keeps what it held.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/stdio_file.h"
#include "support/open_probe.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The temporary files left in the folder.
std::vector<std::string> leftovers(const ScratchFolder& folder) {
    // Keeps only the names that carry the temporary-copy marker, so an empty result means no
    // temporary copy outlived the write; the folder's other files never count.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".cuprena-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file
// type, so a plain 0640 compares equal; a failed stat goes through EXPECT_EQ because ASSERT cannot
// return from a function that returns a value.
unsigned permissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(Replacement, ThePathKeepsTheOldFileUntilCloseThenHoldsTheNewOneWhole) {
    ScratchFolder folder;
    const std::string path = folder.write("_oard.pcb", "old\r\n");
    CStdioFile file;
    file.open(path, CStdioFile::Mode::write);
    EXPECT_TRUE(file.replacesWhole());
    // More than a block: most of it is written out before close().
    const std::string design = "PCB FILE 4\n" + std::string(3 * CStdioFile::blockSize, 'x') + "\n";
    file.writeText(design);

    // Three blocks have already been written, yet the path still holds the old bytes: they went
    // into the temporary copy beside it.
    EXPECT_EQ(bytesOf(path), "old\r\n");
    const auto temporary = leftovers(folder);
    ASSERT_EQ(temporary.size(), 1u);
    // Exactly one temporary copy exists, named after the target and kept in the same folder.
    EXPECT_TRUE(temporary[0].starts_with("_oard.pcb.cuprena-")) << temporary[0];
    EXPECT_TRUE(temporary[0].ends_with(".tmp")) << temporary[0];

    file.close();
    // The design's LFs reach the disk as CR LF, so the file is compared with crlf(design), and the
    // temporary name has gone.
    EXPECT_EQ(bytesOf(path), crlf(design));
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
}

// The first block drops the copy of an existing file through abandon(); the second leaves a fresh
// path unclosed and lets the destructor end it, so new.pcb must never appear.
TEST(Replacement, AbandonedOrDestroyedUnclosedLeavesThePathAsItWas) {
    ScratchFolder folder;
    const std::string existing = folder.write("existing.pcb", "old\r\n");
    const std::string fresh = folder.at("new.pcb");
    {
        CStdioFile file;
        file.open(existing, CStdioFile::Mode::write);
        file.writeText(std::string(3 * CStdioFile::blockSize, 'x'));
        file.abandon();
        EXPECT_FALSE(file.isOpen());
    }
    {
        CStdioFile file;
        file.open(fresh, CStdioFile::Mode::write);
        file.writeText("new\n");
    }
    EXPECT_EQ(bytesOf(existing), "old\r\n");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
}

TEST(Replacement, AFullDiskLeavesThePathAsItWasAndNoTemporaryFile) {
    ScratchFolder folder;
    const std::string path = folder.write("out.pcb", "old\r\n");
    CStdioFile file;
    file.open(path, CStdioFile::Mode::write);
    // Stays none when nothing throws, so the check below also fails if the write unexpectedly
    // succeeds.
    int cause = CFileException::none;
    {
        const FileSizeLimit limit(1000);
        try {
            // Two blocks exceed the 1000-byte limit, so the failure can come from writeText or
            // from close(); both land in the same catch.
            file.writeText(std::string(2 * CStdioFile::blockSize, 'x'));
            file.close();
        } catch (const CFileException& e) {
            cause = e.cause();
            EXPECT_EQ(e.fileName(), path);
        }
    }
    // Runs after the limit's scope ends; the folder must then hold no temporary copy and the old
    // bytes.
    file.abandon();
    EXPECT_EQ(cause, CFileException::diskFull);
    EXPECT_EQ(bytesOf(path), "old\r\n");
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
}

TEST(Replacement, KeepsTheOldPermissionBitsAndGivesANewFileTheUmasksDefault) {
    ScratchFolder folder;
    const std::string existing = folder.write("existing.pcb", "old\r\n");
    fs::permissions(existing,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // With umask 027 a new file gets 0640; the old mask is put back after the loop so later tests
    // see it unchanged.
    const mode_t oldMask = ::umask(027);
    for (const std::string& path : {existing, folder.at("new.pcb")}) {
        CStdioFile file;
        file.open(path, CStdioFile::Mode::write);
        file.writeText("new\n");
        file.close();
    }
    ::umask(oldMask);
    // The existing file was set to owner read and write plus group read, 0640, and the replacement
    // carries those bits over.
    EXPECT_EQ(permissionsOf(existing), 0640u);
    EXPECT_EQ(permissionsOf(folder.at("new.pcb")), 0640u);  // 0666 less 027
    EXPECT_EQ(bytesOf(existing), "new\r\n");
}

// The link stays a link; the file it names gets the new design, also when
// it does not exist yet.
TEST(Replacement, ThroughSymbolicLinksOntoTheFileTheyName) {
    ScratchFolder folder;
    fs::create_directory(folder.path() / "boards");
    const std::string real = folder.write("boards/real.pcb", "old\r\n");
    // Link targets are relative to the links' folder: chain.pcb names link.pcb, which names
    // boards/real.pcb, and dangling.pcb names a file that does not exist yet.
    fs::create_symlink("boards/real.pcb", folder.path() / "link.pcb");
    fs::create_symlink("link.pcb", folder.path() / "chain.pcb");
    fs::create_symlink("boards/later.pcb", folder.path() / "dangling.pcb");

    for (const char* name : {"chain.pcb", "dangling.pcb"}) {
        CStdioFile file;
        file.open(folder.at(name), CStdioFile::Mode::write);
        file.writeText("new\n");
        file.close();
    }
    EXPECT_TRUE(fs::is_symlink(folder.path() / "chain.pcb"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling.pcb"));
    // The write through the two-step chain reached the real file, and the write through the
    // dangling link created the file it names.
    EXPECT_EQ(bytesOf(real), "new\r\n");
    EXPECT_EQ(bytesOf(folder.at("boards/later.pcb")), "new\r\n");
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{});

    // A link naming itself never resolves, so opening it for writing is refused as a bad path.
    fs::create_symlink("loop.pcb", folder.path() / "loop.pcb");
    EXPECT_EQ(causeOfOpen(folder.at("loop.pcb"), CStdioFile::Mode::write), CFileException::badPath);
}

// Pipes and devices: never waited for, refused where a design file is due,
// written directly where a stream is allowed.
TEST(NotRegularFiles, AreRefusedAtOnceOrWrittenAsStreams) {
    ScratchFolder folder;
    const std::string fifo = folder.at("f.pcb");
    // A FIFO with no writer or reader: a plain open of it would wait, so getting invalidFile back
    // at all shows it is refused without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(causeOfOpen(fifo, CStdioFile::Mode::read), CFileException::invalidFile);
    EXPECT_EQ(causeOfOpen("/dev/null", CStdioFile::Mode::read), CFileException::invalidFile);
    EXPECT_EQ(causeOfOpen(fifo, CStdioFile::Mode::write), CFileException::invalidFile);
    EXPECT_EQ(causeOfOpen("/dev/null", CStdioFile::Mode::write), CFileException::invalidFile);

    CStdioFile stream;
    // writeStream writes /dev/null directly with no temporary copy, which replacesWhole() reports
    // as false.
    stream.open("/dev/null", CStdioFile::Mode::writeStream);
    EXPECT_FALSE(stream.replacesWhole());
    stream.writeText("PCB FILE 4\n");
    EXPECT_NO_THROW(stream.close());
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
}

TEST(Identity, ChangesWhenTheFileIsReplacedOrWrittenInPlace) {
    ScratchFolder folder;
    const std::string path = folder.write("in.pcb", "PCB FILE 4\r\n");
    CStdioFile file;
    file.open(path, CStdioFile::Mode::read);
    EXPECT_TRUE(stillNames(path.c_str(), file.identity()));

    // An editor's save: a new file renamed over the old one, same bytes.
    folder.write("saved.pcb", "PCB FILE 4\r\n");
    fs::rename(folder.at("saved.pcb"), path);
    EXPECT_FALSE(stillNames(path.c_str(), file.identity()));

    // Reopening takes the identity of the renamed-in file, so the next check starts from a match.
    file.open(path, CStdioFile::Mode::read);
    ASSERT_TRUE(stillNames(path.c_str(), file.identity()));
    // In place, same size: only the times tell. They come from a clock that
    // ticks every few milliseconds, so let it tick first.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    folder.write("in.pcb", "PCB FILE 5\r\n");
    EXPECT_FALSE(stillNames(path.c_str(), file.identity()));

    fs::remove(path);
    // Once the path names nothing, no identity matches it.
    EXPECT_FALSE(stillNames(path.c_str(), file.identity()));
}

}  // namespace
