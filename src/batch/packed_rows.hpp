// PackedRows: the rows of a table read once and walked several times, each row's values packed
// one after another in large shared blocks instead of one object per value.
//
// A row costs its texts' bytes, a byte or two per other value and a pointer: the batch holds
// the whole integration table this way, so a table of 50,000 rows stays a few megabytes. A text
// equal to the one the same column held in an earlier row is kept once and referred to.
// Values are read back exactly as appended (kind, text bytes, integer, real bits, date).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "batch/table_cursor.hpp"

namespace wexo {

class PackedRows {
  public:
    explicit PackedRows(std::size_t columns);
    PackedRows(PackedRows&&) = default;
    PackedRows& operator=(PackedRows&&) = default;

    std::size_t Columns() const { return columns_; }
    std::size_t Rows() const { return rows_.size(); }

    // Appends a row. REQUIRES: values.size() == Columns().
    void Append(const std::vector<FieldValue>& values);
    // REQUIRES: row < Rows(), column < Columns().
    FieldValue Value(std::size_t row, std::size_t column) const;

  private:
    // Where column starts in the packed row.
    static const unsigned char* Skip(const unsigned char* at, std::size_t columns);
    unsigned char* Reserve(std::size_t bytes);

    std::size_t columns_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t block_used_ = 0;
    std::size_t block_size_ = 0;
    std::vector<const unsigned char*> rows_;
    // Per column: the last text stored in full and the row that holds it.
    std::vector<std::string> last_text_;
    std::vector<std::size_t> last_text_row_;
    std::string scratch_;
};

}  // namespace wexo
