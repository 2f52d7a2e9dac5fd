// Writes one remittance file of N titles fed to the engine one at a time, as the command line
// does, and reports the file size, the time and the peak memory. LAYOUT is "240" (Banco do Brasil,
// two segments per title: at most 49,999 titles in its lot) or "400" (Bradesco, one record per
// title: at most 999,997 in a file).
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
    const auto bank =
        cnab240 ? wexo::TWexoTipoCobranca::cobBancoDoBrasil : wexo::TWexoTipoCobranca::cobBradesco;
    auto engine = wexo::bench::SampleEngine(bank, 0, clock);
    const std::string carteira = wexo::bench::SampleCarteira(bank);
    int fed = 0;
    // The time the feed takes to make the titles, which a caller spends before any writer.
    std::chrono::steady_clock::duration feeding{};
    const auto feed = [&](wexo::TWexoBoleto& e) {
        if (fed == titles) return false;
        const auto began = std::chrono::steady_clock::now();
        wexo::bench::FillSampleTitle(e.AddTitle(), ++fed, carteira);
        feeding += std::chrono::steady_clock::now() - began;
        return true;
    };
    engine->LayoutRemessa =
        cnab240 ? wexo::TWexoLayoutRemessa::c240 : wexo::TWexoLayoutRemessa::c400;
    engine->SetNomeArqRemessa((std::filesystem::path(argv[3]) / "bench.rem").string());
    const auto built = std::chrono::steady_clock::now();
    const std::clock_t cpu_before = std::clock();
    std::string path;
    try {
        path = engine->GenerateRemittance(1, feed);
    } catch (const std::exception& e) {
        std::cerr << "bench_remittance: " << e.what() << "\n";
        return 1;
    }
    const std::clock_t cpu_after = std::clock();
    const auto written = std::chrono::steady_clock::now();
    const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    std::cout << "file_bytes " << std::filesystem::file_size(path) << "\n"
              << "peak_kb " << StatusKb("VmHWM") << "\n"
              << "setup_seconds " << seconds(built - started) << "\n"
              << "write_seconds " << seconds(written - built) << "\n"
              << "feed_seconds " << seconds(feeding) << "\n"
              << "write_cpu_seconds "
              << static_cast<double>(cpu_after - cpu_before) / CLOCKS_PER_SEC << "\n";
    return 0;
}
