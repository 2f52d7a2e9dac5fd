// Printing throughput: 1,000 (and 100, to show the cost per page is flat) standard boleto pages
// of mixed banks, prepared and written to one PDF file. Reports pages per second and bytes per page
// (no logos). Targets: at least 300 pages per second on one core, at most 30 KB per page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bank_samples.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "print/qt_renderer.hpp"

namespace wexo::bench {
namespace {

const FixedClock kClock(DateTime(Date::FromYmd(2026, 12, 15), 50000));

const TWexoTipoCobranca kBanks[] = {
    TWexoTipoCobranca::cobBancoDoBrasil,
    TWexoTipoCobranca::cobBradesco,
    TWexoTipoCobranca::cobItau,
    TWexoTipoCobranca::cobBancoob,
};

// One engine and printing component per bank, their titles together making the pages asked for.
struct MixedBanks {
    std::vector<std::unique_ptr<TWexoBoleto>> engines;
    std::vector<std::unique_ptr<TWexoBoletoFCFortes>> components;

    explicit MixedBanks(int pages) {
        const int banks = static_cast<int>(std::size(kBanks));
        for (int b = 0; b < banks; ++b) {
            const int titles = pages / banks + (b < pages % banks ? 1 : 0);
            engines.push_back(SampleEngine(kBanks[b], titles, kClock));
            auto component = std::make_unique<TWexoBoletoFCFortes>();
            component->SetWexoBoleto(engines.back().get());
            component->SoftwareHouse = "wexoboleto";
            components.push_back(std::move(component));
        }
    }

    Document Pages() {
        Document all;
        for (auto& component : components) {
            Document pages = component->PreparePages();
            for (Page& page : pages.pages)
                all.pages.push_back(std::move(page));
        }
        return all;
    }
};

void BM_StandardPagesToPdf(benchmark::State& state) {
    EnsureQtApplication();
    MixedBanks banks(static_cast<int>(state.range(0)));
    const std::string path =
        (std::filesystem::temp_directory_path() / "wexoboleto-bench-print.pdf").string();
    std::size_t pages = 0;
    for (auto _ : state) {
        const Document document = banks.Pages();
        WritePdf(document, path);
        pages = document.pages.size();
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["bytes_per_page"] = bytes / static_cast<double>(pages);
}
BENCHMARK(BM_StandardPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000)->Arg(100);

// Preparing the pages alone: the layouts and the bank rules, without drawing.
void BM_StandardPagesPrepared(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    MixedBanks banks(pages);
    for (auto _ : state)
        benchmark::DoNotOptimize(banks.Pages());
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StandardPagesPrepared)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100);

}  // namespace
}  // namespace wexo::bench

BENCHMARK_MAIN();
