// The command line over every bank. `wexoboleto fields` on a sample title due in 2027: its keys
// in their order, a 44-digit barcode whose general check digit holds, and a typeable line that
// carries the barcode with valid field check digits (checked here with an independent modulo
// 10/11, not with the engine's calculator). `wexoboleto remittance` in each layout: the file the
// engine writes for the same input, or the engine's refusal of a layout the bank does not write.
// The banks' own values are their tests'; these are what the command line adds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/commands.hpp"
#include "engine/boleto.hpp"
#include "util/clock.hpp"
#include "util/error.hpp"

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
    bool writes400;
    bool writes240;
    const char* carteira;
    // Beneficiary settings that differ from the common sample, as JSON.
    const char* cedente;
};

// One line per bank: its selector name, its number in the barcode, the layouts it writes, the
// carteira of its sample and what its beneficiary needs besides the common sample.
// clang-format off
const SampleBank kBanks[] = {
    {"cobBancoDoBrasil",  "001", true,  true,  "18",  "{}"},
    {"cobCaixaEconomica", "104", false, true,  "RG",  R"({"CodigoCedente": "123456"})"},
    {"cobCaixaSicob",     "104", false, true,  "",    R"({"CodigoCedente": "87000012345"})"},
    {"cobBancoob",        "756", true,  false, "1",   "{}"},
    {"cobBradesco",       "237", true,  false, "09",  "{}"},
    {"cobItau",           "341", true,  true,  "109", "{}"},
    {"cobSicred",         "748", true,  false, "1",   R"({"AgenciaDigito": "02", "Modalidade": "3"})"},
    {"cobBanrisul",       "041", true,  true,  "1",   "{}"},
    {"cobBancoMercantil", "389", true,  false, "9",   "{}"},
    {"cobHSBC",           "399", true,  false, "00",  "{}"},
    {"cobSantander",      "033", true,  false, "102", "{}"},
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

    // The sample input of the bank, with titles (a JSON array) and the layout given.
    std::string SampleInput(const nlohmann::ordered_json& titles,
                            const std::string& layout = "c400") const {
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
                                              {"LayoutRemessa", layout},
                                              {"Cedente", cedente},
                                              {"Titulos", titles}};
        const std::string path = (folder / ("in-" + layout + ".json")).string();
        std::ofstream(path, std::ios::binary) << input.dump(2);
        return path;
    }

    // One title due 2027-03-10 of R$ 1.234,56, with the bank's carteira and members added.
    nlohmann::ordered_json Title(const std::string& nosso_numero,
                                 const nlohmann::ordered_json& members = {}) const {
        nlohmann::ordered_json title = {{"NossoNumero", nosso_numero},
                                        {"Carteira", GetParam().carteira},
                                        {"Vencimento", "2027-03-10"},
                                        {"ValorDocumento", "1234.56"}};
        for (const auto& [key, value] : members.items())
            title[key] = value;
        return title;
    }

    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path folder;
};

TEST_P(EveryBank, FieldsDueIn2027) {
    const SampleBank& bank = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(
        RunCli({"fields", SampleInput(nlohmann::ordered_json::array({Title("123")}))}, out, err), 0)
        << err.str() << out.str();
    EXPECT_EQ(err.str(), "");
    const auto all = nlohmann::ordered_json::parse(out.str());
    ASSERT_EQ(all.size(), 1u);
    const auto& fields = all.at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : fields.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"NossoNumero", "NossoNumeroCheckDigit",
                                              "FormatNossoNumero", "BuildBarcode",
                                              "BuildTypeableLine", "FormatBeneficiaryCode"}));
    const std::string barcode = fields.at("BuildBarcode").get<std::string>();
    ASSERT_EQ(barcode.size(), 44u) << barcode;
    ASSERT_EQ(barcode.find_first_not_of("0123456789"), std::string::npos) << barcode;
    EXPECT_EQ(barcode.substr(0, 4), std::string(bank.bank_number) + "9");
    EXPECT_EQ(barcode.substr(4, 1), std::to_string(BarcodeDigit(barcode)));
    // 2027-03-10 lies 746 days after the factor's restart at 1000 on 2025-02-22.
    EXPECT_EQ(barcode.substr(5, 14), "1746" + std::string("0000123456"));
    EXPECT_EQ(fields.at("BuildTypeableLine").get<std::string>(), ExpectedLine(barcode));
}

// Two titles, the first with messages, a fine and a payer, so that every kind of record a bank
// writes for a title is in the file. The command builds its titles one at a time as the file
// is written; the engine here gets the same input whole.
TEST_P(EveryBank, RemittanceOfEachLayout) {
    const SampleBank& bank = GetParam();
    const nlohmann::ordered_json titles = nlohmann::ordered_json::array(
        {Title("123", {{"Mensagem", {"primeira linha", "segunda linha"}},
                       {"PercentualMulta", 2},
                       {"Sacado",
                        {{"Pessoa", "pFisica"},
                         {"NomeSacado", "Maria"},
                         {"CNPJCPF", "11144477735"},
                         {"Cidade", "Curitiba"},
                         {"UF", "PR"},
                         {"CEP", "80060070"}}}}),
         Title("124", {{"ValorDocumento", "50.25"}})});
    const std::string now = "2026-12-15T14:07:30";
    const FixedClock clock(*DateTime::ParseIso(now));
    for (const auto& [layout, writes, width] :
         {std::tuple{"c400", bank.writes400, 400u}, std::tuple{"c240", bank.writes240, 240u}}) {
        SCOPED_TRACE(layout);
        const std::string input = SampleInput(titles, layout);
        const fs::path target = folder / (std::string("cli-") + layout + ".rem");
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunCli(
            {"--now", now, "remittance", input, "--file-number", "7", "--out", target.string()},
            out, err);

        TWexoBoleto engine;
        LoadEngineFromFile(input, clock, engine);
        engine.SetNomeArqRemessa((folder / (std::string("engine-") + layout + ".rem")).string());
        if (!writes) {
            std::string refusal = "(no error)";
            try {
                engine.GenerateRemittance(7);
            } catch (const Error& e) {
                refusal = e.what();
            }
            EXPECT_EQ(status, 1);
            EXPECT_EQ(err.str(), refusal + "\n");
            EXPECT_EQ(out.str(), "");
            EXPECT_FALSE(fs::exists(target));
            continue;
        }
        ASSERT_EQ(status, 0) << err.str();
        EXPECT_EQ(out.str(), target.string() + "\n");
        const std::string file = ReadBytes(target);
        EXPECT_EQ(file, ReadBytes(engine.GenerateRemittance(7)));
        // Header, at least one record a title, trailer: each of the layout's width, in CR LF.
        std::size_t records = 0;
        std::size_t start = 0;
        for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos;
             start = end + 2, ++records) {
            EXPECT_EQ(end - start, width) << "record " << records + 1;
        }
        EXPECT_EQ(start, file.size()) << "the file ends in CR LF";
        EXPECT_GE(records, 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Sample, EveryBank, ::testing::ValuesIn(kBanks),
                         [](const ::testing::TestParamInfo<SampleBank>& info) {
                             return std::string(info.param.tipo);
                         });

}  // namespace
}  // namespace wexo
