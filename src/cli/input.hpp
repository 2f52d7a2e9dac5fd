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
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_elements.hpp"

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

// The input of a remittance of any size: the file is checked whole as ReadInputFile checks it,
// but its titles are built one at a time, when the remittance asks for them, so that they are
// never all held. Refusals are ReadInputFile's and LoadInput's, each title's as it is built.
class StreamedInput {
  public:
    explicit StreamedInput(const std::string& path);

    // The engine's settings: everything but the titles.
    void LoadSettings(TWexoBoleto& engine) const;
    // Adds the next title to engine; false when every title was added.
    bool AddNextTitle(TWexoBoleto& engine);

  private:
    std::string text_;
    nlohmann::json settings_;
    std::vector<JsonSpan> titles_;
    std::size_t next_ = 0;
};

}  // namespace wexo
