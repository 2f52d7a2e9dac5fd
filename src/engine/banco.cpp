/*
 * Passes the engine's questions about a bank to the rule object now installed, and translates bank
 * kinds to and from their names. Nothing is cached here: numbers, widths and texts are asked of
 * the rule object at each call, so the answers change as soon as SetTipoCobranca has replaced it.
 * ReadReturn is the one forwarding call that makes a choice, by the layout of the lines.
 */
#include "engine/banco.hpp"

#include <array>
#include <utility>

#include "engine/banco_class.hpp"
#include "engine/return_file.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// Serves both directions of the name translation, so a new enumerator needs a row here and a
// larger array size. The size must equal the number of rows: a spare element would hold a null
// name, which ParseTipoCobranca would compare with.
constexpr std::array<std::pair<TWexoTipoCobranca, const char*>, 12> kTipoNames = {{
    {TWexoTipoCobranca::cobNenhum, "cobNenhum"},
    {TWexoTipoCobranca::cobBancoDoBrasil, "cobBancoDoBrasil"},
    {TWexoTipoCobranca::cobSantander, "cobSantander"},
    {TWexoTipoCobranca::cobCaixaEconomica, "cobCaixaEconomica"},
    {TWexoTipoCobranca::cobCaixaSicob, "cobCaixaSicob"},
    {TWexoTipoCobranca::cobBradesco, "cobBradesco"},
    {TWexoTipoCobranca::cobItau, "cobItau"},
    {TWexoTipoCobranca::cobBancoMercantil, "cobBancoMercantil"},
    {TWexoTipoCobranca::cobSicred, "cobSicred"},
    {TWexoTipoCobranca::cobBancoob, "cobBancoob"},
    {TWexoTipoCobranca::cobBanrisul, "cobBanrisul"},
    {TWexoTipoCobranca::cobHSBC, "cobHSBC"},
}};

}  // namespace

std::string TipoCobrancaName(TWexoTipoCobranca tipo) {
    for (const auto& [value, name] : kTipoNames) {
        if (value == tipo) return name;
    }
    // A value without a row in the table gives an empty string.
    return {};
}

// The match is exact, upper and lower case included. On false, tipo keeps the value the caller
// gave it.
bool ParseTipoCobranca(const std::string& name, TWexoTipoCobranca& tipo) {
    for (const auto& [value, text] : kTipoNames) {
        if (name == text) {
            tipo = value;
            return true;
        }
    }
    return false;
}

TWexoBanco::TWexoBanco(TWexoBoleto* owner) : owner_(owner) {
    // Checked before the rules are built, because they reach the engine's data and clock through
    // this owner.
    if (owner == nullptr) throw Error("Aowner deve ser do tipo TWexoBoleto");
    // The base rules match the initial cobNenhum, so the selector can answer before a bank is
    // chosen.
    rules_ = std::make_unique<TWexoBancoClass>(*this);
}

// Defined here because the header only declares TWexoBancoClass, and unique_ptr needs the complete
// type to delete it.
TWexoBanco::~TWexoBanco() = default;

void TWexoBanco::SetTipoCobranca(TWexoTipoCobranca value) {
    // Selecting the current bank again keeps its rule object, so references to it and any state in
    // it survive.
    if (value == tipo_) return;
    rules_.reset();
    rules_ = MakeBankRule(value, *this);
    tipo_ = value;
}

std::int32_t TWexoBanco::Numero() const {
    return rules_->Numero;
}
std::int32_t TWexoBanco::Digito() const {
    return rules_->Digito;
}
std::string TWexoBanco::Nome() const {
    return rules_->Nome;
}
std::int32_t TWexoBanco::TamanhoMaximoNossoNum() const {
    return rules_->TamanhoMaximoNossoNum;
}
std::int32_t TWexoBanco::AgencyWidth() const {
    return rules_->AgencyWidth;
}
std::int32_t TWexoBanco::WalletWidth() const {
    return rules_->WalletWidth;
}
std::int32_t TWexoBanco::AccountWidth() const {
    return rules_->AccountWidth;
}

std::string TWexoBanco::FormatNossoNumero(TWexoTitulo& t) {
    return rules_->FormatNossoNumero(t);
}
std::string TWexoBanco::BuildBarcode(TWexoTitulo& t) {
    return rules_->BuildBarcode(t);
}
std::string TWexoBanco::BuildTypeableLine(const std::string& barcode) {
    return rules_->BuildTypeableLine(barcode);
}
std::string TWexoBanco::FormatBeneficiaryCode(TWexoTitulo& t) {
    return rules_->FormatBeneficiaryCode(t);
}
std::string TWexoBanco::RemittanceHeader400(std::int32_t n) {
    return rules_->RemittanceHeader400(n);
}
std::string TWexoBanco::RemittanceHeader240(std::int32_t n) {
    return rules_->RemittanceHeader240(n);
}
std::string TWexoBanco::RemittanceDetail400(TWexoTitulo& t) {
    return rules_->RemittanceDetail400(t);
}
std::string TWexoBanco::RemittanceDetail240(TWexoTitulo& t) {
    return rules_->RemittanceDetail240(t);
}
std::string TWexoBanco::RemittanceTrailer400(TRemittanceLines& lines) {
    return rules_->RemittanceTrailer400(lines);
}
std::string TWexoBanco::RemittanceTrailer240(TRemittanceLines& lines) {
    return rules_->RemittanceTrailer240(lines);
}
std::string TWexoBanco::RemittanceFileName() {
    return rules_->RemittanceFileName();
}

ReturnFile TWexoBanco::ReadReturn(const ReturnLines& lines) {
    // Any layout but c240 goes to the 400 column reader. The base rules refuse both with an Error.
    return lines.Layout() == TWexoLayoutRemessa::c240 ? rules_->ReadReturn240(lines)
                                                      : rules_->ReadReturn400(lines);
}

}  // namespace wexo
