// A file read in bounded pieces at given offsets.
//
// Every read is checked against the file's size before it is made, so a damaged file gives a
// wexo::Error naming the file and the piece that was wanted, never a read past the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace wexo::paradox {

class BinaryFile {
  public:
    // Throws wexo::Error when the file cannot be opened.
    explicit BinaryFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }
    // The path as given, for messages, its control characters escaped.
    std::string DisplayName() const;
    std::uint64_t Size() const { return size_; }

    // True when the count bytes at offset lie inside the file.
    bool Holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    // Reads exactly count bytes at offset into out (resized to count). what names the piece in
    // the error raised when the bytes are not all in the file.
    void ReadAt(std::uint64_t offset, std::size_t count, std::string& out, std::string_view what);

  private:
    std::filesystem::path path_;
    std::ifstream stream_;
    std::uint64_t size_ = 0;
};

}  // namespace wexo::paradox
