// Caixa Econômica Federal (bank 104), current collection product: a 17-digit nosso número made
// of the carteira's modality ("1" registered "RG", "2" not registered "SR"), the issuer digit
// "4" and 15 digits; a 6-digit beneficiary code with its own check digit; CNAB 240 remittance and
// return.
#pragma once

#include <string>
#include <string_view>

#include "engine/banco_class.hpp"

namespace wexo {

// Caixa's modulo 11 check digit over digits (weights 9..2 from the rightmost digit, repeating):
// the remainder itself, "0" for a remainder of 10. Resets and sets calculator for the call.
// Shared with the SICOB product.
std::string CaixaCheckDigit(TWexoCalcDigito& calculator, std::string_view digits);

class TWexoCaixaEconomica : public TWexoBancoClass {
  public:
    explicit TWexoCaixaEconomica(TWexoBanco& owner);

    // "14" (carteira "RG") or "24" ("SR") followed by the nosso número's digits zero-filled to
    // 15. Raises the invalid-carteira error for any other carteira.
    std::string ComposeCaixaNossoNumero(const TWexoTitulo& title) const;
    // Check digit of the beneficiary's CodigoCedente as stored.
    std::string BeneficiaryCodeCheckDigit(const TWexoTitulo& title);

    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    // REQUIRES: CodigoCedente of at most 6 digits (a longer or non-numeric code raises).
    std::string BuildBarcode(TWexoTitulo& title) override;
    // Composed nosso número "-" check digit.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia "/" CodigoCedente "-" beneficiary code check digit.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader240(std::int32_t file_number) override;
    std::string RemittanceDetail240(TWexoTitulo& title) override;
    std::string RemittanceTrailer240(TRemittanceLines& lines) override;
    ReturnFile ReadReturn240(const ReturnLines& lines) override;

  private:
    std::string SegmentP(TWexoTitulo& title);
    std::string SegmentQ(TWexoTitulo& title);
};

}  // namespace wexo
