// Golden pages: the standard page and the booklet, for ordinary titles and for the longest texts,
// rendered at 100 dpi and compared with the pictures kept in tests/data/print. A picture may
// differ from its golden one in a few strongly different pixels (another FreeType's
// antialiasing); a moved or resized text, rule or barcode differs in far more.
//
// After a deliberate change of the pages, look at the pictures written to
// <build>/golden-pages and rerun with WEXO_UPDATE_GOLDEN=1 to replace the kept ones.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "boleto_fixture.hpp"
#include "print/qt_renderer.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 100;
// A pixel differs when its grey level moves by more than this (of 255)...
constexpr int kGreyTolerance = 96;
// ...and a page may have this share of such pixels.
constexpr double kPixelShare = 0.0003;

const fs::path kGoldenDir = fs::path(WEXO_TEST_DATA_DIR) / "print";
const fs::path kActualDir = fs::path(WEXO_BINARY_DIR) / "golden-pages";

struct Difference {
    long pixels = 0;
    QRect bounds;
};

// Pixels that differ strongly between two grey pictures of the same size, and where they lie.
Difference Compare(const QImage& expected, const QImage& actual, QImage& marked) {
    Difference difference;
    marked = actual.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < actual.height(); ++y) {
        const uchar* a = expected.constScanLine(y);
        const uchar* b = actual.constScanLine(y);
        for (int x = 0; x < actual.width(); ++x) {
            if (std::abs(int(a[x]) - int(b[x])) <= kGreyTolerance) continue;
            ++difference.pixels;
            difference.bounds |= QRect(x, y, 1, 1);
            marked.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return difference;
}

class GoldenPage : public test::PrintFixture {
  protected:
    GoldenPage() {
        SetUpBeneficiary(test::PrintBanks()[0]);
        engine.ComprovanteEntrega = true;
        fc.Warn = [](const std::string&) {};
    }

    // The first page of the layout, compared with the golden picture of that name.
    void ExpectFirstPageLooksLike(TWexoBolLayOut layout, const std::string& name) {
        fc.LayOut = layout;
        const QImage actual = RenderPageImage(fc.PreparePages().pages.at(0), kDpi)
                                  .convertToFormat(QImage::Format_Grayscale8);
        const fs::path golden = kGoldenDir / (name + ".png");
        if (std::getenv("WEXO_UPDATE_GOLDEN") != nullptr) {
            fs::create_directories(kGoldenDir);
            ASSERT_TRUE(actual.save(QString::fromStdString(golden.string()), "PNG"));
            return;
        }
        fs::create_directories(kActualDir);
        const fs::path written = kActualDir / (name + ".png");
        actual.save(QString::fromStdString(written.string()), "PNG");

        QImage expected(QString::fromStdString(golden.string()));
        ASSERT_FALSE(expected.isNull()) << "no golden page " << golden;
        expected = expected.convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(expected.size(), actual.size()) << name;
        QImage marked;
        const Difference difference = Compare(expected, actual, marked);
        const fs::path diff = kActualDir / (name + "-diff.png");
        marked.save(QString::fromStdString(diff.string()), "PNG");
        const long allowed = long(kPixelShare * actual.width() * actual.height());
        EXPECT_LE(difference.pixels, allowed)
            << name << ": pixels differ within " << difference.bounds.x() << ","
            << difference.bounds.y() << " " << difference.bounds.width() << "x"
            << difference.bounds.height() << " (at " << kDpi << " dpi); see " << written << " and "
            << diff;
    }
};

TEST_F(GoldenPage, StandardPageOfAnOrdinaryTitle) {
    AddSampleTitle(test::PrintBanks()[0], 1).ValorMoraJuros = Money::FromCents(35);
    ExpectFirstPageLooksLike(TWexoBolLayOut::lPadrao, "standard");
}

TEST_F(GoldenPage, StandardPageOfTheLongestTexts) {
    AddLongestTitle(test::PrintBanks()[0]);
    ExpectFirstPageLooksLike(TWexoBolLayOut::lPadrao, "standard-longest");
}

TEST_F(GoldenPage, BookletPageOfOrdinaryTitles) {
    for (int i = 1; i <= 3; ++i) {
        TWexoTitulo& title = AddSampleTitle(test::PrintBanks()[0], i);
        title.SetTotalParcelas(3);
        title.SetParcela(i);
    }
    ExpectFirstPageLooksLike(TWexoBolLayOut::lCarne, "booklet");
}

TEST_F(GoldenPage, BookletPageOfTheLongestTexts) {
    AddLongestTitle(test::PrintBanks()[0]);
    AddSampleTitle(test::PrintBanks()[0], 2);
    ExpectFirstPageLooksLike(TWexoBolLayOut::lCarne, "booklet-longest");
}

}  // namespace
}  // namespace wexo
