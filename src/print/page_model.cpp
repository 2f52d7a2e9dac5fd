#include "print/page_model.hpp"

namespace wexo {

TextItem& Band::AddText(std::string name, Rect box, TextItem text) {
    items_.push_back(Item{std::move(name), box, std::move(text)});
    return std::get<TextItem>(items_.back().content);
}

LineItem& Band::AddLine(Rect box, LineItem line) {
    items_.push_back(Item{{}, box, line});
    return std::get<LineItem>(items_.back().content);
}

ImageItem& Band::AddImage(std::string name, Rect box, ImageItem image) {
    items_.push_back(Item{std::move(name), box, std::move(image)});
    return std::get<ImageItem>(items_.back().content);
}

BarcodeItem& Band::AddBarcode(std::string name, Rect box) {
    items_.push_back(Item{std::move(name), box, BarcodeItem{}});
    return std::get<BarcodeItem>(items_.back().content);
}

const Item* Band::Find(std::string_view name) const {
    for (const Item& item : items_) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

std::vector<PageItem> Page::AllItems() const {
    std::vector<PageItem> all;
    for (const Item& item : page_items)
        all.push_back({&item, item.box});
    for (const PlacedBand& band : bands) {
        for (const Item& item : band.items) {
            all.push_back({&item, item.box.Translated(band.left, band.top)});
        }
    }
    return all;
}

std::vector<PageItem> Page::FindAll(std::string_view name) const {
    std::vector<PageItem> found;
    for (const PageItem& entry : AllItems()) {
        if (entry.item->name == name) found.push_back(entry);
    }
    return found;
}

std::string Page::TextOf(std::string_view name) const {
    for (const PageItem& entry : FindAll(name)) {
        if (const TextItem* text = entry.item->AsText()) return text->text;
    }
    return {};
}

}  // namespace wexo
