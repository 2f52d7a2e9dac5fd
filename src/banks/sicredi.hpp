// Sicredi (bank 748): nosso-número check digit, barcode free field with its own check digit,
// printed fields and the CNAB 400 remittance (the only layout the bank takes).
//
// The beneficiary's fields carry Sicredi's terms: Agencia is the cooperative, AgenciaDigito the
// two-digit branch, CodigoCedente the beneficiary code of the check digit, Conta the
// beneficiary code of the barcode and Modalidade the barcode's collection kind.
#pragma once

#include <cstdint>
#include <string>

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoSicredi : public TWexoBancoClass {
  public:
    explicit TWexoBancoSicredi(TWexoBanco& owner);

    // "0".."9": modulo 11 (weights 2..7) of Agencia, AgenciaDigito, CodigoCedente and the
    // nosso número as stored; remainder 1 gives "1", remainder 0 gives "0".
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    std::string BuildBarcode(TWexoTitulo& title) override;
    // NN/NNNNNN-D, e.g. 09/200001-6.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia "." AgenciaDigito "." Conta.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
};

}  // namespace wexo
