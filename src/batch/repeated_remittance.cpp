#include "batch/repeated_remittance.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "banks/cnab240_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "util/cp1252.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderLength = 240;

// Characters from..to (1-based, both included) of a record.
std::string_view Slice(std::string_view record, std::size_t from, std::size_t to) {
    return record.substr(from - 1, to - from + 1);
}

// A beneficiary's number as the header's numeric field of width holds it.
std::string NumberField(const std::string& number, int width) {
    return Utf8ToCp1252(AccountDigits(number, width));
}

bool IsRemittanceName(const fs::path& path) {
    return UpperAscii(path.extension().string()) == ".REM";
}

// The first record of a file: its first 240 bytes, fewer when it is shorter or unreadable.
std::string FirstRecord(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string record(kHeaderLength, '\0');
    in.read(record.data(), static_cast<std::streamsize>(record.size()));
    record.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return record;
}

}  // namespace

std::optional<RemittanceKey> RemittanceKeyOf(TableCursor& table) {
    bool bank_selected = false;
    for (; !table.Eof(); table.Next())
        bank_selected = bank_selected || table.AsInteger("BANCO") == 1;
    // Past the end the last row stays current: its values are the ones the header carries.
    std::optional<RemittanceKey> key;
    if (bank_selected && table.AsText("TIPO") != "B") {
        key = RemittanceKey{"001",
                            NumberField(table.AsText("AGENCIA"), 5),
                            Utf8ToCp1252(CheckDigitOrZero(table.AsText("DIGITO_AGENCIA"))),
                            NumberField(table.AsText("NUMERO_CONTA"), 12),
                            Utf8ToCp1252(CheckDigitOrZero(table.AsText("DIGITO_CONTA"))),
                            ZeroPadInt(6, table.AsInteger("NUM_ARQUIVO"))};
    }
    table.Rewind();
    return key;
}

std::optional<RemittanceKey> HeaderKey(std::string_view record) {
    // A CNAB 240 file header: lot "0000", record type "0", and "1" (remittance) at 143.
    if (record.size() < kHeaderLength || Slice(record, 4, 8) != "00000" ||
        Slice(record, 143, 143) != "1") {
        return std::nullopt;
    }
    return RemittanceKey{std::string(Slice(record, 1, 3)),   std::string(Slice(record, 53, 57)),
                         std::string(Slice(record, 58, 58)), std::string(Slice(record, 59, 70)),
                         std::string(Slice(record, 71, 71)), std::string(Slice(record, 158, 163))};
}

std::string FindRemittance(const std::string& folder, const RemittanceKey& key) {
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (fs::directory_iterator it(NativePath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code kind;
        // Only regular files are opened: a pipe or a device named *.rem would stall the run.
        if (IsRemittanceName(it->path()) && it->is_regular_file(kind)) {
            candidates.push_back(it->path());
        }
    }
    std::sort(candidates.begin(), candidates.end());
    for (const fs::path& path : candidates) {
        if (HeaderKey(FirstRecord(path)) == key) return path.string();
    }
    return {};
}

}  // namespace wexo
