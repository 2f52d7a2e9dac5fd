// Banrisul CNAB 400 return: header (no bank code in the trailer), detail type "1" per movement
// (in cobrança partilhada several per title, the first carrying the totals), trailer. Rateio
// records (type "3") and the partilhada summary (type "8") carry no movement of their own.
// Occurrences 16 and 18 confirm a change, or reject it when they carry reasons.
#include <array>

#include "banks/banrisul.hpp"
#include "banks/cnab400_return.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// Reads a Banrisul CNAB 400 return into a ReturnFile, classifying records by their type before
// their fields are taken. ReadReturn400 starts the inherited Read, which relies on Kind to sort
// records and on the Read overrides to fill header, entries and totals. Each detail's occurrence
// code is looked up in the first table for text and category; for three codes the second table
// then explains the reasons, and these can change the category. The trailing true is not tied to
// the category alone: partial settlement 07 lacks it, while 40, a protest code, has it.
constexpr auto kOccurrences = std::to_array<OccurrenceInfo>({
    {"02", "Confirmação de entrada", C::kEntradaConfirmada},
    {"03", "Entrada rejeitada", C::kEntradaRejeitada},
    {"04", "Baixa de título liquidado por edital", C::kBaixa, true},
    {"06", "Liquidação normal", C::kLiquidacao, true},
    {"07", "Liquidação parcial", C::kLiquidacao},
    {"08", "Baixa por pagamento, liquidação pelo saldo", C::kLiquidacao, true},
    {"09", "Devolução automática", C::kBaixa, true},
    {"10", "Baixado conforme instruções", C::kBaixa, true},
    {"11", "Arquivo levantamento", C::kOutros},
    {"12", "Concessão de abatimento", C::kAlteracao},
    {"13", "Cancelamento de abatimento", C::kAlteracao},
    {"14", "Vencimento alterado", C::kAlteracao},
    {"15", "Pagamento em cartório", C::kLiquidacao, true},
    {"16", "Alteração de dados", C::kAlteracao},
    {"18", "Alteração de instruções", C::kAlteracao},
    {"19", "Confirmação de instrução de protesto", C::kProtesto},
    {"20", "Confirmação de instrução para sustar protesto", C::kProtesto},
    {"21", "Aguardando autorização para protesto por edital", C::kProtesto},
    {"22", "Protesto sustado por alteração de vencimento e prazo de cartório", C::kProtesto},
    {"23", "Confirmação da entrada em cartório", C::kProtesto},
    {"25", "Devolução, liquidado anteriormente", C::kBaixa, true},
    {"26", "Devolvido pelo cartório de protesto por erro de informação", C::kProtesto},
    {"30", "Cobrança a creditar (liquidação em trânsito)", C::kOutros},
    {"31", "Título em trânsito pago em cartório", C::kOutros},
    {"32", "Reembolso e transferência desconto e vendor ou carteira em garantia", C::kOutros},
    {"33", "Reembolso e devolução desconto e vendor", C::kOutros},
    {"34", "Reembolso não efetuado por falta de saldo", C::kOutros},
    {"40", "Baixa de títulos protestados", C::kProtesto, true},
    {"41", "Despesa de aponte", C::kTarifa},
    {"42", "Alteração de título", C::kAlteracao},
    {"43", "Relação de títulos", C::kOutros},
    {"44", "Manutenção mensal", C::kTarifa},
    {"45", "Sustação de cartório e envio de título a cartório", C::kProtesto},
    {"46", "Fornecimento de formulário pré-impresso", C::kTarifa},
    {"47", "Confirmação de entrada - pagador DDA", C::kEntradaConfirmada},
    {"68", "Acerto dos dados do rateio de crédito", C::kAlteracao},
    {"69", "Cancelamento dos dados do rateio", C::kAlteracao},
});

// Used only for occurrences 03, 16 and 18. Codes are compared as two-character text, so the
// leading zero belongs to the code, and the numbering has gaps that must not be closed up.
constexpr auto kRejectionReasons = std::to_array<ReasonInfo>({
    {"01", "Código do banco inválido"},
    {"02", "Agência/conta/número de controle inválido"},
    {"04", "Código do movimento não permitido para a carteira"},
    {"05", "Código do movimento inválido"},
    {"08", "Nosso número inválido"},
    {"09", "Nosso número duplicado"},
    {"10", "Carteira inválida"},
    {"15", "Características da cobrança incompatíveis"},
    {"16", "Data de vencimento inválida"},
    {"17", "Data de vencimento anterior à data de emissão"},
    {"18", "Vencimento fora do prazo de operação"},
    {"20", "Valor do título inválido"},
    {"21", "Espécie do título inválida"},
    {"23", "Aceite inválido"},
    {"24", "Data de emissão inválida"},
    {"25", "Data de emissão posterior à data de entrada"},
    {"26", "Código de juros de mora inválido"},
    {"27", "Valor/taxa de juros de mora inválido"},
    {"28", "Código do desconto inválido"},
    {"29", "Valor do desconto maior ou igual ao valor do título"},
    {"30", "Desconto a conceder não confere"},
    {"32", "Valor do IOF inválido"},
    {"33", "Valor do abatimento inválido"},
    {"34", "Valor do abatimento maior ou igual ao valor do título"},
    {"37", "Código para protesto inválido"},
    {"38", "Prazo para protesto inválido"},
    {"39", "Pedido de protesto não permitido para o título"},
    {"40", "Título com ordem de protesto emitida"},
    {"41", "Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {"42", "Código para baixa/devolução inválido"},
    {"43", "Prazo para baixa/devolução inválido"},
    {"44", "Código da moeda inválido"},
    {"45", "Nome do pagador não informado"},
    {"46", "Tipo/número de inscrição do pagador inválidos"},
    {"47", "Endereço do pagador não informado"},
    {"48", "CEP inválido"},
    {"49", "CEP sem praça de cobrança"},
    {"50", "CEP referente a um banco correspondente"},
    {"52", "Unidade da federação inválida"},
    {"53", "Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "Sacador/avalista não informado"},
    {"57", "Código da multa inválido"},
    {"58", "Data da multa inválida"},
    {"59", "Valor/percentual da multa inválido"},
    {"60", "Movimento para título não cadastrado"},
    {"62", "Tipo de impressão inválido"},
    {"63", "Entrada para título já cadastrado"},
    {"79", "Data de juros de mora inválida"},
    {"80", "Data do desconto inválida"},
    {"86", "Seu número inválido"},
});

// Holds no fields and all its overrides are const, so nothing carries over from one detail to the
// next; whatever a later step needs must be in the entry or the file object.
class BanrisulReturn400 : public Cnab400ReturnReader {
  protected:
    // Decides by the record type alone. Types 3 and 8 are named explicitly so that they count as
    // expected records to pass over; any type not listed here is reported as unknown instead of
    // being dropped silently.
    DetailKind Kind(const ReturnRecord&, std::string_view kind) const override {
        if (kind == "1") return DetailKind::kEntry;
        if (kind == "3" || kind == "8") return DetailKind::kSkipped;
        return DetailKind::kUnknown;
    }

    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        result.generated = h.DateDdMmAa(95, 100, "data de gravação do arquivo");
        // Filled only for beneficiaries who asked for it.
        result.file_sequence = h.Number(386, 394, "número sequencial do arquivo");
    }

    // Builds one entry per type 1 record and merges nothing: a title split over several movements
    // gives several entries, so adding up title values across entries can count a title more than
    // once.
    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(38, 62);
        const std::string number = d.Trimmed(63, 70);
        // Both control digits come from the file as text and are not recalculated here. For number
        // 00000001 they are 83, the pair NossoNumeroControl yields: 1 x 2 gives 8 as the first
        // digit, then 8 x 2 + 1 x 3 = 19 leaves 8 modulo 11, and 11 - 8 = 3.
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(71, 72));
        // Width 8 matches TamanhoMaximoNossoNum and the padding in FormatNossoNumero, so a
        // returned number can be matched with the one that was sent.
        e.nosso_numero = StoredNossoNumero(number, 8);
        // Must run before the reason handling below, which reads the occurrence set here and may
        // replace the category.
        ReadOccurrence(d, 109, 110, e, kOccurrences);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        e.document_number = d.Trimmed(117, 126);
        // Titles without registration carry "SEMREG" instead of a due date.
        if (d.Text(147, 152) != "SEMREG") e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 165, "valor do título");
        // Thirteen digits starting at 176, where Bancoob's layout has the credit date; the two
        // readers' positions are not interchangeable.
        e.tariff = d.Cents(176, 188, "valor das despesas");
        // From here to 279 four amounts of thirteen digits follow each other without a gap, so a
        // shifted boundary would corrupt two neighbouring values.
        e.rebate = d.Cents(228, 240, "valor do abatimento");
        e.discount = d.Cents(241, 253, "valor do desconto");
        e.amount_paid = d.Cents(254, 266, "valor pago");
        e.interest_and_fine = d.Cents(267, 279, "valor dos juros de mora");
        e.credit_date = d.DateDdMmAa(296, 301, "data do crédito");
        const std::string& code = e.occurrence;
        // For other occurrences positions 383-392 are left unread and the entry gets no reasons
        // from this method.
        if (code == "03" || code == "16" || code == "18") {
            // Ten characters at two per code leave room for five reasons. A field beginning 0820
            // gives 08, invalid nosso número, and 20, invalid title value.
            AddReasons(e, ReasonCodes(d, 383, 392, 2), kRejectionReasons);
            // Runs after AddReasons because it tests the reasons just added. Occurrence 16 with
            // reason 08 moves from kAlteracao to kInstrucaoRejeitada, while 16 without reasons
            // stays a confirmed change. Code 03 is excluded because its table category already
            // says the entry was rejected, which is a different outcome from a refused
            // instruction.
            if (code != "03" && !e.reasons.empty())
                e.category = ReturnCategory::kInstrucaoRejeitada;
        }
        return e;
    }

    // Makes no comparison with file.entries, unlike the Bancoob reader: a portfolio count would
    // differ from the number of details even in a complete file.
    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        // The trailer counts the titles in the portfolio, not those of the file.
        file.totals.titles = t.Number(18, 25, "quantidade de títulos em carteira");
        // Fourteen digits with the last two as cents, one digit more than the amounts in a detail.
        // Like the count, this is not the sum of the entries' values.
        file.totals.value = t.Cents(26, 39, "valor dos títulos em carteira");
    }
};

}  // namespace

// A fresh reader serves each call, and the bank object goes along as the second argument of Read.
ReturnFile TWexoBanrisul::ReadReturn400(const ReturnLines& lines) {
    return BanrisulReturn400().Read(lines, *this);
}

}  // namespace wexo
