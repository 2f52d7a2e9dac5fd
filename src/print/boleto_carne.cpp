// BoletoCarne: the booklet, three instalment coupons per A4 page. Each coupon (RLBand3) has the
// stub the payer keeps on the left and the compensation form on the right, divided by a dotted
// cut line.
#include "engine/boleto.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "print/boleto_form.hpp"
#include "print/controls.hpp"
#include "util/text.hpp"

namespace wexo {

using namespace controls;

// The report keeps the address of the band, a member of this form, so the form must outlive any
// run of the report.
void TWexoBoletoFCFortesFr::BuildBoletoCarne() {
    BoletoCarne.margins = {8, 5, 5, 5};
    BoletoCarne.bands = {&RLBand3};
    BuildRLBand3();
}

// Boxes are given as x, y, width and height within the band. The stub lies left of x 145.5 and the
// form right of it, up to x 745. SetLayer governs the items added after it, so each switch to a
// PIX layer must be followed by a return to layer 0, whose items show for every title. The
// pointers stored here are what RLBand3BeforePrint fills in.
void TWexoBoletoFCFortesFr::BuildRLBand3() {
    Band& b = RLBand3;
    // The middle of this 16 high box is at y 42, where the vertical rules of the first row begin.
    HRule(b, {0, 34, 745, 16});
    HRule(b, {0, 70, 745, 1});
    HRule(b, {0, 94, 745, 1});
    HRule(b, {0, 120, 745, 1});
    HRule(b, {0, 145, 745, 1});
    // From here on the layer alternates: rows of the stub that give way to the PIX code go in this
    // layer, while the form's half of the same row stays in layer 0.
    b.SetLayer(kLayerWithoutPix);
    HRule(b, {0, 172, 145.5, 1});
    b.SetLayer(0);
    HRule(b, {567.5, 172, 177.5, 1});
    b.SetLayer(kLayerWithoutPix);
    HRule(b, {0, 199, 145.5, 1});
    b.SetLayer(0);
    HRule(b, {567.5, 199, 177.5, 1});
    b.SetLayer(kLayerWithoutPix);
    // Spans stub and form, so it cannot stay when the code takes the stub. The PIX layer draws the
    // form's half again at the same height, from x 145.5.
    HRule(b, {0, 228, 745, 1});
    HRule(b, {0, 254, 145.5, 1});
    b.SetLayer(0);
    HRule(b, {145.5, 274, 599.5, 17});
    DottedHRule(b, {0, 349, 745, 16});
    // The middle of this 11 wide box is at x 145.5, the edge at which the stub's rules end and the
    // form's rules begin.
    VRule(b, {140, 0, 11, 353}, kOpaque, true);
    VRule(b, {253, 1, 1, 41});
    VRule(b, {325, 1, 1, 41});
    VRule(b, {55, 42, 1, 28.5});
    // Ends at 42 + 186.5 = 228.5, on the rule that closes the form's right-hand column.
    VRule(b, {567, 42, 1, 186.5});
    b.SetLayer(kLayerWithoutPix);
    VRule(b, {55, 94.5, 1, 26});
    b.SetLayer(0);
    VRule(b, {245, 94.5, 1, 51});
    VRule(b, {344, 94.5, 1, 51});
    VRule(b, {415, 94.5, 1, 26});
    VRule(b, {476, 94.5, 1, 51});
    VRule(b, {296, 120.5, 1, 25});

    Caption(b, "Parcela", {0, 43, 0, 10}, 8);
    Caption(b, "Vencimento", {66, 43, 0, 10}, 8);
    Caption(b, "Local de Pagamento", {154, 43, 0, 10}, 8);
    Caption(b, "Vencimento", {572, 43, 0, 10}, 8);
    Caption(b, "Agência / Código Cedente", {0, 71, 0, 10}, 8);
    Caption(b, "Cedente", {154, 71, 0, 10}, 8);
    Caption(b, "Agência / Código Cedente", {572, 71, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "Espécie", {0, 95, 0, 10}, 8);
    Caption(b, "Quantidade", {58, 95, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b, "Data do Documento", {152, 96, 0, 10}, 8);
    Caption(b, "Número do Documento", {247, 96, 0, 10}, 8);
    Caption(b, "Espécie Doc.", {347, 96, 0, 10}, 8);
    Caption(b, "Aceite", {418, 96, 0, 10}, 8);
    Caption(b, "Data do Processamento", {479, 96, 0, 10}, 8);
    Caption(b, "Nosso Número", {572, 96, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    // Hidden along with its caption when there is a PIX code, because the document value then
    // moves into this row at y 105.
    Caption(b, "R$", {0, 105, 42, 13}, 11, kFixed, HAlign::Center);
    Caption(b, "( = ) Valor do Documento", {0, 121, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b, "Uso do Banco", {152, 121, 0, 10}, 8);
    Caption(b, "Carteira", {247, 121, 0, 10}, 8);
    Caption(b, "Espécie", {298, 121, 0, 10}, 8);
    Caption(b, "Quantidade", {348, 121, 0, 10}, 8);
    Caption(b, "Valor", {479, 121, 0, 10}, 8);
    Caption(b, "( = ) Valor do Documento", {572, 121, 0, 10}, 8);
    Caption(b, "R$", {298, 131, 44, 13}, 11, kFixed, HAlign::Center);
    Caption(b, "x", {474, 132, 0, 10}, 8, kOpaque);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "( - ) Desconto / Abatimento", {0, 146, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b,
            "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade "
            "do cedente.)",
            {152, 146, 0, 10}, 8);
    Caption(b, "( - ) Desconto / Abatimento", {572, 146, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "( + ) Mora / Multa", {0, 173, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b, "( + ) Mora / Multa", {572, 173, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "( = ) Valor Cobrado", {0, 200, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b, "( = ) Valor Cobrado", {572, 200, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "Nosso Número", {0, 229, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b, "Sacado", {152, 229, 0, 10}, 8);
    Caption(b, "CPF / CNPJ do Sacado", {571, 229, 0, 10}, 8);
    Caption(b, "Código de Baixa", {571, 255, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "Sacado", {0, 256, 0, 10}, 8);
    b.SetLayer(0);
    Caption(b, "Sacador/Avalista:", {150, 268, 0, 14}, 11);
    Caption(b, "Autenticação Mecânica", {643, 284, 0, 10}, 8);
    Caption(b, "Ficha de Compensação", {644, 310, 0, 10}, 8);
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "Recibo do Sacado", {0, 318, 0, 10}, 8);
    Caption(b, "Autenticar no Verso", {0, 329, 0, 10}, 8);
    b.SetLayer(0);
    CutMark(b, 0, 345);

    // Picture and name share one box; ShowBank fills one and blanks the other, so they never
    // overprint.
    ImgLoja = Picture(b, "ImgLoja", {0, 0, 143, 41}, true);
    lblLoja = BankName(b, "lblLoja", {0, 0, 143, 41});
    // Right-aligned to end at -26 + 51 = 25, just before the total at x 29, so that the two fields
    // read as one text such as "03 / 12". The box starts left of the band to leave room for the
    // number.
    txtParcela = Field(b, "txtParcela", {-26, 55, 51, 14}, 11, kSized, HAlign::Right);
    txtTotPar = Field(b, "txtTotPar", {29, 55, 13, 14}, 11, kSized, HAlign::Left);
    txtVencCanhoto =
        Field(b, "txtVencCanhoto", {56, 55, 82, 13}, 11, kBold | kValue, HAlign::Center);
    txtCodCedenteCarne =
        Field(b, "txtCodCedenteCarne", {5, 79, 129, 13}, 11, kValue, HAlign::Right);
    // Boxes set per title (kStubPlaces).
    txtValorCarne = Field(b, "txtValorCarne", {}, 11, kBold | kValue, HAlign::Right);
    // These names are also the keys in kStubPlaces, and ArrangeStub looks the fields up by them; a
    // rename must be made in both places.
    txtNossoNumeroCarne = Field(b, "txtNossoNumeroCarne", {}, 11, kValue, HAlign::Right);
    txtNomeSacadoCarne = Field(b, "txtNomeSacadoCarne", {}, 11);
    txtCPF = Field(b, "txtCPF", {}, 11, kValue);

    imgBancoCarne = Picture(b, "imgBancoCarne", {152, 0, 101, 41}, true);
    // Same box as the logo, as on the stub.
    lblBancoCarne = BankName(b, "lblBancoCarne", {152, 0, 101, 41});
    txtNumeroBanco =
        Field(b, "txtNumeroBanco", {254, 12, 72, 27}, 24, kBold | kValue, HAlign::Center);
    txtLinhaDigitavelCarne = Field(b, "txtLinhaDigitavelCarne", {329, 19, 415, 18}, 15, kValue);
    txtLocal = Field(b, "txtLocal", {154, 53, 412, 14}, 11);
    txtVencCarne2 =
        Field(b, "txtVencCarne2", {572, 55, 172, 13}, 11, kBold | kValue, HAlign::Right);
    txtNomeCedente = Field(b, "txtNomeCedente", {154, 80, 412, 13}, 11);
    txtCodCedenteCarne2 =
        Field(b, "txtCodCedenteCarne2", {572, 80, 172, 13}, 11, kValue, HAlign::Right);
    txtDataDocto = Field(b, "txtDataDocto", {152, 106, 84, 13}, 11, kValue, HAlign::Center);
    txtNumeroDocto = Field(b, "txtNumeroDocto", {247, 106, 94, 13}, 11, kPlain, HAlign::Center);
    txtEspecieDoc = Field(b, "txtEspecieDoc", {347, 106, 68, 13}, 11, kPlain, HAlign::Center);
    txtAceite = Field(b, "txtAceite", {418, 106, 56, 13}, 11, kValue, HAlign::Center);
    txtDataProces = Field(b, "txtDataProces", {479, 106, 86, 13}, 11, kValue, HAlign::Center);
    txtNossoNumCan = Field(b, "txtNossoNumCan", {572, 106, 172, 13}, 11, kValue, HAlign::Right);
    txtCarteira = Field(b, "txtCarteira", {247, 131, 50, 13}, 11, kValue, HAlign::Center);
    txtValorCar = Field(b, "txtValorCar", {572, 131, 172, 13}, 11, kBold | kValue, HAlign::Right);
    mIntrucoes = Field(b, "mIntrucoes", {152, 156, 410, 71}, 9, kMemo);
    txtNomeSacado = Field(b, "txtNomeSacado", {183, 229, 383, 13}, 11);
    txtCPFCarne2 = Field(b, "txtCPFCarne2", {570, 239, 174, 13}, 11, kValue);
    txtEndSacado = Field(b, "txtEndSacado", {183, 242, 383, 13}, 11);
    txtCidadeSacado = Field(b, "txtCidadeSacado", {183, 255, 383, 13}, 11);
    // Ends at x 619, clear of the captions that start at x 643, and at y 352, above the middle of
    // the dotted cut line at y 357.
    imgBarrasCarne = &b.AddBarcode("imgBarrasCarne", {154, 286, 465, 66});

    // A title with a PIX code has it in the stub, which the payer keeps, while the compensation
    // form stays as it is. The stub's values move up into the rows of the blank boxes (kind,
    // quantity, deductions, additions) to make room for the code's square under the payer:
    // value, nosso número, payer and document, then the code, its copia e cola, and the
    // stub's title on one line.
    b.SetLayer(kLayerWithPix);
    // The form's half of the rule at y 228, which is hidden together with the stub's half in the
    // other layer.
    HRule(b, {145.5, 228, 599.5, 1});
    // Closes the payer's block: the document field above ends at 169 + 13 = 182.
    HRule(b, {0, 183, 145.5, 1});
    Caption(b, "( = ) Valor do Documento", {0, 95, 0, 10}, 8);
    Caption(b, "Nosso Número", {0, 121, 0, 10}, 8);
    Caption(b, "Sacado", {0, 146, 0, 10}, 8);
    Caption(b, "Pague com PIX", {0, 184, 140, 11}, 9, kBold | kFixed, HAlign::Center);
    // Centred in the 140 wide stub, since (140 - 104) / 2 = 18. The heading above ends at y 195
    // and the code at y 299, where its text begins, so a change of size shifts everything below.
    imgPixCarne = &b.AddQrCode("imgPixCarne", {18, 195, 104, 104});
    // Ends at y 332, one unit above the stub's title line at y 333.
    txtPixCopiaEColaCarne = Field(b, "txtPixCopiaEColaCarne", {0, 299, 140, 33}, 6);
    txtPixCopiaEColaCarne->fit = TextFit::Code;
    Caption(b, "Recibo do Sacado", {0, 333, 0, 10}, 8);
    Caption(b, "Autenticar no Verso", {140, 333, 0, 10}, 8, kPlain, HAlign::Right);
    // Leaves the band on the common layer, so that items added later show with and without a code.
    b.SetLayer(0);
    // Gives the four fields created with empty boxes their first places. It must run after they
    // exist, because it finds them by name.
    ArrangeStub(false);
}

namespace {

// Where the stub's moving values stand without and with a PIX code.
struct StubPlace {
    // Must equal the name given to Field in BuildRLBand3.
    const char* name;
    Rect without_pix;
    Rect with_pix;
};

// Without a code the payer's name has a box 33 high; with one it shrinks to 14, so that the
// document can follow directly at 155 + 14 = 169.
constexpr StubPlace kStubPlaces[] = {
    {"txtValorCarne", {0, 131, 137, 13}, {0, 105, 137, 13}},
    {"txtNossoNumeroCarne", {0, 239, 137, 13}, {0, 131, 137, 13}},
    {"txtNomeSacadoCarne", {0, 269, 137, 33}, {0, 155, 142, 14}},
    {"txtCPF", {0, 303, 142, 13}, {0, 169, 142, 13}},
};

}  // namespace

// Shows exactly one of the two layers and sets every moving box outright, so the outcome does not
// depend on the title before. The same band serves all titles, so this has to run for each one.
void TWexoBoletoFCFortesFr::ArrangeStub(bool pix) {
    RLBand3.ShowLayer(kLayerWithoutPix, !pix);
    RLBand3.ShowLayer(kLayerWithPix, pix);
    // The result of Find is used without a test, so every name in the table must belong to an item
    // of the band.
    for (const StubPlace& place : kStubPlaces)
        RLBand3.Find(place.name)->box = pix ? place.with_pix : place.without_pix;
}

// The stub and the compensation form show the same values: each value of the form that the
// stub also shows is copied from the stub's control.
void TWexoBoletoFCFortesFr::RLBand3BeforePrint() {
    // The title is the one whose index BoletoCarneDataRecord set last.
    TWexoTitulo& title = CurrentTitle();
    TWexoBoleto& engine = *BoletoFC->WexoBoleto();
    // All bank texts are worked out before any control changes. The order matters for the last two
    // steps on the barcode: the typeable line is derived from the finished barcode, so both
    // describe the same payment.
    const std::string nosso_numero = engine.Banco.FormatNossoNumero(title);
    const std::string barcode = engine.Banco.BuildBarcode(title);
    const std::string typeable_line = engine.Banco.BuildTypeableLine(barcode);
    const std::string beneficiary_code = engine.Banco.FormatBeneficiaryCode(title);
    // Fills InstructionLines, which is joined into the memo further down.
    ComposeInstructionLines(title);
    // Both calls use the same logo; the second one finds it already decoded.
    ShowBank(*ImgLoja, *lblLoja);
    ShowBank(*imgBancoCarne, *lblBancoCarne);

    // Instalment 3 of 12 gives "03 /" here and "12" in the next field.
    txtParcela->text = ZeroPadInt(2, title.Parcela()) + " /";
    txtTotPar->text = ZeroPadInt(2, title.TotalParcelas());
    txtVencCanhoto->text = title.Vencimento.Format("dd/mm/yyyy");
    txtCodCedenteCarne->text = beneficiary_code;
    txtValorCarne->text = title.ValorDocumento.Format();
    txtNossoNumeroCarne->text = nosso_numero;
    txtNomeSacadoCarne->text = title.Sacado.NomeSacado;
    txtCPF->text = PayerDocumentText(title.Sacado.CNPJCPF);

    txtNumeroBanco->text = BankNumberText(engine.Banco.Numero(), engine.Banco.Digito());
    txtLocal->text = title.LocalPagamento;
    // Copied from the stub, so the stub's fields must be filled first; the same holds for the
    // other copies below.
    txtVencCarne2->text = txtVencCanhoto->text;
    txtNomeCedente->text = engine.Cedente.Nome;
    txtCodCedenteCarne2->text = txtCodCedenteCarne->text;
    txtDataDocto->text = title.DataDocumento.Format("dd/mm/yyyy");
    txtNumeroDocto->text = title.NumeroDocumento;
    txtEspecieDoc->text = title.EspecieDoc;
    // Any value other than acSim prints as N.
    txtAceite->text = title.Aceite == TWexoAceite::acSim ? "S" : "N";
    // Taken from the engine's clock, so a replaced clock also decides the printed date.
    txtDataProces->text = engine.clock().Now().date().Format("dd/mm/yyyy");
    txtNossoNumCan->text = nosso_numero;
    txtCarteira->text = title.Carteira();
    txtValorCar->text = txtValorCarne->text;
    txtNomeSacado->text = title.Sacado.NomeSacado;
    txtCPFCarne2->text = txtCPF->text;
    txtEndSacado->text =
        title.Sacado.Logradouro + " " + title.Sacado.Numero + title.Sacado.Complemento;
    txtCidadeSacado->text = title.Sacado.CEP + " " + title.Sacado.Cidade + " " + title.Sacado.UF;

    mIntrucoes->text = JoinLines(InstructionLines, "\n");
    txtLinhaDigitavelCarne->text = typeable_line;
    imgBarrasCarne->text = barcode;

    // An empty payload means that the title has no PIX code. A failure is thrown on with the
    // title's name in front.
    const std::string pix = CurrentPixPayload();
    ArrangeStub(!pix.empty());
    // Set even when empty, so that the code of an earlier title does not stay in the reused
    // controls.
    imgPixCarne->text = pix;
    txtPixCopiaEColaCarne->text = pix;
}

}  // namespace wexo
