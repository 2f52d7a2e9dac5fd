// Caixa SICOB CNAB 240 return: no layout of it is known (the product was replaced by SIGCB, and
// no positions of its return were ever published where we could read them), so the file is
// refused instead of being read with another product's positions.
#include "banks/caixa_sicob.hpp"
#include "engine/return_file.hpp"

namespace wexo {

ReturnFile TWexoCaixaEconomicaSICOB::ReadReturn240(const ReturnLines&) {
    RefuseReturnLayout(TWexoLayoutRemessa::c240, "SICOB");
}

}  // namespace wexo
