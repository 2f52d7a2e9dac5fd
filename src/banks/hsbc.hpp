// HSBC (bank 399): nosso-número check digit ("P" for remainder 1), barcode free field, printed
// fields and the CNAB 400 remittance and return.
#pragma once

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoHSBC : public TWexoBancoClass {
  public:
    explicit TWexoBancoHSBC(TWexoBanco& owner);

    // "0".."9" or "P": modulo 11, weights 2..7, over carteira + nosso número as stored.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    std::string BuildBarcode(TWexoTitulo& title) override;
    // The nosso número in groups of 2, 3, 3 and 2 and its check digit: "00 000 000 01 9".
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia, a blank, Conta and ContaDigito: "1234 0123456".
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
};

}  // namespace wexo
