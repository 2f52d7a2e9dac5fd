/*
 * Turns titles into one continuous stream of bytes and back, first in, first out. Pack appends at
 * the write position and UnpackNext reads at the read position, so both must handle the same
 * values in the same order and encoding: the stream carries no field names or markers to recover
 * by. Numbers go as varints, and a repeated text as a single zero byte. Each side remembers the
 * texts of its own last title, because the reader may be many titles behind the writer.
 */
#include "engine/packed_titles.hpp"

#include <cstdint>
#include <cstring>

#include "engine/boleto.hpp"
#include "engine/titulo.hpp"

namespace wexo {
namespace {

constexpr std::size_t kBlockSize = 256 * 1024;

// A text is its length + 1 (varint) and its bytes, or 0 when it is the same as that text of
// the title before.
constexpr unsigned long long kSameAsBefore = 0;

}  // namespace

// Every value of a title goes through here, in one order for both directions; a value added to
// the title has to be added here too, or the titles the batch writes would lose it.
#if defined(__GLIBCXX__) && defined(__x86_64__)
static_assert(sizeof(TWexoTitulo) == 760,
              "TWexoTitulo changed: pack and unpack its new values in PackedTitles");
#endif

PackedTitles::PackedTitles() = default;
PackedTitles::~PackedTitles() = default;

// Positions, counters and remembered texts have to be reset together: a text still remembered on
// one side only would make a "same as before" mark resolve to something else.
void PackedTitles::Clear() {
    blocks_.clear();
    write_block_ = write_at_ = read_block_ = read_at_ = 0;
    packed_ = unpacked_ = 0;
    for (std::string& text : last_packed_)
        text.clear();
    for (std::string& text : last_unpacked_)
        text.clear();
    last_packed_lines_.clear();
    last_unpacked_lines_.clear();
}

// A value may straddle two blocks: with 3 bytes left in the block, an 8-byte value puts 3 there
// and 5 at the start of a new one.
void PackedTitles::Put(const void* bytes, std::size_t size) {
    const auto* from = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        if (blocks_.empty() || write_at_ == kBlockSize) {
            blocks_.push_back(std::make_unique<unsigned char[]>(kBlockSize));
            write_block_ = blocks_.size() - 1;
            write_at_ = 0;
        }
        const std::size_t n = std::min(size, kBlockSize - write_at_);
        std::memcpy(blocks_[write_block_].get() + write_at_, from, n);
        write_at_ += n;
        from += n;
        size -= n;
    }
}

// Mirrors Put, splitting at the same block ends. It does not check against the write position, so
// the caller must ask only for bytes that were put.
void PackedTitles::Get(void* bytes, std::size_t size) {
    auto* to = static_cast<unsigned char*>(bytes);
    while (size > 0) {
        if (read_at_ == kBlockSize) {
            // Every title of this block is unpacked.
            blocks_[read_block_].reset();
            // The emptied slot stays in blocks_, so the indexes of the later blocks, write_block_
            // among them, remain right.
            ++read_block_;
            read_at_ = 0;
        }
        const std::size_t n = std::min(size, kBlockSize - read_at_);
        std::memcpy(to, blocks_[read_block_].get() + read_at_, n);
        read_at_ += n;
        to += n;
        size -= n;
    }
}

unsigned char PackedTitles::GetByte() {
    unsigned char byte = 0;
    Get(&byte, 1);
    return byte;
}

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 is written as
// 0xAC 0x02, and a value below 128 takes one byte.
void PackedTitles::PutVarint(unsigned long long value) {
    // Ten bytes are enough for 64 bits at seven to a byte.
    unsigned char bytes[10];
    std::size_t n = 0;
    while (value >= 0x80) {
        bytes[n++] = static_cast<unsigned char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    bytes[n++] = static_cast<unsigned char>(value);
    Put(bytes, n);
}

unsigned long long PackedTitles::GetVarint() {
    unsigned long long value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = GetByte();
        // Widened before the shift, since an int would lose the bits of the later groups. For 0xAC
        // 0x02 this gives 44 + (2 << 7) = 300.
        value |= static_cast<unsigned long long>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

void PackedTitles::PutText(std::size_t field, const std::string& text) {
    // The first title has none before it, so its texts are written out, even empty ones that equal
    // the cleared memory.
    if (packed_ > 0 && text == last_packed_[field]) {
        PutVarint(kSameAsBefore);
        return;
    }
    // The extra 1 keeps 0 free for the mark: an empty text is written as 1, "SP" as 3 and its two
    // bytes.
    PutVarint(text.size() + 1);
    Put(text.data(), text.size());
    last_packed_[field] = text;
}

std::string PackedTitles::GetText(std::size_t field) {
    const unsigned long long length = GetVarint();
    if (length == kSameAsBefore) return last_unpacked_[field];
    std::string text(static_cast<std::size_t>(length - 1), '\0');
    Get(text.data(), text.size());
    // Remembered just as PutText did, so that a later mark for this field finds the same text.
    last_unpacked_[field] = text;
    return text;
}

namespace {

// The texts of a title, by their place in the packed title.
template <typename Title>
auto Texts(Title& t) {
    // The place in this array is also the field index into the remembered texts. Pack and
    // UnpackNext share the list, so a new entry reaches both, but kTexts must grow with it.
    return std::array{&t.Instrucao1,         &t.Instrucao2,        &t.LocalPagamento,
                      &t.SeuNumero,          &t.NumeroDocumento,   &t.EspecieDoc,
                      &t.PixCopiaECola,      &t.Sacado.NomeSacado, &t.Sacado.CNPJCPF,
                      &t.Sacado.Avalista,    &t.Sacado.Logradouro, &t.Sacado.Numero,
                      &t.Sacado.Complemento, &t.Sacado.Bairro,     &t.Sacado.Cidade,
                      &t.Sacado.UF,          &t.Sacado.CEP};
}

// The day numbers and amounts of a title, by their place.
template <typename Title>
auto Dates(Title& t) {
    return std::array{&t.Vencimento,   &t.DataDocumento, &t.DataAbatimento,
                      &t.DataDesconto, &t.DataMoraJuros, &t.DataProtesto};
}

template <typename Title>
auto Amounts(Title& t) {
    return std::array{&t.ValorDocumento, &t.ValorAbatimento, &t.ValorDesconto, &t.ValorMoraJuros,
                      &t.ValorIOF};
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    // The lowest bit gives a mask of all zeros or all ones: 3 becomes 1 ^ -1 = -2.
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

}  // namespace

void PackedTitles::Pack(const TWexoTitulo& title) {
    const auto texts = Texts(title);
    // The two extra places are the nosso número and the wallet, packed apart from the list below.
    static_assert(texts.size() + 2 == kTexts);
    for (std::size_t i = 0; i < texts.size(); ++i)
        PutText(i, *texts[i]);
    // The values as the setters stored them.
    PutText(texts.size(), title.nosso_numero_);
    PutText(texts.size() + 1, title.carteira_);
    PutVarint(ZigZag(title.parcela_));
    PutVarint(ZigZag(title.total_parcelas_));
    const unsigned char kinds[] = {title.OcorrenciaOriginal.Kind,
                                   static_cast<unsigned char>(title.Aceite),
                                   static_cast<unsigned char>(title.Sacado.Pessoa)};
    Put(kinds, sizeof kinds);
    // Copied as it lies in memory, which works because the bytes are read back into the same type
    // by the same program.
    Put(&title.PercentualMulta, sizeof title.PercentualMulta);
    for (const Date* date : Dates(title))
        PutVarint(ZigZag(date->Serial()));
    PutVarint(ZigZag(title.DataProcessamento.date().Serial()));
    PutVarint(static_cast<std::uint64_t>(title.DataProcessamento.SecondsOfDay()));
    for (const Money* amount : Amounts(title))
        PutVarint(ZigZag(amount->Raw()));
    // The messages as a whole: the same lines as the title before, or their count and lines.
    if (packed_ > 0 && title.Mensagem == last_packed_lines_) {
        PutVarint(kSameAsBefore);
    } else {
        PutVarint(title.Mensagem.size() + 1);
        for (const std::string& line : title.Mensagem) {
            // A single line has no "same" mark, so its length goes without the extra 1.
            PutVarint(line.size());
            Put(line.data(), line.size());
        }
        last_packed_lines_ = title.Mensagem;
    }
    // Counted last: until here packed_ > 0 has to mean that an earlier title exists to compare
    // with.
    ++packed_;
}

TWexoTitulo& PackedTitles::UnpackNext(TWexoBoleto& engine) {
    TWexoTitulo& title = engine.AddTitle();
    const auto texts = Texts(title);
    for (std::size_t i = 0; i < texts.size(); ++i)
        *texts[i] = GetText(i);
    // Written straight to the members, past the setters, which could reshape the values for the
    // bank selected now.
    title.nosso_numero_ = GetText(texts.size());
    title.carteira_ = GetText(texts.size() + 1);
    title.parcela_ = static_cast<std::int32_t>(UnZigZag(GetVarint()));
    title.total_parcelas_ = static_cast<std::int32_t>(UnZigZag(GetVarint()));
    unsigned char kinds[3];
    Get(kinds, sizeof kinds);
    title.OcorrenciaOriginal.Kind = kinds[0];
    title.Aceite = static_cast<TWexoAceite>(kinds[1]);
    title.Sacado.Pessoa = static_cast<TWexoPessoa>(kinds[2]);
    Get(&title.PercentualMulta, sizeof title.PercentualMulta);
    for (Date* date : Dates(title))
        *date = Date::FromSerial(static_cast<std::int32_t>(UnZigZag(GetVarint())));
    const Date processed = Date::FromSerial(static_cast<std::int32_t>(UnZigZag(GetVarint())));
    title.DataProcessamento = DateTime(processed, static_cast<std::int32_t>(GetVarint()));
    for (Money* amount : Amounts(title))
        *amount = Money::FromRaw(UnZigZag(GetVarint()));
    const unsigned long long lines = GetVarint();
    if (lines == kSameAsBefore) {
        title.Mensagem = last_unpacked_lines_;
    } else {
        // Takes off the 1 added in Pack: a stored 1 means no messages, 3 means two lines.
        title.Mensagem.resize(static_cast<std::size_t>(lines - 1));
        for (std::string& line : title.Mensagem) {
            line.resize(static_cast<std::size_t>(GetVarint()));
            Get(line.data(), line.size());
        }
        last_unpacked_lines_ = title.Mensagem;
    }
    ++unpacked_;
    // Get frees a block only when it needs a byte beyond it, so the last one is released here, and
    // the next Pack starts afresh.
    if (unpacked_ == packed_) Clear();
    return title;
}

}  // namespace wexo
