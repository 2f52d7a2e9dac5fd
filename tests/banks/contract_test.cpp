// The contract every bank keeps, run over every bank and layout: a 44-digit barcode and a
// 54-character typeable line, records of exactly their layout's length, and the base message
// naming the bank for a layout it does not write.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/banco_class.hpp"
#include "engine/boleto_decoder.hpp"
#include "engine/packed_titles.hpp"
#include "support/engine_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using test::Field;

// One row of the bank table and the parameter of the tests below. The two flags decide whether a
// layout is expected to give a file or an error message, so a bank that gains a layout needs its
// flag turned on as well. A nullptr for adjust becomes an empty function, which SampleTitle checks
// for before calling.
struct BankCase {
    TWexoTipoCobranca tipo;
    bool writes400;
    bool writes240;
    const char* carteira;
    // Bank-specific settings a sample title needs (may be empty).
    std::function<void(TWexoCedente&, TWexoTitulo&)> adjust;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BankCase. Without it a failing case would be shown as the raw bytes of the
// struct.
void PrintTo(const BankCase& bank, std::ostream* os) {
    *os << TipoCobrancaName(bank.tipo);
}

// One line per bank: layouts it writes, the carteira of its sample title, extra settings.
const BankCase kBanks[] = {
    {TWexoTipoCobranca::cobNenhum, false, false, "", nullptr},
    {TWexoTipoCobranca::cobBancoDoBrasil, true, true, "18", nullptr},
    {TWexoTipoCobranca::cobCaixaEconomica, false, true, "RG",
     [](TWexoCedente& c, TWexoTitulo&) { c.CodigoCedente = "123456"; }},
    {TWexoTipoCobranca::cobCaixaSicob, false, true, "",
     [](TWexoCedente& c, TWexoTitulo&) { c.CodigoCedente = "87000012345"; }},
    {TWexoTipoCobranca::cobBancoob, true, false, "1", nullptr},
    {TWexoTipoCobranca::cobBradesco, true, false, "09", nullptr},
    {TWexoTipoCobranca::cobItau, true, true, "109", nullptr},
    {TWexoTipoCobranca::cobSicred, true, false, "1",
     [](TWexoCedente& c, TWexoTitulo&) {
         c.AgenciaDigito = "02";
         c.Modalidade = "3";
     }},
    {TWexoTipoCobranca::cobBanrisul, true, true, "1", nullptr},
    {TWexoTipoCobranca::cobBancoMercantil, true, false, "9", nullptr},
    {TWexoTipoCobranca::cobHSBC, true, false, "00", nullptr},
    {TWexoTipoCobranca::cobSantander, true, false, "102", nullptr},
};

// GoogleTest builds a new fixture object for each pair of test and table row. The helpers depend
// on order: SampleTitle comes first, because it selects the bank and fills the cedente that the
// others rely on.
class Contract : public test::EngineFixture, public ::testing::WithParamInterface<BankCase> {
  protected:
    // Fills the cedente, adds one title that suits the bank under test and returns a reference to
    // it, so a test can still change the title before building from it. The bank is selected
    // before the cedente and title setters run, so they work with that bank's rules in place.
    TWexoTitulo& SampleTitle() {
        const BankCase& bank = GetParam();
        engine.Banco.SetTipoCobranca(bank.tipo);
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Empresa Contrato Ltda";
        c.CodigoCedente = "1234567";
        c.CodigoTransmissao = "12345678901234567890";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.Modalidade = "01";
        c.Convenio = "1234567";
        c.Logradouro = "Rua das Flores";
        c.NumeroRes = "100";
        c.Cidade = "São Paulo";
        c.UF = "SP";
        c.CEP = "01001000";
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero("123");
        t.SetCarteira(bank.carteira);
        t.Vencimento = Date::FromYmd(2027, 3, 10);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.NumeroDocumento = "4711/1";
        // Reaches the barcode as 123456 cents, which the barcode test looks for as 0000123456.
        t.ValorDocumento = Money::FromDouble(1234.56);
        t.Mensagem = {"Primeira linha", "Segunda linha"};
        t.Sacado.Pessoa = TWexoPessoa::pFisica;
        t.Sacado.NomeSacado = "José da Silva Conceição";
        t.Sacado.CNPJCPF = "11144477735";
        t.Sacado.Logradouro = "Av. Paulista";
        t.Sacado.Numero = "1000";
        t.Sacado.Bairro = "Bela Vista";
        t.Sacado.Cidade = "São Paulo";
        t.Sacado.UF = "SP";
        t.Sacado.CEP = "01310-100";
        // Runs last so that a bank's own values replace the common ones: for cobCaixaEconomica the
        // CodigoCedente "1234567" set above becomes "123456".
        if (bank.adjust) bank.adjust(c, t);
        return t;
    }

    // Writes a file of at least two titles and checks its framing record by record. The list must
    // already hold a title, since the second one copies the carteira of title 0. A failed ASSERT
    // leaves this helper but not the calling test. For a bank with both layouts the helper runs
    // twice and the list grows to three titles, which the minimum count at the end allows.
    void ExpectFile(TWexoLayoutRemessa layout, std::size_t width) {
        engine.LayoutRemessa = layout;
        TWexoTitulo& second = engine.AddTitle();
        second.SetNossoNumero("124");
        second.SetCarteira(engine.ListadeBoletos[0].Carteira());
        second.Vencimento = Date::FromYmd(2027, 4, 10);
        second.ValorDocumento = Money::FromCents(5025);
        const std::string text = ReadFile(engine.GenerateRemittance(1));
        // Guards the next line: with fewer than two bytes, size() - 2 would wrap round to a huge
        // position and substr would throw.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        std::size_t records = 0;
        // Walks from one CRLF to the next. The measured width leaves the terminator out, so the
        // records of a correct 400-column file start at 0, 402, 804 and so on. Width is counted in
        // bytes, not in characters.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            EXPECT_EQ(end - start, width) << "record " << records;
            // The search above stops at the first CRLF pair, so what this can still catch is a
            // lone CR or LF inside a record.
            EXPECT_EQ(text.substr(start, end - start).find_first_of("\r\n"), std::string::npos);
            start = end + 2;
            ++records;
        }
        // Header, one record for each of two titles, and trailer make four. It is a lower bound
        // because a title may take several records.
        EXPECT_GE(records, 4u);
    }

    // Asks the bank for its header directly, without writing a file, and returns the text of the
    // Error. A header that is built after all gives "(no error)", so a missing refusal shows up as
    // a readable difference in the caller's comparison.
    std::string HeaderError(TWexoLayoutRemessa layout) {
        try {
            if (layout == TWexoLayoutRemessa::c240) {
                engine.Banco.RemittanceHeader240(1);
            } else {
                engine.Banco.RemittanceHeader400(1);
            }
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_P(Contract, BarcodeAndTypeableLine) {
    TWexoTitulo& t = SampleTitle();
    // With no bank selected the barcode is an empty string and not an error, so there are no
    // positions to check.
    if (GetParam().tipo == TWexoTipoCobranca::cobNenhum) {
        EXPECT_EQ(engine.Banco.BuildBarcode(t), "");
        return;
    }
    const std::string barcode = engine.Banco.BuildBarcode(t);
    ASSERT_EQ(barcode.size(), 44u) << barcode;
    EXPECT_TRUE(IsAllDigits(barcode)) << barcode;
    // Field counts positions from 1 and includes both ends. Positions 5 to 9, the general check
    // digit and the due-date factor, are not compared here; the decoding below covers the due
    // date.
    EXPECT_EQ(Field(barcode, 1, 3), ZeroPadInt(3, engine.Banco.Numero()));
    EXPECT_EQ(Field(barcode, 4, 4), "9");
    EXPECT_EQ(Field(barcode, 10, 19), "0000123456");
    const std::string line = engine.Banco.BuildTypeableLine(barcode);
    // 47 digits, three dots and four spaces make 54. The digits are the barcode's 44 plus one
    // check digit for each of the first three fields.
    EXPECT_EQ(line.size(), 54u) << line;
    EXPECT_EQ(DigitsOnly(line).size(), 47u) << line;
    // Read back by the decoder, from the line and from the barcode: the same title.
    for (const std::string& text : {line, barcode}) {
        // The barcode holds the due date as a four-digit day count that starts again after 9999,
        // so the digits alone do not settle the date. The sample's document date is passed along
        // with them.
        const DecodedBoleto decoded = DecodeBoleto(text, Date::FromYmd(2026, 12, 15));
        EXPECT_EQ(decoded.barcode, barcode);
        EXPECT_EQ(decoded.typeable_line, line);
        EXPECT_EQ(decoded.problems, std::vector<std::string>{});
        EXPECT_EQ(decoded.due, t.Vencimento);
        EXPECT_EQ(decoded.value, t.ValorDocumento);
    }
    // The same line from a fresh rule object: no calculator setting leaks between operations.
    engine.Banco.BankRules().NossoNumeroCheckDigit(t);
    EXPECT_EQ(engine.Banco.BuildTypeableLine(barcode), line);
    EXPECT_EQ(engine.Banco.BuildBarcode(t), barcode);
}

// The value takes ten digits of the barcode, so 9,999,999,999 cents is the largest that fits. One
// amount tried here is negative and the other, 10,000,000,000 cents, has eleven digits; both must
// throw rather than be cut or spill into the next positions.
TEST_P(Contract, BarcodeRefusesValuesThatDoNotFit) {
    TWexoTitulo& t = SampleTitle();
    if (GetParam().tipo == TWexoTipoCobranca::cobNenhum) return;
    for (const Money value : {Money::FromCents(-1), Money::FromCents(10'000'000'000)}) {
        t.ValorDocumento = value;
        EXPECT_THROW(engine.Banco.BuildBarcode(t), Error) << value.Format();
    }
}

// For each layout a bank either writes a well-formed file or refuses at the header with the full
// message compared here. cobNenhum has both flags off, so it checks the two messages alone.
TEST_P(Contract, RemittanceLayouts) {
    SampleTitle();
    const std::string nome = engine.Banco.Nome();
    if (GetParam().writes400) {
        ExpectFile(TWexoLayoutRemessa::c400, 400);
    } else {
        EXPECT_EQ(
            HeaderError(TWexoLayoutRemessa::c400),
            "Geracao do arquivo Remessa em 400 colunas não implementada o banco " + nome + ".");
    }
    if (GetParam().writes240) {
        ExpectFile(TWexoLayoutRemessa::c240, 240);
    } else {
        EXPECT_EQ(HeaderError(TWexoLayoutRemessa::c240),
                  "Geracao do arquivo Remessa em 240 colunas não implementada para o banco " +
                      nome + ".");
    }
}

// Records are numbered without a gap or a repeat (CNAB 400: every record of the file from 1;
// CNAB 240: the segments of the lot from 1), and the engine's count of a title's records, which
// it uses to refuse a file whose numbers would not fit, is what the bank writes: titles with a
// fine and, for Itaú, a carteira written with its message record, take more records.
TEST_P(Contract, RecordNumbersCountUpAsTheEngineCountsThem) {
    // The list ends up with three titles: the sample, a plain one, and one with a fine and a
    // message. Mixing them matters, because a count that assumed the same number of records for
    // each title would pass on the plain ones alone.
    SampleTitle();
    TWexoTitulo& plain = engine.AddTitle();
    plain.SetNossoNumero("124");
    plain.SetCarteira(engine.ListadeBoletos[0].Carteira());
    plain.Vencimento = Date::FromYmd(2027, 4, 10);
    plain.ValorDocumento = Money::FromCents(5025);
    TWexoTitulo& fined = engine.AddTitle();
    fined.SetNossoNumero("125");
    const bool itau = GetParam().tipo == TWexoTipoCobranca::cobItau;
    fined.SetCarteira(itau ? "102" : engine.ListadeBoletos[0].Carteira());
    fined.Vencimento = Date::FromYmd(2027, 5, 10);
    fined.ValorDocumento = Money::FromCents(7000);
    fined.PercentualMulta = 2;
    fined.Mensagem = {"Multa de 2%"};
    for (const auto& [layout, writes, width] :
         {std::tuple{TWexoLayoutRemessa::c400, GetParam().writes400, 400},
          std::tuple{TWexoLayoutRemessa::c240, GetParam().writes240, 240}}) {
        if (!writes) continue;
        SCOPED_TRACE(width);
        engine.LayoutRemessa = layout;
        const std::string text = ReadFile(engine.GenerateRemittance(1));
        // The final CRLF is cut off first, so that it cannot count as an empty record at the end.
        const std::vector<std::string> records = SplitLines(text.substr(0, text.size() - 2));
        std::int64_t details = 0;
        for (const auto& title : engine.ListadeBoletos)
            details += engine.Banco.BankRules().DetailRecordCount(layout, *title);
        // The number the next counted record must carry. The loops compare first and increment
        // afterwards, so counting starts at 1.
        std::int64_t expected_number = 1;
        if (layout == TWexoLayoutRemessa::c400) {
            // Two more than the titles' own records: the header and the trailer.
            EXPECT_EQ(static_cast<std::int64_t>(records.size()), details + 2);
            for (const std::string& record : records)
                EXPECT_EQ(Field(record, 395, 400), ZeroPadInt(6, expected_number++)) << record;
        } else {
            // Four more than the titles' own records: file header, lot header, lot trailer and
            // file trailer.
            EXPECT_EQ(static_cast<std::int64_t>(records.size()), details + 4);
            for (const std::string& record : records) {
                // Position 8 is the record type, and "3" marks a segment. Headers and trailers are
                // passed over without using up a number, so the first segment must carry 00001.
                if (Field(record, 8, 8) != "3") continue;
                EXPECT_EQ(Field(record, 9, 13), ZeroPadInt(5, expected_number++)) << record;
            }
            // The counter stands one past the last segment, so six segments leave it at 7. This
            // ties the segments seen to the engine's count, which the total above could not do if
            // a record had the wrong type.
            EXPECT_EQ(expected_number - 1, details);
        }
        // Both layouts ask for remittance number 1, so the output of this one is removed before
        // the next is written.
        std::filesystem::remove_all(engine.DirArqRemessa());
    }
}

// A remittance fed one title at a time, each freed once written, is the file the whole list
// gives: record numbers, counts and totals run on across the freed titles.
TEST_P(Contract, AFedRemittanceIsTheFileOfTheWholeList) {
    // Adds title k, with the same values in the listed and the fed run. Title 0 is the sample and
    // also sets bank and cedente; titles 1 and 2 are worth 50.25 and 100.50, and title 2 has a
    // fine, so totals and record counts differ from title to title.
    const auto add_title = [&](int k) {
        if (k == 0) {
            SampleTitle();
            return;
        }
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(std::to_string(123 + k));
        t.SetCarteira(GetParam().carteira);
        t.Vencimento = Date::FromYmd(2027, 4, 10 + k);
        t.ValorDocumento = Money::FromCents(5025 * k);
        t.PercentualMulta = k == 2 ? 2 : 0;
    };
    for (const auto& [layout, writes] :
         {std::pair{TWexoLayoutRemessa::c400, GetParam().writes400},
          std::pair{TWexoLayoutRemessa::c240, GetParam().writes240}}) {
        if (!writes) continue;
        engine.LayoutRemessa = layout;
        for (int k = 0; k < 3; ++k)
            add_title(k);
        // Kept as a string before the second run, which is given the same number and may write to
        // the same path. This run has also set bank and cedente, so they are in place before the
        // callback feeds title 0.
        const std::string listed = ReadFile(engine.GenerateRemittance(1));
        engine.ListadeBoletos.Clear();
        int fed = 0;
        // The engine calls this for its next title: true means one was added, false ends the file.
        // Finding the list empty on entry shows that the title before was freed before another was
        // asked for. Titles 0, 1 and 2 are fed, and the following call returns false.
        const std::string path = engine.GenerateRemittance(1, [&](TWexoBoleto&) {
            EXPECT_TRUE(engine.ListadeBoletos.Empty());
            if (fed == 3) return false;
            add_title(fed++);
            return true;
        });
        EXPECT_EQ(ReadFile(path), listed);
        EXPECT_TRUE(engine.ListadeBoletos.Empty());
        std::filesystem::remove_all(engine.DirArqRemessa());
    }
}

// Titles packed and unpacked one at a time as the file needs them give the file of the titles
// themselves: every value a record can carry survives the packing, texts repeated from the title
// before included.
TEST_P(Contract, PackedTitlesWriteTheFileOfTheTitlesTheyHeld) {
    // Gives title k values that partly repeat and partly change from its neighbours. Bairro stays
    // the same throughout, the payer's name changes at title 1 and changes back at title 2, and
    // the message of title 1 comes again in title 2. A packing that carried over a stale text
    // would therefore alter the file.
    const auto fill = [&](TWexoTitulo& t, int k) {
        t.SetNossoNumero(std::to_string(123 + k));
        t.SetCarteira(GetParam().carteira);
        t.Vencimento = Date::FromYmd(2027, 4, 10 + k);
        t.DataDocumento = Date::FromYmd(2026, 12, 1 + k);
        // The time is given in seconds: title 2 gets 32400 + 122, which is 09:02:02.
        t.DataProcessamento = DateTime(Date::FromYmd(2026, 12, 15), 3600 * 9 + 61 * k);
        t.NumeroDocumento = "4711/" + std::to_string(k + 1);
        t.SeuNumero = "SN" + std::to_string(k);
        t.EspecieDoc = k == 1 ? "NP" : "DM";
        t.Aceite = k == 1 ? TWexoAceite::acSim : TWexoAceite::acNao;
        t.OcorrenciaOriginal.Kind = static_cast<std::uint8_t>(k == 2 ? 1 : 0);
        t.Instrucao1 = k == 1 ? "06" : "00";
        t.Instrucao2 = "0" + std::to_string(k);
        t.ValorDocumento = Money::FromCents(5025 * (k + 1) + 7);
        t.ValorAbatimento = Money::FromCents(k == 1 ? 0 : 100 + k);
        t.ValorDesconto = Money::FromCents(k == 0 ? 0 : 250 * k);
        t.ValorMoraJuros = Money::FromRaw(12345 * (k + 1));
        t.ValorIOF = Money::FromCents(k == 2 ? 33 : 0);
        // The empty dates go with zero amounts here and for the discount of title 0, so the absent
        // value has to survive packing as well as the present one.
        t.DataAbatimento = k == 1 ? Date() : Date::FromYmd(2027, 4, 1 + k);
        t.DataDesconto = k == 0 ? Date() : Date::FromYmd(2027, 4, 5 + k);
        t.DataMoraJuros = Date::FromYmd(2027, 4, 11 + k);
        t.DataProtesto = k == 1 ? Date() : Date::FromYmd(2027, 4, 13 + k);
        t.PercentualMulta = k == 2 ? 2.5 : 0;
        t.Mensagem = k == 0 ? std::vector<std::string>{"Primeira linha", "Segunda linha"}
                            : std::vector<std::string>{"Linha única"};
        t.Sacado.Pessoa = k == 1 ? TWexoPessoa::pJuridica : TWexoPessoa::pFisica;
        t.Sacado.NomeSacado = k == 1 ? "Açaí & Cia Ltda" : "José da Silva Conceição";
        t.Sacado.CNPJCPF = k == 1 ? "11222333000181" : "11144477735";
        t.Sacado.Avalista = k == 2 ? "Maria Avalista" : "";
        t.Sacado.Logradouro = "Av. Paulista";
        t.Sacado.Numero = std::to_string(1000 + k);
        t.Sacado.Complemento = k == 0 ? "" : "Sala " + std::to_string(k);
        t.Sacado.Bairro = "Bela Vista";
        t.Sacado.Cidade = k == 1 ? "Tatuí" : "São Paulo";
        t.Sacado.UF = k == 1 ? "SP" : "RJ";
        t.Sacado.CEP = "0131010" + std::to_string(k);
    };
    for (const auto& [layout, writes] :
         {std::pair{TWexoLayoutRemessa::c400, GetParam().writes400},
          std::pair{TWexoLayoutRemessa::c240, GetParam().writes240}}) {
        if (!writes) continue;
        engine.LayoutRemessa = layout;
        // Needed for the bank and cedente settings; its title is dropped at once, and the three
        // filled ones take its place.
        SampleTitle();
        engine.ListadeBoletos.Clear();
        for (int k = 0; k < 3; ++k)
            fill(engine.AddTitle(), k);
        const std::string listed = ReadFile(engine.GenerateRemittance(1));
        PackedTitles packed;
        // Packing reads the live titles, so it has to be finished before the list is cleared
        // below.
        for (const auto& title : engine.ListadeBoletos)
            packed.Pack(*title);
        engine.ListadeBoletos.Clear();
        const std::string path = engine.GenerateRemittance(1, [&](TWexoBoleto&) {
            if (packed.Empty()) return false;
            // Puts the next packed title back into the engine and takes it out of the store, so
            // Empty() turns true after the third and ends the file. Titles must come back in the
            // order they were packed, or the two files would differ.
            packed.UnpackNext(engine);
            return true;
        });
        EXPECT_EQ(ReadFile(path), listed);
        std::filesystem::remove_all(engine.DirArqRemessa());
    }
}

INSTANTIATE_TEST_SUITE_P(AllBanks, Contract, ::testing::ValuesIn(kBanks),
                         [](const ::testing::TestParamInfo<BankCase>& info) {
                             // The result becomes part of the test name, so it must be unique for
                             // each row and made of letters, digits and underscores.
                             return TipoCobrancaName(info.param.tipo);
                         });

}  // namespace
}  // namespace wexo
