// LayoutBoleto: the standard page, one title per A4 page. Delivery receipt (RLBand4, shown when
// the engine asks for it), payer receipt (RLBand1) and compensation form with the typeable line
// and the barcode (RLBand2), plus the software-house text sideways in the left margin.
#include "engine/boleto.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "print/boleto_form.hpp"
#include "print/controls.hpp"
#include "util/text.hpp"

namespace wexo {

using namespace controls;

// Builds the fixed structure of the page: margins, band order, the margin text and the items of
// the three bands. Run it once: each step appends items and keeps pointers to the new fields, so a
// second run would add everything again and leave the pointers on the newer copies. The values
// come later, record by record, from the BeforePrint methods.
void TWexoBoletoFCFortesFr::BuildLayoutBoleto() {
    LayoutBoleto.margins = {4, 5, 3, 5};
    // The order matters: RLBand2BeforePrint copies most values from RLBand1's fields, so with
    // RLBand2 placed first it would print the previous record's data, or blanks for the first
    // record.
    LayoutBoleto.bands = {&RLBand4, &RLBand1, &RLBand2};

    // The text is turned to read from bottom to top, so its box is narrow and tall: 12 px across
    // the line and 53 px along it. As a page item it is placed from the page's corner, not from a
    // band's.
    TextItem label = MakeText({}, 9, kCourier | kSized, HAlign::Center);
    label.rotation = 90;
    label.vertical_center = true;
    LayoutBoleto.page_items.push_back(Item{"txtSwHouse", {3, 677, 12, 53}, label});
    // The pointer is taken from the stored item because the push copied label; a change to label
    // from here on would not reach the page.
    txtSwHouse = &std::get<TextItem>(LayoutBoleto.page_items.back().content);

    BuildRLBand4();
    BuildRLBand1();
    BuildRLBand2();
}

// Adds the delivery receipt's rules first, then the captions, then the fields that
// RLBand4BeforePrint fills. A rule runs through the middle of its box, so the box starts half its
// thickness before the wanted line: {0, 36, 763, 17} draws at y = 36 + 17 / 2 = 44.5. When a line
// moves, the vertical rules that end on it have to be adjusted too.
void TWexoBoletoFCFortesFr::BuildRLBand4() {
    Band& b = RLBand4;
    HRule(b, {0, 36, 763, 17});
    // This rule and the next stop at x = 460, where the vertical rule at 456 + 9 / 2 = 460.5
    // closes them. That leaves the area to the right undivided for the reasons for non-delivery.
    HRule(b, {0, 63, 460, 17});
    HRule(b, {0, 90, 460, 17});
    HRule(b, {0, 120, 763, 17});
    HRule(b, {0, 148, 763, 17});
    HRule(b, {0, 176, 763, 17});
    DottedHRule(b, {0, 186, 763, 16});
    VRule(b, {173, 3, 17, 41});
    VRule(b, {278, 3, 17, 126});
    VRule(b, {456, 44, 9, 113});
    VRule(b, {69, 99, 17, 29});
    VRule(b, {224, 99, 8, 29});
    VRule(b, {162, 128, 8, 29});
    VRule(b, {248, 128, 10, 29});
    VRule(b, {542, 128, 10, 29});
    VRule(b, {635, 156, 10, 29});

    Caption(b, "Comprovante de Entrega", {289, 21, 465, 18}, 16, kFixed, HAlign::Right);
    Caption(b, "Cedente", {4, 46, 30, 10}, 8);
    Caption(b, "Agencia / Codigo Cedente", {289, 46, 91, 10}, 8);
    Caption(b, "Motivo de nao entrega. (Para uso da empresa entregadora)", {496, 46, 219, 10}, 8,
            kBold);
    // The nine reasons form a grid of three columns (x = 466, 560, 655) and three rows (y = 64,
    // 88, 112), mixed below with the captions of the left side. The brackets are part of the text,
    // so moving a caption moves its tick box with it.
    Caption(b, "[   ] Mudou-se", {466, 64, 48, 10}, 8);
    Caption(b, "[   ] Ausente", {560, 64, 41, 10}, 8);
    Caption(b, "[   ] Não existe nº. indicado", {655, 64, 90, 10}, 8);
    Caption(b, "Sacado", {4, 73, 27, 10}, 8);
    Caption(b, "Nosso Número", {289, 73, 53, 10}, 8);
    Caption(b, "[   ] Recusado", {466, 88, 48, 10}, 8);
    Caption(b, "[   ] Não procurado", {560, 88, 64, 10}, 8);
    Caption(b, "[   ] Endereço insuficiente", {655, 88, 86, 10}, 8);
    Caption(b, "Vencimento", {4, 100, 41, 10}, 8);
    Caption(b, "Número do Documento", {80, 100, 79, 10}, 8);
    Caption(b, "Espécie", {231, 100, 29, 10}, 8);
    Caption(b, "Valor do Documento", {289, 100, 70, 10}, 8);
    Caption(b, "[   ] Desconhecido", {466, 112, 62, 10}, 8);
    Caption(b, "[   ] Falecido", {560, 112, 43, 10}, 8);
    Caption(b, "[   ] Outros (anotar no verso)", {655, 112, 96, 10}, 8);
    Caption(b, "Recebemos o Titulo ", {4, 130, 89, 12}, 9);
    Caption(b, "Data", {169, 130, 18, 10}, 8);
    Caption(b, "Assinatura", {256, 130, 38, 10}, 8);
    Caption(b, "Data", {463, 130, 18, 10}, 8);
    Caption(b, "Assinatura", {553, 130, 38, 10}, 8);
    Caption(b, "com as caracteristícas acima", {4, 143, 132, 11}, 9, kBold);
    Caption(b, "Local de Pagamento", {4, 158, 70, 10}, 8);
    Caption(b, "Data do Processamento", {641, 158, 82, 10}, 8);
    CutMark(b, 0, 187);

    // Logo and bank name take the same box, and ShowBank receives both for each record. The band's
    // top is y = 0, so a box starting at -1 reaches one pixel above it.
    imgBanco4 = Picture(b, "imgBanco4", {1, -1, 179, 42}, false);
    lblBanco4 = BankName(b, "lblBanco4", {1, -1, 179, 42});
    txtNumeroBanco4 =
        Field(b, "txtNumeroBanco4", {184, 12, 102, 27}, 24, kBold | kValue, HAlign::Center);
    // The left column ends at x = 9 + 275 = 284 and the next starts at 289, which keeps the texts
    // clear of the vertical rule at 278 + 17 / 2 = 286.5. The name makes a field findable on a
    // finished page, while the pointer lets RLBand4BeforePrint set it without a search.
    txtNomeCedente4 = Field(b, "txtNomeCedente4", {9, 57, 275, 13}, 9);
    txtCodigoCedente4 = Field(b, "txtCodigoCedente4", {289, 57, 168, 13}, 9, kValue, HAlign::Right);
    txtNomeSacado4 = Field(b, "txtNomeSacado4", {9, 84, 275, 13}, 9, kBold);
    txtNossoNumero4 = Field(b, "txtNossoNumero4", {289, 84, 168, 13}, 9, kValue, HAlign::Right);
    txtDataVencimento4 = Field(b, "txtDataVencimento4", {9, 113, 66, 13}, 9, kBold | kValue);
    txtNumeroDocumento4 = Field(b, "txtNumeroDocumento4", {80, 113, 145, 13}, 9, kBold);
    txtEspecie4 = Field(b, "txtEspecie4", {231, 113, 53, 13}, 9, kBold | kValue);
    txtValorDocumento4 = Field(b, "txtValorDocumento4", {289, 113, 168, 13}, 9, kBold | kValue);
    lblLocalPagto4 = Field(b, "lblLocalPagto4", {9, 169, 496, 15}, 9, kBold);
    txtDataProcessamento4 =
        Field(b, "txtDataProcessamento4", {644, 169, 109, 15}, 9, kBold | kValue);
}

// Builds the payer receipt, whose right column has two arrangements on separate layers;
// RLBand1BeforePrint shows one of them per record. Whatever is added while a layer is set belongs
// to that layer, so an item meant for every title must be added while the layer is 0.
void TWexoBoletoFCFortesFr::BuildRLBand1() {
    Band& b = RLBand1;
    HRule(b, {0, 36, 763, 13});
    HRule(b, {0, 59, 763, 17});
    HRule(b, {0, 92, 763, 17});
    HRule(b, {0, 117, 763, 17});
    HRule(b, {0, 149, 763, 13});
    // The deductions and additions are boxes the bank's cashier fills in; a title with a PIX
    // code shows the code there instead (AddPixCode).
    b.SetLayer(kLayerWithoutPix);
    HRule(b, {570.5, 179, 192.5, 5}, kOpaque);
    HRule(b, {570.5, 200, 192.5, 17});
    HRule(b, {570.5, 226, 192.5, 17});
    HRule(b, {570.5, 257, 192.5, 5}, kOpaque);
    // Back to the common layer. Without this the remaining rules and the captions up to the next
    // SetLayer would vanish from every title that has a PIX code.
    b.SetLayer(0);
    HRule(b, {0, 277, 763, 17});
    HRule(b, {0, 337, 763, 17});
    DottedHRule(b, {0, 388, 763, 16});
    VRule(b, {173, 3, 17, 39});
    VRule(b, {278, 3, 17, 39});
    // This rule stands at x = 562 + 17 / 2 = 570.5, exactly where the short rules above begin. It
    // runs from y = 42.5 to 285.5, the heights of the horizontal rules at 36 + 13 / 2 and 277 + 17
    // / 2. Moving one of them alone leaves a gap or an overshoot.
    VRule(b, {562, 42.5, 17, 243});
    VRule(b, {241, 100.5, 17, 55});
    VRule(b, {387, 100.5, 17, 55});
    VRule(b, {117, 100.5, 17, 55});
    VRule(b, {312, 100.5, 17, 25});
    VRule(b, {179, 125.5, 17, 30});

    Caption(b, "Recibo do Sacado", {289, 21, 465, 18}, 16, kFixed, HAlign::Right);
    Caption(b, "Local de Pagamento", {4, 43, 70, 10}, 8);
    Caption(b, "Vencimento", {574, 45, 41, 10}, 8);
    Caption(b, "Agência / Código Cedente", {574, 69, 91, 10}, 8);
    Caption(b, "Cedente", {4, 70, 30, 10}, 8);
    Caption(b, "Aceite", {322, 101, 23, 10}, 8);
    Caption(b, "Nosso Número", {574, 101, 53, 10}, 8);
    Caption(b, "Data do Documento", {4, 102, 68, 10}, 8);
    Caption(b, "Numero do Documento", {127, 102, 79, 10}, 8);
    Caption(b, "Especie Doc.", {252, 102, 47, 10}, 8);
    Caption(b, "Data do Processamento", {399, 102, 82, 10}, 8);
    Caption(b, "Uso do Banco", {4, 126, 49, 10}, 8);
    Caption(b, "Carteira", {127, 126, 30, 10}, 8);
    Caption(b, "Especie", {188, 126, 29, 10}, 8);
    Caption(b, "Quantidade", {252, 126, 40, 10}, 8);
    Caption(b, "( = ) Valor do Documento", {574, 128, 87, 10}, 8);
    Caption(b, "Valor", {399, 130, 20, 10}, 8);
    // The multiplication sign sits on the vertical rule at x = 387 + 17 / 2 = 395.5: its box spans
    // 393 to 398 and is opaque, so it blanks a piece of the line before the sign is drawn. It has
    // to be added after the rule, since items are drawn in the order they were added.
    Caption(b, "x", {393, 141, 5, 10}, 8, kOpaque);
    Caption(b,
            "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade "
            "do cedente.)",
            {4, 157, 325, 10}, 8);
    // These captions belong to the boxes ruled in the same layer above. On layer 0 they would
    // print across the PIX code, which covers x = 572 to 699 and y = 157 to 284.
    b.SetLayer(kLayerWithoutPix);
    Caption(b, "( - ) Desconto / Abatimento", {573, 157, 92, 10}, 8);
    Caption(b, "( - ) Outras Deducoes", {575, 183, 76, 10}, 8, kOpaque);
    Caption(b, "( + ) Mora / Multa", {574, 210, 62, 10}, 8);
    Caption(b, "( + ) Outros Acrescimos", {575, 237, 84, 10}, 8, kOpaque);
    Caption(b, "( = ) Valor Cobrado", {575, 263, 68, 10}, 8);
    b.SetLayer(0);
    Caption(b, "CPF / CNPJ", {573, 287, 45, 10}, 8);
    Caption(b, "Sacado:", {65, 288, 43, 14}, 11);
    Caption(b, "Código de Baixa", {574, 318, 57, 10}, 8);
    Caption(b, "Sacador/Avalista:", {4, 329, 89, 14}, 11);
    Caption(b, "Autenticação Mecânica", {499, 347, 80, 10}, 8);
    // The run of blanks in the first line is the room for the cheque's number, so it is part of
    // the form and must not be collapsed.
    Caption(b,
            "Recebimento através do cheque número                         do banco\n"
            "Esta quitação só terá validade após o pagamento do cheque pelo\n"
            "banco sacado.",
            {4, 347, 321, 39}, 9, kFixed | kMemo, HAlign::Justify);
    CutMark(b, 0, 388);

    imgBanco2 = Picture(b, "imgBanco2", {1, -1, 179, 42}, false);
    lblBanco2 = BankName(b, "lblBanco2", {1, -1, 179, 42});
    txtNumeroBanco2 =
        Field(b, "txtNumeroBanco2", {184, 12, 102, 27}, 24, kBold | kValue, HAlign::Center);
    lblLocalPagto = Field(b, "lblLocalPagto", {9, 52, 529, 15}, 12);
    txtDataVencimento2 =
        Field(b, "txtDataVencimento2", {575, 53, 172, 13}, 12, kBold | kValue, HAlign::Right);
    txtNomeCedente2 = Field(b, "txtNomeCedente2", {38, 71, 529, 14}, 12);
    txtCodigoCedente2 =
        Field(b, "txtCodigoCedente2", {573, 82, 172, 14}, 12, kValue, HAlign::Right);
    txtEndCedente = Field(b, "txtEndCedente", {38, 84, 529, 15}, 12);
    txtNossoNumero2 = Field(b, "txtNossoNumero2", {574, 110, 172, 15}, 12, kValue, HAlign::Right);
    txtDataDocumento2 =
        Field(b, "txtDataDocumento2", {4, 111, 120, 14}, 12, kValue, HAlign::Center);
    txtDataProcessamento2 =
        Field(b, "txtDataProcessamento2", {399, 111, 124, 14}, 12, kValue, HAlign::Center);
    txtNumeroDocumento2 =
        Field(b, "txtNumeroDocumento2", {127, 112, 122, 13}, 12, kPlain, HAlign::Center);
    txtEspecieDoc2 = Field(b, "txtEspecieDoc2", {252, 112, 68, 13}, 12, kPlain, HAlign::Center);
    txtAceite2 = Field(b, "txtAceite2", {322, 112, 66, 13}, 12, kValue, HAlign::Center);
    txtCarteira2 = Field(b, "txtCarteira2", {127, 135, 58, 13}, 12, kValue, HAlign::Center);
    txtEspecie2 = Field(b, "txtEspecie2", {190, 136, 58, 14}, 12, kValue, HAlign::Center);
    txtValorDocumento2 =
        Field(b, "txtValorDocumento2", {573, 139, 172, 13}, 12, kBold | kValue, HAlign::Right);
    // This box has the same width, height and type size as txtInstrucoes3, so the text copied to
    // the compensation form has the same room there. It ends at y = 166 + 112 = 278, above the
    // rule at 285.5; a taller box would run into that rule.
    txtInstrucoes2 = Field(b, "txtInstrucoes2", {5, 166, 529, 112}, 11, kCourier | kMemo);
    txtNomeSacado2 = Field(b, "txtNomeSacado2", {110, 289, 456, 14}, 11);
    txtCpfCnpjSacado2 = Field(b, "txtCpfCnpjSacado2", {574, 300, 181, 14}, 12, kValue);
    txtEnderecoSacado2 = Field(b, "txtEnderecoSacado2", {110, 301, 455, 14}, 11);
    txtCidadeSacado2 = Field(b, "txtCidadeSacado2", {110, 317, 455, 12}, 11);

    // The PIX code in the payer receipt's right column, below the value, where the
    // deductions' boxes stand on a page without one: the payer keeps this part, and the
    // compensation form stays as the banks' rules draw it. The code's square (with its quiet
    // zone) fills the column's height between the rules; label and copia e cola beside it.
    b.SetLayer(kLayerWithPix);
    // The square fits between the rules at y = 155.5 and 285.5, as 157 + 127 = 284. It ends at x =
    // 572 + 127 = 699, so the texts beside it start at 702 and, being 60 wide, stop at 762, just
    // inside the 763 px rules.
    imgPix2 = &b.AddQrCode("imgPix2", {572, 157, 127, 127});
    Caption(b, "Pague com PIX", {702, 158, 60, 11}, 8, kBold | kFixed);
    txtPixCopiaECola2 = Field(b, "txtPixCopiaECola2", {702, 172, 60, 111}, 6);
    // A payload has few places to wrap in a 60 px column, so it is broken at any character. It
    // must never be shortened: a copia e cola with characters missing cannot be paid.
    txtPixCopiaECola2->fit = TextFit::Code;
    b.SetLayer(0);
}

// Builds the compensation form. No layer is set here, so its deduction boxes print for every
// title, with or without a PIX code. Rows do not line up with the payer receipt's, so a change
// must be worked out for each band: the row with the value starts at y = 130 + 17 / 2 = 138.5 here
// and at 125.5 there.
void TWexoBoletoFCFortesFr::BuildRLBand2() {
    Band& b = RLBand2;
    HRule(b, {0, 50, 763, 16});
    HRule(b, {0, 75, 763, 17});
    HRule(b, {0, 103, 763, 17});
    HRule(b, {0, 130, 763, 17});
    HRule(b, {0, 158, 763, 17});
    HRule(b, {538.5, 185, 224.5, 12});
    HRule(b, {538.5, 213, 224.5, 5}, kOpaque);
    HRule(b, {538.5, 237, 224.5, 12});
    HRule(b, {538.5, 267, 224.5, 5});
    HRule(b, {0, 284, 763, 17});
    HRule(b, {0, 337, 763, 17});
    VRule(b, {177, 17, 17, 41});
    VRule(b, {282, 17, 17, 41});
    // The right column's edge is x = 530 + 17 / 2 = 538.5, where the four short rules above start.
    // Its length takes it from the rule at y = 58 to 58 + 234.5 = 292.5, the rule that closes the
    // instructions.
    VRule(b, {530, 58, 17, 234.5});
    VRule(b, {391, 111.5, 17, 55});
    VRule(b, {121, 111.5, 17, 55});
    VRule(b, {245, 111.5, 17, 55});
    VRule(b, {316, 111.5, 17, 27});
    VRule(b, {183, 138.5, 17, 28});

    Caption(b, "Local de Pagamento", {4, 59, 70, 10}, 8);
    Caption(b, "Vencimento", {552, 59, 41, 10}, 8);
    Caption(b, "Cedente", {4, 85, 30, 10}, 8);
    Caption(b, "Agência / Código Cedente", {552, 85, 91, 10}, 8);
    Caption(b, "Data do Documento", {4, 112, 68, 10}, 8);
    Caption(b, "Número do Documento", {131, 112, 79, 10}, 8);
    Caption(b, "Espécie Doc.", {256, 112, 47, 10}, 8);
    Caption(b, "Aceite", {326, 112, 23, 10}, 8);
    Caption(b, "Data do Processamento", {403, 112, 82, 10}, 8);
    Caption(b, "Nosso Número", {552, 113, 53, 10}, 8);
    Caption(b, "Uso do Banco", {4, 139, 49, 10}, 8);
    Caption(b, "Carteira", {131, 139, 30, 10}, 8);
    Caption(b, "Espécie", {194, 140, 29, 10}, 8);
    Caption(b, "Quantidade", {256, 140, 40, 10}, 8);
    Caption(b, "Valor", {403, 141, 20, 10}, 8);
    Caption(b, "( = ) Valor do Documento", {552, 141, 87, 10}, 8);
    // Placed like the sign in the payer receipt: the opaque box from x = 397 to 402 interrupts the
    // rule at 391 + 17 / 2 = 399.5, so it must come after that rule.
    Caption(b, "x", {397, 151, 5, 10}, 8, kOpaque);
    Caption(b,
            "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade "
            "do cedente.)",
            {4, 168, 325, 10}, 8);
    Caption(b, "( - ) Desconto / Abatimento", {552, 168, 92, 10}, 8);
    Caption(b, "( - ) Outras Deducoes", {552, 192, 76, 10}, 8);
    Caption(b, "( + ) Mora / Multa", {552, 217, 62, 10}, 8);
    Caption(b, "( + ) Outros Acrescimos", {553, 244, 84, 10}, 8);
    Caption(b, "( = ) Valor Cobrado", {552, 270, 68, 10}, 8);
    Caption(b, "Sacado:", {73, 293, 43, 14}, 11);
    Caption(b, "CPF / CNPJ", {551, 293, 45, 10}, 8);
    Caption(b, "Código de Baixa", {551, 319, 57, 10}, 8);
    Caption(b, "Sacador/Avalista:", {4, 330, 89, 14}, 11);
    Caption(b, "Autenticação Mecânica - Ficha de Compensação", {503, 349, 166, 10}, 8);

    imgBanco3 = Picture(b, "imgBanco3", {4, 15, 179, 42}, false);
    lblBanco3 = BankName(b, "lblBanco3", {4, 15, 179, 42});
    txtNumeroBanco3 =
        Field(b, "txtNumeroBanco3", {188, 26, 102, 27}, 24, kBold | kValue, HAlign::Center);
    txtLinhaDigitavel =
        Field(b, "txtLinhaDigitavel", {294, 35, 466, 18}, 16, kValue, HAlign::Center);
    txtLocalPagamento3 = Field(b, "txtLocalPagamento3", {4, 69, 529, 14}, 12);
    txtDataVencimento3 =
        Field(b, "txtDataVencimento3", {552, 69, 172, 13}, 12, kBold | kValue, HAlign::Right);
    txtNomeCedente3 = Field(b, "txtNomeCedente3", {4, 93, 529, 13}, 12);
    txtCodigoCedente3 =
        Field(b, "txtCodigoCedente3", {552, 96, 172, 14}, 12, kValue, HAlign::Right);
    txtDataDocumento3 =
        Field(b, "txtDataDocumento3", {4, 122, 124, 14}, 12, kValue, HAlign::Center);
    txtNumeroDocumento3 =
        Field(b, "txtNumeroDocumento3", {131, 122, 122, 14}, 12, kPlain, HAlign::Center);
    txtEspecieDoc3 = Field(b, "txtEspecieDoc3", {256, 122, 68, 13}, 12, kPlain, HAlign::Center);
    txtAceite3 = Field(b, "txtAceite3", {326, 122, 66, 14}, 12, kValue, HAlign::Center);
    txtDataProcessamento3 =
        Field(b, "txtDataProcessamento3", {403, 122, 124, 13}, 12, kValue, HAlign::Center);
    txtNossoNumero3 = Field(b, "txtNossoNumero3", {552, 122, 172, 14}, 12, kValue, HAlign::Right);
    txtCarteira3 = Field(b, "txtCarteira3", {131, 148, 58, 15}, 12, kValue, HAlign::Center);
    txtEspecie3 = Field(b, "txtEspecie3", {194, 148, 58, 14}, 12, kValue, HAlign::Center);
    txtValorDocumento3 =
        Field(b, "txtValorDocumento3", {551, 152, 172, 14}, 12, kBold | kValue, HAlign::Right);
    txtInstrucoes3 = Field(b, "txtInstrucoes3", {5, 179, 529, 112}, 11, kCourier | kMemo);
    txtNomeSacado3 = Field(b, "txtNomeSacado3", {118, 293, 423, 14}, 11);
    txtCpfCnpjSacado3 = Field(b, "txtCpfCnpjSacado3", {550, 303, 204, 16}, 12, kValue);
    txtEnderecoSacado3 = Field(b, "txtEnderecoSacado3", {117, 306, 424, 14}, 11);
    txtCidadeSacado3 = Field(b, "txtCidadeSacado3", {117, 319, 424, 14}, 11);
    // The box leaves room for the whole symbol: 405 modules of 0.96 px are 388.8 px, and two quiet
    // zones of 9.6 px bring that to 408 of the 465 px. The slack also absorbs the shift of the
    // first bar to the page's module grid. Since bars are as tall as the box, lowering 66 shortens
    // them.
    imgCodigoBarra = &b.AddBarcode("imgCodigoBarra", {8, 350, 465, 66});
}

// Fills the delivery receipt for the current title. The items keep their contents from one record
// to the next, so each field is assigned every time, even when the value is empty or constant; one
// that is skipped would show the preceding title's data.
void TWexoBoletoFCFortesFr::RLBand4BeforePrint() {
    TWexoTitulo& title = CurrentTitle();
    // BoletoFC and the engine it returns are dereferenced without a test, so both must be set
    // before a band is printed.
    TWexoBoleto& engine = *BoletoFC->WexoBoleto();
    const TWexoCedente& cedente = engine.Cedente;
    const std::string nosso_numero = engine.Banco.FormatNossoNumero(title);
    const std::string prefix = DocumentPrefix(cedente.TipoInscricao);
    ShowBank(*imgBanco4, *lblBanco4);

    txtNumeroBanco4->text = BankNumberText(engine.Banco.Numero(), engine.Banco.Digito());
    txtNomeCedente4->text = cedente.Nome + " - " + prefix + cedente.CNPJCPF();
    // The delivery company needs the account itself, whatever code the bank prints.
    txtCodigoCedente4->text = cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" +
                              cedente.Conta() + "-" + cedente.ContaDigito;
    txtNomeSacado4->text = title.Sacado.NomeSacado;
    txtNossoNumero4->text = nosso_numero;
    txtDataVencimento4->text = title.Vencimento.Format("dd/mm/yyyy");
    txtNumeroDocumento4->text = title.NumeroDocumento;
    // This is the currency, always reais. The kind of document is a different value,
    // title.EspecieDoc, which goes into the txtEspecieDoc fields of the other two bands.
    txtEspecie4->text = "R$";
    txtValorDocumento4->text = title.ValorDocumento.Format();
    lblLocalPagto4->text = title.LocalPagamento;
    // The processing date is the day the page is prepared according to the engine's clock, not a
    // date stored in the title.
    txtDataProcessamento4->text = engine.clock().Now().date().Format("dd/mm/yyyy");
}

// Fills the payer receipt and, through it, most of the compensation form, because
// RLBand2BeforePrint copies these fields. A format changed here therefore changes on both parts.
void TWexoBoletoFCFortesFr::RLBand1BeforePrint() {
    TWexoTitulo& title = CurrentTitle();
    TWexoBoleto& engine = *BoletoFC->WexoBoleto();
    const TWexoCedente& cedente = engine.Cedente;
    const std::string nosso_numero = engine.Banco.FormatNossoNumero(title);
    const std::string beneficiary_code = engine.Banco.FormatBeneficiaryCode(title);
    const std::string prefix = DocumentPrefix(cedente.TipoInscricao);
    // Has to run before InstructionLines is joined further down, so that the text belongs to this
    // title.
    ComposeInstructionLines(title);
    ShowBank(*imgBanco2, *lblBanco2);

    txtNumeroBanco2->text = BankNumberText(engine.Banco.Numero(), engine.Banco.Digito());
    lblLocalPagto->text = title.LocalPagamento;
    txtDataVencimento2->text = title.Vencimento.Format("dd/mm/yyyy");
    txtNomeCedente2->text = cedente.Nome + " - " + prefix + cedente.CNPJCPF();
    txtCodigoCedente2->text = beneficiary_code;
    // The address parts are joined with a single space each, and the space is written even when a
    // part is empty: street "Rua A", number "10", no complement and district "Centro" leave two
    // spaces between "10" and "Centro".
    txtEndCedente->text = cedente.Logradouro + " " + cedente.NumeroRes + " " + cedente.Complemento +
                          " " + cedente.Bairro + " " + cedente.Cidade + " " + cedente.UF + " " +
                          cedente.CEP;
    txtNossoNumero2->text = nosso_numero;
    txtDataDocumento2->text = title.DataDocumento.Format("dd/mm/yyyy");
    txtDataProcessamento2->text = engine.clock().Now().date().Format("dd/mm/yyyy");
    txtNumeroDocumento2->text = title.NumeroDocumento;
    txtEspecieDoc2->text = title.EspecieDoc;
    // Every value other than acSim prints as "N".
    txtAceite2->text = title.Aceite == TWexoAceite::acSim ? "S" : "N";
    txtCarteira2->text = title.Carteira();
    txtEspecie2->text = "R$";
    txtValorDocumento2->text = title.ValorDocumento.Format();
    // The newline is the line separator a TextItem expects, so each instruction starts on its own
    // line.
    txtInstrucoes2->text = JoinLines(InstructionLines, "\n");
    txtNomeSacado2->text = title.Sacado.NomeSacado;
    txtCpfCnpjSacado2->text = PayerDocumentText(title.Sacado.CNPJCPF);
    txtEnderecoSacado2->text =
        title.Sacado.Logradouro + " " + title.Sacado.Numero + title.Sacado.Complemento;
    txtCidadeSacado2->text = title.Sacado.CEP + " " + title.Sacado.Cidade + " " + title.Sacado.UF;

    const std::string pix = CurrentPixPayload();
    // An empty payload means the title has no PIX code. Both layers are set for each record, with
    // opposite values, because the band remembers the previous choice: after a title with PIX, one
    // without it would otherwise still show the code's layer.
    RLBand1.ShowLayer(kLayerWithoutPix, pix.empty());
    RLBand1.ShowLayer(kLayerWithPix, !pix.empty());
    // The symbol and the text beside it take the same string, so scanning and copying give the
    // same payment. For a title without PIX this also clears the previous code.
    imgPix2->text = pix;
    txtPixCopiaECola2->text = pix;
}

// Most of the compensation form repeats the payer receipt of the same record, which the band
// order fills first.
void TWexoBoletoFCFortesFr::RLBand2BeforePrint() {
    TWexoTitulo& title = CurrentTitle();
    TWexoBoleto& engine = *BoletoFC->WexoBoleto();
    // The typeable line is derived from the barcode just built, not from the title again, so the
    // digits a payer types and the bars a reader scans carry the same data.
    const std::string barcode = engine.Banco.BuildBarcode(title);
    const std::string typeable_line = engine.Banco.BuildTypeableLine(barcode);
    // Picture and name are copied together, so the form repeats what ShowBank set on the payer
    // receipt for this record. A QImage shares its pixels until one copy is modified, which makes
    // this cheap.
    imgBanco3->picture = imgBanco2->picture;
    lblBanco3->text = lblBanco2->text;

    txtNumeroBanco3->text = txtNumeroBanco2->text;
    txtLocalPagamento3->text = lblLocalPagto->text;
    txtDataVencimento3->text = txtDataVencimento2->text;
    // Not a copy like its neighbours: the form shows the name alone, while the payer receipt
    // appends the document number to it.
    txtNomeCedente3->text = engine.Cedente.Nome;
    txtCodigoCedente3->text = txtCodigoCedente2->text;
    txtDataDocumento3->text = txtDataDocumento2->text;
    txtNumeroDocumento3->text = txtNumeroDocumento2->text;
    txtEspecieDoc3->text = txtEspecieDoc2->text;
    txtAceite3->text = txtAceite2->text;
    txtDataProcessamento3->text = txtDataProcessamento2->text;
    txtNossoNumero3->text = txtNossoNumero2->text;
    txtCarteira3->text = txtCarteira2->text;
    txtEspecie3->text = txtEspecie2->text;
    txtValorDocumento3->text = txtValorDocumento2->text;
    txtNomeSacado3->text = txtNomeSacado2->text;
    txtCpfCnpjSacado3->text = txtCpfCnpjSacado2->text;
    txtEnderecoSacado3->text = txtEnderecoSacado2->text;
    txtCidadeSacado3->text = txtCidadeSacado2->text;

    // Barcode and typeable line appear only in this band, so they are set from the values computed
    // above instead of from another field.
    imgCodigoBarra->text = barcode;
    txtLinhaDigitavel->text = typeable_line;
    txtInstrucoes3->text = txtInstrucoes2->text;
}

}  // namespace wexo
