// The one place that lists the banks.
#include <memory>
#include <optional>

#include "banks/banco_brasil.hpp"
#include "banks/bancoob.hpp"
#include "banks/banrisul.hpp"
#include "banks/bradesco.hpp"
#include "banks/caixa.hpp"
#include "banks/caixa_sicob.hpp"
#include "banks/hsbc.hpp"
#include "banks/itau.hpp"
#include "banks/mercantil.hpp"
#include "banks/santander.hpp"
#include "banks/sicredi.hpp"
#include "engine/banco_class.hpp"

namespace wexo {

// Builds the rule object for a charging type and hands the caller its ownership. Each rule is
// constructed with the same selector. To add a bank, give it a case here and, if it should be
// found by its number, one in TipoCobrancaForBankNumber as well.
std::unique_ptr<TWexoBancoClass> MakeBankRule(TWexoTipoCobranca tipo, TWexoBanco& selector) {
    switch (tipo) {
        case TWexoTipoCobranca::cobBancoDoBrasil:
            return std::make_unique<TWexoBancoBrasil>(selector);
        case TWexoTipoCobranca::cobCaixaEconomica:
            return std::make_unique<TWexoCaixaEconomica>(selector);
        case TWexoTipoCobranca::cobCaixaSicob:
            return std::make_unique<TWexoCaixaEconomicaSICOB>(selector);
        case TWexoTipoCobranca::cobBancoob:
            return std::make_unique<TWexoBancoob>(selector);
        case TWexoTipoCobranca::cobBradesco:
            return std::make_unique<TWexoBancoBradesco>(selector);
        case TWexoTipoCobranca::cobItau:
            return std::make_unique<TWexoBancoItau>(selector);
        case TWexoTipoCobranca::cobSicred:
            return std::make_unique<TWexoBancoSicredi>(selector);
        case TWexoTipoCobranca::cobBanrisul:
            return std::make_unique<TWexoBanrisul>(selector);
        case TWexoTipoCobranca::cobSantander:
            return std::make_unique<TWexoBancoSantander>(selector);
        case TWexoTipoCobranca::cobBancoMercantil:
            return std::make_unique<TWexoBancoMercantil>(selector);
        case TWexoTipoCobranca::cobHSBC:
            return std::make_unique<TWexoBancoHSBC>(selector);
        // A type without a case of its own gets the plain TWexoBancoClass below, so the result is
        // never null and callers cannot tell from a null pointer that the bank is unlisted.
        default:
            break;
    }
    return std::make_unique<TWexoBancoClass>(selector);
}

// Maps a bank's clearing number to its charging type. It is not a full inverse of the list above:
// cobCaixaSicob is never returned, because 104 gives cobCaixaEconomica, so a caller that needs the
// SICOB rule must choose that type itself.
std::optional<TWexoTipoCobranca> TipoCobrancaForBankNumber(std::int32_t number) {
    switch (number) {
        case 1:
            return TWexoTipoCobranca::cobBancoDoBrasil;
        // Both numbers lead to one type, so the number cannot be recovered from the type: 353 and
        // 33 become the same cobSantander.
        case 33:
        case 353:
            return TWexoTipoCobranca::cobSantander;
        case 41:
            return TWexoTipoCobranca::cobBanrisul;
        case 104:
            return TWexoTipoCobranca::cobCaixaEconomica;
        case 237:
            return TWexoTipoCobranca::cobBradesco;
        case 341:
            return TWexoTipoCobranca::cobItau;
        case 389:
            return TWexoTipoCobranca::cobBancoMercantil;
        case 399:
            return TWexoTipoCobranca::cobHSBC;
        case 748:
            return TWexoTipoCobranca::cobSicred;
        case 756:
            return TWexoTipoCobranca::cobBancoob;
        default:
            break;
    }
    // An unlisted number, zero and negatives included, gives an empty optional, which the caller
    // must test before using the value. Unlike MakeBankRule, there is no generic type to fall back
    // on here.
    return std::nullopt;
}

}  // namespace wexo
