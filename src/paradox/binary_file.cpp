/*
 * Serves checked random-access reads from one file through a single stream. The constructor
 * records the size once, and ReadAt measures each request against that stored size, so a file that
 * shrinks afterwards shows up as a short read. Every read moves the same stream, so two reads must
 * not overlap.
 */
#include "paradox/binary_file.hpp"

#include <system_error>

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo::paradox {

std::string BinaryFile::DisplayName() const {
    return EscapeControls(path_.string());
}

BinaryFile::BinaryFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path_, error);
    if (!regular) {
        // path_ is set before the body runs, so DisplayName already works in the constructor's
        // errors.
        throw Error(DisplayName() + ": file not found or not a regular file");
    }
    size_ = std::filesystem::file_size(path_, error);
    if (error) {
        throw Error(DisplayName() + ": cannot read the file size (" + error.message() + ")");
    }
    stream_.open(path_, std::ios::binary);
    if (!stream_) {
        throw Error(DisplayName() + ": cannot open the file for reading");
    }
}

void BinaryFile::ReadAt(std::uint64_t offset, std::size_t count, std::string& out,
                        std::string_view what) {
    if (!Holds(offset, count)) {
        throw Error(DisplayName() + ": " + std::string(what) + " (" + std::to_string(count) +
                    " bytes at offset " + std::to_string(offset) +
                    ") lies past the end of the file (" + std::to_string(size_) + " bytes)");
    }
    out.resize(count);
    // A short read leaves the stream in a failed state, in which seekg would not move it.
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(out.data(), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(stream_.gcount()) != count) {
        throw Error(DisplayName() + ": " + std::string(what) + " could not be read at offset " +
                    std::to_string(offset) + " (the file changed or a read failed)");
    }
}

}  // namespace wexo::paradox
