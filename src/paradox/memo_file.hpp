// The .MB companion of a table: memo and blob values too long for the record.
//
// The file is a sequence of 4 KB blocks: block 0 is its header; a value lives either alone in a
// "single" block run (type 2) or in one slot of a block shared by several small values
// (type 3, "sub-allocated"). A value is read when asked for, nothing else is kept in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "paradox/binary_file.hpp"

namespace wexo::paradox {

// Where a memo or blob value was found.
enum class BlobStorage { Record, Suballocated, Single };

// "record", "suballocated", "single".
std::string_view BlobStorageName(BlobStorage storage);

// Thrown by the value readers for a damaged value; the table adds the record and field.
struct ValueProblem {
    std::string message;
};

class MemoFile {
  public:
    // Throws wexo::Error (naming the file) when it cannot be opened or is not a memo file.
    explicit MemoFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return file_.Path(); }

    // The length bytes of the value a record's blob pointer refers to (location: the pointer's
    // first word). Throws ValueProblem when the pointer does not lead to a value of that length
    // inside the file.
    std::string Read(std::uint32_t location, std::uint32_t length, BlobStorage& storage);

  private:
    std::string ReadSingle(std::uint64_t block, std::uint32_t length);
    std::string ReadSuballocated(std::uint64_t block, unsigned slot, std::uint32_t length);
    [[noreturn]] void Fail(const std::string& what) const;

    BinaryFile file_;
    std::string buffer_;
};

}  // namespace wexo::paradox
