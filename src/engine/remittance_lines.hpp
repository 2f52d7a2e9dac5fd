// TRemittanceLines: the entries of a remittance file as the engine builds it, one entry per
// text a bank operation returned (a header pair or a title's records count as one entry).
//
// A list either keeps its entries (the default: a bank's trailer may read or edit them), or
// streams them: each entry goes to a sink as it is added and only the count is kept, so a
// file of a million titles is never held in memory. Reading an entry of a streaming list is a
// programming error (std::logic_error).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace wexo {

class TRemittanceLines {
  public:
    using Sink = std::function<void(const std::string& entry)>;

    TRemittanceLines() = default;
    TRemittanceLines(std::initializer_list<std::string> entries)
        : entries_(entries), count_(entries.size()) {}
    // count empty entries.
    explicit TRemittanceLines(std::size_t count) : entries_(count), count_(count) {}
    // A streaming list: every entry added goes to sink at once.
    static TRemittanceLines Streaming(Sink sink);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool Streams() const { return static_cast<bool>(sink_); }
    void reserve(std::size_t n);
    void push_back(std::string entry);

    // REQUIRES: !Streams() and index < size().
    std::string& operator[](std::size_t index);
    const std::string& operator[](std::size_t index) const;
    // The kept entries. REQUIRES: !Streams().
    const std::vector<std::string>& Entries() const;
    std::vector<std::string>::iterator begin();
    std::vector<std::string>::iterator end();

  private:
    void RequireKept() const;

    std::vector<std::string> entries_;
    std::size_t count_ = 0;
    Sink sink_;
};

}  // namespace wexo
