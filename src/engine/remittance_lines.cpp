/*
 * Entries go into a vector or straight to a sink, depending on whether the list was made by
 * Streaming, and the count advances in both modes. Every read passes RequireKept first, so a
 * streaming list throws instead of passing for an empty one.
 */
#include "engine/remittance_lines.hpp"

#include <stdexcept>

namespace wexo {

TRemittanceLines TRemittanceLines::Streaming(Sink sink) {
    TRemittanceLines lines;
    lines.sink_ = std::move(sink);
    return lines;
}

void TRemittanceLines::reserve(std::size_t n) {
    if (!sink_) entries_.reserve(n);
}

void TRemittanceLines::push_back(std::string entry) {
    if (sink_) {
        sink_(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
    // Counted last, so an entry whose sink throws is not counted.
    ++count_;
}

void TRemittanceLines::RequireKept() const {
    if (sink_)
        throw std::logic_error(
            "remittance entries were streamed to the file; a trailer that reads them must "
            "return true from TrailerReadsEntries");
}

std::string& TRemittanceLines::operator[](std::size_t index) {
    // The check comes before at(), whose out_of_range would hide the real cause.
    RequireKept();
    return entries_.at(index);
}

const std::string& TRemittanceLines::operator[](std::size_t index) const {
    RequireKept();
    return entries_.at(index);
}

const std::vector<std::string>& TRemittanceLines::Entries() const {
    RequireKept();
    return entries_;
}

std::vector<std::string>::iterator TRemittanceLines::begin() {
    RequireKept();
    return entries_.begin();
}

std::vector<std::string>::iterator TRemittanceLines::end() {
    RequireKept();
    return entries_.end();
}

}  // namespace wexo
