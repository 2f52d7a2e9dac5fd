// Files at the edge of what their numbering holds: a file that fits is written whole with every
// number in its field; one title more is refused with the limit named, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;
using test::R0;
using test::S;
using test::Z;

class RemittanceLimits : public test::EngineFixture {
  protected:
    void Beneficiary(TWexoTipoCobranca tipo, TWexoLayoutRemessa layout) {
        engine.Banco.SetTipoCobranca(tipo);
        engine.LayoutRemessa = layout;
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Empresa";
        c.CodigoCedente = "1234567";
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.Convenio = "1234567";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
    }

    void AddTitles(int count, const char* carteira, double fine_percent = 0) {
        for (int i = 0; i < count; ++i) {
            TWexoTitulo& t = engine.AddTitle();
            t.SetNossoNumero(std::to_string(engine.ListadeBoletos.Count()));
            t.SetCarteira(carteira);
            t.Vencimento = Date::FromYmd(2027, 1, 15);
            t.DataDocumento = Date::FromYmd(2026, 12, 15);
            t.ValorDocumento = Money::FromCents(100);
            t.PercentualMulta = fine_percent;
        }
    }

    static std::vector<std::string> Records(const fs::path& path) {
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        return SplitLines(text.substr(0, text.size() - 2));
    }

    std::string Refusal(std::int32_t file_number = 1) {
        try {
            engine.GenerateRemittance(file_number);
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Every file in the remittance folder (none when the folder does not exist).
    std::vector<std::string> FilesWritten() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(engine.DirArqRemessa(), ec))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Banco do Brasil numbers a lot's segments in five digits, two per title: 49,999 titles fill
// the numbering (segment 99,998) and the counts of the trailers keep all their digits.
TEST_F(RemittanceLimits, Cnab240HoldsTheTitlesItsSequenceNumbersCanCount) {
    Beneficiary(TWexoTipoCobranca::cobBancoDoBrasil, TWexoLayoutRemessa::c240);
    AddTitles(49'999, "18");
    const std::string path = engine.GenerateRemittance(1);
    const std::vector<std::string> records = Records(path);
    ASSERT_EQ(records.size(), 100'002u);
    EXPECT_EQ(Copy(records[99'999], 1, 14), "0010001399998Q");
    // Lot trailer: the records of the lot (header, segments, trailer); file trailer: all.
    EXPECT_EQ(records[100'000],
              "0010001"
              "5" +
                  S(9) + "100000" + Z(92) + S(8) + S(117));
    EXPECT_EQ(records[100'001],
              "0019999"
              "9" +
                  S(9) + "000001" + "100002" + S(6) + S(205));
    fs::remove(path);

    AddTitles(1, "18");
    EXPECT_EQ(Refusal(), "CNAB 240: no máximo 49.999 títulos por arquivo para este banco");
    EXPECT_TRUE(FilesWritten().empty());
}

// Titles fed one at a time meet the same limit at the title that passes it; the titles fed so
// far are not written either.
TEST_F(RemittanceLimits, AFedFileIsRefusedAtTheTitleBeyondItsLimit) {
    Beneficiary(TWexoTipoCobranca::cobBancoDoBrasil, TWexoLayoutRemessa::c240);
    int fed = 0;
    const auto feed = [&](TWexoBoleto&) {
        if (fed == 50'000) return false;
        ++fed;
        AddTitles(1, "18");
        return true;
    };
    try {
        engine.GenerateRemittance(1, feed);
        ADD_FAILURE() << "a file of 50,000 titles was written";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "CNAB 240: no máximo 49.999 títulos por arquivo para este banco");
    }
    EXPECT_EQ(fed, 50'000);
    EXPECT_TRUE(FilesWritten().empty());
}

// Banrisul writes a third segment for a title with a fine: its limit is counted in segments.
TEST_F(RemittanceLimits, TitlesOfMoreRecordsLowerTheLimit) {
    Beneficiary(TWexoTipoCobranca::cobBanrisul, TWexoLayoutRemessa::c240);
    AddTitles(33'333, "1", 2.0);
    const std::string path = engine.GenerateRemittance(1);
    const std::vector<std::string> records = Records(path);
    ASSERT_EQ(records.size(), 100'003u);
    EXPECT_EQ(Copy(records[100'000], 1, 14), "0410001399999R");
    // Lot trailer: segments + 2, titles, their total; file trailer: all records.
    EXPECT_EQ(records[100'001],
              "04100015" + S(9) + "100001" + "033333" + R0("3333300", 17) + Z(77) + S(117));
    EXPECT_EQ(records[100'002], "04199999" + S(9) + "000001" + "100003" + "000000" + S(205));
    fs::remove(path);

    AddTitles(1, "1", 2.0);
    EXPECT_EQ(Refusal(), "CNAB 240: no máximo 33.333 títulos por arquivo para este banco");
    engine.ListadeBoletos.Clear();
    AddTitles(33'333, "1", 2.0);
    AddTitles(3, "1");
    EXPECT_EQ(Refusal(),
              "CNAB 240: no máximo 99.999 registros de título por arquivo para este banco; os "
              "33.336 títulos deste arquivo ocupam 100.005");
    EXPECT_TRUE(FilesWritten().empty());
}

// The file number is refused, naming it, where the bank's field is too narrow; an older file of
// the same name is left as it was.
TEST_F(RemittanceLimits, AFileNumberWiderThanItsFieldIsRefused) {
    struct Case {
        TWexoTipoCobranca tipo;
        TWexoLayoutRemessa layout;
        const char* carteira;
        std::int32_t fits, too_wide;
        const char* message;
    };
    const Case cases[] = {
        {TWexoTipoCobranca::cobBancoDoBrasil, TWexoLayoutRemessa::c240, "18", 999'999, 1'234'567,
         "NumeroArquivo 1234567 não cabe no arquivo remessa (no máximo 6 dígitos: BB CNAB 240 "
         "header de arquivo, posições 158 a 163)"},
        {TWexoTipoCobranca::cobBancoMercantil, TWexoLayoutRemessa::c400, "9", 99'999, 123'456,
         "NumeroArquivo 123456 não cabe no arquivo remessa (no máximo 5 dígitos: Mercantil CNAB "
         "400 header, posições 390 a 394)"},
        {TWexoTipoCobranca::cobBradesco, TWexoLayoutRemessa::c400, "09", 9'999'999, 12'345'678,
         "NumeroArquivo 12345678 não cabe no arquivo remessa (no máximo 7 dígitos: Bradesco CNAB "
         "400 header, posições 111 a 117)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        engine.ListadeBoletos.Clear();
        Beneficiary(c.tipo, c.layout);
        AddTitles(1, c.carteira);
        engine.SetNomeArqRemessa((folder / "remessa" / "out.rem").string());
        EXPECT_EQ(Refusal(c.fits), "(no error)");
        std::ofstream(folder / "remessa" / "out.rem", std::ios::trunc) << "older";
        EXPECT_EQ(Refusal(c.too_wide), c.message);
        EXPECT_EQ(ReadFile(folder / "remessa" / "out.rem"), "older");
        EXPECT_EQ(FilesWritten(), std::vector<std::string>{"out.rem"});
    }
}

}  // namespace
}  // namespace wexo
