// Banco Mercantil CNAB 400 return. UNVERIFIED: no manual of this layout could be read; the
// positions below come from a single reader of another project, which gives the detail only
// (no header or trailer fields, no occurrence table) and reads several amounts eleven
// characters wide where every other bank has thirteen. They are kept as that reader has them
// until a file or manual of the bank settles them. Without an occurrence table every entry
// keeps the bank's code with category "outros", which is not a problem of the file.
#include "banks/cnab400_return.hpp"
#include "banks/mercantil.hpp"

namespace wexo {
namespace {

class MercantilReturn400 : public Cnab400ReturnReader {
  protected:
    void ReadHeader(const ReturnRecord&, ReturnHeader&) const override {}

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(38, 62);
        const std::string number = d.Trimmed(67, 76);
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(77, 77));
        e.nosso_numero = StoredNossoNumero(number, 6);
        e.occurrence = d.Trimmed(109, 110);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 163, "valor do título");
        e.tariff = d.Cents(176, 186, "tarifa");
        e.iof = d.Cents(215, 225, "IOF");
        e.rebate = d.Cents(228, 238, "abatimento");
        e.discount = d.Cents(241, 251, "desconto");
        e.amount_paid = d.Cents(254, 266, "valor pago");
        e.interest_and_fine = d.Cents(267, 277, "juros de mora");
        e.credit_date = d.DateDdMmAa(296, 301, "data do crédito");
        AddReasons(e, ReasonCodes(d, 378, 387, 2), {});
        return e;
    }
};

}  // namespace

ReturnFile TWexoBancoMercantil::ReadReturn400(const ReturnLines& lines) {
    return MercantilReturn400().Read(lines, *this);
}

}  // namespace wexo
