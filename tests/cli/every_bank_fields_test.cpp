// `wexoboleto fields` over a sample title of every bank, due in 2027: a 44-digit barcode whose
// general check digit holds, and a typeable line that carries the barcode with valid field
// check digits. The digits are checked here with an independent modulo 10/11, not with the
// engine's calculator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/commands.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

int Modulo10(const std::string& digits) {
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int product = (*it - '0') * weight;
        sum += product / 10 + product % 10;
        weight = 3 - weight;
    }
    return (10 - sum % 10) % 10;
}

int BarcodeDigit(const std::string& barcode) {
    const std::string digits = barcode.substr(0, 4) + barcode.substr(5);
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 1 : digit;
}

std::string LineField(const std::string& digits) {
    return digits.substr(0, 5) + "." + digits.substr(5) + std::to_string(Modulo10(digits));
}

// The typeable line a barcode must give.
std::string ExpectedLine(const std::string& b) {
    return LineField(b.substr(0, 3) + "9" + b.substr(19, 5)) + " " + LineField(b.substr(24, 10)) +
           " " + LineField(b.substr(34, 10)) + " " + b.substr(4, 1) + " " + b.substr(5, 14);
}

struct SampleBank {
    const char* tipo;
    const char* bank_number;
    const char* carteira;
    // Beneficiary settings that differ from the common sample, as JSON.
    const char* cedente;
};

// One line per bank: its selector name, its number in the barcode, the carteira of its sample
// and what its beneficiary needs besides the common sample.
// clang-format off
const SampleBank kBanks[] = {
    {"cobBancoDoBrasil",  "001", "18",  "{}"},
    {"cobCaixaEconomica", "104", "RG",  R"({"CodigoCedente": "123456"})"},
    {"cobCaixaSicob",     "104", "",    R"({"CodigoCedente": "87000012345"})"},
    {"cobBancoob",        "756", "1",   "{}"},
    {"cobBradesco",       "237", "09",  "{}"},
    {"cobItau",           "341", "109", "{}"},
    {"cobSicred",         "748", "1",   R"({"AgenciaDigito": "02", "Modalidade": "3"})"},
    {"cobBanrisul",       "041", "1",   "{}"},
    {"cobBancoMercantil", "389", "9",   "{}"},
    {"cobHSBC",           "399", "00",  "{}"},
    {"cobSantander",      "033", "102", "{}"},
};
// clang-format on

void PrintTo(const SampleBank& bank, std::ostream* os) {
    *os << bank.tipo;
}

class EveryBank : public ::testing::TestWithParam<SampleBank> {
  protected:
    EveryBank() {
        folder =
            fs::temp_directory_path() / ("wexo-cli-every-bank-" + std::string(GetParam().tipo));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~EveryBank() override { fs::remove_all(folder); }

    std::string SampleInput() const {
        const SampleBank& bank = GetParam();
        nlohmann::ordered_json cedente = {{"Nome", "Empresa"},
                                          {"CodigoCedente", "1234567"},
                                          {"CodigoTransmissao", "123456789"},
                                          {"Agencia", "1234"},
                                          {"AgenciaDigito", "5"},
                                          {"Conta", "12345"},
                                          {"ContaDigito", "6"},
                                          {"Modalidade", "01"},
                                          {"Convenio", "1234567"},
                                          {"TipoInscricao", "pJuridica"},
                                          {"CNPJCPF", "11222333000181"}};
        const nlohmann::json overrides = nlohmann::json::parse(bank.cedente);
        for (const auto& [key, value] : overrides.items()) {
            cedente[key] = value;
        }
        const nlohmann::ordered_json input = {{"TipoCobranca", bank.tipo},
                                              {"Cedente", cedente},
                                              {"Titulos",
                                               {{{"NossoNumero", "123"},
                                                 {"Carteira", bank.carteira},
                                                 {"Vencimento", "2027-03-10"},
                                                 {"ValorDocumento", "1234.56"}}}}};
        const std::string path = (folder / "in.json").string();
        std::ofstream(path, std::ios::binary) << input.dump(2);
        return path;
    }

    fs::path folder;
};

TEST_P(EveryBank, FieldsDueIn2027) {
    const SampleBank& bank = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCli({"fields", SampleInput()}, out, err), 0) << err.str() << out.str();
    const auto fields = nlohmann::json::parse(out.str()).at(0);
    const std::string barcode = fields.at("BuildBarcode").get<std::string>();
    ASSERT_EQ(barcode.size(), 44u) << barcode;
    ASSERT_EQ(barcode.find_first_not_of("0123456789"), std::string::npos) << barcode;
    EXPECT_EQ(barcode.substr(0, 4), std::string(bank.bank_number) + "9");
    EXPECT_EQ(barcode.substr(4, 1), std::to_string(BarcodeDigit(barcode)));
    // 2027-03-10 lies 746 days after the factor's restart at 1000 on 2025-02-22.
    EXPECT_EQ(barcode.substr(5, 14), "1746" + std::string("0000123456"));
    EXPECT_EQ(fields.at("BuildTypeableLine").get<std::string>(), ExpectedLine(barcode));
}

INSTANTIATE_TEST_SUITE_P(Sample, EveryBank, ::testing::ValuesIn(kBanks),
                         [](const ::testing::TestParamInfo<SampleBank>& info) {
                             return std::string(info.param.tipo);
                         });

}  // namespace
}  // namespace wexo
