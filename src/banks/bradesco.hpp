// Banco Bradesco (bank 237): nosso-número check digit, barcode free field, printed fields and
// the CNAB 400 remittance and return. Bradesco takes no CNAB 240 file: the base header refuses it.
#pragma once

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoBradesco : public TWexoBancoClass {
  public:
    explicit TWexoBancoBradesco(TWexoBanco& owner);

    // "0".."9" or "P": modulo 11 of Carteira + NossoNumero, weights 2..7 from the right;
    // remainder 1 gives "P", remainder 0 gives "0".
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    // Free field: agency (4) + carteira (2) + nosso número (11) + account (7) + "0".
    std::string BuildBarcode(TWexoTitulo& title) override;
    // Carteira/NossoNumero-check digit, e.g. "09/00000000001-1".
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia-AgenciaDigito/Conta-ContaDigito, e.g. "1234-0/012345-6".
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    // One 400-character record each, upper-cased (a-z only).
    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
};

}  // namespace wexo
