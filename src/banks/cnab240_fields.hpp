// Field helpers that several banks' CNAB 240 records share. A bank whose table gives another
// code or rule keeps its own helper in its record file.
#pragma once

#include <cstdint>
#include <string>

#include "banks/cnab_fields.hpp"
#include "engine/cedente.hpp"
#include "engine/remittance_lines.hpp"
#include "engine/titulo.hpp"

namespace wexo {

// Movement code of segments P and Q for the title's occurrence kind, in the table most banks
// read (kind 13 asks for "12"); kinds past the table register the title.
const char* MovementCode240(const TWexoTitulo& title);

// Beneficiary inscription kind: "1" person, "2" company, "3" other.
const char* InscriptionKind240(TWexoPessoa kind);

// Payer inscription kind: "1" person, "2" company, "9" other.
const char* PayerKind240(TWexoPessoa kind);

// Who issues and delivers the slip: "22" the beneficiary, "11" the bank, "41" the bank
// reissuing, "52" the bank without reissue.
const char* IssueAndDelivery240(TWexoResponEmissao who);

// A one-character check digit; an empty one is written "0".
std::string CheckDigitOrZero(const std::string& digit);

// True when the protest date lies after the due date.
bool HasProtest240(const TWexoTitulo& title);

// Whole days from the due date to the protest date, two digits (a longer count keeps its first
// two); "00" when the title has no protest after its due date.
std::string ProtestDays240(const TWexoTitulo& title);

// The titles in a lot: the entries are the header pair and one per title.
std::int64_t TitleCount240(const TRemittanceLines& lines);

}  // namespace wexo
