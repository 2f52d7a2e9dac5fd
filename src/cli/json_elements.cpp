/*
 * Finds the elements of one array inside a JSON text without building a document. A walker moves a
 * single offset forward through the text: the search reads a top-level key, skips its value if it
 * is not the wanted array, and otherwise records one span per element. Nested values are passed
 * over whole, so a key of the same name deeper down is never matched.
 */
#include "cli/json_elements.hpp"

#include <string>

#include <nlohmann/json.hpp>

namespace wexo {
namespace {

// Walks a text already known to be valid JSON, so it only tells values apart and never checks.
class Walker {
  public:
    explicit Walker(std::string_view text) : text_(text) {}

    std::size_t at() const { return at_; }
    char Peek() {
        SkipBlanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    void Step() { ++at_; }

    // The key at the walker, decoded when written with escapes; leaves the walker after ':'.
    std::string Key() {
        SkipBlanks();
        const std::size_t begin = at_;
        SkipString();
        const std::string_view raw = text_.substr(begin, at_ - begin);
        std::string key = raw.find('\\') == std::string_view::npos
                              ? std::string(raw.substr(1, raw.size() - 2))
                              : nlohmann::json::parse(raw).get<std::string>();
        Peek();
        Step();  // ':'
        return key;
    }

    // The value at the walker, as a span.
    JsonSpan SkipValue() {
        SkipBlanks();
        const std::size_t begin = at_;
        const char first = text_[at_];
        if (first == '"') {
            SkipString();
        } else if (first == '{' || first == '[') {
            SkipContainer();
        } else {
            while (at_ < text_.size() && !IsEndOfScalar(text_[at_]))
                ++at_;
        }
        return {begin, at_};
    }

  private:
    static bool IsEndOfScalar(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }

    // From an opening quote to just after its closing one.
    void SkipString() {
        ++at_;
        while (text_[at_] != '"')
            at_ += text_[at_] == '\\' ? 2 : 1;
        ++at_;
    }

    void SkipContainer() {
        std::size_t depth = 0;
        do {
            const char c = text_[at_];
            if (c == '"') {
                SkipString();
                // Jumps to the loop condition. Brackets inside strings are never counted, and
                // depth is already at least 1 here because the first character is a bracket. For
                // {"a":[1]} depth goes 1, 2, 1, 0.
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') --depth;
            ++at_;
        } while (depth > 0);
    }

    // A view only: the caller's text must outlive the walker.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<JsonSpan> TopLevelArrayElements(std::string_view text, std::string_view key) {
    std::vector<JsonSpan> elements;
    Walker walker(text);
    if (walker.Peek() != '{') return elements;
    walker.Step();
    if (walker.Peek() == '}') return elements;
    for (;;) {
        const std::string name = walker.Key();
        // A matching key whose value is not an array falls through and is skipped like the others,
        // so the result stays empty.
        if (name == key && walker.Peek() == '[') {
            walker.Step();
            if (walker.Peek() == ']') return elements;
            for (;;) {
                elements.push_back(walker.SkipValue());
                if (walker.Peek() == ']') return elements;
                walker.Step();  // ','
            }
        }
        walker.SkipValue();
        if (walker.Peek() == '}') return elements;
        walker.Step();  // ','
    }
}

}  // namespace wexo
