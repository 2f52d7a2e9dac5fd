// Banrisul and Sicredi through the command line: the banks' worked examples and their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/commands.hpp"
#include "support/cli_fixture.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class BankCli : public test::CliFixture {
  protected:
    // Lines of a remittance file, checking the CR LF after each one.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            // ADD_FAILURE marks the test as failed but lets it go on. The break is needed because
            // npos + 2 wraps around to 1, which would send the loop back to the second character.
            if (end == std::string::npos) {
                ADD_FAILURE() << "line without CR LF";
                break;
            }
            lines.push_back(text.substr(start, end - start));
            // Moving past both terminator bytes lets a text that ends in CR LF leave the loop with
            // start equal to its size, so no empty record is added at the end.
            start = end + 2;
        }
        return lines;
    }
};

const char* const kBanrisul = R"({"TipoCobranca": "cobBanrisul", "LayoutRemessa": "LAYOUT",
  "Cedente": {"Nome": "Casa Bella", "CodigoCedente": "1234567", "Agencia": "1234",
              "AgenciaDigito": "5", "Conta": "1234567", "ContaDigito": "8",
              "ResponEmissao": "tbCliEmite"},
  "Titulos": [
    {"NossoNumero": "00000001", "Carteira": "1", "Vencimento": "2010-05-10",
     "ValorDocumento": "100.00", "PercentualMulta": 2},
    {"NossoNumero": "2", "Carteira": "1", "Vencimento": "2010-05-10", "ValorDocumento": "50.25"}]})";

std::string BanrisulInput(const std::string& layout) {
    std::string text = kBanrisul;
    // The search is case sensitive, so it passes over the key LayoutRemessa and finds the
    // placeholder, whose six characters give way to c400 or c240.
    text.replace(text.find("LAYOUT"), 6, layout);
    return text;
}

TEST_F(BankCli, BanrisulFields) {
    ASSERT_EQ(Run({"fields", Write("in.json", BanrisulInput("c400"))}), 0) << err.str();
    const auto fields = nlohmann::json::parse(out.str());
    ASSERT_EQ(fields.size(), 2u);
    // Read from the left: bank 041, currency 9, check digit 8, due factor 4598, amount 0000010000
    // in cents, then the 25 digits of the free field, where agency 1234, code 1234567 and nosso
    // número 00000001 follow the leading 2.
    EXPECT_EQ(fields[0]["BuildBarcode"], "04198459800000100002123412345670000000104129");
    // The two digits after the point are chained. Weighting 1 by 2 gives 2, and 10 - 2 = 8; then
    // 18, weighted 2 and 3 from the right, gives 16 + 3 = 19, remainder 8 by 11, and 11 - 8 = 3.
    EXPECT_EQ(fields[0]["FormatNossoNumero"], "00000001.83");
    EXPECT_EQ(fields[0]["NossoNumeroCheckDigit"], "");
    EXPECT_EQ(fields[0]["FormatBeneficiaryCode"], "1234-5/1234567");
    EXPECT_EQ(fields[1]["FormatNossoNumero"], "00000002.64");
}

TEST_F(BankCli, BanrisulControlDigitsOfTheNossoNumero) {
    const std::string input = Write("nc.json", R"({"TipoCobranca": "cobBanrisul",
      "Cedente": {"Agencia": "1234", "Conta": "1234567"},
      "Titulos": [{"NossoNumero": "12345678"}, {"NossoNumero": "16"}, {"NossoNumero": "5"}]})");
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    const auto fields = nlohmann::json::parse(out.str());
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0]["FormatNossoNumero"], "12345678.25");
    // Here the first digit has to change. 16 gives 6, but 166 sums to 34, which leaves 1 by 11 and
    // has no single digit; the first digit moves up to 7, and 167 sums to 36, remainder 3, giving
    // 8.
    EXPECT_EQ(fields[1]["FormatNossoNumero"], "00000016.78");
    // 5 gives 9, and 59 sums to 33, which leaves 0 by 11, so the second digit is 0 rather than 11.
    EXPECT_EQ(fields[2]["FormatNossoNumero"], "00000005.90");
}

TEST_F(BankCli, BanrisulRemittances) {
    const std::string file400 = (folder / "b400.rem").string();
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance",
                   Write("in400.json", BanrisulInput("c400")), "--out", file400}),
              0)
        << err.str();
    const std::vector<std::string> lines400 = Lines(ReadBytes(file400));
    ASSERT_EQ(lines400.size(), 4u);
    for (const std::string& line : lines400)
        EXPECT_EQ(line.size(), 400u);
    EXPECT_EQ(lines400[3].substr(27, 13), "0000000015025");
    EXPECT_EQ(lines400[3].substr(394), "000004");

    const std::string file240 = (folder / "b240.rem").string();
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance",
                   Write("in240.json", BanrisulInput("c240")), "--out", file240}),
              0)
        << err.str();
    const std::vector<std::string> lines240 = Lines(ReadBytes(file240));
    ASSERT_EQ(lines240.size(), 9u);  // header pair, P Q R, P Q, trailer pair
    for (const std::string& line : lines240)
        EXPECT_EQ(line.size(), 240u);
    EXPECT_EQ(lines240[4].substr(8, 7), "00003R ");
    // The batch trailer counts 7 records, which are the batch header, five details and itself,
    // then 2 titles, then their total of 10000 + 5025 cents in 17 digits.
    EXPECT_EQ(lines240[7].substr(17, 29),
              "000007000002"
              "00000000000015025");
    EXPECT_EQ(lines240[8].substr(23, 6), "000009");
}

const char* const kSicredi = R"({"TipoCobranca": "cobSicred", "LayoutRemessa": "c400",
  "Cedente": {"Nome": "Casa Bella", "CodigoCedente": "12345", "Agencia": "0101",
              "AgenciaDigito": "02", "Conta": "12345", "ContaDigito": "6"},
  "Titulos": [
    {"NossoNumero": "09200001", "Vencimento": "2010-05-10", "ValorDocumento": "100.00",
     "Mensagem": ["Linha um", "Linha dois"]},
    {"NossoNumero": "09200013", "Vencimento": "2010-05-10", "ValorDocumento": "100.00"}]})";

TEST_F(BankCli, SicrediFieldsAndRemittance) {
    const std::string input = Write("in.json", kSicredi);
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    auto fields = nlohmann::json::parse(out.str());
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]["NossoNumeroCheckDigit"], "6");
    EXPECT_EQ(fields[0]["FormatNossoNumero"], "09/200001-6");
    EXPECT_EQ(fields[0]["BuildBarcode"], "74897459800000100001109200001601010212345102");
    EXPECT_EQ(fields[0]["FormatBeneficiaryCode"], "0101.02.12345");
    EXPECT_EQ(fields[1]["NossoNumeroCheckDigit"], "1");

    std::string with_modality = kSicredi;
    // The closing quote in the search keeps it from matching ContaDigito, and the new pair lands
    // inside Cedente. Modalidade 3 then opens the free field with 31, where the barcode above has
    // 11.
    with_modality.insert(with_modality.find("\"Conta\""), "\"Modalidade\": \"3\", ");
    ASSERT_EQ(Run({"fields", Write("modality.json", with_modality)}), 0) << err.str();
    fields = nlohmann::json::parse(out.str());
    EXPECT_EQ(fields[0]["BuildBarcode"].get<std::string>().substr(19, 2), "31");

    const std::string file = (folder / "s.rem").string();
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--file-number", "12",
                   "--out", file}),
              0)
        << err.str();
    const std::vector<std::string> lines = Lines(ReadBytes(file));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 400u);
    EXPECT_EQ(lines[0].substr(110, 7), "0000012");
    EXPECT_EQ(lines[0].substr(390), "2.00000001");
    EXPECT_EQ(lines[1].substr(47, 9), "092000016");
    // The two message lines are upper-cased and joined by one space, 19 characters padded with 41
    // blanks to 60 columns; the record number takes the last six.
    EXPECT_EQ(lines[1].substr(334, 66), "LINHA UM LINHA DOIS" + std::string(41, ' ') + "000002");
    EXPECT_EQ(lines[2].substr(394), "000003");
    EXPECT_EQ(lines[3].substr(394), "000004");
}

}  // namespace
}  // namespace wexo
