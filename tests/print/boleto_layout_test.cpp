// The standard page and the booklet as page models: which bands each page holds and what each
// named control shows for a title.
#include <gtest/gtest.h>

#include "boleto_fixture.hpp"
#include "engine/banco_class.hpp"
#include "print/boleto_form.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// Entry 0 of the shared bank list. The literals expected below, such as 001-9, 1234-5/12345-6 and
// the place-of-payment text, belong to this entry, so reordering PrintBanks() would break these
// tests.
const test::PrintBankCase& BancoDoBrasil() {
    return test::PrintBanks()[0];
}

class Layout : public test::PrintFixture {
  protected:
    // gtest builds a fresh fixture for each test, so settings changed on engine or fc last for one
    // test. The constructor sets a beneficiary but adds no title; BaseChecksComeFirst relies on
    // the list still being empty.
    Layout() { SetUpBeneficiary(BancoDoBrasil()); }

    // Band names per page.
    static std::vector<std::vector<std::string>> Bands(const Document& doc) {
        // A page without bands still gets its own inner vector, so one comparison checks the page
        // count, the choice of bands and their order together.
        std::vector<std::vector<std::string>> pages;
        for (const Page& page : doc.pages) {
            pages.emplace_back();
            for (const PlacedBand& band : page.bands)
                pages.back().push_back(band.name);
        }
        return pages;
    }

    // The texts of every control of a name on a page, top to bottom.
    static std::vector<std::string> Texts(const Page& page, const std::string& name) {
        // AsText() gives null for an item that is not text and is dereferenced here unchecked, so
        // pass the names of text controls. Returning a list, not one string, lets a comparison
        // with Strings{text} also prove that the control occurs exactly once on the page.
        std::vector<std::string> texts;
        for (const PageItem& entry : page.FindAll(name))
            texts.push_back(entry.item->AsText()->text);
        return texts;
    }
};

using Strings = std::vector<std::string>;

TEST_F(Layout, StandardPagePerTitleWithOrWithoutDeliveryReceipt) {
    AddSampleTitles(BancoDoBrasil(), 3);
    // Both settings run on the same component and titles, so the second pass also shows that
    // switching the receipt off removes RLBand4 after a run that had it.
    for (bool receipt : {true, false}) {
        engine.ComprovanteEntrega = receipt;
        const Document doc = fc.PreparePages();
        const Strings bands =
            receipt ? Strings{"RLBand4", "RLBand1", "RLBand2"} : Strings{"RLBand1", "RLBand2"};
        // One page per title: three titles give three identical band lists, and the receipt adds a
        // band on top of the page instead of a page of its own.
        EXPECT_EQ(Bands(doc), (std::vector<Strings>(3, bands))) << receipt;
        for (std::size_t p = 0; p < doc.pages.size(); ++p) {
            // Page p must belong to title p. The expected number comes straight from the bank's
            // formatter, so this checks the pairing and the order, not the number format.
            EXPECT_EQ(doc.pages[p].TextOf("txtNossoNumero2"),
                      engine.Banco.FormatNossoNumero(engine.ListadeBoletos[p]));
            // Positions are in pixels at 96 per inch: a 5 mm margin gives 5 * 96 / 25.4, about
            // 18.9. The tolerance absorbs floating-point rounding.
            EXPECT_EQ(doc.pages[p].TextOf("txtSwHouse"), "Wexo Sistemas");
            // Bands start at the top margin.
            EXPECT_NEAR(doc.pages[p].bands[0].top, 5 * 96 / 25.4, 1e-9);
        }
    }
}

TEST_F(Layout, BookletPutsThreeCouponsOnAPageWhateverTheDeliveryReceipt) {
    AddSampleTitles(BancoDoBrasil(), 7);
    fc.LayOut = TWexoBolLayOut::lCarne;
    engine.ComprovanteEntrega = true;
    const Document doc = fc.PreparePages();
    // Seven titles fill pages of three, three and one; the last page is not padded with empty
    // coupons. ASSERT is needed because the lines below index pages 0 and 1. No RLBand4 appears
    // although the receipt is switched on.
    ASSERT_EQ(Bands(doc), (std::vector<Strings>{{"RLBand3", "RLBand3", "RLBand3"},
                                                {"RLBand3", "RLBand3", "RLBand3"},
                                                {"RLBand3"}}));
    // The second page continues with titles 4 to 6 in list order, and sample title n carries the
    // document number NF47 followed by n in two digits.
    EXPECT_EQ(Texts(doc.pages[1], "txtNumeroDocto"), (Strings{"NF4704", "NF4705", "NF4706"}));
    EXPECT_TRUE(doc.pages[0].FindAll("txtSwHouse").empty());
}

// Every named item of every page, with its page box, as text.
std::vector<std::string> Describe(const Document& doc) {
    std::vector<std::string> lines;
    for (const Page& page : doc.pages) {
        // The page marker keeps the split between pages in the description: an item moving from
        // the end of one page to the start of the next changes the list even if its position stays
        // the same.
        lines.push_back("page");
        for (const PageItem& entry : page.AllItems()) {
            // std::to_string writes six decimals, so positions are compared to a millionth of a
            // pixel. An item that is neither text nor barcode, such as a logo picture, is
            // described by name and position alone; a changed picture would go unnoticed here.
            std::string line = entry.item->name + "@" + std::to_string(entry.box.left) + "," +
                               std::to_string(entry.box.top);
            if (const TextItem* text = entry.item->AsText()) line += "=" + text->text;
            if (const BarcodeItem* bars = entry.item->AsBarcode()) line += "=" + bars->text;
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(Layout, FaturaPrintsTheStandardPage) {
    AddSampleTitles(BancoDoBrasil(), 2);
    engine.ComprovanteEntrega = true;
    fc.LayOut = TWexoBolLayOut::lPadrao;
    // The standard layout's description is the reference. Comparing the complete lists covers
    // names, positions, texts and barcodes at once, so lFatura may not differ from lPadrao in any
    // of them.
    const auto standard = Describe(fc.PreparePages());
    fc.LayOut = TWexoBolLayOut::lFatura;
    EXPECT_EQ(Describe(fc.PreparePages()), standard);
    // A second run starts again at the first title.
    EXPECT_EQ(Describe(fc.PreparePages()), standard);
}

TEST_F(Layout, StandardPageShowsTheTitleInEveryBand) {
    engine.ComprovanteEntrega = true;
    // The title is changed through the reference after it was added, so these edits must come
    // before PreparePages(), which copies the values into page items.
    TWexoTitulo& t = AddSampleTitle(BancoDoBrasil(), 1);
    t.Aceite = TWexoAceite::acNao;
    // The complement is appended to the street line with no separator: "Av. Paulista 1001" and "ap
    // 3" are expected as "Av. Paulista 1001ap 3".
    t.Sacado.Complemento = "ap 3";
    t.Sacado.CNPJCPF = "111.444.777-35";
    // An interest amount of 35 cents adds a second instruction line, "Cobrar juros de R$ 0,35 por
    // dia de atraso", below the title's own message.
    t.ValorMoraJuros = Money::FromCents(35);
    const Page page = fc.PreparePages().pages.at(0);
    const std::string barcode = engine.Banco.BuildBarcode(t);
    const std::string nosso = "12345670000000101";
    const std::string code = "1234-5/12345-6";
    const std::string instructions =
        "Referente à parcela 1\nCobrar juros de R$ 0,35 por dia de atraso";

    // The final digit of most names tells which part repeats the value: 4, 2 or 3. The parts are
    // not copies of each other: the compensation form shows the bare name "Loja", while both
    // receipts add the CNPJ, and the typeable line is expected once on the page.
    const std::pair<const char*, std::string> expected[] = {
        // Delivery receipt.
        {"txtNumeroBanco4", "001-9"},
        {"txtNomeCedente4", "Loja - CNPJ: 11.222.333/0001-81"},
        {"txtCodigoCedente4", "1234-5/12345-6"},
        {"txtNomeSacado4", "Cliente Número 1"},
        {"txtNossoNumero4", nosso},
        {"txtDataVencimento4", "11/01/2027"},
        {"txtNumeroDocumento4", "NF4701"},
        {"txtEspecie4", "R$"},
        {"txtValorDocumento4", "1.235,67"},
        {"lblLocalPagto4", "Pagar preferencialmente nas agencias do Banco do Brasil"},
        {"txtDataProcessamento4", "15/12/2026"},
        // Payer receipt.
        {"txtNumeroBanco2", "001-9"},
        {"lblLocalPagto", "Pagar preferencialmente nas agencias do Banco do Brasil"},
        {"txtDataVencimento2", "11/01/2027"},
        {"txtNomeCedente2", "Loja - CNPJ: 11.222.333/0001-81"},
        {"txtCodigoCedente2", code},
        {"txtEndCedente", "Rua das Flores 100  Centro São Paulo SP 01001-000"},
        {"txtNossoNumero2", nosso},
        {"txtDataDocumento2", "01/12/2026"},
        {"txtDataProcessamento2", "15/12/2026"},
        {"txtNumeroDocumento2", "NF4701"},
        {"txtEspecieDoc2", "DM"},
        {"txtAceite2", "N"},
        {"txtCarteira2", "18"},
        {"txtEspecie2", "R$"},
        {"txtValorDocumento2", "1.235,67"},
        {"txtInstrucoes2", instructions},
        {"txtNomeSacado2", "Cliente Número 1"},
        {"txtCpfCnpjSacado2", "111.444.777-35"},
        {"txtEnderecoSacado2", "Av. Paulista 1001ap 3"},
        {"txtCidadeSacado2", "01310-100 São Paulo SP"},
        // Compensation form.
        {"txtNumeroBanco3", "001-9"},
        {"txtLinhaDigitavel", engine.Banco.BuildTypeableLine(barcode)},
        {"txtLocalPagamento3", "Pagar preferencialmente nas agencias do Banco do Brasil"},
        {"txtDataVencimento3", "11/01/2027"},
        {"txtNomeCedente3", "Loja"},
        {"txtCodigoCedente3", code},
        {"txtDataDocumento3", "01/12/2026"},
        {"txtNumeroDocumento3", "NF4701"},
        {"txtEspecieDoc3", "DM"},
        {"txtAceite3", "N"},
        {"txtDataProcessamento3", "15/12/2026"},
        {"txtNossoNumero3", nosso},
        {"txtCarteira3", "18"},
        {"txtEspecie3", "R$"},
        {"txtValorDocumento3", "1.235,67"},
        {"txtInstrucoes3", instructions},
        {"txtNomeSacado3", "Cliente Número 1"},
        {"txtCpfCnpjSacado3", "111.444.777-35"},
        {"txtEnderecoSacado3", "Av. Paulista 1001ap 3"},
        {"txtCidadeSacado3", "01310-100 São Paulo SP"},
    };
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(Texts(page, name), Strings{text}) << name;
    }
    const auto bars = page.FindAll("imgCodigoBarra");
    // bars[0] below needs this to hold, hence ASSERT. It also pins that the barcode is drawn once,
    // although three bands share the page.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].item->AsBarcode()->text, barcode);
    // The printed barcode and the expected one come from the same builder, so two empty strings
    // would match as well; the fixed length of 44 rules that out.
    EXPECT_EQ(barcode.size(), 44u);
}

TEST_F(Layout, BookletCouponShowsTheSameValuesInStubAndForm) {
    fc.LayOut = TWexoBolLayOut::lCarne;
    TWexoTitulo& t = AddSampleTitle(BancoDoBrasil(), 1);
    t.SetTotalParcelas(12);
    // Instalment 3 of 12 must print as "03 /" and "12" in two controls. The instruction text still
    // says "parcela 1", because it follows the sample title's number and not this setter.
    t.SetParcela(3);
    t.Aceite = TWexoAceite::acSim;
    const Page page = fc.PreparePages().pages.at(0);
    const std::string barcode = engine.Banco.BuildBarcode(t);
    // Values that appear in both stub and form have separate control names, for example
    // txtVencCanhoto and txtVencCarne2 for the due date. With a single coupon on the page, each
    // name is therefore expected exactly once.
    const std::pair<const char*, std::string> expected[] = {
        {"txtParcela", "03 /"},
        {"txtTotPar", "12"},
        {"txtVencCanhoto", "11/01/2027"},
        {"txtCodCedenteCarne", "1234-5/12345-6"},
        {"txtValorCarne", "1.235,67"},
        {"txtNossoNumeroCarne", "12345670000000101"},
        {"txtNomeSacadoCarne", "Cliente Número 1"},
        {"txtCPF", "111.444.777-35"},
        {"txtNumeroBanco", "001-9"},
        {"txtLinhaDigitavelCarne", engine.Banco.BuildTypeableLine(barcode)},
        {"txtLocal", "Pagar preferencialmente nas agencias do Banco do Brasil"},
        {"txtVencCarne2", "11/01/2027"},
        {"txtNomeCedente", "Loja"},
        {"txtCodCedenteCarne2", "1234-5/12345-6"},
        {"txtDataDocto", "01/12/2026"},
        {"txtNumeroDocto", "NF4701"},
        {"txtEspecieDoc", "DM"},
        {"txtAceite", "S"},
        {"txtDataProces", "15/12/2026"},
        {"txtNossoNumCan", "12345670000000101"},
        {"txtCarteira", "18"},
        {"txtValorCar", "1.235,67"},
        {"mIntrucoes", "Referente à parcela 1"},
        {"txtNomeSacado", "Cliente Número 1"},
        {"txtCPFCarne2", "111.444.777-35"},
        {"txtEndSacado", "Av. Paulista 1001"},
        {"txtCidadeSacado", "01310-100 São Paulo SP"},
    };
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(Texts(page, name), Strings{text}) << name;
    }
    EXPECT_EQ(page.FindAll("imgBarrasCarne").at(0).item->AsBarcode()->text, barcode);
}

TEST_F(Layout, InstalmentNumbersKeepTwoDigits) {
    struct Case {
        int parcela;
        int total;
        const char* parcela_text;
        const char* total_text;
    };
    // Short numbers are padded with a zero and long ones keep their first two digits: 3 gives
    // "03", 123 gives "12" and 200 gives "20". Zero still prints as "00" instead of leaving the
    // field blank.
    const Case cases[] = {{3, 12, "03 /", "12"},
                          {1, 1, "01 /", "01"},
                          {123, 200, "12 /", "20"},
                          {0, 0, "00 /", "00"}};
    for (const Case& c : cases) {
        // The fixture lives through the whole loop, so without clearing the list, page 0 would go
        // on showing the first case's title in its first coupon.
        engine.ListadeBoletos.Clear();
        fc.LayOut = TWexoBolLayOut::lCarne;
        TWexoTitulo& t = AddSampleTitle(BancoDoBrasil(), 1);
        t.SetTotalParcelas(c.total);
        t.SetParcela(c.parcela);
        const Page page = fc.PreparePages().pages.at(0);
        EXPECT_EQ(page.TextOf("txtParcela"), c.parcela_text) << c.parcela;
        EXPECT_EQ(page.TextOf("txtTotPar"), c.total_text) << c.total;
        // The two read together: the number ends at x 25, the total starts at x 29.
        const auto number = page.FindAll("txtParcela").at(0).box;
        const auto total = page.FindAll("txtTotPar").at(0).box;
        // Subtracting the band's left edge removes the page margin, so the positions are relative
        // to the coupon. The gap between number and total is 29 - 25 = 4 pixels.
        EXPECT_DOUBLE_EQ(number.Right() - page.bands[0].left, 25);
        EXPECT_DOUBLE_EQ(total.left - page.bands[0].left, 29);
    }
}

TEST_F(Layout, BankDigitOfTenOrMorePrintsX) {
    AddSampleTitle(BancoDoBrasil(), 1);
    engine.ComprovanteEntrega = true;
    for (int digit : {10, 11}) {
        // The digit is overwritten in the bank's rules, which stay in force for the following
        // PreparePages() calls. Both 10 and 11 must collapse to the single character X in the two
        // layouts.
        engine.Banco.BankRules().Digito = digit;
        const Page page = fc.PreparePages().pages.at(0);
        for (const char* name : {"txtNumeroBanco4", "txtNumeroBanco2", "txtNumeroBanco3"}) {
            EXPECT_EQ(page.TextOf(name), "001-X") << name;
        }
        fc.LayOut = TWexoBolLayOut::lCarne;
        EXPECT_EQ(fc.PreparePages().pages.at(0).TextOf("txtNumeroBanco"), "001-X");
        // Put back for the next digit: the controls ending in 4, 2 and 3 are looked up on the
        // standard page.
        fc.LayOut = TWexoBolLayOut::lPadrao;
    }
    // The formatter is also called directly: a digit below 10 prints as it is, and the bank number
    // is padded to three places, so 33 becomes 033.
    EXPECT_EQ(BankNumberText(399, 9), "399-9");
    EXPECT_EQ(BankNumberText(33, 7), "033-7");
}

TEST_F(Layout, BeneficiaryCarriesItsDocumentPrefix) {
    AddSampleTitle(BancoDoBrasil(), 1);
    // txtNomeCedente4 sits in the delivery receipt, which is left off the page unless this is set.
    engine.ComprovanteEntrega = true;
    struct Case {
        TWexoPessoa tipo;
        const char* document;
        const char* shown;
    };
    const Case cases[] = {
        {TWexoPessoa::pFisica, "11144477735", "Loja - CPF: 111.444.777-35"},
        {TWexoPessoa::pJuridica, "11222333000181", "Loja - CNPJ: 11.222.333/0001-81"},
        {TWexoPessoa::pOutras, "X-99", "Loja - DOC.: X-99"},
    };
    // The prefix follows TipoInscricao: CPF, CNPJ or DOC. The first two documents are given as
    // bare digits and must come out masked, while "X-99" passes through unchanged. Both receipts
    // show the document; the compensation form keeps the name alone.
    for (const Case& c : cases) {
        engine.Cedente.TipoInscricao = c.tipo;
        engine.Cedente.SetCNPJCPF(c.document);
        const Page page = fc.PreparePages().pages.at(0);
        EXPECT_EQ(page.TextOf("txtNomeCedente4"), c.shown);
        EXPECT_EQ(page.TextOf("txtNomeCedente2"), c.shown);
        EXPECT_EQ(page.TextOf("txtNomeCedente3"), "Loja");
    }
}

TEST_F(Layout, PayerDocumentPrintsInItsMask) {
    // The mask is chosen by the count of digits, with punctuation and spaces ignored: "11 222 333
    // 0001 81" has 14 and takes the CNPJ mask, 11 digits take the CPF mask. An already masked
    // value must come back unchanged, not masked twice.
    const std::pair<const char*, const char*> cases[] = {
        {"11144477735", "111.444.777-35"},
        {"11222333000181", "11.222.333/0001-81"},
        {"111.444.777-35", "111.444.777-35"},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {"11 222 333 0001 81", "11.222.333/0001-81"},
        {"1114447773", "1114447773"},  // neither 11 nor 14 digits: as stored
        {"X-99", "X-99"},
        {"", ""},
    };
    TWexoTitulo& t = AddSampleTitle(BancoDoBrasil(), 1);
    engine.ComprovanteEntrega = true;
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(PayerDocumentText(stored), shown) << stored;
        t.Sacado.CNPJCPF = stored;
        // Each turn ends in the booklet layout, so the standard one has to be set again before its
        // controls can be found.
        fc.LayOut = TWexoBolLayOut::lPadrao;
        const Page standard = fc.PreparePages().pages.at(0);
        // For the empty document this expects one control holding an empty text, not a missing
        // control.
        EXPECT_EQ(Texts(standard, "txtCpfCnpjSacado2"), Strings{shown});
        EXPECT_EQ(Texts(standard, "txtCpfCnpjSacado3"), Strings{shown});
        fc.LayOut = TWexoBolLayOut::lCarne;
        const Page booklet = fc.PreparePages().pages.at(0);
        EXPECT_EQ(Texts(booklet, "txtCPF"), Strings{shown});
        EXPECT_EQ(Texts(booklet, "txtCPFCarne2"), Strings{shown});
    }
}

TEST_F(Layout, EmptyInstructionsLeaveBothMemosEmpty) {
    TWexoTitulo& t = AddSampleTitle(BancoDoBrasil(), 1);
    t.Mensagem.clear();
    // The interest would normally add an instruction line. With ImprimirMensagemPadrao off and no
    // message of its own, the title must print nothing, so this amount proves that the switch
    // suppresses the line.
    t.ValorMoraJuros = Money::FromCents(10);
    engine.ImprimirMensagemPadrao = false;
    const Page page = fc.PreparePages().pages.at(0);
    EXPECT_EQ(page.TextOf("txtInstrucoes2"), "");
    EXPECT_EQ(page.TextOf("txtInstrucoes3"), "");
}

TEST_F(Layout, InstructionsOfOneTitleDoNotCarryOverToTheNext) {
    AddSampleTitles(BancoDoBrasil(), 2);
    engine.ListadeBoletos[0].ValorMoraJuros = Money::FromCents(35);
    const Document doc = fc.PreparePages();
    EXPECT_EQ(doc.pages[0].TextOf("txtInstrucoes3"),
              "Referente à parcela 1\nCobrar juros de R$ 0,35 por dia de atraso");
    // The second title has no interest amount. The exact comparison fails if the first title's
    // interest line, or even a trailing line break, remains from the page before.
    EXPECT_EQ(doc.pages[1].TextOf("txtInstrucoes3"), "Referente à parcela 2");
}

TEST_F(Layout, BankErrorStopsThePreparation) {
    AddSampleTitles(BancoDoBrasil(), 2);
    engine.Cedente.Convenio = "12345678";  // too long for the barcode
    // The first title is enough to raise the bank's error, and PreparePages() passes it to the
    // caller instead of returning the pages it could build.
    EXPECT_THROW(fc.PreparePages(), Error);
}

TEST_F(Layout, BaseChecksComeFirst) {
    try {
        fc.PreparePages();
        // FAIL() returns from the test rather than throwing, so the catch below cannot mistake a
        // missing error for the expected one.
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Lista de Boletos está vazia");
    }
    // This component is not linked to an engine, so Print() has to raise the missing link before
    // it looks at any title. About() must still work without the link.
    TWexoBoletoFCFortes unlinked;
    try {
        unlinked.Print();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Componente não está associado a WexoBoleto");
    }
    EXPECT_EQ(unlinked.About(), "WEXOBoletoFCFortes ver: 0.0.10a");
}

}  // namespace
}  // namespace wexo
