// Sicredi CNAB 400 return: header (date as AAAAMMDD at 95-102), detail type "1", trailer. The
// nosso número is nine digits at 48-56, the last its check digit; there is no company field
// (the seu número identifies the title); the fine comes apart from the interest (280-292); the
// expected credit date is AAAAMMDD at 329-336; reasons are five codes of two characters,
// letters included.
#include <array>

#include "banks/cnab400_return.hpp"
#include "banks/sicredi.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// All kLiquidacao and kBaixa rows carry the fourth value here, "17" included, although that
// payment comes after a write-off. Rejections are split by what was refused: "03" and "24" refuse
// the title's entry, while "27", "30" and "32" refuse a later instruction.
constexpr auto kOccurrences = std::to_array<OccurrenceInfo>({
    {"02", "Entrada confirmada", C::kEntradaConfirmada},
    {"03", "Entrada rejeitada", C::kEntradaRejeitada},
    {"06", "Liquidação normal", C::kLiquidacao, true},
    {"09", "Baixado automaticamente via arquivo", C::kBaixa, true},
    {"10", "Baixado conforme instruções da cooperativa de crédito", C::kBaixa, true},
    {"12", "Abatimento concedido", C::kAlteracao},
    {"13", "Abatimento cancelado", C::kAlteracao},
    {"14", "Vencimento alterado", C::kAlteracao},
    {"15", "Liquidação em cartório", C::kLiquidacao, true},
    {"17", "Liquidação após baixa", C::kLiquidacao, true},
    {"19", "Confirmação de recebimento de instrução de protesto", C::kProtesto},
    {"20", "Confirmação de recebimento de instrução de sustação de protesto", C::kProtesto},
    {"23", "Entrada de título em cartório", C::kProtesto},
    {"24", "Entrada rejeitada por CEP irregular", C::kEntradaRejeitada},
    {"27", "Baixa rejeitada", C::kInstrucaoRejeitada},
    {"28", "Tarifa", C::kTarifa},
    {"29", "Rejeição do pagador", C::kOutros},
    {"30", "Alteração rejeitada", C::kInstrucaoRejeitada},
    {"32", "Instrução rejeitada", C::kInstrucaoRejeitada},
    {"33", "Confirmação de pedido de alteração de outros dados", C::kAlteracao},
    {"34", "Retirado de cartório e manutenção em carteira", C::kProtesto},
    {"35", "Aceite do pagador", C::kOutros},
    {"78", "Negativação", C::kOutros},
    {"79", "Negativação", C::kOutros},
    {"80", "Negativação", C::kOutros},
    {"81", "Negativação", C::kOutros},
    {"82", "Negativação", C::kOutros},
    {"83", "Negativação", C::kOutros},
    {"84", "Negativação", C::kOutros},
    {"85", "Negativação", C::kOutros},
});

// A reason is not always an error: "A8", "H5", "H6" and "H8" tell where a payment was received,
// and "M1" is the payer's acceptance. Whether something was refused has to come from the
// occurrence's category.
constexpr auto kReasons = std::to_array<ReasonInfo>({
    {"08", "Nosso número inválido"},
    {"09", "Nosso número duplicado"},
    {"16", "Data de vencimento inválida"},
    {"20", "Valor do título inválido"},
    {"48", "CEP inválido"},
    {"63", "Entrada para título já cadastrado"},
    {"A8", "Liquidação recebida fora da rede Sicredi, via compensação"},
    {"C6", "Título já liquidado"},
    {"C7", "Título já baixado"},
    {"H5", "Liquidação recebida fora da rede Sicredi"},
    {"H6", "Liquidação recebida fora da rede Sicredi"},
    {"H8", "Liquidação recebida fora da rede Sicredi"},
    {"M1", "Aceite do pagador (DDA)"},
    {"M2", "Rejeição do pagador (DDA)"},
});

// Overrides neither Kind nor ReadTrailer, so the base class decides which records are details and
// what is taken from the trailer.
class SicrediReturn400 : public Cnab400ReturnReader {
  protected:
    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        // The header's date has eight digits, year first, as does the credit date in the detail;
        // the detail's other dates have six, day first. Each needs its matching read method.
        result.generated = h.DateAaaaMmDd(95, 102, "data de gravação do arquivo");
        result.file_sequence = h.Number(111, 117, "número do retorno");
    }

    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        // The nine digits are split as 48-55 and 56: "092000016" gives the number 09200001 and the
        // digit 6. The width 8 passed for the stored form equals the bank's TamanhoMaximoNossoNum.
        const std::string number = d.Trimmed(48, 55);
        e.bank_nosso_numero = WithCheckDigit(number, d.Text(56, 56));
        e.nosso_numero = StoredNossoNumero(number, 8);
        ReadOccurrence(d, 109, 110, e, kOccurrences);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data da ocorrência");
        // The return has the document number at 117-126, while the remittance writes it at
        // 111-120; here 111-116 is the occurrence date. Positions cannot be carried over from one
        // layout to the other.
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 165, "valor do título");
        e.tariff = d.Cents(176, 188, "despesas de cobrança");
        e.rebate = d.Cents(228, 240, "abatimento concedido");
        e.discount = d.Cents(241, 253, "desconto concedido");
        e.amount_paid = d.Cents(254, 266, "valor efetivamente pago");
        // The entry has one field for both amounts, so they are added: interest of 1.50 and a fine
        // of 2.00 give 3.50. Reading 267-279 alone would lose the fine.
        e.interest_and_fine = d.Cents(267, 279, "juros de mora") + d.Cents(280, 292, "multa");
        e.credit_date = d.DateAaaaMmDd(329, 336, "data prevista para o crédito");
        // Ten columns in steps of two give five codes, 319-320 up to 327-328, ending just before
        // the credit date at 329.
        AddReasons(e, ReasonCodes(d, 319, 328, 2), kReasons);
        return e;
    }
};

}  // namespace

ReturnFile TWexoBancoSicredi::ReadReturn400(const ReturnLines& lines) {
    return SicrediReturn400().Read(lines, *this);
}

}  // namespace wexo
