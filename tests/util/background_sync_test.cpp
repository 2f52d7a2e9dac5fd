/*
 * Drives a background flusher over a file descriptor and checks what its final call reports. Data
 * is written to the descriptor by the test itself, with a flush requested after each block. Finish
 * then gives 0 or the errno of a failed flush, and gives the same answer when called again.
 */
#include "util/background_sync.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace wexo {
namespace {

TEST(BackgroundSync, FlushesAsItIsWrittenAndLeavesTheDataAsItWas) {
    const auto path = std::filesystem::temp_directory_path() / "wexo_background_sync.bin";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::string written;
    {
        BackgroundSync sync(fd);
        for (int block = 0; block < 50; ++block) {
            // Blocks differ by letter, so a lost or misplaced one shows when the file is read
            // back.
            const std::string data(4096, static_cast<char>('a' + block % 26));
            ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
            written += data;
            sync.Request();
        }
        EXPECT_EQ(sync.Finish(), 0);
        EXPECT_EQ(sync.Finish(), 0);
    }
    ::close(fd);
    std::ifstream in(path, std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, written);
    std::filesystem::remove(path);
}

// A flush that failed may not fail again at the end: its error is the one Finish reports.
TEST(BackgroundSync, AFailedFlushIsReportedByFinish) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    BackgroundSync sync(pipe_ends[1]);  // a pipe cannot be flushed to a disk
    sync.Request();
    EXPECT_EQ(sync.Finish(), EINVAL);
    EXPECT_EQ(sync.Finish(), EINVAL);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

TEST(BackgroundSync, WithoutARequestThereIsNothingToReport) {
    // No flush of descriptor -1 could succeed, so a 0 from Finish shows that none was reported.
    BackgroundSync sync(-1);
    EXPECT_EQ(sync.Finish(), 0);
}

}  // namespace
}  // namespace wexo
