/*
 * Pins the boleto fields and the CNAB 240 and 400 remittance records of Banco do Brasil to exact
 * texts. Tests start from the fixture's company, usually add titles to the engine, and call the
 * bank's rules on them. Expected records are joined from pieces in field order; the numbers given
 * to S, Z, L and R0 are widths, so the pieces of a whole record add up to 240 or 400 characters.
 * The expected headers carry 15/12/2026, in CNAB 240 also 14:07:30, so the tests need a fixed
 * clock.
 */
#include <gtest/gtest.h>

#include "banks/banco_brasil.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using namespace wexo::test;

// Gives the tests one company. Its seven-digit Convenio leads to the 17-digit nosso número of
// carteiras 17 and 18; tests of other forms overwrite it before calling the rules.
class BancoBrasil : public BankFixture<TWexoBancoBrasil> {
  protected:
    BancoBrasil() : BankFixture(TWexoTipoCobranca::cobBancoDoBrasil) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Empresa Exemplo Ltda";
        c.CodigoCedente = "123456";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.Modalidade = "19";
        c.Convenio = "1234567";
    }

    // Adds another title on each call; changes made through the returned reference reach the
    // records. The CPF and CEP carry their masks, while the records must hold digits only:
    // "12210-000" becomes "12210000".
    TWexoTitulo& SampleTitle() {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero("1");
        t.SetCarteira("18");
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.NumeroDocumento = "123";
        t.ValorDocumento = Money::FromCents(10000);
        t.SeuNumero = "SN1";
        t.Mensagem = {"Pagar ate o vencimento", "segunda linha"};
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.NomeSacado = "Maria Souza";
        s.CNPJCPF = "111.444.777-35";
        s.Logradouro = "Rua A";
        s.Numero = "10";
        s.Complemento = "ap 2";
        s.Bairro = "Centro";
        s.CEP = "12210-000";
        s.Cidade = "Sao Paulo";
        s.UF = "SP";
        return t;
    }
};

// Three inputs, then the expected results of ComposeNossoNumero, NossoNumeroCheckDigit,
// FormatNossoNumero and BuildBarcode.
struct FieldsCase {
    const char* convenio;
    const char* carteira;
    const char* nosso_numero;
    const char* composed;
    const char* check_digit;
    const char* printed;
    const char* barcode;
};

TEST_F(BancoBrasil, BoletoFieldsOfEveryConvenioForm) {
    // The first barcode reads bank 001, currency 9, check digit 1, due factor 4598 (days from
    // 07/10/1997 to 10/05/2010), value 0000010000 in cents, then 25 digits: six zeros, the
    // 17-digit number and carteira 18. With a shorter convênio and carteira 17, those 25 are the
    // 11-digit number, agency 1234, account 00012345 and 17.
    const FieldsCase cases[] = {
        {"1234567", "18", "1", "12345670000000001", "3", "12345670000000001",
         "00191459800000100000000001234567000000000118"},
        {"1234567", "17", "12345", "12345670000012345", "X", "12345670000012345",
         "00194459800000100000000001234567000001234517"},
        {"123456", "18", "1", "00000000000000001", "9", "00000000000000001",
         "00191459800000100001234560000000000000000121"},
        {"123456", "16", "1", "00000000000000001", "9", "00000000000000001",
         "00191459800000100001234560000000000000000121"},
        {"123456", "17", "1", "12345600000", "9", "12345600000-9",
         "00199459800000100001234560000012340001234517"},
        {"1234", "17", "1", "12340000000", "3", "12340000000-3",
         "00193459800000100001234000000012340001234517"},
    };
    for (const auto& c : cases) {
        engine.Cedente.Convenio = c.convenio;
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(c.nosso_numero);
        t.SetCarteira(c.carteira);
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        const std::string where = std::string(c.convenio) + "/" + c.carteira;
        EXPECT_EQ(rules().ComposeNossoNumero(t), c.composed) << where;
        // The expected digits fit a modulus 11 sum with weights 9 down to 2 from the right,
        // repeated: 12345670000012345 sums to 263, whose remainder 10 is written "X".
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << where;
        EXPECT_EQ(rules().FormatNossoNumero(t), c.printed) << where;
        EXPECT_EQ(rules().BuildBarcode(t), c.barcode) << where;
        EXPECT_EQ(rules().FormatBeneficiaryCode(t), "1234-5/12345-6");
    }
}

TEST_F(BancoBrasil, TypeableLines) {
    // The barcode's last 25 digits are cut into 5, 10 and 10: in the second case 12345, 6000001234
    // and 0001234517. The first piece follows 0019, each group ends in its own check digit, and
    // the barcode's check digit, factor and value close the line.
    const std::pair<const char*, const char*> cases[] = {
        {"00191459800000100000000001234567000000000118",
         "00190.00009 01234.567004 00000.001180 1 45980000010000"},
        {"00199459800000100001234560000012340001234517",
         "00191.23454 60000.012348 00012.345179 9 45980000010000"},
    };
    for (const auto& [barcode, line] : cases)
        EXPECT_EQ(rules().BuildTypeableLine(barcode), line);
}

TEST_F(BancoBrasil, OtherCarteirasAreLaidOutAsCarteira17) {
    TWexoTitulo& t = engine.AddTitle();
    t.SetNossoNumero("1");
    t.SetCarteira("11");
    t.Vencimento = Date::FromYmd(2010, 5, 10);
    t.ValorDocumento = Money::FromCents(10000);
    EXPECT_EQ(rules().ComposeNossoNumero(t), "123456700000000001");
    EXPECT_EQ(rules().FormatNossoNumero(t), "123456700000000001");
    const std::string barcode = rules().BuildBarcode(t);
    // Position 5, the barcode's overall check digit, is left out of the comparison.
    EXPECT_EQ(Field(barcode, 1, 4) + Field(barcode, 6, 44),
              "0019"
              "4598"
              "0000010000"
              "000000"
              "12345670000000001"
              "11");
}

TEST_F(BancoBrasil, BarcodeRefusesWhatDoesNotFit) {
    TWexoTitulo& t = SampleTitle();
    // Builds the barcode anew on each call, so it sees the current values. Each step below
    // restores the previous field before spoiling another, which leaves one cause for each
    // message.
    const auto error = [&] { return ErrorOf([&] { rules().BuildBarcode(t); }); };
    engine.Cedente.Convenio = "12345678";
    EXPECT_NE(error().find("Convênio"), std::string::npos) << error();
    engine.Cedente.Convenio = "1234567";
    t.SetCarteira("SR");
    EXPECT_NE(error().find("Carteira"), std::string::npos) << error();
    t.SetCarteira("17");
    // Eleven digits of cents, one more than the value field holds; 9'999'999'999 is the largest
    // that fits.
    t.ValorDocumento = Money::FromCents(10'000'000'000);
    EXPECT_NE(error().find("ValorDocumento"), std::string::npos) << error();
    t.ValorDocumento = Money::FromCents(9'999'999'999);
    EXPECT_EQ(rules().BuildBarcode(t).size(), 44u);
    t.Vencimento = Date();
    EXPECT_EQ(Field(rules().BuildBarcode(t), 6, 9), "0000");
}

TEST_F(BancoBrasil, Cnab240Records) {
    TWexoTitulo& t = SampleTitle();
    const std::string name = L("EMPRESA EXEMPLO LTDA", 30);
    const std::string file_header =
        "001"
        "0000"
        "0" +
        S(9) +
        "2"
        "11222333000181"
        "000123456"
        "0014"
        "18"
        "019" +
        S(2) +
        "01234"
        "5"
        "000000012345"
        "6" +
        S(1) + name + L("BANCO DO BRASIL", 30) + S(10) + "1" +
        "15122026"
        "140730"
        "000001"
        "030"
        "00000" +
        S(20) + Z(20) + S(11) +
        "CSP"
        "000" +
        S(12);
    const std::string lot_header =
        "001"
        "0001"
        "1"
        "R"
        "01"
        "00"
        "020" +
        S(1) + "2" +
        "011222333000181"
        "000123456"
        "0014"
        "18"
        "019" +
        S(2) +
        "01234"
        "5"
        "000000012345"
        "6" +
        S(1) + name + S(40) + S(40) +
        "00000001"
        "15122026"
        "00000000" +
        S(33);
    EXPECT_EQ(rules().RemittanceHeader240(1), file_header + "\r\n" + lot_header);

    // Money is written in cents without a separator, so 100.00 is 10000 filled to 15 digits.
    // Numbers 00001 here and 00002 in segment Q count the detail records, two for each title.
    const std::string segment_p =
        "001"
        "0001"
        "3"
        "00001"
        "P" +
        S(1) +
        "01"
        "01234"
        "5"
        "000000012345"
        "6" +
        S(1) + L("12345670000000001", 20) +
        "4"
        "1"
        "1"
        "22"
        "12300000" +
        S(7) + "15012027" + R0("10000", 15) +
        "000000"
        "02"
        "N"
        "15122026"
        "0"
        "00000000" +
        Z(15) +
        "0"
        "00000000" +
        Z(15) + Z(15) + Z(15) + L("SN1", 25) +
        "2"
        "00"
        "2"
        "000"
        "09"
        "0000000000" +
        S(1);
    const std::string segment_q =
        "001"
        "0001"
        "3"
        "00002"
        "Q" +
        S(1) +
        "01"
        "1" +
        "000011144477735" + L("Maria Souza", 40) + L("Rua A 10 ap 2", 40) + L("Centro", 15) +
        "12210000" + L("Sao Paulo", 15) +
        "SP"
        "0" +
        Z(15) + S(40) + "000" + S(20) + S(8);
    EXPECT_EQ(rules().RemittanceDetail240(t), segment_p + "\r\n" + segment_q);

    // Each entry counts for two records: file and lot headers, then segments P and Q. The lot is
    // its header, P, Q and its trailer, 4 records; the file's own header and trailer make 6.
    TRemittanceLines lines = {"header", "title"};
    const std::string lot_trailer =
        "001"
        "0001"
        "5" +
        S(9) + "000004" + Z(92) + S(8) + S(117);
    const std::string file_trailer =
        "001"
        "9999"
        "9" +
        S(9) +
        "000001"
        "000006" +
        S(6) + S(205);
    EXPECT_EQ(rules().RemittanceTrailer240(lines), lot_trailer + "\r\n" + file_trailer);
}

TEST_F(BancoBrasil, Cnab240DiscountProtestAndKinds) {
    // This title only moves the next one on: it takes 00001 and 00002, so the segments checked
    // below are 00003 and 00004.
    SampleTitle();
    TWexoTitulo& t = SampleTitle();
    t.ValorDesconto = Money::FromCents(500);
    t.DataProtesto = t.Vencimento.AddDays(5);
    t.Aceite = TWexoAceite::acSim;
    t.OcorrenciaOriginal.Kind = 12;
    t.Sacado.Pessoa = TWexoPessoa::pOutras;
    const std::vector<std::string> records = SplitLines(rules().RemittanceDetail240(t));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Field(records[0], 9, 13), "00003");
    EXPECT_EQ(Field(records[0], 16, 17), "31");
    EXPECT_EQ(Field(records[0], 109, 109), "A");
    // There is a discount value but no DataDesconto: the unset date comes out as 30/12/1899, while
    // a title without a discount has zeros here.
    EXPECT_EQ(Field(records[0], 142, 165),
              "4"
              "30121899"
              "000000000000500");
    EXPECT_EQ(Field(records[0], 222, 223), "05");
    EXPECT_EQ(Field(records[1], 9, 13), "00004");
    EXPECT_EQ(Field(records[1], 18, 18), "1");
    // The protest days are DataProtesto less Vencimento, 5 above; a protest on the due date reads
    // the same as none.
    t.DataProtesto = t.Vencimento;
    EXPECT_EQ(Field(SplitLines(rules().RemittanceDetail240(t))[0], 222, 223), "00");
}

TEST_F(BancoBrasil, Cnab400LongConvenioRecords) {
    TWexoTitulo& t = SampleTitle();
    t.Instrucao2 = "07";
    t.DataProtesto = t.Vencimento.AddDays(10);
    t.ValorMoraJuros = Money::FromCents(33);
    t.PercentualMulta = 2.5;
    t.DataMoraJuros = Date::FromYmd(2027, 1, 16);

    // A seven-digit convênio does not fit the six places at 41 to 46, which hold zeros; it stands
    // at 130 to 136 instead.
    const std::string header = "01REMESSA01" + L("COBRANCA", 15) +
                               "1234"
                               "5"
                               "00012345"
                               "6" +
                               "000000" + L("EMPRESA EXEMPLO LTDA", 30) + "001" +
                               L("BANCO DO BRASIL", 15) +
                               "151226"
                               "0000001" +
                               S(22) + "1234567" + S(258) + "000001";
    EXPECT_EQ(rules().RemittanceHeader400(1), header);

    // With a seven-digit convênio the record starts with 7 and carries the 17-digit number without
    // its check digit. In "0607", 06 comes from the protest date and 07 from Instrucao2; the "10"
    // near the end is the days from due date to protest. Only the first Mensagem line is written.
    const std::string title =
        "7"
        "02"
        "11222333000181"
        "1234"
        "5"
        "00012345"
        "6"
        "1234567" +
        L("SN1", 25) +
        "12345670000000001"
        "0000" +
        S(7) + "019" + "0000000" + S(5) +
        "18"
        "01" +
        L("123", 10) + "150127" + R0("10000", 13) +
        "001"
        "0000" +
        S(1) +
        "01"
        "N"
        "151226"
        "0607" +
        R0("33", 13) + "000000" + Z(13) + Z(13) + Z(13) + "01" + "00011144477735" +
        L("MARIA SOUZA", 37) + S(3) + L("RUA A, 10 CENTRO", 52) + "12210000" + L("SAO PAULO", 15) +
        "SP" + L("PAGAR ATE O VENCIMENTO", 40) + "10" + S(1) + "000002";
    // The fine is a record of its own, so one title takes two record numbers. 2.5 per cent is
    // written as 250, with two implied decimals.
    const std::string fine =
        "5"
        "99"
        "2"
        "160127" +
        R0("250", 12) + S(372) + "000003";
    EXPECT_EQ(rules().RemittanceDetail400(t), title + "\r\n" + fine);

    // The title entry holds both title and fine, so header 1, title 2 and fine 3 put the trailer
    // at 4.
    TRemittanceLines lines = {"header", "title"};
    EXPECT_EQ(rules().RemittanceTrailer400(lines), "9" + S(393) + "000004");
}

TEST_F(BancoBrasil, Cnab400ShortConvenioRecords) {
    engine.Cedente.Convenio = "123456";
    TWexoTitulo& t = SampleTitle();
    t.SetCarteira("17");
    t.Instrucao1 = "5";
    t.EspecieDoc = "NP";
    t.ValorDesconto = Money::FromCents(100);
    t.DataDesconto = Date::FromYmd(1999, 12, 31);
    // Only a to z are upper-cased, so the "é" stays. Widths count characters: the name takes 4 and
    // S(33) completes 37, although "é" has two bytes.
    t.Sacado.NomeSacado = "café";
    t.Mensagem.clear();

    const std::string header = "01REMESSA01" + L("COBRANCA", 15) +
                               "1234"
                               "5"
                               "00012345"
                               "6" +
                               "123456" + L("EMPRESA EXEMPLO LTDA", 30) + "001" +
                               L("BANCO DO BRASIL", 15) +
                               "151226"
                               "0000009" +
                               S(287) + "000001";
    EXPECT_EQ(rules().RemittanceHeader400(9), header);

    const std::string title =
        "1"
        "02"
        "11222333000181"
        "1234"
        "5"
        "00012345"
        "6"
        "123456" +
        L("SN1", 25) +
        "12345600000"
        "9"
        "0000" +
        S(7) + "019" + Z(13) + S(5) +
        "17"
        "01" +
        L("123", 10) + "150127" + R0("10000", 13) +
        "001"
        "0000" +
        S(1) +
        "00"
        "N"
        "151226"
        "0500" +
        Z(13) + "777777" + R0("100", 13) + Z(13) + Z(13) + "01" + "00011144477735" + "CAFé" +
        S(33) + S(3) + L("RUA A, 10 CENTRO", 52) + "12210000" + L("SAO PAULO", 15) + "SP" + S(40) +
        "00" + S(1) + "000002";
    // Without a fine the record is still written, with code 9 and zeros, so the numbering stays at
    // two records a title.
    const std::string fine =
        "5"
        "99"
        "9"
        "000000" +
        Z(12) + S(372) + "000003";
    EXPECT_EQ(rules().RemittanceDetail400(t), title + "\r\n" + fine);
}

TEST_F(BancoBrasil, Cnab400InstructionPairs) {
    struct Case {
        const char* i1;
        const char* i2;
        int protest_after_days;  // 0: no protest date
        const char* codes;
        const char* days;
    };
    // A protest date after the due date puts 06 in an empty instruction place and the days at 392
    // to 393. Two given codes are both kept and the days still written: 07 and 08 with 3 days give
    // "0708" and "03". A date before the due date, as with -2, adds neither.
    const Case cases[] = {
        {"", "07", 10, "0607", "10"},  {"07", "", 3, "0706", "03"},   {"06", "09", 3, "0609", "03"},
        {"5", "", 0, "0500", "00"},    {"07", "08", 3, "0708", "03"}, {"", "", -2, "0000", "00"},
        {"1", "2", 123, "0102", "12"},
    };
    for (const auto& c : cases) {
        TWexoTitulo& t = SampleTitle();
        t.Instrucao1 = c.i1;
        t.Instrucao2 = c.i2;
        if (c.protest_after_days != 0) t.DataProtesto = t.Vencimento.AddDays(c.protest_after_days);
        const std::string record = SplitLines(rules().RemittanceDetail400(t))[0];
        EXPECT_EQ(Field(record, 157, 160), c.codes) << c.i1 << "/" << c.i2;
        EXPECT_EQ(Field(record, 392, 393), c.days) << c.i1 << "/" << c.i2;
    }
}

TEST_F(BancoBrasil, Cnab240FileOfTwoTitles) {
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    SampleTitle();
    SampleTitle();
    const std::string text = ReadFile(engine.GenerateRemittance(1));
    const std::vector<std::string> records = SplitLines(text);
    // File header, lot header, P and Q for each title, lot trailer, file trailer. ASSERT ends the
    // test on another count, since the indexes below rely on it.
    ASSERT_EQ(records.size(), 8u);
    // Each record is 240 bytes plus CR LF, the last one included.
    EXPECT_EQ(text.size(), 8u * 242u);
    const char* numbers[] = {"00001", "00002", "00003", "00004"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Field(records[2 + i], 9, 13), numbers[i]);
    EXPECT_EQ(Field(records[6], 18, 23), "000006");
    EXPECT_EQ(Field(records[7], 24, 29), "000008");
    for (const auto& r : records)
        EXPECT_EQ(r.size(), 240u);
}

TEST_F(BancoBrasil, HeaderCarteiraIsFittedToItsField) {
    TWexoTitulo& t = SampleTitle();
    // The header takes its carteira from the title. Three characters must be cut to two, or the
    // fields from 48 on would shift and the record would reach 241.
    t.SetCarteira("SRX");
    const std::vector<std::string> records = SplitLines(rules().RemittanceHeader240(1));
    EXPECT_EQ(records[0].size(), 240u);
    EXPECT_EQ(Field(records[0], 46, 47), "SR");
}

}  // namespace
}  // namespace wexo
