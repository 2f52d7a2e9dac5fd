/*
 * Holds the rules the banks share, namely the barcode frame, the typeable line and the remittance
 * file names, together with defaults for what differs by bank. The defaults either return an empty
 * string or raise an Error naming the bank. AssembleBarcode wraps a free field in the common
 * barcode, and BuildTypeableLine rearranges a finished barcode. Both check digit calculations use
 * the one Calculator member and leave their settings in it, so each must set it up before
 * calculating.
 */
#include "engine/banco_class.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/boleto.hpp"
#include "engine/return_file.hpp"
#include "util/error.hpp"
#include "util/money.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Day zero of the factor: 1997-10-08 is 1, and 2000-07-03 is 1000.
const Date kFactorBase = Date::FromYmd(1997, 10, 7);
// From this day the factor restarts at 1000 (the day before is 9999) and cycles 1000..9999.
const Date kFactorRestart = Date::FromYmd(2025, 2, 22);

// Exclusive limit: the value has ten digits in the barcode, so 9,999,999,999 cents is the most
// that fits.
constexpr std::int64_t kBarcodeValueLimitCents = 10'000'000'000;  // R$ 100.000.000,00

}  // namespace

// From the restart on, the remainder of 9000 keeps the factor at four digits: 2025-02-22 gives
// 1000, the next day 1001, day 8999 gives 9999 and day 9000 gives 1000 again. Earlier dates give
// the plain day count without padding, and a date before the base would give a negative one, so
// AssembleBarcode refuses those first and pads the rest.
std::string TWexoBancoClass::DueDateFactor(Date date) {
    if (date >= kFactorRestart) {
        return std::to_string(1000 + DaysBetween(kFactorRestart, date) % 9000);
    }
    return std::to_string(DaysBetween(kFactorBase, date));
}

std::string TWexoBancoClass::BarcodeCheckDigit(std::string_view digits) {
    // Needed because BuildTypeableLine leaves the modulo 10 formula and its weights in the shared
    // Calculator.
    Calculator.ResetDefaults();
    Calculator.Document.assign(digits);
    Calculator.Calculate();
    // A barcode never carries 0 as its check digit: results of 0, 10 or 11 become 1.
    if (Calculator.FinalDigit == 0 || Calculator.FinalDigit > 9) return "1";
    return std::to_string(Calculator.FinalDigit);
}

std::string TWexoBancoClass::NossoNumeroCheckDigit(TWexoTitulo&) {
    return {};
}
std::string TWexoBancoClass::BuildBarcode(TWexoTitulo&) {
    return {};
}
std::string TWexoBancoClass::FormatNossoNumero(TWexoTitulo& title) {
    return title.NossoNumero();
}
std::string TWexoBancoClass::FormatBeneficiaryCode(TWexoTitulo&) {
    return {};
}

// Builds three fields, each with a check digit of its own, then the barcode's check digit, then
// factor and value. A 44 digit barcode gives 11 + 12 + 12 + 1 + 14 characters and four blanks, the
// 54 reserved below.
std::string TWexoBancoClass::BuildTypeableLine(std::string_view b) {
    Calculator.Formula = TWexoCalcFormula::Modulo10;
    Calculator.FirstWeight = 1;
    Calculator.LastWeight = 2;
    Calculator.CurrentWeight = 2;
    // Barcode slices by 1-based position, clamped to the barcode (which is digits only).
    const auto slice = [b](std::size_t from, std::size_t count) {
        // The test is needed because substr throws when it starts past the end; a short barcode
        // gives short or empty slices instead.
        return from - 1 < b.size() ? b.substr(from - 1, count) : std::string_view();
    };
    std::string line;
    line.reserve(54);
    const auto field = [this, &line](std::string_view digits) {
        Calculator.Document.assign(digits);
        Calculator.Calculate();
        // The dot follows the fifth digit: "001905009" becomes "00190.5009" and then its check
        // digit.
        line.append(digits.substr(0, std::min<std::size_t>(5, digits.size())));
        line.push_back('.');
        if (digits.size() > 5) line.append(digits.substr(5));
        line.push_back(static_cast<char>('0' + Calculator.FinalDigit));
    };
    // Field 1 always carries the currency code "9".
    std::string first;
    first.reserve(9);
    // Positions 1-3 are the bank and 20-24 the first five digits of the free field; the next two
    // fields take its other twenty.
    first.append(slice(1, 3)).append("9").append(slice(20, 5));
    field(first);
    line.push_back(' ');
    field(slice(25, 10));
    line.push_back(' ');
    field(slice(35, 10));
    line.push_back(' ');
    // Position 5 is the barcode's own check digit. The 14 digits after it, factor and value, get
    // no further one.
    line.append(slice(5, 1));
    line.push_back(' ');
    line.append(slice(6, 14));
    return line;
}

std::string TWexoBancoClass::RemittanceHeader400(std::int32_t) {
    throw Error("Geracao do arquivo Remessa em 400 colunas não implementada o banco " + Nome + ".");
}

std::string TWexoBancoClass::RemittanceHeader240(std::int32_t) {
    throw Error("Geracao do arquivo Remessa em 240 colunas não implementada para o banco " + Nome +
                ".");
}

std::string TWexoBancoClass::RemittanceDetail400(TWexoTitulo&) {
    return {};
}
std::string TWexoBancoClass::RemittanceDetail240(TWexoTitulo&) {
    return {};
}
std::string TWexoBancoClass::RemittanceTrailer400(TRemittanceLines&) {
    return {};
}
std::string TWexoBancoClass::RemittanceTrailer240(TRemittanceLines&) {
    return {};
}

std::int32_t TWexoBancoClass::DetailRecordCount(TWexoLayoutRemessa layout,
                                                const TWexoTitulo&) const {
    // The 240 column layout takes two segments for a title, the 400 column layout one record. A
    // bank that writes more needs its own count.
    return layout == TWexoLayoutRemessa::c240 ? 2 : 1;
}

std::int64_t TWexoBancoClass::DetailRecordCapacity(TWexoLayoutRemessa layout) const {
    constexpr std::int64_t kSequence240 = 99'999;   // positions 9-13 of every segment
    constexpr std::int64_t kSequence400 = 999'999;  // positions 395-400 of every record
    // In 400 columns the header and the trailer also use a sequence number each, which leaves
    // 999,997 for the details.
    return layout == TWexoLayoutRemessa::c240 ? kSequence240 : kSequence400 - 2;
}

ReturnFile TWexoBancoClass::ReadReturn240(const ReturnLines&) {
    // Always throws, so no ReturnFile has to be returned here.
    RefuseReturnLayout(TWexoLayoutRemessa::c240, "");
}

ReturnFile TWexoBancoClass::ReadReturn400(const ReturnLines&) {
    RefuseReturnLayout(TWexoLayoutRemessa::c400, "");
}

void TWexoBancoClass::RefuseReturnLayout(TWexoLayoutRemessa layout, const std::string& detail,
                                         int line) const {
    const std::string name = layout == TWexoLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400";
    // A detail is put in parentheses after the bank's name; an empty one leaves no trace in the
    // message.
    throw Error("Linha " + std::to_string(line) + ": layout de retorno " + name + " do banco " +
                Nome + (detail.empty() ? "" : " (" + detail + ")") + " não suportado");
}

std::string TWexoBancoClass::RemittanceFileName() {
    TWexoBoleto& engine = Engine();
    // A name set by the user is taken as it is, without looking whether the file exists.
    if (!engine.NomeArqRemessa().empty()) {
        return JoinPath(engine.DirArqRemessa(), engine.NomeArqRemessa());
    }
    for (int n = 1; n <= kDefaultRemittanceNames; ++n) {
        const std::string path = DefaultRemittanceName(n);
        // With an error code the call does not throw. A path that cannot be examined has a type
        // other than not_found, so its name counts as taken and the next is tried.
        std::error_code ec;
        // A dangling link also holds its name.
        if (std::filesystem::symlink_status(NativePath(path), ec).type() ==
            std::filesystem::file_type::not_found) {
            return path;
        }
    }
    throw NoFreeRemittanceName();
}

std::string TWexoBancoClass::DefaultRemittanceName(int n) {
    // On 5 March, n = 1 gives cb050301.rem in the remittance folder.
    return JoinPath(Engine().DirArqRemessa(),
                    "cb" + Now().date().Format("ddmm") + ZeroPadInt(2, n) + ".rem");
}

// Returns the error for the caller to throw. The message names the first and last name tried and
// the folder, escaped since it goes to a person.
Error TWexoBancoClass::NoFreeRemittanceName() {
    const std::string base = "cb" + Now().date().Format("ddmm");
    return Error("Não há nome livre para o arquivo remessa: " + base + "01.rem a " + base +
                 ZeroPadInt(2, kDefaultRemittanceNames) + ".rem já existem em " +
                 EscapeControls(Engine().DirArqRemessa()));
}

TWexoBoleto& TWexoBancoClass::Engine() const {
    return owner_->Owner();
}
TWexoCedente& TWexoBancoClass::Cedente() const {
    return owner_->Owner().Cedente;
}
DateTime TWexoBancoClass::Now() const {
    // Asks the engine's clock at each call, so a fixed clock also decides the default file names.
    return owner_->Owner().clock().Now();
}

std::int64_t TWexoBancoClass::TitleIndex(const TWexoTitulo& title) const {
    return Engine().RemittanceIndex(title);
}

// Joins bank (3), currency "9", check digit, factor (4), value in cents (10) and free field (25)
// into 44 digits. Whatever would not fit its place raises an Error, since one digit too many would
// shift all that follows.
std::string TWexoBancoClass::AssembleBarcode(const TWexoTitulo& title,
                                             std::string_view free_field) {
    // A title without a due date keeps this factor.
    std::string factor = "0000";
    if (!title.Vencimento.IsNull()) {
        if (title.Vencimento < kFactorBase) {
            throw Error("Vencimento " + title.Vencimento.Format("dd/mm/yyyy") +
                        " anterior a 07/10/1997 não cabe no código de barras");
        }
        // Early factors are shorter than their place: 1 becomes "0001".
        factor = ZeroPadText(DueDateFactor(title.Vencimento), 4);
    }
    // Refused with the remittance's words, also when it would round to R$ 0,00.
    RequireNotNegative(title.ValorDocumento, "ValorDocumento");
    const std::int64_t cents = title.ValorDocumento.Cents();
    if (cents < 0 || cents >= kBarcodeValueLimitCents) {
        throw Error("ValorDocumento " + title.ValorDocumento.FormatCurrency() +
                    " não cabe no código de barras (de R$ 0,00 a R$ 99.999.999,99)");
    }
    if (free_field.size() != 25 || !IsAllDigits(free_field)) {
        throw Error("Campo livre do código de barras do banco " + Nome +
                    " deve ter 25 dígitos: \"" + EscapeControls(free_field) + "\"");
    }
    std::string barcode;
    barcode.reserve(44);
    barcode.append(ZeroPadInt(3, Numero)).push_back('9');
    barcode.append(factor);
    // R$ 153,75 is 15375 cents and is written as 0000015375.
    AppendZeroPadInt(barcode, 10, cents);
    barcode.append(free_field);
    // The check digit goes between the currency code and the factor, computed over the rest.
    barcode.insert(4, BarcodeCheckDigit(barcode));
    return barcode;
}

}  // namespace wexo
