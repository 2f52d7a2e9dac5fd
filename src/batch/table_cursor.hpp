// TableCursor: the integration table as the batch walks it, one row at a time, columns by name.
//
// A source (an SQL query, a Paradox file) only answers FieldValue for a column of the current
// row; the typed readers below apply the same null and conversion rules to every source:
// a null reads as empty text, as 0 and as no date. Column names are matched without regard to
// case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/date.hpp"

namespace wexo {

// One column of the current row as its source holds it.
struct FieldValue {
    enum class Kind { Null, Text, Integer, Float, Date };
    Kind kind = Kind::Null;
    std::string text;
    std::int64_t integer = 0;
    double real = 0;
    wexo::Date date;

    static FieldValue Null() { return {}; }
    static FieldValue OfText(std::string value);
    static FieldValue OfInteger(std::int64_t value);
    static FieldValue OfFloat(double value);
    static FieldValue OfDate(wexo::Date value);
};

// A real number as the ERP's texts write it: up to 15 significant digits, decimal comma, no
// thousands separator ("150,5", "1234,56", "100").
std::string FloatText(double value);

class TableCursor {
  public:
    virtual ~TableCursor() = default;

    // (Re)reads the table from its start. Raises a wexo::Error when it cannot be read.
    virtual void First() = 0;
    // Back to the first row of what First() read, without reading the source again, so a
    // second walk sees the same rows as the first.
    virtual void Rewind() = 0;
    // True after the last row (at once for an empty table).
    virtual bool Eof() const = 0;
    // Moves to the next row; past the last one Eof() turns true and the last row stays the
    // current one (the batch reads the last row's TIPO and NUM_ARQUIVO after its loop).
    virtual void Next() = 0;
    // The named column of the current row; every column reads as null in an empty table.
    // Raises a wexo::Error naming a column the table does not have.
    virtual FieldValue Field(const std::string& column) const = 0;
    // What the source noticed without stopping since the last call (a Paradox table's missing
    // memo file), for the batch to pass on once per opening.
    virtual std::vector<std::string> TakeWarnings() { return {}; }

    // Whether the table has the column (an optional column: a table without it works as
    // before). Asked for every row: a source answers without raising.
    virtual bool HasColumn(const std::string& column) const;

    // The readers below raise a wexo::Error naming the column for a real that is no number
    // (an infinity or NaN).
    // Text: integers in decimal, reals by FloatText, dates "dd/mm/yyyy"; null gives "".
    std::string AsText(const std::string& column) const;
    // Integer: texts read as integers (0 when they are not one), reals rounded; null gives 0.
    std::int32_t AsInteger(const std::string& column) const;
    // Real: texts in either notation (0 when they are not a number); null gives 0.
    double AsFloat(const std::string& column) const;
    // Date: texts "yyyy-mm-dd[...]" or "dd/mm/yyyy"; anything else and null give no date.
    wexo::Date AsDate(const std::string& column) const;
};

}  // namespace wexo
