// The command line's readers of payment codes:
//
//   wexoboleto linha TEXT [--data-referencia YYYY-MM-DD]
//   wexoboleto pix TEXT
//
// linha reads a typeable line or a barcode (the text may be given in several arguments) and
// prints what it says as JSON; the due date is the one of the factor's cycles closest to the
// reference date (today, or --now's day, by default). pix checks a PIX copia-e-cola payload and
// prints its fields as JSON. Both exit 1 when a check fails, naming it on stderr.
#pragma once

namespace wexo {

// Adds linha and pix to Commands().
void RegisterPaymentCommands();

}  // namespace wexo
