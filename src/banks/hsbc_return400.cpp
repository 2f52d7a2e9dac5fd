// HSBC CNAB 400 return: header (credit date at 120-125, file sequence at 389-393), detail type
// "1" with the nosso número at 63-72 and its check digit at 73, trailer. One reason code
// ("complemento da ocorrência", 302-303). 254-266 is the principal paid, which is also what
// the bank credits.
#include <array>

#include "banks/cnab400_return.hpp"
#include "banks/hsbc.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// The same two digits mean different things here and in the reason tables: occurrence "07" is a
// payment on account, reason "07" an invalid due date. The fourth value is set for settlements and
// write-offs that end the title, and left out for payments on account (07 and 33), after which a
// balance may remain.
constexpr auto kOccurrences = std::to_array<OccurrenceInfo>({
    {"02", "Entrada confirmada", C::kEntradaConfirmada},
    {"03", "Entrada rejeitada ou instrução rejeitada", C::kEntradaRejeitada},
    {"06", "Liquidação normal em dinheiro", C::kLiquidacao, true},
    {"07", "Liquidação por conta em dinheiro", C::kLiquidacao},
    {"09", "Baixa automática", C::kBaixa, true},
    {"10", "Baixado conforme instruções", C::kBaixa, true},
    {"11", "Títulos em ser", C::kOutros},
    {"12", "Abatimento concedido", C::kAlteracao},
    {"13", "Abatimento cancelado", C::kAlteracao},
    {"14", "Vencimento prorrogado", C::kAlteracao},
    {"15", "Liquidação em cartório em dinheiro", C::kLiquidacao, true},
    {"16", "Liquidação - baixado/devolvido em data anterior, dinheiro", C::kLiquidacao, true},
    {"17", "Entregue em cartório", C::kProtesto},
    {"18", "Instrução automática de protesto/Serasa", C::kProtesto},
    {"21", "Instrução de alteração de mora", C::kAlteracao},
    {"22", "Instrução de protesto/Serasa processada", C::kProtesto},
    {"23", "Cancelamento de protesto/Serasa processado", C::kProtesto},
    {"27", "Número do cedente ou controle do participante alterado", C::kAlteracao},
    {"31", "Liquidação normal em cheque/compensação/banco correspondente", C::kLiquidacao, true},
    {"32", "Liquidação em cartório em cheque", C::kLiquidacao, true},
    {"33", "Liquidação por conta em cheque", C::kLiquidacao},
    {"36", "Liquidação - baixado/devolvido em data anterior, cheque", C::kLiquidacao, true},
    {"37", "Baixa de título protestado", C::kProtesto, true},
    {"38", "Liquidação de título não registrado em dinheiro", C::kLiquidacao, true},
    {"39", "Liquidação de título não registrado em cheque", C::kLiquidacao, true},
    {"49", "Vencimento alterado", C::kAlteracao},
    {"51", "Título DDA aceito pelo sacado", C::kOutros},
    {"52", "Título DDA não reconhecido pelo sacado", C::kOutros},
    {"69", "Despesas/custas de cartório", C::kTarifa},
    {"70", "Ressarcimento sobre títulos", C::kOutros},
    {"71", "Ocorrência não permitida para título em garantia", C::kInstrucaoRejeitada},
    {"72", "Concessão de desconto aceito", C::kAlteracao},
    {"73", "Cancelamento de desconto aceito", C::kAlteracao},
    {"74", "Cancelamento de desconto aceito", C::kAlteracao},
});

// Looked up only for occurrence "03", whose code at 302-303 tells why the entry or instruction was
// refused.
constexpr auto kRejections = std::to_array<ReasonInfo>({
    {"01", "Valor do desconto não informado/inválido"},
    {"03", "CEP inválido"},
    {"05", "Código da moeda inválido"},
    {"06", "Prazo de protesto inválido"},
    {"07", "Data de vencimento inválida"},
    {"08", "Nosso número não corresponde à conta cobrança"},
    {"12", "CEP sem agência cobradora"},
    {"18", "Nosso número já existente"},
    {"19", "Valor do título inválido"},
    {"22", "Conta não cadastrada"},
    {"35", "Nosso número inválido"},
    {"36", "Data de emissão inválida"},
    {"44", "Nosso número duplicado no movimento"},
    {"52", "Nosso número duplicado"},
    {"64", "Título baixado (data na posição 111-116)"},
    {"83", "Nosso número inexistente"},
});

// For a confirmed entry the code at 302-303 is a remark and not an error, so it has its own table,
// apart from the rejections.
constexpr auto kEntryNotes = std::to_array<ReasonInfo>({
    {"A4", "Pagador DDA"},
});

// Supplies the column positions of HSBC's header, detail and trailer to the shared CNAB 400
// reader, which runs through the lines and calls these methods. The class keeps no state: each
// method writes only to the result it is handed or returns.
class HsbcReturn400 : public Cnab400ReturnReader {
  protected:
    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        result.generated = h.DateDdMmAa(95, 100, "data de gravação do arquivo");
        result.credit_date = h.DateDdMmAa(120, 125, "data do crédito");
        result.file_sequence = h.Number(389, 393, "número sequencial do arquivo");
    }

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(38, 62);
        // The trimmed number serves two forms: the bank's own, joined with the check digit at 73,
        // and the stored one, fitted to this bank's ten positions so that it can be matched with a
        // title's nosso número.
        const std::string number = d.Trimmed(63, 72);
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(73, 73));
        e.nosso_numero = StoredNossoNumero(number, 10);
        // Has to run before the reason table is chosen below, since that choice reads
        // e.occurrence.
        ReadOccurrence(d, 109, 110, e, kOccurrences);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 165, "valor do título");
        e.tariff = d.Cents(176, 188, "tarifa ou custas");
        e.rebate = d.Cents(228, 240, "valor do abatimento");
        e.discount = d.Cents(241, 253, "valor do desconto");
        e.amount_paid = d.Cents(254, 266, "valor pago");
        // The tariff is not deducted: 100.00 paid with a tariff of 2.50 gives 100.00 credited, and
        // the 2.50 stays in its own field.
        e.amount_credited = e.amount_paid;
        e.interest_and_fine = d.Cents(267, 279, "juros de mora");
        // The occurrence decides how the code at 302-303 is read. Occurrences other than "02" and
        // "03" get an empty table, so their code is not given a text that belongs to another
        // meaning.
        const ReasonTable table = e.occurrence == "03"   ? ReasonTable(kRejections)
                                  : e.occurrence == "02" ? ReasonTable(kEntryNotes)
                                                         : ReasonTable();
        // Two positions split into codes of width 2 give at most one reason per detail.
        AddReasons(e, ReasonCodes(d, 302, 303, 2), table);
        return e;
    }

    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        // Both totals concern titles still open at the bank ("em ser"), so they need not agree
        // with the number or the sum of the details read from the same file.
        file.totals.titles = t.Number(18, 25, "quantidade de títulos em ser");
        file.totals.value = t.Cents(26, 39, "valor dos títulos em ser");
    }
};

}  // namespace

// A temporary reader is enough, as nothing is kept between files; the bank object is passed along
// for the shared reader to use.
ReturnFile TWexoBancoHSBC::ReadReturn400(const ReturnLines& lines) {
    return HsbcReturn400().Read(lines, *this);
}

}  // namespace wexo
