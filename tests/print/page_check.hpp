// The layout checks of a prepared page, from the page model and the fonts' metrics: where each
// text's ink lies, and what is wrong with the page's texts and rules.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "print/page_model.hpp"
#include "print/text_fit.hpp"

namespace wexo::testing {

// Texts side by side keep at least this much blank between them, in pixels.
inline constexpr double kTextGap = 3;

// The left and right edges of a band's frame, in band coordinates: its rules stay between them.
struct Frame {
    double left;
    double right;
};

inline const std::map<std::string, Frame>& BoletoFrames() {
    static const std::map<std::string, Frame> frames = {
        {"RLBand4", {0, 763}}, {"RLBand1", {0, 763}}, {"RLBand2", {0, 763}}, {"RLBand3", {0, 745}}};
    return frames;
}

inline std::string Describe(const Item& item) {
    const std::string text = item.AsText() != nullptr ? item.AsText()->text : std::string();
    return (item.name.empty() ? "caption" : item.name) + " \"" + text.substr(0, 40) + "\"";
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

inline Rect Inflated(const Rect& r, double dx, double dy) {
    return {r.left - dx, r.top - dy, r.width + 2 * dx, r.height + 2 * dy};
}

// The lines a text is drawn in: a memo's wrapped at its box, any other's as they stand.
inline std::vector<std::string> DrawnLines(const TextItem& text, const Rect& box) {
    if (text.word_wrap) return WrapLines(text.text, text.font, box.width);
    std::vector<std::string> lines;
    std::istringstream in(text.text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where the ink of a text lies (the widest line, the lines' height), placed in its box as the
// renderers place it: by its alignment, from the top or centred; turned about the box's centre.
inline Rect InkOf(const TextItem& text, const Rect& box) {
    const std::vector<std::string> lines = DrawnLines(text, box);
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, TextWidth(line, text.font));
    const double height = double(lines.size()) * LineHeight(text.font);
    if (text.rotation != 0) {
        const double cx = box.left + box.width / 2;
        const double cy = box.top + box.height / 2;
        return {cx - height / 2, cy - width / 2, height, width};
    }
    double left = box.left;
    if (text.align == HAlign::Right) left = box.Right() - width;
    if (text.align == HAlign::Center) left = box.left + (box.width - width) / 2;
    const double top = text.vertical_center ? box.top + (box.height - height) / 2 : box.top;
    return {left, top, width, height};
}

struct Ink {
    const Item* item;
    Rect box;           // the item's box, page coordinates
    Rect ink;           // page coordinates
    std::size_t order;  // drawing order on the page
};

inline std::vector<Ink> TextInks(const Page& page) {
    std::vector<Ink> inks;
    std::size_t order = 0;
    for (const PageItem& entry : page.AllItems()) {
        ++order;
        const TextItem* text = entry.item->AsText();
        if (text == nullptr || text->text.empty()) continue;
        inks.push_back({entry.item, entry.box, InkOf(*text, entry.box), order});
    }
    return inks;
}

// A rule as drawn: its one-pixel line, page coordinates.
struct DrawnRule {
    const PlacedBand* band;
    const Item* item;
    bool across;
    bool dotted;
    Rect line;
    std::size_t order;
};

inline std::vector<DrawnRule> Rules(const Page& page) {
    std::vector<DrawnRule> rules;
    std::size_t order = page.page_items.size();
    for (const PlacedBand& band : page.bands) {
        for (const Item& item : band.items) {
            ++order;
            const LineItem* line = item.AsLine();
            if (line == nullptr) continue;
            const Rect box = item.box.Translated(band.left, band.top);
            const bool across = line->orientation == LineOrientation::Horizontal;
            const Rect drawn = across ? Rect{box.left, box.top + box.height / 2, box.width, 0}
                                      : Rect{box.left + box.width / 2, box.top, 0, box.height};
            rules.push_back({&band, &item, across, line->dotted, drawn, order});
        }
    }
    return rules;
}

inline std::string Where(const DrawnRule& rule) {
    std::ostringstream out;
    const Rect& b = rule.item->box;
    out << (rule.across ? "rule " : "vertical rule ") << b.left << "," << b.top << " " << b.width
        << "x" << b.height << " of " << rule.band->name;
    return out.str();
}

// Whether the point lies on a rule of the other direction (half a pixel of slack).
inline bool OnRule(const std::vector<DrawnRule>& rules, bool across, double x, double y) {
    for (const DrawnRule& r : rules) {
        if (r.across == across) continue;
        if (x >= r.line.left - 0.5 && x <= r.line.Right() + 0.5 && y >= r.line.top - 0.5 &&
            y <= r.line.Bottom() + 0.5) {
            return true;
        }
    }
    return false;
}

// The problems of the page's texts, each in a sentence: a text that leaves its box, two texts
// that cover or touch each other.
inline std::vector<std::string> TextProblems(const Page& page) {
    std::vector<std::string> problems;
    const std::vector<Ink> inks = TextInks(page);

    // Fixed boxes hold their texts: half a pixel of slack sideways, a pixel at the bottom, where
    // the boxes of the form are a pixel shorter than their fonts' ascent and descent.
    for (const Ink& ink : inks) {
        const TextItem& text = *ink.item->AsText();
        if (text.sized_to_text || text.rotation != 0) continue;
        if (ink.ink.left < ink.box.left - 0.5 || ink.ink.Right() > ink.box.Right() + 0.5 ||
            ink.ink.Bottom() > ink.box.Bottom() + 1.5) {
            problems.push_back(Describe(*ink.item) + " leaves its box");
        }
    }

    // Texts keep the gap side by side; stacked, they may reach a pixel into each other's
    // ascent and descent, which hold no ink but accents.
    for (std::size_t i = 0; i < inks.size(); ++i) {
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            if (Overlap(Inflated(inks[i].ink, kTextGap / 2, -1),
                        Inflated(inks[j].ink, kTextGap / 2, -1))) {
                problems.push_back(Describe(*inks[i].item) + " touches " + Describe(*inks[j].item));
            }
        }
    }
    return problems;
}

// The problems of the page's rules, each in a sentence: a rule that runs past the frame of its
// band, crosses a text or ends in the air instead of on another rule or the frame.
inline std::vector<std::string> RuleProblems(const Page& page,
                                             const std::map<std::string, Frame>& frames) {
    std::vector<std::string> problems;
    const std::vector<Ink> inks = TextInks(page);
    const std::vector<DrawnRule> rules = Rules(page);
    for (const DrawnRule& rule : rules) {
        const auto frame = frames.find(rule.band->name);
        if (frame != frames.end() &&
            (rule.line.left < rule.band->left + frame->second.left - 0.5 ||
             rule.line.Right() > rule.band->left + frame->second.right + 0.5)) {
            problems.push_back(Where(rule) + " runs past the frame");
        }
        for (const Ink& ink : inks) {
            // An opaque text drawn after the rule blanks it out.
            if (ink.item->AsText()->opaque && ink.order > rule.order) continue;
            if (Overlap(Inflated(rule.line, 0.5, 0.5), Inflated(ink.ink, -0.5, -1))) {
                problems.push_back(Where(rule) + " crosses " + Describe(*ink.item));
            }
        }
        // A solid rule ends on a rule that crosses its direction, or at the frame; a vertical
        // rule may also start at the top of its band's header, above the first rule.
        if (rule.dotted) continue;
        const double band_left = rule.band->left;
        if (rule.across) {
            const double y = rule.line.top;
            const bool left_end = (frame != frames.end() && std::abs(rule.line.left - band_left -
                                                                     frame->second.left) <= 0.5) ||
                                  OnRule(rules, true, rule.line.left, y);
            const bool right_end =
                (frame != frames.end() &&
                 std::abs(rule.line.Right() - band_left - frame->second.right) <= 0.5) ||
                OnRule(rules, true, rule.line.Right(), y);
            if (!left_end || !right_end) problems.push_back(Where(rule) + " ends in the air");
        } else {
            const double x = rule.line.left;
            double first_rule = 1e9;
            for (const DrawnRule& r : rules) {
                if (r.band == rule.band && r.across && !r.dotted)
                    first_rule = std::min(first_rule, r.line.top);
            }
            const bool top_end =
                rule.line.top < first_rule - 0.5 || OnRule(rules, false, x, rule.line.top);
            const bool bottom_end = OnRule(rules, false, x, rule.line.Bottom());
            if (!top_end || !bottom_end) problems.push_back(Where(rule) + " ends in the air");
        }
    }
    return problems;
}

}  // namespace wexo::testing
