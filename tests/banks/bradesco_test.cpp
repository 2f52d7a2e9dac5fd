// Bradesco (237): check digit, barcode, printed fields and CNAB 400 records written by hand from
// the bank's tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "banks/bradesco.hpp"
#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"

namespace wexo::test {
namespace {

// The base constructor selects Bradesco before the beneficiary is filled, so the account 12345 is
// stored in six digits as 012345. AddTitle gives the barcode's inputs and leaves the other fields
// at their defaults; AddFullTitle builds on it for the detail record. Titles stay in the engine's
// list, and a title's place there decides its record number.
class BradescoTest : public BankFixture<TWexoBancoBradesco> {
  protected:
    BradescoTest() : BankFixture(TWexoTipoCobranca::cobBradesco) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Comercio Exemplo Ltda";
        c.CodigoCedente = "4567890";
        c.SetAgencia("1234");
        c.AgenciaDigito = "0";
        c.SetConta("12345");
        c.ContaDigito = "6";
    }

    TWexoTitulo& AddTitle(const std::string& carteira, const std::string& nosso_numero) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nosso_numero);
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        return t;
    }

    // A title with every field of the detail set to something distinguishable.
    TWexoTitulo& AddFullTitle() {
        // Starts from the barcode title and overwrites its date and value. SeuNumero and
        // NumeroDocumento hold different texts because the detail writes both, at 38 and at 111,
        // and a swap would otherwise not show.
        TWexoTitulo& t = AddTitle("9", "1");
        t.SeuNumero = "seu-1";
        t.NumeroDocumento = "4711/1";
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.ValorDocumento = Money::FromCents(125090);
        t.ValorMoraJuros = Money::FromCents(35);
        t.ValorDesconto = Money::FromCents(500);
        t.DataDesconto = Date::FromYmd(2027, 1, 10);
        t.ValorAbatimento = Money::FromCents(250);
        t.PercentualMulta = 2;
        t.Instrucao1 = "1";
        t.Instrucao2 = "2";
        t.Mensagem = {"linha um", "Linha final do título"};
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pJuridica;
        s.NomeSacado = "Mercado Irmãos Gonçalves";
        s.CNPJCPF = "11.444.777/0001-61";
        s.Logradouro = "Rua Sete";
        s.Numero = "88";
        s.Bairro = "Centro";
        s.Cidade = "Curitiba";
        s.UF = "PR";
        s.CEP = "80060070";
        return t;
    }
};

TEST_F(BradescoTest, CheckDigitAndPrintedNossoNumero) {
    struct Case {
        const char* carteira;
        const char* nosso_numero;
        const char* digit;
        const char* printed;
    };
    // The sum runs over the carteira's two digits and the eleven of the nosso número, with weights
    // 2 to 7 repeating from the right. For 19/00000000003: 3*2 + 9*7 + 1*2 = 71, remainder 5, 11 -
    // 5 = 6. Remainder 1 would give 10, which is written as P, and remainder 0 gives 0.
    const Case cases[] = {
        {"09", "00000000001", "1", "09/00000000001-1"},  // sum 65, remainder 10
        {"09", "00000000002", "P", "09/00000000002-P"},  // sum 67, remainder 1
        {"19", "00000000003", "6", "19/00000000003-6"},
        {"09", "00000000009", "7", "09/00000000009-7"},
        {"09", "00000000007", "0", "09/00000000007-0"},  // sum 77, remainder 0
    };
    for (const auto& c : cases) {
        TWexoTitulo& t = AddTitle(c.carteira, c.nosso_numero);
        SCOPED_TRACE(std::string(c.carteira) + "/" + c.nosso_numero);
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.digit);
        EXPECT_EQ(engine.Banco.FormatNossoNumero(t), c.printed);
    }
}

TEST_F(BradescoTest, IdentityAndWidths) {
    EXPECT_EQ(engine.Banco.Numero(), 237);
    EXPECT_EQ(engine.Banco.Digito(), 2);
    EXPECT_EQ(engine.Banco.Nome(), "Bradesco");
    EXPECT_EQ(engine.Cedente.Agencia(), "1234");
    // Filled to six digits, while the barcode's slot has seven: the barcode adds one more zero.
    EXPECT_EQ(engine.Cedente.Conta(), "012345");
    TWexoTitulo& t = AddTitle("9", "1");
    EXPECT_EQ(t.Carteira(), "09");
    EXPECT_EQ(t.NossoNumero(), "00000000001");
    try {
        t.SetNossoNumero("123456789012");
        FAIL() << "a 12-character nosso número was accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Tamanho Máximo do Nosso Número é: 11");
    }
    // The refused call must leave the earlier number in place.
    EXPECT_EQ(t.NossoNumero(), "00000000001");
}

TEST_F(BradescoTest, BarcodeTypeableLineAndBeneficiaryCode) {
    struct Case {
        const char* nosso_numero;
        std::string barcode;
        const char* line;
    };
    // From position 20 come the agency, the carteira, the nosso número, the account in seven
    // digits and a closing 0. The 9 or 7 at position 5 is the barcode's own check digit and
    // changes with the nosso número.
    const Case cases[] = {
        {"00000000001",
         std::string("237") + "9" + "9" + "4598" + "0000010000" + "1234" + "09" + "00000000001" +
             "0012345" + "0",
         "23791.23405 90000.000001 01001.234507 9 45980000010000"},
        // Check digit "P": the barcode carries the nosso número without any check digit.
        {"00000000002",
         std::string("237") + "9" + "7" + "4598" + "0000010000" + "1234" + "09" + "00000000002" +
             "0012345" + "0",
         "23791.23405 90000.000001 02001.234505 7 45980000010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nosso_numero);
        TWexoTitulo& t = AddTitle("09", c.nosso_numero);
        const std::string barcode = engine.Banco.BuildBarcode(t);
        EXPECT_EQ(barcode, c.barcode);
        // The first three groups of the line each end in their own modulo 10 digit: for 237912340
        // the weights 2 and 1 from the right give 35, so the digit is 5.
        EXPECT_EQ(engine.Banco.BuildTypeableLine(barcode), c.line);
        EXPECT_EQ(engine.Banco.FormatBeneficiaryCode(t), "1234-0/012345-6");
    }
}

// Selecting the bank after the account was set keeps the base rules' ten digits. The zeros that
// width added drop out of the seven-digit slot; an eighth digit does not fit and is refused
// rather than cut to another account.
TEST_F(BradescoTest, AccountHeldWiderThanItsSlotFitsOnlyWithoutItsLeadingZeros) {
    // No bank is chosen on this engine when the account is set, unlike on the fixture's; choosing
    // Bradesco afterwards does not shorten what is stored.
    TWexoBoleto other;
    other.Cedente.SetAgencia("1234");
    other.Cedente.SetConta("1234567");
    other.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBradesco);
    ASSERT_EQ(other.Cedente.Conta(), "0001234567");
    TWexoTitulo& t = other.AddTitle();
    t.SetCarteira("09");
    t.SetNossoNumero("1");
    t.Vencimento = Date::FromYmd(2010, 5, 10);
    t.ValorDocumento = Money::FromCents(10000);
    const std::string barcode = other.Banco.BuildBarcode(t);
    ASSERT_EQ(barcode.size(), 44u);
    EXPECT_EQ(Field(barcode, 20, 44), std::string("1234") + "09" + "00000000001" + "1234567" + "0");

    // Back to no bank, so that the setter fills to ten digits again and stores all eight
    // significant ones.
    other.Banco.SetTipoCobranca(TWexoTipoCobranca::cobNenhum);
    other.Cedente.SetConta("12345678");
    other.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBradesco);
    try {
        other.Banco.BuildBarcode(t);
        ADD_FAILURE() << "an account of eight digits was cut";
    } catch (const Error& e) {
        // The message quotes the account as stored, with its zeros, and gives the slot's width of
        // seven.
        EXPECT_EQ(std::string(e.what()),
                  "Campo Conta \"0012345678\" não cabe no código de barras (7 dígitos numéricos)");
    }
}

TEST_F(BradescoTest, PiecesThatDoNotFitRaiseAnErrorNamingTheField) {
    struct Case {
        const char* carteira;
        const char* agencia;
        const char* nosso_numero;
        const char* field;
    };
    const Case cases[] = {
        {"", "1234", "1", "Carteira"},     // empty carteira
        {"SR", "1234", "1", "Carteira"},   // a non-numeric carteira is stored as typed
        {"1a3", "1234", "1", "Carteira"},  // longer and non-numeric
        {"09", "12A4", "1", "Agencia"},    // a non-numeric agency is stored as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carteira) + " " + c.agencia + " " + c.nosso_numero);
        engine.Cedente.SetAgencia(c.agencia);
        TWexoTitulo& t = AddTitle(c.carteira, c.nosso_numero);
        try {
            const std::string barcode = engine.Banco.BuildBarcode(t);
            // ADD_FAILURE, unlike FAIL, doesn't leave the test, so the remaining rows are still
            // tried.
            ADD_FAILURE() << "barcode built: " << barcode;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(BradescoTest, TypeableLineFirstLeavesCheckDigitAndBarcodeUnchanged) {
    TWexoTitulo& t = AddTitle("09", "00000000002");
    TWexoBoleto fresh_engine;
    fresh_engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBradesco);
    // Reads a title that belongs to another engine: the digit comes from the title's own carteira
    // and nosso número. A rule object that has built no line gives the reference value.
    const std::string digit = fresh_engine.Banco.BankRules().NossoNumeroCheckDigit(t);
    ASSERT_EQ(digit, "P");
    const std::string barcode = "23799459800000100001234090000000000100123450";
    // Called for what it might leave behind in the rule object; the returned line isn't used.
    rules().BuildTypeableLine(barcode);
    EXPECT_EQ(rules().NossoNumeroCheckDigit(t), digit);
    rules().BuildTypeableLine(barcode);
    EXPECT_EQ(rules().BuildBarcode(t), std::string("237") + "9" + "7" + "4598" + "0000010000" +
                                           "1234" + "09" + "00000000002" + "0012345" + "0");
}

TEST_F(BradescoTest, HeaderRecord) {
    // The beneficiary code fills 20 digits, and neither agency nor account appears. No title
    // exists in this test, so 151226 does not come from one.
    const std::string expected = std::string("01REMESSA01") + L("COBRANCA", 15) +
                                 R0("4567890", 20) + L("COMERCIO EXEMPLO LTDA", 30) + "237" +
                                 L("BRADESCO", 15) + "151226" + S(8) + "MX" + "0000005" + S(277) +
                                 "000001";
    EXPECT_EQ(engine.Banco.RemittanceHeader400(5), expected);
}

TEST_F(BradescoTest, DetailRecord) {
    AddTitle("09", "1");  // takes position 0, so the full title is numbered 3
    TWexoTitulo& t = AddFullTitle();
    // The fine is a 2 followed by 0200, that is 2,00%. Street, number, district, city and state
    // are joined without blanks in 40 positions. Accented letters stay in lower case and count as
    // one position each: the name has 24 characters, so 16 blanks follow.
    const std::string expected =
        std::string("1") + Z(19) + "0" + "009" + "01234" + "0012345" + "6" + L("SEU-1", 25) +
        "000" + "2" + "0200" + "00000000001" + "1" + R0("500", 10) + "2" + "N" + S(10) + " " + "0" +
        "  " + "01" + L("4711/1", 10) + "150127" + R0("125090", 13) + "00000000" + "01" + "N" +
        "151226" + "0102" + R0("35", 13) + "100127" + R0("500", 13) + Z(13) + R0("250", 13) + "02" +
        "11444777000161" + "MERCADO IRMãOS GONçALVES" + S(40 - 24) +
        L("RUA SETE88CENTROCURITIBAPR", 40) + S(12) + "80060070" + "LINHA FINAL DO TíTULO" +
        S(60 - 21) + "000003";
    EXPECT_EQ(engine.Banco.RemittanceDetail400(t), expected);
}

TEST_F(BradescoTest, TrailerRecord) {
    TRemittanceLines lines = {"header", "detail", "detail"};
    // Three lines are already there, so the trailer is number 4.
    EXPECT_EQ(engine.Banco.RemittanceTrailer400(lines), "9" + S(393) + "000004");
}

TEST_F(BradescoTest, InstructionField) {
    struct Case {
        int protest_days;  // 0: no protest date
        std::uint8_t kind;
        const char* instrucao1;
        const char* instrucao2;
        const char* field;
    };
    // A protest comes first, then a write-off, then the two instructions. A protest writes 06 and
    // the days, so 10 gives 0610. Instructions are trimmed, filled with a zero in front and cut to
    // two characters: 7 and 123 give 07 and 12.
    const Case cases[] = {
        {10, 0, "01", "02", "0610"},  // a protest wins over the instructions
        {10, 15, "", "", "0610"},     // and over a write-off
        {0, 15, "01", "", "9999"},    // write-off ("31")
        {0, 0, "6", "", "0600"},     {0, 0, " 7 ", "123", "0712"},
        {-3, 0, "", "", "0000"},   // a protest date before the due date is no protest
        {120, 0, "", "", "0612"},  // a three-digit day count keeps its first two digits
    };
    for (const auto& c : cases) {
        TWexoTitulo& t = AddTitle("09", "1");
        t.OcorrenciaOriginal.Kind = c.kind;
        t.Instrucao1 = c.instrucao1;
        t.Instrucao2 = c.instrucao2;
        // 0 leaves the date unset instead of putting it on the due date.
        if (c.protest_days != 0) t.DataProtesto = t.Vencimento.AddDays(c.protest_days);
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 157, 160), c.field)
            << c.protest_days << " days, kind " << int(c.kind);
    }
}

TEST_F(BradescoTest, OccurrenceAndDocumentKindCodes) {
    const std::pair<std::uint8_t, const char*> occurrences[] = {
        {0, "01"},  {1, "02"},  {2, "01"},  {3, "04"},  {4, "05"},  {7, "06"},  {8, "09"},
        {10, "18"}, {11, "19"}, {14, "08"}, {15, "31"}, {16, "01"}, {255, "01"}};
    // Each row adds a title, so the record number grows; the slice leaves it out.
    for (const auto& [kind, code] : occurrences) {
        TWexoTitulo& t = AddTitle("09", "1");
        t.OcorrenciaOriginal.Kind = kind;
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 109, 110), code) << int(kind);
    }
    // The lookup trims but is sensitive to case: dm is not found and goes out as DM, not 01. Codes
    // outside the table are cut or filled to two characters.
    const std::pair<const char*, const char*> kinds[] = {
        {" DM ", "01"}, {"NP", "02"}, {"NS", "03"},  {"CS", "04"}, {"ND", "11"},
        {"DS", "12"},   {"RC", "RC"}, {"ABC", "AB"}, {"dm", "DM"}, {"", "  "}};
    for (const auto& [especie, code] : kinds) {
        TWexoTitulo& t = AddTitle("09", "1");
        t.EspecieDoc = especie;
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 148, 149), code) << especie;
    }
}

TEST_F(BradescoTest, DetailFieldsFromPayerAndMessages) {
    TWexoTitulo& t = AddTitle("09", "1");
    t.Sacado.CNPJCPF = "123.456.789-09";
    // Only the last message line is written, and it is cut to 60 characters.
    t.Mensagem = {"one", "two", std::string(70, 'x')};
    std::string record = engine.Banco.RemittanceDetail400(t);
    EXPECT_EQ(Field(record, 221, 234), "00012345678909");
    EXPECT_EQ(Field(record, 335, 394), std::string(60, 'X'));
    EXPECT_EQ(Field(record, 174, 179), "000000");  // no discount date
    EXPECT_EQ(Field(record, 219, 220), "01");      // pFisica

    // The CR LF pair becomes one blank, so that the record stays on one line.
    t.Mensagem = {"first\r\nsecond"};
    t.Sacado.Pessoa = TWexoPessoa::pOutras;
    t.Sacado.CEP = "80060-070";
    // A discount date in 1999 is written as zeros, as a missing date is.
    t.DataDesconto = Date::FromYmd(1999, 12, 31);
    record = engine.Banco.RemittanceDetail400(t);
    EXPECT_EQ(record.size(), 400u);
    EXPECT_EQ(Field(record, 335, 394), L("FIRST SECOND", 60));
    EXPECT_EQ(Field(record, 219, 220), "99");
    EXPECT_EQ(Field(record, 174, 179), "000000");
    EXPECT_EQ(Field(record, 327, 334), "80060070");  // the postal code keeps all eight digits
    EXPECT_EQ(Field(record, 66, 70), "00000");       // no fine
}

TEST_F(BradescoTest, DetailRefusesWhatItCannotWrite) {
    TWexoTitulo& t = AddTitle("09", "1");
    t.PercentualMulta = 100;  // four digits hold up to 99,99%
    EXPECT_THROW(engine.Banco.RemittanceDetail400(t), Error);
    // The fine is put right first, so that the negative discount is the only reason left to
    // refuse.
    t.PercentualMulta = 0;
    t.ValorDesconto = Money::FromCents(-1);
    EXPECT_THROW(engine.Banco.RemittanceDetail400(t), Error);
}

TEST_F(BradescoTest, RemittanceFile) {
    AddFullTitle();
    // Without messages the field must be filled with blanks, or the second title's record would be
    // shorter.
    AddFullTitle().Mensagem.clear();
    engine.SetNomeArqRemessa("bradesco.rem");
    const std::string path = engine.GenerateRemittance(5);
    const std::string file = ReadFile(path);
    // The payers' names hold ã and ç, yet a record takes 402 bytes with its CR LF, so in the file
    // an accented letter is a single byte.
    ASSERT_EQ(file.size(), 4 * 402u);
    const char* numbers[] = {"000001", "000002", "000003", "000004"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string line = file.substr(i * 402, 402);
        EXPECT_EQ(Field(line, 395, 402), std::string(numbers[i]) + "\r\n") << i;
    }
    // The header is the first line, so these positions of the file are the header's own: the
    // number 5 in seven digits.
    EXPECT_EQ(Field(file, 111, 117), "0000005");
    EXPECT_EQ(file.substr(3 * 402, 1), "9");
}

TEST_F(BradescoTest, Cnab240IsRefusedNamingTheBank) {
    AddTitle("09", "1");
    // The layout is refused when the file is generated, not when it is chosen.
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    try {
        engine.GenerateRemittance(1);
        FAIL() << "a CNAB 240 file was written for Bradesco";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 240 colunas não implementada para o banco "
                     "Bradesco.");
    }
}

}  // namespace
}  // namespace wexo::test
