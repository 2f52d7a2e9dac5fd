// Round trip: titles go out in our remittance; the bank's answer for them, written here from
// the return tables (liquidation of some, rejection of one with reasons, a tariff entry), comes
// back through the reader and is matched to the titles by the nosso número the system stores.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/boleto.hpp"
#include "engine/return_file.hpp"
#include "support/engine_fixture.hpp"
#include "support/record_pieces.hpp"
#include "support/return_files.hpp"
#include "util/text.hpp"

namespace wexo::test {
namespace {

using C = ReturnCategory;

// What the bank answers about one title.
struct Answer {
    // Goes into columns 16-17 of both the T and the U record in CNAB 240, and into 109-110 of the
    // CNAB 400 detail.
    std::string occurrence;
    std::string reasons;  // as the record holds them
    // Zero where the answer settles nothing, as for a rejection or a tariff entry.
    Money paid;
    Money tariff;
};

// Whole cents with no decimal point, zero-filled from the left: 2.50 at width 15 becomes
// 000000000000250. A negative value would put its minus sign after the zeros, so callers pass zero
// or more.
std::string Amount(Money value, int width) {
    return PadLeftTo(std::to_string(value.Cents()), width, '0');
}

class ReturnRoundTrip : public EngineFixture {
  protected:
    // Reads a remittance back as bare records. An empty piece, if the split yields one after the
    // last line end, stays in the list; the return builders pass over it by its length.
    static std::vector<std::string> RecordsOf(const std::string& path) {
        std::vector<std::string> records;
        for (std::string line : SplitAtLf(ReadFile(path))) {
            // With the CR left on, a record would be one character too long for the builders'
            // length tests, and they would skip it.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            records.push_back(line);
        }
        return records;
    }

    // Gives the titles distinct values, document numbers and company references, so an entry
    // matched to the wrong title shows up in ExpectMatched. The third title, for example, gets
    // DOC3, PED-3 and 300.00.
    void AddTitles(const std::vector<std::string>& numbers, const std::string& carteira) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            TWexoTitulo& t = engine.AddTitle();
            t.SetNossoNumero(numbers[i]);
            t.SetCarteira(carteira);
            t.Vencimento = Date::FromYmd(2027, 1, 15);
            t.DataDocumento = Date::FromYmd(2026, 12, 15);
            t.NumeroDocumento = "DOC" + std::to_string(i + 1);
            t.SeuNumero = "PED-" + std::to_string(i + 1);
            t.ValorDocumento = Money::FromCents(10000 * static_cast<std::int64_t>(i + 1));
            t.Sacado.NomeSacado = "Pagador " + std::to_string(i + 1);
            t.Sacado.CNPJCPF = "11144477735";
        }
    }

    // Every entry matched to the title whose stored nosso número it carries.
    void ExpectMatched(const ReturnFile& file, const std::vector<Answer>& answers) {
        // Stops here on a count mismatch, because the loop below indexes the entries by the
        // answers' positions.
        ASSERT_EQ(file.entries.size(), answers.size());
        EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
        // Keyed by the number read back from the title, not by the literal given to AddTitles, so
        // any filling done by the setter is part of the key. The pointers stay owned by the
        // engine's list.
        std::map<std::string, const TWexoTitulo*> titles;
        for (const auto& t : engine.ListadeBoletos)
            titles[t->NossoNumero()] = t.get();
        // Entry i belongs to answer i because the return builders consume the answers in the order
        // of the remittance's title records.
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const ReturnEntry& e = file.entries[i];
            // Has to come before the lookup below: operator[] on a missing key would insert a null
            // pointer, which would then be dereferenced.
            ASSERT_TRUE(titles.count(e.nosso_numero)) << e.nosso_numero;
            const TWexoTitulo& t = *titles[e.nosso_numero];
            // These three were never typed into the answers: they went out in the remittance and
            // were copied into the return, so they test both directions.
            EXPECT_EQ(e.company_use, t.SeuNumero);
            EXPECT_EQ(e.title_value, t.ValorDocumento);
            EXPECT_EQ(e.due_date, t.Vencimento);
            EXPECT_EQ(e.occurrence, answers[i].occurrence);
            EXPECT_EQ(e.amount_paid, answers[i].paid);
            EXPECT_EQ(e.tariff, answers[i].tariff);
        }
    }
};

// CNAB 240 return of Banco do Brasil for the segments P of a remittance: per title a T echoing
// the P's nosso número, document number, due date, value and company field, and a U.
std::string BancoBrasilReturn(const std::vector<std::string>& remittance,
                              const std::vector<Answer>& answers) {
    std::vector<TableRecord> records;
    // Put takes the first and last column, counted from 1 and both included, as Field does.
    TableRecord h(240);
    h.Put(1, 3, "001").Put(4, 7, "0000").Put(8, 8, "0").Put(143, 143, "2");
    h.Put(144, 151, "16012027").Put(158, 163, "000001");
    records.push_back(h);
    TableRecord lot(240);
    lot.Put(1, 3, "001").Put(4, 7, "0001").Put(8, 8, "1").Put(9, 9, "T").Put(10, 11, "01");
    records.push_back(lot);
    // Advances for segments P and not for other records. A remittance with more segments P than
    // answers makes at() throw instead of reading past the end.
    std::size_t answer = 0;
    int sequence = 0;
    for (const std::string& p : remittance) {
        // The length is tested first so that Field is never asked for columns of a shorter line.
        // Headers, trailers and other segments fall out here.
        if (p.size() != 240 || Field(p, 8, 8) != "3" || Field(p, 14, 14) != "P") continue;
        const Answer& a = answers.at(answer++);
        TableRecord t(240);
        t.Put(1, 3, "001").Put(4, 7, "0001").Put(8, 8, "3");
        // T and U share one running number: the first title takes 00001 and 00002, the second
        // 00003 and 00004.
        t.Put(9, 13, PadLeftTo(std::to_string(++sequence), 5, '0')).Put(14, 14, "T");
        // T echoes segment P: nosso número (P 38-57), document number (P 63-70), due date
        // (P 78-85), value (P 86-100), company's field (P 196-220).
        t.Put(16, 17, a.occurrence).Put(38, 57, Field(p, 38, 57)).Put(58, 58, "7");
        // The document number takes eight columns in segment P but fifteen here, so seven blanks
        // complete it.
        t.Put(59, 73, Field(p, 63, 70) + "       ").Put(74, 81, Field(p, 78, 85));
        t.Put(82, 96, Field(p, 86, 100)).Put(106, 130, Field(p, 196, 220));
        // The tariff and the reasons travel in the T and the amount paid in the U, so the reader
        // must join the pair into one entry for the counts in ExpectMatched to agree.
        t.Put(199, 213, Amount(a.tariff, 15)).Put(214, 223, a.reasons);
        records.push_back(t);
        TableRecord u(240);
        u.Put(1, 3, "001").Put(4, 7, "0001").Put(8, 8, "3");
        u.Put(9, 13, PadLeftTo(std::to_string(++sequence), 5, '0')).Put(14, 14, "U");
        u.Put(16, 17, a.occurrence).Put(78, 92, Amount(a.paid, 15));
        // The credit is what was paid less the tariff, held at zero: 100.00 less 2.50 gives 97.50,
        // while a tariff of 1.80 with nothing paid gives zero and not a negative amount.
        u.Put(93, 107, Amount(a.paid > a.tariff ? a.paid - a.tariff : Money(), 15))
            .Put(138, 145, "16012027");
        records.push_back(u);
    }
    TableRecord lot_trailer(240);
    lot_trailer.Put(1, 3, "001").Put(4, 7, "0001").Put(8, 8, "5");
    // Counts the lot's own header and trailer with its details: four titles make eight details, so
    // 000010.
    lot_trailer.Put(18, 23, PadLeftTo(std::to_string(sequence + 2), 6, '0'));
    records.push_back(lot_trailer);
    TableRecord trailer(240);
    trailer.Put(1, 3, "001").Put(4, 7, "9999").Put(8, 8, "9").Put(18, 23, "000001");
    // Adds the file header and file trailer to the lot's count: 000012 for four titles.
    trailer.Put(24, 29, PadLeftTo(std::to_string(sequence + 4), 6, '0'));
    records.push_back(trailer);
    return ReturnFileOf(records);
}

// CNAB 400 return of Bradesco for the details of a remittance.
std::string BradescoReturn(const std::vector<std::string>& remittance,
                           const std::vector<Answer>& answers) {
    std::vector<TableRecord> records;
    TableRecord h(400);
    h.Put(1, 9, "02RETORNO").Put(10, 11, "01").Put(12, 19, "COBRANCA").Put(77, 79, "237");
    h.Put(95, 100, "160127").Put(395, 400, "000001");
    records.push_back(h);
    std::size_t answer = 0;
    for (const std::string& r : remittance) {
        // Takes the 400-column records that begin with 1; headers, trailers and other record types
        // carry no title to answer.
        if (r.size() != 400 || Field(r, 1, 1) != "1") continue;
        const Answer& a = answers.at(answer++);
        TableRecord d(400);
        // The detail echoes the remittance's: company's field (38-62), nosso número and its
        // check digit (71-82), document number (111-120), due date (121-126), value (127-139).
        d.Put(1, 1, "1").Put(38, 62, Field(r, 38, 62)).Put(71, 82, Field(r, 71, 82));
        d.Put(109, 110, a.occurrence).Put(111, 116, "160127").Put(117, 126, Field(r, 111, 120));
        d.Put(147, 152, Field(r, 121, 126)).Put(153, 165, Field(r, 127, 139));
        // Tariff and amount paid sit in the same record here, so one detail is enough for one
        // entry.
        d.Put(176, 188, Amount(a.tariff, 13)).Put(254, 266, Amount(a.paid, 13));
        d.Put(319, 328, a.reasons);
        // The index has already moved on, so the first detail gets 000002, following the header's
        // 000001.
        d.Put(395, 400, PadLeftTo(std::to_string(answer + 1), 6, '0'));
        records.push_back(d);
    }
    TableRecord t(400);
    // With three titles the details end at 000004 and the trailer is 000005.
    t.Put(1, 1, "9").Put(395, 400, PadLeftTo(std::to_string(answer + 2), 6, '0'));
    records.push_back(t);
    return ReturnFileOf(records);
}

TEST_F(ReturnRoundTrip, BancoDoBrasil240) {
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    TWexoCedente& c = engine.Cedente;
    c.Nome = "Empresa Exemplo Ltda";
    c.TipoInscricao = TWexoPessoa::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.Convenio = "1234567";
    c.CodigoCedente = "123456";
    c.Modalidade = "19";
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    // Values run from 100.00 to 400.00, which is why the two liquidations below pay 10000 and
    // 40000 cents.
    AddTitles({"101", "102", "103", "104"}, "17");
    const std::vector<std::string> remittance = RecordsOf(engine.GenerateRemittance(1));

    // One answer per title, in the order the titles were added. Reasons fill ten columns with
    // two-digit codes from the left and blanks after them.
    const std::vector<Answer> answers = {
        {"06", "04        ", Money::FromCents(10000), Money::FromCents(250)},
        {"03", "0816      ", Money(), Money()},
        {"28", "02        ", Money(), Money::FromCents(180)},
        {"06", "33        ", Money::FromCents(40000), Money::FromCents(250)},
    };
    const ReturnFile file = ReadReturnFile(BancoBrasilReturn(remittance, answers));
    ExpectMatched(file, answers);
    EXPECT_EQ(file.entries[0].category, C::kLiquidacao);
    // 100.00 paid less the 2.50 tariff, as the U record carries it.
    EXPECT_EQ(file.entries[0].amount_credited, Money::FromCents(9750));
    EXPECT_EQ(file.entries[1].category, C::kEntradaRejeitada);
    // The reader cuts 0816 into two codes and gives each its text; the six blanks after them add
    // no reason.
    EXPECT_EQ(file.entries[1].reasons,
              (std::vector<ReturnReason>{{"08", "Nosso número inválido"},
                                         {"16", "Data de vencimento inválida"}}));
    EXPECT_EQ(file.entries[2].category, C::kTarifa);
    EXPECT_EQ(file.entries[2].reasons,
              (std::vector<ReturnReason>{{"02", "Tarifa de manutenção de título vencido"}}));
}

TEST_F(ReturnRoundTrip, Bradesco400) {
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBradesco);
    TWexoCedente& c = engine.Cedente;
    c.Nome = "Comercio Exemplo Ltda";
    c.CodigoCedente = "4567890";
    c.SetAgencia("1234");
    c.AgenciaDigito = "0";
    c.SetConta("12345");
    c.ContaDigito = "6";
    AddTitles({"2001", "2002", "2003"}, "09");
    const std::vector<std::string> remittance = RecordsOf(engine.GenerateRemittance(1));

    // The third answer has ten blanks for reasons: a tariff entry must still be recognised from
    // its occurrence alone.
    const std::vector<Answer> answers = {
        {"06", "00        ", Money::FromCents(10000), Money::FromCents(250)},
        {"03", "0809      ", Money(), Money()},
        {"28", "          ", Money(), Money::FromCents(180)},
    };
    const ReturnFile file = ReadReturnFile(BradescoReturn(remittance, answers));
    ExpectMatched(file, answers);
    EXPECT_EQ(file.entries[0].category, C::kLiquidacao);
    // Codes keep the order they have in the record.
    EXPECT_EQ(file.entries[1].reasons,
              (std::vector<ReturnReason>{{"08", "Nosso número inválido"},
                                         {"09", "Nosso número duplicado"}}));
    EXPECT_EQ(file.entries[2].category, C::kTarifa);
}

}  // namespace
}  // namespace wexo::test
