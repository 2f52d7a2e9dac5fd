// Writes one remittance file of N titles and reports the file size and the memory held by the
// titles before writing, so that bench/run can separate what the writer adds from what the
// title list costs. LAYOUT is "240" (Banco do Brasil, two segments per title: at most 49,999
// titles in its lot) or "400" (Bradesco, one record per title: at most 999,997 in a file).
//   bench_remittance LAYOUT TITLES FOLDER      (FOLDER/bench.rem is left behind)
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bank_samples.hpp"

namespace {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unknown.
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string layout = argc == 4 ? argv[1] : "";
    if (layout != "240" && layout != "400") {
        std::cerr << "usage: bench_remittance 240|400 TITLES FOLDER\n";
        return 2;
    }
    const bool cnab240 = layout == "240";
    const int titles = std::stoi(argv[2]);
    const auto started = std::chrono::steady_clock::now();
    const wexo::FixedClock clock(
        wexo::DateTime(wexo::Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30));
    auto engine = wexo::bench::SampleEngine(
        cnab240 ? wexo::TWexoTipoCobranca::cobBancoDoBrasil : wexo::TWexoTipoCobranca::cobBradesco,
        titles, clock);
    engine->LayoutRemessa =
        cnab240 ? wexo::TWexoLayoutRemessa::c240 : wexo::TWexoLayoutRemessa::c400;
    engine->SetNomeArqRemessa((std::filesystem::path(argv[3]) / "bench.rem").string());
    const long titles_kb = StatusKb("VmRSS");
    const auto built = std::chrono::steady_clock::now();
    const std::clock_t cpu_before = std::clock();
    std::string path;
    try {
        path = engine->GenerateRemittance(1);
    } catch (const std::exception& e) {
        std::cerr << "bench_remittance: " << e.what() << "\n";
        return 1;
    }
    const std::clock_t cpu_after = std::clock();
    const auto written = std::chrono::steady_clock::now();
    const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    std::cout << "file_bytes " << std::filesystem::file_size(path) << "\n"
              << "rss_with_titles_kb " << titles_kb << "\n"
              << "peak_kb " << StatusKb("VmHWM") << "\n"
              << "build_seconds " << seconds(built - started) << "\n"
              << "write_seconds " << seconds(written - built) << "\n"
              << "write_cpu_seconds "
              << static_cast<double>(cpu_after - cpu_before) / CLOCKS_PER_SEC << "\n";
    return 0;
}
