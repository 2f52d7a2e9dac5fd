// Banco Santander (bank 033): nosso-número check digit, barcode free field, printed fields and
// the CNAB 400 remittance, whose trailer carries the file's total face value.
#pragma once

#include "engine/banco_class.hpp"
#include "util/money.hpp"

namespace wexo {

class TWexoBancoSantander : public TWexoBancoClass {
  public:
    explicit TWexoBancoSantander(TWexoBanco& owner);

    // Face value of the remittance being written: the header sets it to 0 and every detail adds
    // the cents it wrote, so the trailer's total is the sum of the details' values.
    Money RemittanceTotal;

    // "0".."9": modulo 11, weights 2..9, over the 12-digit nosso número.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    std::string BuildBarcode(TWexoTitulo& title) override;
    // Nosso número (12), a blank and the check digit. Rewrites the title's carteira 4, 5 or 6
    // as the bank's three-digit code 102, 101 or 201.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia-AgenciaDigito/CodigoCedente.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    // Adds the title's value to RemittanceTotal and, for a protest date after the due date,
    // puts instruction "06" on the title when neither instruction holds it.
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
};

}  // namespace wexo
