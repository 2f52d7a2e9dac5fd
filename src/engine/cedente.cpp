/*
 * Normalises the beneficiary's agency, account and CNPJ/CPF as they are assigned. The bank must be
 * selected before an agency or account is set, and TipoInscricao before a CNPJ/CPF, since the
 * setters use them at once and stored values are not redone later.
 */
#include "engine/cedente.hpp"

#include "engine/boleto.hpp"
#include "util/text.hpp"
#include "util/validador.hpp"

namespace wexo {
namespace {

// A non-zero numeric text loses blanks and leading zeros and is re-filled to width.
void StoreNormalised(std::string& stored, const std::string& value, std::int32_t width) {
    if (value == stored) return;
    stored = value;
    const std::int32_t number = ToIntOrZero(value);
    // With width 4, "123" becomes "0123"; a text that counts as zero stays as typed.
    if (number != 0) stored = ZeroPadInt(width, number);
}

}  // namespace

void TWexoCedente::SetAgencia(const std::string& value) {
    StoreNormalised(agencia_, value, owner_->Banco.AgencyWidth());
}

void TWexoCedente::SetConta(const std::string& value) {
    StoreNormalised(conta_, value, owner_->Banco.AccountWidth());
}

void TWexoCedente::SetCNPJCPF(const std::string& value) {
    if (value == cnpjcpf_) return;
    if (TipoInscricao == TWexoPessoa::pOutras) {
        cnpjcpf_ = value;
        return;
    }
    TWexoValidador validator;
    validator.TipoDocto = TipoInscricao == TWexoPessoa::pFisica ? TWexoValTipoDocto::docCPF
                                                                : TWexoValTipoDocto::docCNPJ;
    validator.IgnorarChar = "./-";
    validator.RaiseExcept = true;
    validator.SetDocumento(value);
    validator.Validate();
    // Reached only when Validate has not thrown, so a refused document leaves the old one in
    // place.
    cnpjcpf_ = validator.FormatDocument();
}

}  // namespace wexo
