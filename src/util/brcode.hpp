// BR Code: the PIX payment payload of the Brazilian Central Bank, in the EMV QR format.
//
// A payload is a sequence of fields, each a two-digit ID, a two-digit length (in bytes) and the
// value; templates (26 merchant account, 62 additional data) hold fields of their own. At the top
// level the IDs ascend, and the last field is 63: "04" and the CRC-16/CCITT-FALSE of everything
// before it, "6304" included, as four upper-case hexadecimal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/money.hpp"

namespace wexo {

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR.
std::uint16_t Crc16CcittFalse(std::string_view bytes);

// What a PIX payload says.
struct PixPayload {
    bool dynamic = false;         // 01 "12": a payload to be paid once, at its location
    std::string key;              // 26/01: the receiver's PIX key (static payloads)
    std::string location;         // 26/25: the URL without "https://" (dynamic payloads)
    std::string description;      // 26/02
    std::optional<Money> amount;  // 54; none: the payer types it
    std::string name;             // 59: the receiver, at most 25 characters
    std::string city;             // 60: at most 15 characters
    std::string cep;              // 61
    std::string txid;             // 62/05: letters and digits (at most 25), or "***"
};

// Reads a payload as a bank hands it out (copia e cola) and checks it: its fields and their
// order, the CRC, the PIX identifier, the currency (986, real) and the country (BR), the
// lengths and the forms of the amount and the txid. Raises a wexo::Error saying in Portuguese
// what is wrong.
PixPayload ReadPixPayload(std::string_view text);

// A static payload of fields: the key, the amount when there is one, the name, the city, the
// CEP when there is one and the txid ("***" when empty). Raises a wexo::Error, as
// ReadPixPayload would, for fields that a payload cannot carry.
std::string BuildStaticPixPayload(const PixPayload& fields);

// text (UTF-8) as a payload's name or city carries it: accents dropped, ASCII capitals, at
// most max_chars characters.
std::string PixText(std::string_view text, std::size_t max_chars);

}  // namespace wexo
