// The Paradox reader over mutated tables: the input is a .DB file, optionally followed by a
// .MB file after the marker "--MB--". Reading every row must end normally or with a
// wexo::Error; never a crash, a hang or a read outside the files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "paradox/table.hpp"
#include "util/error.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("wexo-fuzz-paradox-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = input.find("--MB--");
    const fs::path db = Folder() / "T.DB";
    const fs::path mb = Folder() / "T.MB";
    WriteFile(db, input.substr(0, marker));
    if (marker == std::string_view::npos) {
        fs::remove(mb);
    } else {
        WriteFile(mb, input.substr(marker + 6));
    }
    try {
        wexo::paradox::Table table(db);
        wexo::paradox::Row row;
        int rows = 0;
        while (table.Next(row) && rows < 100000) {
            for (const auto& field : table.Fields()) {
                (void)row.AsText(field.name);
            }
            ++rows;
        }
    } catch (const wexo::Error&) {
    }
    return 0;
}
