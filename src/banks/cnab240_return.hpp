// The standard CNAB 240 return file of cobrança: file header, lots (lot header, detail
// segments, lot trailer), file trailer. A bank's reader derives from Cnab240ReturnReader and
// supplies what differs: where its nosso número sits in segment T (always), and its occurrence
// and reason tables or other fields when they differ from the FEBRABAN standard.
//
// A segment T starts an entry; the next segment U of the same lot completes it. Some banks send
// a U only for some movements, so a T without a U is an entry of its own (with no amounts of
// U). Other segments (Y, W...) are skipped.
//
// Checked, as problems: each lot trailer's record count; the file trailer's lot and record
// counts; the lot trailers' title counts and values, when any is filled, against the entries.
#pragma once

#include "banks/return_tables.hpp"
#include "engine/return_file.hpp"

namespace wexo {

class TWexoBancoClass;

class Cnab240ReturnReader {
  public:
    virtual ~Cnab240ReturnReader() = default;

    // REQUIRES: lines.Layout() is c240.
    ReturnFile Read(const ReturnLines& lines, const TWexoBancoClass& bank) const;

  protected:
    // The bank's nosso número, as written and as the system stores it.
    virtual void ReadNossoNumero(const ReturnRecord& t, ReturnEntry& entry) const = 0;
    // The table of movement codes (T 16-17); FEBRABAN's by default.
    virtual OccurrenceTable Occurrences() const;
    // Codes the bank adds or gives its own meaning, looked up before Occurrences; none by
    // default.
    virtual OccurrenceTable BankOccurrences() const;
    // The reason table for the entry's movement; FEBRABAN's tables A, B and C by default.
    virtual ReasonTable Reasons(const ReturnEntry& entry) const;
    // Codes whose meaning the bank changes, looked up before Reasons; none by default.
    virtual ReasonTable BankReasons(const ReturnEntry& entry) const;
    // The reason codes of segment T; five of two characters at 214-223 by default.
    virtual std::vector<std::string> ReasonCodes(const ReturnRecord& t,
                                                 const ReturnEntry& entry) const;
    // Document number (seu número) of segment T; 59-73 by default.
    virtual std::string DocumentNumber(const ReturnRecord& t) const;

    // FEBRABAN's movement codes and reason tables, for banks that reuse them.
    static OccurrenceTable StandardOccurrences();
    static ReasonTable StandardReasons(const ReturnEntry& entry);

  private:
    ReturnEntry ReadSegmentT(const ReturnRecord& t) const;
    void ReadSegmentU(const ReturnRecord& u, ReturnEntry& entry) const;
};

}  // namespace wexo
