// TWexoBancoClass: the contract between the engine and a bank, and the base rules used while
// no bank is selected.
//
// A bank subclass sets its identity and widths in its constructor and overrides what differs:
// its nosso-número check digit, its barcode free field, its printed fields and the records of
// the remittance layouts it supports. The base class supplies what every bank shares: the
// due-date factor, the general barcode check digit, the 44-digit barcode assembly with its
// checks, the typeable line and the default remittance file name.
//
// Every operation may use Calculator, whose settings persist between calls: an operation sets
// every calculator setting it relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/banco.hpp"
#include "util/calc_digito.hpp"
#include "util/clock.hpp"
#include "util/date.hpp"
#include "util/error.hpp"

namespace wexo {

class TWexoCedente;
class ReturnLines;
struct ReturnFile;

class TWexoBancoClass {
  public:
    explicit TWexoBancoClass(TWexoBanco& owner) : owner_(&owner) {}
    virtual ~TWexoBancoClass() = default;
    TWexoBancoClass(const TWexoBancoClass&) = delete;
    TWexoBancoClass& operator=(const TWexoBancoClass&) = delete;

    std::int32_t Digito = 0;
    std::string Nome = "Não definido";
    std::int32_t Numero = 0;
    TWexoCalcDigito Calculator;
    std::int32_t AgencyWidth = 4;
    std::int32_t WalletWidth = 0;
    std::int32_t AccountWidth = 10;
    std::int32_t TamanhoMaximoNossoNum = 10;

    TWexoBanco& Owner() const { return *owner_; }

    // Days from 1997-10-07 to the date without leading zeros (negative before it). From
    // 2025-02-22 on the banks restart the factor at 1000 and count up to 9999, then restart
    // again at 1000, so that it keeps four digits.
    virtual std::string DueDateFactor(Date date);
    // Modulo 11, weights 2..9; remainders 0 and 1 give "1" (a barcode digit is never "0").
    virtual std::string BarcodeCheckDigit(std::string_view digits);
    virtual std::string NossoNumeroCheckDigit(TWexoTitulo& title);
    // 44 digits, or a wexo::Error naming the field that does not fit.
    virtual std::string BuildBarcode(TWexoTitulo& title);
    virtual std::string FormatNossoNumero(TWexoTitulo& title);
    // The 47-digit typeable line of a 44-digit barcode, 54 characters with dots and blanks.
    virtual std::string BuildTypeableLine(std::string_view barcode);
    virtual std::string FormatBeneficiaryCode(TWexoTitulo& title);
    virtual std::string RemittanceHeader400(std::int32_t file_number);
    virtual std::string RemittanceHeader240(std::int32_t file_number);
    virtual std::string RemittanceDetail400(TWexoTitulo& title);
    virtual std::string RemittanceDetail240(TWexoTitulo& title);
    virtual std::string RemittanceTrailer400(TRemittanceLines& lines);
    virtual std::string RemittanceTrailer240(TRemittanceLines& lines);
    // The engine's folder + NomeArqRemessa, or the first free "cbddmmNN.rem" of today.
    virtual std::string RemittanceFileName();
    // Today's n-th default name in the engine's remittance folder: "cbddmmNN.rem", NN from 01
    // to kDefaultRemittanceNames. The engine claims them in order, so a name another run took
    // in the meantime moves its file to the next one.
    std::string DefaultRemittanceName(int n);
    static constexpr int kDefaultRemittanceNames = 99;
    // The error for a day whose every default name is taken.
    Error NoFreeRemittanceName();
    // The return file of the layout, read into entries, totals and problems. The base refuses
    // with "Linha 1: layout de retorno CNAB 240 do banco <Nome> não suportado"; a bank overrides
    // the layouts it reads. REQUIRES: lines.Layout() is the method's layout.
    virtual ReturnFile ReadReturn240(const ReturnLines& lines);
    virtual ReturnFile ReadReturn400(const ReturnLines& lines);

    // Records the title takes in the layout: segments of the lot in CNAB 240 (P and Q unless
    // the bank writes more), records in CNAB 400 (one unless the bank writes more). Must agree
    // with what RemittanceDetail240/400 return: the engine adds them up to refuse, before
    // writing anything, a file whose record numbers would not fit their fields.
    virtual std::int32_t DetailRecordCount(TWexoLayoutRemessa layout,
                                           const TWexoTitulo& title) const;
    // How many detail records the layout's numbering holds: CNAB 240 numbers a lot's segments
    // in five digits (99.999); CNAB 400 numbers every record of the file in six, the header
    // and the trailer included (999.997 left for the titles).
    virtual std::int64_t DetailRecordCapacity(TWexoLayoutRemessa layout) const;

    // True when the layout's trailer reads or edits the entries before it; the engine then
    // keeps the file in memory until the trailer is built. Other trailers need only the count,
    // and the file is written as it is built.
    virtual bool TrailerReadsEntries(TWexoLayoutRemessa) const { return false; }

  protected:
    // Raises "Linha 1: layout de retorno <layout> do banco <Nome> não suportado".
    [[noreturn]] void RefuseReturnLayout(TWexoLayoutRemessa layout, const std::string& detail,
                                         int line = 1) const;
    TWexoBoleto& Engine() const;
    TWexoCedente& Cedente() const;
    // The engine clock's now: record dates and times.
    DateTime Now() const;
    // 0-based position of title among the remittance's titles (record numbers derive from it).
    std::int64_t TitleIndex(const TWexoTitulo& title) const;

    // Bank number (3) + "9" + check digit + due-date factor (4) + value in cents (10) + the
    // bank's 25-digit free field. Raises a wexo::Error when the free field is not 25 digits,
    // the value is negative or reaches R$ 100.000.000,00, or the due date lies before
    // 1997-10-07. A title without due date gets the factor "0000".
    std::string AssembleBarcode(const TWexoTitulo& title, std::string_view free_field);

  private:
    TWexoBanco* owner_;
};

}  // namespace wexo
