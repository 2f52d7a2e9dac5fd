/*
 * Checks Santander's rules against literal expected strings: nosso número digit, printed fields,
 * barcode, typeable line and CNAB 400 records. The fixture fills in one beneficiary; tests then
 * add titles to the shared engine and either ask the rule object for a single record or generate a
 * whole remittance and read it back. Two pieces of state matter between calls. Printing the nosso
 * número can rewrite the title's carteira, and the rule object keeps a running total for the
 * trailer, which must start from zero in a new run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banks/santander.hpp"
#include "engine/boleto.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using test::BankFixture;
using test::Field;
using test::L;
using test::R0;
using test::S;
using test::Z;

class SantanderTest : public BankFixture<TWexoBancoSantander> {
  protected:
    // These values reappear in the expected strings below, so a change here must be carried into
    // them. The short account is widened by its setter, as IdentityAndWidths checks.
    SantanderTest() : BankFixture(TWexoTipoCobranca::cobSantander) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Comercio Silva Ltda";
        c.CodigoTransmissao = "123456789012345";
        c.CodigoCedente = "1234567";
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.Modalidade = "102";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
    }

    // Appends to the engine's list, which owns the title; the reference is no longer valid once
    // the list is cleared. The 2010 due date and the 100.00 value are the ones the barcode test
    // spells out as 4598 and 0000010000.
    TWexoTitulo& Title(const std::string& nosso_numero, const std::string& carteira) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(nosso_numero);
        t.SetCarteira(carteira);
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        return t;
    }

    // The title of the whole-record tests.
    TWexoTitulo& FullTitle() {
        // Dates and amounts all differ from one another, so a value written into the wrong field
        // changes the record.
        TWexoTitulo& t = Title("19", "101");
        t.SeuNumero = "ref-1";
        t.Vencimento = Date::FromYmd(2027, 3, 10);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.DataAbatimento = Date::FromYmd(2027, 3, 5);
        t.DataMoraJuros = Date::FromYmd(2027, 3, 11);
        t.DataDesconto = Date::FromYmd(2027, 3, 1);
        // Five days after the due date. The detail record turns this into instruction 06 and the
        // day count 05.
        t.DataProtesto = Date::FromYmd(2027, 3, 15);
        t.PercentualMulta = 2;
        t.ValorDocumento = Money::FromCents(125090);
        t.NumeroDocumento = "nf4711";
        t.ValorMoraJuros = Money::FromCents(35);
        t.ValorDesconto = Money::FromCents(500);
        t.ValorIOF = Money::FromCents(12);
        t.ValorAbatimento = Money::FromCents(100);
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.CNPJCPF = "11144477735";
        s.NomeSacado = "Joao da Silva";
        s.Logradouro = "Rua Sete";
        s.Numero = "88";
        s.Bairro = "Centro";
        s.CEP = "80060-070";
        s.Cidade = "Curitiba";
        s.UF = "PR";
        return t;
    }

    // Runs the complete path, from the engine through the file on disk, where other tests call the
    // record methods directly.
    std::vector<std::string> FileLines() {
        const std::vector<std::string> lines = Records(ReadFile(engine.GenerateRemittance(1)));
        for (const std::string& line : lines)
            EXPECT_EQ(line.size(), 400u);
        return lines;
    }
};

TEST_F(SantanderTest, IdentityAndWidths) {
    TWexoBancoSantander& r = rules();
    EXPECT_EQ(r.Numero, 33);
    EXPECT_EQ(r.Digito, 7);
    EXPECT_EQ(r.Nome, "Santander");
    EXPECT_EQ(r.AgencyWidth, 4);
    EXPECT_EQ(r.WalletWidth, 3);
    EXPECT_EQ(r.AccountWidth, 8);
    EXPECT_EQ(r.TamanhoMaximoNossoNum, 12);
    EXPECT_EQ(engine.Cedente.Conta(), "00012345");
    // Thirteen digits, one over the maximum, are refused and not cut.
    EXPECT_THROW(Title("1234567890123", "101"), Error);
}

TEST_F(SantanderTest, CheckDigitAndPrintedFields) {
    struct Case {
        const char* nosso_numero;
        const char* check_digit;
    };
    // The sums come from weights 2 to 9 taken from the right and starting over at 2, and the digit
    // is 11 less the remainder. For 19: 9 x 2 + 1 x 3 = 21, remainder 10, digit 1. The last case
    // is long enough to make the weights start over.
    const Case cases[] = {
        {"000000000001", "9"},  // sum 2, remainder 2
        {"000000000002", "7"},  // sum 4, remainder 4
        {"000000000019", "1"},  // sum 21, remainder 10
        {"123456789012", "3"},  // sum 272, remainder 8
    };
    for (const Case& c : cases) {
        TWexoTitulo& t = Title(c.nosso_numero, "101");
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << c.nosso_numero;
        EXPECT_EQ(rules().FormatNossoNumero(t), std::string(c.nosso_numero) + " " + c.check_digit);
    }
    EXPECT_EQ(rules().FormatBeneficiaryCode(Title("1", "101")), "1234-5/1234567");
}

TEST_F(SantanderTest, PrintingRewritesTheShortCarteira) {
    // Codes 4, 5 and 6 have a three-digit counterpart that replaces them; 7 has none and ends up
    // zero-filled, and 101 is already in the long form.
    const std::pair<const char*, const char*> cases[] = {
        {"4", "102"}, {"5", "101"}, {"6", "201"}, {"7", "007"}, {"101", "101"}};
    for (const auto& [given, held] : cases) {
        TWexoTitulo& t = Title("19", given);
        // The check digit is the same in all the cases, since the carteira takes no part in it.
        EXPECT_EQ(rules().FormatNossoNumero(t), "000000000019 1");
        EXPECT_EQ(t.Carteira(), held) << given;
    }
}

TEST_F(SantanderTest, BarcodeAndTypeableLine) {
    TWexoTitulo& t = Title("000000000001", "101");
    // Twenty-five characters: a 9, the beneficiary code in seven, the nosso número in twelve, its
    // check digit, a 0 and the modalidade in three.
    const std::string free_field =
        std::string("9") + "1234567" + "000000000001" + "9" + "0" + "102";
    const std::string barcode = rules().BuildBarcode(t);
    EXPECT_EQ(barcode, "03394459800000100009123456700000000000190102");
    EXPECT_EQ(Field(barcode, 20, 44), free_field);
    // The free field is split 5, 10 and 10 over the first three groups, each closed by its own
    // check digit. The lone 4 is the barcode's fifth character, followed by due date factor and
    // value.
    EXPECT_EQ(rules().BuildTypeableLine(barcode),
              "03399.12347 56700.000005 00001.901024 4 45980000010000");

    // Blanks around the modalidade are dropped before it is zero-filled to three.
    engine.Cedente.Modalidade = " 1 ";
    EXPECT_EQ(Field(rules().BuildBarcode(t), 42, 44), "001");
    // Longer than its slot: refused, not cut to another modalidade or code.
    engine.Cedente.Modalidade = "10245";
    EXPECT_THROW(rules().BuildBarcode(t), Error);
    engine.Cedente.Modalidade = "102";
    engine.Cedente.CodigoCedente = "123456789";
    EXPECT_THROW(rules().BuildBarcode(t), Error);
    engine.Cedente.CodigoCedente = "12A";
    // Written as try and catch because the message is checked too: it has to name the field at
    // fault.
    try {
        rules().BuildBarcode(t);
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("CodigoCedente"), std::string::npos) << e.what();
    }
}

TEST_F(SantanderTest, HeaderRecord) {
    // The 5 passed to the method appears in no field of this record; the closing 000001 is the
    // record's own number. The transmission code is zero-filled on the left here, but on the right
    // in the detail.
    const std::string expected = std::string("01REMESSA01") + L("COBRANCA", 15) +
                                 R0("123456789012345", 20) + L("COMERCIO SILVA LTDA", 30) + "033" +
                                 L("SANTANDER", 15) + "151226" + Z(16) + S(275) + "000" + "000001";
    EXPECT_EQ(rules().RemittanceHeader400(5), expected);
}

TEST_F(SantanderTest, DetailRecord) {
    TWexoTitulo& t = FullTitle();
    const std::string expected =
        std::string("1") + "02" + "11222333000181" + "12345678901234500000" + L("REF-1", 25) +
        "0000019" + "1" + "050327" + " " + "4" + "0200" + "00" + Z(13) + S(4) + "110327" + "5" +
        "01" + L("NF4711", 10) + "100327" + R0("125090", 13) + "033" + "1234" + "5" + "01" + "N" +
        "151226" + "06" + "00" + R0("35", 13) + "010327" + R0("500", 13) + R0("12", 13) +
        R0("100", 13) + "01" + "00011144477735" + L("JOAO DA SILVA", 40) + L("RUA SETE 88", 40) +
        L("CENTRO", 12) + "80060070" + L("CURITIBA", 15) + "PR" + S(30) + " " + "I" + "5" + "6" +
        S(6) + "05" + " " + "000002";
    EXPECT_EQ(rules().RemittanceDetail400(t), expected);
    // The protest instruction stays on the title.
    EXPECT_EQ(t.Instrucao1, "06");
    EXPECT_EQ(t.Instrucao2, "");
}

TEST_F(SantanderTest, DetailFieldRules) {
    // One row changes one thing in an otherwise complete title and looks at the columns it should
    // affect.
    struct Case {
        const char* what;
        void (*change)(TWexoTitulo&);
        // First column, counted from 1; the length of the expected text gives the last one.
        int from;
        const char* expected;
    };
    const Case cases[] = {
        {"protest with both instructions set",
         [](TWexoTitulo& t) {
             // With both slots taken, the protest code replaces the second instruction, so 02
             // gives way to 06.
             t.Instrucao1 = "01";
             t.Instrucao2 = "02";
         },
         157, "0106"},
        {"protest already asked in the second slot",
         [](TWexoTitulo& t) {
             // A 06 that is already present must not be written a second time.
             t.Instrucao1 = "01";
             t.Instrucao2 = "06";
         },
         157, "0106"},
        {"single-digit instruction",
         [](TWexoTitulo& t) {
             // Without clearing the protest date, a 06 would be added and hide what is being
             // looked at.
             t.DataProtesto = Date();
             t.Instrucao1 = "6";
         },
         157, "6000"},
        {"protest 120 days keeps two digits",
         [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(120); }, 392, "12"},
        {"protest before due date",
         [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(-2); }, 392, "00"},
        {"carteira 5", [](TWexoTitulo& t) { t.SetCarteira("5"); }, 108, "5"},
        {"carteira 5 agency", [](TWexoTitulo& t) { t.SetCarteira("5"); }, 143, "12345"},
        {"carteira 102", [](TWexoTitulo& t) { t.SetCarteira("102"); }, 108, "4"},
        {"carteira 102 agency", [](TWexoTitulo& t) { t.SetCarteira("102"); }, 143, "00000"},
        {"carteira 201", [](TWexoTitulo& t) { t.SetCarteira("201"); }, 108, "6"},
        {"two-digit carteira code is fitted", [](TWexoTitulo& t) { t.SetCarteira("12"); }, 108,
         "1"},
        {"occurrence 16", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 16; }, 109, "07"},
        {"occurrence 10 registers", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 10; }, 109,
         "01"},
        {"kind LC", [](TWexoTitulo& t) { t.EspecieDoc = "LC"; }, 148, "07"},
        {"kind without code", [](TWexoTitulo& t) { t.EspecieDoc = "ABC"; }, 148, "AB"},
        {"dates before 2000 are zeros",
         [](TWexoTitulo& t) { t.DataAbatimento = Date::FromYmd(1999, 12, 31); }, 71, "000000"},
        {"no fine", [](TWexoTitulo& t) { t.PercentualMulta = 0; }, 78, "00000"},
        {"empty UF", [](TWexoTitulo& t) { t.Sacado.UF = ""; }, 350, "  "},
        {"company payer", [](TWexoTitulo& t) { t.Sacado.Pessoa = TWexoPessoa::pJuridica; }, 219,
         "02"},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh title, so no change carries over from the case before.
        engine.ListadeBoletos.Clear();
        TWexoTitulo& t = FullTitle();
        c.change(t);
        const std::string record = rules().RemittanceDetail400(t);
        ASSERT_EQ(record.size(), 400u) << c.what;
        const std::string expected = c.expected;
        // For column 157 and the text 0106 this compares columns 157 to 160.
        EXPECT_EQ(Field(record, c.from, c.from + static_cast<int>(expected.size()) - 1), expected)
            << c.what;
    }
}

TEST_F(SantanderTest, BeneficiaryKindAccountAndTransmissionCode) {
    engine.Cedente.TipoInscricao = TWexoPessoa::pFisica;
    engine.Cedente.SetCNPJCPF("11144477735");
    engine.Cedente.SetConta("");
    engine.Cedente.ContaDigito = "";
    const std::string record = rules().RemittanceDetail400(FullTitle());
    ASSERT_EQ(record.size(), 400u);
    // An eleven-digit CPF is zero-filled to the fourteen columns that a CNPJ needs.
    EXPECT_EQ(Field(record, 2, 17), std::string("01") + "00011144477735");
    EXPECT_EQ(Field(record, 18, 37), "12345678901234500000");
    // An empty account has no last character: the field stays blank.
    EXPECT_EQ(Field(record, 383, 385), "I  ");
}

// Printing first must not alter what the bank receives: carteira 5 and its rewritten form 101 give
// the same detail. The two records also agree in their last six columns, so asking twice does not
// advance the record number.
TEST_F(SantanderTest, FormattedCarteiraGivesTheSameRecord) {
    TWexoTitulo& t = FullTitle();
    t.SetCarteira("5");
    const std::string before = rules().RemittanceDetail400(t);
    rules().FormatNossoNumero(t);
    EXPECT_EQ(t.Carteira(), "101");
    EXPECT_EQ(rules().RemittanceDetail400(t), before);
}

TEST_F(SantanderTest, TrailerTotalsTheCentsOfTheDetails) {
    Title("1", "101").ValorDocumento = Money::FromCents(10000);
    Title("2", "101").ValorDocumento = Money::FromCents(5050);
    // 100.00 and 50.50 add up to 15050 cents. The 000004 counts header, two details and trailer,
    // and is also the trailer's own number.
    const std::string trailer = std::string("9") + "000004" + R0("15050", 13) + Z(374) + "000004";
    std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Field(lines[1], 395, 400), "000002");
    EXPECT_EQ(Field(lines[2], 395, 400), "000003");
    EXPECT_EQ(lines[3], trailer);
    // A second run on the same rule object starts again from zero.
    lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    // A total carried over from the first run would show 30100 here.
    EXPECT_EQ(lines[3], trailer);
}

TEST_F(SantanderTest, TotalIsTheSumOfWrittenCents) {
    struct Case {
        double value;
        int titles;
        const char* cents_each;
        const char* total;
    };
    // In the first row the unrounded values add up to 1.5 cents, which would print as 2 although
    // each detail shows 0.
    const Case cases[] = {
        {0.005, 3, "0", "0"},  // half to even: 0.5 cent is written as 0
        {0.015, 2, "2", "4"},  // 1.5 cents is written as 2; a sum of values would give 3
    };
    for (const Case& c : cases) {
        engine.ListadeBoletos.Clear();
        for (int i = 0; i < c.titles; ++i) {
            Title(std::to_string(i + 1), "101").ValorDocumento = Money::FromDouble(c.value);
        }
        const std::vector<std::string> lines = FileLines();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.titles) + 2);
        for (int i = 1; i <= c.titles; ++i) {
            EXPECT_EQ(Field(lines[i], 127, 139), R0(c.cents_each, 13)) << c.value;
        }
        EXPECT_EQ(Field(lines.back(), 8, 20), R0(c.total, 13)) << c.value;
    }
}

TEST_F(SantanderTest, RefusedDetailLeavesTheTotalAlone) {
    // Called first so that the total starts from zero before the details add to it.
    rules().RemittanceHeader400(1);
    rules().RemittanceDetail400(FullTitle());
    TWexoTitulo& negative_carteira = FullTitle();
    negative_carteira.SetCarteira("-5");
    EXPECT_THROW(rules().RemittanceDetail400(negative_carteira), Error);
    TWexoTitulo& negative_value = FullTitle();
    negative_value.ValorDocumento = Money::FromCents(-1);
    EXPECT_THROW(rules().RemittanceDetail400(negative_value), Error);
    // The first title's value alone. Adding before the checks would leave 250180 after the refused
    // carteira and 250179 after the refused value.
    EXPECT_EQ(rules().RemittanceTotal, Money::FromCents(125090));
}

TEST_F(SantanderTest, OnlyCnab400) {
    // The title is one that CNAB 400 accepts, so the layout is what gets refused.
    FullTitle();
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    try {
        engine.GenerateRemittance(1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 240 colunas não implementada para o banco "
                     "Santander.");
    }
}

}  // namespace
}  // namespace wexo
