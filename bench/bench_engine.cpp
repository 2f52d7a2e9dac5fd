// The engine's hot paths per bank: the nosso-número check digit, the barcode with its typeable
// line, and each remittance record kind.
#include <benchmark/benchmark.h>

#include "bank_samples.hpp"
#include "engine/banco_class.hpp"
#include "util/error.hpp"

namespace wexo::bench {
namespace {

// The time is in seconds of the day, so 50000 is 13:53:20. Holding it fixed keeps the dates and
// times written into headers equal between runs.
const FixedClock kClock(DateTime(Date::FromYmd(2026, 12, 15), 50000));
constexpr int kTitles = 512;

// The first benchmark argument is the enum's numeric value, as registered by AllBanks and
// AllBanksAndLayouts.
TWexoTipoCobranca Bank(const benchmark::State& state) {
    return static_cast<TWexoTipoCobranca>(state.range(0));
}

void SetLabel(benchmark::State& state, TWexoBoleto& engine) {
    state.SetLabel(TipoCobrancaName(Bank(state)) + " (" + engine.Banco.Nome() + ")");
}

// Runs body over the sample titles; a bank whose sample does not fit its rules is reported, not
// measured.
template <typename Body>
void OverTitles(benchmark::State& state, TWexoBoleto& engine, Body body) {
    // An untimed pass over all the titles comes first, so a title that breaks a bank's rules ends
    // the benchmark before the timed loop starts.
    try {
        for (std::size_t i = 0; i < kTitles; ++i)
            body(engine.ListadeBoletos[i]);
    } catch (const Error& e) {
        state.SkipWithError(e.what());
        return;
    }
    // One title per iteration, wrapping from 511 to 0, so the iteration count is also the item
    // count.
    std::size_t i = 0;
    for (auto _ : state) {
        body(engine.ListadeBoletos[i]);
        i = (i + 1) % kTitles;
    }
    state.SetItemsProcessed(state.iterations());
    SetLabel(state, engine);
}

void CheckDigit(benchmark::State& state) {
    auto engine = SampleEngine(Bank(state), kTitles, kClock);
    TWexoBancoClass& rules = engine->Banco.BankRules();
    OverTitles(state, *engine,
               [&](TWexoTitulo& t) { benchmark::DoNotOptimize(rules.NossoNumeroCheckDigit(t)); });
}

void BarcodeAndTypeableLine(benchmark::State& state) {
    auto engine = SampleEngine(Bank(state), kTitles, kClock);
    TWexoBancoClass& rules = engine->Banco.BankRules();
    OverTitles(state, *engine, [&](TWexoTitulo& t) {
        // The barcode feeds the typeable line directly, so the time covers both steps.
        benchmark::DoNotOptimize(rules.BuildTypeableLine(rules.BuildBarcode(t)));
    });
}

// Details of the bank's layouts (400 first, else 240).
void RemittanceDetail(benchmark::State& state) {
    auto engine = SampleEngine(Bank(state), kTitles, kClock);
    TWexoBanco& bank = engine->Banco;
    const bool use240 = state.range(1) == 240;
    // The header is built only as a probe: an Error here means the bank is skipped for this
    // layout, and the text is discarded.
    try {
        use240 ? bank.RemittanceHeader240(1) : bank.RemittanceHeader400(1);
    } catch (const Error& e) {
        state.SkipWithError("layout not written by this bank");
        return;
    }
    OverTitles(state, *engine, [&](TWexoTitulo& t) {
        benchmark::DoNotOptimize(use240 ? bank.RemittanceDetail240(t)
                                        : bank.RemittanceDetail400(t));
    });
}

void RemittanceHeaderAndTrailer(benchmark::State& state) {
    auto engine = SampleEngine(Bank(state), kTitles, kClock);
    TWexoBanco& bank = engine->Banco;
    const bool use240 = state.range(1) == 240;
    // The smallest list a trailer can close here: one header entry and one detail entry, each of
    // which may hold more than one record.
    TRemittanceLines lines;
    try {
        lines.push_back(use240 ? bank.RemittanceHeader240(1) : bank.RemittanceHeader400(1));
    } catch (const Error& e) {
        state.SkipWithError("layout not written by this bank");
        return;
    }
    lines.push_back(use240 ? bank.RemittanceDetail240(engine->ListadeBoletos[0])
                           : bank.RemittanceDetail400(engine->ListadeBoletos[0]));
    for (auto _ : state) {
        benchmark::DoNotOptimize(use240 ? bank.RemittanceHeader240(1)
                                        : bank.RemittanceHeader400(1));
        // The trailer takes the list by non-const reference, so each iteration hands it a fresh
        // copy; the copying is part of the measured time.
        TRemittanceLines copy = lines;
        benchmark::DoNotOptimize(use240 ? bank.RemittanceTrailer240(copy)
                                        : bank.RemittanceTrailer400(copy));
    }
    state.SetItemsProcessed(state.iterations());
    SetLabel(state, *engine);
}

// The bounds must follow the bank enum's values: a bank numbered above 11 is not measured until
// they are raised.
void AllBanks(benchmark::internal::Benchmark* b) {
    for (int bank = 1; bank <= 11; ++bank)
        b->Arg(bank);
}

void AllBanksAndLayouts(benchmark::internal::Benchmark* b) {
    // Two runs per bank, 22 for each benchmark registered with this function.
    for (int bank = 1; bank <= 11; ++bank) {
        b->Args({bank, 400});
        b->Args({bank, 240});
    }
}

BENCHMARK(CheckDigit)->Apply(AllBanks);
BENCHMARK(BarcodeAndTypeableLine)->Apply(AllBanks);
BENCHMARK(RemittanceDetail)->Apply(AllBanksAndLayouts);
BENCHMARK(RemittanceHeaderAndTrailer)->Apply(AllBanksAndLayouts);

}  // namespace
}  // namespace wexo::bench

// Expands to main, so it has to stay outside the namespaces.
BENCHMARK_MAIN();
