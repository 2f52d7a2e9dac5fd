// Bancoob (Sicoob) CNAB 400 return: header (its "COBRANÇA" written with a cedilla, so widths
// count characters), detail type "1" laid out as Banco do Brasil's type "7" with the nosso
// número at 63-73 and its check digit at 74, trailer. The bank gives one reason code (81-82,
// "código de baixa/recusa") without a published table, so reasons carry no text.
#include <array>

#include "banks/bancoob.hpp"
#include "banks/cnab400_return.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// Turns the lines of a Bancoob CNAB 400 return into a ReturnFile. ReadReturn400 creates a reader
// and passes it the lines and the bank object; the inherited Read drives the overrides, which fill
// the header, one entry per detail and the totals. The reader keeps no data of its own, so results
// live only in the objects handed to the overrides. The occurrence table gives each code its text
// and category, with a trailing true on exactly the settlement and write-off codes.
constexpr auto kOccurrences = std::to_array<OccurrenceInfo>({
    {"02", "Confirmação de entrada de título", C::kEntradaConfirmada},
    {"04", "Transferência de carteira/entrada", C::kOutros},
    {"05", "Liquidação sem registro", C::kLiquidacao, true},
    {"06", "Liquidação normal", C::kLiquidacao, true},
    {"09", "Baixa de título", C::kBaixa, true},
    {"10", "Baixa solicitada", C::kBaixa, true},
    {"11", "Títulos em ser", C::kOutros},
    {"14", "Alteração de vencimento", C::kAlteracao},
    {"15", "Liquidação em cartório", C::kLiquidacao, true},
    {"23", "Encaminhado a protesto", C::kProtesto},
    {"27", "Confirmação de alteração de dados", C::kAlteracao},
    {"48", "Confirmação de transferência de carteira/modalidade", C::kAlteracao},
});

class BancoobReturn400 : public Cnab400ReturnReader {
  protected:
    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        result.generated = h.DateDdMmAa(95, 100, "data de gravação do arquivo");
        result.file_sequence = h.Number(101, 107, "sequencial do retorno");
    }

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(38, 62);
        // One trimmed field of eleven characters feeds both forms: the bank's, joined with the
        // digit at 74, and the stored one, built with a width of 7.
        const std::string number = d.Trimmed(63, 73);
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(74, 74));
        e.nosso_numero = StoredNossoNumero(number, 7);
        ReadOccurrence(d, 109, 110, e, kOccurrences);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 165, "valor do título");
        e.credit_date = d.DateDdMmAa(176, 181, "data do crédito");
        // Seven digits here, not the thirteen of the other amounts: 0000250 is 2.50.
        e.tariff = d.Cents(182, 188, "valor da tarifa");
        e.iof = d.Cents(215, 227, "IOF");
        e.rebate = d.Cents(228, 240, "valor do abatimento");
        e.discount = d.Cents(241, 253, "valor do desconto");
        e.amount_paid = d.Cents(254, 266, "valor recebido");
        e.interest_and_fine = d.Cents(267, 279, "juros de mora");
        e.amount_credited = d.Cents(306, 318, "valor do lançamento");
        // The range is exactly one code wide, so an entry gets at most one reason.
        AddReasons(e, ReasonCodes(d, 81, 82, 2), {});
        return e;
    }

    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        const std::int64_t details = t.Number(164, 171, "quantidade de registros de detalhe");
        file.totals.titles = details;
        // Compares with the entries gathered so far, so the trailer must be read after the last
        // detail.
        CheckCount(t, "registros de detalhe", details,
                   static_cast<std::int64_t>(file.entries.size()));
    }
};

}  // namespace

ReturnFile TWexoBancoob::ReadReturn400(const ReturnLines& lines) {
    return BancoobReturn400().Read(lines, *this);
}

}  // namespace wexo
