/*
 * Checks the rules for bank 756: identity values, the nosso número's check digit, the barcode, the
 * printed fields and the CNAB 400 records. The constructor fills the beneficiary, a helper adds a
 * title, and a test then changes a field and asks the rule object or the engine for the text
 * again, so later steps in a test build on the values earlier ones left. Expected records are put
 * together piece by piece in record order, and slices are read by positions counted from 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "banks/bancoob.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using namespace wexo::test;

class Bancoob : public BankFixture<TWexoBancoob> {
  protected:
    // The base constructor receives the bank first, so the setters in this body already run under
    // Bancoob's rules. Some setters fill or refuse a value by the width of the bank selected at
    // that moment.
    Bancoob() : BankFixture(TWexoTipoCobranca::cobBancoob) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Loja Exemplo Ltda";
        c.CodigoCedente = "123456";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("4321");
        c.AgenciaDigito = "0";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.Modalidade = "01";
    }

    // Carries the barcode's inputs. The fixed date gives factor 4598 and the fixed value
    // 0000010000, so positions 6 to 19 stay the same and differences come from the agency, code,
    // modalidade and nosso número. The title stays in the engine's list, which grows with each
    // call.
    TWexoTitulo& BarcodeTitle(const char* nosso_numero) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(nosso_numero);
        t.SetCarteira("1");
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        return t;
    }

    TWexoTitulo& SampleTitle() {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero("1");
        t.SetCarteira("1");
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.NumeroDocumento = "4711/1";
        t.ValorDocumento = Money::FromCents(10000);
        t.Mensagem = {"Pagar ate o vencimento", "nao receber apos 30 dias"};
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.NomeSacado = "Maria Souza";
        s.CNPJCPF = "111.444.777-35";
        s.Logradouro = "Rua A";
        s.Numero = "10";
        s.Bairro = "Centro";
        s.CEP = "12210000";
        s.Cidade = "Santos";
        s.UF = "SP";
        return t;
    }

    std::string Detail(TWexoTitulo& t) { return rules().RemittanceDetail400(t); }
};

TEST_F(Bancoob, Identity) {
    EXPECT_EQ(engine.Banco.Numero(), 756);
    EXPECT_EQ(engine.Banco.Digito(), 0);
    EXPECT_EQ(engine.Banco.Nome(), "BANCO COOPERATIVO DO BRASIL S.A.");
    EXPECT_EQ(engine.Banco.TamanhoMaximoNossoNum(), 7);
    TWexoTitulo& t = engine.AddTitle();
    // The setter keeps the first character of a wallet that is too long, whereas the nosso número
    // below is refused, since cutting it would name another title.
    t.SetCarteira("23");
    EXPECT_EQ(t.Carteira(), "2");
    EXPECT_EQ(ErrorOf([&] { t.SetNossoNumero("12345678"); }),
              "Tamanho Máximo do Nosso Número é: 7");
}

struct FieldsCase {
    const char* agency;
    const char* code;
    const char* modalidade;
    const char* nosso_numero;
    const char* check_digit;
    const char* barcode;  // empty: not worked out
};

// Due 2010-05-10 (factor 4598), R$ 100,00.
TEST_F(Bancoob, BoletoFieldsOfTheWorkedExamples) {
    // The weights 3, 1, 9, 7 repeat over the agency (4 digits), the code (10) and the nosso número
    // (7). In the first row the agency adds 12 + 3 + 18 + 7 = 40, the code 81 and the final 1 adds
    // 3, which makes 124. Remainders 0 and 1 would give 11 and 10, which are not single digits, so
    // both become 0.
    const FieldsCase cases[] = {
        // 4321 0000123456 0000001: weighted sum 124, 124 mod 11 = 3, 11 - 3 = 8.
        {"4321", "123456", "01", "1", "8", "75692459800000100001432101012345600000018001"},
        // Sum 273, remainder 9.
        {"3069", "82295", "02", "12345", "2", "75695459800000100001306902008229500123452001"},
        // Sum 14, remainder 3.
        {"0001", "1", "01", "2", "8", ""},
        // Sum 0: remainder 0 gives "0".
        {"", "", "01", "0", "0", ""},
        // 4 * 3 = 12: remainder 1 gives "0".
        {"", "", "01", "4", "0", ""},
        {"", "", "01", "3", "2", ""},
    };
    for (const auto& c : cases) {
        engine.Cedente.SetAgencia(c.agency);
        engine.Cedente.CodigoCedente = c.code;
        engine.Cedente.Modalidade = c.modalidade;
        TWexoTitulo& t = BarcodeTitle(c.nosso_numero);
        const std::string where = std::string(c.agency) + "/" + c.code + "/" + c.nosso_numero;
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.check_digit) << where;
        EXPECT_EQ(rules().FormatNossoNumero(t), t.NossoNumero() + "-" + c.check_digit) << where;
        // Agency and code are printed as stored, without filling: the rows with both empty print
        // just the slash.
        EXPECT_EQ(rules().FormatBeneficiaryCode(t), std::string(c.agency) + "/" + c.code) << where;
        if (*c.barcode) {
            EXPECT_EQ(rules().BuildBarcode(t), c.barcode) << where;
        }
    }
}

TEST_F(Bancoob, PrintedFieldsAndFreeField) {
    TWexoTitulo& t = BarcodeTitle("1");
    EXPECT_EQ(rules().FormatNossoNumero(t), "0000001-8");
    EXPECT_EQ(rules().FormatBeneficiaryCode(t), "4321/123456");
    // Carteira code "1", agency, modalidade, code (7), nosso número and digit, instalment.
    // 0001 0000000001 0000001: 1*7 + 1*1 + 1*3 = 11, a multiple of 11: digit "0".
    engine.Cedente.SetAgencia("1");
    // The code is filled to ten digits for the check digit but to seven in the free field, and the
    // empty modalidade goes out as 00 so that the free field keeps its 25 positions.
    engine.Cedente.CodigoCedente = "1";
    engine.Cedente.Modalidade = "";
    EXPECT_EQ(Field(rules().BuildBarcode(t), 20, 44),
              std::string("1") + "0001" + "00" + "0000001" + "0000001" + "0" + "001");
}

TEST_F(Bancoob, NonDigitsInTheCheckDigitNameTheirField) {
    TWexoTitulo& t = SampleTitle();
    engine.Cedente.SetAgencia("43A1");
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { rules().NossoNumeroCheckDigit(t); }, [&] { rules().BuildBarcode(t); },
             [&] { rules().FormatNossoNumero(t); }, [&] { Detail(t); }}) {
        EXPECT_NE(ErrorOf(operation).find("Agencia \"43A1\""), std::string::npos)
            << ErrorOf(operation);
    }
    engine.Cedente.SetAgencia("4321");
    engine.Cedente.CodigoCedente = "12-456";
    EXPECT_NE(ErrorOf([&] { rules().NossoNumeroCheckDigit(t); }).find("CodigoCedente"),
              std::string::npos);
    engine.Cedente.CodigoCedente = "123456";
    // A bad nosso número is refused by the setter, before a check digit is asked for.
    EXPECT_NE(ErrorOf([&] { t.SetNossoNumero("12A"); }).find("NossoNumero"), std::string::npos);
    // The check digit weighs 21 digits: a code longer than its ten is refused, not read past.
    engine.Cedente.CodigoCedente = "12345678901";
    EXPECT_EQ(
        ErrorOf([&] { rules().NossoNumeroCheckDigit(t); }),
        "Campo CodigoCedente \"12345678901\" não cabe no código de barras (10 dígitos numéricos)");
}

TEST_F(Bancoob, BarcodeRefusesWhatDoesNotFit) {
    TWexoTitulo& t = BarcodeTitle("1");
    // Eight digits pass the check digit's ten-digit limit but not the barcode's seven-digit slot,
    // so this refusal comes from the barcode itself.
    const std::pair<const char*, const char*> codes[] = {{"12345678", "CodigoCedente"}};
    for (const auto& [code, field] : codes) {
        engine.Cedente.CodigoCedente = code;
        EXPECT_NE(ErrorOf([&] { rules().BuildBarcode(t); }).find(field), std::string::npos);
    }
    engine.Cedente.CodigoCedente = "123456";
    for (const char* modalidade : {"123", "A1"}) {
        engine.Cedente.Modalidade = modalidade;
        EXPECT_NE(ErrorOf([&] { rules().BuildBarcode(t); }).find("Modalidade"), std::string::npos)
            << modalidade;
    }
    engine.Cedente.Modalidade = "01";
    t.SetCarteira("");
    EXPECT_EQ(ErrorOf([&] { rules().BuildBarcode(t); }), "Carteira Inválida.\r\n");
    EXPECT_EQ(ErrorOf([&] { Detail(t); }), "Carteira Inválida.\r\n");
}

TEST_F(Bancoob, Cnab400Records) {
    TWexoTitulo& t = SampleTitle();
    const std::string header = std::string("01REMESSA01") + "COBRANCA" + S(7) + "4321" + "0" +
                               S(3) + "123456" + S(6) + S(13) + "LOJA EXEMPLO LTDA" +
                               "756BANCOOBCED" + S(5) + "151226" + "0000007" + S(287) + "000001";
    EXPECT_EQ(rules().RemittanceHeader400(7), header);

    // The nosso número and its digit 8 share one field of twelve digits. The two message lines
    // joined by a blank are 47 characters long and are cut at 40, which drops "30 dias". The title
    // is the first in the list, so with the header before it the record is number 2.
    const std::string title =
        std::string("1") + "02" + "11222333000181" + "4321" + "0" + "000001234" + "000000" + S(25) +
        "000000000018" + "01" + "00" + S(7) + "000" + "0" + "00000" + "0" + "000000" + S(5) + "01" +
        "01" + L("4711/1", 10) + "150127" + R0("10000", 13) + "756" + "4321" + S(1) + "01" + "0" +
        "151226" + "00" + "01" + "000000" + "000000" + S(1) + "000000" + Z(13) + "9" + Z(12) +
        Z(13) + "01" + "00011144477735" + L("MARIA SOUZA", 40) + L("RUA A 10", 37) +
        L("CENTRO", 15) + L("12210000", 8) + L("SANTOS", 15) + "SP" + "PAGAR ATE O VENCIMENTO" +
        " " + "NAO RECEBER APOS " + "00" + S(1) + "000002";
    EXPECT_EQ(Detail(t), title);

    // Stands for a header and one detail already written; the trailer numbers itself as the next
    // line, 2 + 1 = 3.
    TRemittanceLines lines(2);
    EXPECT_EQ(rules().RemittanceTrailer400(lines), std::string("9") + S(393) + "000003");
}

// Agency and account numbers go as their digits; their check digits as stored, so that the
// letter "X" some banks use as a check digit reaches the bank; no line break reaches a record.
TEST_F(Bancoob, NumbersKeepTheirDigitsAndCheckDigitsGoAsStored) {
    TWexoTitulo& t = SampleTitle();
    std::string expected = Detail(t);
    std::string expected_header = rules().RemittanceHeader400(1);
    // The line break is dropped and leaves 01, the value the record already had, so the expected
    // text needs no patch for it.
    engine.Cedente.Modalidade = "0\n1";
    engine.Cedente.AgenciaDigito = "X";
    engine.Cedente.SetConta("12-3");
    engine.Cedente.ContaDigito = "X";
    // Offsets in replace count from 0: 21 is position 22, the agency's check digit, followed by
    // eight account digits and the account's check digit. The hyphen of 12-3 is dropped before the
    // zeros are filled in.
    expected.replace(21, 10, std::string("X") + "00000123X");
    EXPECT_EQ(Detail(t), expected);
    expected_header.replace(30, 1, "X");
    EXPECT_EQ(rules().RemittanceHeader400(1), expected_header);
}

TEST_F(Bancoob, HeaderAlignsToTheRight) {
    engine.Cedente.Nome = "abc";
    // The blanks around the code are trimmed before it is aligned in its nine positions. The empty
    // agency digit is written as one blank; left out, it would pull the later fields one position
    // forward.
    engine.Cedente.CodigoCedente = "  82295 ";
    engine.Cedente.SetAgencia("12");
    engine.Cedente.AgenciaDigito = "";
    const std::string h = rules().RemittanceHeader400(1);
    EXPECT_EQ(h.size(), 400u);
    EXPECT_EQ(Field(h, 27, 76), std::string("0012") + " " + S(4) + "82295" + S(6) + S(27) + "ABC");
}

TEST_F(Bancoob, KindCodesAndAcceptance) {
    TWexoTitulo& t = SampleTitle();
    // Codes are trimmed before the lookup. One outside the table goes out in upper case and filled
    // to two positions, so X keeps a blank behind it.
    const std::pair<const char*, const char*> kinds[] = {
        {"DM", "01"}, {"NP", "02"}, {" NP ", "02"}, {"NS", "03"}, {"CS", "04"},
        {"ND", "11"}, {"DS", "12"}, {"RC", "RC"},   {"rc", "RC"}, {"X", "X "}};
    for (const auto& [especie, code] : kinds) {
        t.EspecieDoc = especie;
        EXPECT_EQ(Field(Detail(t), 148, 149), code) << especie;
    }
    EXPECT_EQ(Field(Detail(t), 150, 150), "0");
    t.Aceite = TWexoAceite::acSim;
    EXPECT_EQ(Field(Detail(t), 150, 150), "1");
}

TEST_F(Bancoob, MovementCodesAndPersonKinds) {
    TWexoTitulo& t = SampleTitle();
    // The index is the occurrence kind. Kinds with no code of their own fall back to 01, the same
    // code as kind 0.
    const char* codes[] = {"01", "02", "01", "04", "05", "01", "01", "06", "09",
                           "01", "18", "19", "01", "01", "08", "31", "01", "01"};
    for (std::uint8_t kind = 0; kind < 18; ++kind) {
        t.OcorrenciaOriginal.Kind = kind;
        EXPECT_EQ(Field(Detail(t), 109, 110), codes[kind]) << int(kind);
    }
    const std::pair<TWexoPessoa, const char*> kinds[] = {
        {TWexoPessoa::pFisica, "01"}, {TWexoPessoa::pJuridica, "02"}, {TWexoPessoa::pOutras, "99"}};
    for (const auto& [kind, code] : kinds) {
        t.Sacado.Pessoa = kind;
        EXPECT_EQ(Field(Detail(t), 219, 220), code);
    }
    engine.Cedente.TipoInscricao = TWexoPessoa::pOutras;
    EXPECT_EQ(Field(Detail(t), 2, 3), "99");
}

TEST_F(Bancoob, UpperCasingLeavesAccentedLettersAlone) {
    TWexoTitulo& t = SampleTitle();
    t.Sacado.NomeSacado = "café";
    // The slice is five long for four letters because é takes two bytes in UTF-8.
    EXPECT_EQ(Field(Detail(t), 235, 239), "CAFé");
}

// The message lines share one field: joined with one blank, never a line break in a record.
TEST_F(Bancoob, MessageLinesBecomeOneField) {
    TWexoTitulo& t = SampleTitle();
    // The outer blanks are trimmed and the CR LF pair counts as one blank, not two.
    t.Mensagem = {" Linha um", "linha\r\ndois "};
    EXPECT_EQ(Field(Detail(t), 352, 391), L("LINHA UM LINHA DOIS", 40));
    t.Mensagem.clear();
    EXPECT_EQ(Field(Detail(t), 352, 391), S(40));
}

TEST_F(Bancoob, FileOfTwoTitlesWithTwoMessageLines) {
    SampleTitle();
    TWexoTitulo& second = SampleTitle();
    second.SetNossoNumero("2");
    second.Mensagem = {"primeira linha", "segunda linha"};
    engine.LayoutRemessa = TWexoLayoutRemessa::c400;
    const std::string text = ReadFile(engine.GenerateRemittance(1));
    const std::vector<std::string> records = SplitLines(text);
    ASSERT_EQ(records.size(), 4u);
    // Each record is 400 characters plus CR LF, the last one included.
    EXPECT_EQ(text.size(), 4u * 402u);
    const char* sequence[] = {"000001", "000002", "000003", "000004"};
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].size(), 400u);
        EXPECT_EQ(text.substr(k * 402 + 400, 2), "\r\n");
        EXPECT_EQ(Field(records[k], 395, 400), sequence[k]);
    }
    EXPECT_EQ(Field(records[2], 352, 391), L("PRIMEIRA LINHA SEGUNDA LINHA", 40));
}

TEST_F(Bancoob, Cnab240IsNotWritten) {
    SampleTitle();
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    // The bank's name already ends with a period and the message adds its own, hence the two at
    // the end.
    EXPECT_EQ(ErrorOf([&] { engine.GenerateRemittance(1); }),
              "Geracao do arquivo Remessa em 240 colunas não implementada para o banco BANCO "
              "COOPERATIVO DO BRASIL S.A..");
}

}  // namespace
}  // namespace wexo
