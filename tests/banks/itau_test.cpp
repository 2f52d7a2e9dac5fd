// Banco Itaú (341): DAC, barcode, printed fields, CNAB 400 (common and carteira forms) and
// CNAB 240 records written by hand from the bank's tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "banks/itau.hpp"
#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "support/bank_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo::test {
namespace {

class ItauTest : public BankFixture<TWexoBancoItau> {
  protected:
    // The base constructor chooses the bank before the setters run, because they fill to the
    // widths of the current bank: 57 becomes 0057 and the account stays at five digits. An account
    // set before the bank is held at ten digits.
    ItauTest() : BankFixture(TWexoTipoCobranca::cobItau) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Comercio Exemplo Ltda";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("57");
        c.AgenciaDigito = "1";
        c.SetConta("12345");
        c.ContaDigito = "6";
    }

    // Returns a reference to the title held by the engine, so a test can go on changing it. The
    // default due date and amount are the ones that appear in the barcode as 4598 and 0000010000.
    TWexoTitulo& AddTitle(const std::string& carteira, const std::string& nosso_numero) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nosso_numero);
        t.Vencimento = Date::FromYmd(2010, 5, 10);
        t.ValorDocumento = Money::FromCents(10000);
        return t;
    }

    // A title with every field of the details set to something distinguishable.
    TWexoTitulo& AddFullTitle(const std::string& carteira) {
        TWexoTitulo& t = AddTitle(carteira, "12345678");
        t.SeuNumero = "seu-1";
        t.NumeroDocumento = "4711/1";
        // The other dates lie around this one: interest one day later, discount five days before,
        // protest ten days after. The records carry the protest as that count of days, so moving
        // the due date alone changes it.
        t.Vencimento = Date::FromYmd(2027, 1, 15);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.ValorDocumento = Money::FromCents(125090);
        t.ValorMoraJuros = Money::FromCents(35);
        t.DataMoraJuros = Date::FromYmd(2027, 1, 16);
        t.ValorDesconto = Money::FromCents(500);
        t.DataDesconto = Date::FromYmd(2027, 1, 10);
        t.ValorAbatimento = Money::FromCents(250);
        t.DataProtesto = Date::FromYmd(2027, 1, 25);
        t.Instrucao1 = "1";
        t.Instrucao2 = "2";
        t.Mensagem = {"Primeira linha", "segunda"};
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pJuridica;
        // This name has 24 characters but 26 bytes in UTF-8. The expected records pad it with S(30
        // - 24), counting characters, and the CNAB 400 ones keep ã and ç in lower case because
        // only the plain letters become capitals.
        s.NomeSacado = "Mercado Irmãos Gonçalves";
        s.CNPJCPF = "11.444.777/0001-61";
        s.Logradouro = "Rua Sete";
        s.Numero = "88";
        s.Complemento = "sala 2";
        s.Bairro = "Centro";
        s.Cidade = "Curitiba";
        s.UF = "PR";
        s.CEP = "80060-070";
        return t;
    }
};

TEST_F(ItauTest, IdentityAndWidths) {
    EXPECT_EQ(engine.Banco.Numero(), 341);
    EXPECT_EQ(engine.Banco.Digito(), 7);
    EXPECT_EQ(engine.Banco.Nome(), "Banco Itau");
    EXPECT_EQ(engine.Cedente.Agencia(), "0057");
    // The setters fill with zeros to the bank's widths. Nine digits do not fit the eight of the
    // nosso numero, and the setter itself throws, before a record is built.
    TWexoTitulo& t = AddTitle("9", "1");
    EXPECT_EQ(t.Carteira(), "009");
    EXPECT_EQ(t.NossoNumero(), "00000001");
    EXPECT_THROW(t.SetNossoNumero("123456789"), Error);
}

// The DAC is a modulo 10 digit over agency, account, carteira and number, with weights 2 and 1
// alternating from the right and the digits of each product added. For 109/00000001 the number
// gives 2, the carteira 11, the account 21 and the agency 10: sum 44, so 50 - 44 = 6. For carteira
// 126 only 2 + 3 + 2 + 2 = 9 counts, so the digit is 1.
TEST_F(ItauTest, DacAndPrintedNossoNumero) {
    struct Case {
        const char* carteira;
        const char* nosso_numero;
        const char* dac;
        const char* printed;
    };
    // The printed text is cut from carteira and number joined together, three characters first.
    // With an empty carteira the cut falls inside the number, and the DAC is 9 because the sum is
    // 61.
    const Case cases[] = {
        {"109", "12345678", "0", "109/12345678-0"},  // weighted sum 80
        {"109", "00000001", "6", "109/00000001-6"},
        {"126", "00000001", "1", "126/00000001-1"},  // agency and account left out
        {"102", "12345678", "5", "102/12345678-5"},
        {"175", "00000001", "7", "175/00000001-7"},
        // Slices of a short carteira clamp: the marks move, nothing is lost.
        {"", "12345678", "9", "123/45678-9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carteira) + "/" + c.nosso_numero);
        TWexoTitulo& t = AddTitle(c.carteira, c.nosso_numero);
        EXPECT_EQ(rules().NossoNumeroCheckDigit(t), c.dac);
        EXPECT_EQ(engine.Banco.FormatNossoNumero(t), c.printed);
    }
}

TEST_F(ItauTest, BarcodeTypeableLineAndBeneficiaryCode) {
    TWexoTitulo& t = AddTitle("109", "12345678");
    const std::string barcode = engine.Banco.BuildBarcode(t);
    // After bank, currency, general digit, due date factor and amount comes a free field of 3 + 8
    // + 1 + 4 + 5 + 1 + 3 = 25 digits. The factor 4598 counts the days since 7 October 1997. The
    // general digit is modulo 11 over the other 43 digits with weights 2 to 9 from the right: the
    // sum is 726, the remainder 0, and the resulting 11 is written as 1.
    EXPECT_EQ(barcode, std::string("341") + "9" + "1" + "4598" + "0000010000" + "109" + "12345678" +
                           "0" + "0057" + "12345" + "6" + "000");
    // Each of the first three fields ends in its own modulo 10 digit. The first covers 341910912,
    // whose products add up to 37, hence the closing 3.
    EXPECT_EQ(engine.Banco.BuildTypeableLine(barcode),
              "34191.09123 34567.800056 71234.560002 1 45980000010000");
    EXPECT_EQ(engine.Banco.FormatBeneficiaryCode(t), "0057/12345-6");
}

// Each row spoils one piece and keeps the others valid, so the message can only be about that
// piece. A piece of the wrong length would shift the digits after it, so the call has to throw and
// not return a barcode.
TEST_F(ItauTest, PiecesThatDoNotFitRaiseAnErrorNamingTheField) {
    struct Case {
        const char* carteira;
        const char* agencia;
        const char* conta_digito;
        const char* field;
    };
    const Case cases[] = {
        {"", "0057", "6", "Carteira"},      // empty: would give a 41-digit barcode
        {"SR", "0057", "6", "Carteira"},    // a non-numeric carteira is stored as typed
        {"10A9", "0057", "6", "Carteira"},  // longer: would give a 45-character barcode
        {"109", "AB57", "6", "Agencia"},      {"109", "0057", "", "ContaDigito"},
        {"109", "0057", "61", "ContaDigito"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carteira) + " " + c.agencia + " " + c.conta_digito);
        // The issuer keeps its values from row to row, so both are set again each time. Otherwise
        // AB57 would still be the agency in the ContaDigito rows.
        engine.Cedente.SetAgencia(c.agencia);
        engine.Cedente.ContaDigito = c.conta_digito;
        TWexoTitulo& t = AddTitle(c.carteira, "1");
        try {
            const std::string barcode = engine.Banco.BuildBarcode(t);
            ADD_FAILURE() << "barcode built: " << barcode;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(ItauTest, AccountOfTheBaseWidthIsRefusedInTheBarcode) {
    TWexoBoleto other;
    other.Cedente.SetConta("12345");  // ten digits under the base rules
    // Choosing the bank after the account does not refit the ten digits already stored. With them
    // the barcode would have 49 digits instead of 44.
    other.Banco.SetTipoCobranca(TWexoTipoCobranca::cobItau);
    other.Cedente.SetAgencia("57");
    other.Cedente.ContaDigito = "6";
    TWexoTitulo& t = other.AddTitle();
    t.SetCarteira("109");
    try {
        other.Banco.BuildBarcode(t);
        FAIL() << "a ten-digit account went into the barcode";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Conta"), std::string::npos) << e.what();
    }
}

TEST_F(ItauTest, TypeableLineFirstLeavesDacAndBarcodeUnchanged) {
    TWexoTitulo& t = AddTitle("109", "00000001");
    // The reference values come from a second engine that has not built a typeable line. Its title
    // has the same issuer data, carteira, number, date and amount, so a later difference can only
    // come from the calls in between.
    TWexoBoleto fresh_engine;
    fresh_engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobItau);
    fresh_engine.Cedente.SetAgencia("57");
    fresh_engine.Cedente.SetConta("12345");
    fresh_engine.Cedente.ContaDigito = "6";
    TWexoTitulo& fresh_title = fresh_engine.AddTitle();
    fresh_title.SetCarteira("109");
    fresh_title.SetNossoNumero("1");
    fresh_title.Vencimento = t.Vencimento;
    fresh_title.ValorDocumento = t.ValorDocumento;
    const std::string dac = fresh_engine.Banco.BankRules().NossoNumeroCheckDigit(fresh_title);
    const std::string barcode = fresh_engine.Banco.BuildBarcode(fresh_title);
    ASSERT_EQ(dac, "6");

    const std::string other_barcode = "23799459800000100001234090000000000100123450";
    // The line is built again before each of the three checks, so that each result follows
    // directly on it and none can profit from the check before.
    rules().BuildTypeableLine(other_barcode);
    EXPECT_EQ(rules().NossoNumeroCheckDigit(t), dac);
    rules().BuildTypeableLine(other_barcode);
    EXPECT_EQ(rules().BuildBarcode(t), barcode);
    rules().BuildTypeableLine(other_barcode);
    EXPECT_EQ(engine.Banco.FormatNossoNumero(t), "109/00000001-6");
}

// ---- CNAB 400 ----

TEST_F(ItauTest, Cnab400Header) {
    // The argument 7 has no place in this record; the closing 000001 is the record's own number.
    // The date is expected as a literal, so the test needs the file date held at 15 December 2026.
    const std::string expected = std::string("01REMESSA01") + L("COBRANCA", 15) + "0057" + "00" +
                                 "12345" + "6" + S(8) + L("COMERCIO EXEMPLO LTDA", 30) + "341" +
                                 L("BANCO ITAU SA", 15) + "151226" + S(294) + "000001";
    EXPECT_EQ(engine.Banco.RemittanceHeader400(7), expected);
}

TEST_F(ItauTest, Cnab400CommonDetail) {
    TWexoTitulo& t = AddFullTitle("109");
    engine.Banco.RemittanceHeader400(1);
    // Later tests rely on positions in this record: occurrence at 109-110, kind of document at
    // 148-149, interest date at 386-391 and protest days at 392-393. Amounts are in cents, so
    // 1250.90 is 125090 filled with zeros to 13 digits. The number is 000002 because the header
    // was built first.
    const std::string expected =
        std::string("1") + "02" + "11222333000181" + "0057" + "00" + "12345" + "6" + S(4) + "0000" +
        L("SEU-1", 25) + "12345678" + Z(13) + "109" + S(21) + "I" + "01" + L("4711/1", 10) +
        "150127" + R0("125090", 13) + "341" + "00000" + "01" + "N" + "151226" + "01" + "02" +
        R0("35", 13) + "100127" + R0("500", 13) + Z(13) + R0("250", 13) + "02" + "11444777000161" +
        "MERCADO IRMãOS GONçALVES" + S(30 - 24) + S(10) + L("RUA SETE 88 SALA 2", 40) +
        L("CENTRO", 12) + "80060070" + L("CURITIBA", 15) + "PR" + S(30) + S(4) + "160127" + "10" +
        " " + "000002";
    EXPECT_EQ(engine.Banco.RemittanceDetail400(t), expected);
}

TEST_F(ItauTest, Cnab400CarteiraDetailWithMessage) {
    TWexoTitulo& t = AddFullTitle("102");
    engine.Banco.RemittanceHeader400(1);
    // This form writes the DAC after the number; the sum for 102/12345678 is 75, so it is 5.
    // Interest, discount, abatement and protest are set on the title but have no place here, while
    // the common form carries them.
    const std::string first =
        std::string("61") + "0057" + "00" + "12345" + "6" + "102" + "12345678" + "5" + "0" +
        L("R$", 4) + R0("125090", 13) + L("SEU-1", 10) + "150127" + "01" + "N" + "151226" + "02" +
        R0("11444777000161", 15) + "MERCADO IRMãOS GONçALVES" + S(30 - 24) + S(9) +
        L("RUA SETE 88 SALA 2", 40) + L("CENTRO", 12) + "80060070" + L("CURITIBA", 15) + "PR" +
        S(30) + S(4) + L("PAGAR PREFERENCIALMENTE NAS AGENCIAS DO BANCO ITAU", 55) + S(55) + "01" +
        Z(15) + S(31) + "000002";
    // Five lines of 69 characters fit, and 2 + 345 + 47 + 6 make 400; lines not given are blanks.
    // The record has its own number and comes back in the same string as the first, with a line
    // break between them but none at the end.
    const std::string message = std::string("6") + "2" + L("PRIMEIRA LINHA", 69) +
                                L("SEGUNDA", 69) + S(69) + S(69) + S(69) + S(47) + "000003";
    EXPECT_EQ(engine.Banco.RemittanceDetail400(t), first + "\r\n" + message);
}

TEST_F(ItauTest, Cnab400MessageRecordKeepsFiveLines) {
    TWexoTitulo& t = AddTitle("196", "1");
    // Lines six and seven are dropped without an error, and the fifth is cut from 75 characters to
    // 69.
    t.Mensagem = {"l1", "l2", "l3", "l4", std::string(75, 'x'), "l6", "l7"};
    engine.Banco.RemittanceHeader400(1);
    const std::vector<std::string> records = SplitLines(engine.Banco.RemittanceDetail400(t));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], std::string("62") + L("L1", 69) + L("L2", 69) + L("L3", 69) +
                              L("L4", 69) + std::string(69, 'X') + S(47) + "000003");

    // Without message lines no 62 record is written, not even a blank one.
    t.Mensagem.clear();
    const std::string alone = engine.Banco.RemittanceDetail400(t);
    EXPECT_EQ(alone.size(), 400u);
    EXPECT_EQ(Field(alone, 1, 2), "61");
}

TEST_F(ItauTest, Cnab400Trailer) {
    // Header and detail are built first because they take 000001 and 000002. The list also has one
    // entry for each, so the trailer is 000003.
    engine.Banco.RemittanceHeader400(1);
    engine.Banco.RemittanceDetail400(AddTitle("109", "1"));
    TRemittanceLines lines = {"header", "detail"};
    EXPECT_EQ(engine.Banco.RemittanceTrailer400(lines), "9" + S(393) + "000003");
}

TEST_F(ItauTest, Cnab400FormAndCodes) {
    // The carteira is trimmed before it chooses the form.
    const std::pair<const char*, const char*> forms[] = {
        {"102", "61"}, {"103", "61"}, {"107", "61"},  {"172", "61"},   {"173", "61"},
        {"196", "61"}, {"109", "1"},  {" 109 ", "1"}, {" 102 ", "61"}, {"175", "1"}};
    // A common detail starts with 1 and the carteira form with 61, so the first characters tell
    // them apart. The width is checked as well, because blanks around the carteira must not widen
    // the record.
    for (const auto& [carteira, type] : forms) {
        TWexoTitulo& t = AddTitle("109", "1");
        t.SetCarteira(carteira);
        const std::string record = engine.Banco.RemittanceDetail400(t);
        EXPECT_EQ(record.substr(0, std::string(type).size()), type) << "[" << carteira << "]";
        EXPECT_EQ(SplitLines(record).front().size(), 400u) << "[" << carteira << "]";
    }
    // Kind 33 gives 01, the same as kind 0. CNAB 240 has a table of its own: kind 8 gives 09 here
    // and 01 there.
    const std::pair<std::uint8_t, const char*> occurrences[] = {
        {0, "01"},  {1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},  {8, "09"},
        {9, "18"},  {17, "08"}, {24, "07"}, {25, "10"}, {26, "11"}, {27, "34"},
        {28, "35"}, {29, "37"}, {30, "38"}, {31, "47"}, {32, "31"}, {33, "01"}};
    for (const auto& [kind, code] : occurrences) {
        TWexoTitulo& t = AddTitle("109", "1");
        t.OcorrenciaOriginal.Kind = kind;
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 109, 110), code) << int(kind);
    }
    // The kind is trimmed but compared with its case, so dm gives 00 like the unknown XX. Both
    // record forms use these codes, at 148-149 and at 61-62.
    const std::pair<const char*, const char*> kinds[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"},  {"CT", "06"},
        {"CS", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"},  {"EC", "16"},
        {"PS", "17"}, {"DV", "99"}, {"XX", "00"}, {"dm", "00"}, {" DM ", "01"}};
    for (const auto& [especie, code] : kinds) {
        TWexoTitulo& t = AddTitle("109", "1");
        t.EspecieDoc = especie;
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 148, 149), code) << especie;
        t.SetCarteira("102");
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 61, 62), code) << especie;
    }
}

// The interest date is written only when amount and date are both present: 35 cents with 11 May
// 2010 give 110510. Protest days are the protest date less the due date, and a negative count
// becomes 00.
TEST_F(ItauTest, Cnab400DatesThatGoWithAnAmount) {
    struct Case {
        std::int64_t mora_cents;
        Date mora_date;
        int protest_days;
        const char* mora_field;
        const char* protest_field;
    };
    const Date due = Date::FromYmd(2010, 5, 10);
    const Case cases[] = {
        {0, due.AddDays(1), 3, "000000", "03"},
        {35, Date(), 0, "000000", "00"},
        {35, due.AddDays(1), -2, "110510", "00"},  // protest before the due date: none
        {35, due.AddDays(1), 0, "110510", "00"},   // protest on the due date: none
    };
    for (const auto& c : cases) {
        TWexoTitulo& t = AddTitle("109", "1");
        t.ValorMoraJuros = Money::FromCents(c.mora_cents);
        t.DataMoraJuros = c.mora_date;
        if (c.protest_days != 0) t.DataProtesto = due.AddDays(c.protest_days);
        const std::string record = engine.Banco.RemittanceDetail400(t);
        EXPECT_EQ(Field(record, 386, 391), c.mora_field);
        EXPECT_EQ(Field(record, 392, 393), c.protest_field);
    }
    TWexoTitulo& t = AddTitle("109", "1");
    t.DataDesconto = due;  // no discount amount: no discount date
    EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 174, 179), "000000");
    // The issuer's type is read when the detail is built, so the change shows in the next record.
    // For pOutras the code is 99 here, but in CNAB 240 it is 3 for the issuer and 9 for the payer.
    engine.Cedente.TipoInscricao = TWexoPessoa::pOutras;
    EXPECT_EQ(Field(engine.Banco.RemittanceDetail400(t), 2, 3), "99");
}

// Titles of both forms in one file: the records are numbered 1, 2, 3 ... without gaps or
// repeats, and the trailer carries the last number.
TEST_F(ItauTest, MixedCnab400FileIsNumberedWithoutGaps) {
    // A title with a message in the longer form takes two numbers, so the place in the list is not
    // enough to number the records. The second title would be record 3 by its place, but the 62
    // before it has that number, so it must be 000004. The total is 1 + 2 + 1 + 1 + 2 + 1 = 8.
    AddFullTitle("102");                   // "61" + "62"
    AddFullTitle("109");                   // "1"
    AddFullTitle("107").Mensagem.clear();  // "61" alone
    AddFullTitle("196");                   // "61" + "62"
    engine.SetNomeArqRemessa("itau.rem");
    const std::string file = ReadFile(engine.GenerateRemittance(1));
    ASSERT_EQ(file.substr(file.size() - 2), "\r\n");
    const std::vector<std::string> records = Records(file);
    const std::vector<std::string> types = {"01", "61", "62", "1", "61", "61", "62", "9"};
    ASSERT_EQ(records.size(), types.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Here size counts bytes. The payer's name has two letters of two bytes each in UTF-8,
        // which would make 402, so 400 holds only if the records read back have one byte per
        // character.
        EXPECT_EQ(records[i].size(), 400u) << i;
        EXPECT_EQ(records[i].substr(0, types[i].size()), types[i]) << i;
        EXPECT_EQ(Field(records[i], 395, 400), ZeroPadInt(6, static_cast<std::int64_t>(i) + 1))
            << i;
    }
}

TEST_F(ItauTest, UniformCnab400FilesAreNumberedByTitlePosition) {
    struct Case {
        const char* carteira;
        bool messages;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"109", true, {"000001", "000002", "000003", "000004"}},
        {"102", true, {"000001", "000002", "000003", "000004", "000005", "000006"}},
        {"102", false, {"000001", "000002", "000003", "000004"}},
    };
    for (const auto& c : cases) {
        // Titles stay in the engine after a file is written; without this the second case would
        // hold four instead of two.
        engine.ListadeBoletos.Clear();
        for (int i = 0; i < 2; ++i) {
            TWexoTitulo& t = AddFullTitle(c.carteira);
            if (!c.messages) t.Mensagem.clear();
        }
        // Both 102 cases use the same file name. The second expects four records, so writing must
        // replace the earlier six and not add to them.
        engine.SetNomeArqRemessa(std::string("itau-") + c.carteira + ".rem");
        const std::vector<std::string> records = Records(ReadFile(engine.GenerateRemittance(1)));
        ASSERT_EQ(records.size(), c.numbers.size()) << c.carteira;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(Field(records[i], 395, 400), c.numbers[i]) << c.carteira << " " << i;
        }
    }
}

// ---- CNAB 240 ----

TEST_F(ItauTest, Cnab240HeaderPair) {
    // One call returns the header of the file and that of the lot, joined by a line break. The
    // issuer's name keeps its case, unlike in CNAB 400, and the CNPJ takes 14 digits in the first
    // record but 15 in the second. The time 140730 is a literal too, so the clock must be held as
    // well as the date.
    const std::string file = std::string("341") + "0000" + "0" + S(9) + "2" + "11222333000181" +
                             S(20) + "0" + "0057" + " " + "0000000" + "12345" + " " + "6" +
                             L("Comercio Exemplo Ltda", 30) + L("BANCO ITAU SA", 30) + S(10) + "1" +
                             "15122026" + "140730" + "000000" + "040" + "00000" + S(54) + "000" +
                             S(12);
    const std::string lot = std::string("341") + "0001" + "1" + "R" + "01" + "00" + "030" + " " +
                            "2" + "011222333000181" + S(20) + "0" + "0057" + " " + "0000000" +
                            "12345" + " " + "6" + L("Comercio Exemplo Ltda", 30) + S(80) +
                            "00000000" + "15122026" + "00000000" + S(33);
    EXPECT_EQ(engine.Banco.RemittanceHeader240(9), file + "\r\n" + lot);
}

TEST_F(ItauTest, Cnab240SegmentsPAndQ) {
    TWexoTitulo& t = AddFullTitle("109");
    // Numbers within the lot count segments, not titles, so one title uses 00001 for P and 00002
    // for Q. The kind goes in as DM and not as the CNAB 400 code 01.
    const std::string p =
        std::string("341") + "0001" + "3" + "00001" + "P" + " " + "01" + "0" + "0057" + " " +
        "0000000" + "12345" + " " + "6" + "109" + "12345678" + "0" + S(8) + "00000" +
        L("4711/1", 10) + S(5) + "15012027" + R0("125090", 15) + "00000" + " " + "DM" + "N" +
        "15122026" + "0" + "16012027" + R0("35", 15) + "0" + "10012027" + R0("500", 15) + Z(15) +
        R0("250", 15) + L("seu-1", 25) + "1" + "10" + "0" + "00" + "0000000000000 ";
    const std::string q = std::string("341") + "0001" + "3" + "00002" + "Q" + " " + "01" + "2" +
                          "011444777000161" + "Mercado Irmãos Gonçalves" + S(30 - 24) + S(10) +
                          L("Rua Sete 88 sala 2", 40) + L("Centro", 15) + "80060070" +
                          L("Curitiba", 15) + "PR" + "0" + Z(15) + S(30) + S(10) + "000" + S(28);
    EXPECT_EQ(engine.Banco.RemittanceDetail240(t), p + "\r\n" + q);
}

TEST_F(ItauTest, Cnab240Fields) {
    const std::pair<std::uint8_t, const char*> movements[] = {
        {0, "01"}, {1, "02"}, {3, "04"}, {4, "05"}, {7, "06"}, {8, "01"}, {9, "18"}, {11, "10"}};
    for (const auto& [kind, code] : movements) {
        TWexoTitulo& t = AddTitle("109", "1");
        t.OcorrenciaOriginal.Kind = kind;
        EXPECT_EQ(Field(engine.Banco.RemittanceDetail240(t), 16, 17), code) << int(kind);
    }
    TWexoTitulo& t = AddTitle("109", "1");
    t.DataProtesto = t.Vencimento.AddDays(5);
    t.Sacado.Pessoa = TWexoPessoa::pOutras;
    std::vector<std::string> records = SplitLines(engine.Banco.RemittanceDetail240(t));
    // Position 221 holds the protest code and 222-223 the days: 1 and 05 here, 3 and 00 when there
    // is no protest date.
    EXPECT_EQ(Field(records[0], 221, 223), "105");
    EXPECT_EQ(Field(records[1], 18, 18), "9");
    t.DataProtesto = Date();
    t.ValorMoraJuros = Money::FromCents(10);  // an amount without a date: zeros for the date
    records = SplitLines(engine.Banco.RemittanceDetail240(t));
    EXPECT_EQ(Field(records[0], 221, 223), "300");
    EXPECT_EQ(Field(records[0], 119, 141), Z(8) + R0("10", 15));

    engine.Cedente.TipoInscricao = TWexoPessoa::pOutras;
    records = SplitLines(engine.Banco.RemittanceHeader240(1));
    EXPECT_EQ(Field(records[0], 18, 18), "3");
    EXPECT_EQ(Field(records[1], 18, 18), "3");
}

TEST_F(ItauTest, StrayUtf8BytesKeepEveryRecordWide) {
    // An account digit ending in half a character and a carteira starting with the other half
    // sit side by side in segment P.
    engine.Cedente.ContaDigito = "\xC3";
    // C3 followed by A9 is the UTF-8 form of é. Copied as they are, the two bytes would count as
    // one character where the fields meet, and segment P would come to 239.
    TWexoTitulo& t = AddTitle("\xA9\xA9\xA9", "1");
    for (const std::string& r : SplitLines(engine.Banco.RemittanceDetail240(t))) {
        EXPECT_EQ(CharCount(r), 240u);
    }
    for (const std::string& r : SplitLines(engine.Banco.RemittanceDetail400(t))) {
        EXPECT_EQ(CharCount(r), 400u);
    }
}

TEST_F(ItauTest, Cnab240TrailerPair) {
    // Each entry stands for a pair of records: the two headers, or P and Q of one title. The lot
    // therefore counts twice the entries, 4, made up of its header, P, Q and its trailer, and the
    // file counts two more.
    TRemittanceLines lines = {"header", "title"};
    const std::string lot = std::string("341") + "0001" + "5" + S(9) + "000004" + "000000" + Z(17) +
                            "000000" + Z(17) + Z(46) + S(8) + S(117);
    const std::string file =
        std::string("341") + "9999" + "9" + S(9) + "000001" + "000006" + "000000" + S(205);
    EXPECT_EQ(engine.Banco.RemittanceTrailer240(lines), lot + "\r\n" + file);
}

TEST_F(ItauTest, Cnab240File) {
    for (int i = 0; i < 3; ++i)
        AddFullTitle("109");
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    engine.SetNomeArqRemessa("itau240.rem");
    const std::string file = ReadFile(engine.GenerateRemittance(1));
    ASSERT_EQ(file.substr(file.size() - 2), "\r\n");
    const std::vector<std::string> records = Records(file);
    // Two headers, three titles of two segments and two trailers make 10. The segments start at
    // index 2, so index 5 holds 00004Q.
    ASSERT_EQ(records.size(), 10u);
    for (const std::string& r : records)
        EXPECT_EQ(r.size(), 240u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Field(records[2 + i], 9, 14), ZeroPadInt(5, i + 1) + (i % 2 ? "Q" : "P"));
    }
    EXPECT_EQ(Field(records[8], 18, 23), "000008");
    EXPECT_EQ(Field(records[9], 24, 29), "000010");
}

}  // namespace
}  // namespace wexo::test
