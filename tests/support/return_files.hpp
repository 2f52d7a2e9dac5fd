// Return files for tests: the shared example files, and edits of one field of one line.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/return_file.hpp"

namespace wexo {

// Readable failure messages for whole entries.
inline void PrintTo(const ReturnEntry& e, std::ostream* os) {
    const auto date = [](Date d) { return d.IsNull() ? std::string("-") : d.Iso(); };
    *os << "{line " << e.line << ", nn " << e.bank_nosso_numero << " / " << e.nosso_numero
        << ", uso " << e.company_use << ", doc " << e.document_number << ", oc " << e.occurrence
        << " " << e.occurrence_text << " [" << CategoryText(e.category)
        << (e.closes_title ? "*" : "") << "], motivos";
    for (const ReturnReason& r : e.reasons)
        *os << " " << r.code << "=" << r.text;
    *os << ", datas " << date(e.occurrence_date) << " " << date(e.due_date) << " "
        << date(e.credit_date) << ", valores " << e.title_value.FormatPlain() << " pago "
        << e.amount_paid.FormatPlain() << " creditado "
        << (e.amount_credited ? e.amount_credited->FormatPlain() : "-") << " juros "
        << e.interest_and_fine.FormatPlain() << " desc " << e.discount.FormatPlain() << " abat "
        << e.rebate.FormatPlain() << " iof " << e.iof.FormatPlain() << " tarifa "
        << e.tariff.FormatPlain() << "}";
}

inline void PrintTo(const ReturnProblem& p, std::ostream* os) {
    *os << p.Describe();
}

}  // namespace wexo

namespace wexo::test {

// The bytes of an example return file of the shared fixtures ("bb_240.ret", ...).
// A missing file (the shared fixtures are not beside the checkout) stops the test naming it.
inline std::string ExampleReturnFile(const std::string& name) {
    const std::string path = std::string(WEXO_SHARED_DIR) + "/fixtures/retorno/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("example return file not found: " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of an LF-separated ASCII file, without line ends.
inline std::vector<std::string> SplitAtLf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

inline std::string JoinWith(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// text with the characters from 1-based position from of 1-based line replaced by value
// (ASCII lines).
inline std::string WithField(const std::string& text, int line, int from,
                             const std::string& value) {
    std::vector<std::string> lines = SplitAtLf(text);
    lines.at(static_cast<std::size_t>(line - 1))
        .replace(static_cast<std::size_t>(from - 1), value.size(), value);
    return JoinWith(lines, "\n");
}

inline Money Cents(std::int64_t cents) {
    return Money::FromCents(cents);
}
inline Date Ymd(int y, int m, int d) {
    return Date::FromYmd(y, m, d);
}

// A record written field by field at the positions of a bank's table, blanks elsewhere. A value
// that is not exactly its field's width fails the test at once.
class TableRecord {
  public:
    explicit TableRecord(int width) : text_(static_cast<std::size_t>(width), ' ') {}
    TableRecord& Put(int from, int to, const std::string& value) {
        if (static_cast<int>(value.size()) != to - from + 1 ||
            to > static_cast<int>(text_.size())) {
            ADD_FAILURE() << "field " << from << "-" << to << " given \"" << value << "\"";
            return *this;
        }
        text_.replace(static_cast<std::size_t>(from - 1), value.size(), value);
        return *this;
    }
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

// The records joined with CR LF, as banks send them.
inline std::string ReturnFileOf(const std::vector<TableRecord>& records) {
    std::string text;
    for (const TableRecord& r : records)
        text += r.str() + "\r\n";
    return text;
}

// The message of the wexo::Error that reading bytes raises; empty when it reads.
inline std::string ReadError(const std::string& bytes) {
    try {
        ReadReturnFile(bytes);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace wexo::test
