// Mercantil, HSBC and Santander through the command line: the worked examples of their boleto
// fields and a remittance file of two titles each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "cli/commands.hpp"
#include "support/cli_fixture.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Runs `fields` and `remittance` on small JSON inputs and compares the results with worked values.
// Input joins a fixed beneficiary with the fragments a test supplies, Write makes the text a file
// the command can read, and Run leaves what the command prints in out and err. The field tests
// compare that output as parsed JSON. The remittance test goes through Remittance, which checks
// the exit status and the record width, and then looks at fixed columns of the returned records.
class CliBanks : public test::CliFixture {
  protected:
    // The records of a remittance run with a fixed clock and file number 7; each must end in
    // CR LF.
    std::vector<std::string> Remittance(const std::string& input) {
        const std::string target = (folder / "out.rem").string();
        // A fatal ASSERT_EQ needs a function returning void, so a failed run is only recorded here
        // and the code goes on to read the target.
        EXPECT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", Write(input), "--file-number",
                       "7", "--out", target}),
                  0)
            << err.str();
        const std::vector<std::string> lines = Records(target);
        for (const std::string& line : lines)
            EXPECT_EQ(line.size(), 400u);
        return lines;
    }

    // Both fragments are spliced in as raw JSON. The cedente text follows a comma, so it must hold
    // at least one member, without braces; titles holds comma-separated objects and may be empty.
    static std::string Input(const std::string& bank, const std::string& cedente,
                             const std::string& titles) {
        return R"({"TipoCobranca": ")" + bank + R"(",
          "Cedente": {"Nome": "Empresa", "Agencia": "1234", "AgenciaDigito": "5",
                      "Conta": "12345", "ContaDigito": "6", )" +
               cedente + R"(},
          "Titulos": [)" +
               titles + "]}";
    }
};

TEST_F(CliBanks, MercantilFields) {
    const std::string input = Write(Input("cobBancoMercantil", R"("CodigoCedente": "12345678")", R"(
        {"NossoNumero": "123456", "Carteira": "9", "Vencimento": "2010-05-10", "ValorDocumento": 100},
        {"NossoNumero": "123457", "Carteira": "9", "Vencimento": "2010-05-10", "ValorDocumento": 100})"));
    // Fatal, because parsing the output of a failed run could throw before err is shown.
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    // In the first barcode 4598 is the number of days from 1997-10-07 to 2010-05-10 and 0000010000
    // is 100.00 in cents; then come agency 1234, the formatted number 22091234560 and the
    // beneficiary code. The second barcode starts with 38992 but its line with 38991: the line's
    // fifth digit is the first one after the amount, and the general check digit 2 stands alone
    // further on.
    const auto expected = nlohmann::json::parse(R"([
      {"NossoNumero": "123456", "NossoNumeroCheckDigit": "0", "FormatNossoNumero": "22091234560",
       "BuildBarcode": "38991459800000100001234220912345601234567800",
       "BuildTypeableLine": "38991.23420 20912.345608 12345.678002 1 45980000010000",
       "FormatBeneficiaryCode": "1234-5/0000012345-6"},
      {"NossoNumero": "123457", "NossoNumeroCheckDigit": "9", "FormatNossoNumero": "22091234579",
       "BuildBarcode": "38992459800000100001234220912345791234567800",
       "BuildTypeableLine": "38991.23420 20912.345798 12345.678002 2 45980000010000",
       "FormatBeneficiaryCode": "1234-5/0000012345-6"}])");
    // Comparing parsed values leaves blanks and the order of the keys out of the test, but the
    // order of the titles still counts.
    EXPECT_EQ(nlohmann::json::parse(out.str()), expected);
}

TEST_F(CliBanks, HsbcFields) {
    const std::string input = Write(Input("cobHSBC", R"("Modalidade": "")", R"(
        {"NossoNumero": "1", "Carteira": "000", "Vencimento": "2010-05-10", "ValorDocumento": 100},
        {"NossoNumero": "6", "Carteira": "00", "Vencimento": "2010-05-10", "ValorDocumento": 100})"));
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    // The check digits fit a modulo 11 with weight 2 on the last digit: 1 gives 11 - 2 = 9, while
    // 6 gives 12, remainder 1, and 11 - 1 = 10, which is written P. The barcode has the account as
    // 12345, whereas the beneficiary code adds its digit 6.
    const auto expected = nlohmann::json::parse(R"([
      {"NossoNumero": "0000000001", "NossoNumeroCheckDigit": "9",
       "FormatNossoNumero": "00 000 000 01 9",
       "BuildBarcode": "39995459800000100000000000001123400123450001",
       "BuildTypeableLine": "39990.00007 00001.123405 01234.500013 5 45980000010000",
       "FormatBeneficiaryCode": "1234 0123456"},
      {"NossoNumero": "0000000006", "NossoNumeroCheckDigit": "P",
       "FormatNossoNumero": "00 000 000 06 P",
       "BuildBarcode": "39994459800000100000000000006123400123450001",
       "BuildTypeableLine": "39990.00007 00006.123400 01234.500013 4 45980000010000",
       "FormatBeneficiaryCode": "1234 0123456"}])");
    EXPECT_EQ(nlohmann::json::parse(out.str()), expected);
}

TEST_F(CliBanks, SantanderFields) {
    const std::string input =
        Write(Input("cobSantander", R"("CodigoCedente": "1234567", "Modalidade": "102")", R"(
        {"NossoNumero": "1", "Carteira": "5", "Vencimento": "2010-05-10", "ValorDocumento": 100})"));
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    // The barcode ends in 102, the Modalidade of the beneficiary, and not in the title's Carteira,
    // 5.
    const auto expected = nlohmann::json::parse(R"([
      {"NossoNumero": "000000000001", "NossoNumeroCheckDigit": "9",
       "FormatNossoNumero": "000000000001 9",
       "BuildBarcode": "03394459800000100009123456700000000000190102",
       "BuildTypeableLine": "03399.12347 56700.000005 00001.901024 4 45980000010000",
       "FormatBeneficiaryCode": "1234-5/1234567"}])");
    EXPECT_EQ(nlohmann::json::parse(out.str()), expected);
}

TEST_F(CliBanks, RemittanceFilesOfTwoTitles) {
    // One amount is a JSON number and the other a string; both forms must be accepted.
    const std::string titles = R"(
        {"NossoNumero": "1", "Carteira": "101", "Vencimento": "2027-03-10", "ValorDocumento": 100},
        {"NossoNumero": "2", "Carteira": "101", "Vencimento": "2027-03-10", "ValorDocumento": "50.50"})";
    struct Case {
        const char* bank;
        const char* cedente;
        // Columns count from 1, so 390 with eleven characters reaches the end of a 400-character
        // record.
        int from;  // a field of the header to check
        const char* header_field;
    };
    // The first value is file number 7 as 00007 followed by record number 000001. The last is the
    // 15-digit transmission code padded on the left to 20.
    const Case cases[] = {
        {"cobBancoMercantil", R"("CodigoCedente": "12345678")", 390, "00007000001"},
        {"cobHSBC", R"("CodigoCedente": "")", 27, "012345512340123456"},
        {"cobSantander", R"("CodigoTransmissao": "123456789012345")", 27, "00000123456789012345"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Remittance(Input(c.bank, c.cedente, titles));
        // Stops before the indexing below if a header, title or trailer record is absent.
        ASSERT_EQ(lines.size(), 4u) << c.bank;
        const std::string header_field = c.header_field;
        EXPECT_EQ(Copy(lines[0], c.from, static_cast<int>(header_field.size())), header_field)
            << c.bank;
        // The date of the --now argument, 2026-12-15, as day, month and two-digit year.
        EXPECT_EQ(Copy(lines[0], 95, 6), "151226") << c.bank;
        for (int i = 0; i < 4; ++i) {
            // The last six columns number the records from 000001 in the header to 000004 in the
            // trailer.
            EXPECT_EQ(Copy(lines[i], 395, 6), ZeroPadInt(6, i + 1)) << c.bank << " line " << i;
        }
    }
    // Santander's trailer carries the file's total: 100.00 + 50.50.
    const std::vector<std::string> santander =
        Remittance(Input("cobSantander", R"("CodigoTransmissao": "123456789012345")", titles));
    ASSERT_EQ(santander.size(), 4u);
    // After the 9 that marks the trailer, 000004 equals the number of records in the file, and the
    // sum follows in cents over 13 digits: 10000 + 5050 = 15050.
    EXPECT_EQ(Copy(santander[3], 1, 20), "9000004" + std::string("0000000015050"));
}

}  // namespace
}  // namespace wexo
