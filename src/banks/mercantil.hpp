// Banco Mercantil (bank 389): nosso número composed with the agency and carteira, its modulo-11
// check digit, the barcode free field, printed fields and the CNAB 400 remittance and return.
#pragma once

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoMercantil : public TWexoBancoClass {
  public:
    explicit TWexoBancoMercantil(TWexoBanco& owner);

    // Agency (4) + "22" + carteira + nosso número (6) + check digit: 15 characters with a
    // 4-digit agency and a 2-character carteira. The barcode, the printed nosso número and the
    // remittance detail all carry it.
    std::string NossoNumeroComposition(TWexoTitulo& title);

    // "0".."9": modulo 11, weights 2..9, over agency + "22" + carteira + nosso número.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    std::string BuildBarcode(TWexoTitulo& title) override;
    // "22" + carteira + nosso número + check digit.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia-AgenciaDigito/Conta-ContaDigito.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    // Unverified: the positions come from a single reader of another project, with no manual.
    ReturnFile ReadReturn400(const ReturnLines& lines) override;

  private:
    // The composition with carteira in the carteira's place and the check digit of the carteira
    // as stored.
    std::string CompositionFor(TWexoTitulo& title, const std::string& carteira);
};

}  // namespace wexo
