// Banrisul (bank 041): the nosso número's two control digits (NC), the barcode free field with
// its own two control digits, printed fields, CNAB 400 and CNAB 240 remittance and return.
//
// The CNAB 400 trailer carries the total of the file's details: the rule object keeps that
// running total, resets it in the CNAB 400 header and adds the cents each detail writes, so a
// file must be written from header to trailer on one object. The CNAB 240 segments leave their
// sequence numbers as "*****" and the trailer numbers them in the line list it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/banco_class.hpp"

namespace wexo {

class TWexoBanrisul : public TWexoBancoClass {
  public:
    explicit TWexoBanrisul(TWexoBanco& owner);

    // The two NC digits of a nosso número: modulo 10 (weights 2, 1), then modulo 11 (weights
    // 2..7) over the digits and the first NC digit; a modulo-11 remainder of 1 raises the first
    // digit by one and repeats. Raises a wexo::Error when digits holds a non-digit.
    static std::string NossoNumeroControl(std::string_view digits);

    std::string BuildBarcode(TWexoTitulo& title) override;
    // Nosso número (8 digits) "." NC, e.g. 00000001.83.
    std::string FormatNossoNumero(TWexoTitulo& title) override;
    // Agency (4) "-" agency's 5th character and AgenciaDigito "/" CodigoCedente.
    std::string FormatBeneficiaryCode(TWexoTitulo& title) override;

    std::string RemittanceHeader400(std::int32_t file_number) override;
    std::string RemittanceDetail400(TWexoTitulo& title) override;
    std::string RemittanceTrailer400(TRemittanceLines& lines) override;
    ReturnFile ReadReturn400(const ReturnLines& lines) override;

    std::string RemittanceHeader240(std::int32_t file_number) override;
    std::string RemittanceDetail240(TWexoTitulo& title) override;
    ReturnFile ReadReturn240(const ReturnLines& lines) override;
    // Numbers the "*****" of every segment in lines (editing the entries) and sums the values
    // of the segments P into the lot trailer. REQUIRES: every detail is already in lines.
    std::string RemittanceTrailer240(TRemittanceLines& lines) override;
    // CNAB 240: segments P and Q, and R for a title with a fine.
    std::int32_t DetailRecordCount(TWexoLayoutRemessa layout,
                                   const TWexoTitulo& title) const override;
    // The CNAB 240 trailer numbers the segments already in the file.
    bool TrailerReadsEntries(TWexoLayoutRemessa layout) const override {
        return layout == TWexoLayoutRemessa::c240;
    }

  private:
    // Code the CNAB 400 detail and the CNAB 240 segments write for the title's occurrence kind.
    static const char* OccurrenceCode(const TWexoTitulo& title);
    std::string SegmentP(TWexoTitulo& title);
    std::string SegmentQ(TWexoTitulo& title);
    std::string SegmentR(TWexoTitulo& title);

    // Cents written by the CNAB 400 details since the last CNAB 400 header.
    std::int64_t total_cents_400_ = 0;
};

}  // namespace wexo
