/*
 * Fetches the memo and blob values that records point to in the .MB file. The constructor accepts
 * only a file whose first block is a header block. Read splits a pointer into block offset and
 * slot, looks at the block's type byte and passes on to ReadSingle or ReadSuballocated. These test
 * with Holds before each read, so a bad pointer ends in Fail's ValueProblem and not in the Error
 * of BinaryFile. All header reads share buffer_, so its contents last only until the next one.
 */
#include "paradox/memo_file.hpp"

#include "paradox/byte_order.hpp"
#include "util/error.hpp"

namespace wexo::paradox {
namespace {

constexpr std::uint64_t kBlockSize = 4096;
constexpr int kHeaderBlock = 0;
constexpr int kSingleBlock = 2;
constexpr int kSuballocatedBlock = 3;
constexpr int kFreeBlock = 4;
// Type (1), block count (2), value length (4), modification number (2).
constexpr std::size_t kSingleHeader = 9;
// The slot table of a sub-allocated block: 64 entries of 5 bytes from byte 12.
constexpr std::size_t kSlotTable = 12;
constexpr std::size_t kSlotEntry = 5;
constexpr unsigned kSlots = 64;
// Slot starts and slot sizes are counted in units of this many bytes.
constexpr std::uint64_t kParagraph = 16;

}  // namespace

std::string_view BlobStorageName(BlobStorage storage) {
    switch (storage) {
        case BlobStorage::Record:
            return "record";
        case BlobStorage::Suballocated:
            return "suballocated";
        case BlobStorage::Single:
            return "single";
    }
    return "unknown";
}

MemoFile::MemoFile(std::filesystem::path path) : file_(std::move(path)) {
    // Tested first, because reading the type byte of an empty file would give only a general
    // message about its end.
    if (file_.Size() == 0) {
        throw Error(file_.DisplayName() + ": the memo file is empty (no header block)");
    }
    file_.ReadAt(0, 1, buffer_, "memo file header");
    if (ByteAt(buffer_, 0) != kHeaderBlock) {
        throw Error(file_.DisplayName() + ": not a Paradox memo file (first block has type " +
                    std::to_string(ByteAt(buffer_, 0)) + ", a header block has 0)");
    }
}

void MemoFile::Fail(const std::string& what) const {
    throw ValueProblem{file_.DisplayName() + ": " + what};
}

std::string MemoFile::Read(std::uint32_t location, std::uint32_t length, BlobStorage& storage) {
    // The low byte is the slot and the rest the block offset: 0x3005 means slot 5 of the block at
    // 0x3000 (12288, or 3 * 4096). An offset that is not a multiple of 4096 is refused, and so is
    // 0, where the file's header block lies.
    const std::uint64_t block = location & 0xFFFFFF00u;
    const unsigned slot = location & 0xFFu;
    if (block % kBlockSize != 0 || block == 0) {
        Fail("blob pointer " + std::to_string(location) +
             " does not point at a value block (offset " + std::to_string(block) + ")");
    }
    if (!file_.Holds(block, 1)) {
        Fail("blob pointer leads to offset " + std::to_string(block) + ", outside the file (" +
             std::to_string(file_.Size()) + " bytes)");
    }
    file_.ReadAt(block, 1, buffer_, "value block type");
    const int type = ByteAt(buffer_, 0);
    switch (type) {
        case kSingleBlock:
            // Set before the value is read, so the caller's variable has changed even if the read
            // then throws.
            storage = BlobStorage::Single;
            return ReadSingle(block, length);
        case kSuballocatedBlock:
            storage = BlobStorage::Suballocated;
            return ReadSuballocated(block, slot, length);
        // Fail always throws, so this case cannot run on into the next and no return is needed
        // after the switch.
        case kHeaderBlock:
            Fail("blob pointer leads to a header block at offset " + std::to_string(block));
        case kFreeBlock:
            Fail("blob pointer leads to a free block at offset " + std::to_string(block));
        default:
            Fail("blob pointer leads to a block of unknown type " + std::to_string(type) +
                 " at offset " + std::to_string(block));
    }
}

std::string MemoFile::ReadSingle(std::uint64_t block, std::uint32_t length) {
    if (!file_.Holds(block, kSingleHeader)) {
        Fail("the value block at offset " + std::to_string(block) + " is cut short");
    }
    file_.ReadAt(block, kSingleHeader, buffer_, "value block header");
    // The length follows the type byte and the two-byte block count, hence offset 3. It must equal
    // the length in the record's pointer, or the two do not describe the same value.
    const std::uint32_t stored_length = Le32(buffer_, 3);
    if (stored_length != length) {
        Fail("the value block at offset " + std::to_string(block) + " holds " +
             std::to_string(stored_length) + " bytes, the record's pointer says " +
             std::to_string(length));
    }
    if (!file_.Holds(block + kSingleHeader, length)) {
        Fail("the " + std::to_string(length) + "-byte value at offset " +
             std::to_string(block + kSingleHeader) + " runs past the end of the file (" +
             std::to_string(file_.Size()) + " bytes)");
    }
    std::string value;
    file_.ReadAt(block + kSingleHeader, length, value, "memo value");
    return value;
}

std::string MemoFile::ReadSuballocated(std::uint64_t block, unsigned slot, std::uint32_t length) {
    if (slot >= kSlots) {
        Fail("blob pointer names slot " + std::to_string(slot) + " of the shared block at offset " +
             std::to_string(block) + ", which has 64 slots");
    }
    // Slot 5 has its entry at 12 + 5 * 5 = 37; the last one, slot 63, starts at 327 and ends
    // before byte 332.
    const std::size_t entry_at = kSlotTable + kSlotEntry * slot;
    if (!file_.Holds(block + entry_at, kSlotEntry)) {
        Fail("the shared block at offset " + std::to_string(block) + " is cut short");
    }
    file_.ReadAt(block + entry_at, kSlotEntry, buffer_, "slot entry");
    const std::uint64_t start = ByteAt(buffer_, 0);
    const std::uint64_t units = ByteAt(buffer_, 1);
    const std::uint64_t last = ByteAt(buffer_, 4);
    if (start == 0) {
        Fail("blob pointer names slot " + std::to_string(slot) + " of the shared block at offset " +
             std::to_string(block) + ", which is free");
    }
    // Zero units would make units - 1 wrap round in the unsigned sum below. The last paragraph
    // must hold 1 to 16 bytes.
    if (units == 0 || last == 0 || last > kParagraph) {
        Fail("slot " + std::to_string(slot) + " of the shared block at offset " +
             std::to_string(block) + " has an impossible size");
    }
    // All paragraphs but the last are full: 3 units with 7 bytes in the last make 2 * 16 + 7 = 39
    // bytes.
    const std::uint64_t slot_length = (units - 1) * kParagraph + last;
    if (slot_length != length) {
        Fail("slot " + std::to_string(slot) + " of the shared block at offset " +
             std::to_string(block) + " holds " + std::to_string(slot_length) +
             " bytes, the record's pointer says " + std::to_string(length));
    }
    // The start counts from the beginning of the block: 22 means byte 352, so a 39-byte value ends
    // at 391, well inside the 4096.
    const std::uint64_t value_at = start * kParagraph;
    if (value_at + slot_length > kBlockSize) {
        Fail("slot " + std::to_string(slot) + " of the shared block at offset " +
             std::to_string(block) + " runs past the end of its block");
    }
    // A slot can fit its block and still be missing from the file when the last block is cut
    // short, so the file's size is tested as well.
    if (!file_.Holds(block + value_at, slot_length)) {
        Fail("the value in slot " + std::to_string(slot) + " of the shared block at offset " +
             std::to_string(block) + " runs past the end of the file (" +
             std::to_string(file_.Size()) + " bytes)");
    }
    std::string value;
    file_.ReadAt(block + value_at, static_cast<std::size_t>(slot_length), value, "memo value");
    return value;
}

}  // namespace wexo::paradox
