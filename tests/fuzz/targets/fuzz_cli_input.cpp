// The command line's JSON input: any document is either loaded, or refused with an InputError
// or a wexo::Error; the fields of the loaded titles keep the barcode invariant.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/input.hpp"
#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wexo;
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    TWexoBoleto engine;
    const FixedClock clock(DateTime(Date::FromYmd(2026, 12, 15), 0));
    engine.SetClock(clock);
    try {
        LoadInput(doc, engine);
    } catch (const InputError&) {
        return 0;
    } catch (const Error&) {
        return 0;
    }
    for (const auto& title : engine.ListadeBoletos) {
        try {
            const std::string barcode = engine.Banco.BuildBarcode(*title);
            if (!barcode.empty() && barcode.size() != 44) std::abort();
        } catch (const Error&) {
        }
    }
    return 0;
}
