/*
 * Checks a CPF or CNPJ by working out its two check digits and comparing them with those given,
 * and lays the number out in its mask. Validate cleans the text, runs the check for TipoDocto and
 * reports the result; the checks return nothing and answer through error_message_, where empty
 * text means valid. calculator_ is shared by both, so each sets it up before use. FormatDocument
 * works from documento_ alone and needs no earlier Validate.
 */
#include "util/validador.hpp"

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Numbers of one repeated digit pass the check digit arithmetic, so they are refused by list. The
// dots keep the entries apart: eleven digits can match only a whole one.
constexpr const char* kRepeatedCpfs =
    "11111111111.22222222222.33333333333.44444444444.55555555555.66666666666.77777777777."
    "88888888888.99999999999.00000000000";

}  // namespace

std::string TWexoValidador::CleanDocument(const std::string& text) const {
    std::string out;
    for (char c : text) {
        if (IgnorarChar.find(c) != std::string::npos) continue;
        out.push_back(c);
    }
    // Trim comes last, so blanks uncovered by a dropped character go too: "- 191" becomes "191".
    return Trim(UpperAscii(out));
}

bool TWexoValidador::Validate() {
    error_message_.clear();
    cleaned_document_ = CleanDocument(documento_);
    calculated_digits_.clear();
    const bool cpf = TipoDocto == TWexoValTipoDocto::docCPF;
    // Decided before any zero fill: with AjustarTamanho an empty text would otherwise reach the
    // checks as a row of zeros.
    if (cleaned_document_.empty()) {
        if (PermiteVazio) return true;
        error_message_ = std::string(cpf ? "CPF" : "CNPJ") + " não pode ser vazio.";
    }
    if (error_message_.empty()) {
        if (cpf) {
            CheckCpf(cleaned_document_);
        } else {
            CheckCnpj(cleaned_document_);
        }
    }
    if (error_message_.empty()) return true;
    if (OnMsgErro) OnMsgErro(error_message_);
    if (RaiseExcept) throw Error(error_message_);
    return false;
}

void TWexoValidador::CheckCpf(std::string d) {
    if (AjustarTamanho) d = PadLeftTo(d, 11, '0');
    if (d.size() != 11 || !IsAllDigits(d)) {
        error_message_ = "CPF deve ter 11 digitos. (Apenas numeros)";
        return;
    }
    if (std::string_view(kRepeatedCpfs).find(d) != std::string_view::npos) {
        error_message_ = "CPF inválido !";
        return;
    }
    calculator_.FirstWeight = 2;
    calculator_.LastWeight = 11;
    calculator_.Formula = TWexoCalcFormula::Modulo11;
    calculator_.Document = d.substr(0, 9);
    calculator_.Calculate();
    const char first = static_cast<char>('0' + calculator_.FinalDigit);
    // The second digit also covers the first: for 11144477735, 111444777 gives 3, then 1114447773
    // gives 5.
    calculator_.Document = d.substr(0, 9) + first;
    calculator_.Calculate();
    const char second = static_cast<char>('0' + calculator_.FinalDigit);
    calculated_digits_ = {first, second};
    if (d[9] != first || d[10] != second) {
        error_message_ = "CPF inválido.";
        if (ExibeDigitoCorreto) error_message_ += ".. Digito calculado: " + calculated_digits_;
    }
}

void TWexoValidador::CheckCnpj(std::string d) {
    if (AjustarTamanho) d = PadLeftTo(d, 14, '0');
    if (d.size() != 14 || !IsAllDigits(d)) {
        error_message_ = "CNPJ deve ter 14 digitos. (Apenas numeros)";
        return;
    }
    // Zeros alone give check digits 00, so the arithmetic would accept them.
    if (d == "00000000000000") {
        error_message_ = "CNPJ inválido.";
        return;
    }
    calculator_.ResetDefaults();
    calculator_.Document = d.substr(0, 12);
    calculator_.Calculate();
    const char first = static_cast<char>('0' + calculator_.FinalDigit);
    calculator_.Document = d.substr(0, 12) + first;
    calculator_.Calculate();
    const char second = static_cast<char>('0' + calculator_.FinalDigit);
    calculated_digits_ = {first, second};
    if (d[12] != first || d[13] != second) {
        error_message_ = "CNPJ inválido.";
        if (ExibeDigitoCorreto) error_message_ += ".. Digito calculado: " + calculated_digits_;
    }
}

std::string TWexoValidador::FormatDocument() const {
    const std::string clean = CleanDocument(documento_);
    if (TipoDocto == TWexoValTipoDocto::docCPF) {
        // Pads whatever AjustarTamanho says, so that each mask position exists: "191" gives
        // "000.000.001-91".
        const std::string s = PadLeftTo(clean, 11, '0');
        return Copy(s, 1, 3) + "." + Copy(s, 4, 3) + "." + Copy(s, 7, 3) + "-" + Copy(s, 10, 2);
    }
    const std::string s = PadLeftTo(clean, 14, '0');
    return Copy(s, 1, 2) + "." + Copy(s, 3, 3) + "." + Copy(s, 6, 3) + "/" + Copy(s, 9, 4) + "-" +
           Copy(s, 13, 2);
}

}  // namespace wexo
