// Page fitting checked on prepared pages: every text inside its box and clear of the others,
// rules that meet each other and the frame and cross no text.
#include <gtest/gtest.h>

#include <sstream>

#include "boleto_fixture.hpp"
#include "page_check.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

class PageFit : public test::PrintFixture {
  protected:
    // Every layout problem of every page of both layouts, with the delivery receipt, each
    // problem with its page.
    std::vector<std::string> ProblemsOfBothLayouts(
        const std::function<std::vector<std::string>(const Page&)>& check) {
        engine.ComprovanteEntrega = true;
        std::vector<std::string> problems;
        for (const TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
            fc.LayOut = layout;
            const Document doc = fc.PreparePages();
            for (std::size_t p = 0; p < doc.pages.size(); ++p) {
                for (const std::string& problem : check(doc.pages[p])) {
                    problems.push_back("layout " + std::to_string(int(layout)) + " page " +
                                       std::to_string(p + 1) + ": " + problem);
                }
            }
        }
        return problems;
    }
};

class BankPageFit : public PageFit, public ::testing::WithParamInterface<test::PrintBankCase> {};

TEST_P(BankPageFit, RulesMeetEachOtherAndTheFrameAndCrossNoText) {
    SetUpBeneficiary(GetParam());
    AddSampleTitles(GetParam(), 2);
    const std::vector<std::string> problems = ProblemsOfBothLayouts(
        [](const Page& page) { return testing::RuleProblems(page, testing::BoletoFrames()); });
    EXPECT_TRUE(problems.empty()) << JoinLines(problems, "\n");
}

TEST_P(BankPageFit, TextsStayInTheirBoxesClearOfEachOther) {
    SetUpBeneficiary(GetParam());
    AddSampleTitles(GetParam(), 2);
    const std::vector<std::string> problems = ProblemsOfBothLayouts(&testing::TextProblems);
    EXPECT_TRUE(problems.empty()) << JoinLines(problems, "\n");
}

TEST_P(BankPageFit, TheLongestTextsFitTheirBoxes) {
    SetUpBeneficiary(GetParam());
    AddLongestTitle(GetParam());
    const std::vector<std::string> problems = ProblemsOfBothLayouts([](const Page& page) {
        std::vector<std::string> all = testing::TextProblems(page);
        for (std::string& problem : testing::RuleProblems(page, testing::BoletoFrames()))
            all.push_back(std::move(problem));
        return all;
    });
    EXPECT_TRUE(problems.empty()) << JoinLines(problems, "\n");
}

INSTANTIATE_TEST_SUITE_P(Banks, BankPageFit, ::testing::ValuesIn(test::PrintBanks()));

// The texts of every item of that name on the page, top to bottom.
std::vector<std::string> TextsOf(const Page& page, const std::string& name) {
    std::vector<std::string> texts;
    for (const PageItem& entry : page.FindAll(name))
        texts.push_back(entry.item->AsText()->text);
    return texts;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// With the longest texts, on both layouts: every value prints whole; every text keeps the
// readable minimum; names and places shrink, wrap or end in "…"; the instruction memos show
// their first lines whole and count the rest, and the program is warned once per title.
TEST_F(PageFit, LongestTextsShrinkWrapOrAreCutAndValuesPrintWhole) {
    const test::PrintBankCase& bank = test::PrintBanks()[0];
    SetUpBeneficiary(bank);
    TWexoTitulo& title = AddLongestTitle(bank);
    const std::string typeable_line =
        engine.Banco.BuildTypeableLine(engine.Banco.BuildBarcode(title));
    std::vector<std::string> warnings;
    fc.Warn = [&](const std::string& warning) { warnings.push_back(warning); };
    engine.ComprovanteEntrega = true;

    fc.LayOut = TWexoBolLayOut::lPadrao;
    const Page standard = fc.PreparePages().pages.at(0);
    fc.LayOut = TWexoBolLayOut::lCarne;
    const Page booklet = fc.PreparePages().pages.at(0);

    using Strings = std::vector<std::string>;
    const std::pair<const char*, Strings> whole[] = {
        {"txtLinhaDigitavel", {typeable_line}},
        {"txtValorDocumento2", {"99.999.999,99"}},
        {"txtNossoNumero2", {"12345670000000101"}},
        {"txtDataVencimento3", {"11/01/2027"}},
        {"txtCpfCnpjSacado3", {"11.444.777/0001-61"}},
        {"txtNomeCedente3", {"DISTRIBUIDORA DE MATERIAIS ELETRICOS LTD"}},
        {"txtEnderecoSacado3",
         {"AVENIDA GOVERNADOR JORGE LACERDA FILHO 99999 SALA 1234 TORRE SUL"}},
    };
    for (const auto& [name, texts] : whole)
        EXPECT_EQ(TextsOf(standard, name), texts) << name;
    const std::pair<const char*, Strings> booklet_texts[] = {
        {"txtLinhaDigitavelCarne", {typeable_line}},
        {"txtValorCar", {"99.999.999,99"}},
        {"txtNossoNumeroCarne", {"12345670000000101"}},
        {"txtNomeSacadoCarne", {"COMERCIAL DE ALIMENTOS\nE BEBIDAS MW LTDA"}},
        {"txtNumeroDocto", {"NFE 000123456/202…"}},
    };
    for (const auto& [name, texts] : booklet_texts)
        EXPECT_EQ(TextsOf(booklet, name), texts) << name;

    const std::string address = TextsOf(standard, "txtEndCedente").at(0);
    EXPECT_EQ(address.substr(address.size() - 3), "…");
    EXPECT_EQ(address.rfind("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK 12345 CONJUNTO 1501", 0), 0u);

    for (const Page* page : {&standard, &booklet}) {
        for (const PageItem& entry : page->AllItems()) {
            const TextItem* text = entry.item->AsText();
            // Captions keep the form's own sizes; values and names shrink no further.
            if (text == nullptr || text->text.empty() || entry.item->name.empty()) continue;
            EXPECT_GE(text->font.pixel_size, kMinReadablePixels) << entry.item->name;
        }
    }

    // Instructions: the first lines, whole, then the count of the rest.
    const std::string instructions = JoinLines(title.Mensagem, " ");
    Strings counts;
    for (const auto& [page, name] :
         {std::pair{&standard, "txtInstrucoes2"}, std::pair{&standard, "txtInstrucoes3"},
          std::pair{&booklet, "mIntrucoes"}}) {
        Strings lines = Lines(TextsOf(*page, name).at(0));
        ASSERT_GE(lines.size(), 2u) << name;
        counts.push_back(lines.back());
        lines.pop_back();
        EXPECT_EQ(instructions.rfind(JoinLines(lines, " ") + " ", 0), 0u) << name;
    }
    EXPECT_EQ(counts[0], counts[1]);
    ASSERT_EQ(counts[0].rfind("… mais ", 0), 0u) << counts[0];
    ASSERT_EQ(counts[2].rfind("… mais ", 0), 0u) << counts[2];
    const auto number = [](const std::string& count) {
        return count.substr(count.find("mais ") + 5,
                            count.find(" linhas") - count.find("mais ") - 5);
    };
    EXPECT_EQ(warnings,
              (Strings{"Título NFE 000123456/2026-A, nosso número 0000000101: as instruções não "
                       "cabem no boleto; " +
                           number(counts[0]) + " linhas não foram impressas",
                       "Título NFE 000123456/2026-A, nosso número 0000000101: as instruções não "
                       "cabem no boleto; " +
                           number(counts[2]) + " linhas não foram impressas"}));
}

}  // namespace
}  // namespace wexo
