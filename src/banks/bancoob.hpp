// Bancoob, Banco Cooperativo do Brasil (bank 756): a 7-digit nosso número with a check digit
// weighted 3, 1, 9, 7 over agency, beneficiary code and nosso número; CNAB 400 remittance and
// return.
#pragma once

#include <string>

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoob : public TWexoBancoClass {
  public:
    explicit TWexoBancoob(TWexoBanco& owner);

    // Agencia (4) + CodigoCedente (10) + NossoNumero (7), each "0"-filled on the left, weighted
    // by 3197... from the left; 11 minus the sum modulo 11, "0" for remainders 0 and 1. Does not
    // use Calculator. Raises a wexo::Error naming the field when one holds a non-digit.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    // Raises "Carteira Inválida." CR LF for an empty carteira, and a wexo::Error naming the field
    // for an agency, modalidade or beneficiary code that does not fit its barcode slot.
    std::string BuildBarcode(TWexoTitulo& title) override;
    // NossoNumero "-" check digit.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia "/" CodigoCedente.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    // Raises as BuildBarcode for an empty carteira.
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
};

}  // namespace wexo
