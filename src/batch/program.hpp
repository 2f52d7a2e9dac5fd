// The wexoboleto-batch program: its options, the choice between a window and headless mode,
// and the exit status.
//
//   wexoboleto-batch [--headless] [--manual] [--allow-unmatched] [--repetir-remessa]
//                    [--retorno FILE] [--config FILE] [--dir FOLDER]
//                    [--now YYYY-MM-DDTHH:MM:SS] [--help] [--version]
//
// Without options it runs the batch in its window and ends by itself. Headless (asked for,
// or when there is no display) every message box is one line on stdout or stderr and the
// boletos go to the PDF file. Exit status: 0 after success, 1 after a failure, 2 for a wrong
// command line, 3 when a write-back did not store its nosso número in the ERP (then nothing
// goes to the bank or the printer unless --allow-unmatched). --retorno imports a bank's return
// file into the integration database instead (batch/return_import.hpp): 0 imported, 1 nothing
// imported, 3 imported with warnings.
#pragma once

namespace wexo {

int RunBatchProgram(int argc, char** argv);

}  // namespace wexo
