// Bradesco CNAB 400 return: header, detail type "1" per movement, trailer. Rateio records
// (type "3") and PIX records (type "4", after the title's detail) carry no movement of their
// own. The detail has no amount credited: the bank credits the amounts paid of the day in one
// entry, whose notice number is the header's.
#include <array>

#include "banks/bradesco.hpp"
#include "banks/cnab400_return.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// Occurrence codes as they stand in positions 109-110 of a detail, kept as two-character text so
// that the leading zero counts. The optional fourth member is set for 06, 09, 10, 15 and 17 and
// keeps its default elsewhere, even for 16, which shares the kLiquidacao category. Category and
// flag are therefore separate choices when a row is added. The array takes its size from the list,
// so there is no count to update.
constexpr auto kOccurrences = std::to_array<OccurrenceInfo>({
    {"02", "Entrada confirmada", C::kEntradaConfirmada},
    {"03", "Entrada rejeitada", C::kEntradaRejeitada},
    {"06", "Liquidação normal", C::kLiquidacao, true},
    {"09", "Baixado automaticamente via arquivo", C::kBaixa, true},
    {"10", "Baixado conforme instruções da agência", C::kBaixa, true},
    {"11", "Em ser - arquivo de títulos pendentes", C::kOutros},
    {"12", "Abatimento concedido", C::kAlteracao},
    {"13", "Abatimento cancelado", C::kAlteracao},
    {"14", "Vencimento alterado", C::kAlteracao},
    {"15", "Liquidação em cartório", C::kLiquidacao, true},
    {"16", "Título pago em cheque - vinculado", C::kLiquidacao},
    {"17", "Liquidação após baixa ou título não registrado", C::kLiquidacao, true},
    {"18", "Acerto de depositária", C::kOutros},
    {"19", "Confirmação de recebimento de instrução de protesto", C::kProtesto},
    {"20", "Confirmação de recebimento de instrução de sustação de protesto", C::kProtesto},
    {"21", "Acerto do controle do participante", C::kAlteracao},
    {"22", "Título com pagamento cancelado", C::kOutros},
    {"23", "Entrada do título em cartório", C::kProtesto},
    {"24", "Entrada rejeitada por CEP irregular", C::kEntradaRejeitada},
    {"25", "Confirmação de recebimento de instrução de protesto falimentar", C::kProtesto},
    {"27", "Baixa rejeitada", C::kInstrucaoRejeitada},
    {"28", "Débito de tarifas/custas", C::kTarifa},
    {"29", "Ocorrências do pagador", C::kOutros},
    {"30", "Alteração de outros dados rejeitada", C::kInstrucaoRejeitada},
    {"32", "Instrução rejeitada", C::kInstrucaoRejeitada},
    {"33", "Confirmação de pedido de alteração de outros dados", C::kAlteracao},
    {"34", "Retirado de cartório e manutenção em carteira", C::kProtesto},
    {"35", "Desagendamento do débito automático", C::kOutros},
    {"40", "Estorno de pagamento", C::kOutros},
    {"55", "Sustado judicial", C::kOutros},
    {"68", "Acerto dos dados do rateio de crédito", C::kAlteracao},
    {"69", "Cancelamento dos dados do rateio", C::kAlteracao},
    {"73", "Confirmação de recebimento do pedido de negativação", C::kOutros},
    {"74", "Confirmação do pedido de exclusão de negativação", C::kOutros},
});

// Why an entry was rejected (occurrence 03).
constexpr auto kRejectionReasons = std::to_array<ReasonInfo>({
    {"02", "Código do registro detalhe inválido"},
    {"03", "Código da ocorrência inválida"},
    {"04", "Código de ocorrência não permitida para a carteira"},
    {"05", "Código de ocorrência não numérico"},
    {"07", "Agência/conta/dígito inválido"},
    {"08", "Nosso número inválido"},
    {"09", "Nosso número duplicado"},
    {"10", "Carteira inválida"},
    {"13", "Identificação da emissão do bloqueto inválida"},
    {"16", "Data de vencimento inválida"},
    {"18", "Vencimento fora do prazo de operação"},
    {"20", "Valor do título inválido"},
    {"21", "Espécie do título inválida"},
    {"22", "Espécie não permitida para a carteira"},
    {"24", "Data de emissão inválida"},
    {"28", "Código do desconto inválido"},
    {"38", "Prazo para protesto inválido"},
    {"44", "Agência do beneficiário não prevista"},
    {"45", "Nome do pagador não informado"},
    {"46", "Tipo/número de inscrição do pagador inválidos"},
    {"47", "Endereço do pagador não informado"},
    {"48", "CEP inválido"},
    {"50", "CEP referente a um banco correspondente"},
    {"63", "Entrada para título já cadastrado"},
    {"65", "Limite excedido"},
    {"66", "Número autorização inexistente"},
    {"68", "Débito não agendado - erro nos dados da remessa"},
    {"69", "Débito não agendado - pagador não consta do cadastro de autorizante"},
    {"70", "Débito não agendado - beneficiário não autorizado pelo pagador"},
    {"71", "Débito não agendado - beneficiário não participa da modalidade débito automático"},
    {"72", "Débito não agendado - código de moeda diferente de real"},
    {"73", "Débito não agendado - data de vencimento inválida"},
    {"74", "Débito não agendado - conforme seu pedido, título não registrado"},
    {"75", "Débito não agendado - tipo de número de inscrição do debitado inválido"},
});

// How a title was paid (occurrences 06, 15 and 17); "00" is cash.
constexpr auto kPaymentReasons = std::to_array<ReasonInfo>({
    {"15", "Título pago com cheque"},
    {"18", "Pagamento parcial"},
    {"42", "Rateio não efetuado"},
});

// Why a title was written off on the agency's instructions (occurrence 10).
constexpr auto kWriteOffReasons = std::to_array<ReasonInfo>({
    {"14", "Título protestado"},
    {"15", "Título excluído"},
    {"16", "Título baixado pelo banco por decurso de prazo"},
    {"17", "Título transferido"},
    {"20", "Título transferido"},
});

// Why a title was written off by file (occurrence 09). It has its own table because a reason code
// means nothing without its occurrence: "10" is a write-off ordered by the client here, but an
// invalid carteira under occurrence 03.
constexpr auto kFileWriteOffReasons = std::to_array<ReasonInfo>({
    {"10", "Baixa comandada pelo cliente"},
});

// Picks the table that gives a reason code its meaning. Code "15" is payment by cheque under
// occurrence 06 but an excluded title under 10. An occurrence without a table of its own gets an
// empty one, and that includes other rejections such as 24, 27, 30 and 32.
ReasonTable ReasonsFor(const std::string& occurrence) {
    if (occurrence == "03") return kRejectionReasons;
    if (occurrence == "06" || occurrence == "15" || occurrence == "17") return kPaymentReasons;
    if (occurrence == "09") return kFileWriteOffReasons;
    if (occurrence == "10") return kWriteOffReasons;
    return {};
}

// Gives Cnab400ReturnReader the positions of Bradesco's layout through four overrides. It has no
// fields of its own and the overrides are const, so what they read goes out through the returned
// entry or the header and file passed in.
class BradescoReturn400 : public Cnab400ReturnReader {
  protected:
    DetailKind Kind(const ReturnRecord&, std::string_view kind) const override {
        if (kind == "1") return DetailKind::kEntry;
        // These two types are expected in the file, so they are told apart from a type the layout
        // does not know.
        if (kind == "3" || kind == "4") return DetailKind::kSkipped;
        return DetailKind::kUnknown;
    }

    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        result.generated = h.DateDdMmAa(95, 100, "data de gravação do arquivo");
        // For this bank the file sequence is the number of the bank's credit notice, not a counter
        // of files sent.
        result.file_sequence = h.Number(109, 113, "número do aviso bancário");
        // This is the date for the file; each detail also has a credit date of its own in 296-301,
        // which goes into its entry.
        result.credit_date = h.DateDdMmAa(380, 385, "data do crédito");
    }

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        // The remittance detail writes SeuNumero in these same positions, 38 to 62.
        e.company_use = d.Trimmed(38, 62);
        const std::string number = d.Trimmed(71, 81);
        // The check digit is read as text because it can be the letter "P". The entry keeps two
        // forms of the number: the bank's, joined with this digit, and below it the one for the
        // stored nosso número, which has up to 11 digits.
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(82, 82));
        e.nosso_numero = StoredNossoNumero(number, 11);
        // Must run before AddReasons below, which picks its table by e.occurrence. With the
        // occurrence still empty, ReasonsFor would give the empty table and the reasons would lose
        // their texts.
        ReadOccurrence(d, 109, 110, e, kOccurrences);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        // Return positions do not mirror the remittance, where the document number sits in 111-120
        // and the due date in 121-126. Here 111-116 is the occurrence date, so positions cannot be
        // copied from one layout to the other.
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        // The amounts from here to the interest take 13 positions each, counted in cents:
        // 0000000012345 is 123.45.
        e.title_value = d.Cents(153, 165, "valor do título");
        e.tariff = d.Cents(176, 188, "despesas de cobrança");
        e.iof = d.Cents(215, 227, "IOF devido");
        e.rebate = d.Cents(228, 240, "abatimento concedido");
        e.discount = d.Cents(241, 253, "desconto concedido");
        e.amount_paid = d.Cents(254, 266, "valor pago");
        e.interest_and_fine = d.Cents(267, 279, "juros de mora");
        e.credit_date = d.DateDdMmAa(296, 301, "data do crédito");
        // Ten positions hold up to five codes of two characters. Under occurrence 03, a field that
        // starts with "0816" names an invalid nosso número and an invalid due date.
        AddReasons(e, ReasonCodes(d, 319, 328, 2), ReasonsFor(e.occurrence));
        return e;
    }

    // Needs file.entries already filled, since the trailer's figures are compared with the entries
    // read before it. The two totals in 18-39 describe the titles in collection, so they are
    // stored without being compared with the movements in this file.
    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        file.totals.titles = t.Number(18, 25, "quantidade de títulos em cobrança");
        file.totals.value = t.Cents(26, 39, "valor total em cobrança");
        // Counts the entries whose occurrence is one of the codes. A code listed twice would count
        // its entries twice, so each list must hold distinct codes.
        const auto count = [&](std::initializer_list<std::string_view> codes) {
            std::int64_t n = 0;
            for (const ReturnEntry& e : file.entries) {
                for (const std::string_view code : codes)
                    n += e.occurrence == code ? 1 : 0;
            }
            return n;
        };
        CheckCount(t, "entradas confirmadas (02)", t.Number(58, 62, "quantidade de 02"),
                   count({"02"}));
        // Counts go by occurrence code, not by category: a payment under 15 or 17 is also
        // kLiquidacao but is no part of the 06 count.
        CheckCount(t, "liquidações (06)", t.Number(87, 91, "quantidade de 06"), count({"06"}));
        // The trailer has a single count for both write-off codes, so three entries of 09 and two
        // of 10 are compared as 5.
        CheckCount(t, "baixas (09 e 10)", t.Number(104, 108, "quantidade de 09 e 10"),
                   count({"09", "10"}));
        CheckCount(t, "abatimentos cancelados (13)", t.Number(121, 125, "quantidade de 13"),
                   count({"13"}));
        CheckCount(t, "vencimentos alterados (14)", t.Number(138, 142, "quantidade de 14"),
                   count({"14"}));
        CheckCount(t, "abatimentos concedidos (12)", t.Number(155, 159, "quantidade de 12"),
                   count({"12"}));
        CheckCount(t, "confirmações de protesto (19)", t.Number(172, 176, "quantidade de 19"),
                   count({"19"}));
        // The 06 entries are summed in two ways, by face value and by amount paid. A title of
        // 100.00 paid with 2.00 of interest adds 100.00 to nominal and 102.00 to paid, and
        // CheckValue receives both beside the trailer's value.
        Money nominal;
        Money paid;
        for (const ReturnEntry& e : file.entries) {
            // The trailer field covers 06 alone, so other payments must stay out of both sums.
            if (e.occurrence != "06") continue;
            AddTo(nominal, e.title_value);
            AddTo(paid, e.amount_paid);
        }
        CheckValue(t, "para as liquidações (06) o valor", t.Cents(92, 103, "valor de 06"), nominal,
                   paid);
    }
};

}  // namespace

ReturnFile TWexoBancoBradesco::ReadReturn400(const ReturnLines& lines) {
    // The reader lives only for this call, and the bank object goes along as the second argument.
    // The ReturnFile is returned by value, so nothing in it depends on the reader object staying
    // alive.
    return BradescoReturn400().Read(lines, *this);
}

}  // namespace wexo
