// PIX payloads: the CRC of the Central Bank's check value, a static payload built and read back
// whole, and every fault of a given payload refused naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pix_payloads.hpp"
#include "util/brcode.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// The Central Bank's static example: a random key, no amount, txid "***".
const std::string kExample =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
    "5913Fulano de Tal6008BRASILIA62070503***63041D3D";

using test::WithCrc;

// The message of the Error that reading text raises. A payload that is accepted gives "(no
// error)", which then shows in the failed comparison; an exception of another type escapes and
// fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        ReadPixPayload(text);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(BrCode, CrcOfTheCheckValue) {
    // 0x29B1 is the well-known check value of CRC-16/CCITT-FALSE for these nine digits, so a wrong
    // polynomial or initial value shows here.
    EXPECT_EQ(Crc16CcittFalse("123456789"), 0x29B1);
}

TEST(BrCode, StaticPayloadIsBuiltAndReadBack) {
    PixPayload fields;
    fields.key = "123e4567-e12b-12d1-a456-426655440000";
    fields.name = "Fulano de Tal";
    fields.city = "BRASILIA";
    // With amount, cep and txid left unset, fields 54 and 61 are absent and the txid is written as
    // "***".
    EXPECT_EQ(BuildStaticPixPayload(fields), kExample);

    // 10000 cents become "100.00", six characters, hence 5406100.00. The nine-character txid sits
    // inside field 62 behind its own four-character header 0509, so the outer length is 13.
    fields.amount = Money::FromCents(10000);
    fields.txid = "NN0000123";
    fields.cep = "70000000";
    const std::string with_amount = BuildStaticPixPayload(fields);
    EXPECT_EQ(with_amount,
              WithCrc("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                      "5204000053039865406100.005802BR5913Fulano de Tal6008BRASILIA"
                      "61087000000062130509NN0000123"));
    const PixPayload read = ReadPixPayload(with_amount);
    EXPECT_EQ(read.key, fields.key);
    EXPECT_EQ(read.amount, Money::FromCents(10000));
    EXPECT_EQ(read.name, "Fulano de Tal");
    EXPECT_EQ(read.city, "BRASILIA");
    EXPECT_EQ(read.cep, "70000000");
    EXPECT_EQ(read.txid, "NN0000123");
    EXPECT_FALSE(read.dynamic);
}

// A CRC with a leading zero keeps its four digits.
TEST(BrCode, ACrcWithALeadingZeroKeepsFourDigits) {
    PixPayload fields;
    fields.key = "chave@example.com";
    fields.name = "A";
    fields.city = "B";
    // Only the txid changes, to vary the CRC. About one CRC in sixteen is below 0x1000, so 200
    // attempts are all but certain to meet one.
    for (int n = 0; n < 200; ++n) {
        fields.txid = "T" + std::to_string(n);
        const std::string payload = BuildStaticPixPayload(fields);
        // The CRC covers everything before its own four digits, including the "6304" that
        // announces them.
        if (Crc16CcittFalse(payload.substr(0, payload.size() - 4)) >= 0x1000) continue;
        // The last eight characters are "6304" and the CRC. The first five of them must therefore
        // end in the leading zero, which formatting without padding would drop.
        EXPECT_EQ(payload.substr(payload.size() - 8, 5), "63040") << payload;
        EXPECT_NO_THROW(ReadPixPayload(payload));
        return;
    }
    // Reached only when no txid gave a small CRC, so the test cannot pass without having checked
    // one.
    ADD_FAILURE() << "no payload with a CRC below 0x1000 among 200";
}

TEST(BrCode, PayloadFaultsAreNamed) {
    const std::string head = "000201";
    // Field 26 holds two nested fields: 4 + 14 characters for the GUI and 4 + 36 for the key,
    // which makes its length 58. A case that changes a nested value must keep these lengths right,
    // or a different fault is reported.
    const std::string account = "26580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000";
    const std::string tail = "5802BR5913Fulano de Tal6008BRASILIA62070503***";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string prefix = "PIX copia e cola inválido: ";
    // Faults inside a field are wrapped in WithCrc, so that the CRC is right and the intended
    // fault is the one named. The others break the CRC or the field structure itself. Cut at 60
    // characters, field 26 has only 50 of its 58, since 10 go to field 00 and its own header. In
    // "00020126x8" the first field takes six characters, so the malformed one starts at position
    // 7, counted from 1.
    const std::vector<Case> cases = {
        {"a tampered CRC", kExample.substr(0, kExample.size() - 1) + "E",
         "o CRC é 1D3E e deveria ser 1D3D"},
        {"a lower-case CRC", kExample.substr(0, kExample.size() - 4) + "1d3d",
         "o CRC é 1d3d e deveria ser 1D3D"},
        {"no CRC", kExample.substr(0, kExample.size() - 8), "o último campo deve ser o 63 (CRC)"},
        {"cut short", kExample.substr(0, 60),
         "o campo 26 diz ter 58 caracteres e o texto acaba antes"},
        {"another currency", WithCrc(head + account + "520400005303840" + tail),
         "a moeda (campo 53) deve ser 986, real"},
        {"another country",
         WithCrc(head + account + "52040000530398658" +
                 "02US5913Fulano de Tal6008BRASILIA62070503***"),
         "o país (campo 58) deve ser BR"},
        {"another GUI",
         WithCrc(head +
                 "26580014br.gov.bcb.pax0136123e4567-e12b-12d1-a456-"
                 "426655440000" +
                 "5204000053039865802BR" + "5913Fulano de Tal6008BRASILIA62070503***"),
         "a conta (campo 26) não é PIX (br.gov.bcb.pix)"},
        {"an amount with a comma",
         WithCrc(head + account +
                 "52040000530398654041,005802BR5913Fulano de Tal6008BRASILIA"
                 "62070503***"),
         "o valor (campo 54) '1,00' não é um valor com ponto e até dois decimais"},
        {"a name of 26 characters",
         WithCrc(head + account + "52040000530398658" +
                 "02BR5926ABCDEFGHIJKLMNOPQRSTUVWXYZ6008BRASILIA62070503***"),
         "nome do recebedor (campo 59) com 26 caracteres (no máximo 25)"},
        {"a city of 16 characters",
         WithCrc(head + account + "5204000053039865802BR5913Fulano de Tal" +
                 "6016ABCDEFGHIJKLMNOP62070503***"),
         "cidade (campo 60) com 16 caracteres (no máximo 15)"},
        {"fields out of order",
         WithCrc(head + account + "53039865204000058" +
                 "02BR5913Fulano de Tal6008BRASILIA"
                 "62070503***"),
         "o campo 52 vem depois do 53"},
        {"a txid with a hyphen",
         WithCrc(head + account +
                 "5204000053039865802BR5913Fulano de Tal6008BRASILIA"
                 "62070503A-B"),
         "o txid (campo 62, 05) 'A-B' deve ter até 25 letras e dígitos, ou ser ***"},
        {"a length that is no number", "00020126x8", "campo malformado na posição 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole message is compared, so a change of wording in the reader must be made here
        // too.
        EXPECT_EQ(ErrorOf(c.text), prefix + c.message);
    }
}

TEST(BrCode, NamesAndCitiesAsAPayloadCarriesThem) {
    // Accents are removed and letters put in upper case. The cut at 25 falls just after the blank
    // behind ARAUJO, and that blank is dropped, leaving 24 characters.
    EXPECT_EQ(PixText("Comércio de Peças Araújo Ltda", 25), "COMERCIO DE PECAS ARAUJO");
    // The limit cuts inside a word: exactly 15 characters remain.
    EXPECT_EQ(PixText("São José dos Campos", 15), "SAO JOSE DOS CA");
    // The euro sign has no plain equivalent and disappears, while the blanks on both sides of it
    // stay.
    EXPECT_EQ(PixText("Ñandú ÿ € x", 25), "NANDU Y  X");
}

}  // namespace
}  // namespace wexo
