/*
 * Stores a band's items in the order they are added, stamping each with the current layer, and
 * hands back a reference to the stored content for the layout to fill later. Page searches first
 * flatten page items and placed bands into one list, moving band items by their band's corner.
 * FindAll filters that list by name, and TextOf takes the first text among the matches. Names may
 * repeat; Band's Find stops at the first.
 */
#include "print/page_model.hpp"

#include <algorithm>

namespace wexo {

template <class Content>
Content& Band::Add(std::string name, Rect box, Content content) {
    items_.push_back(Item{std::move(name), box, std::move(content), layer_});
    return std::get<Content>(items_.back().content);
}

TextItem& Band::AddText(std::string name, Rect box, TextItem text) {
    return Add(std::move(name), box, std::move(text));
}

LineItem& Band::AddLine(Rect box, LineItem line) {
    return Add({}, box, line);
}

ImageItem& Band::AddImage(std::string name, Rect box, ImageItem image) {
    return Add(std::move(name), box, std::move(image));
}

BarcodeItem& Band::AddBarcode(std::string name, Rect box) {
    return Add(std::move(name), box, BarcodeItem{});
}

QrCodeItem& Band::AddQrCode(std::string name, Rect box) {
    return Add(std::move(name), box, QrCodeItem{});
}

void Band::ShowLayer(int layer, bool shown) {
    // Erasing first keeps at most one entry per layer, so showing it twice and hiding it once
    // leaves it hidden.
    std::erase(shown_layers_, layer);
    if (shown) shown_layers_.push_back(layer);
}

bool Band::Shows(const Item& item) const {
    return item.layer == 0 || std::ranges::find(shown_layers_, item.layer) != shown_layers_.end();
}

const Item* Band::Find(std::string_view name) const {
    for (const Item& item : items_) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

Item* Band::Find(std::string_view name) {
    for (Item& item : items_) {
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
        // An item of that name holding something else, such as a picture, is passed over.
        if (const TextItem* text = entry.item->AsText()) return text->text;
    }
    return {};
}

}  // namespace wexo
