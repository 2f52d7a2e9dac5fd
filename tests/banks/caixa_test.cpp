/*
 * Checks the Caixa rules that depend on the carteira: the 17-digit number built from "RG" or "SR",
 * the check digits, the barcode and the 240-column remittance records. The fixture prepares
 * engine.Cedente and a helper adds titles; the tests compare results of rules(), or of a file
 * written by the engine, with expected text. Composing the number is the step that refuses other
 * carteiras, and check digit, barcode, printed form and segment P fail with the same error. The
 * remaining tests cover limits, movement codes, cleaning of typed values and the numbering of
 * records in a file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "banks/caixa.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using namespace wexo::test;

// Compared with the complete message, so the accent, the quotes and the CR LF in the middle all
// count. This source must be saved in the same character encoding as the text in the library.
const char* const kInvalidCarteira = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";

class Caixa : public BankFixture<TWexoCaixaEconomica> {
  protected:
    // As the records take the beneficiary from CodigoCedente, the account number and its digit set
    // below appear in none of the expected texts.
    Caixa() : BankFixture(TWexoTipoCobranca::cobCaixaEconomica) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Loja Exemplo Ltda";
        // Six digits fill the barcode slot exactly. The weighted sum 54+40+28+18+10+4 is 154, a
        // multiple of 11, so the code's check digit is 0.
        c.CodigoCedente = "123456";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
    }

    // The carteira is a parameter because the composed number cannot be built without it. Date and
    // value give the factor 4598 and the amount 0000010000 of the expected barcodes.
    TWexoTitulo& BarcodeTitle(const char* nosso_numero, const char* carteira) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(nosso_numero);
        t.SetCarteira(carteira);
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        return t;
    }

    // Supplies everything segments P and Q need, with carteira "RG". Optional amounts and the
    // protest date stay unset, so tests can add them one by one and see the columns change.
    TWexoTitulo& SampleTitle() {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero("1");
        t.SetCarteira("RG");
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.NumeroDocumento = "123";
        t.ValorDocumento = Money::FromCents(10000);
        t.SeuNumero = "SN1";
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.NomeSacado = "Maria Souza";
        s.CNPJCPF = "111.444.777-35";
        s.Logradouro = "Rua A";
        s.Numero = "10";
        s.Complemento = "ap 2";
        s.Bairro = "Centro";
        s.CEP = "12210000";
        s.Cidade = "SANTOS";
        s.UF = "SP";
        return t;
    }
};

TEST_F(Caixa, Identity) {
    EXPECT_EQ(engine.Banco.Numero(), 104);
    EXPECT_EQ(engine.Banco.Digito(), 9);
    EXPECT_EQ(engine.Banco.Nome(), "Caixa Economica Federal");
    EXPECT_EQ(engine.Banco.TamanhoMaximoNossoNum(), 15);
    // A width of 0 means that a numeric carteira is cut to nothing when it is set, which the test
    // of refused carteiras relies on.
    EXPECT_EQ(engine.Banco.WalletWidth(), 0);
}

// One worked example: inputs first, then the expected results. The SICOB tests declare a different
// struct under this name, and the unnamed namespace is what keeps the two apart at link time.
struct FieldsCase {
    const char* code;
    const char* carteira;
    const char* nosso_numero;
    const char* composed;
    const char* check_digit;
    const char* code_digit;
    const char* barcode;
};

// Due 2010-05-10 (factor 4598), R$ 100,00.
TEST_F(Caixa, BoletoFieldsOfTheWorkedExamples) {
    // "RG" puts 1 and "SR" puts 2 in front; a 4 and the 15-digit nosso número follow. For the
    // first row the digit comes from 1*9 + 4*2 + 1*9 = 26, remainder 4; for the second the sum is
    // 141, remainder 9.
    const FieldsCase cases[] = {
        {"123456", "RG", "1", "14000000000000001", "4", "0",
         "10493459800000100001234560000100040000000013"},
        {"123456", "SR", "12345", "24000000000012345", "9", "0",
         "10491459800000100001234560000200040000123453"},
        {"654321", "RG", "123456789", "14000000123456789", "2", "9",
         "10494459800000100006543219000100041234567895"},
    };
    for (const auto& c : cases) {
        // The loop changes the code in the shared engine, so it has to be set before the calls
        // below: the code digit and the barcode read it from there and not from the title.
        engine.Cedente.CodigoCedente = c.code;
        TWexoTitulo& t = BarcodeTitle(c.nosso_numero, c.carteira);
        const std::string where = std::string(c.code) + "/" + c.carteira + "/" + c.nosso_numero;
        EXPECT_EQ(rules().ComposeCaixaNossoNumero(t), c.composed) << where;
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << where;
        EXPECT_EQ(rules().BeneficiaryCodeCheckDigit(t), c.code_digit) << where;
        EXPECT_EQ(rules().FormatNossoNumero(t), std::string(c.composed) + "-" + c.check_digit)
            << where;
        EXPECT_EQ(rules().FormatBeneficiaryCode(t),
                  std::string("1234/") + c.code + "-" + c.code_digit)
            << where;
        EXPECT_EQ(rules().BuildBarcode(t), c.barcode) << where;
    }
}

TEST_F(Caixa, FreeFieldLayout) {
    // The composed number 14000000000000001 is split up: its first digit is the modality, its
    // second the issuer, and the other fifteen go in as three groups. The last digit covers the 24
    // before it: their weighted sum is 157, remainder 3.
    TWexoTitulo& t = BarcodeTitle("1", "RG");
    // code, code digit, nosso número 3-5, modality, 6-8, issuer "4", 9-17, free field digit.
    EXPECT_EQ(Field(rules().BuildBarcode(t), 20, 44),
              std::string("123456") + "0" + "000" + "1" + "000" + "4" + "000000001" + "3");
    EXPECT_EQ(rules().FormatNossoNumero(t), "14000000000000001-4");
    EXPECT_EQ(rules().FormatBeneficiaryCode(t), "1234/123456-0");
}

// Weights 9..2 from the rightmost digit, starting again at 9; the digit is the remainder itself,
// and "0" for a remainder of 10.
TEST_F(Caixa, CaixaCheckDigitRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"4", "3"},          // 36 mod 11
        {"5", "1"},          // 45 mod 11: remainder 1 is the digit
        {"6", "0"},          // 54 mod 11 = 10
        {"10000000", "2"},   // eighth digit from the right weighs 2
        {"100000000", "9"},  // ninth weighs 9 again
    };
    TWexoCalcDigito calculator;
    // Starts the calculator on another formula, so the expected digits come out only if the helper
    // does not depend on the formula it finds. The same object then serves all the cases, so
    // nothing may carry over between calls either.
    calculator.Formula = TWexoCalcFormula::Modulo10;
    for (const auto& [digits, digit] : cases)
        EXPECT_EQ(CaixaCheckDigit(calculator, digits), digit) << digits;
}

TEST_F(Caixa, OtherCarteirasRaiseTheInvalidCarteiraError) {
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    TWexoTitulo& t = SampleTitle();
    t.SetCarteira("14");
    EXPECT_EQ(t.Carteira(), "");  // a numeric carteira is cut to this bank's width 0
    // The comparison is exact, so "rg" in lower case is refused as well.
    for (const char* carteira : {"", "CR", "rg"}) {
        t.SetCarteira(carteira);
        EXPECT_EQ(ErrorOf([&] { rules().ComposeCaixaNossoNumero(t); }), kInvalidCarteira);
        EXPECT_EQ(ErrorOf([&] { rules().NossoNumeroCheckDigit(t); }), kInvalidCarteira);
        EXPECT_EQ(ErrorOf([&] { rules().BuildBarcode(t); }), kInvalidCarteira);
        EXPECT_EQ(ErrorOf([&] { rules().FormatNossoNumero(t); }), kInvalidCarteira);
        EXPECT_EQ(ErrorOf([&] { rules().RemittanceDetail240(t); }), kInvalidCarteira);
    }
    // The title still holds "rg" from the last pass of the loop, so writing a file must fail with
    // the same message.
    EXPECT_EQ(ErrorOf([&] { engine.GenerateRemittance(1); }), kInvalidCarteira);
    // A failed run must leave no partial file behind. The folder may be absent or empty; its
    // existence is tested first because is_empty throws for a path that does not exist.
    EXPECT_TRUE(!std::filesystem::exists(engine.DirArqRemessa()) ||
                std::filesystem::is_empty(engine.DirArqRemessa()));
}

TEST_F(Caixa, NossoNumeroOfSixteenCharactersIsRefused) {
    TWexoTitulo& t = engine.AddTitle();
    // Fifteen characters are the longest number accepted.
    t.SetNossoNumero("123456789012345");
    EXPECT_EQ(ErrorOf([&] { t.SetNossoNumero("1234567890123456"); }),
              "Tamanho Máximo do Nosso Número é: 15");
    // The check happens before the assignment: after the refusal the title keeps its earlier
    // number.
    EXPECT_EQ(t.NossoNumero(), "123456789012345");
}

// The beneficiary code is joined into the barcode as stored: what does not fit its six digits
// is refused with the field's name, a shorter code is zero-filled.
TEST_F(Caixa, BeneficiaryCodeMustFitItsBarcodeSlot) {
    TWexoTitulo& t = BarcodeTitle("1", "RG");
    // Too long, right length with a letter, and empty. The headers accept an empty code, but the
    // barcode does not.
    for (const char* code : {"1234567", "12345A", ""}) {
        engine.Cedente.CodigoCedente = code;
        EXPECT_NE(ErrorOf([&] { rules().BuildBarcode(t); }).find("CodigoCedente"),
                  std::string::npos)
            << code;
    }
    engine.Cedente.CodigoCedente = "012345";
    const std::string padded = rules().BuildBarcode(t);
    engine.Cedente.CodigoCedente = "12345";
    // The check digit of the code agrees too, since weights are counted from the right and a
    // leading zero adds nothing to the sum.
    EXPECT_EQ(rules().BuildBarcode(t), padded);
    EXPECT_EQ(padded.size(), 44u);
}

TEST_F(Caixa, Cnab240Records) {
    TWexoTitulo& t = SampleTitle();
    const std::string name = L("Loja Exemplo Ltda", 30);
    // Date and time are not set here, so this depends on the fixture's clock standing still.
    // Columns 33-52 are zeros where the SICOB header has its convenio.
    const std::string file_header = std::string("104") + "0000" + "0" + S(9) + "2" +
                                    "11222333000181" + Z(20) + "01234" + "5" + "123456" +
                                    "0000000" + "0" + name + L("CAIXA ECONOMICA FEDERAL", 30) +
                                    S(10) + "1" + "15122026" + "140730" + "000007" + "050" +
                                    "00000" + Z(20) + L("REMESSA-PRODUCAO", 20) + S(29);
    // The code stands in this record twice, at 34-39 and 60-65, and the gaps are filled with
    // zeros. The name is kept to the left, unlike in the SICOB lot header.
    const std::string lot_header = std::string("104") + "0001" + "1" + "R" + "01" + "00" + "030" +
                                   S(1) + "2" + "011222333000181" + "123456" + Z(14) + "01234" +
                                   "5" + "123456" + "0000000" + "0" + name + S(40) + S(40) +
                                   "00000007" + "15122026" + "00000000" + S(33);
    EXPECT_EQ(rules().RemittanceHeader240(7), file_header + "\r\n" + lot_header);

    // Two fills are easy to get wrong: the document number 123 gets its zeros on the right, giving
    // 12300000000, while the amount gets them on the left.
    const std::string segment_p =
        std::string("104") + "0001" + "3" + "00001" + "P" + S(1) + "01" + "01234" + "5" + "123456" +
        Z(11) + "14" + "000000000000001" + "1" + "1" + "2" + "20" + "12300000000" + S(4) +
        "15012027" + R0("10000", 15) + "00000" + "0" + "DM" + "N" + "15122026" + "4" + "00000000" +
        Z(15) + "0" + "00000000" + Z(15) + Z(15) + Z(15) + L("SN1", 25) + "3" + "00" + "2" + "000" +
        "09" + "0000000000" + S(1);
    // The city is pushed to the right, nine blanks before SANTOS, whereas name, street and
    // district are filled on the right. Street, number and complement are joined with single
    // blanks before the fill to 40.
    const std::string segment_q = std::string("104") + "0001" + "3" + "00002" + "Q" + S(1) + "01" +
                                  "1" + "000011144477735" + L("Maria Souza", 40) +
                                  L("Rua A 10 ap 2", 40) + L("Centro", 15) + "12210000" + S(9) +
                                  "SANTOS" + "SP" + "0" + Z(15) + S(40) + S(3) + S(20) + S(8);
    EXPECT_EQ(rules().RemittanceDetail240(t), segment_p + "\r\n" + segment_q);

    // Lot header, P, Q and lot trailer make 000004; the header and trailer of the file itself
    // raise the total to 000006.
    TRemittanceLines lines(2);
    const std::string lot_trailer =
        std::string("104") + "0001" + "5" + S(9) + "000004" + Z(69) + S(31) + S(117);
    const std::string file_trailer =
        std::string("104") + "9999" + "9" + S(9) + "000001" + "000006" + S(6) + S(205);
    EXPECT_EQ(rules().RemittanceTrailer240(lines), lot_trailer + "\r\n" + file_trailer);
}

TEST_F(Caixa, SegmentPValuesDatesAndProtest) {
    TWexoTitulo& t = SampleTitle();
    t.SetCarteira("SR");
    t.SetNossoNumero("12345");
    t.Aceite = TWexoAceite::acSim;
    t.EspecieDoc = "N";
    // Each amount below is different, so a value written into its neighbour's columns shows up in
    // the checks. Interest and discount each take a code, a date and 15 digits of cents.
    t.ValorMoraJuros = Money::FromCents(35);
    t.DataMoraJuros = Date::FromYmd(2027, 1, 16);
    t.ValorDesconto = Money::FromCents(500);
    t.DataDesconto = Date::FromYmd(2027, 1, 10);
    t.ValorIOF = Money::FromCents(12);
    t.ValorAbatimento = Money::FromCents(300);
    t.DataProtesto = Date::FromYmd(2027, 1, 20);
    engine.Cedente.ResponEmissao = TWexoResponEmissao::tbBancoReemite;
    const std::string p = SplitLines(rules().RemittanceDetail240(t))[0];
    ASSERT_EQ(p.size(), 240u);
    EXPECT_EQ(Field(p, 41, 57), "14000000000012345");  // 41-57: "14" for SR as well
    EXPECT_EQ(Field(p, 61, 62), "41");
    EXPECT_EQ(Field(p, 107, 109), "N A");  // kind "N" blank-filled, accepted
    EXPECT_EQ(Field(p, 118, 141), std::string("1") + "16012027" + R0("35", 15));
    EXPECT_EQ(Field(p, 142, 165), std::string("1") + "10012027" + R0("500", 15));
    // IOF comes before the rebate, 15 columns each.
    EXPECT_EQ(Field(p, 166, 195), R0("12", 15) + R0("300", 15));
    EXPECT_EQ(Field(p, 221, 223), "105");

    struct ProtestCase {
        Date date;
        const char* code_and_days;
    };
    // The due date is 15 January 2027. A protest is written as 1 plus the days after that date: 14
    // February is 30 days later, so 130. Without a later date the columns read 300.
    const ProtestCase protests[] = {
        {Date(), "300"},
        {Date::FromYmd(2027, 1, 15), "300"},  // on the due date: no protest
        {Date::FromYmd(2027, 1, 10), "300"},  // before the due date: no protest
        {Date::FromYmd(2027, 2, 14), "130"},
        {Date::FromYmd(2027, 5, 15), "112"},  // 120 days keep the first two digits
    };
    for (const auto& c : protests) {
        t.DataProtesto = c.date;
        EXPECT_EQ(Field(SplitLines(rules().RemittanceDetail240(t))[0], 221, 223), c.code_and_days)
            << c.date.Iso();
    }
}

TEST_F(Caixa, MovementCodesAndIssuers) {
    TWexoTitulo& t = SampleTitle();
    // The position in the table is the Kind. Entry 13 is "12" here, while the SICOB rules give
    // "01" for it, so the two tables cannot be shared.
    const char* codes[] = {"01", "02", "01", "04", "05", "07", "08", "06",
                           "09", "01", "01", "10", "31", "12", "01", "01"};
    for (std::uint8_t kind = 0; kind < 16; ++kind) {
        t.OcorrenciaOriginal.Kind = kind;
        const std::vector<std::string> records = SplitLines(rules().RemittanceDetail240(t));
        EXPECT_EQ(Field(records[0], 16, 17), codes[kind]) << int(kind);
        EXPECT_EQ(Field(records[1], 16, 17), codes[kind]) << int(kind);
    }
    // A Kind beyond the table must fall back to "01" instead of reading past its end.
    t.OcorrenciaOriginal.Kind = 255;
    EXPECT_EQ(Field(rules().RemittanceDetail240(t), 16, 17), "01");
    const std::pair<TWexoResponEmissao, const char*> issuers[] = {
        {TWexoResponEmissao::tbCliEmite, "20"},
        {TWexoResponEmissao::tbBancoEmite, "11"},
        {TWexoResponEmissao::tbBancoReemite, "41"},
        {TWexoResponEmissao::tbBancoNaoReemite, "52"},
    };
    for (const auto& [who, code] : issuers) {
        engine.Cedente.ResponEmissao = who;
        EXPECT_EQ(Field(rules().RemittanceDetail240(t), 61, 62), code);
    }
}

TEST_F(Caixa, SegmentQPayerKindsAndAddress) {
    TWexoTitulo& t = SampleTitle();
    const std::pair<TWexoPessoa, const char*> kinds[] = {
        {TWexoPessoa::pFisica, "1"}, {TWexoPessoa::pJuridica, "2"}, {TWexoPessoa::pOutras, "9"}};
    for (const auto& [kind, code] : kinds) {
        t.Sacado.Pessoa = kind;
        // Segment Q is the second record of the pair, hence index 1, and the kind takes a single
        // column.
        EXPECT_EQ(Field(SplitLines(rules().RemittanceDetail240(t))[1], 18, 18), code);
    }
    // A CEP typed with its hyphen still gives eight digits in the numeric field.
    t.Sacado.CEP = "12345-678";
    t.Sacado.Cidade = "Sao Jose dos Campos do Norte";
    const std::string q = SplitLines(rules().RemittanceDetail240(t))[1];
    EXPECT_EQ(Field(q, 129, 136), "12345678");
    // Too long for its 15 columns, the city keeps its beginning; the columns after it must not
    // move.
    EXPECT_EQ(Field(q, 137, 151), "Sao Jose dos Ca");
}

TEST_F(Caixa, HeadersOfAPersonAndOfAnEmptyCode) {
    engine.Cedente.TipoInscricao = TWexoPessoa::pFisica;
    engine.Cedente.SetCNPJCPF("11144477735");
    engine.Cedente.CodigoCedente = "";
    engine.Cedente.AgenciaDigito = "";
    const std::vector<std::string> records = SplitLines(rules().RemittanceHeader240(1));
    ASSERT_EQ(records.size(), 2u);
    // The 11-digit CPF is zero-filled to 14 columns in the file header and to 15 in the lot
    // header, each after the person code 1.
    EXPECT_EQ(Field(records[0], 18, 32), "100011144477735");
    EXPECT_EQ(Field(records[1], 18, 33), "1000011144477735");
    // The missing agency digit turns into "0". The empty code leaves six blanks in the file header
    // but six zeros in the lot header, since the first treats it as text and the second as a
    // number.
    EXPECT_EQ(Field(records[0], 53, 64), std::string("012340") + S(6));
    EXPECT_EQ(Field(records[1], 34, 39), "000000");
    EXPECT_EQ(Field(records[1], 54, 66), std::string("01234") + "0" + "000000" + "0");
    for (const auto& r : records)
        EXPECT_EQ(r.size(), 240u);
}

// Numeric fields take the digits of what was typed; no line break reaches a record.
TEST_F(Caixa, NumericFieldsKeepDigitsOnly) {
    TWexoTitulo& t = SampleTitle();
    engine.Cedente.SetAgencia("12-34");
    // Holds a blank and a line break among its six digits, to tell text columns from numeric ones.
    engine.Cedente.CodigoCedente = "12 3\r\n456";
    const std::vector<std::string> headers = SplitLines(rules().RemittanceHeader240(1));
    ASSERT_EQ(headers.size(), 2u);
    // As text, the line break becomes one blank, giving "12 3 456", and the cut to six columns
    // leaves "12 3 4".
    EXPECT_EQ(Field(headers[0], 53, 64), std::string("01234") + "5" + "12 3 4");
    // The numeric columns pick out the digits first, so the whole code 123456 survives.
    EXPECT_EQ(Field(headers[1], 34, 39), "123456");
    EXPECT_EQ(Field(headers[1], 54, 65), std::string("01234") + "5" + "123456");
    const std::vector<std::string> details = SplitLines(rules().RemittanceDetail240(t));
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(Field(details[0], 18, 29), std::string("01234") + "5" + "123456");
    for (const auto& r : headers)
        EXPECT_EQ(r.size(), 240u);
}

TEST_F(Caixa, FileOfThreeTitles) {
    // The engine chooses the record format by this setting, so it has to be set before the file is
    // written.
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    for (int k = 0; k < 3; ++k)
        SampleTitle();
    const std::string text = ReadFile(engine.GenerateRemittance(1));
    const std::vector<std::string> records = SplitLines(text);
    // Two headers, a P and a Q for each of three titles, and two trailers.
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(text.size(), 10u * 242u);
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].size(), 240u);
        EXPECT_EQ(text.substr(k * 242 + 240, 2), "\r\n");
    }
    const char* numbers[] = {"00001", "00002", "00003", "00004", "00005", "00006"};
    // Numbering continues across titles; odd numbers are P and even numbers Q.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Field(records[2 + k], 9, 14), std::string(numbers[k]) + (k % 2 ? "Q" : "P"));
    // Six detail records plus the lot's header and trailer make 8; the file trailer counts all 10.
    EXPECT_EQ(Field(records[8], 18, 23), "000008");
    EXPECT_EQ(Field(records[9], 24, 29), "000010");
}

TEST_F(Caixa, Cnab400IsNotWritten) {
    // With a valid title in place, the unsupported layout is the reason for the failure, not an
    // empty list.
    SampleTitle();
    engine.LayoutRemessa = TWexoLayoutRemessa::c400;
    // The two literals join into one message, which ends with the bank's name as Identity expects
    // it.
    EXPECT_EQ(ErrorOf([&] { engine.GenerateRemittance(1); }),
              "Geracao do arquivo Remessa em 400 colunas não implementada o banco Caixa "
              "Economica Federal.");
}

}  // namespace
}  // namespace wexo
