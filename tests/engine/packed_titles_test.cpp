// Packed titles come back as they were packed: the values the setters stored under the bank
// selected then, and every text, also across the packing's block boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packed_titles.hpp"
#include "support/engine_fixture.hpp"

namespace wexo {
namespace {

using PackedTitlesTest = test::EngineFixture;

// Every value of a title, one per line.
std::string Values(const TWexoTitulo& t) {
    std::string out;
    const auto add = [&](const std::string& name, const std::string& value) {
        out += name + "=" + value + "\n";
    };
    add("Instrucao1", t.Instrucao1);
    add("Instrucao2", t.Instrucao2);
    add("LocalPagamento", t.LocalPagamento);
    add("Kind", std::to_string(t.OcorrenciaOriginal.Kind));
    add("Parcela", std::to_string(t.Parcela()));
    add("TotalParcelas", std::to_string(t.TotalParcelas()));
    add("PercentualMulta", std::to_string(t.PercentualMulta));
    add("SeuNumero", t.SeuNumero);
    add("Vencimento", std::to_string(t.Vencimento.Serial()));
    add("DataDocumento", std::to_string(t.DataDocumento.Serial()));
    add("NumeroDocumento", t.NumeroDocumento);
    add("EspecieDoc", t.EspecieDoc);
    add("Aceite", std::to_string(static_cast<int>(t.Aceite)));
    add("DataProcessamento", t.DataProcessamento.Iso());
    add("NossoNumero", t.NossoNumero());
    add("Carteira", t.Carteira());
    add("ValorDocumento", std::to_string(t.ValorDocumento.Raw()));
    for (const std::string& line : t.Mensagem)
        add("Mensagem", line);
    add("Pessoa", std::to_string(static_cast<int>(t.Sacado.Pessoa)));
    for (const std::string* s : {&t.Sacado.NomeSacado, &t.Sacado.CNPJCPF, &t.Sacado.Avalista,
                                 &t.Sacado.Logradouro, &t.Sacado.Numero, &t.Sacado.Complemento,
                                 &t.Sacado.Bairro, &t.Sacado.Cidade, &t.Sacado.UF, &t.Sacado.CEP}) {
        add("Sacado", *s);
    }
    for (const Date d : {t.DataAbatimento, t.DataDesconto, t.DataMoraJuros, t.DataProtesto})
        add("Data", std::to_string(d.Serial()));
    for (const Money m : {t.ValorAbatimento, t.ValorDesconto, t.ValorMoraJuros, t.ValorIOF})
        add("Valor", std::to_string(m.Raw()));
    add("PixCopiaECola", t.PixCopiaECola);
    return out;
}

// The nosso número and wallet keep the widths of the bank they were set under, although the
// bank selected when they are unpacked pads them otherwise.
TEST_F(PackedTitlesTest, StoredValuesComeBackWithoutTheSettersOfTheBankSelectedNow) {
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    TWexoTitulo& title = engine.AddTitle();
    title.SetNossoNumero("123");
    title.SetCarteira("9");
    title.SetTotalParcelas(3);
    title.SetParcela(2);
    PackedTitles packed;
    packed.Pack(title);
    engine.ListadeBoletos.Clear();

    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobItau);
    const TWexoTitulo& back = packed.UnpackNext(engine);

    EXPECT_EQ(back.NossoNumero(), "0000000123");
    EXPECT_EQ(back.Carteira(), "09");
    EXPECT_EQ(back.Parcela(), 2);
    EXPECT_EQ(back.TotalParcelas(), 3);
    EXPECT_TRUE(packed.Empty());
}

// Many titles of long, varied texts (one longer than a block, texts repeated from the title
// before, empty ones, a negative amount and a date before 1899-12-30) come back one by one in
// order, each with every value it had.
TEST_F(PackedTitlesTest, ManyTitlesComeBackInOrderWithEveryValue) {
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBradesco);
    std::vector<std::string> expected;
    PackedTitles packed;
    constexpr int kTitles = 3000;
    for (int i = 0; i < kTitles; ++i) {
        TWexoTitulo& t = engine.AddTitle();
        t.Instrucao1 = i % 3 == 0 ? "06" : "";
        t.LocalPagamento = "Pagável em qualquer banco até o vencimento";
        t.OcorrenciaOriginal.Kind = static_cast<std::uint8_t>(i % 7);
        t.SetTotalParcelas(i % 12);
        t.SetParcela(i % 5);
        t.PercentualMulta = i * 0.125;
        t.SeuNumero = std::to_string(i);
        t.Vencimento = i == 5 ? Date::FromSerial(-40) : Date::FromYmd(2027, 1, 1).AddDays(i);
        t.NumeroDocumento = "DOC-" + std::to_string(i) + std::string(i % 90, 'x');
        t.Aceite = i % 2 == 0 ? TWexoAceite::acSim : TWexoAceite::acNao;
        t.DataProcessamento = DateTime(Date::FromYmd(2026, 12, 15), (i * 37) % 86400);
        t.SetNossoNumero(std::to_string(i));
        t.SetCarteira(i % 4 == 0 ? "RG" : "9");
        t.ValorDocumento = Money::FromRaw(i == 7 ? -15 : 1000003LL * i);
        t.Mensagem.assign(static_cast<std::size_t>(i % 4), "Linha ç " + std::to_string(i / 2));
        t.Sacado.Pessoa = static_cast<TWexoPessoa>(i % 3);
        t.Sacado.NomeSacado =
            i == 1000 ? std::string(300 * 1024, 'N') : "Pagador " + std::to_string(i);
        t.Sacado.Cidade = i < 2000 ? "São Paulo" : "Tatuí";
        t.Sacado.CEP = std::to_string(18270000 + i / 10);
        t.DataProtesto = Date::FromYmd(2027, 2, 1).AddDays(i % 40);
        t.ValorIOF = Money::FromCents(i % 11);
        t.PixCopiaECola = i % 50 == 0 ? "00020126" + std::to_string(i) : "";
        expected.push_back(Values(t));
        packed.Pack(t);
        engine.ListadeBoletos.Clear();
    }
    ASSERT_EQ(packed.Count(), static_cast<std::size_t>(kTitles));

    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobItau);
    for (int i = 0; i < kTitles; ++i) {
        ASSERT_FALSE(packed.Empty());
        ASSERT_EQ(Values(packed.UnpackNext(engine)), expected[static_cast<std::size_t>(i)])
            << "title " << i;
        engine.ListadeBoletos.Clear();
    }
    EXPECT_TRUE(packed.Empty());
}

}  // namespace
}  // namespace wexo
