// Itaú CNAB 400 return: header, detail type "1" per movement, trailer. Type "3" (the PIX
// payload after occurrence 71) and type "4" (rateio) carry no movement of their own.
//
// Positions 254-266 hold what the bank credits to the account ("valor principal"), net of the
// tariff at 176-188: a payment of 61,40 with a tariff of 1,40 comes back as 60,00. The amount
// paid is therefore that value plus the tariff.
#include "banks/cnab400_return.hpp"
#include "banks/itau.hpp"
#include "banks/itau_return_codes.hpp"

namespace wexo {
namespace {

class ItauReturn400 : public Cnab400ReturnReader {
  protected:
    DetailKind Kind(const ReturnRecord&, std::string_view kind) const override {
        if (kind == "1") return DetailKind::kEntry;
        if (kind == "3" || kind == "4") return DetailKind::kSkipped;
        return DetailKind::kUnknown;
    }

    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        result.generated = h.DateDdMmAa(95, 100, "data de geração do arquivo");
        result.file_sequence = h.Number(109, 113, "número sequencial do arquivo retorno");
        result.credit_date = h.DateDdMmAa(114, 119, "data de crédito");
    }

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(38, 62);
        const std::string number = d.Trimmed(86, 93);
        e.bank_nosso_numero = d.Trimmed(83, 85) + "/" + WithCheckDigit(number, d.Text(94, 94));
        e.nosso_numero = StoredNossoNumero(number, 8);
        ReadOccurrence(d, 109, 110, e, ItauOccurrences());
        e.occurrence_date = d.DateDdMmAa(111, 116, "data de ocorrência");
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 165, "valor do título");
        e.tariff = d.Cents(176, 188, "tarifa de cobrança");
        e.iof = d.Cents(215, 227, "valor do IOF");
        e.rebate = d.Cents(228, 240, "valor do abatimento");
        e.discount = d.Cents(241, 253, "descontos");
        const Money credited = d.Cents(254, 266, "valor principal");
        e.amount_credited = credited;
        e.amount_paid = credited.IsZero() ? Money() : credited + e.tariff;
        e.interest_and_fine = d.Cents(267, 279, "juros de mora/multa");
        e.credit_date = d.DateDdMmAa(296, 301, "data do crédito");
        if (e.occurrence == "03" || e.occurrence == "60") {
            AddReasons(e, ReasonCodes(d, 378, 385, 2), ItauEntryErrors());
        } else {
            AddReasons(e, ReasonCodes(d, 378, 385, 2), {});
        }
        return e;
    }

    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        const std::int64_t details = t.Number(213, 220, "quantidade de detalhes");
        file.totals.titles = details;
        file.totals.value = t.Cents(221, 234, "valor total informado");
        // The count covers every detail record, the PIX and rateio records included.
        CheckCount(t, "registros de detalhe", details, t.Line() - 2);
    }
};

}  // namespace

ReturnFile TWexoBancoItau::ReadReturn400(const ReturnLines& lines) {
    return ItauReturn400().Read(lines, *this);
}

}  // namespace wexo
