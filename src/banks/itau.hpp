// Banco Itaú (bank 341): nosso-número check digit (DAC), barcode free field, printed fields,
// CNAB 400 and CNAB 240 remittance and return.
//
// The CNAB 400 records are numbered by a counter that the header sets to 1 and every record
// advances, because a title takes one or two records depending on its carteira and messages.
#pragma once

#include <cstdint>

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBancoItau : public TWexoBancoClass {
  public:
    explicit TWexoBancoItau(TWexoBanco& owner);

    // Modulo 10 (weights 2, 1 from the right) of carteira + nosso número for carteiras 126,
    // 131, 146, 150 and 168; of agency + account + carteira + nosso número for the others.
    std::string NossoNumeroCheckDigit(TWexoTitulo& title) override;
    // Free field: carteira (3) + nosso número (8) + DAC + agency (4) + account (5) + account
    // check digit + "000".
    std::string BuildBarcode(TWexoTitulo& title) override;
    // "109/12345678-0".
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agencia/Conta-ContaDigito, e.g. "0057/12345-6".
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    // Upper-cased (a-z only). A title of carteira 102, 103, 107, 172, 173 or 196 is a "61"
    // record, followed by a "62" message record when it has message lines; any other title is
    // one record of type "1".
    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;
    // CNAB 400: two records for a "61" title with messages, one otherwise.
    std::int32_t DetailRecordCount(TWexoLayoutRemessa layout,
                                   const TWexoTitulo& title) const override;

    // One lot "0001": file and lot header, segments P and Q per title, lot and file trailer.
    std::string RemittanceHeader240(std::int32_t file_number) override;
    std::string RemittanceDetail240(TWexoTitulo& title) override;
    ReturnFile ReadReturn240(const ReturnLines& lines) override;
    std::string RemittanceTrailer240(TRemittanceLines& lines) override;

  private:
    std::string CommonRecord400(TWexoTitulo& title);
    std::string CarteiraRecord400(TWexoTitulo& title);
    std::string MessageRecord400(const TWexoTitulo& title);
    std::int64_t NextRecord400() { return ++last_record400_; }
    std::string SegmentP(TWexoTitulo& title);
    std::string SegmentQ(TWexoTitulo& title);

    // Number of the last CNAB 400 record written; the header sets it to 1.
    std::int64_t last_record400_ = 1;
};

}  // namespace wexo
