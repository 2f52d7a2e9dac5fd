// TWexoBanco: the bank selector. Owns exactly one rule object, the one of the selected bank,
// and replaces it whenever TipoCobranca changes (any reference to the old one is then invalid).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/remittance_lines.hpp"
#include "util/date.hpp"

namespace wexo {

class TWexoBoleto;
class TWexoBancoClass;
class TWexoTitulo;
class ReturnLines;
struct ReturnFile;

enum class TWexoTipoCobranca : std::uint8_t {
    cobNenhum = 0,
    cobBancoDoBrasil = 1,
    cobSantander = 2,
    cobCaixaEconomica = 3,
    cobCaixaSicob = 4,
    cobBradesco = 5,
    cobItau = 6,
    cobBancoMercantil = 7,
    cobSicred = 8,
    cobBancoob = 9,
    cobBanrisul = 10,
    cobHSBC = 11,
};

class TWexoBanco {
  public:
    // Raises "Aowner deve ser do tipo TWexoBoleto" when owner is null.
    explicit TWexoBanco(TWexoBoleto* owner);
    ~TWexoBanco();
    TWexoBanco(const TWexoBanco&) = delete;
    TWexoBanco& operator=(const TWexoBanco&) = delete;

    std::int32_t Numero() const;
    std::int32_t Digito() const;
    std::string Nome() const;
    std::int32_t TamanhoMaximoNossoNum() const;

    TWexoTipoCobranca TipoCobranca() const { return tipo_; }
    // A new value frees the current rule object and creates the selected bank's.
    void SetTipoCobranca(TWexoTipoCobranca value);

    TWexoBancoClass& BankRules() const { return *rules_; }
    std::int32_t AgencyWidth() const;
    std::int32_t WalletWidth() const;
    std::int32_t AccountWidth() const;

    std::string FormatNossoNumero(TWexoTitulo& title);
    std::string BuildBarcode(TWexoTitulo& title);
    std::string BuildTypeableLine(const std::string& barcode);
    std::string FormatBeneficiaryCode(TWexoTitulo& title);
    std::string RemittanceHeader400(std::int32_t file_number);
    std::string RemittanceHeader240(std::int32_t file_number);
    std::string RemittanceDetail400(TWexoTitulo& title);
    std::string RemittanceDetail240(TWexoTitulo& title);
    std::string RemittanceTrailer400(TRemittanceLines& lines);
    std::string RemittanceTrailer240(TRemittanceLines& lines);
    std::string RemittanceFileName();
    // The selected bank's reader of the lines' layout (ReadReturn240 or ReadReturn400).
    ReturnFile ReadReturn(const ReturnLines& lines);

    TWexoBoleto& Owner() const { return *owner_; }

  private:
    TWexoBoleto* owner_;
    TWexoTipoCobranca tipo_ = TWexoTipoCobranca::cobNenhum;
    std::unique_ptr<TWexoBancoClass> rules_;
};

enum class TWexoLayoutRemessa : std::uint8_t { c400 = 0, c240 = 1 };

// Creates the rule object of a bank; the base rules for cobNenhum and any unknown value.
// Defined in banks/, the one place that lists the banks.
std::unique_ptr<TWexoBancoClass> MakeBankRule(TWexoTipoCobranca tipo, TWexoBanco& selector);
// The bank whose files carry this number (Santander writes 33 or 353); empty for a bank the
// system does not know. A number two rule classes share (104) gives the current layout's.
std::optional<TWexoTipoCobranca> TipoCobrancaForBankNumber(std::int32_t number);

// "cobBancoDoBrasil" and back; empty / false for an unknown name.
std::string TipoCobrancaName(TWexoTipoCobranca tipo);
bool ParseTipoCobranca(const std::string& name, TWexoTipoCobranca& tipo);

}  // namespace wexo
