/*
 * Reads a whole CNAB 240 return into a ReturnFile, record by record, checking the nesting of file,
 * lots and details on the way. A segment T opens an entry and the next segment U of the same lot
 * completes it with the amounts and dates. Banks adapt the reading by overriding the methods that
 * give positions and code tables, while Read keeps the sequence. A broken structure throws and
 * yields no result; a count, sum or code that disagrees is noted in the file's problems and
 * reading goes on.
 */
#include "banks/cnab240_return.hpp"

#include <array>

#include "engine/banco_class.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// FEBRABAN's movement codes of a return (segments T and U, 16-17).
constexpr auto kMovements = std::to_array<OccurrenceInfo>({
    {"02", "Entrada confirmada", C::kEntradaConfirmada},
    {"03", "Entrada rejeitada", C::kEntradaRejeitada},
    {"04", "Transferência de carteira/entrada", C::kOutros},
    {"05", "Transferência de carteira/baixa", C::kBaixa},
    {"06", "Liquidação", C::kLiquidacao, true},
    {"07", "Confirmação do recebimento da instrução de desconto", C::kAlteracao},
    {"08", "Confirmação do recebimento do cancelamento do desconto", C::kAlteracao},
    {"09", "Baixa", C::kBaixa, true},
    {"11", "Títulos em carteira (em ser)", C::kOutros},
    {"12", "Confirmação de instrução de abatimento", C::kAlteracao},
    {"13", "Confirmação de cancelamento de abatimento", C::kAlteracao},
    {"14", "Confirmação de alteração de vencimento", C::kAlteracao},
    {"15", "Franco de pagamento", C::kBaixa, true},
    {"17", "Liquidação após baixa ou liquidação de título não registrado", C::kLiquidacao, true},
    {"19", "Confirmação de instrução de protesto", C::kProtesto},
    {"20", "Confirmação de sustação/cancelamento de protesto", C::kProtesto},
    {"23", "Remessa a cartório (aponte)", C::kProtesto},
    {"24", "Retirada de cartório e manutenção em carteira", C::kProtesto},
    {"25", "Protestado e baixado", C::kProtesto, true},
    {"26", "Instrução rejeitada", C::kInstrucaoRejeitada},
    {"27", "Confirmação de alteração de outros dados", C::kAlteracao},
    {"28", "Débito de tarifas/custas", C::kTarifa},
    {"29", "Ocorrências do pagador", C::kOutros},
    {"30", "Alteração de dados rejeitada", C::kInstrucaoRejeitada},
    {"33", "Confirmação de alteração dos dados do rateio de crédito", C::kAlteracao},
    {"34", "Confirmação de cancelamento dos dados do rateio", C::kAlteracao},
    {"35", "Confirmação do desagendamento do débito automático", C::kOutros},
    {"36", "Confirmação de envio de e-mail/SMS", C::kOutros},
    {"37", "Envio de e-mail/SMS rejeitado", C::kOutros},
    {"38", "Confirmação de alteração do prazo limite de recebimento", C::kAlteracao},
    {"39", "Confirmação de dispensa de prazo limite", C::kAlteracao},
    {"40", "Confirmação de alteração do número do título (beneficiário)", C::kAlteracao},
    {"41", "Confirmação de alteração do número de controle do participante", C::kAlteracao},
    {"42", "Confirmação de alteração dos dados do pagador", C::kAlteracao},
    {"43", "Confirmação de alteração dos dados do sacador/avalista", C::kAlteracao},
    {"44", "Título pago com cheque devolvido", C::kOutros},
    {"45", "Título pago com cheque compensado", C::kLiquidacao},
    {"46", "Instrução para cancelar protesto confirmada", C::kProtesto},
    {"47", "Instrução de protesto para fins falimentares confirmada", C::kProtesto},
    {"48", "Confirmação de transferência de carteira/modalidade", C::kAlteracao},
    {"49", "Alteração de contrato de cobrança", C::kAlteracao},
    {"50", "Título pago com cheque pendente de liquidação", C::kOutros},
    {"51", "Título DDA reconhecido pelo pagador", C::kOutros},
    {"52", "Título DDA não reconhecido pelo pagador", C::kOutros},
    {"53", "Título DDA recusado pela CIP", C::kEntradaRejeitada},
    {"54", "Confirmação de baixa de título negativado sem protesto", C::kBaixa, true},
    {"55", "Confirmação de dispensa de multa", C::kAlteracao},
    {"56", "Confirmação de cobrança de multa", C::kAlteracao},
    {"57", "Confirmação de alteração de cobrança de juros", C::kAlteracao},
    {"58", "Confirmação de alteração de valor/data de desconto", C::kAlteracao},
    {"59", "Confirmação de alteração do beneficiário do título", C::kAlteracao},
    {"60", "Confirmação de dispensa de juros de mora", C::kAlteracao},
    {"61", "Confirmação de alteração do valor nominal", C::kAlteracao},
    {"63", "Título sustado judicialmente", C::kOutros},
    {"64", "Confirmação de alteração do valor mínimo/percentual", C::kAlteracao},
    {"65", "Confirmação de alteração do valor máximo/percentual", C::kAlteracao},
});

// Reasons with movements 02, 03, 26 and 30: why an entry or instruction was rejected (for 02,
// warnings).
constexpr auto kRejectionReasons = std::to_array<ReasonInfo>({
    {"01", "Código do banco inválido"},
    {"02", "Código do registro detalhe inválido"},
    {"03", "Código do segmento inválido"},
    {"04", "Movimento não permitido para a carteira"},
    {"05", "Código de movimento inválido"},
    {"06", "Tipo/número de inscrição do beneficiário inválidos"},
    {"07", "Agência/conta/DV inválido"},
    {"08", "Nosso número inválido"},
    {"09", "Nosso número duplicado"},
    {"10", "Carteira inválida"},
    {"11", "Forma de cadastramento inválida"},
    {"12", "Tipo de documento inválido"},
    {"13", "Identificação da emissão do boleto inválida"},
    {"14", "Identificação da distribuição do boleto inválida"},
    {"15", "Características da cobrança incompatíveis"},
    {"16", "Data de vencimento inválida"},
    {"17", "Vencimento anterior à emissão"},
    {"18", "Vencimento fora do prazo de operação"},
    {"19", "Vencimento inferior ao prazo do banco correspondente"},
    {"20", "Valor do título inválido"},
    {"21", "Espécie do título inválida"},
    {"22", "Espécie não permitida para a carteira"},
    {"23", "Aceite inválido"},
    {"24", "Data de emissão inválida"},
    {"25", "Emissão posterior à data de entrada"},
    {"26", "Código de juros de mora inválido"},
    {"27", "Valor/taxa de juros de mora inválido"},
    {"28", "Código do desconto inválido"},
    {"29", "Desconto maior ou igual ao valor do título"},
    {"30", "Desconto a conceder não confere"},
    {"31", "Já existe desconto anterior"},
    {"32", "Valor do IOF inválido"},
    {"33", "Valor do abatimento inválido"},
    {"34", "Abatimento maior ou igual ao valor do título"},
    {"35", "Valor a conceder não confere"},
    {"36", "Já existe abatimento anterior"},
    {"37", "Código para protesto inválido"},
    {"38", "Prazo para protesto inválido"},
    {"39", "Pedido de protesto não permitido para o título"},
    {"40", "Título com ordem de protesto emitida"},
    {"41", "Cancelamento/sustação para título sem instrução de protesto"},
    {"42", "Código para baixa/devolução inválido"},
    {"43", "Prazo para baixa/devolução inválido"},
    {"44", "Código da moeda inválido"},
    {"45", "Nome do pagador não informado"},
    {"46", "Tipo/número de inscrição do pagador inválidos"},
    {"47", "Endereço do pagador não informado"},
    {"48", "CEP inválido"},
    {"49", "CEP sem praça de cobrança"},
    {"50", "CEP de banco correspondente"},
    {"51", "CEP incompatível com a UF"},
    {"52", "UF inválida"},
    {"53", "Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "Sacador/avalista não informado"},
    {"55", "Nosso número do banco correspondente não informado"},
    {"56", "Código do banco correspondente não informado"},
    {"57", "Código da multa inválido"},
    {"58", "Data da multa inválida"},
    {"59", "Valor/percentual da multa inválido"},
    {"60", "Movimento para título não cadastrado"},
    {"61", "Alteração da agência cobradora inválida"},
    {"62", "Tipo de impressão inválido"},
    {"63", "Entrada para título já cadastrado"},
    {"64", "Débito automático, linha ou limite"},
    {"65", "Débito automático, linha ou limite"},
    {"66", "Débito automático, linha ou limite"},
    {"67", "Débito automático, linha ou limite"},
    {"68", "Débito automático, linha ou limite"},
    {"69", "Débito automático, linha ou limite"},
    {"70", "Débito automático, linha ou limite"},
    {"71", "Débito automático, linha ou limite"},
    {"72", "Débito automático, linha ou limite"},
    {"73", "Débito automático, linha ou limite"},
    {"74", "Débito automático, linha ou limite"},
    {"75", "Débito automático, linha ou limite"},
    {"76", "Débito automático, linha ou limite"},
    {"77", "Débito automático, linha ou limite"},
    {"78", "Débito automático, linha ou limite"},
    {"79", "Data de juros de mora inválida"},
    {"80", "Data do desconto inválida"},
    {"81", "Débito automático, linha ou limite"},
    {"82", "Débito automático, linha ou limite"},
    {"83", "Débito automático, linha ou limite"},
    {"84", "Débito automático, linha ou limite"},
    {"85", "Débito automático, linha ou limite"},
    {"86", "Seu número inválido"},
    {"A4", "Pagador DDA"},
    {"A5", "Título já liquidado"},
    {"A6", "Convenente inválido ou encerrado"},
    {"A7", "Título já se encontra na situação pretendida"},
    {"B2", "Valor nominal do título conflitante"},
    {"87", "E-mail/SMS, prazo limite ou dados do pagador"},
    {"88", "E-mail/SMS, prazo limite ou dados do pagador"},
    {"89", "E-mail/SMS, prazo limite ou dados do pagador"},
    {"90", "E-mail/SMS, prazo limite ou dados do pagador"},
});

// Reasons with movement 28: which tariff or cost was charged.
constexpr auto kTariffReasons = std::to_array<ReasonInfo>({
    {"01", "Tarifa de extrato de posição"},
    {"02", "Tarifa de manutenção de título vencido"},
    {"03", "Tarifa de sustação"},
    {"04", "Tarifa de protesto"},
    {"05", "Tarifa de outras instruções"},
    {"06", "Tarifa de outras ocorrências"},
    {"07", "Tarifa de envio de duplicata ao pagador"},
    {"08", "Custas de protesto"},
    {"09", "Custas de sustação de protesto"},
    {"10", "Custas de cartório distribuidor"},
    {"11", "Custas de edital"},
    {"12", "Tarifa sobre devolução de título vencido"},
    {"13", "Tarifa sobre registro cobrada na baixa/liquidação"},
    {"14", "Tarifa sobre reapresentação automática"},
    {"15", "Tarifa sobre rateio de crédito"},
    {"16", "Tarifa sobre informações via fax"},
    {"17", "Tarifa sobre prorrogação de vencimento"},
    {"18", "Tarifa sobre alteração de abatimento/desconto"},
    {"19", "Tarifa sobre arquivo mensal (em ser)"},
    {"20", "Tarifa sobre emissão de boleto pré-emitido pelo banco"},
});

// Reasons with movements 06, 09 and 17: how the title was paid or written off.
constexpr auto kSettlementReasons = std::to_array<ReasonInfo>({
    {"01", "Por saldo"},
    {"02", "Por conta"},
    {"03", "Liquidação no guichê de caixa em dinheiro"},
    {"04", "Compensação eletrônica"},
    {"05", "Compensação convencional"},
    {"06", "Por meio eletrônico"},
    {"07", "Após feriado local"},
    {"08", "Em cartório"},
    {"09", "Comandada banco"},
    {"10", "Comandada cliente arquivo"},
    {"11", "Comandada cliente on-line"},
    {"12", "Decurso de prazo - cliente"},
    {"13", "Decurso de prazo - banco"},
    {"14", "Protestado"},
    {"15", "Título excluído"},
    {"30", "Liquidação no guichê de caixa em cheque"},
    {"31", "Liquidação em banco correspondente"},
    {"32", "Liquidação terminal de autoatendimento"},
    {"33", "Liquidação na internet (home banking)"},
    {"34", "Liquidado office banking"},
    {"35", "Liquidado correspondente em dinheiro"},
    {"36", "Liquidado correspondente em cheque"},
    {"37", "Liquidado por meio de central de atendimento (telefone)"},
});

bool IsOneOf(const std::string& code, std::initializer_list<std::string_view> codes) {
    for (const std::string_view c : codes) {
        if (code == c) return true;
    }
    return false;
}

// Ends the reading with an exception that names the line, so the caller gets no partial
// ReturnFile. It is for records out of sequence; differences in content go through Problem
// instead.
[[noreturn]] void Refuse(int line, const std::string& message) {
    throw Error("Linha " + std::to_string(line) + ": " + message);
}

}  // namespace

OccurrenceTable Cnab240ReturnReader::StandardOccurrences() {
    return kMovements;
}

// The same code means different things by movement: "08" is an invalid nosso número with 03,
// protest costs with 28 and a payment at the registry with 06. The entry's occurrence must
// therefore be filled in before this is called.
ReasonTable Cnab240ReturnReader::StandardReasons(const ReturnEntry& entry) {
    const std::string& code = entry.occurrence;
    if (IsOneOf(code, {"02", "03", "26", "30"})) return kRejectionReasons;
    if (code == "28") return kTariffReasons;
    if (IsOneOf(code, {"06", "09", "17"})) return kSettlementReasons;
    // Movements outside these groups have no standard reasons, including paid or written-off ones
    // such as 15, 25 and 45.
    return {};
}

OccurrenceTable Cnab240ReturnReader::Occurrences() const {
    return StandardOccurrences();
}

// Empty by default, so a bank without codes of its own relies on the standard table alone.
OccurrenceTable Cnab240ReturnReader::BankOccurrences() const {
    return {};
}

ReasonTable Cnab240ReturnReader::Reasons(const ReturnEntry& entry) const {
    return StandardReasons(entry);
}

// Empty by default; an override adds the bank's own codes beside those that Reasons gives.
ReasonTable Cnab240ReturnReader::BankReasons(const ReturnEntry&) const {
    return {};
}

std::vector<std::string> Cnab240ReturnReader::ReasonCodes(const ReturnRecord& t,
                                                          const ReturnEntry&) const {
    // Ten positions in steps of two, so up to five codes for one title.
    return wexo::ReasonCodes(t, 214, 223, 2);
}

std::string Cnab240ReturnReader::DocumentNumber(const ReturnRecord& t) const {
    return t.Trimmed(59, 73);
}

// Builds an entry from segment T alone. The amounts paid and the occurrence and credit dates are
// not here; they keep their initial values until ReadSegmentU fills them.
ReturnEntry Cnab240ReturnReader::ReadSegmentT(const ReturnRecord& t) const {
    ReturnEntry e;
    // Kept so that a later mismatch in segment U can name the line of its T.
    e.line = t.Line();
    // Comes before the rest because ReasonCodes, BankReasons and Reasons choose by e.occurrence;
    // read later, they would see an empty movement and pick the wrong layout or table.
    ReadOccurrence(t, 16, 17, e, BankOccurrences(), Occurrences());
    ReadNossoNumero(t, e);
    e.document_number = DocumentNumber(t);
    e.due_date = t.DateDdMmAaaa(74, 81, "vencimento");
    // Fifteen digits, the last two of them cents: "000000000012345" is 123.45.
    e.title_value = t.Cents(82, 96, "valor do título");
    e.company_use = t.Trimmed(106, 130);
    e.tariff = t.Cents(199, 213, "valor da tarifa/custas");
    // The codes are cut out by one method and described by two tables, the bank's passed ahead of
    // the standard one. An override that changes the positions usually has to change the tables
    // too.
    AddReasons(e, ReasonCodes(t, e), BankReasons(e), Reasons(e));
    return e;
}

void Cnab240ReturnReader::ReadSegmentU(const ReturnRecord& u, ReturnEntry& e) const {
    // Both segments of a title must carry the same movement. A difference is noted, and the
    // amounts are still taken, so the entry keeps the movement of its T.
    if (u.Trimmed(16, 17) != e.occurrence) {
        u.Problem("o segmento U tem o movimento " + u.Quoted(16, 17) + " e o segmento T da linha " +
                  std::to_string(e.line) + " tem \"" + e.occurrence + "\"");
    }
    e.interest_and_fine = u.Cents(18, 32, "juros/multa/encargos");
    e.discount = u.Cents(33, 47, "desconto concedido");
    e.rebate = u.Cents(48, 62, "abatimento concedido");
    e.iof = u.Cents(63, 77, "IOF recolhido");
    e.amount_paid = u.Cents(78, 92, "valor pago");
    e.amount_credited = u.Cents(93, 107, "valor líquido creditado");
    // The dates come from segment U; an entry whose U never arrives has neither of them.
    e.occurrence_date = u.DateDdMmAaaa(138, 145, "data da ocorrência");
    e.credit_date = u.DateDdMmAaaa(146, 153, "data do crédito");
}

ReturnFile Cnab240ReturnReader::Read(const ReturnLines& lines, const TWexoBancoClass& bank) const {
    ReturnFile file;
    // One line is one record and lines count from 1, so this is both the number of the last line
    // and the record total that the file trailer must declare.
    const int last = static_cast<int>(lines.size());
    file.header.bank = lines.Bank();
    file.header.bank_name = bank.Nome;
    file.header.layout = TWexoLayoutRemessa::c240;
    {
        const ReturnRecord h("CNAB 240 file header", lines, 1, file.problems);
        file.header.generated = h.DateDdMmAaaa(144, 151, "data de geração do arquivo");
        file.header.file_sequence = h.Number(158, 163, "número sequencial do arquivo");
    }

    // The state of the walk: in_lot decides which record kinds may come next, and awaiting_u
    // whether a segment U has an entry to go to.
    bool in_lot = false;
    bool awaiting_u = false;  // the last entry is a T still without its U
    // Records of the current lot, its header and trailer included, as the lot trailer counts them.
    int lot_records = 0;
    std::int64_t lots = 0;
    // Summed over the trailers of all the lots and compared once, after the loop, with the entries
    // of the whole file.
    std::int64_t declared_titles = 0;
    Money declared_value;
    bool trailer_seen = false;
    for (int line = 2; line <= last; ++line) {
        // Tested before the kind is looked at, so a second file trailer is refused as well.
        if (trailer_seen) Refuse(line, "registro depois do trailer do arquivo");
        const ReturnRecord r("CNAB 240 record", lines, line, file.problems);
        // The reference is the file header's own code, so a record of another bank inside the file
        // is noted but still read. Positions count from 1 and substr from 0; both sides are the
        // first three characters.
        if (r.Text(1, 3) != lines.Record(1).substr(0, 3)) {
            r.Problem("código do banco " + r.Quoted(1, 3) + " difere do header do arquivo");
        }
        const std::string kind = r.Text(8, 8);
        if (kind == "0") Refuse(line, "segundo header de arquivo (registro tipo 0)");
        if (kind == "1") {
            if (in_lot) Refuse(line, "header de lote antes do trailer do lote anterior");
            in_lot = true;
            awaiting_u = false;
            // Starts at 1 because the lot header counts as one of its records.
            lot_records = 1;
            ++lots;
            if (r.Text(9, 9) != "T") {
                r.Problem("operação do lote " + r.Quoted(9, 9) + " não é \"T\" (retorno)");
            }
            const Date credit = r.DateDdMmAaaa(200, 207, "data do crédito");
            // The first lot that has a credit date sets it for the file; later lots do not replace
            // it.
            if (file.header.credit_date.IsNull()) file.header.credit_date = credit;
            continue;
        }
        if (kind == "3") {
            if (!in_lot) Refuse(line, "registro de detalhe fora de um lote");
            // Counts before looking at the segment, since the trailer's quantity also covers
            // segments that are not read.
            ++lot_records;
            const std::string segment = r.Text(14, 14);
            if (segment == "T") {
                // A T that follows another T simply opens a new entry. The earlier one stays in
                // the list without the data of a segment U.
                file.entries.push_back(ReadSegmentT(r));
                awaiting_u = true;
            } else if (segment == "U") {
                // The flag also guarantees that the list has an entry, which back() needs. It is
                // cleared after one U, so a second U is noted and cannot overwrite the amounts of
                // the first. A segment of another kind leaves the flag alone: T, Y, U still pairs.
                if (!awaiting_u) {
                    r.Problem("segmento U sem segmento T antes dele");
                } else {
                    ReadSegmentU(r, file.entries.back());
                    awaiting_u = false;
                }
            }
            // Other segments (Y with payer data, W of a pre-check file...) carry no movement.
            continue;
        }
        if (kind == "5") {
            if (!in_lot) Refuse(line, "trailer de lote sem header de lote");
            ++lot_records;
            const std::int64_t declared = r.Number(18, 23, "quantidade de registros do lote");
            // A lot with two titles of T and U has 1 + 4 + 1 = 6 records.
            if (declared != lot_records) {
                r.Problem("o trailer do lote declara " + std::to_string(declared) +
                          " registros; o lote tem " + std::to_string(lot_records));
            }
            // Four groups side by side, each a 6-digit count followed by a 17-digit amount: from
            // 24, the count is 24-29 and the amount 30-46, and the next group starts at 47. The
            // last one ends at 115.
            for (const int at : {24, 47, 70, 93}) {
                declared_titles += r.Number(at, at + 5, "quantidade de títulos em cobrança");
                AddTo(declared_value,
                      r.Cents(at + 6, at + 22, "valor total dos títulos em carteira"));
            }
            in_lot = false;
            // A T at the end of a lot must not be completed by a U from the next one.
            awaiting_u = false;
            continue;
        }
        if (kind == "9") {
            if (in_lot) Refuse(line, "trailer do arquivo antes do trailer do lote");
            trailer_seen = true;
            file.totals.lots = r.Number(18, 23, "quantidade de lotes do arquivo");
            file.totals.records = r.Number(24, 29, "quantidade de registros do arquivo");
            // Compared with the lot headers seen. The totals keep what the trailer declares, even
            // when it differs.
            if (*file.totals.lots != lots) {
                r.Problem("o trailer do arquivo declara " + std::to_string(*file.totals.lots) +
                          " lotes; o arquivo tem " + std::to_string(lots));
            }
            // Counts each line, the file header and this trailer included: one lot of six records
            // makes 8.
            if (*file.totals.records != last) {
                r.Problem("o trailer do arquivo declara " + std::to_string(*file.totals.records) +
                          " registros; o arquivo tem " + std::to_string(last));
            }
            continue;
        }
        // Reached by any kind other than 0, 1, 3, 5 and 9, so lot records of kinds 2 and 4 are
        // refused too.
        Refuse(line, "tipo de registro " + r.Quoted(8, 8) + " não existe no layout CNAB 240");
    }
    // Also catches a file that stops inside a lot: a trailer is refused while a lot is open, so an
    // open lot at the end means that no trailer was seen.
    if (!trailer_seen) Refuse(last, "falta o trailer do arquivo (registro tipo 9)");

    // Some banks leave the lot trailer's portfolio totals at zero.
    if (declared_titles != 0 || !declared_value.IsZero()) {
        file.totals.titles = declared_titles;
        file.totals.value = declared_value;
        Money nominal;
        Money paid;
        // The face values come from the segments T and the paid amounts from the segments U, so an
        // entry without its U adds nothing to the second sum.
        for (const ReturnEntry& e : file.entries) {
            AddTo(nominal, e.title_value);
            AddTo(paid, e.amount_paid);
        }
        const auto entries = static_cast<std::int64_t>(file.entries.size());
        // Each segment T counts as one title, whatever its movement. The problem is placed on the
        // last line because the total spans all the lots.
        if (declared_titles != entries) {
            file.problems.push_back(
                {last, "os trailers de lote declaram " + std::to_string(declared_titles) +
                           " títulos; o arquivo tem " + std::to_string(entries)});
        }
        // The declared value may be the sum of the face values or of the amounts paid. With titles
        // of 100.00 and 50.00, paid at 101.00 and 50.00, both 150.00 and 151.00 are accepted and
        // 149.00 is noted. The message quotes the face value sum alone.
        if (declared_value != nominal && declared_value != paid) {
            file.problems.push_back({last, "os trailers de lote declaram o valor " +
                                               declared_value.FormatPlain() +
                                               "; os títulos somam " + nominal.FormatPlain()});
        }
    }
    // A normal return does not mean that the file agreed with itself; the caller has to look at
    // problems as well.
    return file;
}

}  // namespace wexo
