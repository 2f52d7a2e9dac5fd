// The PIX payload of a title: its own copia e cola checked against its value, or a static
// payload built for the beneficiary's key, or none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/title_pix.hpp"
#include "support/engine_fixture.hpp"
#include "support/pix_payloads.hpp"
#include "util/brcode.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

using test::WithCrc;

// Starts from a Bradesco title of R$ 1.234,56 with no key and no payload of its own; the tests add
// one or both. The base class is built first, so engine exists when the title reference is bound
// to it.
class TitlePix : public test::EngineFixture {
  protected:
    TitlePix() : title(engine.AddTitle()) {
        engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBradesco);
        engine.Cedente.Nome = "Comércio de Peças Araújo Ltda";
        engine.Cedente.Cidade = "São José dos Campos";
        title.SetNossoNumero("123");
        title.ValorDocumento = Money::FromCents(123456);
    }

    std::string ErrorOf() {
        try {
            PixPayloadOf(title);
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    TWexoTitulo& title;
};

TEST_F(TitlePix, TheBeneficiarysKeyGivesAStaticPayloadPerTitle) {
    EXPECT_EQ(PixPayloadOf(title), "");
    engine.Cedente.ChavePix = "11222333000181";
    // Accents go and the texts are cut: the name to 25 characters, whose last blank is dropped to
    // leave 24, and the city to 15, "SAO JOSE DOS CA".
    EXPECT_EQ(PixPayloadOf(title),
              WithCrc("00020126360014br.gov.bcb.pix011411222333000181520400005303986540712"
                      "34.565802BR5924COMERCIO DE PECAS ARAUJO6015SAO JOSE DOS CA"
                      "6215051100000000123"));
}

TEST_F(TitlePix, TheTitlesOwnCopiaEColaIsCheckedAgainstItsValue) {
    // The key is set as well, to show that the title's own payload wins over it.
    engine.Cedente.ChavePix = "11222333000181";
    const std::string own = WithCrc(
        "00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/"
        "9d36b84fc70b478fb95c12729b90ca255204000053039865407"
        "1234.565802BR5905LOJA16009SAO PAULO62070503***");
    title.PixCopiaECola = own;
    EXPECT_EQ(PixPayloadOf(title), own);
    title.ValorDocumento = Money::FromCents(123457);
    EXPECT_EQ(ErrorOf(),
              "PIX copia e cola inválido: o valor R$ 1.234,56 difere do valor do título, R$ "
              "1.234,57");
    // Swaps the last CRC digit for one that surely differs. The value is still one cent off, so
    // getting the CRC message shows that the CRC is checked first.
    title.PixCopiaECola = own.substr(0, own.size() - 1) + (own.back() == '0' ? "1" : "0");
    EXPECT_EQ(ErrorOf().rfind("PIX copia e cola inválido: o CRC é ", 0), 0u) << ErrorOf();
}

}  // namespace
}  // namespace wexo
