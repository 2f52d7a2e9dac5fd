// Helpers for the printing tests: scratch folders and the outside tools (poppler, zbar) that
// check our output independently.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace wexo::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& tag) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("wexo-print-" + tag + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Standard output of a shell command.
inline std::string Run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Number of pages of a PDF file, from pdfinfo.
inline int PdfPageCount(const std::string& pdf) {
    const std::string info = Run("pdfinfo '" + pdf + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Text of one page of a PDF file (1-based), laid out as on the page.
inline std::string PdfPageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return Run("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null");
}

// Every barcode zbarimg reads in a picture, one "I2/5:digits" line each.
inline std::string Barcodes(const std::string& picture) {
    return Run("zbarimg --quiet '" + picture + "' 2>/dev/null");
}

// Every code zbarimg reads in the pictures ("I2/5:digits", "QR-Code:text"), sorted.
inline std::vector<std::string> SortedBarcodes(const std::vector<std::string>& pictures) {
    std::vector<std::string> lines;
    for (const std::string& picture : pictures) {
        const std::string text = Barcodes(picture);
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The pages of a PDF rasterised by poppler at dpi into prefix-N.png: one picture per page.
inline std::vector<std::string> RasterisedPdf(const std::string& pdf, int dpi,
                                              const std::string& prefix) {
    Run("pdftoppm -r " + std::to_string(dpi) + " -png '" + pdf + "' '" + prefix + "'");
    std::vector<std::string> pages;
    const int count = PdfPageCount(pdf);
    for (int p = 1; p <= count; ++p) {
        // pdftoppm pads the page number to the width of the last one.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, count >= 10 ? "-%02d.png" : "-%d.png", p);
        pages.push_back(prefix + suffix);
    }
    return pages;
}

}  // namespace wexo::testing
