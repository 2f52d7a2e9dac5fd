// The printing subcommands of the command line (they need the Qt printing library):
//
//   wexoboleto [--now ...] pdf INPUT.json --out FILE [--layout lPadrao|lCarne|lFatura] [--logos
//   DIR] wexoboleto [--now ...] html INPUT.json --out FILE [--layout ...] [--logos DIR] wexoboleto
//   [--now ...] png INPUT.json --out DIR [--layout ...] [--logos DIR]
//
// pdf and html write one file with every title's boleto (the name as given) and print its path;
// png writes one 150 dpi picture per page into DIR and prints their paths. --now fixes the
// processing date printed on the boletos and the PDF's date; --logos names the folder of the
// bank logos (NNN.bmp, NNN.png or NNN.svg; default "logos" beside the program).
#pragma once

namespace wexo {

// Adds pdf, html and png to Commands(). Call before RunCli.
void RegisterPrintCommands();

}  // namespace wexo
