/*
 * Reads, builds and prepares the text of PIX payloads. SplitFields cuts a text into fields without
 * judging their meaning; ReadPixPayload runs it on the whole payload, then again on the values of
 * templates 26 and 62, and checks what it finds. BuildStaticPixPayload works the other way,
 * through AppendField, and passes its result to ReadPixPayload, so one set of rules serves both
 * directions. The functions share no state, and the first broken rule ends the work with the Error
 * that Refuse throws.
 */
#include "util/brcode.hpp"

#include <cctype>
#include <cstdio>
#include <vector>

#include "util/cp1252.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Written in this form by the builder; the reader compares it without regard to case.
constexpr std::string_view kPixGui = "br.gov.bcb.pix";
constexpr std::size_t kMaxName = 25;
constexpr std::size_t kMaxCity = 15;
constexpr std::size_t kMaxTxid = 25;
constexpr std::size_t kMaxLocation = 77;

// Never returns, so callers may use a pointer straight after refusing the null case.
[[noreturn]] void Refuse(const std::string& what) {
    throw Error("PIX copia e cola inválido: " + what);
}

struct Field {
    std::string id;
    std::string value;
};

// The fields of text, in order. where names the template for messages ("" at the top level).
std::vector<Field> SplitFields(std::string_view text, const std::string& where) {
    // For "5802BR", id is "58", length is 2, value is "BR", and the next field starts at offset 6.
    // An empty text gives no fields.
    std::vector<Field> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.size() - at < 4 || !IsAllDigits(text.substr(at, 4))) {
            Refuse("campo malformado na posição " + std::to_string(at + 1) + where);
        }
        const std::string id(text.substr(at, 2));
        const std::size_t length = static_cast<std::size_t>(ToIntOrZero(text.substr(at + 2, 2)));
        // Compares with what is left after the four-digit header, which the check above proved
        // present, so the subtraction cannot wrap.
        if (text.size() - at - 4 < length) {
            Refuse("o campo " + id + where + " diz ter " + std::to_string(length) +
                   " caracteres e o texto acaba antes");
        }
        fields.push_back({id, std::string(text.substr(at + 4, length))});
        at += 4 + length;
    }
    return fields;
}

// Returns the first match, or null. The pointer leads into fields, so the vector must outlive it.
const Field* Find(const std::vector<Field>& fields, std::string_view id) {
    for (const Field& f : fields) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

const Field& Require(const std::vector<Field>& fields, std::string_view id,
                     const std::string& what) {
    const Field* f = Find(fields, id);
    if (f == nullptr) Refuse("falta o campo " + std::string(id) + " (" + what + ")");
    return *f;
}

std::string CrcText(std::string_view bytes) {
    // Four digits and the terminator; a CRC of 0x1A gives "001A".
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", Crc16CcittFalse(bytes));
    return hex;
}

// Accepts "10", "10.5" and "10.50"; refuses ".50", "10." and "10.505". A second point lands in
// cents and fails the digit test.
bool IsAmountText(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (whole.empty() || !IsAllDigits(whole)) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view cents = text.substr(point + 1);
    return !cents.empty() && cents.size() <= 2 && IsAllDigits(cents);
}

bool IsTxid(std::string_view text) {
    if (text == "***") return true;
    if (text.empty() || text.size() > kMaxTxid) return false;
    for (const char c : text) {
        // The cast matters: isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

// Lengths count bytes, so a letter that takes two bytes in UTF-8 counts twice.
void CheckLength(const std::string& value, std::size_t max, const std::string& what) {
    if (value.empty()) Refuse(what + " vazio");
    if (value.size() > max) {
        Refuse(what + " com " + std::to_string(value.size()) + " caracteres (no máximo " +
               std::to_string(max) + ")");
    }
}

void AppendField(std::string& out, std::string_view id, std::string_view value) {
    // The length has only two digits. The limit also binds a whole template: in account, the
    // identifier takes 18 bytes with its header, which leaves 81 for the key, the description and
    // their headers.
    if (value.size() > 99) {
        Refuse("o campo " + std::string(id) + " teria " + std::to_string(value.size()) +
               " caracteres (no máximo 99)");
    }
    out += id;
    out += ZeroPadInt(2, static_cast<std::int64_t>(value.size()));
    out += value;
}

// ASCII letter of a Windows-1252 letter with an accent (0xC0-0xFF), upper case; 0 when none.
char UnaccentedCapital(unsigned char byte) {
    // Indexed by byte - 0xC0, so the caller must pass 0xC0 or more: 0xC7 (Ç) gives index 7, "C".
    // The entries x, / and s stand for ×, ÷ and ß, which yield no letter.
    static constexpr char kLetters[] =
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsAAAAAAACEEEEIIIIDNOOOOO/OUUUUYTY";
    const char c = kLetters[byte - 0xC0];
    return c == 'x' || c == '/' || c == 's' ? 0 : c;
}

}  // namespace

std::uint16_t Crc16CcittFalse(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into the
        // other bits.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit) {
            // The top bit decides whether the polynomial is applied; the cast drops the bit
            // shifted out. Empty input leaves 0xFFFF.
            crc = (crc & 0x8000) != 0 ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                      : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}

// Checks the structure first (fields, CRC, order) and only then the meaning of each field, so the
// later lookups can rely on a sound sequence.
PixPayload ReadPixPayload(std::string_view text) {
    const std::vector<Field> fields = SplitFields(text, "");
    if (fields.empty() || fields.back().id != "63") Refuse("o último campo deve ser o 63 (CRC)");
    const std::string& crc = fields.back().value;
    // Only the CRC's value is cut off, so its own "6304" header stays in the sum. The value ends
    // the text, so the subtraction cannot wrap.
    const std::string expected = CrcText(text.substr(0, text.size() - crc.size()));
    if (crc.size() != 4) Refuse("o CRC (campo 63) deve ter 4 dígitos hexadecimais");
    if (crc != expected) Refuse("o CRC é " + crc + " e deveria ser " + expected);
    if (fields.front().id != "00" || fields.front().value != "01") {
        Refuse("o primeiro campo deve ser 00 com o valor 01");
    }
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // IDs are two digits each, so comparing them as text orders them as numbers. Equality is
        // refused too, which leaves Find a single candidate at the top level; templates have no
        // such check, and there the first duplicate counts.
        if (fields[i].id <= fields[i - 1].id) {
            Refuse("o campo " + fields[i].id + " vem depois do " + fields[i - 1].id);
        }
    }
    PixPayload p;
    // Without field 01, or with "11", the payload stays static.
    if (const Field* initiation = Find(fields, "01")) {
        if (initiation->value != "11" && initiation->value != "12") {
            Refuse("o campo 01 deve ser 11 ou 12");
        }
        p.dynamic = initiation->value == "12";
    }
    const std::vector<Field> account =
        SplitFields(Require(fields, "26", "conta PIX").value, " da conta PIX (26)");
    const Field* gui = Find(account, "00");
    if (gui == nullptr || UpperAscii(gui->value) != UpperAscii(std::string(kPixGui))) {
        Refuse("a conta (campo 26) não é PIX (" + std::string(kPixGui) + ")");
    }
    if (const Field* key = Find(account, "01")) p.key = key->value;
    if (const Field* location = Find(account, "25")) p.location = location->value;
    if (const Field* description = Find(account, "02")) p.description = description->value;
    // Either a key or a location is enough here; a dynamic payload must have the location.
    if (p.key.empty() && p.location.empty()) Refuse("falta a chave PIX (campo 26, 01)");
    if (p.location.size() > kMaxLocation) Refuse("a URL (campo 26, 25) passa de 77 caracteres");
    if (p.dynamic && p.location.empty()) Refuse("um PIX dinâmico (01 = 12) precisa da URL");
    if (Require(fields, "52", "categoria").value != "0000") Refuse("o campo 52 deve ser 0000");
    if (Require(fields, "53", "moeda").value != "986") {
        Refuse("a moeda (campo 53) deve ser 986, real");
    }
    if (const Field* amount = Find(fields, "54")) {
        // The form is checked before parsing, so ParseDecimal gets only digits with at most one
        // point and two decimals.
        if (!IsAmountText(amount->value)) {
            Refuse("o valor (campo 54) '" + EscapeControls(amount->value) +
                   "' não é um valor com ponto e até dois decimais");
        }
        p.amount = Money::ParseDecimal(amount->value);
    }
    if (Require(fields, "58", "país").value != "BR") Refuse("o país (campo 58) deve ser BR");
    p.name = Require(fields, "59", "nome do recebedor").value;
    CheckLength(p.name, kMaxName, "nome do recebedor (campo 59)");
    p.city = Require(fields, "60", "cidade").value;
    CheckLength(p.city, kMaxCity, "cidade (campo 60)");
    if (const Field* cep = Find(fields, "61")) p.cep = cep->value;
    const std::vector<Field> additional =
        SplitFields(Require(fields, "62", "dados adicionais").value, " dos dados adicionais (62)");
    const Field* txid = Find(additional, "05");
    if (txid == nullptr) Refuse("falta o txid (campo 62, 05)");
    if (!IsTxid(txid->value)) {
        Refuse("o txid (campo 62, 05) '" + EscapeControls(txid->value) +
               "' deve ter até 25 letras e dígitos, ou ser ***");
    }
    p.txid = txid->value;
    return p;
}

// Templates are built in strings of their own first, because their length is written before their
// value. The fields dynamic and location are not read.
std::string BuildStaticPixPayload(const PixPayload& f) {
    std::string account;
    AppendField(account, "00", kPixGui);
    // An empty key is written as "0100" and refused by the final read.
    AppendField(account, "01", f.key);
    if (!f.description.empty()) AppendField(account, "02", f.description);
    std::string additional;
    AppendField(additional, "05", f.txid.empty() ? "***" : f.txid);
    std::string out;
    AppendField(out, "00", "01");
    AppendField(out, "26", account);
    AppendField(out, "52", "0000");
    AppendField(out, "53", "986");
    if (f.amount) AppendField(out, "54", f.amount->FormatPlain());
    AppendField(out, "58", "BR");
    AppendField(out, "59", f.name);
    AppendField(out, "60", f.city);
    if (!f.cep.empty()) AppendField(out, "61", f.cep);
    AppendField(out, "62", additional);
    // Appended by hand, since the CRC covers its own ID and length and so must be computed after
    // them.
    out += "6304";
    out += CrcText(out);
    // What a reader would refuse (a name too long, a bad txid) is refused here, not by the
    // payer's bank.
    ReadPixPayload(out);
    return out;
}

std::string PixText(std::string_view text, std::size_t max_chars) {
    std::string out;
    // In Windows-1252 each character is one byte, so the loop can judge bytes: "São João" becomes
    // "SAO JOAO".
    for (const char c : Utf8ToCp1252(text)) {
        const auto byte = static_cast<unsigned char>(c);
        char ascii = 0;
        if (byte >= 0xC0) {
            ascii = UnaccentedCapital(byte);
        } else if (byte >= 0x20 && byte < 0x7F && byte != '?') {
            ascii = static_cast<char>(std::toupper(byte));
        }
        if (ascii == 0) continue;
        // Only kept characters count towards the limit. Trim runs after the cut, so the result may
        // be shorter than max_chars.
        if (out.size() == max_chars) break;
        out += ascii;
    }
    return Trim(out);
}

}  // namespace wexo
