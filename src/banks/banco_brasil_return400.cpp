// Banco do Brasil CNAB 400 return for convênios of seven digits (CBR643): header, detail type
// "7" per movement (nosso número of 17 digits at 64-80, no check digit), trailer. Types "2",
// "3" and "5" are auxiliary records after a "7" (cobrança partilhada, vendor, e-mail...).
// Convênios of four to six digits get detail records of type "1", whose positions we do not
// know: such a file is refused rather than read at another layout's positions.
//
// The bank gives one reason per detail (87-88, "natureza do recebimento"), whose meaning
// depends on the command; the tariff is seven digits wide (182-188); 306-318 is the amount
// entered in the account.
#include <array>

#include "banks/banco_brasil.hpp"
#include "banks/cnab400_return.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// Looked up by the command at 109-110. The category and the closing flag are set independently: 07
// is a settlement like 06 but has no flag, since a payment on account is not marked the way a full
// one is. A new row needs both decided.
constexpr auto kCommands = std::to_array<OccurrenceInfo>({
    {"02", "Confirmação de entrada de título", C::kEntradaConfirmada},
    // Also used for refused instructions.
    {"03", "Comando recusado", C::kEntradaRejeitada},
    {"05", "Liquidado sem registro", C::kLiquidacao, true},
    {"06", "Liquidação normal", C::kLiquidacao, true},
    {"07", "Liquidação por conta", C::kLiquidacao},
    {"08", "Liquidação por saldo", C::kLiquidacao, true},
    {"09", "Baixa de título", C::kBaixa, true},
    {"10", "Baixa solicitada", C::kBaixa, true},
    {"11", "Títulos em ser", C::kOutros},
    {"12", "Abatimento concedido", C::kAlteracao},
    {"13", "Abatimento cancelado", C::kAlteracao},
    {"14", "Alteração de vencimento do título", C::kAlteracao},
    {"15", "Liquidação em cartório", C::kLiquidacao, true},
    {"16", "Confirmação de alteração de juros de mora", C::kAlteracao},
    {"19", "Confirmação de recebimento de instruções para protesto", C::kProtesto},
    {"20", "Débito em conta", C::kOutros},
    {"21", "Alteração do nome do sacado", C::kAlteracao},
    {"22", "Alteração do endereço do sacado", C::kAlteracao},
    {"23", "Indicação de encaminhamento a cartório", C::kProtesto},
    {"24", "Sustar protesto", C::kProtesto},
    {"25", "Dispensar juros de mora", C::kAlteracao},
    {"26", "Alteração do número do título dado pelo cedente (seu número)", C::kAlteracao},
    {"28", "Manutenção de título vencido", C::kTarifa},
    {"31", "Conceder desconto", C::kAlteracao},
    {"32", "Não conceder desconto", C::kAlteracao},
    {"33", "Retificar desconto", C::kAlteracao},
    {"34", "Alterar data para desconto", C::kAlteracao},
    {"35", "Cobrar multa", C::kAlteracao},
    {"36", "Dispensar multa", C::kAlteracao},
    {"37", "Dispensar indexador", C::kAlteracao},
    {"38", "Dispensar prazo limite para recebimento", C::kAlteracao},
    {"39", "Alterar prazo limite para recebimento", C::kAlteracao},
    {"41", "Alteração do número do controle do participante", C::kAlteracao},
    {"42", "Alteração do número do documento do sacado (CNPJ/CPF)", C::kAlteracao},
    {"44", "Título pago com cheque devolvido", C::kOutros},
    {"46", "Título pago com cheque, aguardando compensação", C::kOutros},
    {"72", "Alteração de tipo de cobrança", C::kAlteracao},
    {"73", "Confirmação de instrução de parâmetro de pagamento parcial", C::kAlteracao},
    {"96", "Despesas de protesto", C::kTarifa},
    {"97", "Despesas de sustação de protesto", C::kTarifa},
    {"98", "Débito de custas antecipadas", C::kTarifa},
});

// Reasons for command 03 only. The tables stay separate because the same two digits change meaning
// with the command: "09" is an invalid due date here and a settlement at the notary's office in
// kLiquidationKinds.
constexpr auto kRefusals = std::to_array<ReasonInfo>({
    {"01", "Identificação inválida"},
    {"02", "Variação da carteira inválida"},
    {"03", "Valor dos juros por um dia inválido"},
    {"04", "Valor do desconto inválido"},
    {"05", "Espécie de título inválida para carteira"},
    {"07", "Prefixo da agência usuária inválido"},
    {"08", "Valor do título/apólice inválido"},
    {"09", "Data de vencimento inválida"},
    {"10", "Fora do prazo"},
    {"13", "Título recusado por razões cadastrais"},
    {"18", "Endereço do sacado não localizado ou incompleto"},
    {"19", "Código do cedente inválido"},
    {"21", "Carteira inválida"},
    {"23", "Faixa de nosso número excedida"},
    {"24", "Valor do abatimento inválido"},
    {"25", "Seu número inválido"},
    {"27", "Nome do sacado/cedente inválido ou não informado"},
    {"28", "Data do novo vencimento inválida"},
    {"29", "Endereço não informado"},
    {"30", "Registro de título já liquidado (carteira 17, tipo 4)"},
    {"33", "Nosso número já existente"},
    {"37", "Data de emissão do título inválida"},
    {"38", "Data do vencimento anterior à data da emissão do título"},
    {"42", "CEP/UF inválido/não compatíveis"},
    {"45", "Carteira/variação encerrada"},
    {"46", "Convênio encerrado"},
    {"52", "Abatimento igual ou maior que o valor do título"},
    {"53", "Título já se encontra na situação pretendida"},
    {"56", "Título não pertence ao convenente"},
    {"63", "Dígito verificador do nosso número inválido"},
    {"66", "Número do documento do sacado (CNPJ/CPF) inválido"},
    {"80", "Nosso número inválido"},
    {"82", "CEP do sacado inválido"},
    {"84", "Título não localizado na existência"},
    {"99", "Outros motivos"},
});

// How a title was paid, for the settlement commands and for 46, a cheque still waiting to clear.
constexpr auto kLiquidationKinds = std::to_array<ReasonInfo>({
    {"01", "Liquidação normal"},
    {"02", "Liquidação parcial"},
    {"03", "Liquidação por saldo"},
    {"04", "Liquidação com cheque a compensar"},
    {"05", "Liquidação de título sem registro"},
    {"07", "Liquidação na apresentação"},
    {"09", "Liquidação em cartório"},
    {"10", "Liquidação parcial com cheque a compensar"},
    {"11", "Liquidação por saldo com cheque a compensar"},
});

// How a title entered the portfolio, for command 02.
constexpr auto kEntryKinds = std::to_array<ReasonInfo>({
    {"11", "Entrada convencional"},
    {"16", "Entrada por alteração do código do cedente"},
    {"17", "Entrada por alteração da variação"},
    {"18", "Entrada por alteração da carteira"},
});

// Shared by the two write-off commands, 09 and 10, and by 20, the debit to the account.
constexpr auto kWriteOffKinds = std::to_array<ReasonInfo>({
    {"15", "Protestado"},
    {"19", "Débito automático"},
    {"31", "Liquidado anteriormente"},
    {"90", "Baixa automática"},
});

// Picks the table that gives the reason code its meaning. A command without one, such as 14, gets
// an empty table, so its code is never explained with a text belonging to another command.
ReasonTable ReasonsFor(const std::string& command) {
    if (command == "03") return kRefusals;
    if (command == "02") return kEntryKinds;
    // The command is a std::string, so this compares the text and not the pointers.
    for (const char* c : {"05", "06", "07", "08", "15", "46"}) {
        if (command == c) return kLiquidationKinds;
    }
    if (command == "09" || command == "10" || command == "20") return kWriteOffKinds;
    return {};
}

// Supplies the positions and tables of this layout to the shared reader, which calls these methods
// as it goes through the file. They are const and keep nothing between records: what they read
// goes into the entry, header or file object at hand.
class BancoBrasilReturn400 : public Cnab400ReturnReader {
  protected:
    // Sorts a record by its type before any field is read. Only "7" becomes an entry; the
    // auxiliary types are passed over, so they add no movement of their own.
    DetailKind Kind(const ReturnRecord& record, std::string_view kind) const override {
        if (kind == "7") return DetailKind::kEntry;
        if (kind == "2" || kind == "3" || kind == "5") return DetailKind::kSkipped;
        if (kind == "1") {
            // The line number is put in the message so that the user can find the record that
            // stopped the reading.
            throw Error("Linha " + std::to_string(record.Line()) +
                        ": layout de retorno CNAB 400 do banco Banco do Brasil (convênio de "
                        "até 6 dígitos, detalhe tipo 1) não suportado");
        }
        // Kept apart from kSkipped, so that an unexpected type is not mistaken for a known
        // auxiliary record.
        return DetailKind::kUnknown;
    }

    // Date and sequence stand at the same positions as the date and file number in the header that
    // RemittanceHeader400 writes.
    void ReadHeader(const ReturnRecord& h, ReturnHeader& result) const override {
        result.generated = h.DateDdMmAa(95, 100, "data de gravação do arquivo");
        result.file_sequence = h.Number(101, 107, "sequencial do retorno");
    }

    // The order matters in two places: the nosso número is read before its stored form is derived
    // from it, and the occurrence before the reasons, whose table depends on it.
    ReturnEntry ReadDetail(const ReturnRecord& d) const override {
        ReturnEntry e;
        e.line = d.Line();
        e.company_use = d.Trimmed(39, 63);
        e.bank_nosso_numero = d.Trimmed(64, 80);
        // The 17 digits are a seven-digit convênio followed by the sequence, so 10 is the width of
        // the sequence part. The full number is kept as well in bank_nosso_numero.
        e.nosso_numero = StoredNossoNumero(e.bank_nosso_numero, 10);
        ReadOccurrence(d, 109, 110, e, kCommands);
        e.occurrence_date = d.DateDdMmAa(111, 116, "data de liquidação");
        e.document_number = d.Trimmed(117, 126);
        e.due_date = d.DateDdMmAa(147, 152, "vencimento");
        e.title_value = d.Cents(153, 165, "valor do título");
        e.credit_date = d.DateDdMmAa(176, 181, "data do crédito");
        // Seven digits with two implied decimals: 0000250 is 2.50. The other amounts read here are
        // 13 digits wide.
        e.tariff = d.Cents(182, 188, "valor da tarifa");
        e.iof = d.Cents(215, 227, "IOF do desconto");
        e.rebate = d.Cents(228, 240, "valor do abatimento");
        e.discount = d.Cents(241, 253, "desconto concedido");
        // What the payer paid. It is kept apart from amount_credited, the amount entered in the
        // account, because the two can differ.
        e.amount_paid = d.Cents(254, 266, "valor recebido");
        e.interest_and_fine = d.Cents(267, 279, "juros de mora");
        e.amount_credited = d.Cents(306, 318, "valor do lançamento");
        // The field holds a single two-digit code. With command 06, "09" reads "Liquidação em
        // cartório"; with command 03, the same "09" reads "Data de vencimento inválida".
        AddReasons(e, ReasonCodes(d, 87, 88, 2), ReasonsFor(e.occurrence));
        return e;
    }

    // The bank gives a count and a value for each kind of portfolio, but the result has one total
    // of each, so the five pairs are added up.
    void ReadTrailer(const ReturnRecord& t, ReturnFile& file) const override {
        // Simples, vinculada, caucionada, descontada and vendor: titles in the portfolio.
        std::int64_t titles = 0;
        Money value;
        // Each number is where a block starts: 8 digits of count, then 14 of value. The block at
        // 18 has its count at 18-25 and its value at 26-39. The first four starts are 40 apart but
        // the last is 80 further on, so a fixed step would read the wrong positions.
        for (const int at : {18, 58, 98, 138, 218}) {
            titles += t.Number(at, at + 7, "quantidade de títulos em cobrança");
            AddTo(value, t.Cents(at + 8, at + 21, "valor dos títulos em cobrança"));
        }
        // Assigned once all the blocks are read, replacing whatever the totals held before.
        file.totals.titles = titles;
        file.totals.value = value;
    }
};

}  // namespace

// The reader lives only for this call; passing *this gives it the bank the file belongs to.
ReturnFile TWexoBancoBrasil::ReadReturn400(const ReturnLines& lines) {
    return BancoBrasilReturn400().Read(lines, *this);
}

}  // namespace wexo
