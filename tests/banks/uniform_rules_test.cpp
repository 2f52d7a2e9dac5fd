// Rules that hold in every bank and every layout it writes, run over all of them so that no
// bank drifts from the others: what a text carries, how a negative amount is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/banco_class.hpp"
#include "support/engine_fixture.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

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

class UniformRules : public test::EngineFixture, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    UniformRules() {
        const LayoutCase& layout = GetParam();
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
        t.SetCarteira(GetParam().carteira);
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

    std::string Header() {
        return GetParam().layout == k240 ? engine.Banco.RemittanceHeader240(1)
                                         : engine.Banco.RemittanceHeader400(1);
    }
    // The title's entry as the first of a new file: the header restarts the record numbers and
    // running totals some banks keep between entries.
    std::string Detail(TWexoTitulo& t) {
        Header();
        return GetParam().layout == k240 ? engine.Banco.RemittanceDetail240(t)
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

INSTANTIATE_TEST_SUITE_P(AllLayouts, UniformRules, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return TipoCobrancaName(info.param.tipo) +
                                    (info.param.layout == k240 ? "_240" : "_400");
                         });

}  // namespace
}  // namespace wexo
