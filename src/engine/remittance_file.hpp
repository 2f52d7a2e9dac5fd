// Writing a remittance file: all or nothing, and never over a file by accident.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/remittance_lines.hpp"
#include "util/background_sync.hpp"

namespace wexo {

// A remittance file being written: entries go to a temporary file in the target's folder,
// which Commit flushes to disk and then names. Destroyed without Commit, it removes the
// temporary file, so a failure never leaves a partial file and never touches another file.
class RemittanceFileWriter {
  public:
    // How Commit names the file: in place of a file of that name (a name the user gave), or
    // only under a name no file has (names the program chose: the first free one of a list).
    enum class Naming : std::uint8_t { kReplace, kNewName };

    // Raises a wexo::Error naming the first name when the temporary file cannot be created.
    // REQUIRES: names lie in one folder; kReplace takes exactly one.
    RemittanceFileWriter(std::vector<std::string> names, Naming naming);
    // One name, replacing a file of that name.
    explicit RemittanceFileWriter(std::string path)
        : RemittanceFileWriter(std::vector<std::string>{std::move(path)}, Naming::kReplace) {}
    ~RemittanceFileWriter();
    RemittanceFileWriter(const RemittanceFileWriter&) = delete;
    RemittanceFileWriter& operator=(const RemittanceFileWriter&) = delete;

    // The entry as Windows-1252 bytes followed by CR LF.
    void Write(const std::string& entry);
    // Flushes the file to disk, names it and flushes the folder (the name survives a power
    // cut). Returns the name it got; empty, leaving nothing behind, when kNewName found every
    // name taken. Raises a wexo::Error naming the file when it cannot be completed.
    std::string Commit();

  private:
    [[noreturn]] void Fail(const std::string& reason);
    // Gives the buffer's bytes to the file.
    void WriteBuffer();
    // Asks the system to start writing what was written since the last call to the disk.
    void HandToDisk();

    std::vector<std::string> names_;
    Naming naming_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t filled_ = 0;            // bytes of buffer_ in use
    std::uint64_t written_ = 0;         // bytes given to the file so far
    std::uint64_t handed_to_disk_ = 0;  // of them, the ones whose writing to disk was started
    std::uint64_t made_durable_ = 0;    // and the ones a flush was asked for
    std::optional<BackgroundSync> durable_;
};

// Writes the entries to path through a RemittanceFileWriter.
void SaveRemittanceFile(const std::string& path, const TRemittanceLines& lines);

}  // namespace wexo
