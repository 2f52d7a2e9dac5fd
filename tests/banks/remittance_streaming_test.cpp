// The engine writes a remittance as it is built; the file must be byte for byte the file of the
// same entries kept in memory and saved at the end.
#include <gtest/gtest.h>

#include "engine/banco_class.hpp"
#include "engine/remittance_file.hpp"
#include "support/engine_fixture.hpp"

namespace wexo {
namespace {

// Builds one remittance twice and compares the bytes: once through GenerateRemittance, and once by
// calling the bank's header, detail and trailer methods into a TRemittanceLines that is then
// saved. Both passes read the same engine, so cedente and titles are shared and only the way of
// writing differs. The comparison runs once per layout; a separate test pins down the container in
// its streaming and keeping forms.
class Streaming : public test::EngineFixture,
                  public ::testing::WithParamInterface<TWexoLayoutRemessa> {};

TEST_P(Streaming, SameBytesAsTheFileKeptInMemory) {
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    engine.LayoutRemessa = GetParam();
    TWexoCedente& c = engine.Cedente;
    c.Nome = "Empresa Ltda";
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.Convenio = "1234567";
    for (int i = 1; i <= 1000; ++i) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(std::to_string(i));
        t.SetCarteira("18");
        // Due dates cycle within 90 days: title 89 falls on 31 March 2027 and title 90 is back on
        // 1 January.
        t.Vencimento = Date::FromYmd(2027, 1, 1).AddDays(i % 90);
        t.ValorDocumento = Money::FromCents(1000 + i);
        t.Sacado.NomeSacado = "Pagador Número " + std::to_string(i);
    }
    const std::string streamed = ReadFile(engine.GenerateRemittance(3));

    TWexoBanco& bank = engine.Banco;
    const bool c240 = GetParam() == TWexoLayoutRemessa::c240;
    TRemittanceLines kept;
    kept.push_back(c240 ? bank.RemittanceHeader240(3) : bank.RemittanceHeader400(3));
    for (const auto& t : engine.ListadeBoletos) {
        kept.push_back(c240 ? bank.RemittanceDetail240(*t) : bank.RemittanceDetail400(*t));
    }
    // The trailer is built before it is appended, so it sees 1001 entries: the header and 1000
    // details.
    kept.push_back(c240 ? bank.RemittanceTrailer240(kept) : bank.RemittanceTrailer400(kept));
    SaveRemittanceFile((folder / "kept.rem").string(), kept);
    const std::string expected = ReadFile(folder / "kept.rem");
    EXPECT_EQ(streamed.size(), expected.size());
    // EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(streamed == expected);
}

INSTANTIATE_TEST_SUITE_P(BancoDoBrasil, Streaming,
                         ::testing::Values(TWexoLayoutRemessa::c400, TWexoLayoutRemessa::c240));

TEST(RemittanceLines, StreamingKeepsOnlyTheCount) {
    std::string written;
    TRemittanceLines lines =
        TRemittanceLines::Streaming([&](const std::string& e) { written += e + "|"; });
    lines.push_back("a");
    lines.push_back("b");
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(written, "a|b|");
    // Entries went to the callback and were not stored, so indexing throws although size() is 2.
    EXPECT_THROW(lines[0], std::logic_error);
    TRemittanceLines kept = {"x", "y"};
    kept[1] = "z";
    EXPECT_EQ(kept.Entries(), (std::vector<std::string>{"x", "z"}));
}

}  // namespace
}  // namespace wexo
