// Sicredi: nosso-número check digit, barcode free field, printed fields, CNAB 400 records.
#include <gtest/gtest.h>

#include <functional>

#include "banks/sicredi.hpp"
#include "engine/banco_class.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

using test::BankFixture;
using test::Field;
using test::L;
using test::R0;
using test::S;
using test::Z;

// Supplies the beneficiary and complete titles for the tests; a test then changes the one or two
// fields it is about.
class Sicredi : public BankFixture<TWexoBancoSicredi> {
  protected:
    Sicredi() : BankFixture(TWexoTipoCobranca::cobSicred) { SetUpBeneficiary(); }

    // Kept apart from the constructor so that a test can bring back the good values after spoiling
    // one of them.
    void SetUpBeneficiary() {
        TWexoCedente& c = engine.Cedente;
        c.Modalidade = "";
        c.Nome = "Casa Bella";
        c.SetAgencia("0101");
        // Two characters, and both count: they enter the check digit, the barcode and the printed
        // beneficiary code.
        c.AgenciaDigito = "02";
        c.CodigoCedente = "12345";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
    }

    // Has a full payer as well as the basic fields, so the title can go straight into a detail
    // record. The 15 January due date is what the protest day counts are measured from.
    TWexoTitulo& AddTitle(const std::string& nosso_numero) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(nosso_numero);
        t.SetCarteira("1");
        t.NumeroDocumento = "NF-1";
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.ValorDocumento = Money::FromCents(10000);
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pJuridica;
        s.NomeSacado = "Mercado Sul Ltda";
        s.CNPJCPF = "11444777000161";
        s.Logradouro = "Rua B";
        s.Numero = "20";
        s.Bairro = "Centro";
        s.Cidade = "Canoas";
        s.UF = "RS";
        s.CEP = "92000000";
        return t;
    }

    // Two codes of two characters each. The record is built anew at each call, so changes made to
    // the title in between are seen.
    std::string InstructionsOf(TWexoTitulo& t) {
        return Field(rules().RemittanceDetail400(t), 157, 160);
    }
};

TEST_F(Sicredi, Identity) {
    TWexoBancoSicredi& b = rules();
    EXPECT_EQ(b.Numero, 748);
    EXPECT_EQ(b.Digito, 10);
    EXPECT_EQ(b.Nome, "Sicredi");
    EXPECT_EQ(b.AgencyWidth, 4);
    EXPECT_EQ(b.WalletWidth, 1);
    EXPECT_EQ(b.AccountWidth, 5);
    EXPECT_EQ(b.TamanhoMaximoNossoNum, 8);
    EXPECT_EQ(AddTitle("9").Carteira(), "1");
}

TEST_F(Sicredi, NossoNumeroCheckDigit) {
    struct Case {
        const char* nosso_numero;
        const char* digit;
    };
    // Weights 2 to 7 run from the right, starting over at 2, across 0101 02 12345 and the nosso
    // número. The first case sums to 126, remainder 5, and 11 - 5 = 6. The second sums to 133,
    // remainder 1; 11 - 1 = 10 does not fit in one digit, and 1 is written.
    const Case cases[] = {
        {"09200001", "6"},  // sum 126, remainder 5
        {"09200013", "1"},  // remainder 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules().NossoNumeroCheckDigit(AddTitle(c.nosso_numero)), c.digit)
            << c.nosso_numero;
    }
    // A one-character branch enters the digit as stored, not filled to two digits.
    engine.Cedente.AgenciaDigito = "2";
    // 0101 2 12345 09200001: sum 124, remainder 3.
    EXPECT_EQ(rules().NossoNumeroCheckDigit(AddTitle("09200001")), "8");
}

TEST_F(Sicredi, PrintedFields) {
    TWexoTitulo& t = AddTitle("09200001");
    // A slash goes in after the first two characters, and the check digit follows a hyphen.
    EXPECT_EQ(rules().FormatNossoNumero(t), "09/200001-6");
    EXPECT_EQ(rules().FormatBeneficiaryCode(t), "0101.02.12345");
}

TEST_F(Sicredi, BarcodeOfTheWorkedExample) {
    TWexoTitulo& t = AddTitle("09200001");
    t.Vencimento = Date::FromYmd(2010, 5, 10);
    // An empty modalidade is written as 1 in the first place. The last digit covers the 24 before
    // it, here with weights 2 to 9 from the right, not the 2 to 7 of the nosso número: sum 240,
    // remainder 9, 11 - 9 = 2.
    const std::string free_field =
        std::string("1") + "1" + "09200001" + "6" + "0101" + "02" + "12345" + "1" + "0" + "2";
    EXPECT_EQ(free_field, "1109200001601010212345102");
    EXPECT_EQ(rules().BuildBarcode(t), "74897459800000100001109200001601010212345102");

    engine.Cedente.Modalidade = "3";
    const std::string with_modality = rules().BuildBarcode(t);
    ASSERT_EQ(with_modality.size(), 44u);
    // Stops at column 43 because the digit in column 44 is calculated from the modalidade too and
    // changes with it.
    EXPECT_EQ(Field(with_modality, 20, 43), "310920000160101021234510");
}

TEST_F(Sicredi, BarcodeRefusesPiecesThatDoNotFit) {
    TWexoTitulo& t = AddTitle("09200001");
    struct Case {
        // Name that the error message has to contain, so the user can find the value to correct.
        const char* field;
        // A std::function because the lambdas capture the fixture, which a plain function pointer
        // cannot hold.
        std::function<void()> spoil;
    };
    // One value is too long for its single column, two hold a letter where digits are needed, and
    // the account is both too long and not numeric.
    const Case cases[] = {
        {"Modalidade", [&] { engine.Cedente.Modalidade = "12"; }},
        {"Agencia", [&] { engine.Cedente.SetAgencia("A101"); }},
        {"Conta", [&] { engine.Cedente.SetConta("123456X"); }},
        {"AgenciaDigito", [&] { engine.Cedente.AgenciaDigito = "X"; }},
    };
    for (const Case& c : cases) {
        // Undoes the previous case, so that just one field is wrong and the message can be tied to
        // it.
        SetUpBeneficiary();
        // Stands outside the try: the setters accept these values, and the refusal must come from
        // building the barcode.
        c.spoil();
        try {
            rules().BuildBarcode(t);
            ADD_FAILURE() << c.field << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // The last case left a bad branch digit behind.
    SetUpBeneficiary();
    engine.Cedente.SetAgencia("101");
    EXPECT_EQ(rules().BuildBarcode(t).size(), 44u) << "the agency setter fills it to 0101";
}

// Guards against a calculation leaving something behind in the rule object that a later one would
// pick up.
TEST_F(Sicredi, TypeableLineDoesNotDependOnEarlierCalculations) {
    TWexoTitulo& t = AddTitle("09200001");
    const std::string barcode = rules().BuildBarcode(t);
    // A second rule object on the same bank settings, which has calculated nothing yet; its line
    // is the reference.
    TWexoBancoSicredi fresh(engine.Banco);
    const std::string line = fresh.BuildTypeableLine(barcode);
    // The result is dropped on purpose; the call is there for whatever it might leave in the
    // object.
    rules().NossoNumeroCheckDigit(t);
    EXPECT_EQ(rules().BuildTypeableLine(barcode), line);
    EXPECT_EQ(rules().BuildBarcode(t), barcode);
    EXPECT_EQ(rules().NossoNumeroCheckDigit(t), "6");
}

TEST_F(Sicredi, Cnab400Header) {
    // The remittance number 12 is written in seven columns, 111 to 117. The date has eight digits,
    // year first, unlike the six-digit day-first dates in most of the detail.
    const std::string expected = std::string("01REMESSA01") + L("COBRANCA", 15) + "12345" +
                                 "11222333000181" + S(31) + "748" + L("SICREDI", 15) + "20261215" +
                                 S(8) + "0000012" + S(273) + "2.00" + "000001";
    EXPECT_EQ(rules().RemittanceHeader400(12), expected);
}

TEST_F(Sicredi, Cnab400Detail) {
    TWexoTitulo& t = AddTitle("09200001");
    t.PercentualMulta = 2;
    t.ValorDesconto = Money::FromCents(500);
    t.DataDesconto = Date::FromYmd(2027, 1, 10);
    t.ValorMoraJuros = Money::FromCents(10);
    t.ValorAbatimento = Money::FromCents(125);
    // Written as 01: the code is zero-filled on the left, and the second instruction, left empty,
    // becomes 00.
    t.Instrucao1 = "1";
    // The lines are joined with a blank into one 60-column field. The address, in contrast, is
    // joined without any separator, hence RUA B20CENTROCANOASRS.
    t.Mensagem = {"Linha um", "Linha dois"};
    const std::string expected =
        // 1-70
        std::string("1AAA") + S(12) + "A" + "A" + "A" + S(28) + "092000016" + S(6) + "20261215" +
        // 71-108: account, its digit, "000", fine flag and fine, discount, emission, "N", blanks
        R0("12345", 7) + "6" + "000" + "2" + "0200" + R0("500", 10) + "2" + "N" + S(6) + " " + "0" +
        S(2) +
        // 109-400
        "01" + L("NF-1", 10) + "150127" + R0("10000", 13) + "00000000" + "DM" + "N" + "151226" +
        "0100" + R0("10", 13) + "100127" + R0("500", 13) + Z(13) + R0("125", 13) + "02" +
        "11444777000161" + L("MERCADO SUL LTDA", 40) + L("RUA B20CENTROCANOASRS", 40) + S(12) +
        "92000000" + L("LINHA UM LINHA DOIS", 60) + "000002";
    EXPECT_EQ(rules().RemittanceDetail400(t), expected);
}

// The steps build on one another: what was set on the title earlier stays in force for the later
// expectations.
TEST_F(Sicredi, Cnab400InstructionCodes) {
    TWexoTitulo& t = AddTitle("09200001");
    EXPECT_EQ(InstructionsOf(t), "0000");
    // The blank in front is dropped and the code zero-filled to 05.
    t.Instrucao1 = " 5";
    t.Instrucao2 = "12";
    EXPECT_EQ(InstructionsOf(t), "0512");
    // For this kind the record shows 9999 whatever instructions the title holds.
    t.OcorrenciaOriginal.Kind = 15;
    EXPECT_EQ(InstructionsOf(t), "9999");
    // Five days after the due date. A valid protest date wins over both the stored codes and the
    // 9999, giving 06 and the days.
    t.DataProtesto = Date::FromYmd(2027, 1, 20);
    EXPECT_EQ(InstructionsOf(t), "0605");
    t.DataProtesto = Date::FromYmd(2027, 5, 15);  // 120 days keep their first two digits
    EXPECT_EQ(InstructionsOf(t), "0612");
    // The date is ignored, so the 9999 of kind 15, still set, comes back.
    t.DataProtesto = Date::FromYmd(2027, 1, 10);  // before the due date: no protest
    EXPECT_EQ(InstructionsOf(t), "9999");
}

TEST_F(Sicredi, Cnab400FieldRules) {
    TWexoTitulo& t = AddTitle("09200001");
    // Builds a new record at each use, after whatever was last changed on the title.
    auto detail = [&] { return rules().RemittanceDetail400(t); };
    EXPECT_EQ(Field(detail(), 48, 56), "092000016");
    EXPECT_EQ(Field(detail(), 82, 86), "00000") << "no fine";
    EXPECT_EQ(Field(detail(), 174, 179), "000000") << "no discount date";
    // One day before the first date accepted: the field has a two-digit year, and dates earlier
    // than 2000 are written as zeros.
    t.DataDesconto = Date::FromYmd(1999, 12, 31);
    EXPECT_EQ(Field(detail(), 174, 179), "000000");
    t.DataDesconto = Date::FromYmd(2000, 1, 1);
    EXPECT_EQ(Field(detail(), 174, 179), "010100");
    t.OcorrenciaOriginal.Kind = 14;
    EXPECT_EQ(Field(detail(), 109, 110), "01") << "Sicredi has no code for kind 14";
    t.OcorrenciaOriginal.Kind = 10;
    EXPECT_EQ(Field(detail(), 109, 110), "18");
    t.Sacado.Pessoa = TWexoPessoa::pOutras;
    EXPECT_EQ(Field(detail(), 219, 220), "99");
    // Changes column 97 from the 2 seen in the full detail to 1.
    engine.Cedente.ResponEmissao = TWexoResponEmissao::tbBancoEmite;
    EXPECT_EQ(Field(detail(), 97, 97), "1");
    // The first text holds a line break and the second is longer than the room left for it.
    t.Mensagem = {"uma linha\r\ncom quebra", std::string(70, 'x')};
    const std::string long_message = detail();
    ASSERT_EQ(long_message.size(), 400u);
    // A line break inside the field would split the record in two when the file is read.
    EXPECT_EQ(long_message.find_first_of("\r\n"), std::string::npos);
    // The break becomes a single blank. The first text takes 20 columns and the joining blank one,
    // which leaves 39 of the 70 x's.
    EXPECT_EQ(Field(long_message, 335, 394), "UMA LINHA COM QUEBRA " + std::string(39, 'X'));
    EXPECT_EQ(Field(long_message, 395, 400), "000002");
}

TEST_F(Sicredi, Cnab400RefusesValuesThatWouldReachTheBankAltered) {
    TWexoTitulo& t = AddTitle("09200001");
    // The largest fine the field can show: a 2 and then 9999 in four columns. At 100 the digits
    // would be 10000, one too many.
    t.PercentualMulta = 99.99;
    EXPECT_EQ(Field(rules().RemittanceDetail400(t), 82, 86), "29999");
    t.PercentualMulta = 100;
    EXPECT_THROW(rules().RemittanceDetail400(t), Error);
    t.PercentualMulta = -1;
    EXPECT_THROW(rules().RemittanceDetail400(t), Error);
    t.PercentualMulta = 0;
    // Refused already by the setter, before any record is built.
    EXPECT_THROW(t.SetNossoNumero("09A00001"), Error);
}

TEST_F(Sicredi, Cnab400File) {
    AddTitle("09200001");
    AddTitle("09200002");
    // Folder and name have to be set before the remittance is generated, since that call writes
    // the file and returns its path.
    engine.SetDirArqRemessa(folder.string() + "/");
    engine.SetNomeArqRemessa("s.rem");
    const std::vector<std::string> lines = Records(ReadFile(engine.GenerateRemittance(12)));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 400u);
    EXPECT_EQ(Field(lines[0], 111, 117), "0000012");
    EXPECT_EQ(Field(lines[0], 391, 400), "2.00000001");
    EXPECT_EQ(Field(lines[1], 395, 400), "000002");
    EXPECT_EQ(Field(lines[2], 395, 400), "000003");
    // Blanks between the type and the record number: this trailer carries neither a total nor a
    // count of its own.
    EXPECT_EQ(lines[3], std::string("9") + S(393) + "000004");
}

TEST_F(Sicredi, Cnab240IsNotImplemented) {
    // The title is complete, so what stops the run is the layout.
    AddTitle("09200001");
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    engine.SetDirArqRemessa(folder.string() + "/");
    try {
        engine.GenerateRemittance(1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 240 colunas não implementada para o banco "
                     "Sicredi.");
    }
}

}  // namespace
}  // namespace wexo
