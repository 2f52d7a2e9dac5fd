// Page fitting checked on prepared pages: rules that meet each other and the frame and cross no
// text.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Banks, BankPageFit, ::testing::ValuesIn(test::PrintBanks()));

}  // namespace
}  // namespace wexo
