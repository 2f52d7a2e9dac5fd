#include "engine/titulo.hpp"

#include "engine/banco.hpp"
#include "engine/boleto.hpp"
#include "engine/boleto_fc.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {

TWexoTitulo::TWexoTitulo(TWexoBoleto& owner)
    : LocalPagamento("Pagar preferencialmente nas agencias do " + owner.Banco.Nome()),
      DataProcessamento(owner.clock().Now()),
      owner_(&owner) {}

bool TWexoTitulo::PrintsBooklet() const {
    // Without a printing component there is no booklet to keep consistent.
    const TWexoBoletoFCClass* fc = owner_->WexoBoletoFC();
    return fc != nullptr && fc->LayOut == TWexoBolLayOut::lCarne;
}

void TWexoTitulo::SetParcela(std::int32_t value) {
    if (value > total_parcelas_ && PrintsBooklet()) {
        throw Error("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
    }
    parcela_ = value;
}

void TWexoTitulo::SetTotalParcelas(std::int32_t value) {
    if (value < parcela_ && PrintsBooklet()) {
        throw Error("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
    }
    total_parcelas_ = value;
}

void TWexoTitulo::SetNossoNumero(const std::string& value) {
    const std::int32_t max = owner_->Banco.TamanhoMaximoNossoNum();
    const std::string t = Trim(value);
    if (CharCount(t) > static_cast<std::size_t>(max < 0 ? 0 : max)) {
        throw Error("Tamanho Máximo do Nosso Número é: " + std::to_string(max));
    }
    // The bank reads the nosso número as a number and the ERP matches payments by it: a sign,
    // a decimal point or a letter would reach one as zeros and the other as typed.
    if (!t.empty() && !IsAllDigits(t)) {
        throw Error("NossoNumero \"" + EscapeControls(t) + "\": use apenas dígitos (0 a 9)");
    }
    nosso_numero_ = PadLeftTo(t, max, '0');
}

void TWexoTitulo::SetCarteira(const std::string& value) {
    if (value == carteira_) return;
    const std::int32_t number = ToIntOrZero(value);
    carteira_ = value;
    if (number > 0) carteira_ = ZeroPadInt(owner_->Banco.WalletWidth(), number);
}

std::size_t TListadeBoletos::Add(std::unique_ptr<TWexoTitulo> title) {
    items_.push_back(std::move(title));
    return items_.size() - 1;
}

std::size_t TListadeBoletos::IndexOf(const TWexoTitulo& title) const {
    // Remittance records ask in list order: the last answer or the one after it is the usual hit,
    // which keeps a file of n titles linear instead of quadratic.
    for (std::size_t i : {last_index_, last_index_ + 1}) {
        if (i < items_.size() && items_[i].get() == &title) return last_index_ = i;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == &title) return last_index_ = i;
    }
    return items_.size();
}

}  // namespace wexo
