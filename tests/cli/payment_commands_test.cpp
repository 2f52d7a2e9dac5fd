// linha and pix at the command line: whole JSON outputs, the exit status of a code that does not
// hold, and the reference date taken from --now or --data-referencia.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_fixture.hpp"

namespace wexo {
namespace {

class PaymentCommands : public test::CliFixture {};

const std::string kLine = "23791.23405 90000.000001 01001.234507 9 45980000010000";

TEST_F(PaymentCommands, ALineIsReadBackAsJson) {
    // The line typed as printed, in five arguments; the reference date from --now.
    EXPECT_EQ(Run({"--now", "2026-12-16T10:00:00", "linha", "23791.23405", "90000.000001",
                   "01001.234507", "9", "45980000010000"}),
              0);
    EXPECT_EQ(out.str(), R"({
  "codigo_de_barras": "23799459800000100001234090000000000100123450",
  "linha_digitavel": "23791.23405 90000.000001 01001.234507 9 45980000010000",
  "banco": "237",
  "moeda": "9",
  "fator_vencimento": "4598",
  "vencimento": "2034-12-30",
  "fator_1000_no_ciclo": "2025-02-22",
  "data_referencia": "2026-12-16",
  "valor": "100.00",
  "campo_livre": "1234090000000000100123450",
  "valido": true,
  "problemas": []
}
)");
    EXPECT_EQ(err.str(), "");

    EXPECT_EQ(Run({"linha", "23799459800000100001234090000000000100123450", "--data-referencia",
                   "2010-01-01"}),
              0);
    EXPECT_NE(out.str().find(R"("vencimento": "2010-05-10",)"), std::string::npos) << out.str();
}

TEST_F(PaymentCommands, ALineThatDoesNotHoldEndsWithStatusOne) {
    EXPECT_EQ(Run({"linha", "23791.23406 90000.000001 01001.234507 9 45980000010000"}), 1);
    EXPECT_EQ(err.str(), "campo 1: dígito 6, deveria ser 5\n");
    EXPECT_NE(out.str().find(R"("valido": false,)"), std::string::npos) << out.str();

    EXPECT_EQ(Run({"linha", "8362000000056678"}), 1);
    EXPECT_EQ(err.str(),
              "Começa com 8: é uma guia de arrecadação (concessionárias e tributos, 48 dígitos), "
              "não um boleto bancário\n");
    EXPECT_EQ(Run({"linha", kLine, "--data-referencia", "16/12/2026"}), 2);
    EXPECT_EQ(Run({"linha"}), 2);
}

TEST_F(PaymentCommands, APixPayloadIsCheckedAndShown) {
    const std::string example =
        "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802"
        "BR5913Fulano de Tal6008BRASILIA62070503***63041D3D";
    EXPECT_EQ(Run({"pix", example}), 0);
    EXPECT_EQ(out.str(), R"({
  "dinamico": false,
  "chave": "123e4567-e12b-12d1-a456-426655440000",
  "url": "",
  "descricao": "",
  "valor": null,
  "nome": "Fulano de Tal",
  "cidade": "BRASILIA",
  "cep": "",
  "txid": "***",
  "valido": true
}
)");
    EXPECT_EQ(Run({"pix", example.substr(0, example.size() - 1) + "C"}), 1);
    EXPECT_EQ(err.str(), "PIX copia e cola inválido: o CRC é 1D3C e deveria ser 1D3D\n");
    EXPECT_EQ(out.str(), R"({
  "valido": false,
  "erro": "PIX copia e cola inválido: o CRC é 1D3C e deveria ser 1D3D"
}
)");
}

// A title carries its PIX payload: fields shows the one built for the beneficiary's key, and a
// copia e cola of another amount is refused at its place.
TEST_F(PaymentCommands, TitlesCarryTheirPixPayload) {
    const auto input = [&](const std::string& title_members) {
        return Write(R"({"TipoCobranca": "cobBradesco",
          "Cedente": {"Nome": "Loja Um", "Cidade": "Recife", "ChavePix": "loja@example.com"},
          "Titulos": [{"NossoNumero": "7", "Carteira": "09", "Vencimento": "2027-01-15",
                       "ValorDocumento": 10)" +
                     title_members + "}]}");
    };
    EXPECT_EQ(Run({"fields", input("")}), 0) << err.str();
    // The CRC 23BD as an independent implementation computes it.
    EXPECT_NE(out.str().find(R"("Pix": "00020126380014br.gov.bcb.pix0116loja@example.com52040000)"
                             R"(5303986540510.005802BR5907LOJA UM6006RECIFE621505110000000000763)"
                             R"(0423BD")"),
              std::string::npos)
        << out.str();

    const std::string other_amount =
        "00020126380014br.gov.bcb.pix0116loja@example.com520400005303986540520.005802BR5907LOJA "
        "UM6006RECIFE621505110000000000763044CE2";
    EXPECT_EQ(Run({"remittance", input(R"(, "PixCopiaECola": ")" + other_amount + R"(")")}), 1);
    EXPECT_EQ(err.str(),
              "Titulos[0].PixCopiaECola: PIX copia e cola inválido: o valor R$ 20,00 difere do "
              "valor do título, R$ 10,00\n");
}

}  // namespace
}  // namespace wexo
