// PackedTitles: titles held as packed bytes instead of objects, for a caller that holds more
// titles than it should keep as objects (the batch, between entering a table's titles and
// writing them to the remittance file).
//
// Pack copies every value of a title (texts, messages, payer, dates, amounts, the stored nosso
// número, wallet and instalments) into large shared blocks; a text equal to the same value of
// the title packed before is kept once, so the texts every title repeats (the place of payment,
// the messages) cost a byte. Unpacking adds the titles back to an engine's list in the order they
// were packed, each with exactly the values it had: the setters' rules are not applied again,
// since they already were when the title was filled, under the bank selected then. A block is
// freed once every title in it is unpacked.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace wexo {

class TWexoBoleto;
class TWexoTitulo;

class PackedTitles {
  public:
    PackedTitles();
    ~PackedTitles();
    PackedTitles(const PackedTitles&) = delete;
    PackedTitles& operator=(const PackedTitles&) = delete;

    void Pack(const TWexoTitulo& title);
    // Titles packed and not unpacked yet.
    std::size_t Count() const { return packed_ - unpacked_; }
    bool Empty() const { return Count() == 0; }
    // Adds the next packed title to engine's list (AddTitle) and returns it.
    // REQUIRES: !Empty().
    TWexoTitulo& UnpackNext(TWexoBoleto& engine);
    // Forgets every title.
    void Clear();

    // The texts of a title, in the order they are packed.
    static constexpr std::size_t kTexts = 19;

  private:
    void PutText(std::size_t field, const std::string& text);
    std::string GetText(std::size_t field);
    void Put(const void* bytes, std::size_t size);
    void PutVarint(unsigned long long value);
    void Get(void* bytes, std::size_t size);
    unsigned long long GetVarint();
    unsigned char GetByte();

    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t write_block_ = 0;  // blocks_ index being filled
    std::size_t write_at_ = 0;     // bytes used in it
    std::size_t read_block_ = 0;
    std::size_t read_at_ = 0;
    std::size_t packed_ = 0;
    std::size_t unpacked_ = 0;
    // The texts of the title packed last and of the one unpacked last.
    std::array<std::string, kTexts> last_packed_;
    std::array<std::string, kTexts> last_unpacked_;
    std::vector<std::string> last_packed_lines_;
    std::vector<std::string> last_unpacked_lines_;
};

}  // namespace wexo
