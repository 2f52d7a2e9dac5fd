// Itaú's occurrence codes and entry errors, shared by its CNAB 240 and CNAB 400 returns (the
// bank uses one table for both).
#pragma once

#include "banks/return_tables.hpp"

namespace wexo {

OccurrenceTable ItauOccurrences();
// Why an entry was rejected (occurrences 03 and 60).
ReasonTable ItauEntryErrors();

}  // namespace wexo
