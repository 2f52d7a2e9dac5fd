// The integration table read straight from the ERP's Paradox file (connection kind "PARADOX"):
// the alias names the folder, the table is the file zirovuzudadadavizWEXO.DB in it, found
// whatever the case of its name. Records come in the order of the file's block chain, which is
// the order the ERP wrote them in.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/table_cursor.hpp"
#include "paradox/field.hpp"

namespace wexo {

namespace paradox {
class Table;
class Row;
}  // namespace paradox

inline constexpr const char* kParadoxDriver = "PARADOX";

// A Paradox value as the batch reads a column: the same kinds an SQL driver hands over.
// Empty → null; text → text; short, long, auto-increment → integer; number, currency, BCD →
// real; date → date; timestamp → its date; logical → 1 or 0; time → "HH:MM:SS"; a memo whose
// .MB file is missing → null; raw bytes → their text.
FieldValue FromParadoxValue(const paradox::Value& value);

class ParadoxTableCursor : public TableCursor {
  public:
    // folder: where the table's .DB (and .MB) files are. Nothing is read before First().
    explicit ParadoxTableCursor(std::filesystem::path folder);
    ~ParadoxTableCursor() override;

    // Opens the file afresh (so a table the ERP rewrote is read again) at its first record.
    // Raises a wexo::Error naming the file when it is missing or damaged.
    void First() override;
    void Rewind() override;
    bool Eof() const override { return eof_; }
    void Next() override;
    FieldValue Field(const std::string& column) const override;
    bool HasColumn(const std::string& column) const override;
    std::vector<std::string> TakeWarnings() override;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<paradox::Table> table_;
    std::unique_ptr<paradox::Row> row_;
    bool has_row_ = false;
    bool eof_ = true;
    std::vector<std::string> warnings_;
};

}  // namespace wexo
