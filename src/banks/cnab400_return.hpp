// The frame every CNAB 400 return file shares: a header ("02RETORNO"), detail records, a
// trailer (type "9") as the last record, and each record's sequence number at 395-400. A
// bank's reader derives from Cnab400ReturnReader and reads its own header fields, details and
// trailer totals.
//
// Checked, as problems: every record's sequence number against its line. A record kind the bank
// does not have, a second header, a record after the trailer or a missing trailer raise
// wexo::Error naming the line.
#pragma once

#include <string_view>

#include "banks/return_tables.hpp"
#include "engine/return_file.hpp"

namespace wexo {

class TWexoBancoClass;

class Cnab400ReturnReader {
  public:
    virtual ~Cnab400ReturnReader() = default;

    // REQUIRES: lines.Layout() is c400.
    ReturnFile Read(const ReturnLines& lines, const TWexoBancoClass& bank) const;

  protected:
    enum class DetailKind { kEntry, kSkipped, kUnknown };
    // What a record of kind (position 1) is: a title's detail, an auxiliary record without a
    // movement of its own (PIX, rateio...), or no record of the bank's layout. A reader may
    // also refuse a kind it knows but cannot read. Type "1" is the entry by default.
    virtual DetailKind Kind(const ReturnRecord& record, std::string_view kind) const;
    // Generation date, file sequence and credit date of the header.
    virtual void ReadHeader(const ReturnRecord& header, ReturnHeader& result) const = 0;
    virtual ReturnEntry ReadDetail(const ReturnRecord& detail) const = 0;
    // The totals the trailer declares, and the problems where they disagree with the entries.
    virtual void ReadTrailer(const ReturnRecord& trailer, ReturnFile& file) const;

    // Helpers for ReadTrailer: a problem when declared differs from the entries counted (or
    // summed), unless declared is zero (a total the bank left blank).
    static void CheckCount(const ReturnRecord& trailer, const char* what, std::int64_t declared,
                           std::int64_t counted);
    static void CheckValue(const ReturnRecord& trailer, const char* what, Money declared,
                           Money nominal, Money paid);
};

}  // namespace wexo
