// SaveFile, the one way designs and pictures are written: the checks before
// the first byte, the stream rules, and the end of a file either whole or not
// at all. Replacing a design through CStdioFile is in replacement_test.cpp.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

#include "platform/file_exception.h"
#include "platform/save_file.h"
#include "platform/stdio_file.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

int causeOfSave(const std::string& path, SaveFile::Kind kind) {
    SaveFile file;
    try {
        file.open(path, kind);
    } catch (const CFileException& e) {
        return e.cause();
    }
    return CFileException::none;
}

TEST(SaveFile, CommitPutsAllOfItInPlaceAndCancelLeavesThePathAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.write("planes.png", "old");
    ::chmod(path.c_str(), 0640);

    {
        SaveFile dropped;
        dropped.open(path, SaveFile::Kind::anyFile);
        dropped.write("dropped", 7);
    }
    EXPECT_EQ(bytesOf(path), "old");
    EXPECT_EQ(entryCount(folder.path()), 1u);

    SaveFile file;
    file.open(path, SaveFile::Kind::anyFile);
    EXPECT_TRUE(file.replacesWhole());
    file.write("new picture", 11);
    EXPECT_EQ(bytesOf(path), "old");
    file.commit();

    EXPECT_EQ(bytesOf(path), "new picture");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

// Whoever holds the file, a picture is refused as a design is.
TEST(SaveFile, AFileHeldByAnotherIsRefusedWithCause11AndKept) {
    ScratchFolder folder;
    const std::string path = folder.write("held", "old");
    for (const auto sharing : {CStdioFile::Sharing::exclusive, CStdioFile::Sharing::readers}) {
        CStdioFile reader;
        reader.open(path, CStdioFile::Mode::read, sharing);
        EXPECT_EQ(causeOfSave(path, SaveFile::Kind::anyFile), CFileException::sharingViolation);
    }
    SaveFile writer;
    writer.open(path, SaveFile::Kind::regularFile);
    EXPECT_EQ(causeOfSave(path, SaveFile::Kind::anyFile), CFileException::sharingViolation);
    writer.cancel();

    EXPECT_EQ(causeOfSave(path, SaveFile::Kind::anyFile), CFileException::none);
    EXPECT_EQ(bytesOf(path), "old");
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

TEST(SaveFile, ADeviceIsAStreamWhereStreamsAreAllowedAndRefusedElsewhere) {
    EXPECT_EQ(causeOfSave("/dev/null", SaveFile::Kind::regularFile), CFileException::invalidFile);

    SaveFile file;
    file.open("/dev/null", SaveFile::Kind::anyFile);
    EXPECT_FALSE(file.replacesWhole());
    file.write("abc", 3);
    file.commit();
    EXPECT_FALSE(file.isOpen());
}

// Opening a FIFO waits for its reader, as any writer does, rather than
// failing because the reader is not there yet.
TEST(SaveFile, AFifoWaitsForItsReaderAndGetsEverything) {
    ScratchFolder folder;
    const std::string fifo = folder.at("picture.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    auto writer = std::async(std::launch::async, [&] {
        SaveFile file;
        file.open(fifo, SaveFile::Kind::anyFile);
        file.write("through", 7);
        file.commit();
    });
    ASSERT_EQ(writer.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    const std::string got = bytesOf(fifo);
    writer.get();

    EXPECT_EQ(got, "through");
}

// ENXIO says that nothing is behind the name (a socket, a device without
// its driver): no fault of the hardware.
TEST(SaveFile, ASocketIsNoHardwareError) {
    ScratchFolder folder;
    const std::string path = folder.at("socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    SaveFile file;
    try {
        file.open(path, SaveFile::Kind::anyFile);
        ADD_FAILURE() << "opened a socket for writing";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.osError(), ENXIO);
        EXPECT_EQ(e.cause(), CFileException::genericException);
    }
    ::close(listener);
}

}  // namespace
