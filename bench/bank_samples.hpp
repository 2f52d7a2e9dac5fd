// Sample engines for the benchmarks: one beneficiary and a list of titles per bank, set up so
// that every bank's barcode and records can be built.
#pragma once

#include <memory>
#include <string>

#include "engine/boleto.hpp"

namespace wexo::bench {

// An engine with bank tipo selected, a complete beneficiary and titles count titles due in
// 2027, numbered 1..count.
std::unique_ptr<TWexoBoleto> SampleEngine(TWexoTipoCobranca tipo, int titles, const Clock& clock);

// The carteira that bank tipo's sample titles use.
std::string SampleCarteira(TWexoTipoCobranca tipo);

// Fills t as the sample's title number i (1-based) of a bank whose titles use carteira.
void FillSampleTitle(TWexoTitulo& t, int i, const std::string& carteira);

}  // namespace wexo::bench
