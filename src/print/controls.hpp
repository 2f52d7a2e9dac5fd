// Small builders for the boleto layouts: one call per control of a layout table, with the
// table's position and size (pixels at 96 pixels per inch, relative to the band).
#pragma once

#include "print/page_model.hpp"

namespace wexo::controls {

// Style flags of a control.
enum Style : unsigned {
    kPlain = 0,
    kBold = 1u << 0,
    kCourier = 1u << 1,  // "Courier New" instead of "Arial"
    kSized = 1u << 2,    // sized to text
    kFixed = 1u << 3,    // fixed size (captions are sized to text unless marked so)
    kOpaque = 1u << 4,
    kMemo = 1u << 5,   // several lines, long lines wrapped
    kValue = 1u << 6,  // a value that prints whole or not at all (a number, an amount, a date)
};

inline TextItem MakeText(std::string text, int pixel_size, unsigned style, HAlign align) {
    TextItem item;
    item.text = std::move(text);
    item.font.family = (style & kCourier) != 0 ? "Courier New" : "Arial";
    item.font.pixel_size = pixel_size;
    item.font.bold = (style & kBold) != 0;
    item.align = align;
    item.sized_to_text = (style & kSized) != 0;
    item.opaque = (style & kOpaque) != 0;
    item.word_wrap = (style & kMemo) != 0;
    return item;
}

// How a data control's text fits its box: a sized-to-text control grows instead, a value
// prints whole, a memo shows whole lines, any other text shrinks, wraps and is cut.
inline TextFit FitOf(unsigned style) {
    if ((style & kSized) != 0) return TextFit::None;
    if ((style & kValue) != 0) return TextFit::Whole;
    if ((style & kMemo) != 0) return TextFit::Lines;
    return TextFit::Block;
}

// A data control, filled by a band handler; fixed size unless kSized.
inline TextItem* Field(Band& band, const char* name, Rect box, int pixel_size,
                       unsigned style = kPlain, HAlign align = HAlign::Left) {
    TextItem text = MakeText({}, pixel_size, style, align);
    text.fit = FitOf(style);
    return &band.AddText(name, box, text);
}

// A fixed caption, sized to text unless kFixed.
inline void Caption(Band& band, const char* text, Rect box, int pixel_size, unsigned style = kPlain,
                    HAlign align = HAlign::Left) {
    if ((style & kFixed) == 0) style |= kSized;
    band.AddText({}, box, MakeText(text, pixel_size, style, align));
}

inline void HRule(Band& band, Rect box, unsigned style = kPlain, bool dotted = false) {
    band.AddLine(box, LineItem{LineOrientation::Horizontal, dotted, (style & kOpaque) != 0});
}

inline void VRule(Band& band, Rect box, unsigned style = kPlain, bool dotted = false) {
    band.AddLine(box, LineItem{LineOrientation::Vertical, dotted, (style & kOpaque) != 0});
}

inline void DottedHRule(Band& band, Rect box) {
    HRule(band, box, kPlain, true);
}

// The scissors at the left end of a cut line, on a blank cut out of the line.
inline void CutMark(Band& band, double left, double top) {
    band.AddText({}, {left, top, 26, 14}, MakeText("✂", 12, kOpaque, HAlign::Left));
}

inline ImageItem* Picture(Band& band, const char* name, Rect box, bool center) {
    return &band.AddImage(name, box, ImageItem{QImage(), center});
}

// The bank's name in bold over a logo box, for a bank without a logo: as large as the box
// allows (up to 16 px), on two or three lines when it needs them, two pixels clear of the box's
// edges.
inline TextItem* BankName(Band& band, const char* name, Rect logo_box) {
    TextItem text = MakeText({}, 16, kBold, HAlign::Center);
    text.vertical_center = true;
    text.fit = TextFit::Block;
    const Rect box{logo_box.left + 2, logo_box.top + 2, logo_box.width - 4, logo_box.height - 4};
    return &band.AddText(name, box, text);
}

}  // namespace wexo::controls
