// The one place that lists the banks.
#include <memory>

#include "banks/banco_brasil.hpp"
#include "engine/banco_class.hpp"

namespace wexo {

std::unique_ptr<TWexoBancoClass> MakeBankRule(TWexoTipoCobranca tipo, TWexoBanco& selector) {
    switch (tipo) {
        case TWexoTipoCobranca::cobBancoDoBrasil:
            return std::make_unique<TWexoBancoBrasil>(selector);
        default:
            break;
    }
    return std::make_unique<TWexoBancoClass>(selector);
}

}  // namespace wexo
