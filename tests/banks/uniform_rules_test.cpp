// Rules that hold in every bank and every layout it writes, run over all of them so that no
// bank drifts from the others: what a text carries, how a negative amount is refused, a CEP,
// instruction codes in numeric fields, barcode pieces that do not fit, agency and account
// numbers, fine percentages.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/banco_class.hpp"
#include "support/engine_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using test::Field;

struct LayoutCase {
    TWexoTipoCobranca tipo;
    TWexoLayoutRemessa layout;
    const char* carteira;
    // Bank-specific settings a sample title needs (may be empty).
    std::function<void(TWexoCedente&)> adjust;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << TipoCobrancaName(c.tipo) << (c.layout == TWexoLayoutRemessa::c240 ? "_240" : "_400");
}

constexpr auto k240 = TWexoLayoutRemessa::c240;
constexpr auto k400 = TWexoLayoutRemessa::c400;

// Every layout of every bank.
const LayoutCase kLayouts[] = {
    {TWexoTipoCobranca::cobBancoDoBrasil, k240, "18", nullptr},
    {TWexoTipoCobranca::cobBancoDoBrasil, k400, "18", nullptr},
    {TWexoTipoCobranca::cobCaixaEconomica, k240, "RG",
     [](TWexoCedente& c) { c.CodigoCedente = "123456"; }},
    {TWexoTipoCobranca::cobCaixaSicob, k240, "",
     [](TWexoCedente& c) { c.CodigoCedente = "87000012345"; }},
    {TWexoTipoCobranca::cobBancoob, k400, "1", nullptr},
    {TWexoTipoCobranca::cobBradesco, k400, "09", nullptr},
    {TWexoTipoCobranca::cobItau, k240, "109", nullptr},
    {TWexoTipoCobranca::cobItau, k400, "109", nullptr},
    {TWexoTipoCobranca::cobSicred, k400, "1", [](TWexoCedente& c) { c.AgenciaDigito = "02"; }},
    {TWexoTipoCobranca::cobBanrisul, k240, "1", nullptr},
    {TWexoTipoCobranca::cobBanrisul, k400, "1", nullptr},
    {TWexoTipoCobranca::cobBancoMercantil, k400, "9", nullptr},
    {TWexoTipoCobranca::cobHSBC, k400, "00", nullptr},
    {TWexoTipoCobranca::cobSantander, k400, "102", nullptr},
};

// An engine writing one layout of one bank, with a sample beneficiary and title.
class BankLayout : public test::EngineFixture {
  protected:
    void Use(const LayoutCase& layout) {
        layout_ = layout;
        engine.Banco.SetTipoCobranca(layout.tipo);
        engine.LayoutRemessa = layout.layout;
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Empresa Uniforme Ltda";
        c.CodigoCedente = "1234567";
        c.CodigoTransmissao = "12345678901234567890";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.Modalidade = "1";
        c.Convenio = "1234567";
        if (layout.adjust) layout.adjust(c);
    }

    TWexoTitulo& SampleTitle() {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero("123");
        t.SetCarteira(layout_.carteira);
        t.Vencimento = Date::FromYmd(2027, 3, 10);
        t.DataDocumento = Date::FromYmd(2026, 12, 15);
        t.NumeroDocumento = "4711";
        t.SeuNumero = "SN1";
        t.ValorDocumento = Money::FromCents(123456);
        t.Mensagem = {"Primeira linha"};
        TWexoSacado& s = t.Sacado;
        s.Pessoa = TWexoPessoa::pFisica;
        s.NomeSacado = "Jose da Silva";
        s.CNPJCPF = "11144477735";
        s.Logradouro = "Av Paulista";
        s.Numero = "1000";
        s.Bairro = "Bela Vista";
        s.Cidade = "Sao Paulo";
        s.UF = "SP";
        s.CEP = "01310100";
        s.Avalista = "Avalista";
        return t;
    }

    // The header and the title's entry, one record per element.
    std::vector<std::string> Records(TWexoTitulo& t) {
        std::vector<std::string> records = SplitLines(Header());
        for (const std::string& record : SplitLines(Detail(t)))
            records.push_back(record);
        return records;
    }

    std::string Header() {
        return layout_.layout == k240 ? engine.Banco.RemittanceHeader240(1)
                                      : engine.Banco.RemittanceHeader400(1);
    }
    // The title's entry as the first of a new file: the header restarts the record numbers and
    // running totals some banks keep between entries.
    std::string Detail(TWexoTitulo& t) {
        Header();
        return layout_.layout == k240 ? engine.Banco.RemittanceDetail240(t)
                                      : engine.Banco.RemittanceDetail400(t);
    }

    template <typename Operation>
    static std::string ErrorOf(Operation operation) {
        try {
            operation();
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    LayoutCase layout_;
};

class UniformRules : public BankLayout, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    void SetUp() override { Use(GetParam()); }
};

// The title's texts that go into records, each set through one function.
using TextSetter = std::function<void(TWexoTitulo&, const std::string&)>;
const std::pair<const char*, TextSetter> kTitleTexts[] = {
    {"NumeroDocumento", [](TWexoTitulo& t, const std::string& v) { t.NumeroDocumento = v; }},
    {"SeuNumero", [](TWexoTitulo& t, const std::string& v) { t.SeuNumero = v; }},
    {"NomeSacado", [](TWexoTitulo& t, const std::string& v) { t.Sacado.NomeSacado = v; }},
    {"Logradouro", [](TWexoTitulo& t, const std::string& v) { t.Sacado.Logradouro = v; }},
    {"Bairro", [](TWexoTitulo& t, const std::string& v) { t.Sacado.Bairro = v; }},
    {"Cidade", [](TWexoTitulo& t, const std::string& v) { t.Sacado.Cidade = v; }},
    {"Avalista", [](TWexoTitulo& t, const std::string& v) { t.Sacado.Avalista = v; }},
    {"Mensagem", [](TWexoTitulo& t, const std::string& v) { t.Mensagem = {v}; }},
};

// A line break inside a text is one blank wherever the text goes, alphanumeric or numeric field:
// the record is the one written for the text with a blank in its place.
TEST_P(UniformRules, LineBreakInATextIsOneBlank) {
    TWexoTitulo& t = SampleTitle();
    for (const auto& [name, set] : kTitleTexts) {
        set(t, "1 2");
        const std::string expected = Detail(t);
        for (const char* line_break : {"\r\n", "\n", "\r"}) {
            set(t, std::string("1") + line_break + "2");
            EXPECT_EQ(Detail(t), expected) << name << " " << EscapeControls(line_break);
        }
        set(t, "3");
    }
}

// The C1 control characters (U+0080 to U+009F) are blanks like the other control characters.
TEST_P(UniformRules, C1ControlCharacterIsOneBlank) {
    TWexoTitulo& t = SampleTitle();
    for (const auto& [name, set] : kTitleTexts) {
        set(t, "1 2");
        const std::string expected = Detail(t);
        for (const char* control : {"\xC2\x80", "\xC2\x81", "\xC2\x85", "\xC2\x9F"}) {
            set(t, std::string("1") + control + "2");
            EXPECT_EQ(Detail(t), expected) << name << " " << EscapeControls(control);
        }
        set(t, "3");
    }
}

// A negative amount is refused by the barcode and by the remittance with one message, also one
// that rounds to R$ 0,00.
TEST_P(UniformRules, NegativeAmountIsRefusedAlike) {
    TWexoTitulo& t = SampleTitle();
    for (const auto& [raw, shown] : {std::pair<std::int64_t, const char*>{-1, "-0,0001"},
                                     {-49, "-0,0049"},
                                     {-10000, "-1,00"}}) {
        t.ValorDocumento = Money::FromRaw(raw);
        const std::string message =
            std::string("Valor negativo não é aceito: ValorDocumento ") + shown;
        EXPECT_EQ(ErrorOf([&] { engine.Banco.BuildBarcode(t); }), message);
        EXPECT_EQ(ErrorOf([&] { Detail(t); }), message);
    }
}

// A CEP is written as its digits in every bank, whatever punctuation it was typed with: the
// record is the one written for the bare digits.
TEST_P(UniformRules, CepIsWrittenAsItsDigits) {
    TWexoTitulo& t = SampleTitle();
    t.Sacado.CEP = "12345678";
    const std::string expected = Detail(t);
    EXPECT_NE(expected.find("12345678"), std::string::npos);
    for (const char* typed : {"12345-678", "12.345-678", " 12345 678 "}) {
        t.Sacado.CEP = typed;
        EXPECT_EQ(Detail(t), expected) << typed;
    }
}

// A fine percentage the field cannot hold, or a negative one, is refused with one message,
// never cut to another percentage; the largest one the field holds is written.
struct FineCase {
    LayoutCase layout;
    int line;  // of Records
    int from;
    int digits;
    const char* largest;  // as the message shows it
};
void PrintTo(const FineCase& c, std::ostream* os) {
    PrintTo(c.layout, os);
}

class FinePercentages : public BankLayout, public ::testing::WithParamInterface<FineCase> {
  protected:
    void SetUp() override { Use(GetParam().layout); }
};

TEST_P(FinePercentages, FitTheirFieldOrAreRefused) {
    const FineCase& field = GetParam();
    TWexoTitulo& t = SampleTitle();
    const std::string nines(static_cast<std::size_t>(field.digits), '9');
    t.PercentualMulta = std::stod(nines) / 100;
    EXPECT_EQ(Field(Records(t)[static_cast<std::size_t>(field.line)], field.from,
                    field.from + field.digits - 1),
              nines);
    const std::string limit =
        std::string(" não cabe no arquivo remessa (de 0 a ") + field.largest + "%)";
    const double first_refused = std::pow(10.0, field.digits - 2);
    char shown[32];
    *std::to_chars(shown, shown + sizeof shown - 1, first_refused, std::chars_format::fixed).ptr =
        '\0';
    for (const auto& [percent, text] :
         {std::pair<double, std::string>{first_refused, shown}, {-0.5, "-0,5"}, {1e300, ""}}) {
        t.PercentualMulta = percent;
        const std::string message = ErrorOf([&] { Detail(t); });
        if (text.empty()) {
            EXPECT_EQ(message.rfind("PercentualMulta ", 0), 0u) << message;
            EXPECT_NE(message.find(limit), std::string::npos) << message;
        } else {
            EXPECT_EQ(message, "PercentualMulta " + text + limit);
        }
    }
}

// A piece too long for its barcode slot is refused in every bank with one message, never cut:
// a cut agency, account or code credits another account. Zeros on the left beyond a slot that
// the bank fills with zeros do not change the number, and the barcode stays the same.
struct PieceCase {
    LayoutCase bank;  // its layout does not matter here
    std::function<void(TWexoBoleto&)> change;
    std::string refusal;  // empty: the piece fits and the barcode is the sample's
};
void PrintTo(const PieceCase& c, std::ostream* os) {
    PrintTo(c.bank, os);
}

class BarcodePieces : public BankLayout, public ::testing::WithParamInterface<PieceCase> {
  protected:
    void SetUp() override { Use(GetParam().bank); }
};

TEST_P(BarcodePieces, FitTheirSlotOrAreRefused) {
    TWexoTitulo& t = SampleTitle();
    const std::string sample = engine.Banco.BuildBarcode(t);
    ASSERT_EQ(sample.size(), 44u);
    GetParam().change(engine);
    if (GetParam().refusal.empty()) {
        EXPECT_EQ(engine.Banco.BuildBarcode(t), sample);
    } else {
        EXPECT_EQ(ErrorOf([&] { engine.Banco.BuildBarcode(t); }), GetParam().refusal);
    }
}

// The account as the batch leaves it for its first row: set while no bank was selected, with
// the base's width of ten.
std::function<void(TWexoBoleto&)> AccountHeldWide(const char* account) {
    return [account](TWexoBoleto& engine) {
        const TWexoTipoCobranca tipo = engine.Banco.TipoCobranca();
        engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobNenhum);
        engine.Cedente.SetConta(account);
        engine.Banco.SetTipoCobranca(tipo);
    };
}
std::function<void(TWexoBoleto&)> Code(const char* code) {
    return [code](TWexoBoleto& engine) { engine.Cedente.CodigoCedente = code; };
}
// An agency out of the integer range is held as typed, whatever the bank's width.
std::function<void(TWexoBoleto&)> Agency(const char* agency) {
    return [agency](TWexoBoleto& engine) { engine.Cedente.SetAgencia(agency); };
}
std::function<void(TWexoBoleto&)> Modalidade(const char* modalidade) {
    return [modalidade](TWexoBoleto& engine) { engine.Cedente.Modalidade = modalidade; };
}
std::string Refusal(const char* field, const char* value, int width) {
    return std::string("Campo ") + field + " \"" + value + "\" não cabe no código de barras (" +
           std::to_string(width) + " dígitos numéricos)";
}

const LayoutCase kBancoDoBrasil17 = {TWexoTipoCobranca::cobBancoDoBrasil, k400, "17",
                                     [](TWexoCedente& c) { c.Convenio = "1234"; }};
const LayoutCase kBradesco = {TWexoTipoCobranca::cobBradesco, k400, "09", nullptr};
const LayoutCase kHsbc = {TWexoTipoCobranca::cobHSBC, k400, "00", nullptr};
const LayoutCase kBanrisul = {TWexoTipoCobranca::cobBanrisul, k400, "1", nullptr};
const LayoutCase kSantander = {TWexoTipoCobranca::cobSantander, k400, "102", nullptr};
const LayoutCase kBancoob = {TWexoTipoCobranca::cobBancoob, k400, "1", nullptr};
const PieceCase kPieceCases[] = {
    {kBancoDoBrasil17, AccountHeldWide("123456789"), Refusal("Conta", "0123456789", 8)},
    {kBancoDoBrasil17, AccountHeldWide("12345"), ""},
    {kBancoDoBrasil17, Agency("123456789012"), Refusal("Agencia", "123456789012", 4)},
    {kBradesco, AccountHeldWide("123456789"), Refusal("Conta", "0123456789", 7)},
    {kBradesco, AccountHeldWide("12345"), ""},
    {kBradesco, Agency("123456789012"), Refusal("Agencia", "123456789012", 4)},
    {kHsbc, AccountHeldWide("123456789"), Refusal("Conta", "0123456789", 7)},
    {kHsbc, AccountHeldWide("12345"), ""},
    {kHsbc, Agency("123456789012"), Refusal("Agencia", "123456789012", 4)},
    {kBanrisul, AccountHeldWide("123456789"), Refusal("Conta", "0123456789", 7)},
    {kBanrisul, AccountHeldWide("12345"), ""},
    {{TWexoTipoCobranca::cobSicred, k400, "1", nullptr},
     [](TWexoBoleto& engine) { engine.Cedente.AgenciaDigito = "123"; },
     Refusal("AgenciaDigito", "123", 2)},
    {kSantander, Code("12345678"), Refusal("CodigoCedente", "12345678", 7)},
    {kSantander, Code("001234567"), ""},
    {kSantander, Modalidade(" 1234 "), Refusal("Modalidade", "1234", 3)},
    {{TWexoTipoCobranca::cobBancoMercantil, k400, "9", nullptr},
     Code("1234567890"),
     Refusal("CodigoCedente", "1234567890", 9)},
    {{TWexoTipoCobranca::cobBancoMercantil, k400, "9", nullptr},
     Agency("123456789012"),
     Refusal("Agencia", "123456789012", 4)},
    {kBancoob, Agency("123456789012"), Refusal("Agencia", "123456789012", 4)},
    {kBancoob, Code("12345678"), Refusal("CodigoCedente", "12345678", 7)},
    {kBancoob, Modalidade("123"), Refusal("Modalidade", "123", 2)},
    {kBancoob, Modalidade("001"), ""},
    {{TWexoTipoCobranca::cobCaixaEconomica, k240, "RG",
      [](TWexoCedente& c) { c.CodigoCedente = "123456"; }},
     Code("1234567"),
     Refusal("CodigoCedente", "1234567", 6)},
    {{TWexoTipoCobranca::cobCaixaSicob, k240, "",
      [](TWexoCedente& c) { c.CodigoCedente = "87000012345"; }},
     Code("870000123456"),
     Refusal("CodigoCedente", "870000123456", 11)},
};

// The title's texts that hold instruction codes in a numeric field: letters are zeros there, as
// digits are digits ("Co", the code every batch title gets, is 00).
class NumericInstructions : public BankLayout, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    void SetUp() override { Use(GetParam()); }
};

TEST_P(NumericInstructions, LettersAreWrittenAsZeros) {
    TWexoTitulo& t = SampleTitle();
    for (const auto& [typed, digits] : {std::pair<const char*, const char*>{"Co", "00"},
                                        {"co", "00"},
                                        {" 7", "07"},
                                        {"X7", "07"}}) {
        t.Instrucao1 = digits;
        t.Instrucao2 = digits;
        const std::string expected = Detail(t);
        t.Instrucao1 = typed;
        t.Instrucao2 = typed;
        EXPECT_EQ(Detail(t), expected) << typed;
    }
}

// Agency and account numbers go into numeric fields as their digits, each number filling its
// own places; check digits go as stored, the letter "X" included. Fields the bank's table
// writes as stored in an alphanumeric field keep the text.
struct AccountField {
    int line;  // of Records
    int from;
    const char* expected;
};
struct AccountCase {
    LayoutCase layout;
    std::vector<AccountField> fields;
    const char* agency = "12-3";
};
void PrintTo(const AccountCase& c, std::ostream* os) {
    PrintTo(c.layout, os);
}

class AgencyAndAccountNumbers : public BankLayout,
                                public ::testing::WithParamInterface<AccountCase> {
  protected:
    void SetUp() override { Use(GetParam().layout); }
};

TEST_P(AgencyAndAccountNumbers, AreWrittenAsTheirDigits) {
    TWexoCedente& c = engine.Cedente;
    c.SetAgencia(GetParam().agency);
    c.AgenciaDigito = "X";
    c.SetConta("45-6");
    c.ContaDigito = "X";
    TWexoTitulo& t = SampleTitle();
    const std::vector<std::string> records = Records(t);
    for (const AccountField& f : GetParam().fields) {
        ASSERT_LT(static_cast<std::size_t>(f.line), records.size());
        const std::string expected = f.expected;
        EXPECT_EQ(Field(records[static_cast<std::size_t>(f.line)], f.from,
                        f.from + static_cast<int>(expected.size()) - 1),
                  expected)
            << "record " << f.line << " position " << f.from;
    }
}

// Agency "12-3" with digit "X", account "45-6" with digit "X", per record (header first).
const AccountCase kAccountCases[] = {
    {{TWexoTipoCobranca::cobBancoDoBrasil, k240, "18", nullptr},
     {{0, 53, "00123X000000000456X"},
      {1, 54, "00123X000000000456X"},
      {2, 18, "00123X000000000456X"}}},
    {{TWexoTipoCobranca::cobBancoDoBrasil, k400, "18", nullptr},
     {{0, 27, "0123X00000456X"}, {1, 18, "0123X00000456X"}}},
    {{TWexoTipoCobranca::cobCaixaEconomica, k240, "RG",
      [](TWexoCedente& c) { c.CodigoCedente = "123456"; }},
     {{0, 53, "00123X"}, {1, 54, "00123X"}, {2, 18, "00123X"}}},
    {{TWexoTipoCobranca::cobCaixaSicob, k240, "",
      [](TWexoCedente& c) { c.CodigoCedente = "87000012345"; }},
     {{0, 53, "00123X"}, {1, 54, "00123X"}, {2, 18, "00123X"}}},
    // The nosso número's check digit takes the agency's digits only, so the agency is 1234 here;
    // the detail cuts the account and its digit to their first nine characters, as the bank's
    // table shows.
    {{TWexoTipoCobranca::cobBancoob, k400, "1", nullptr},
     {{0, 27, "1234X"}, {1, 18, "1234X00000456X"}, {1, 143, "1234"}},
     "1234"},
    {{TWexoTipoCobranca::cobBradesco, k400, "09", nullptr}, {{1, 25, "001230000456X"}}},
    // Segment P writes agency and account as stored, alphanumeric.
    {{TWexoTipoCobranca::cobItau, k240, "109", nullptr},
     {{0, 54, "0123 000000000456 X"},
      {1, 55, "0123 000000000456 X"},
      {2, 19, "12-3"},
      {2, 31, "45-6  X"}}},
    {{TWexoTipoCobranca::cobItau, k400, "109", nullptr},
     {{0, 27, "01230000456X"}, {1, 18, "012300"}, {1, 24, "00456X"}}},
    {{TWexoTipoCobranca::cobSicred, k400, "1", nullptr}, {{1, 71, "0000456X"}}},
    {{TWexoTipoCobranca::cobBanrisul, k240, "1", nullptr},
     {{0, 53, "00123X000000000456X"}, {1, 54, "00123X000000000456X"}}},
    {{TWexoTipoCobranca::cobBanrisul, k400, "1", nullptr},
     {{0, 27, "0001231234567"}, {1, 18, "0001231234567"}}},
    // The header's agency is alphanumeric.
    {{TWexoTipoCobranca::cobBancoMercantil, k400, "9", nullptr}, {{0, 27, "12-3"}}},
    {{TWexoTipoCobranca::cobHSBC, k400, "00", nullptr},
     {{0, 28, "0123550123000456X"}, {1, 19, "0123550123000456X"}}},
    // Carteira 101 (code 5) sends the agency and its digit; the account's last character and
    // its digit go as stored.
    {{TWexoTipoCobranca::cobSantander, k400, "101", nullptr}, {{1, 143, "0123X"}, {1, 384, "6X"}}},
};

INSTANTIATE_TEST_SUITE_P(AllLayouts, UniformRules, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return TipoCobrancaName(info.param.tipo) +
                                    (info.param.layout == k240 ? "_240" : "_400");
                         });

const LayoutCase kNumericInstructionLayouts[] = {
    {TWexoTipoCobranca::cobBancoDoBrasil, k400, "18", nullptr},
    {TWexoTipoCobranca::cobItau, k400, "109", nullptr},
};
INSTANTIATE_TEST_SUITE_P(NumericFields, NumericInstructions,
                         ::testing::ValuesIn(kNumericInstructionLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return TipoCobrancaName(info.param.tipo) +
                                    (info.param.layout == k240 ? "_240" : "_400");
                         });

const FineCase kFineCases[] = {
    {{TWexoTipoCobranca::cobBancoDoBrasil, k400, "18", nullptr}, 2, 11, 12, "9.999.999.999,99"},
    {{TWexoTipoCobranca::cobBradesco, k400, "09", nullptr}, 1, 67, 4, "99,99"},
    {{TWexoTipoCobranca::cobSicred, k400, "1", [](TWexoCedente& c) { c.AgenciaDigito = "02"; }},
     1,
     83,
     4,
     "99,99"},
    {{TWexoTipoCobranca::cobBancoMercantil, k400, "9", nullptr}, 1, 5, 13, "99.999.999.999,99"},
    {{TWexoTipoCobranca::cobSantander, k400, "102", nullptr}, 1, 79, 4, "99,99"},
};
INSTANTIATE_TEST_SUITE_P(AllLayouts, FinePercentages, ::testing::ValuesIn(kFineCases),
                         [](const ::testing::TestParamInfo<FineCase>& info) {
                             return TipoCobrancaName(info.param.layout.tipo);
                         });

INSTANTIATE_TEST_SUITE_P(AllBanks, BarcodePieces, ::testing::ValuesIn(kPieceCases),
                         [](const ::testing::TestParamInfo<PieceCase>& info) {
                             return TipoCobrancaName(info.param.bank.tipo) + "_" +
                                    std::to_string(info.index);
                         });

INSTANTIATE_TEST_SUITE_P(AllLayouts, AgencyAndAccountNumbers, ::testing::ValuesIn(kAccountCases),
                         [](const ::testing::TestParamInfo<AccountCase>& info) {
                             return TipoCobrancaName(info.param.layout.tipo) +
                                    (info.param.layout.layout == k240 ? "_240" : "_400");
                         });

}  // namespace
}  // namespace wexo
