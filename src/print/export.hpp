// One-call exports of an engine's titles for programs that keep no printing component of their
// own (the command line). Each call links a printing component to the engine for its duration
// and gives the engine back its earlier component, if it had one.
#pragma once

#include <string>
#include <vector>

#include "engine/boleto_fc.hpp"

namespace wexo {

class TWexoBoleto;

enum class ExportFormat { Pdf, Html };

// Writes every title of the engine in layout to the file path (the name as given, no
// extension added) through the engine's GeneratePDF/GenerateHTML, so the engine's and the
// component's checks run. The bank logos come from logo_folder, or, when it is empty, from the
// component's default ("logos" in the engine's program folder). Returns the path written.
// Raises wexo::Error, and writes no file, when a check or a bank rule fails or the file cannot
// be written.
std::string ExportBoletos(TWexoBoleto& engine, ExportFormat format, const std::string& path,
                          TWexoBolLayOut layout, const std::string& logo_folder = {});

// Writes one PNG picture per page ("page-001.png", ...) at dpi into folder, created when
// missing; returns the paths in page order. Logos and errors as ExportBoletos.
std::vector<std::string> ExportPngPages(TWexoBoleto& engine, const std::string& folder,
                                        TWexoBolLayOut layout, int dpi = 150,
                                        const std::string& logo_folder = {});

// "lPadrao", "lCarne", "lFatura"; false for any other name.
bool ParseLayOut(const std::string& name, TWexoBolLayOut& layout);

}  // namespace wexo
