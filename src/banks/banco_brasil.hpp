// Banco do Brasil (bank 001): composed nosso número and its check digit, barcode free field,
// printed fields, CNAB 240 and CNAB 400 remittance and return.
#pragma once

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoBrasil : public TWexoBancoClass {
  public:
    explicit TWexoBancoBrasil(TWexoBanco& owner);

    // Convênio and nosso número joined by the carteira's rule (11, 17 or 18 digits).
    std::string ComposeNossoNumero(const TWexoTitulo& title) const;

    // "0".."9" or "X": modulo 11 of the composed number with weights 9..2 from the right.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    std::string BuildBarcode(TWexoTitulo& title) override;
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia-AgenciaDigito/Conta-ContaDigito.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader240(std::int32_t file_number) override;
    std::string RemittanceDetail240(TWexoTitulo& title) override;
    std::string RemittanceTrailer240(TRemittanceLines& lines) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    // Convênios of seven digits (detail type 7); the layout of shorter convênios (detail
    // type 1) is refused as not supported.
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
    // A title takes two records in either layout (CNAB 400: the title and its fine record).
    std::int32_t DetailRecordCount(TWexoLayoutRemessa, const TWexoTitulo&) const override {
        return 2;
    }

    ReturnFile ReadReturn240(const ReturnLines& lines) override;

  private:
    std::string Compose(const TWexoTitulo& title, int carteira) const;
    std::string SegmentP(TWexoTitulo& title);
    std::string SegmentQ(TWexoTitulo& title);
    std::string TitleRecord400(TWexoTitulo& title);
    std::string FineRecord400(TWexoTitulo& title);
};

}  // namespace wexo
