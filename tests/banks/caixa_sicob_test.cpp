/*
 * Checks the SICOB collection rules of Caixa by comparing computed text with expected text spelled
 * out in full: check digits, the 44-digit barcode and the 240-column remittance records. The
 * fixture fills engine.Cedente, a helper adds a title to the engine, and the tests then call
 * rules() directly or let the engine write a whole file. The beneficiary data sit in that shared
 * engine, so a value changed inside a test also governs its later calls. Expected records are
 * joined from pieces whose widths add up to 240, and Field reads a range of columns counted from
 * 1, both ends included.
 */
#include <gtest/gtest.h>

#include <functional>

#include "banks/caixa_sicob.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using namespace wexo::test;

// The template argument and the enum value given to the base must name the same bank, because the
// tests mix direct calls on rules() with calls on the engine.
class CaixaSicob : public BankFixture<TWexoCaixaEconomicaSICOB> {
  protected:
    CaixaSicob() : BankFixture(TWexoTipoCobranca::cobCaixaSicob) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Loja Exemplo Ltda";
        // Eleven digits fill the code slot of the barcode exactly. The agency/account check digit
        // leaves out the first three, 870, and weighs the other eight, 00012345.
        c.CodigoCedente = "87000012345";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        // Neither the account 12345 nor its digit 6 turns up in the expected records: their
        // account columns are filled from CodigoCedente.
        c.SetConta("12345");
        c.ContaDigito = "6";
    }

    // Sets just what the digits and the barcode need. The date gives the factor 4598 and the 10000
    // cents become 0000010000 in the barcode; there is no payer.
    TWexoTitulo& BarcodeTitle(const char* nosso_numero) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(nosso_numero);
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        return t;
    }

    // Gives a title complete enough for segments P and Q. Interest, discount, IOF, rebate and
    // protest date stay unset, so a test that needs them sets them itself, and the plain record
    // shows the values used for "none".
    TWexoTitulo& SampleTitle() {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero("9000000001");
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.NumeroDocumento = "123";
        t.ValorDocumento = Money::FromCents(10000);
        t.SeuNumero = "SN1";
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.NomeSacado = "Maria Souza";
        // CPF and CEP are typed with punctuation on purpose: segment Q must show 000011144477735
        // and 12210000, digits only.
        s.CNPJCPF = "111.444.777-35";
        s.Logradouro = "Rua A";
        s.Numero = "10";
        s.Complemento = "ap 2";
        s.Bairro = "Centro";
        s.CEP = "12210-000";
        s.Cidade = "SANTOS";
        s.UF = "SP";
        return t;
    }
};

TEST_F(CaixaSicob, Identity) {
    EXPECT_EQ(engine.Banco.Numero(), 104);
    EXPECT_EQ(engine.Banco.Digito(), 9);
    EXPECT_EQ(engine.Banco.Nome(), "Caixa Economica Federal");
    EXPECT_EQ(engine.Banco.TamanhoMaximoNossoNum(), 15);
}

// One worked example. The three digits cover different input: check_digit the nosso número,
// code_digit the agency followed by the whole code, agency_account_digit the agency followed by
// the last eight digits of the code.
struct FieldsCase {
    const char* agency;
    const char* code;
    const char* nosso_numero;
    const char* check_digit;
    const char* code_digit;
    const char* agency_account_digit;
    const char* barcode;
};

// Due 2010-05-10 (factor 4598), R$ 100,00.
TEST_F(CaixaSicob, BoletoFieldsOfTheWorkedExamples) {
    // In the first row the nosso número gives 1*9 + 9*8 = 81, remainder 4. Weights run 9 down to 2
    // from the right and then start again at 9, so the tenth digit weighs 8.
    const FieldsCase cases[] = {
        {"1234", "87000012345", "9000000001", "4", "2", "8",
         "10491459800000100009000000001123487000012345"},
        {"0001", "87000000001", "9912345678", "8", "6", "7",
         "10491459800000100009912345678000187000000001"},
    };
    for (const auto& c : cases) {
        engine.Cedente.SetAgencia(c.agency);
        engine.Cedente.CodigoCedente = c.code;
        TWexoTitulo& t = BarcodeTitle(c.nosso_numero);
        const std::string where = std::string(c.code) + "/" + c.nosso_numero;
        EXPECT_EQ(rules().SicobNossoNumero(t), c.nosso_numero) << where;
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << where;
        EXPECT_EQ(rules().BeneficiaryCodeCheckDigit(t), c.code_digit) << where;
        // First row: 123400012345 gives 115 for the digits 12345 and 80 for the agency 1234,
        // together 195, remainder 8. No title is passed, as the beneficiary data are enough.
        EXPECT_EQ(rules().AgencyAccountCheckDigit(), c.agency_account_digit) << where;
        EXPECT_EQ(rules().FormatNossoNumero(t), std::string(c.nosso_numero) + "-" + c.check_digit)
            << where;
        EXPECT_EQ(rules().FormatBeneficiaryCode(t),
                  std::string(c.agency) + "/" + c.code + "-" + c.code_digit)
            << where;
        // After the 19 leading columns come nosso número (10), agency (4) and code (11), which
        // makes 44.
        EXPECT_EQ(rules().BuildBarcode(t), c.barcode) << where;
    }
}

TEST_F(CaixaSicob, NossoNumeroKeepsItsLastTenDigits) {
    TWexoTitulo& t = BarcodeTitle("123");
    // The setter zero-fills to the bank's maximum of 15, so taking the last ten digits works for
    // short numbers too.
    EXPECT_EQ(t.NossoNumero(), "000000000000123");
    EXPECT_EQ(rules().SicobNossoNumero(t), "0000000123");
    t.SetNossoNumero("123456789012345");
    EXPECT_EQ(rules().SicobNossoNumero(t), "6789012345");
    // The check digit weighs every digit, not only the last ten.
    TWexoTitulo& u = BarcodeTitle("6789012345");
    // The full number sums to 354, remainder 2, while its last ten digits sum to 269, remainder 5.
    // Here t is still used after a second title was added, so AddTitle must leave earlier
    // references valid.
    EXPECT_NE(rules().NossoNumeroCheckDigit(t), rules().NossoNumeroCheckDigit(u));
    // The carteira plays no part.
    t.SetCarteira("XX");
    EXPECT_EQ(rules().BuildBarcode(t).size(), 44u);
}

// An empty or short code has an empty account part: the digits still come out, no exception.
TEST_F(CaixaSicob, ShortAndEmptyCodes) {
    TWexoTitulo& t = BarcodeTitle("1");
    engine.Cedente.CodigoCedente = "";
    // "1234": 4*9 + 3*8 + 2*7 + 1*6 = 80, remainder 3; the eight zeros of the account add 0.
    EXPECT_EQ(rules().BeneficiaryCodeCheckDigit(t), "3");
    EXPECT_EQ(rules().AgencyAccountCheckDigit(), "3");
    engine.Cedente.CodigoCedente = "12";
    // The account part starts at the fourth digit of the code. "12" ends before it, so this digit
    // stays at 3 while the digit over the whole code changes.
    EXPECT_EQ(rules().AgencyAccountCheckDigit(), "3");
    // "123412": 2*9 + 1*8 + 4*7 + 3*6 + 2*5 + 1*4 = 86, remainder 9.
    EXPECT_EQ(rules().BeneficiaryCodeCheckDigit(t), "9");
}

TEST_F(CaixaSicob, BarcodeRefusesAgencyAndCodeThatDoNotFit) {
    TWexoTitulo& t = BarcodeTitle("9000000001");
    // One code is a digit too long, one has the right length but holds a letter, and one is empty.
    // The error must name the field, so that the user knows which value to correct.
    const std::pair<const char*, const char*> codes[] = {
        {"870000123456", "CodigoCedente"}, {"8700001234X", "CodigoCedente"}, {"", "CodigoCedente"}};
    for (const auto& [code, field] : codes) {
        engine.Cedente.CodigoCedente = code;
        EXPECT_NE(ErrorOf([&] { rules().BuildBarcode(t); }).find(field), std::string::npos) << code;
    }
    engine.Cedente.CodigoCedente = "87000012345";
    // Four characters long, yet not four digits. The barcode refuses such an agency, whereas the
    // remittance records drop the hyphen and go on.
    engine.Cedente.SetAgencia("12-4");
    EXPECT_NE(ErrorOf([&] { rules().BuildBarcode(t); }).find("Agencia"), std::string::npos);
    engine.Cedente.SetAgencia("1234");
    // A ten-digit code is accepted and gets a zero on the left, unlike the empty one above.
    engine.Cedente.CodigoCedente = "8700012345";
    EXPECT_EQ(Field(rules().BuildBarcode(t), 20, 44),
              std::string("9000000001") + "1234" + "08700012345");
}

TEST_F(CaixaSicob, Cnab240Records) {
    TWexoTitulo& t = SampleTitle();
    // Agency, code and the check digit over both: 4 + 11 + 1 = 16 columns, used in both headers.
    const std::string convenio = "1234870000123452";
    // The date 15122026 and the time 140730 are not set in this class, so the match relies on the
    // support fixture supplying a fixed clock.
    const std::string file_header =
        std::string("104") + "0000" + "0" + S(9) + "2" + "11222333000181" + convenio + S(4) +
        "01234" + "5" + "087000012345" + "2" + "8" + L("Loja Exemplo Ltda", 30) +
        L("CAIXA ECONOMICA FEDERAL", 30) + S(10) + "1" + "15122026" + "140730" + "000007" + "030" +
        "00000" + S(20) + L("REMESSA-TESTE", 20) + S(29);
    // The beneficiary's name is pushed to the right here, 13 blanks and then 17 characters, while
    // the file header has it on the left.
    const std::string lot_header = std::string("104") + "0001" + "1" + "R" + "01" + S(2) + "020" +
                                   S(1) + "2" + "011222333000181" + convenio + S(4) + "01234" +
                                   "5" + "087000012345" + "2" + "8" + S(13) + "Loja Exemplo Ltda" +
                                   S(40) + S(40) + "00000007" + "15122026" + S(8) + S(33);
    EXPECT_EQ(rules().RemittanceHeader240(7), file_header + "\r\n" + lot_header);

    const std::string segment_p =
        std::string("104") + "0001" + "3" + "00001" + "P" + S(1) + "01" + "01234" + "5" +
        "087000012345" + "2" + "8" + S(9) + "09000000001" + "1" + "1" + "2" + "22" + L("123", 11) +
        S(4) + "15012027" + R0("10000", 15) + S(5) + S(1) + "DM" + "N" + "15122026" + "0" +
        "00000000" + Z(15) + "0" + "00000000" + Z(15) + Z(15) + Z(15) + L("SN1", 25) + "3" + "00" +
        "2" + "000" + "09" + S(10) + S(1);
    const std::string segment_q = std::string("104") + "0001" + "3" + "00002" + "Q" + S(1) + "01" +
                                  "1" + "000011144477735" + L("Maria Souza", 40) +
                                  L("Rua A 10 ap 2", 40) + L("Centro", 15) + "12210000" +
                                  L("SANTOS", 15) + "SP" + "0" + S(86);
    EXPECT_EQ(rules().RemittanceDetail240(t), segment_p + "\r\n" + segment_q);

    // The trailers count records. A file with one title has lot header, P, Q and lot trailer,
    // hence 000004; the file's own header and trailer bring it to 000006.
    TRemittanceLines lines(2);
    const std::string lot_trailer =
        std::string("104") + "0001" + "5" + S(9) + "000004" + Z(92) + S(8) + S(117);
    const std::string file_trailer =
        std::string("104") + "9999" + "9" + S(9) + "000001" + "000006" + S(6) + S(205);
    EXPECT_EQ(rules().RemittanceTrailer240(lines), lot_trailer + "\r\n" + file_trailer);
}

TEST_F(CaixaSicob, HeadersSurviveAnEmptyCode) {
    engine.Cedente.CodigoCedente = "";
    engine.Cedente.AgenciaDigito = "";
    const std::vector<std::string> records = SplitLines(rules().RemittanceHeader240(1));
    ASSERT_EQ(records.size(), 2u);
    const std::string convenio = std::string("1234") + Z(11) + "3";
    // With no code the digits rest on the agency alone: 80 leaves 3, both in the convenio and in
    // the two closing columns. The missing agency digit becomes "0". The lot header holds the same
    // run one column further right.
    EXPECT_EQ(Field(records[0], 33, 72), convenio + S(4) + "01234" + "0" + Z(12) + "3" + "3");
    EXPECT_EQ(Field(records[1], 34, 73), convenio + S(4) + "01234" + "0" + Z(12) + "3" + "3");
    for (const auto& r : records)
        EXPECT_EQ(r.size(), 240u);
    engine.Cedente.CodigoCedente = "87";
    for (const auto& r : SplitLines(rules().RemittanceHeader240(1)))
        EXPECT_EQ(r.size(), 240u);
}

// Numbers take the digits of what was typed and check digits go as stored (the letter "X" is a
// check digit of several banks); no line break reaches a record.
TEST_F(CaixaSicob, NumbersKeepTheirDigitsAndCheckDigitsGoAsStored) {
    TWexoTitulo& t = SampleTitle();
    engine.Cedente.SetAgencia("12-34");
    engine.Cedente.CodigoCedente = "870\r\n00012345";
    engine.Cedente.AgenciaDigito = "X";
    const std::vector<std::string> headers = SplitLines(rules().RemittanceHeader240(1));
    ASSERT_EQ(headers.size(), 2u);
    for (const auto& r : headers)
        EXPECT_EQ(r.size(), 240u);
    // The range stops at 15 to leave out the sixteenth column of the convenio, its check digit.
    EXPECT_EQ(Field(Field(headers[0], 33, 48), 1, 15), "123487000012345");
    EXPECT_EQ(Field(headers[0], 53, 70), std::string("01234") + "X" + "087000012345");
    EXPECT_EQ(Field(headers[1], 54, 71), std::string("01234") + "X" + "087000012345");
    const std::string p = SplitLines(rules().RemittanceDetail240(t))[0];
    EXPECT_EQ(Field(p, 18, 35), std::string("01234") + "X" + "087000012345");
}

TEST_F(CaixaSicob, SegmentPCodesAndValues) {
    TWexoTitulo& t = SampleTitle();
    t.SetNossoNumero("123");
    t.ValorMoraJuros = Money::FromCents(35);
    t.DataMoraJuros = Date::FromYmd(2027, 1, 16);
    t.DataProtesto = Date::FromYmd(2027, 1, 20);
    const std::string p = SplitLines(rules().RemittanceDetail240(t))[0];
    EXPECT_EQ(Field(p, 47, 57), "00000000123");
    EXPECT_EQ(Field(p, 118, 141), std::string("1") + "16012027" + R0("35", 15));
    // Code 1 followed by the days from due date to protest date, 15 to 20 January, so 05. Without
    // a protest date the same columns read 300.
    EXPECT_EQ(Field(p, 221, 223), "105");

    // Indexed by Kind, so the order matters. Both segments of a title must carry the same movement
    // code.
    const char* codes[] = {"01", "02", "01", "04", "05", "07", "08", "06",
                           "09", "01", "01", "10", "31", "01", "01", "01"};
    for (std::uint8_t kind = 0; kind < 16; ++kind) {
        t.OcorrenciaOriginal.Kind = kind;
        const std::vector<std::string> records = SplitLines(rules().RemittanceDetail240(t));
        // The cast makes a failure print a number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Field(records[0], 16, 17), codes[kind]) << int(kind);
        EXPECT_EQ(Field(records[1], 16, 17), codes[kind]) << int(kind);
    }
    const std::pair<TWexoResponEmissao, const char*> issuers[] = {
        {TWexoResponEmissao::tbCliEmite, "22"},
        {TWexoResponEmissao::tbBancoEmite, "11"},
        {TWexoResponEmissao::tbBancoReemite, "41"},
        {TWexoResponEmissao::tbBancoNaoReemite, "52"},
    };
    for (const auto& [who, code] : issuers) {
        engine.Cedente.ResponEmissao = who;
        // No split is needed, since segment P comes first and columns 61-62 lie inside it.
        EXPECT_EQ(Field(rules().RemittanceDetail240(t), 61, 62), code);
    }
}

TEST_F(CaixaSicob, FileOfTwoTitles) {
    // The engine picks the record format from this setting; direct calls on rules() do not need
    // it.
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    SampleTitle();
    SampleTitle();
    const std::string text = ReadFile(engine.GenerateRemittance(1));
    const std::vector<std::string> records = SplitLines(text);
    ASSERT_EQ(records.size(), 8u);
    // 240 columns plus CR and LF give 242 bytes, and the last record ends with the pair as well.
    EXPECT_EQ(text.size(), 8u * 242u);
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].size(), 240u);
        EXPECT_EQ(text.substr(k * 242 + 240, 2), "\r\n");
    }
    // The sequence runs on from one title to the next instead of starting again at 1.
    const char* numbers[] = {"00001P", "00002Q", "00003P", "00004Q"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Field(records[2 + k], 9, 14), numbers[k]);
    EXPECT_EQ(Field(records[6], 18, 23), "000006");
    EXPECT_EQ(Field(records[7], 24, 29), "000008");
}

}  // namespace
}  // namespace wexo
