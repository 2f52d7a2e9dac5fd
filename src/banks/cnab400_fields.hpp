// Field helpers that several banks' CNAB 400 records share. A bank whose table gives another
// code or rule keeps its own helper in its record file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "banks/cnab_fields.hpp"
#include "engine/remittance_lines.hpp"
#include "engine/titulo.hpp"
#include "util/date.hpp"

namespace wexo {

// Occurrence code of the detail for the title's occurrence kind, in the table most banks read
// (kind 15 asks for a write-off, "31"); kinds past the table register the title.
const char* MovementCode400(const TWexoTitulo& title);

// Inscription kind in two digits: "01" person, "02" company, "99" other.
const char* PersonKind400(TWexoPessoa kind);

// Document kind code for DM, NP, NS, CS, ND and DS (the trimmed kind); any other kind is sent
// as typed.
std::string DocumentKind400(const std::string& especie);

// date as "ddmmyy"; "000000" for a date before 2000 (an unset one included).
std::string DateOrZeros400(Date date);

// True when the title has a protest date and it lies after the due date.
bool HasProtest400(const TWexoTitulo& title);

// Whole days from the due date to the protest, two digits (a count of 100 or more keeps its
// first two); "00" without a protest.
std::string ProtestDays400(const TWexoTitulo& title);

// The four instruction digits: "06" and the protest days for a title with a protest; "9999"
// for occurrence code "31"; otherwise both instructions, each trimmed and zero-filled to two.
std::string InstructionCodes400(const TWexoTitulo& title, std::string_view occurrence_code);

// Street, number, district, city and state run together, as the one address field of some
// banks takes them.
std::string RunTogetherAddress(const TWexoSacado& payer);

// The CEP's digits followed by zeros up to eight.
std::string CepDigits8(const std::string& cep);

// An instruction code in a numeric field: the code's digits, zero-filled on the left to two ("7"
// is 07; a longer code keeps its first two). A code of letters, such as the batch's "Co", is
// 00: letters never reach a numeric field.
std::string NumericInstruction(const std::string& code);

// The fine percentage in hundredths for a numeric field of digits characters, rounded to the
// nearest (2% is 200). A percentage the field cannot hold, a negative one or one that is no
// number raises Error: it is refused, never cut to another percentage.
std::int64_t FinePercentHundredths(double percent, int digits);

// Sequence number of the record after the entries so far (the header and one per title).
std::int64_t TrailerSequence400(const TRemittanceLines& lines);

}  // namespace wexo
