// Banrisul: NC digits, barcode free field, printed fields, CNAB 400 and CNAB 240 records.
#include <gtest/gtest.h>

#include <algorithm>

#include "banks/banrisul.hpp"
#include "engine/banco_class.hpp"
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

// The base constructor selects Banrisul and the body then fills the beneficiary, so the setters
// store agency and account under this bank's rules. Tests either call the rule object for a single
// record or use Remittance for a whole file; both work on the same engine and title list within
// one test.
class Banrisul : public BankFixture<TWexoBanrisul> {
  protected:
    Banrisul() : BankFixture(TWexoTipoCobranca::cobBanrisul) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Casa Bella";
        c.CodigoCedente = "1234567";
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("1234567");
        c.ContaDigito = "8";
        c.Convenio = "123456789";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
    }

    TWexoTitulo& AddTitle(const std::string& nosso_numero, std::int64_t cents) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(nosso_numero);
        t.SetCarteira("1");
        t.NumeroDocumento = "123";
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.ValorDocumento = Money::FromCents(cents);
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.NomeSacado = "Joao da Silva";
        s.CNPJCPF = "123.456.789-09";
        s.Logradouro = "Rua A";
        s.Numero = "10";
        s.Complemento = "Ap 1";
        s.Bairro = "Centro";
        s.Cidade = "Porto Alegre";
        s.UF = "RS";
        s.CEP = "90000-000";
        return t;
    }

    // Sets the layout, folder and name before the engine writes, then reads the file back whole. A
    // name of its own for each run keeps an earlier file from being overwritten; a loop can reuse
    // one name because the earlier text has already been read.
    std::string Remittance(TWexoLayoutRemessa layout, const std::string& name, int number = 7) {
        engine.LayoutRemessa = layout;
        engine.SetDirArqRemessa(folder.string() + "/");
        engine.SetNomeArqRemessa(name);
        return ReadFile(engine.GenerateRemittance(number));
    }
};

TEST_F(Banrisul, Identity) {
    TWexoBanrisul& b = rules();
    EXPECT_EQ(b.Numero, 41);
    EXPECT_EQ(b.Digito, 8);
    EXPECT_EQ(b.Nome, "Banrisul");
    EXPECT_EQ(b.AgencyWidth, 4);
    EXPECT_EQ(b.WalletWidth, 2);
    EXPECT_EQ(b.AccountWidth, 7);
    EXPECT_EQ(b.TamanhoMaximoNossoNum, 8);
    TWexoTitulo& t = engine.AddTitle();
    t.SetNossoNumero("1");
    EXPECT_EQ(t.NossoNumero(), "00000001");
    // Banrisul has no single check digit here: the two control digits come from
    // NossoNumeroControl, so this stays empty.
    EXPECT_EQ(b.NossoNumeroCheckDigit(t), "");
}

TEST_F(Banrisul, NossoNumeroControlDigits) {
    struct Case {
        const char* digits;
        const char* nc;
    };
    // The first digit is modulo 10 with weights 2 and 1 from the right, adding the digits of
    // two-digit products. The second is modulo 11 with weights 2 to 7 from the right, over the
    // number and the first digit. For 00000001: 10 - 2 = 8, then 8*2 + 1*3 = 19, remainder 8, 11 -
    // 8 = 3. For 00000016: 3 + 1 = 4 gives 6, then 12 + 18 + 4 = 34 leaves 1; with 7 the sum is
    // 36, remainder 3, so 8.
    const Case cases[] = {
        {"00000001", "83"},
        {"00000002", "64"},
        {"12345678", "25"},
        // first pass gives d1 6 with remainder 1: d1 moves to 7
        {"00000016", "78"},
        // remainder 0: second digit 0
        {"00000005", "90"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TWexoBanrisul::NossoNumeroControl(c.digits), c.nc) << c.digits;
    }
    EXPECT_THROW(TWexoBanrisul::NossoNumeroControl("0000000A"), Error);
}

TEST_F(Banrisul, PrintedFields) {
    TWexoTitulo& t = AddTitle("1", 10000);
    EXPECT_EQ(rules().FormatNossoNumero(t), "00000001.83");
    EXPECT_EQ(rules().FormatBeneficiaryCode(t), "1234-5/1234567");
    // The agency's slices clamp: a two-character agency has no 5th character.
    engine.Cedente.SetAgencia("AB");
    EXPECT_EQ(rules().FormatBeneficiaryCode(t), "AB-5/1234567");
    EXPECT_THROW(t.SetNossoNumero("12A"), Error);
}

TEST_F(Banrisul, BarcodeOfTheWorkedExample) {
    TWexoTitulo& t = AddTitle("00000001", 10000);
    t.Vencimento = Date::FromYmd(2010, 5, 10);
    // After 041 come two control digits worked out as for the nosso número. The modulo 10 sum is
    // 58, so the first is 2; with it appended the modulo 11 sum is 189, which leaves 2, and 11 - 2
    // = 9. The agency gives its last three digits.
    const std::string free_field =
        std::string("2") + "1" + "234" + "1234567" + "00000001" + "041" + "2" + "9";
    EXPECT_EQ(free_field, "2123412345670000000104129");
    EXPECT_EQ(rules().BuildBarcode(t), "04198459800000100002123412345670000000104129");

    // The bank issuing puts "1" first, which changes both control digits.
    engine.Cedente.ResponEmissao = TWexoResponEmissao::tbBancoEmite;
    const std::string bank_issues = rules().BuildBarcode(t);
    EXPECT_EQ(Field(bank_issues, 20, 42), "11234123456700000001041");
    EXPECT_EQ(bank_issues.size(), 44u);
}

TEST_F(Banrisul, TypeableLineDoesNotDependOnEarlierCalculations) {
    TWexoTitulo& t = AddTitle("00000001", 10000);
    t.Vencimento = Date::FromYmd(2010, 5, 10);
    const std::string barcode = "04198459800000100002123412345670000000104129";
    // A second rule object that has built nothing gives the line to compare with. The calls then
    // alternate on the fixture's object, so a value kept from the barcode would change the line,
    // and one kept from the line would change the barcode.
    TWexoBanrisul fresh(engine.Banco);
    const std::string line = fresh.BuildTypeableLine(barcode);
    EXPECT_EQ(rules().BuildBarcode(t), barcode);
    EXPECT_EQ(rules().BuildTypeableLine(barcode), line);
    EXPECT_EQ(rules().BuildBarcode(t), barcode);
}

TEST_F(Banrisul, BarcodeRefusesPiecesThatAreNotDigits) {
    TWexoTitulo& t = AddTitle("1", 10000);
    engine.Cedente.SetConta("12-45");
    try {
        rules().BuildBarcode(t);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Conta"), std::string::npos) << e.what();
    }
}

// ---- CNAB 400 ---------------------------------------------------------------------------

TEST_F(Banrisul, Cnab400Header) {
    // The two numbers are run together and then zero-filled as one to 13 digits: 1234 and 1234567
    // give 0012341234567.
    const std::string expected = std::string("01REMESSA") + S(17) +
                                 R0("1234"
                                    "1234567",
                                    13) +
                                 S(7) + S(20) + "CASA BELLA" + "041" + "BANRISUL" + S(7) +
                                 "151226" + S(294) + "000001";
    // The file number 99 appears nowhere in the expected text: this header has no field for it.
    EXPECT_EQ(rules().RemittanceHeader400(99), expected);
}

TEST_F(Banrisul, Cnab400Detail) {
    TWexoTitulo& t = AddTitle("1", 10000);
    t.Instrucao1 = "6";
    t.ValorMoraJuros = Money::FromCents(150);
    // The document number and Instrucao1 are aligned to the right, with seven blanks before 123
    // and one before 6, unlike the name and address. 83 is the pair of control digits of nosso
    // número 1. The CPF's digits are filled to 14 and the CEP loses its hyphen.
    const std::string expected =
        std::string("1") + S(16) + "0012341234567" + S(32) + "00000001" + "83" + S(35) + "1" +
        "01" + S(7) + "123" + "150127" + R0("10000", 13) + "041" + S(5) + "01" + "N" + "151226" +
        " 6" + "  " + "1" + R0("150", 12) + "000000" + Z(13) + Z(13) + Z(13) + "01" +
        "00012345678909" + L("JOAO DA SILVA", 35) + S(5) + L("RUA A 10 AP 1", 40) + S(7) + "000" +
        "00" + "90000000" + L("PORTO ALEGRE", 15) + "RS" + "0000" + " " + Z(13) + "00" + S(23) +
        "000002";
    // The header opens a run and restarts the running total, which the detail call then adds to;
    // its text is not needed here.
    rules().RemittanceHeader400(1);
    EXPECT_EQ(rules().RemittanceDetail400(t), expected);
}

TEST_F(Banrisul, Cnab400OccurrenceCodes) {
    TWexoTitulo& t = AddTitle("1", 10000);
    // 200 is a kind outside the table and falls back to 01. Kind 14 does so too, though the
    // Bancoob and Bradesco rules write 08 for it.
    const std::pair<int, const char*> cases[] = {{0, "01"},  {1, "02"},  {2, "01"},  {3, "04"},
                                                 {4, "05"},  {7, "06"},  {8, "09"},  {10, "18"},
                                                 {11, "19"}, {14, "01"}, {15, "31"}, {200, "01"}};
    for (const auto& [kind, code] : cases) {
        t.OcorrenciaOriginal.Kind = static_cast<std::uint8_t>(kind);
        EXPECT_EQ(Field(rules().RemittanceDetail400(t), 109, 110), code) << kind;
    }
}

TEST_F(Banrisul, Cnab400FileWithTrailerTotal) {
    AddTitle("1", 10000);
    AddTitle("2", 5025);
    const std::vector<std::string> lines = Records(Remittance(TWexoLayoutRemessa::c400, "a.rem"));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 400u);
    EXPECT_EQ(Field(lines[0], 395, 400), "000001");
    EXPECT_EQ(Field(lines[2], 395, 400), "000003");
    // Positions 28 to 40 hold the total of the two values in cents, 10000 + 5025 = 15025.
    EXPECT_EQ(lines[3], std::string("9") + S(26) + "0000000015025" + S(354) + "000004");
}

// The total belongs to the rule object and restarts with each header: a second run, and a run
// after one that failed halfway, give the total of their own details.
TEST_F(Banrisul, Cnab400TotalRestartsWithEveryRun) {
    AddTitle("1", 10000);
    AddTitle("2", 5025);
    const std::string first = Remittance(TWexoLayoutRemessa::c400, "a.rem");
    const std::string second = Remittance(TWexoLayoutRemessa::c400, "b.rem");
    EXPECT_EQ(Field(Records(second)[3], 28, 40), "0000000015025");
    EXPECT_EQ(first, second);

    TWexoTitulo& bad = AddTitle("3", 70000);
    // A negative value can't be written, so the run stops in the third detail, after the first two
    // have been added to the total. Without the restart in the next header, the following run
    // would begin from that remainder.
    bad.ValorDocumento = Money::FromCents(-70000);
    EXPECT_THROW(Remittance(TWexoLayoutRemessa::c400, "c.rem"), Error);
    bad.ValorDocumento = Money::FromCents(70000);
    EXPECT_EQ(Field(Records(Remittance(TWexoLayoutRemessa::c400, "d.rem"))[4], 28, 40),
              "0000000085025");
}

// Two rule objects writing at the same time keep their totals apart.
TEST_F(Banrisul, Cnab400TotalBelongsToOneRuleObject) {
    TWexoTitulo& first = AddTitle("1", 10000);
    TWexoTitulo& second = AddTitle("2", 5025);
    TWexoBanrisul other(engine.Banco);
    TRemittanceLines lines{"header", "detail"};
    // The second object's header comes after the first object's detail. A total shared by both
    // would be reset there, and both trailers would read 5025.
    rules().RemittanceHeader400(1);
    rules().RemittanceDetail400(first);
    other.RemittanceHeader400(1);
    other.RemittanceDetail400(second);
    EXPECT_EQ(Field(rules().RemittanceTrailer400(lines), 28, 40), R0("10000", 13));
    EXPECT_EQ(Field(other.RemittanceTrailer400(lines), 28, 40), R0("5025", 13));
}

TEST_F(Banrisul, Cnab400TotalIsTheSumOfTheCentsWritten) {
    // 0.125 is written as 12 cents (half to even) twice: the total is 24, not the 25 cents
    // of the summed values.
    AddTitle("1", 0).ValorDocumento = Money::FromRaw(1250);
    // Raw money counts ten-thousandths, so 1250 is 0.1250, or 12.5 cents. The trailer adds what
    // the details wrote, 12 + 12, so a sum taken over the records agrees with it.
    AddTitle("2", 0).ValorDocumento = Money::FromRaw(1250);
    const std::vector<std::string> lines = Records(Remittance(TWexoLayoutRemessa::c400, "a.rem"));
    EXPECT_EQ(Field(lines[1], 127, 139), R0("12", 13));
    EXPECT_EQ(Field(lines[2], 127, 139), R0("12", 13));
    EXPECT_EQ(Field(lines[3], 28, 40), R0("24", 13));
}

TEST_F(Banrisul, Cnab400RecordsKeepTheirLengthWithOddValues) {
    TWexoTitulo& t = AddTitle("1", 10000);
    t.SetCarteira("SR1");
    // The values below break a width or a format: text too long is cut on the right, the line
    // break becomes one blank and the short CEP is filled with zeros behind, 9000 to 90000000.
    t.NumeroDocumento = "12345678901234";
    t.Instrucao1 = "123";
    t.Sacado.NomeSacado = "Nome\r\ncom quebra";
    t.Sacado.CEP = "9000";
    engine.Cedente.Nome = std::string(40, 'x');
    const std::string header = rules().RemittanceHeader400(1);
    const std::string detail = rules().RemittanceDetail400(t);
    EXPECT_EQ(header.size(), 400u);
    EXPECT_EQ(Field(header, 47, 76), std::string(30, 'X'));
    ASSERT_EQ(detail.size(), 400u);
    EXPECT_EQ(detail.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Field(detail, 111, 120), "1234567890");
    EXPECT_EQ(Field(detail, 157, 158), "12");
    EXPECT_EQ(Field(detail, 235, 250), "NOME COM QUEBRA ");
    EXPECT_EQ(Field(detail, 327, 334), "90000000");
}

// ---- CNAB 240 ---------------------------------------------------------------------------

TEST_F(Banrisul, Cnab240HeaderPair) {
    // Both headers come back as one string joined by CR LF. The file header gives the tax number
    // 14 digits and puts the name at the left; the lot header gives it 15 digits and puts the name
    // at the right of its field. Unlike in CNAB 400, the name keeps its case.
    const std::string file = std::string("041") + "0000" + "0" + S(9) + "2" + "11222333000181" +
                             R0("123456789", 13) + S(7) + "01234" + "5" + R0("1234567", 12) + "8" +
                             " " + L("Casa Bella", 30) + L("BANRISUL", 30) + S(10) + "1" +
                             "15122026" + "140730" + "000007" + "040" + "00000" + S(69);
    const std::string lot = std::string("041") + "0001" + "1" + "R" + "01" + "00" + "020" + " " +
                            "2" + R0("11222333000181", 15) + R0("123456789", 13) + S(7) + "01234" +
                            "5" + R0("1234567", 12) + "8" + " " + S(20) + "Casa Bella" + S(80) +
                            "00000007" + "15122026" + Z(8) + S(33);
    EXPECT_EQ(rules().RemittanceHeader240(7), file + "\r\n" + lot);
}

TEST_F(Banrisul, Cnab240HeaderWithCpfBeneficiary) {
    engine.Cedente.TipoInscricao = TWexoPessoa::pFisica;
    engine.Cedente.SetCNPJCPF("12345678909");
    const std::string header = rules().RemittanceHeader240(1);
    EXPECT_EQ(Field(header, 18, 32), "1" + std::string("000") + "12345678909");
}

TEST_F(Banrisul, Cnab240SegmentsOfATitleWithFine) {
    TWexoTitulo& t = AddTitle("1", 10000);
    t.PercentualMulta = 2;
    t.DataMoraJuros = Date::FromYmd(2027, 1, 16);
    t.ValorMoraJuros = Money::FromCents(150);
    t.DataProtesto = Date::FromYmd(2027, 1, 25);
    // The five asterisks hold the place of the record number, which is filled in when the engine
    // assembles the file. 110 is a 1 followed by the 10 days from 15 to 25 January. Nosso número 1
    // and its digits 83 share ten positions.
    const std::string p = std::string("04100013") + "*****" + "P " + "01" + S(20) + "0000000183" +
                          S(10) + "1" + "1020" + L("123", 15) + "15012027" + R0("10000", 15) +
                          "00000002" + "N" + "15122026" + "1" + "16012027" + R0("150", 15) + Z(39) +
                          S(15) + L("123", 15) + S(10) + "110" + "110009" + Z(10) + " ";
    const std::string q = std::string("04100013") + "*****" + "Q " + "01" + "1" +
                          R0("12345678909", 15) + L("Joao da Silva", 40) + L("Rua A", 40) +
                          L("Centro", 15) + "90000000" + L("Porto Alegre", 15) + "RS" + Z(16) +
                          S(40) + "000" + S(28);
    // The fine is written as an amount, 2% of 10000 cents = 200, and carries the due date.
    const std::string r = std::string("04100013") + "*****" + "R " + "01" + Z(48) + "1" +
                          "15012027" + R0("200", 15) + S(90) + Z(28) + S(33);
    EXPECT_EQ(rules().RemittanceDetail240(t), p + "\r\n" + q + "\r\n" + r);
}

// The fine is rounded once, to cents, half to even, from the exact product of the value and the
// percentage: 0.5025 cents is a cent, not half a cent rounded away.
TEST_F(Banrisul, Cnab240FineIsRoundedOnceToCents) {
    struct Case {
        std::int64_t value_cents;
        double percent;
        const char* fine_cents;
    };
    const Case cases[] = {
        {5025, 0.01, "1"},      // 0.5025
        {100, 0.5, "0"},        // 0.5, to the even 0
        {300, 0.5, "2"},        // 1.5, to the even 2
        {3333, 1.5, "50"},      // 49.995
        {10000, 2, "200"},      // 200
        {99, 0.3, "0"},         // 0.297
        {12345, 12.5, "1543"},  // 1543.125
    };
    for (const Case& c : cases) {
        engine.ListadeBoletos.Clear();
        TWexoTitulo& t = AddTitle("1", c.value_cents);
        t.PercentualMulta = c.percent;
        const std::string r = std::string("04100013") + "*****" + "R " + "01" + Z(48) + "1" +
                              "15012027" + R0(c.fine_cents, 15) + S(90) + Z(28) + S(33);
        const std::vector<std::string> records = SplitLines(rules().RemittanceDetail240(t));
        // The third segment depends on the percentage, not on the rounded amount: rows whose fine
        // comes to 0 still have it.
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[2], r) << c.value_cents << " at " << c.percent << "%";
    }
}

TEST_F(Banrisul, Cnab240BlocksOfSegmentP) {
    TWexoTitulo& t = AddTitle("1", 10000);
    // Builds the detail anew on each call, so it sees the field just changed; segment P is the
    // first 240 characters.
    auto segment_p = [&] { return Field(rules().RemittanceDetail240(t), 1, 240); };
    EXPECT_EQ(Field(segment_p(), 118, 141), Z(24)) << "no interest date";
    EXPECT_EQ(Field(segment_p(), 221, 223), "000") << "no protest date";
    t.DataProtesto = Date::FromYmd(2027, 1, 10);
    EXPECT_EQ(Field(segment_p(), 221, 223), "000") << "protest before the due date";
    // Days are counted from the due date and only a positive count is written: the same day gives
    // 000, while 20 January gives 1 and 05.
    t.DataProtesto = t.Vencimento;
    EXPECT_EQ(Field(segment_p(), 221, 223), "000") << "protest on the due date";
    t.DataProtesto = Date::FromYmd(2027, 1, 20);
    EXPECT_EQ(Field(segment_p(), 221, 223), "105");
    t.Aceite = TWexoAceite::acSim;
    EXPECT_EQ(Field(segment_p(), 109, 109), "S");
    t.Sacado.Pessoa = TWexoPessoa::pOutras;
    EXPECT_EQ(Field(SplitLines(rules().RemittanceDetail240(t))[1], 18, 18), "9");
    t.Sacado.Pessoa = TWexoPessoa::pJuridica;
    EXPECT_EQ(Field(SplitLines(rules().RemittanceDetail240(t))[1], 18, 18), "2");
}

TEST_F(Banrisul, Cnab240OneTitleFile) {
    AddTitle("1", 10000);
    const std::vector<std::string> lines = Records(Remittance(TWexoLayoutRemessa::c240, "a.rem"));
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 240u);
    EXPECT_EQ(Field(lines[2], 9, 15), "00001P ");
    EXPECT_EQ(Field(lines[3], 9, 15), "00002Q ");
    // The lot count of 4 takes in the lot header, P, Q and this trailer; 1 is the number of
    // titles. The file trailer below counts one lot and all 6 records.
    EXPECT_EQ(lines[4], std::string("04100015") + S(9) + "000004" + "000001" + R0("10000", 17) +
                            Z(77) + S(117));
    EXPECT_EQ(lines[5], std::string("04199999") + S(9) + "000001" + "000006" + "000000" + S(205));
}

TEST_F(Banrisul, Cnab240TwoTitlesFirstWithFine) {
    AddTitle("1", 10000).PercentualMulta = 2;
    AddTitle("2", 5025);
    const std::vector<std::string> lines = Records(Remittance(TWexoLayoutRemessa::c240, "a.rem"));
    ASSERT_EQ(lines.size(), 9u);
    // The fine gives the first title a third segment, and numbering runs on across titles, so the
    // second starts at 4. Two headers, five segments and two trailers make 9; the lot counts 7 of
    // them, leaving out the file's own header and trailer.
    const char* numbered[] = {"00001P ", "00002Q ", "00003R ", "00004P ", "00005Q "};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Field(lines[2 + i], 9, 15), numbered[i]);
    EXPECT_EQ(lines[7], std::string("04100015") + S(9) + "000007" + "000002" + "00000000000015025" +
                            Z(77) + S(117));
    EXPECT_EQ(Field(lines[8], 18, 29), "000001000009");
}

TEST_F(Banrisul, Cnab240CarteiraOfAnyLengthKeepsTheSegmentAndTheTotal) {
    struct Case {
        const char* carteira;
        const char* written;
    };
    // Position 58 takes the last character of the carteira, or a blank if it is empty; without the
    // blank the rest of segment P would move one position.
    const Case cases[] = {{"01", "1"}, {"1", "1"}, {"", " "}, {"SR", "R"}};
    for (const Case& c : cases) {
        engine.ListadeBoletos.Clear();
        TWexoTitulo& first = AddTitle("1", 10000);
        TWexoTitulo& second = AddTitle("2", 5025);
        // Banrisul's setter fills a numeric wallet to two digits; a one-digit "1" is stored
        // while a bank of wallet width 1 is selected.
        const bool one_digit = std::string(c.carteira) == "1";
        if (one_digit) engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobSicred);
        first.SetCarteira(c.carteira);
        second.SetCarteira(c.carteira);
        if (one_digit) engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBanrisul);
        ASSERT_EQ(first.Carteira(), c.carteira);
        const std::vector<std::string> lines =
            Records(Remittance(TWexoLayoutRemessa::c240, "a.rem"));
        ASSERT_EQ(lines.size(), 8u) << c.carteira;
        for (const std::string& line : lines)
            EXPECT_EQ(line.size(), 240u) << c.carteira;
        EXPECT_EQ(Field(lines[2], 58, 58), c.written) << c.carteira;
        EXPECT_EQ(Field(lines[6], 30, 46), "00000000000015025") << c.carteira;
    }
}

TEST_F(Banrisul, Cnab240NumbersOnlyTheSequenceField) {
    TWexoTitulo& t = AddTitle("1", 10000);
    // The document number and the payer's name contain the same five asterisks that hold the place
    // of the record number. A search and replace over the whole record would overwrite them; only
    // positions 9 to 13 may change.
    t.NumeroDocumento = "AB*****";
    t.Sacado.NomeSacado = "*****";
    t.Sacado.CEP = "90000-0001";
    t.Sacado.UF = "R";
    const std::vector<std::string> lines = Records(Remittance(TWexoLayoutRemessa::c240, "a.rem"));
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 240u);
    EXPECT_EQ(Field(lines[2], 9, 13), "00001");
    EXPECT_EQ(Field(lines[2], 63, 77), L("AB*****", 15));
    EXPECT_EQ(Field(lines[2], 196, 210), L("AB*****", 15));
    EXPECT_EQ(Field(lines[3], 9, 13), "00002");
    EXPECT_EQ(Field(lines[3], 34, 73), L("*****", 40));
    EXPECT_EQ(Field(lines[3], 129, 136), "90000000");
    EXPECT_EQ(Field(lines[3], 152, 153), "R ");
    EXPECT_EQ(Field(lines[4], 30, 46), R0("10000", 17));
}

}  // namespace
}  // namespace wexo
