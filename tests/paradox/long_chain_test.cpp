// A table far longer than the fixtures, its chain shuffled through the file: records come in
// chain order across thousands of blocks, block numbers beyond one byte included.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <numeric>
#include <random>

#include "fixture_files.hpp"
#include "paradox/table.hpp"

namespace wexo::paradox {
namespace {

void PutLe16(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

TEST(LongChain, RecordsComeInChainOrderAcrossThousandsOfBlocks) {
    // FILMS.DB: header 305 bytes, 1 KB blocks; block 1 holds 11 records of 86 bytes whose
    // last field, "# of Copies", is a short at offset 84.
    const std::string films = testing::ReadWholeFile(testing::ProjectTables() / "FILMS.DB");
    constexpr std::size_t kHeader = 305;
    constexpr std::size_t kBlock = 1024;
    constexpr int kRecordsPerBlock = 11;
    constexpr int kBlocks = 3000;
    const std::string block_one = films.substr(kHeader, kBlock);

    // chain[k] is the block read k-th; each block's first record carries k + 1 in "# of Copies".
    std::vector<int> chain(kBlocks);
    std::iota(chain.begin(), chain.end(), 1);
    std::shuffle(chain.begin(), chain.end(), std::mt19937(7));
    std::string table = films.substr(0, kHeader);
    table.resize(kHeader + kBlocks * kBlock);
    for (int k = 0; k < kBlocks; ++k) {
        std::string block = block_one;
        PutLe16(block, 0, k + 1 < kBlocks ? chain[k + 1] : 0);
        PutLe16(block, 2, k > 0 ? chain[k - 1] : 0);
        // Short integers are stored big-endian with the sign bit inverted.
        block[6 + 84] = static_cast<char>(0x80 | (k + 1) >> 8);
        block[6 + 85] = static_cast<char>((k + 1) & 0xFF);
        table.replace(kHeader + (chain[k] - 1) * kBlock, kBlock, block);
    }
    const std::uint32_t records = kBlocks * kRecordsPerBlock;
    for (int i = 0; i < 4; ++i)
        table[0x06 + i] = static_cast<char>(records >> (8 * i) & 0xFF);
    PutLe16(table, 0x0C, kBlocks);
    PutLe16(table, 0x0E, chain.front());
    PutLe16(table, 0x10, chain.back());

    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("wexo-paradox-long-" + std::to_string(::getpid()) + ".DB");
    std::ofstream(path, std::ios::binary)
        .write(table.data(), static_cast<std::streamsize>(table.size()));
    {
        Table reader(path);
        ASSERT_EQ(reader.Chain().size(), static_cast<std::size_t>(kBlocks));
        Row row;
        std::int64_t index = 0;
        std::vector<std::int64_t> firsts;
        while (reader.Next(row)) {
            if (index % kRecordsPerBlock == 0) firsts.push_back(row.AsInteger("# of Copies"));
            ++index;
        }
        EXPECT_EQ(index, records);
        std::vector<std::int64_t> expected(kBlocks);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(firsts, expected);
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace wexo::paradox
