// wexoboleto retorno: the example return files as JSON and CSV, a file with problems (exit 3)
// and a file that cannot be read (exit 1, the message names the line).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/cli_fixture.hpp"
#include "support/return_files.hpp"
#include "util/system_error.hpp"

namespace wexo::test {
namespace {

class RetornoCli : public CliFixture {};

TEST_F(RetornoCli, BancoDoBrasilFileAsJson) {
    const std::string path = Write("CB150301.RET", ExampleReturnFile("bb_240.ret"));
    ASSERT_EQ(Run({"retorno", path}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), R"({
  "banco": "001",
  "nome_banco": "Banco do Brasil",
  "layout": "c240",
  "sequencia_arquivo": 123,
  "data_geracao": "2025-03-15",
  "data_credito": "2025-03-17",
  "entradas": [
    {
      "linha": 3,
      "nosso_numero_banco": "12345670000000101",
      "nosso_numero": "0000000101",
      "uso_empresa": "PED-1001",
      "seu_numero": "NF1001",
      "ocorrencia": "06",
      "ocorrencia_texto": "Liquidação",
      "categoria": "liquidação",
      "encerra_titulo": true,
      "motivos": [
        {
          "codigo": "04",
          "texto": "Compensação eletrônica"
        }
      ],
      "data_ocorrencia": "2025-03-14",
      "vencimento": "2025-03-10",
      "data_credito": "2025-03-17",
      "valor_titulo": "150.00",
      "valor_pago": "153.75",
      "valor_creditado": "151.25",
      "juros_multa": "3.75",
      "desconto": "0.00",
      "abatimento": "0.00",
      "iof": "0.00",
      "tarifa": "2.50"
    },
    {
      "linha": 5,
      "nosso_numero_banco": "12345670000000102",
      "nosso_numero": "0000000102",
      "uso_empresa": "PED-1002",
      "seu_numero": "NF1002",
      "ocorrencia": "02",
      "ocorrencia_texto": "Entrada confirmada",
      "categoria": "entrada confirmada",
      "encerra_titulo": false,
      "motivos": [
        {
          "codigo": "A4",
          "texto": "Pagador DDA"
        }
      ],
      "data_ocorrencia": "2025-03-14",
      "vencimento": "2025-04-30",
      "data_credito": null,
      "valor_titulo": "89.90",
      "valor_pago": "0.00",
      "valor_creditado": "0.00",
      "juros_multa": "0.00",
      "desconto": "0.00",
      "abatimento": "0.00",
      "iof": "0.00",
      "tarifa": "1.20"
    }
  ],
  "totais": {
    "lotes": 1,
    "registros": 8,
    "titulos": 2,
    "valor": "239.90"
  },
  "problemas": []
}
)");
}

// CSV keeps one row per title whatever its number of reasons: the codes share a column, parted by
// a space as in "08 16", and the column is empty when there are none. The credited amount is empty
// here, not 0.00, which keeps "not given" apart from zero. Flags are printed as sim and não.
TEST_F(RetornoCli, BradescoFileAsCsv) {
    const std::string path = Write("CB150301.RET", ExampleReturnFile("bradesco_400.ret"));
    ASSERT_EQ(Run({"retorno", path, "--csv"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "linha,nosso_numero_banco,nosso_numero,uso_empresa,seu_numero,ocorrencia,"
              "ocorrencia_texto,categoria,encerra_titulo,motivos,data_ocorrencia,vencimento,"
              "data_credito,valor_titulo,valor_pago,valor_creditado,juros_multa,desconto,"
              "abatimento,iof,tarifa\n"
              "2,00000002001-2,00000002001,PED-2001,NF2001,06,Liquidação normal,liquidação,sim,,"
              "2025-03-14,2025-03-10,2025-03-17,250.00,253.40,,3.40,0.00,0.00,0.00,2.50\n"
              "3,00000002002-0,00000002002,PED-2002,NF2002,03,Entrada rejeitada,"
              "entrada rejeitada,não,08 16,2025-03-14,2025-04-30,,89.90,0.00,,0.00,0.00,0.00,"
              "0.00,0.00\n");
}

// What the bank echoes (uso da empresa) is data: it cannot add a column, break the row or steer
// the terminal, in CSV or in JSON.
TEST_F(RetornoCli, TextsOfTheFileStayInTheirField) {
    const std::string path = Write(
        "CB150301.RET", WithField(ExampleReturnFile("bradesco_400.ret"), 2, 38, "A,\x1b[2J\"B"));
    ASSERT_EQ(Run({"retorno", path, "--csv"}), 0) << err.str();
    const std::string row_start = "2,00000002001-2,00000002001,\"A,\\x1b[2J\"\"B\",NF2001,06,";
    // Element 0 is the heading, so element 1 is the first title. Only the start of the row is
    // compared, up to the occurrence code.
    EXPECT_EQ(SplitAtLf(out.str()).at(1).substr(0, row_start.size()), row_start);
    ASSERT_EQ(Run({"retorno", path}), 0) << err.str();
    EXPECT_NE(out.str().find(R"("uso_empresa": "A,\u001b[2J\"B")"), std::string::npos) << out.str();
}

TEST_F(RetornoCli, ProblemsExitThreeWithTheEntries) {
    const std::string damaged =
        WithField(ExampleReturnFile("bb_240.ret"), 7, 18, "000007");  // records of the lot
    const std::string path = Write("CB150301.RET", damaged);
    // Status 3 means the file was read but does not add up. The entries are still printed, so a
    // caller must look at the status before relying on them.
    EXPECT_EQ(Run({"retorno", path, "--csv"}), 3);
    EXPECT_EQ(err.str(), "Linha 7: o trailer do lote declara 7 registros; o lote tem 6\n");
    // The heading and the two titles; the final line feed adds no fourth element.
    EXPECT_EQ(SplitAtLf(out.str()).size(), 3u);
}

TEST_F(RetornoCli, UnreadableFilesExitOneNamingTheLine) {
    std::string text = ExampleReturnFile("bradesco_400.ret");
    // Goes in just before the first line feed, so record 1 grows from 400 to 401 characters and
    // the later lines keep their numbers.
    text.insert(text.find('\n'), "X");
    EXPECT_EQ(Run({"retorno", Write("LONG.RET", text)}), 1);
    EXPECT_EQ(err.str(), "Linha 1: registro com 401 caracteres; o layout CNAB 400 tem 400\n");
    // Unlike a file with problems, an unreadable one prints no entries at all.
    EXPECT_EQ(out.str(), "");

    const std::string missing = (folder / "FALTA.RET").string();
    EXPECT_EQ(Run({"retorno", missing}), 1);
    // The reason comes from the same helper the program's wording must match, so only the text
    // around it is fixed here.
    EXPECT_EQ(err.str(), "Não foi possível ler o arquivo retorno " + missing + ": " +
                             SystemErrorText(ENOENT) + "\n");
    // A line feed in the file name is shown as a backslash and an n, which keeps the error on one
    // line.
    EXPECT_EQ(Run({"retorno", (folder / "a\nb.RET").string()}), 1);
    EXPECT_EQ(err.str(), "Não foi possível ler o arquivo retorno " +
                             (folder / "a\\nb.RET").string() + ": " + SystemErrorText(ENOENT) +
                             "\n");

    // A wrong number of files is bad usage, status 2, even though these files do not exist either.
    EXPECT_EQ(Run({"retorno"}), 2);
    EXPECT_EQ(Run({"retorno", "a", "b"}), 2);
}

}  // namespace
}  // namespace wexo::test
