/*
 * Turns a prepared document into one self-contained HTML text, with styles and pictures embedded.
 * A single writer walks the pages in order and turns each item into absolutely positioned
 * elements, appending markup to one buffer and picture classes to another. The head is put
 * together last, because the picture classes are known only after the pages have been written.
 * Barcodes and QR codes are written in a screen and a paper version, and the stylesheet shows one
 * of them at a time.
 */
#include "print/html_renderer.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <cmath>
#include <cstdio>
#include <map>

#include "print/itf_barcode.hpp"
#include "print/qr_code.hpp"
#include "print/qt_renderer.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// Pixels with at most two decimals and no trailing zeros: "12", "18.9", "3.78".
std::string Px(double value) {
    // Rounding comes before the zero test, so that a tiny negative such as -0.001, which rounds to
    // minus zero, prints "0px" and not "-0px". The stripping below stops at the decimal point:
    // "18.90" becomes "18.9", while "100.00" becomes "100." and then "100", keeping its whole
    // zeros.
    const double rounded = std::round(value * 100) / 100;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded == 0 ? 0.0 : rounded);
    std::string text(buffer);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + "px";
}

// A whole number (of pixels, of modules) as SVG writes it.
std::string Whole(double value) {
    // Rounds to the nearest integer, so callers pass values that are already whole apart from
    // floating-point error; a fraction would move the shape.
    return std::to_string(std::lround(value));
}

// Serves element text and double-quoted attributes alike, hence the escaped quote. Each input byte
// is looked at once, so the ampersands added here are not escaped again, and the bytes of UTF-8
// letters pass through unchanged. A line break becomes a character reference, which the pre and
// pre-wrap styles still show as a new line.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Family names take single quotes because the result lands inside a double-quoted style attribute.
// Any family other than Courier New gets the Arial list; the Liberation fonts stand in with the
// same character widths, so fitted lines keep their length where the first choice is not
// installed.
std::string FontCss(const Font& font) {
    std::string family = font.family == "Courier New" ? "'Courier New','Liberation Mono',monospace"
                                                      : "Arial,'Liberation Sans',sans-serif";
    return std::string("font:") + (font.bold ? "bold " : "") + std::to_string(font.pixel_size) +
           "px " + family;
}

const char* TextAlignCss(HAlign align) {
    switch (align) {
        case HAlign::Center:
            return "center";
        case HAlign::Right:
            return "right";
        case HAlign::Justify:
            return "justify";
        case HAlign::Left:
            break;
    }
    return "left";
}

// A sized-to-text control grows from the edge its alignment keeps: a flex box lets the text
// pass its box on the other side.
const char* FlexJustifyCss(HAlign align) {
    // Right-aligned text is pinned to the right edge and overflows to the left; Left and Justify
    // both start at the left edge.
    switch (align) {
        case HAlign::Center:
            return "center";
        case HAlign::Right:
            return "flex-end";
        default:
            return "flex-start";
    }
}

std::string BoxCss(const Rect& box) {
    return "left:" + Px(box.left) + ";top:" + Px(box.top) + ";width:" + Px(box.width) +
           ";height:" + Px(box.height);
}

// The leading blank belongs to the result, so callers append it directly after the class
// attribute, and an unnamed item leaves no stray space.
std::string NameAttribute(const Item& item) {
    return item.name.empty() ? std::string() : " data-item=\"" + Escape(item.name) + "\"";
}

// Good for one document: the buffers only grow and are not reset, so a second Finish would repeat
// the earlier pages.
class HtmlWriter {
  public:
    // The pages must be written before the head is concatenated, since WriteImage fills
    // image_styles_ on the way.
    std::string Finish(const Document& document, const std::string& title) {
        for (const Page& page : document.pages)
            WritePage(page);
        std::string html =
            "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            Escape(title) + "</title>\n<style>\n" + kStyle + image_styles_ +
            "</style>\n</head>\n<body>\n";
        html += body_;
        html += "</body>\n</html>\n";
        return html;
    }

  private:
    // The order of rules matters. ".r>div" has the same specificity as ".page div" and must follow
    // it for position:static to win; likewise the print block must follow ".bp{display:none}" to
    // show the paper symbols. The last page drops its break so that no blank sheet follows it.
    static constexpr const char* kStyle =
        "@page{size:A4;margin:0}\n"
        "body{margin:0;background:#fff}\n"
        ".page{position:relative;overflow:hidden;background:#fff;break-after:page;"
        "page-break-after:always}\n"
        ".page:last-child{break-after:auto;page-break-after:auto}\n"
        ".page div{position:absolute;box-sizing:border-box;color:#000;line-height:1.15}\n"
        ".t{white-space:pre}\n"
        ".m{white-space:pre-wrap;overflow:hidden}\n"
        ".s{display:flex;align-items:flex-start}\n"
        ".r{display:flex;align-items:center;justify-content:center}\n"
        ".r>div{position:static;white-space:pre;transform:rotate(-90deg)}\n"
        ".o{background:#fff}\n"
        ".b>div{background:#000}\n"
        ".bp{display:none}\n"
        "@media print{.bs{display:none}.bp{display:block}}\n"
        ".i{background-repeat:no-repeat;background-size:contain}\n";

    void WritePage(const Page& page) {
        body_ += "<div class=\"page\" style=\"width:" + Px(page.width) +
                 ";height:" + Px(page.height) + "\">\n";
        // Positioned elements without a z-index paint in document order, so the order of AllItems
        // decides what an opaque control covers.
        for (const PageItem& entry : page.AllItems())
            WriteItem(*entry.item, entry.box);
        body_ += "</div>\n";
    }

    void WriteItem(const Item& item, const Rect& box) {
        if (const auto* text = item.AsText()) {
            WriteText(item, *text, box);
        } else if (const auto* line = item.AsLine()) {
            WriteLine(*line, box);
        } else if (const auto* image = item.AsImage()) {
            WriteImage(item, *image, box);
        } else if (const auto* barcode = item.AsBarcode()) {
            WriteBarcode(item, *barcode, box);
        } else if (const auto* code = item.AsQrCode()) {
            WriteQrCode(item, *code, box);
        }
    }

    void WriteText(const Item& item, const TextItem& text, const Rect& box) {
        std::string style = BoxCss(box) + ";" + FontCss(text.font);
        const std::string content = Escape(text.text);
        const std::string opaque = text.opaque ? " o" : "";
        // Any non-zero rotation is drawn as the stylesheet's quarter turn counterclockwise. Two
        // elements are needed: the outer one keeps the box and centers, the inner one turns about
        // its own middle. Alignment plays no part here.
        if (text.rotation != 0) {
            body_ += "<div class=\"r" + opaque + "\"" + NameAttribute(item) + " style=\"" + style +
                     "\"><div>" + content + "</div></div>\n";
            return;
        }
        std::string css_class;
        // Wrapping is tested before sizing to text, so a text with both flags wraps and is clipped
        // at its box instead of growing.
        if (text.word_wrap) {
            css_class = "m";
            style += std::string(";text-align:") + TextAlignCss(text.align);
        } else if (text.sized_to_text) {
            css_class = "t s";
            style += std::string(";justify-content:") + FlexJustifyCss(text.align);
        } else {
            css_class = "t";
            style += std::string(";text-align:") + TextAlignCss(text.align);
        }
        // The inline display makes the box a flex container whatever its class. A flex container
        // places its text by justify-content, so the horizontal alignment is given again in that
        // form; text-align still aligns the lines among themselves.
        if (text.vertical_center) {
            style += std::string(";display:flex;align-items:center;justify-content:") +
                     FlexJustifyCss(text.align);
        }
        body_ += "<div class=\"" + css_class + opaque + "\"" + NameAttribute(item) + " style=\"" +
                 style + "\">" + content + "</div>\n";
    }

    void WriteLine(const LineItem& line, const Rect& box) {
        // The white background covers the whole box and must be written before the rule, or it
        // would hide it.
        if (line.opaque) body_ += "<div class=\"o\" style=\"" + BoxCss(box) + "\"></div>\n";
        const char* kind = line.dotted ? "dotted" : "solid";
        if (line.orientation == LineOrientation::Horizontal) {
            // The rule runs through the middle of the box, moved back by half its one-pixel
            // thickness: a box with top 10 and height 15 puts the border at 10 + 7.5 - 0.5 = 17.
            // The vertical case does the same with left and width.
            body_ += "<div style=\"left:" + Px(box.left) +
                     ";top:" + Px(box.top + box.height / 2 - 0.5) + ";width:" + Px(box.width) +
                     ";border-top:1px " + kind + " #000\"></div>\n";
        } else {
            body_ += "<div style=\"left:" + Px(box.left + box.width / 2 - 0.5) +
                     ";top:" + Px(box.top) + ";height:" + Px(box.height) + ";border-left:1px " +
                     kind + " #000\"></div>\n";
        }
    }

    void WriteImage(const Item& item, const ImageItem& image, const Rect& box) {
        // An item without a picture leaves no element at all, so a bank name placed over the same
        // box stays visible.
        if (image.picture.isNull()) return;
        body_ += "<div class=\"i " + ImageClass(image.picture) + "\"" + NameAttribute(item) +
                 " style=\"" + BoxCss(box) +
                 ";background-position:" + (image.center ? "center" : "left top") + "\"></div>\n";
    }

    // The symbol twice: on screen on the CSS pixel grid, where a module (1/100 inch) is less than
    // a pixel and becomes one, so that the bars stay sharp and readable; on paper at its exact
    // size, since a printer has dots to spare. The boxes move to the nearest whole pixel.
    void WriteBarcode(const Item& item, const BarcodeItem& barcode, const Rect& box) {
        // Both versions share this rounded origin. The grid bars have whole page positions, so
        // their offsets from it stay whole; the exact bars keep their true page positions, because
        // WriteBars subtracts the same origin that places their container.
        const Rect origin{std::round(box.left), std::round(box.top), box.width, box.height};
        WriteBars(item, "b bs", origin, ItfBarsOnGrid(barcode.text, box, 1.0));
        WriteBars(item, "b bp", origin, ItfBars(barcode.text, box));
    }

    // The symbol twice, as the barcode: on screen on the CSS pixel grid (QrModuleRunsOnGrid), on
    // paper at its exact size, in units of modules.
    void WriteQrCode(const Item& item, const QrCodeItem& code, const Rect& box) {
        // Empty text means the title has no code; nothing is encoded or drawn.
        if (code.text.empty()) return;
        const QrSymbol symbol = EncodeQr(code.text);
        const Rect origin{std::round(box.left), std::round(box.top), std::round(box.width),
                          std::round(box.height)};
        // The view has the same size as the rounded box, so one SVG unit is one CSS pixel and the
        // whole-pixel runs are not rescaled.
        const Rect pixels{0, 0, origin.width, origin.height};
        WriteQrSvg(item, "bs", origin, pixels, QrModuleRunsOnGrid(symbol, pixels));
        const double side = symbol.size + 2 * kQrQuietModules;
        // The view starts at minus the quiet zone, which puts the first module at 0,0 with one
        // unit per module. With a quiet zone of four, a 25-module symbol would get the view -4 -4
        // 33 33. The browser then scales it to the unrounded box.
        const Rect units{-kQrQuietModules, -kQrQuietModules, side, side};
        WriteQrSvg(item, "bp", box, units, QrModuleRuns(symbol, units, true));
    }

    // An inline SVG filling box: a white square of view (the quiet zone) and the runs of dark
    // modules, all in whole units of view.
    void WriteQrSvg(const Item& item, const char* css_class, const Rect& box, const Rect& view,
                    const std::vector<Rect>& runs) {
        std::string path;
        for (const Rect& run : runs) {
            // Each run is a closed rectangle in one shared path: left 3, top 0, width 7, height 1
            // gives "M3 0h7v1h-7z". Widths must not be negative, since the way back writes its own
            // minus sign.
            path += "M" + Whole(run.left) + " " + Whole(run.top) + "h" + Whole(run.width) + "v" +
                    Whole(run.height) + "h-" + Whole(run.width) + "z";
        }
        const std::string x = Whole(view.left), y = Whole(view.top), w = Whole(view.width),
                          h = Whole(view.height);
        // crispEdges turns off edge smoothing, which could otherwise leave pale seams between
        // neighbouring runs.
        body_ += std::string("<div class=\"") + css_class + "\"" + NameAttribute(item) +
                 " style=\"" + BoxCss(box) +
                 "\"><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + x + " " + y + " " + w +
                 " " + h +
                 "\" width=\"100%\" height=\"100%\" shape-rendering=\"crispEdges\"><rect x=\"" + x +
                 "\" y=\"" + y + "\" width=\"" + w + "\" height=\"" + h +
                 "\" fill=\"#fff\"/><path d=\"" + path + "\" fill=\"#000\"/></svg></div>\n";
    }

    void WriteBars(const Item& item, const char* css_class, const Rect& origin,
                   const std::vector<Rect>& bars) {
        body_ += std::string("<div class=\"") + css_class + "\"" + NameAttribute(item) +
                 " style=\"" + BoxCss(origin) + "\">";
        for (const Rect& bar : bars) {
            // The container is itself positioned, so a bar's left and top count from it: with the
            // origin at 40, a bar at 52 on the page is written as 12px.
            body_ +=
                "<div style=\"" + BoxCss(bar.Translated(-origin.left, -origin.top)) + "\"></div>";
        }
        body_ += "</div>\n";
    }

    // Each distinct picture is embedded once, as a class with a data URL.
    std::string ImageClass(const QImage& picture) {
        // The key identifies the image data and not its content: copies that share data find the
        // same class, whereas the same logo decoded twice would be embedded twice.
        auto [it, added] = image_classes_.try_emplace(picture.cacheKey());
        if (added) {
            // The new entry is already counted, so the numbering starts at "p1".
            it->second = "p" + std::to_string(image_classes_.size());
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            image_styles_ += "." + it->second + "{background-image:url(data:image/png;base64," +
                             png.toBase64().toStdString() + ")}\n";
        }
        return it->second;
    }

    std::string body_;
    std::string image_styles_;
    std::map<qint64, std::string> image_classes_;
};

}  // namespace

// Each call gets a fresh writer, so calls share no buffers or picture numbers.
std::string RenderHtml(const Document& document, const std::string& title) {
    return HtmlWriter().Finish(document, title);
}

void WriteHtml(const Document& document, const std::string& path) {
    // The whole text is built before saving starts, so an error while rendering leaves an existing
    // file at path untouched.
    SaveFileAtomically(path, RenderHtml(document));
}

}  // namespace wexo
