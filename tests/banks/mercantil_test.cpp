/*
 * Checks the rules of bank 389 at two levels: single calls on the rules object, and whole files
 * written by the engine and read back. A fixture sets up one issuer, and its helpers add titles
 * that the tests then change field by field. The check digit of the nosso numero runs through most
 * of it, since the printed number, the barcode and the CNAB 400 detail all have to carry the same
 * one. Modulo 10 and modulo 11 sums share a calculator, so some calls are made in a set order to
 * show that no settings are left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banks/mercantil.hpp"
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

class MercantilTest : public BankFixture<TWexoBancoMercantil> {
  protected:
    // The bank is in place before the setters run, so the account is filled to this bank's ten
    // digits, 0000012345. The barcode, the printed code and the records below are all built from
    // these values.
    MercantilTest() : BankFixture(TWexoTipoCobranca::cobBancoMercantil) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Comercio Silva Ltda";
        c.CodigoCedente = "12345678";
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
    }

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
        // No protest date is set, so the instruction field of the detail is 0900: Instrucao1
        // filled to 09, then 00. The blank after the street and the lower-case UF must come out as
        // RUA SETE 88 and PR.
        TWexoTitulo& t = Title("123456", "9");
        t.Vencimento = Date::FromYmd(2027, 3, 10);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.ValorDocumento = Money::FromCents(125090);
        t.PercentualMulta = 2;
        t.SeuNumero = "ABC";
        t.NumeroDocumento = "nf4711";
        t.Aceite = TWexoAceite::acSim;
        t.ValorMoraJuros = Money::FromCents(35);
        t.DataDesconto = Date::FromYmd(2027, 3, 1);
        t.ValorDesconto = Money::FromCents(500);
        t.Instrucao1 = "9";
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pJuridica;
        s.CNPJCPF = "11444777000161";
        s.NomeSacado = "Mercado Irmaos Goncalves";
        s.Logradouro = "Rua Sete ";
        s.Numero = "88";
        s.Bairro = "Centro";
        s.CEP = "80060070";
        s.Cidade = "Curitiba";
        s.UF = "pr";
        return t;
    }
};

TEST_F(MercantilTest, IdentityAndWidths) {
    TWexoBancoMercantil& r = rules();
    EXPECT_EQ(r.Numero, 389);
    EXPECT_EQ(r.Digito, 1);
    EXPECT_EQ(r.Nome, "Banco Mercantil");
    EXPECT_EQ(r.AgencyWidth, 4);
    EXPECT_EQ(r.WalletWidth, 2);
    EXPECT_EQ(r.AccountWidth, 10);
    EXPECT_EQ(r.TamanhoMaximoNossoNum, 6);
    EXPECT_EQ(engine.Cedente.Conta(), "0000012345");
    EXPECT_EQ(Title("1", "9").Carteira(), "09");
    EXPECT_THROW(Title("1234567", "9"), Error);
}

// The digit is modulo 11 over agency, 22, carteira and number, with weights 2 to 9 from the right.
// For 123457 the sum is 211, the remainder 2 and the digit 11 - 2 = 9; a remainder of 0 gives 0.
// The composition is that text plus the digit, and the printed number leaves out the agency's four
// digits.
TEST_F(MercantilTest, CheckDigitCompositionAndPrintedNossoNumero) {
    struct Case {
        const char* nosso_numero;
        const char* check_digit;
        const char* composition;
        const char* printed;
    };
    const Case cases[] = {
        {"123456", "0", "123422091234560", "22091234560"},  // sum 209, remainder 0
        {"123457", "9", "123422091234579", "22091234579"},  // sum 211, remainder 2
    };
    for (const Case& c : cases) {
        TWexoTitulo& t = Title(c.nosso_numero, "9");
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << c.nosso_numero;
        EXPECT_EQ(rules().NossoNumeroComposition(t), c.composition) << c.nosso_numero;
        EXPECT_EQ(rules().FormatNossoNumero(t), c.printed) << c.nosso_numero;
    }
    EXPECT_EQ(rules().FormatBeneficiaryCode(Title("1", "9")), "1234-5/0000012345-6");
}

TEST_F(MercantilTest, BarcodeAndTypeableLine) {
    struct Case {
        const char* nosso_numero;
        std::string free_field;
        const char* barcode;
        const char* line;
    };
    // The free field is the 15-digit composition, nine digits for the CodigoCedente and a discount
    // mark. The eight-digit code has its zero on the right here but on the left in the detail
    // record. The general digit of the first row comes from the sum 760: remainder 1 leads to 10,
    // which is written as 1. The second sum is 801, with remainder 9 and digit 2.
    const Case cases[] = {
        // Modulo 10 sums of the line's fields: 50, 32 and 38.
        {"123456", std::string("1234") + "22" + "09" + "123456" + "0" + "123456780" + "0",
         "38991459800000100001234220912345601234567800",
         "38991.23420 20912.345608 12345.678002 1 45980000010000"},
        {"123457", std::string("1234") + "22" + "09" + "123457" + "9" + "123456780" + "0",
         "38992459800000100001234220912345791234567800",
         "38991.23420 20912.345798 12345.678002 2 45980000010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nosso_numero);
        const std::string barcode = rules().BuildBarcode(Title(c.nosso_numero, "09"));
        EXPECT_EQ(barcode, c.barcode);
        EXPECT_EQ(Field(barcode, 20, 44), c.free_field);
        EXPECT_EQ(rules().BuildTypeableLine(barcode), c.line);
    }

    // A discount sets the last digit of the free field.
    TWexoTitulo& t = Title("123456", "09");
    t.ValorDesconto = Money::FromCents(1);
    EXPECT_EQ(Field(rules().BuildBarcode(t), 20, 44), "1234220912345601234567802");
}

TEST_F(MercantilTest, CheckDigitDoesNotDependOnEarlierCalls) {
    TWexoTitulo& t = Title("123457", "9");
    // The typeable line leaves the calculator in modulo 10 with weights 1..2.
    rules().BuildTypeableLine("38991459800000100001234220912345601234567800");
    EXPECT_EQ(rules().NossoNumeroCheckDigit(t), "9");
    // Built a second time so that FormatNossoNumero also starts right after a modulo 10
    // calculation and not after the modulo 11 one above.
    rules().BuildTypeableLine("38991459800000100001234220912345601234567800");
    EXPECT_EQ(rules().FormatNossoNumero(t), "22091234579");
}

// A carteira set as "0" is held as "0" (the setter fills only numbers above zero). Its check
// digit, taken over "0", is the one the printed number, the barcode and the record all carry;
// the barcode's two-digit slot holds "00".
TEST_F(MercantilTest, CarteiraHeldAsZeroCarriesOneCheckDigitEverywhere) {
    TWexoTitulo& t = Title("123456", "0");
    ASSERT_EQ(t.Carteira(), "0");
    EXPECT_EQ(rules().NossoNumeroCheckDigit(t), "4");  // over 1234220123456: remainder 7
    EXPECT_EQ(rules().FormatNossoNumero(t), "2201234564");
    // Putting 00 in the slot must not lead to a new check digit: the 4 taken over the single 0
    // stays. In the record the composition is one character short and gets a zero in front.
    EXPECT_EQ(rules().BuildBarcode(t), "38991459800000100001234220012345641234567800");
    EXPECT_EQ(Field(rules().RemittanceDetail400(t), 63, 77), "012342201234564");
}

TEST_F(MercantilTest, BarcodeFitsOrNamesTheField) {
    TWexoTitulo& letters = Title("123456", "SR");
    try {
        rules().BuildBarcode(letters);
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Carteira"), std::string::npos) << e.what();
    }
    // The second half uses a valid carteira, so the letter in the code is the only piece left to
    // refuse.
    engine.Cedente.CodigoCedente = "12A";
    try {
        rules().BuildBarcode(Title("1", "9"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("CodigoCedente"), std::string::npos) << e.what();
    }
}

TEST_F(MercantilTest, HeaderRecord) {
    // Unlike the Itau header, this one carries the file number: 7 appears as 00007 just before the
    // record number.
    const std::string expected = std::string("01REMESSA01") + L("COBRANCA", 15) + "1234" +
                                 "011222333000181" + " " + L("COMERCIO SILVA LTDA", 30) + "389" +
                                 "BANCO MERCANTIL" + "151226" + S(281) + "01600   " + "00007" +
                                 "000001";
    EXPECT_EQ(rules().RemittanceHeader400(7), expected);
}

TEST_F(MercantilTest, DetailRecord) {
    TWexoTitulo& t = FullTitle();
    // The fine of 2 percent is written as 200, with two decimals, and its date 110327 is the day
    // after the due date. SeuNumero is treated as a number and filled with zeros on the left,
    // while NumeroDocumento is text, in capitals with blanks on the right.
    const std::string expected =
        std::string("1") + "092" + R0("200", 13) + "110327" + S(5) + "012345678" + R0("ABC", 25) +
        "123422091234560" + S(5) + "011222333000181" + R0("125090", 10) + "1" + "01" +
        L("NF4711", 10) + "100327" + R0("125090", 13) + "389" + "00000" + "01" + "S" + "151226" +
        "0900" + R0("35", 13) + "010327" + R0("500", 13) + Z(13) + Z(13) + "02" + "11444777000161" +
        L("MERCADO IRMAOS GONCALVES", 40) + L("RUA SETE 88", 40) + L("CENTRO", 12) + "80060070" +
        L("CURITIBA", 15) + "PR" + S(30) + S(12) + "1" + "000002";
    EXPECT_EQ(rules().RemittanceDetail400(t), expected);
}

// Each row changes one thing in the full title and looks at one field. A protest puts 06 and the
// days in the field at 157, so 3 days give 0603, and 120 days keep only the first two digits, 12.
// Occurrence 15 without a protest replaces the whole field with 9999.
TEST_F(MercantilTest, DetailFieldRules) {
    struct Case {
        const char* what;
        void (*change)(TWexoTitulo&);
        int from;
        const char* expected;
    };
    const Case cases[] = {
        {"protest 3 days after due date",
         [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(3); }, 157, "0603"},
        {"protest 120 days keeps two digits",
         [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(120); }, 157, "0612"},
        {"protest before due date is no protest",
         [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(-3); }, 157, "0900"},
        {"occurrence 15 without protest", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 15; },
         157, "9999"},
        {"occurrence 15 code", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 15; }, 109, "31"},
        {"occurrence 10 code", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 10; }, 109, "18"},
        {"occurrence 200 registers", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 200; }, 109,
         "01"},
        {"missing discount date is day zero", [](TWexoTitulo& t) { t.DataDesconto = Date(); }, 174,
         "301299"},
        {"short CEP completed on the right", [](TWexoTitulo& t) { t.Sacado.CEP = "1827"; }, 327,
         "18270000"},
        {"CEP with a dash", [](TWexoTitulo& t) { t.Sacado.CEP = "14020-260"; }, 327, "14020260"},
        {"no fine", [](TWexoTitulo& t) { t.PercentualMulta = 0; }, 2, "0000000000000000"},
        {"not accepted", [](TWexoTitulo& t) { t.Aceite = TWexoAceite::acNao; }, 150, "N"},
        {"other payer", [](TWexoTitulo& t) { t.Sacado.Pessoa = TWexoPessoa::pOutras; }, 219, "99"},
        {"multi-line name stays on one line",
         [](TWexoTitulo& t) { t.Sacado.NomeSacado = "Ana\r\nSilva"; }, 235, "ANA SILVA "},
        {"a line break in the numeric SeuNumero is one blank",
         [](TWexoTitulo& t) { t.SeuNumero = "1\r\n2"; }, 38, "00000000000000000000001 2"},
    };
    for (const Case& c : cases) {
        // Leaves the changed title as the only one in the engine, so no row sees a title from the
        // row before.
        engine.ListadeBoletos.Clear();
        TWexoTitulo& t = FullTitle();
        c.change(t);
        const std::string record = rules().RemittanceDetail400(t);
        ASSERT_EQ(record.size(), 400u) << c.what;
        const std::string expected = c.expected;
        // The end position follows from the length of the expected text: 0603 at 157 covers
        // 157-160. Trailing blanks in a row therefore count.
        EXPECT_EQ(Field(record, c.from, c.from + static_cast<int>(expected.size()) - 1), expected)
            << c.what;
    }
}

TEST_F(MercantilTest, WholeFileThroughTheEngine) {
    FullTitle();
    // The second title differs only in its number, which also changes the check digit from 0 to 9.
    FullTitle().SetNossoNumero("123457");
    const std::string path = engine.GenerateRemittance(7);
    const std::string file = ReadFile(path);
    const std::vector<std::string> lines = Records(file);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 400u);
    // One slice covers two neighbouring fields, the file number 00007 and the record number
    // 000001.
    EXPECT_EQ(Field(lines[0], 390, 400), "00007000001");
    EXPECT_EQ(Field(lines[1], 63, 77), "123422091234560");
    EXPECT_EQ(Field(lines[1], 395, 400), "000002");
    EXPECT_EQ(Field(lines[2], 63, 77), "123422091234579");
    EXPECT_EQ(Field(lines[2], 395, 400), "000003");
    EXPECT_EQ(lines[3], "9" + S(393) + "000004");
}

TEST_F(MercantilTest, OnlyCnab400) {
    FullTitle();
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    try {
        engine.GenerateRemittance(1);
        FAIL();
    } catch (const Error& e) {
        // The whole message is compared, including the bank's name at its end, so a change of
        // wording or name fails here.
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 240 colunas não implementada para o banco "
                     "Banco Mercantil.");
    }
}

}  // namespace
}  // namespace wexo
