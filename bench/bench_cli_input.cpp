// The command line's path from a JSON file to a remittance: writes an input of N Bradesco
// titles (CNAB 400, one record per title, with the payer's full address), then reads it as the
// command line does (the text checked whole, then each title built as the file is written) and
// writes the remittance, timing both steps.
//   bench_cli_input TITLES FOLDER      (FOLDER/input.json and FOLDER/cli.rem are left behind)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/input.hpp"
#include "engine/boleto.hpp"
#include "util/clock.hpp"

namespace {

long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

void WriteInput(const std::filesystem::path& path, int titles) {
    std::ofstream out(path, std::ios::binary);
    out << R"({"TipoCobranca": "cobBradesco", "LayoutRemessa": "c400",
 "Cedente": {"Nome": "Comércio de Peças Araújo Ltda", "CodigoCedente": "1234567",
  "Agencia": "1234", "AgenciaDigito": "0", "Conta": "012345", "ContaDigito": "6",
  "TipoInscricao": "pJuridica", "CNPJCPF": "11222333000181", "Logradouro": "Rua das Acácias",
  "NumeroRes": "120", "Bairro": "Centro", "Cidade": "São José dos Campos", "UF": "SP",
  "CEP": "12210-000"},
 "Titulos": [)";
    char title[1024];
    for (int i = 1; i <= titles; ++i) {
        const int length =
            std::snprintf(title, sizeof title,
                          R"(%s
  {"NumeroDocumento": "NF%d/1", "SeuNumero": "%d", "Vencimento": "2027-01-15",
   "DataDocumento": "2026-12-15", "NossoNumero": "%d", "Carteira": "09",
   "ValorDocumento": %d.%02d, "ValorMoraJuros": 0.33, "Instrucao1": "06",
   "Sacado": {"Pessoa": "pFisica", "NomeSacado": "João da Conceição %d",
    "CNPJCPF": "11144477735", "Logradouro": "Av. Brasil", "Numero": "%d",
    "Bairro": "Jardim América", "Cidade": "Ribeirão Preto", "UF": "SP", "CEP": "14020-000"}})",
                          i == 1 ? "" : ",", i, i, i, 100 + i % 9000, i % 100, i, i % 5000);
        out.write(title, length);
    }
    out << "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_cli_input TITLES FOLDER\n";
        return 2;
    }
    const int titles = std::stoi(argv[1]);
    const std::filesystem::path folder = argv[2];
    const std::filesystem::path input = folder / "input.json";
    WriteInput(input, titles);

    const wexo::FixedClock clock(
        wexo::DateTime(wexo::Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30));
    const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    const auto started = std::chrono::steady_clock::now();
    wexo::TWexoBoleto engine;
    engine.SetClock(clock);
    wexo::StreamedInput input_titles(input.string());
    input_titles.LoadSettings(engine);
    const auto parsed = std::chrono::steady_clock::now();
    engine.SetNomeArqRemessa((folder / "cli.rem").string());
    const std::string path = engine.GenerateRemittance(
        1, [&input_titles](wexo::TWexoBoleto& e) { return input_titles.AddNextTitle(e); });
    const auto written = std::chrono::steady_clock::now();
    std::cout << "input_bytes " << std::filesystem::file_size(input) << "\n"
              << "file_bytes " << std::filesystem::file_size(path) << "\n"
              << "parse_seconds " << seconds(parsed - started) << "\n"
              << "write_seconds " << seconds(written - parsed) << "\n"
              << "peak_kb " << StatusKb("VmHWM") << "\n";
    return 0;
}
