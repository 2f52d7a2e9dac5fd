#include "engine/remittance_file.hpp"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "util/background_sync.hpp"
#include "util/cp1252.hpp"
#include "util/error.hpp"
#include "util/file_claim.hpp"
#include "util/paths.hpp"
#include "util/system_error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

int DescriptorOf(std::FILE* file) {
#ifdef _WIN32
    return _fileno(file);
#else
    return ::fileno(file);
#endif
}

// The bytes written so far reach the disk: a file the program reported written survives a
// crash of the machine.
bool SyncToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(DescriptorOf(file)) == 0;
#else
    return ::fsync(DescriptorOf(file)) == 0;
#endif
}

// Records are gathered into blocks of this size before they are given to the file.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

// How much written data is handed to the disk at a time while the file is being built.
constexpr std::uint64_t kWriteBehind = std::uint64_t{8} << 20;

// How much of it is made durable at a time, on a thread of its own, meanwhile: the disk's own
// cache is flushed too, which for a file of hundreds of megabytes takes a good part of a second
// if left to the end.
constexpr std::uint64_t kDurableBehind = std::uint64_t{64} << 20;

}  // namespace

RemittanceFileWriter::RemittanceFileWriter(std::vector<std::string> names, Naming naming)
    : names_(std::move(names)), naming_(naming) {
    if (names_.empty() || (naming_ == Naming::kReplace && names_.size() != 1)) {
        throw std::logic_error("RemittanceFileWriter: one name to replace, or names to claim");
    }
    for (std::string& name : names_)
        name = NativePath(name);
    file_ = CreateTemporaryBeside(names_.front(), temporary_);
    if (file_ == nullptr) {
        throw Error("Não foi possível gravar o arquivo remessa " + EscapeControls(names_.front()) +
                    ": " + SystemErrorText(errno));
    }
    // The buffer is the file's own: each block goes to the system in one call.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    durable_.emplace(DescriptorOf(file_));
    buffer_.resize(kBufferBytes);
}

RemittanceFileWriter::~RemittanceFileWriter() {
    if (file_ != nullptr) {
        durable_->Finish();
        std::fclose(file_);
        std::remove(temporary_.c_str());
    }
}

void RemittanceFileWriter::Fail(const std::string& reason) {
    durable_->Finish();
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temporary_.c_str());
    throw Error("Não foi possível gravar o arquivo remessa " + EscapeControls(names_.front()) +
                ": " + reason);
}

void RemittanceFileWriter::Write(const std::string& entry) {
    if (file_ == nullptr) throw std::logic_error("remittance file already closed");
    // The code page takes one byte per character, never more than UTF-8 did.
    const std::size_t most = entry.size() + 2;
    if (filled_ + most > buffer_.size()) {
        WriteBuffer();
        if (written_ - handed_to_disk_ >= kWriteBehind) HandToDisk();
        if (most > buffer_.size()) buffer_.resize(most);
    }
    char* end = CopyUtf8AsCp1252(buffer_.data() + filled_, entry);
    *end++ = '\r';
    *end++ = '\n';
    filled_ = static_cast<std::size_t>(end - buffer_.data());
}

void RemittanceFileWriter::WriteBuffer() {
    if (std::fwrite(buffer_.data(), 1, filled_, file_) != filled_) Fail(SystemErrorText(errno));
    written_ += filled_;
    filled_ = 0;
}

void RemittanceFileWriter::HandToDisk() {
#ifdef __linux__
    // Starts writing the last stretch to the disk without waiting for it, so the disk works
    // while the next records are built and the flush at the end has only the tail left. A
    // failure here shows again in that flush, which reports it.
    if (std::fflush(file_) == 0) {
        ::sync_file_range(::fileno(file_), static_cast<off_t>(handed_to_disk_),
                          static_cast<off_t>(written_ - handed_to_disk_), SYNC_FILE_RANGE_WRITE);
    }
#endif
    handed_to_disk_ = written_;
    if (written_ - made_durable_ >= kDurableBehind) {
        durable_->Request();
        made_durable_ = written_;
    }
}

std::string RemittanceFileWriter::Commit() {
    if (file_ == nullptr) throw std::logic_error("remittance file already closed");
    WriteBuffer();
    if (const int failed = durable_->Finish(); failed != 0) Fail(SystemErrorText(failed));
    if (std::fflush(file_) != 0 || !SyncToDisk(file_)) Fail(SystemErrorText(errno));
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        std::remove(temporary_.c_str());
        throw Error("Não foi possível gravar o arquivo remessa " + EscapeControls(names_.front()) +
                    ": " + SystemErrorText(errno));
    }
    std::string named;
    std::string tried = names_.front();
    std::error_code ec;
    if (naming_ == Naming::kReplace) {
        if (ReplaceFile(temporary_, tried, ec)) named = tried;
    } else {
        for (const std::string& name : names_) {
            tried = name;
            if (ClaimFileName(temporary_, name, ec)) {
                named = name;
                break;
            }
            if (ec) break;
        }
    }
    if (named.empty()) {
        std::remove(temporary_.c_str());
        if (!ec) return {};
        throw Error("Não foi possível gravar o arquivo remessa " + EscapeControls(tried) + ": " +
                    SystemErrorText(ec));
    }
    if (!SyncFolderOf(named, ec)) {
        throw Error("Não foi possível gravar o arquivo remessa " + EscapeControls(named) + ": " +
                    SystemErrorText(ec));
    }
    return named;
}

void SaveRemittanceFile(const std::string& path, const TRemittanceLines& lines) {
    RemittanceFileWriter file(path);
    for (const std::string& entry : lines.Entries())
        file.Write(entry);
    file.Commit();
}

}  // namespace wexo
