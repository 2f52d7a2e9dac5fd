// Naming finished files on a real folder: a claimed name is never one another file had, a
// replaced file keeps its mode, and the temporary name fits beside the longest legal name.
#include "util/file_claim.hpp"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace wexo {
namespace {

namespace fs = std::filesystem;

class FileClaim : public ::testing::Test {
  protected:
    FileClaim()
        : folder(fs::temp_directory_path() /
                 ("wexo-claim-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FileClaim() override { fs::remove_all(folder); }

    // A complete temporary file beside target holding text; its path.
    std::string Temporary(const fs::path& target, const std::string& text) {
        std::string temporary;
        std::FILE* file = CreateTemporaryBeside(target.string(), temporary);
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return {};
        std::fputs(text.c_str(), file);
        std::fclose(file);
        return temporary;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
};

TEST_F(FileClaim, AFreeNameIsClaimedAndATakenOneIsLeftAlone) {
    const fs::path target = folder / "cb151201.rem";
    std::error_code ec;
    const std::string first = Temporary(target, "first");
    ASSERT_TRUE(ClaimFileName(first, target.string(), ec)) << ec.message();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(Read(target), "first");

    // Taken by a file, a folder or a link that leads nowhere: each keeps the name.
    fs::create_directory(folder / "folder.rem");
    fs::create_symlink(folder / "nowhere", folder / "link.rem");
    for (const fs::path& taken : {target, folder / "folder.rem", folder / "link.rem"}) {
        SCOPED_TRACE(taken.string());
        const std::string second = Temporary(taken, "second");
        EXPECT_FALSE(ClaimFileName(second, taken.string(), ec));
        EXPECT_FALSE(ec) << ec.message();
        EXPECT_EQ(Read(second), "second");
        fs::remove(second);
    }
    EXPECT_EQ(Read(target), "first");
    EXPECT_TRUE(fs::is_directory(folder / "folder.rem"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.rem"));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST_F(FileClaim, AReplacedFileKeepsItsMode) {
    const fs::path target = folder / "out.rem";
    std::ofstream(target) << "older";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::error_code ec;
    ASSERT_TRUE(ReplaceFile(Temporary(target, "newer"), target.string(), ec)) << ec.message();
    EXPECT_EQ(Read(target), "newer");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(SyncFolderOf(target.string(), ec)) << ec.message();
}

// A name of NAME_MAX bytes: the temporary name beside it is short whatever the target's length.
TEST_F(FileClaim, TheLongestLegalNameWorks) {
    const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    ASSERT_GE(name_max, 255);
    const fs::path target = folder / (std::string(255 - 4, 'n') + ".rem");
    const std::string temporary = Temporary(target, "long");
    EXPECT_EQ(fs::path(temporary).parent_path(), folder);
    EXPECT_LT(fs::path(temporary).filename().string().size(), 32u);
    std::error_code ec;
    ASSERT_TRUE(ClaimFileName(temporary, target.string(), ec)) << ec.message();
    EXPECT_EQ(Read(target), "long");
}

}  // namespace
}  // namespace wexo
