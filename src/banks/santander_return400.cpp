// Santander CNAB 400 return: header (bank 033 or 353), detail type "1" with the nosso número of
// seven digits at 63-69 and its check digit at 70, trailer. Type "2" (PIX, after the title's
// detail) carries no movement of its own. Errors are three codes of three digits (137-145),
// for the remittance movement at 135-136 that failed.
#include <array>

#include "banks/cnab400_return.hpp"
#include "banks/santander.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// The fourth value appears only on liquidation and write-off rows. "07", a payment on account, is
// kLiquidacao without it, so the category alone does not tell whether it is set. The codes belong
// to this bank: "15" confirms a protest here but is a liquidation in Sicredi's table, so rows
// cannot be copied between the two.
constexpr auto kOccurrences = std::to_array<OccurrenceInfo>({
    {"01", "Título não existe", C::kInstrucaoRejeitada},
    {"02", "Entrada título confirmada", C::kEntradaConfirmada},
    {"03", "Entrada título rejeitada", C::kEntradaRejeitada},
    {"06", "Liquidação", C::kLiquidacao, true},
    {"07", "Liquidação por conta", C::kLiquidacao},
    {"08", "Liquidação por saldo", C::kLiquidacao, true},
    {"09", "Baixa automática", C::kBaixa, true},
    {"10", "Título baixado conforme instrução", C::kBaixa, true},
    {"11", "Em ser", C::kOutros},
    {"12", "Abatimento concedido", C::kAlteracao},
    {"13", "Abatimento cancelado", C::kAlteracao},
    {"14", "Prorrogação de vencimento", C::kAlteracao},
    {"15", "Confirmação de protesto", C::kProtesto},
    {"16", "Título baixado/liquidado", C::kBaixa, true},
    {"17", "Liquidado em cartório", C::kLiquidacao, true},
    {"21", "Título enviado a cartório", C::kProtesto},
    {"22", "Título retirado de cartório", C::kProtesto},
    {"24", "Custas de cartório", C::kTarifa},
    {"25", "Protestar título", C::kProtesto},
    {"26", "Sustar protesto", C::kProtesto},
    {"35", "Título DDA reconhecido pelo pagador", C::kOutros},
    {"36", "Título DDA não reconhecido pelo pagador", C::kOutros},
    {"37", "Título DDA recusado pela CIP", C::kEntradaRejeitada},
    {"38", "Recebimento da instrução não protestar", C::kProtesto},
    {"39", "Espécie de título não permite a instrução", C::kInstrucaoRejeitada},
    {"61", "Confirmação de alteração do valor nominal do título", C::kAlteracao},
    {"62", "Confirmação de alteração do valor mínimo", C::kAlteracao},
    {"63", "Confirmação de alteração do valor máximo", C::kAlteracao},
    // Sent by the interbank registry while a payment is processed: not a liquidation.
    {"93", "Baixa operacional enviada pela CIP", C::kOutros},
    {"94", "Cancelamento da baixa operacional enviada pela CIP", C::kOutros},
});

// Codes are text with their leading zeros, three characters wide like the pieces ReadDetail asks
// ReasonCodes for; "4" in place of "004" would not have that width.
constexpr auto kErrors = std::to_array<ReasonInfo>({
    {"004", "Conta cobrança não numérica"},
    {"006", "Carteira inválida"},
    {"017", "Agência cobradora não numérica"},
    {"019", "CEP não numérico"},
    {"042", "Conta cobrança inválida"},
    {"051", "Título não encontrado"},
    {"052", "Título liquidado"},
    {"053", "Título baixado"},
    {"057", "CEP do sacado incorreto"},
    {"058", "CPF/CNPJ incorreto"},
    {"092", "Nosso número já cadastrado"},
    {"093", "Valor do título não informado"},
    {"098", "Data de emissão inválida"},
    {"099", "Registro duplicado no movimento diário"},
    {"100", "Data de emissão maior que a data de vencimento"},
    {"108", "Dígito do CPF/CNPJ incorreto"},
});

// Supplies only the bank's positions and tables; the walk over the lines is the base class's Read.
// Positions count from 1 and include both ends, so 95 to 100 is a field of six characters. The
// class has no fields of its own: what is read goes into the result each method fills or returns.
class SantanderReturn400 : public Cnab400ReturnReader {
  protected:
    // Type "2" gets its own answer so that it is neither read as a second entry for the title nor
    // reported as kUnknown.
    DetailKind Kind(const ReturnRecord&, std::string_view kind) const override {
        if (kind == "1") return DetailKind::kEntry;
        if (kind == "2") return DetailKind::kSkipped;
        return DetailKind::kUnknown;
    }

    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        // Six digits here, day first, while Sicredi's header has eight with the year first. No
        // file_sequence is set for this bank.
        result.generated = h.DateDdMmAa(95, 100, "data de gravação do arquivo");
    }

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(38, 62);
        // The number is kept in two forms: with the digit from position 70, as the bank shows it,
        // and through StoredNossoNumero, the form titles are stored in. The record has seven
        // digits but the stored form is asked for with 12, where Sicredi's reader passes 8.
        const std::string number = d.Trimmed(63, 69);
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(70, 70));
        e.nosso_numero = StoredNossoNumero(number, 12);
        ReadOccurrence(d, 109, 110, e, kOccurrences);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        // Amounts are digits without a decimal separator, the last two being cents:
        // "0000000012345" at 153-165 is 123.45.
        e.title_value = d.Cents(153, 165, "valor do título");
        e.tariff = d.Cents(176, 188, "valor da tarifa");
        e.iof = d.Cents(215, 227, "valor do IOF");
        e.rebate = d.Cents(228, 240, "valor do abatimento");
        e.discount = d.Cents(241, 253, "valor do desconto");
        e.amount_paid = d.Cents(254, 266, "valor total recebido");
        e.interest_and_fine = d.Cents(267, 279, "valor dos juros de mora");
        e.credit_date = d.DateDdMmAa(296, 301, "data do crédito");
        // Nine columns in steps of three give the codes at 137-139, 140-142 and 143-145. The
        // failed movement at 135-136 is left out of the range, since including it would shift
        // every code.
        AddReasons(e, ReasonCodes(d, 137, 145, 3), kErrors);
        return e;
    }

    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        // Simples, caucionada and descontada: titles in the portfolio.
        std::int64_t titles = 0;
        Money value;
        // Each start opens a group of 22 columns: eight for the count, then fourteen for the
        // value. For 18 that is 18-25 and 26-39; for 98, 98-105 and 106-119; for 138, 138-145 and
        // 146-159. The columns between groups are not read. The totals are the sums over the three
        // groups.
        for (const int at : {18, 98, 138}) {
            titles += t.Number(at, at + 7, "quantidade de títulos em cobrança");
            AddTo(value, t.Cents(at + 8, at + 21, "valor dos títulos em cobrança"));
        }
        file.totals.titles = titles;
        file.totals.value = value;
    }
};

}  // namespace

// The reader lives for this one call, and the bank object goes along as the second argument of
// Read.
ReturnFile TWexoBancoSantander::ReadReturn400(const ReturnLines& lines) {
    return SantanderReturn400().Read(lines, *this);
}

}  // namespace wexo
