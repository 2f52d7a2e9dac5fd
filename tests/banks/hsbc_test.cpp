/*
 * Builds the HSBC check digit, barcode, typeable line and CNAB 400 records from known inputs and
 * compares them with text written out in full. The fixture sets up the cedente once; Title adds a
 * small title to the engine's list, and FullTitle starts from that and fills in the fields a whole
 * record needs. Most checks call the bank's rules directly, while the last two go through the
 * engine's file generation. Titles stay in the list until it is cleared, so a test that needs a
 * record built from a single title has to clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banks/hsbc.hpp"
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

class HsbcTest : public BankFixture<TWexoBancoHSBC> {
  protected:
    // The account is given with five digits although the bank uses six, so the expected texts
    // below show it filled up as "012345". ResponEmissao also matters: it puts the "S" at position
    // 392 of the detail record.
    HsbcTest() : BankFixture(TWexoTipoCobranca::cobHSBC) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Comercio Silva Ltda";
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.ResponEmissao = TWexoResponEmissao::tbBancoEmite;
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
    }

    // Adds a title with the due date and value that the barcode test expects: 10 May 2010 is 4598
    // days after 7 October 1997, and 10000 cents appears as 0000010000. SetNossoNumero may throw,
    // which the width test relies on.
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
        // The due date and value from Title are replaced further down. Several texts are in lower
        // case on purpose, such as "nf4711" and "pr", since the record must carry them in
        // capitals. The protest date lies five days after the due date, which gives the "05" in
        // the record.
        TWexoTitulo& t = Title("12345", "00");
        t.SeuNumero = "ref-1";
        t.Vencimento = Date::FromYmd(2027, 3, 10);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.DataProtesto = Date::FromYmd(2027, 3, 15);
        t.ValorDocumento = Money::FromCents(125090);
        t.NumeroDocumento = "nf4711";
        t.EspecieDoc = "NP";
        t.DataDesconto = Date::FromYmd(2027, 3, 1);
        t.ValorDesconto = Money::FromCents(500);
        t.ValorMoraJuros = Money::FromCents(35);
        t.ValorIOF = Money::FromCents(12);
        t.ValorAbatimento = Money::FromCents(100);
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pJuridica;
        s.CNPJCPF = "11444777000161";
        s.NomeSacado = "Mercado Irmaos Goncalves";
        s.Logradouro = "Rua Sete";
        s.Numero = "88";
        s.Complemento = "sala 2";
        s.Bairro = "Centro";
        s.CEP = "80060070";
        s.Cidade = "Curitiba";
        s.UF = "pr";
        s.Avalista = "Avalista Ltda";
        return t;
    }
};

TEST_F(HsbcTest, IdentityAndWidths) {
    TWexoBancoHSBC& r = rules();
    EXPECT_EQ(r.Numero, 399);
    EXPECT_EQ(r.Digito, 9);
    EXPECT_EQ(r.Nome, "HSBC");
    EXPECT_EQ(r.AgencyWidth, 4);
    EXPECT_EQ(r.WalletWidth, 2);
    EXPECT_EQ(r.AccountWidth, 6);
    EXPECT_EQ(r.TamanhoMaximoNossoNum, 10);
    EXPECT_EQ(engine.Cedente.Conta(), "012345");
    // A short carteira is filled with zeros to the width of two, but the next line shows that a
    // longer one is kept whole and not cut.
    EXPECT_EQ(Title("1", "5").Carteira(), "05");
    EXPECT_EQ(Title("1", "CSB").Carteira(), "CSB");
    // Eleven digits against a maximum of ten: the setter refuses the number, so the title never
    // reaches the barcode.
    EXPECT_THROW(Title("12345678901", "00"), Error);
}

// The digits are weighted from the right with 2 to 7, starting again at 2, and the check digit is
// 11 minus the remainder of the sum by 11. For 1234567890 the sum is 195, the remainder 8 and the
// digit 3. A remainder of 1 would give 10, which is written as "P". In print the ten digits are
// grouped 2-3-3-2, followed by the check digit.
TEST_F(HsbcTest, CheckDigitAndPrintedFields) {
    struct Case {
        const char* nosso_numero;
        const char* check_digit;
        const char* printed;
    };
    const Case cases[] = {
        {"0000000001", "9", "00 000 000 01 9"},  // sum 2, remainder 2
        {"0000000006", "P", "00 000 000 06 P"},  // sum 12, remainder 1
        {"0000000009", "4", "00 000 000 09 4"},  // sum 18, remainder 7
        {"1234567890", "3", "12 345 678 90 3"},  // weights 2..7 restart: sum 195, remainder 8
    };
    for (const Case& c : cases) {
        TWexoTitulo& t = Title(c.nosso_numero, "00");
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << c.nosso_numero;
        EXPECT_EQ(rules().FormatNossoNumero(t), c.printed) << c.nosso_numero;
    }
    // Agency, a space, then the six-digit account with its digit "6" directly behind it.
    EXPECT_EQ(rules().FormatBeneficiaryCode(Title("1", "00")), "1234 0123456");
}

// From position 20 the expected barcode holds the nosso número in ten digits, the agency in four,
// the account in seven, the carteira in three and a closing "1". For carteira "1" that is
// 0000000001, 1234, 0012345, 001 and 1. The account digit is left out. The typeable line spreads
// the same 25 digits over its first three fields, with a check digit after each.
TEST_F(HsbcTest, BarcodeAndTypeableLine) {
    struct Case {
        const char* nosso_numero;
        const char* carteira;
        const char* barcode;
        const char* line;
    };
    // A two-character carteira is completed to three with "0" on the left.
    const Case cases[] = {
        {"0000000001", "000", "39995459800000100000000000001123400123450001",
         "39990.00007 00001.123405 01234.500013 5 45980000010000"},
        {"0000000001", "00", "39995459800000100000000000001123400123450001",
         "39990.00007 00001.123405 01234.500013 5 45980000010000"},
        {"0000000001", "1", "39992459800000100000000000001123400123450011",
         "39990.00007 00001.123405 01234.500112 2 45980000010000"},
        // Check digit "P": the barcode carries the nosso número without it.
        {"0000000006", "00", "39994459800000100000000000006123400123450001",
         "39990.00007 00006.123400 01234.500013 4 45980000010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nosso_numero) + "/" + c.carteira);
        const std::string barcode = rules().BuildBarcode(Title(c.nosso_numero, c.carteira));
        EXPECT_EQ(barcode, c.barcode);
        EXPECT_EQ(rules().BuildTypeableLine(barcode), c.line);
    }
}

TEST_F(HsbcTest, BarcodeFitsAgencyAndAccountAndNamesWhatDoesNotFit) {
    TWexoTitulo& t = Title("0000000001", "00");
    engine.Cedente.SetAgencia("ABCDE");
    EXPECT_THROW(rules().BuildBarcode(t), Error);
    // Numbers out of the integer range are held as typed; longer than their slots, they are
    // refused rather than cut to another agency or account.
    engine.Cedente.SetAgencia("123456789012");
    EXPECT_THROW(rules().BuildBarcode(t), Error);
    // Put back to a value that fits, so that the account is the one thing left to cause the next
    // refusal.
    engine.Cedente.SetAgencia("1234");
    engine.Cedente.SetConta("76543210987654");
    EXPECT_THROW(rules().BuildBarcode(t), Error);

    const std::pair<const char*, const char*> refused[] = {{"CSB", "Carteira"}, {"", "Carteira"}};
    for (const auto& [carteira, field] : refused) {
        // The account set above is still too long here, so the message has to name the carteira
        // even though the account does not fit either.
        TWexoTitulo& bad = Title("1", "00");
        bad.SetCarteira(carteira);
        // EXPECT_THROW would not give access to the message, so the exception is caught by hand,
        // and reaching the line after the call counts as a failure.
        try {
            rules().BuildBarcode(bad);
            ADD_FAILURE() << carteira;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
}

TEST_F(HsbcTest, HeaderRecord) {
    // 34-44: agency, account and account digit.
    const std::string expected = std::string("01REMESSA01") + L("COBRANCA", 15) + "0" + "1234" +
                                 "55" + "1234" + "012345" + "6" + S(2) +
                                 L("COMERCIO SILVA LTDA", 30) + "399" + L("HSBC", 15) + "151226" +
                                 "01600" + "BPI" + S(2) + "LANCV08" + S(277) + "000001";
    // The argument 9 appears nowhere in the expected record. The date 151226 comes from the shared
    // fixture's setup, as nothing in this test sets it.
    EXPECT_EQ(rules().RemittanceHeader400(9), expected);
}

TEST_F(HsbcTest, DetailRecord) {
    TWexoTitulo& t = FullTitle();
    // Date and amount make a block of 19 characters that fills positions 73 to 91 and again 92 to
    // 110. The discount appears a third time from 178, there with an amount of ten digits instead
    // of 13.
    const std::string discount = std::string("010327") + R0("500", 13);
    const std::string expected =
        std::string("1") + "02" + "11222333000181" + "0" + "1234" + "55" + "12340123456" + S(2) +
        L("REF-1", 25) + "0000012345" + discount + discount + "00" + "01" + L("NF4711", 10) +
        "100327" + R0("125090", 13) + "399" + "00000" + "02" + "N" + "151226" + "0605" +
        R0("35", 13) + "010327" + R0("500", 10) + R0("12", 13) + R0("100", 13) + "02" +
        "11444777000161" + L("MERCADO IRMAOS GONCALVES", 40) + L("RUA SETE88SALA 2", 38) + S(2) +
        L("CENTRO", 12) + "80060" + "070" + L("CURITIBA", 15) + "PR" + L("AVALISTA LTDA", 39) +
        "S" + "05" + "000002";
    // Street, number and complement run together without spaces, as "RUA SETE88SALA 2". The five
    // protest days appear at 163 and again at 393. The record number is 2 because the header takes
    // 1.
    EXPECT_EQ(rules().RemittanceDetail400(t), expected);
}

// Each case changes one aspect of the full title and compares just the slice it affects, starting
// at from and as long as the expected text.
TEST_F(HsbcTest, DetailFieldRules) {
    struct Case {
        const char* what;
        void (*change)(TWexoTitulo&);
        int from;
        const char* expected;
    };
    // The CEP is written as five digits and then three, each part filled with zeros on its own:
    // "1827" becomes "01827" and "000". A carteira that the barcode refuses, "CSB", is cut to "CS"
    // in this record.
    const Case cases[] = {
        {"protest 120 days", [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(120); },
         161, "0612"},
        {"protest days at 393", [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(120); },
         393, "12"},
        {"occurrence 15 without protest",
         [](TWexoTitulo& t) {
             // The protest date has to go first: while it is set, 161 to 164 carry the protest
             // instruction and its days.
             t.DataProtesto = Date();
             t.OcorrenciaOriginal.Kind = 15;
         },
         161, "9999"},
        {"no protest days", [](TWexoTitulo& t) { t.DataProtesto = Date(); }, 393, "00"},
        {"protest before due date",
         [](TWexoTitulo& t) { t.DataProtesto = t.Vencimento.AddDays(-1); }, 393, "00"},
        {"instructions padded",
         [](TWexoTitulo& t) {
             // With the protest date gone the title's own instructions are written: " 6 " is
             // trimmed and filled to "06", and the unset second one gives "00".
             t.DataProtesto = Date();
             t.Instrucao1 = " 6 ";
         },
         161, "0600"},
        {"occurrence 11", [](TWexoTitulo& t) { t.OcorrenciaOriginal.Kind = 11; }, 113, "19"},
        {"kind without code", [](TWexoTitulo& t) { t.EspecieDoc = "dm"; }, 152, "DM"},
        {"kind DS", [](TWexoTitulo& t) { t.EspecieDoc = "DS"; }, 152, "10"},
        {"discount date before 2000",
         [](TWexoTitulo& t) { t.DataDesconto = Date::FromYmd(1999, 12, 31); }, 73, "000000"},
        {"CEP slices", [](TWexoTitulo& t) { t.Sacado.CEP = "18270000"; }, 328, "18270000"},
        {"short CEP", [](TWexoTitulo& t) { t.Sacado.CEP = "1827"; }, 328, "01827000"},
        {"empty CEP", [](TWexoTitulo& t) { t.Sacado.CEP = ""; }, 328, "00000000"},
        {"CEP with a dash", [](TWexoTitulo& t) { t.Sacado.CEP = "18270-000"; }, 328, "18270000"},
        {"carteira fitted to two", [](TWexoTitulo& t) { t.SetCarteira("CSB"); }, 111, "CS01"},
        {"other payer", [](TWexoTitulo& t) { t.Sacado.Pessoa = TWexoPessoa::pOutras; }, 220, "99"},
    };
    for (const Case& c : cases) {
        // Leaves the title under test alone in the list, so cases do not build on each other.
        engine.ListadeBoletos.Clear();
        TWexoTitulo& t = FullTitle();
        c.change(t);
        const std::string record = rules().RemittanceDetail400(t);
        // Stops before slicing a record of the wrong length, where the positions would mean
        // nothing.
        ASSERT_EQ(record.size(), 400u) << c.what;
        const std::string expected = c.expected;
        // Both ends count, hence the minus one: four characters from 161 end at 164.
        EXPECT_EQ(Field(record, c.from, c.from + static_cast<int>(expected.size()) - 1), expected)
            << c.what;
    }
    engine.ListadeBoletos.Clear();
    engine.Cedente.ResponEmissao = TWexoResponEmissao::tbCliEmite;
    EXPECT_EQ(Field(rules().RemittanceDetail400(FullTitle()), 392, 392), " ");
}

TEST_F(HsbcTest, WholeFileThroughTheEngine) {
    FullTitle();
    // Differs from the first title in its nosso número alone, which is how the lines below tell
    // the two detail records apart and prove their order.
    FullTitle().SetNossoNumero("12346");
    const std::string file = ReadFile(engine.GenerateRemittance(3));
    const std::vector<std::string> lines = Records(file);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 400u);
    EXPECT_EQ(Field(lines[0], 395, 400), "000001");
    EXPECT_EQ(Field(lines[1], 63, 72), "0000012345");
    EXPECT_EQ(Field(lines[1], 395, 400), "000002");
    EXPECT_EQ(Field(lines[2], 63, 72), "0000012346");
    EXPECT_EQ(Field(lines[2], 395, 400), "000003");
    // The trailer takes part in the numbering too: after the header and two titles it is record 4,
    // and 1 + 393 + 6 characters make the 400.
    EXPECT_EQ(lines[3], "9" + S(393) + "000004");
}

TEST_F(HsbcTest, OnlyCnab400) {
    // With a title in the list, the refusal checked below concerns the layout and not an empty
    // remittance.
    FullTitle();
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    try {
        engine.GenerateRemittance(1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 240 colunas não implementada para o banco "
                     "HSBC.");
    }
}

}  // namespace
}  // namespace wexo
