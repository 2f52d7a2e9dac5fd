// Caixa Econômica, Caixa SICOB and Bancoob through the command line: the banks' worked examples
// from a JSON input, and remittance files written with a fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/commands.hpp"
#include "support/cli_fixture.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class CliCaixaBancoob : public test::CliFixture {
  protected:
    nlohmann::json Fields(const std::string& input) {
        // EXPECT is used because gtest's fatal assertions cannot stand in a function that returns
        // a value. A failed run is recorded with its error text and parsing goes on; output that
        // is not JSON then throws and ends the test.
        EXPECT_EQ(Run({"fields", Write(input)}), 0) << err.str();
        return nlohmann::json::parse(out.str());
    }

    // The records of the written file; every record must end in CR LF.
    std::vector<std::string> Remittance(const std::string& input) {
        const std::string target = (folder / "out.rem").string();
        EXPECT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", Write(input), "--file-number",
                       "7", "--out", target}),
                  0)
            << err.str();
        return Records(target);
    }
};

// Due 2010-05-10 (factor 4598), R$ 100,00.
const char* const kExampleTitle = R"("Vencimento": "2010-05-10", "ValorDocumento": 100)";

TEST_F(CliCaixaBancoob, CaixaWorkedExamples) {
    const auto fields = Fields(std::string(R"({"TipoCobranca": "cobCaixaEconomica",
        "Cedente": {"CodigoCedente": "123456", "Agencia": "1234"},
        "Titulos": [{"NossoNumero": "1", "Carteira": "RG", )") +
                               kExampleTitle + R"(},
                    {"NossoNumero": "12345", "Carteira": "SR", )" +
                               kExampleTitle + "}]}");
    ASSERT_EQ(fields.size(), 2u);
    // RG puts 14 and SR puts 24 before the number, which is padded to 15 digits. The check digit
    // uses weights 2 to 9 from the right: for number 1, 1 x 2 + 4 x 9 + 1 x 2 = 40, remainder 7 by
    // 11, so 11 - 7 = 4.
    EXPECT_EQ(fields[0]["FormatNossoNumero"], "14000000000000001-4");
    // 123456 with weights 2 to 7 from the right sums to 77, a multiple of 11, so the beneficiary
    // digit is 0.
    EXPECT_EQ(fields[0]["FormatBeneficiaryCode"], "1234/123456-0");
    // The free field breaks up the 17 digits: code 123456 with its digit 0, then 000, the 1 of 14,
    // 000, its 4, the last nine digits 000000001, and a closing check digit 3.
    EXPECT_EQ(fields[0]["BuildBarcode"], "10493459800000100001234560000100040000000013");
    EXPECT_EQ(fields[1]["FormatNossoNumero"], "24000000000012345-9");
    EXPECT_EQ(fields[1]["BuildBarcode"], "10491459800000100001234560000200040000123453");
    EXPECT_EQ(fields[1]["BuildTypeableLine"].get<std::string>().size(), 54u);

    const auto other = Fields(std::string(R"({"TipoCobranca": "cobCaixaEconomica",
        "Cedente": {"CodigoCedente": "654321", "Agencia": "1234"},
        "Titulos": [{"NossoNumero": "123456789", "Carteira": "RG", )") +
                              kExampleTitle + "}]}");
    EXPECT_EQ(other[0]["NossoNumeroCheckDigit"], "2");
    EXPECT_EQ(other[0]["FormatBeneficiaryCode"], "1234/654321-9");
    EXPECT_EQ(other[0]["BuildBarcode"], "10494459800000100006543219000100041234567895");
}

TEST_F(CliCaixaBancoob, SicobWorkedExamples) {
    const auto fields =
        Fields(std::string(R"({"TipoCobranca": "cobCaixaSicob",
        "Cedente": {"CodigoCedente": "87000012345", "Agencia": "1234"},
        "Titulos": [{"NossoNumero": "9000000001", )") +
               kExampleTitle + R"(}, {"NossoNumero": "123", )" + kExampleTitle + "}]}");
    EXPECT_EQ(fields[0]["FormatNossoNumero"], "9000000001-4");
    // The agency is part of this sum. 123487000012345, weighted 2 to 9 from the right, gives 163,
    // remainder 9 by 11, so the digit is 2.
    EXPECT_EQ(fields[0]["FormatBeneficiaryCode"], "1234/87000012345-2");
    // Nosso número, agency and code fill the free field with 10 + 4 + 11 digits, which leaves no
    // room for a check digit of its own.
    EXPECT_EQ(fields[0]["BuildBarcode"], "10491459800000100009000000001123487000012345");
    EXPECT_EQ(fields[1]["FormatNossoNumero"].get<std::string>().substr(0, 11), "0000000123-");

    const auto other = Fields(std::string(R"({"TipoCobranca": "cobCaixaSicob",
        "Cedente": {"CodigoCedente": "87000000001", "Agencia": "0001"},
        "Titulos": [{"NossoNumero": "9912345678", )") +
                              kExampleTitle + "}]}");
    EXPECT_EQ(other[0]["FormatNossoNumero"], "9912345678-8");
    EXPECT_EQ(other[0]["FormatBeneficiaryCode"], "0001/87000000001-6");
    EXPECT_EQ(other[0]["BuildBarcode"], "10491459800000100009912345678000187000000001");
}

TEST_F(CliCaixaBancoob, BancoobWorkedExamples) {
    const auto fields = Fields(std::string(R"({"TipoCobranca": "cobBancoob",
        "Cedente": {"CodigoCedente": "123456", "Agencia": "4321", "Modalidade": "01"},
        "Titulos": [{"NossoNumero": "1", "Carteira": "1", )") +
                               kExampleTitle + "}]}");
    // Weights 3, 1, 9 and 7 repeat from the left over agency 4321, code 0000123456 and number
    // 0000001. The sum is 124, remainder 3 by 11, and 11 - 3 = 8.
    EXPECT_EQ(fields[0]["FormatNossoNumero"], "0000001-8");
    EXPECT_EQ(fields[0]["FormatBeneficiaryCode"], "4321/123456");
    // The free field is 1, the agency, modality 01, the code padded to 0123456, the number 0000001
    // with its digit 8, and 001.
    EXPECT_EQ(fields[0]["BuildBarcode"], "75692459800000100001432101012345600000018001");

    const auto other = Fields(std::string(R"({"TipoCobranca": "cobBancoob",
        "Cedente": {"CodigoCedente": "82295", "Agencia": "3069", "Modalidade": "02"},
        "Titulos": [{"NossoNumero": "12345", "Carteira": "1", )") +
                              kExampleTitle + "}]}");
    EXPECT_EQ(other[0]["NossoNumeroCheckDigit"], "2");
    EXPECT_EQ(other[0]["BuildBarcode"], "75695459800000100001306902008229500123452001");
}

const char* const kBeneficiary = R"("Cedente": {"Nome": "Loja", "CodigoCedente": "%CODE%",
    "Agencia": "1234", "AgenciaDigito": "5", "Conta": "12345", "ContaDigito": "6",
    "Modalidade": "01"})";

std::string Input(const char* tipo, const char* layout, const char* code, const char* titles) {
    std::string beneficiary = kBeneficiary;
    // The 6 is the length of %CODE%, so the quotes around the placeholder stay in the JSON.
    beneficiary.replace(beneficiary.find("%CODE%"), 6, code);
    return std::string(R"({"TipoCobranca": ")") + tipo + R"(", "LayoutRemessa": ")" + layout +
           R"(", )" + beneficiary + R"(, "Titulos": [)" + titles + "]}";
}

TEST_F(CliCaixaBancoob, RemittanceFilesOfTheThreeBanks) {
    const char* two_titles = R"({"NossoNumero": "1", "Carteira": "RG", "Vencimento": "2027-01-15",
        "ValorDocumento": 10, "Mensagem": ["linha um", "linha dois"]},
        {"NossoNumero": "2", "Carteira": "SR", "Vencimento": "2027-01-15", "ValorDocumento": 20})";
    const auto caixa = Remittance(Input("cobCaixaEconomica", "c240", "123456", two_titles));
    // Two titles at two records each, between two headers and two trailers, make eight.
    ASSERT_EQ(caixa.size(), 8u);
    // 15122026 and 140730 are the fixed date and time, 000007 is the file number, and 050 closes
    // the slice.
    EXPECT_EQ(caixa[0].substr(143, 23), "15122026140730000007050");
    EXPECT_EQ(caixa[0].substr(191, 20), "REMESSA-PRODUCAO    ");
    EXPECT_EQ(caixa[4].substr(40, 17), "14000000000000002");

    const auto sicob = Remittance(Input("cobCaixaSicob", "c240", "87000012345", two_titles));
    ASSERT_EQ(sicob.size(), 8u);
    // Agency, code and the same digit 2 that the formatted beneficiary code ends with.
    EXPECT_EQ(sicob[0].substr(32, 16), "1234870000123452");
    EXPECT_EQ(sicob[0].substr(191, 20), "REMESSA-TESTE       ");
    for (const auto& records : {caixa, sicob}) {
        for (const auto& r : records)
            EXPECT_EQ(r.size(), 240u);
    }

    const char* bancoob_titles = R"({"NossoNumero": "1", "Carteira": "1",
        "Vencimento": "2027-01-15", "ValorDocumento": 10,
        "Mensagem": ["primeira linha", "segunda linha"]})";
    const auto bancoob = Remittance(Input("cobBancoob", "c400", "123456", bancoob_titles));
    ASSERT_EQ(bancoob.size(), 3u);
    for (const auto& r : bancoob)
        EXPECT_EQ(r.size(), 400u);
    // The message lines are upper-cased and joined by a space, and the 28 characters are padded to
    // the 40 columns.
    EXPECT_EQ(bancoob[1].substr(351, 40), PadRightTo("PRIMEIRA LINHA SEGUNDA LINHA", 40));
    EXPECT_EQ(bancoob[2].substr(394), "000003");
}

TEST_F(CliCaixaBancoob, LayoutsTheBanksDoNotWrite) {
    const char* title = R"({"NossoNumero": "1", "Carteira": "RG"})";
    // These local streams hide the fixture's own, because the test calls RunCli directly.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({"remittance", Write(Input("cobCaixaEconomica", "c400", "123456", title)),
                      "--out", (folder / "x.rem").string()},
                     out, err),
              1);
    EXPECT_EQ(err.str(),
              "Geracao do arquivo Remessa em 400 colunas não implementada o banco Caixa Economica "
              "Federal.\n");
    // The stream keeps what the first call wrote, so it has to be emptied or the second comparison
    // would see both refusals.
    err.str("");
    EXPECT_EQ(RunCli({"remittance", Write(Input("cobBancoob", "c240", "123456", title)), "--out",
                      (folder / "x.rem").string()},
                     out, err),
              1);
    EXPECT_EQ(err.str(),
              "Geracao do arquivo Remessa em 240 colunas não implementada para o banco BANCO "
              "COOPERATIVO DO BRASIL S.A..\n");
    // Both refusals were given the same target, so one check shows that neither left a file
    // behind.
    EXPECT_FALSE(fs::exists(folder / "x.rem"));
}

}  // namespace
}  // namespace wexo
