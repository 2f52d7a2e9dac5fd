// Caixa Econômica Federal (bank 104), older SICOB collection product: a 10-digit nosso número
// and a beneficiary code of 11 digits (a 3-digit operation and an 8-digit account) that follows
// the agency in the barcode; CNAB 240 remittance and return. The title's carteira plays no part.
#pragma once

#include <string>

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoCaixaEconomicaSICOB : public TWexoBancoClass {
  public:
    explicit TWexoCaixaEconomicaSICOB(TWexoBanco& owner);

    // The last 10 digits of the nosso número (all of them when there are fewer).
    std::string SicobNossoNumero(const TWexoTitulo& title) const;
    // Check digit of Agencia followed by CodigoCedente, both as stored.
    std::string BeneficiaryCodeCheckDigit(const TWexoTitulo& title);
    // Check digit of Agencia followed by the account part of CodigoCedente (from its 4th
    // character, "0"-filled on the right to 8). An empty or short code gives an empty account
    // part, never an error.
    std::string AgencyAccountCheckDigit();

    // Caixa's check digit of all the nosso número's digits.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    // REQUIRES: Agencia of at most 4 digits and CodigoCedente of at most 11 digits (a longer or
    // non-numeric value raises).
    std::string BuildBarcode(TWexoTitulo& title) override;
    // SicobNossoNumero "-" check digit.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia "/" CodigoCedente "-" beneficiary code check digit.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader240(std::int32_t file_number) override;
    std::string RemittanceDetail240(TWexoTitulo& title) override;
    std::string RemittanceTrailer240(TRemittanceLines& lines) override;
    // No return layout of SICOB is known: refused as not supported.
    ReturnFile ReadReturn240(const ReturnLines& lines) override;

  private:
    std::string CodeCheckDigit();
    // Agencia right-filled to 4, CodigoCedente right-filled to 11 (both with "0"), code digit.
    std::string Convenio16();
    std::string SegmentP(TWexoTitulo& title);
    std::string SegmentQ(TWexoTitulo& title);
};

}  // namespace wexo
