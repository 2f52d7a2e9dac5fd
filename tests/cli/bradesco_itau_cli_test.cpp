// The worked examples of Bradesco and Itaú through the command line: `wexoboleto fields` and
// `wexoboleto remittance` reach both banks through "TipoCobranca" alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "support/cli_fixture.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class BradescoItauCli : public test::CliFixture {};

TEST_F(BradescoItauCli, BradescoFields) {
    const std::string input = Write(R"({"TipoCobranca": "cobBradesco",
      "Cedente": {"Agencia": "1234", "AgenciaDigito": "0", "Conta": "012345", "ContaDigito": "6"},
      "Titulos": [
        {"Carteira": "09", "NossoNumero": "00000000001", "Vencimento": "2010-05-10", "ValorDocumento": 100},
        {"Carteira": "09", "NossoNumero": "00000000002", "Vencimento": "2010-05-10", "ValorDocumento": 100}]})");
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    // The check digit covers carteira and nosso número, weighted 2 to 7 from the right. Number 1
    // gives 1 x 2 + 9 x 7 = 65, remainder 10 by 11, so 11 - 10 = 1. Number 2 gives 67, remainder
    // 1, and the resulting 10 is written as P.
    const auto expected = nlohmann::json::parse(R"([
      {"NossoNumero": "00000000001", "NossoNumeroCheckDigit": "1",
       "FormatNossoNumero": "09/00000000001-1",
       "BuildBarcode": "23799459800000100001234090000000000100123450",
       "BuildTypeableLine": "23791.23405 90000.000001 01001.234507 9 45980000010000",
       "FormatBeneficiaryCode": "1234-0/012345-6"},
      {"NossoNumero": "00000000002", "NossoNumeroCheckDigit": "P",
       "FormatNossoNumero": "09/00000000002-P",
       "BuildBarcode": "23797459800000100001234090000000000200123450",
       "BuildTypeableLine": "23791.23405 90000.000001 02001.234505 7 45980000010000",
       "FormatBeneficiaryCode": "1234-0/012345-6"}])");
    // Comparing whole documents also fails on a key too many; the order of the keys plays no part.
    EXPECT_EQ(nlohmann::json::parse(out.str()), expected);
}

TEST_F(BradescoItauCli, ItauFieldsAndAnEmptyCarteira) {
    const std::string input = Write(R"({"TipoCobranca": "cobItau",
      "Cedente": {"Agencia": "0057", "AgenciaDigito": "1", "Conta": "12345", "ContaDigito": "6"},
      "Titulos": [
        {"Carteira": "109", "NossoNumero": "12345678", "Vencimento": "2010-05-10", "ValorDocumento": 100},
        {"Carteira": "", "NossoNumero": "12345678", "Vencimento": "2010-05-10", "ValorDocumento": 100}]})");
    // One failing title sets the exit status to 1, yet the good title is still printed, and each
    // result keeps its title's place in the list.
    EXPECT_EQ(Run({"fields", input}), 1);
    const auto result = nlohmann::json::parse(out.str());
    ASSERT_EQ(result.size(), 2u);
    // Agency, account, carteira and nosso número enter the check digit with weights 2 and 1 in
    // turn from the right. The digits of the products add up to 80, a multiple of 10, so the digit
    // is 0.
    const auto expected = nlohmann::json::parse(R"(
      {"NossoNumero": "12345678", "NossoNumeroCheckDigit": "0",
       "FormatNossoNumero": "109/12345678-0",
       "BuildBarcode": "34191459800000100001091234567800057123456000",
       "BuildTypeableLine": "34191.09123 34567.800056 71234.560002 1 45980000010000",
       "FormatBeneficiaryCode": "0057/12345-6"})");
    EXPECT_EQ(result[0], expected);
    const std::string message = result[1]["error"];
    EXPECT_NE(message.find("Carteira"), std::string::npos) << message;
}

TEST_F(BradescoItauCli, ItauMixedCnab400File) {
    const std::string input = Write(R"({"TipoCobranca": "cobItau", "LayoutRemessa": "c400",
      "Cedente": {"Nome": "Empresa", "Agencia": "0057", "AgenciaDigito": "1", "Conta": "12345",
                  "ContaDigito": "6"},
      "Titulos": [
        {"Carteira": "102", "NossoNumero": "1", "Vencimento": "2027-01-15", "ValorDocumento": 10,
         "Mensagem": ["Linha um"]},
        {"Carteira": "109", "NossoNumero": "2", "Vencimento": "2027-01-15", "ValorDocumento": 10},
        {"Carteira": "107", "NossoNumero": "3", "Vencimento": "2027-01-15", "ValorDocumento": 10}]})");
    const fs::path target = folder / "itau.rem";
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--out", target.string()}),
              0)
        << err.str();
    const std::vector<std::string> records = Records(target);
    // One prefix per record. Title 102 has a message and takes two records, 61 and 62; title 109
    // starts with 1, and 107, without a message, takes 61 alone. With header and trailer that
    // makes six.
    const std::vector<std::string> expected = {"01", "61", "62", "1", "61", "9"};
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), 400u) << i;
        // The prefixes are one or two characters long, so only as much of the record as the
        // expected text covers is compared.
        EXPECT_EQ(records[i].substr(0, expected[i].size()), expected[i]) << i;
        // The single digit i + 1 behind five zeros fills the six-column record number, which holds
        // while there are fewer than ten records.
        EXPECT_EQ(records[i].substr(394), "00000" + std::to_string(i + 1)) << i;
    }
    EXPECT_EQ(records[0].substr(94, 6), "151226");
}

}  // namespace
}  // namespace wexo
