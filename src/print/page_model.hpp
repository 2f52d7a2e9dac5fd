// Page model: what a printed page holds, independent of how it is drawn.
//
// A layout fills bands of named items (text, line, image, barcode); a report stacks the bands
// onto pages (report.hpp); renderers (qt_renderer.hpp, html_renderer.hpp) draw pages. All
// positions and sizes are pixels at 96 pixels per inch; an item's box is relative to its band's
// top-left corner, a page item's box to the page's top-left corner. Font sizes are character
// heights in pixels (8 px is 6 pt).
//
// A Band owns its items in a deque, so references to items stay valid while items are added;
// a layout keeps such references to fill its controls. A Page holds copies of the bands as
// they were when placed, so later changes to a band do not change earlier pages.
#pragma once

#include <QImage>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "util/date.hpp"

namespace wexo {

inline constexpr double kPixelsPerInch = 96.0;
inline constexpr double kMillimetresPerInch = 25.4;

// Millimetres to pixels at 96 pixels per inch.
constexpr double MmToPx(double mm) {
    return mm * kPixelsPerInch / kMillimetresPerInch;
}

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    Rect Translated(double dx, double dy) const { return {left + dx, top + dy, width, height}; }
};

struct Font {
    // "Arial" or "Courier New"; the system's font matching resolves them (Liberation on Linux).
    std::string family = "Arial";
    int pixel_size = 8;
    bool bold = false;
};

enum class HAlign : std::uint8_t { Left, Center, Right, Justify };

// How a text is fitted into its box when its band is placed (text_fit.hpp).
enum class TextFit : std::uint8_t {
    None,   // as given
    Block,  // shrinks down to the readable minimum, wraps where the box has room, then is cut
            // with "…"
    Whole,  // a value that must print whole (a typeable line, an amount, a date): shrinks down
            // to the readable minimum on one line, and when it still does not fit the page
            // cannot be made
    Lines,  // a memo: shrinks down to the readable minimum, wraps at the box's width and shows
            // whole lines only; when they do not fit the last line says how many are left out
            // ("… mais 3 linhas")
    Code,   // a code to copy (a PIX copia e cola): broken at any character at the box's width,
            // shrinks down to the smallest type until every line fits, and when it still does
            // not the page cannot be made; never cut
};

struct TextItem {
    // Lines separated by "\n".
    std::string text;
    Font font;
    HAlign align = HAlign::Left;
    // A sized-to-text control grows to fit its text: nothing is clipped, and the box edge that
    // the alignment names (left, right or centre) stays where it is.
    bool sized_to_text = false;
    // A memo: long lines wrap at the box width.
    bool word_wrap = false;
    // Fills its box with the background before drawing.
    bool opaque = false;
    // 0, or 90 for text read from bottom to top.
    int rotation = 0;
    bool vertical_center = false;
    // None once fitted: the text then holds its line breaks, its font the size to draw, and
    // word_wrap is off.
    TextFit fit = TextFit::None;
};

enum class LineOrientation : std::uint8_t { Horizontal, Vertical };

// A one-pixel black line through the middle of the box, across its full width (horizontal) or
// down its full height (vertical).
struct LineItem {
    LineOrientation orientation = LineOrientation::Horizontal;
    bool dotted = false;
    bool opaque = false;
};

// A picture scaled to fit its box keeping its proportions; an empty picture draws nothing.
struct ImageItem {
    QImage picture;
    // Centred in the box; otherwise placed at the box's top-left corner.
    bool center = false;
};

// Interleaved 2 of 5 bars of text (itf_barcode.hpp), no human-readable text.
struct BarcodeItem {
    std::string text;
};

// A QR code of text (qr_code.hpp): the symbol and its quiet zone in a square as large as the
// box's shorter side, centred.
struct QrCodeItem {
    std::string text;
};

using ItemContent = std::variant<TextItem, LineItem, ImageItem, BarcodeItem, QrCodeItem>;

struct Item {
    // A control's name; empty for captions and rules.
    std::string name;
    Rect box;
    ItemContent content;
    // 0: drawn for every record; another layer: only for the records its band shows it for.
    int layer = 0;

    const TextItem* AsText() const { return std::get_if<TextItem>(&content); }
    const ImageItem* AsImage() const { return std::get_if<ImageItem>(&content); }
    const BarcodeItem* AsBarcode() const { return std::get_if<BarcodeItem>(&content); }
    const LineItem* AsLine() const { return std::get_if<LineItem>(&content); }
    const QrCodeItem* AsQrCode() const { return std::get_if<QrCodeItem>(&content); }
};

class Band {
  public:
    Band(std::string name, double width, double height)
        : name_(std::move(name)), width_(width), height_(height) {}

    const std::string& name() const { return name_; }
    double width() const { return width_; }
    double height() const { return height_; }

    bool visible = true;
    // Runs before the band is placed for a record; fills the items.
    std::function<void()> before_print;

    // The references returned stay valid for the band's life.
    TextItem& AddText(std::string name, Rect box, TextItem text);
    LineItem& AddLine(Rect box, LineItem line);
    ImageItem& AddImage(std::string name, Rect box, ImageItem image);
    BarcodeItem& AddBarcode(std::string name, Rect box);
    QrCodeItem& AddQrCode(std::string name, Rect box);

    // Items added from now on belong to layer (0, the default: always drawn). A layer lets a
    // band hold two arrangements of the same place, one of which each record shows.
    void SetLayer(int layer) { layer_ = layer; }
    // Whether the items of layer are drawn for the record being placed; a layer starts hidden.
    void ShowLayer(int layer, bool shown);
    bool Shows(const Item& item) const;

    const std::deque<Item>& items() const { return items_; }
    // The first item of that name, or null.
    const Item* Find(std::string_view name) const;
    Item* Find(std::string_view name);

  private:
    template <class Content>
    Content& Add(std::string name, Rect box, Content content);

    std::string name_;
    double width_;
    double height_;
    std::deque<Item> items_;
    int layer_ = 0;
    std::vector<int> shown_layers_;
};

// A band as placed on a page: a copy of its items at that moment.
struct PlacedBand {
    std::string name;
    double left = 0;
    double top = 0;
    std::vector<Item> items;
};

// An item of a page with its box in page coordinates.
struct PageItem {
    const Item* item;
    Rect box;
};

struct Page {
    double width = 0;
    double height = 0;
    std::vector<Item> page_items;
    std::vector<PlacedBand> bands;

    // Every item in drawing order (page items, then bands top to bottom), boxes in page
    // coordinates. The pointers live as long as the page.
    std::vector<PageItem> AllItems() const;
    // Items of that name, top to bottom.
    std::vector<PageItem> FindAll(std::string_view name) const;
    // Text of the first text item of that name; empty when there is none.
    std::string TextOf(std::string_view name) const;
};

struct Document {
    std::vector<Page> pages;
    // When the pages were prepared, by the engine's clock: the PDF's creation date. No date:
    // the moment the PDF is written.
    DateTime created;
};

}  // namespace wexo
