// The command line's JSON input: an engine configuration with its titles.
//
// Property names are the engine's own ("Cedente", "Titulos", "NossoNumero", ...). The bank is
// selected first; the beneficiary's properties are assigned through their setters in their
// published order (TipoInscricao before CNPJCPF, so the number is validated and formatted);
// each title is created with AddTitle and filled in declaration order (TotalParcelas before
// Parcela). Keys left out keep their defaults. Dates are "YYYY-MM-DD" (null: no date),
// date-times "YYYY-MM-DDTHH:MM:SS", money a JSON number or a decimal string with ".".
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace wexo {

class TWexoBoleto;

// A malformed input: the message names the place ("Titulos[0].Vencimento: ...").
class InputError : public std::runtime_error {
  public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// Parses the file; raises InputError for an unreadable file or a folder, invalid JSON (by line
// and column), a key given twice and a top level that is no object.
nlohmann::json ReadInputFile(const std::string& path);

// Configures engine from doc. Raises InputError for a wrong shape (unknown key, wrong type,
// bad enumeration name, bad date) and lets the engine's wexo::Error through (an invalid CNPJ,
// a nosso número too long).
void LoadInput(const nlohmann::json& doc, TWexoBoleto& engine);

}  // namespace wexo
