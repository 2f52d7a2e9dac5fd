/*
 * Supplies a title's PIX payload. A copia e cola stored in the title wins over the beneficiary's
 * key and is only checked, never rebuilt; both paths bring the title's value to whole cents first.
 */
#include "engine/title_pix.hpp"

#include "engine/boleto.hpp"
#include "util/brcode.hpp"
#include "util/error.hpp"

namespace wexo {

const std::string& CheckedCopiaECola(const std::string& text, Money value) {
    const PixPayload payload = ReadPixPayload(text);
    // The payload carries cents, as the barcode does.
    value = Money::FromCents(value.Cents());
    // A payload that states no amount is accepted for a title of any value.
    if (payload.amount && *payload.amount != value) {
        throw Error("PIX copia e cola inválido: o valor " + payload.amount->FormatCurrency() +
                    " difere do valor do título, " + value.FormatCurrency());
    }
    return text;
}

std::string PixPayloadOf(const TWexoTitulo& title) {
    if (!title.PixCopiaECola.empty())
        return CheckedCopiaECola(title.PixCopiaECola, title.ValorDocumento);
    const TWexoCedente& cedente = title.Owner().Cedente;
    if (cedente.ChavePix.empty()) return {};
    PixPayload fields;
    fields.key = cedente.ChavePix;
    const Money value = Money::FromCents(title.ValorDocumento.Cents());
    // A zero value leaves the amount out of the payload.
    if (!value.IsZero()) fields.amount = value;
    fields.name = PixText(cedente.Nome, 25);
    fields.city = PixText(cedente.Cidade, 15);
    fields.txid = title.NossoNumero();
    return BuildStaticPixPayload(fields);
}

}  // namespace wexo
