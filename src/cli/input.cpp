#include "cli/input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/json_elements.hpp"
#include "cli/messages.hpp"
#include "engine/boleto.hpp"
#include "engine/title_pix.hpp"
#include "util/date.hpp"
#include "util/error.hpp"
#include "util/money.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using nlohmann::json;

// An engine refusal with the place of the value that caused it in front ("Cedente.CNPJCPF:
// …"), given once, by the innermost key.
class PlacedError : public Error {
  public:
    using Error::Error;
};

// A JSON object being read: hands out its keys in the order the caller asks for them and
// refuses keys nobody asked for.
class ObjectReader {
  public:
    // A collecting reader only learns the keys; an applying one reads them.
    ObjectReader(const json& value, std::string place, bool collecting)
        : value_(value), place_(std::move(place)), collecting_(collecting) {
        if (!value.is_object()) Fail(cli_text::kExpectedObject);
    }

    // Calls read with the value of key when the key is present.
    void Take(const char* key, const std::function<void(const json&, const std::string&)>& read) {
        known_.push_back(key);
        if (collecting_) return;
        const auto it = value_.find(key);
        if (it == value_.end()) return;
        try {
            read(*it, Child(key));
        } catch (const PlacedError&) {
            throw;
        } catch (const Error& e) {
            // The engine's own text, after the place of the value it refused.
            throw PlacedError(cli_text::AtPlace(Child(key), e.what()));
        }
    }

    void RefuseUnknownKeys() const {
        for (const auto& item : value_.items()) {
            if (std::find(known_.begin(), known_.end(), item.key()) == known_.end()) {
                throw InputError(cli_text::AtPlace(Child(item.key()), cli_text::kUnknownKey));
            }
        }
    }

    bool Collecting() const { return collecting_; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw InputError(cli_text::AtPlace(place_, what));
    }

  private:
    std::string Child(const std::string& key) const {
        return place_.empty() ? key : place_ + "." + key;
    }

    const json& value_;
    std::string place_;
    bool collecting_;
    std::vector<std::string_view> known_;  // the literals given to Take
};

// Refuses unknown keys before anything is assigned, then reads the object with body.
template <typename Body>
void ReadObject(const json& value, const std::string& place, Body body) {
    ObjectReader keys(value, place, true);
    body(keys);
    keys.RefuseUnknownKeys();
    ObjectReader reader(value, place, false);
    body(reader);
}

[[noreturn]] void Fail(const std::string& place, const std::string& what) {
    throw InputError(cli_text::AtPlace(place, what));
}

std::string Text(const json& v, const std::string& place) {
    if (!v.is_string()) Fail(place, cli_text::kExpectedText);
    return v.get<std::string>();
}

bool Boolean(const json& v, const std::string& place) {
    if (!v.is_boolean()) Fail(place, cli_text::kExpectedBoolean);
    return v.get<bool>();
}

std::int32_t Integer(const json& v, const std::string& place, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) Fail(place, cli_text::kExpectedInteger);
    const auto n = v.get<std::int64_t>();
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        Fail(place, cli_text::kOutOfRange);
    }
    if (n < min || n > max) Fail(place, cli_text::kOutOfRange);
    return static_cast<std::int32_t>(n);
}

double Real(const json& v, const std::string& place) {
    if (!v.is_number()) Fail(place, cli_text::kExpectedNumber);
    return v.get<double>();
}

Money Amount(const json& v, const std::string& place) {
    std::optional<Money> m;
    if (v.is_number_integer() || v.is_number_float()) {
        // The JSON text of the number, so that 0.125 stays exactly 0.125.
        m = Money::ParseDecimal(v.dump());
        if (!m && v.is_number_float()) {
            const double d = v.get<double>();
            if (std::abs(d) < 9e14) m = Money::FromDouble(d);
        }
    } else if (v.is_string()) {
        // Digits and one decimal point: a sign or a blank in the text is a typing error.
        const std::string& text = v.get_ref<const std::string&>();
        if (text.find_first_not_of("0123456789.") == std::string::npos) {
            m = Money::ParseDecimal(text);
        }
    } else {
        Fail(place, cli_text::kExpectedAmount);
    }
    if (!m) Fail(place, cli_text::NotAnAmount(EscapeControls(v.dump())));
    return *m;
}

// Records write years with two digits (ddmmyy) and 1899-12-30 is the engine's "no date", so a
// date outside these years would reach the bank as another date or as none.
void RequireDateInRange(Date d, const std::string& place) {
    const int year = d.Year();
    if (year < 1900 || year > 2099) Fail(place, cli_text::kDateOutOfRange);
}

Date DateValue(const json& v, const std::string& place) {
    if (v.is_null()) return Date();
    if (!v.is_string()) Fail(place, cli_text::kExpectedDate);
    const auto d = Date::ParseIso(v.get<std::string>());
    if (!d) Fail(place, cli_text::NotADate(EscapeControls(v.get<std::string>())));
    RequireDateInRange(*d, place);
    return *d;
}

DateTime DateTimeValue(const json& v, const std::string& place) {
    if (v.is_null()) return DateTime();
    if (!v.is_string()) Fail(place, cli_text::kExpectedDateTime);
    const auto d = DateTime::ParseIso(v.get<std::string>());
    if (!d) Fail(place, cli_text::NotADateTime(EscapeControls(v.get<std::string>())));
    RequireDateInRange(d->date(), place);
    return *d;
}

template <typename Enum>
Enum Enumeration(const json& v, const std::string& place,
                 const std::vector<std::pair<const char*, Enum>>& names) {
    if (!v.is_string()) Fail(place, cli_text::kExpectedName);
    for (const auto& [name, value] : names) {
        if (v.get<std::string>() == name) return value;
    }
    std::vector<std::string> list;
    for (const auto& [name, value] : names)
        list.emplace_back(name);
    Fail(place, cli_text::UnknownName(EscapeControls(v.get<std::string>()), list));
}

const std::vector<std::pair<const char*, TWexoPessoa>> kPessoas = {
    {"pFisica", TWexoPessoa::pFisica},
    {"pJuridica", TWexoPessoa::pJuridica},
    {"pOutras", TWexoPessoa::pOutras}};

void LoadCedente(const json& v, const std::string& place, TWexoCedente& c) {
    ReadObject(v, place, [&](ObjectReader& r) {
        auto text = [&](const char* key, std::string TWexoCedente::*field) {
            r.Take(key, [&, field](const json& x, const std::string& p) { c.*field = Text(x, p); });
        };
        auto setter = [&](const char* key, void (TWexoCedente::*set)(const std::string&)) {
            r.Take(key, [&, set](const json& x, const std::string& p) { (c.*set)(Text(x, p)); });
        };
        text("Nome", &TWexoCedente::Nome);
        text("CodigoCedente", &TWexoCedente::CodigoCedente);
        text("CodigoTransmissao", &TWexoCedente::CodigoTransmissao);
        setter("Agencia", &TWexoCedente::SetAgencia);
        text("AgenciaDigito", &TWexoCedente::AgenciaDigito);
        setter("Conta", &TWexoCedente::SetConta);
        text("ContaDigito", &TWexoCedente::ContaDigito);
        text("Modalidade", &TWexoCedente::Modalidade);
        text("Convenio", &TWexoCedente::Convenio);
        r.Take("ResponEmissao", [&](const json& x, const std::string& p) {
            c.ResponEmissao = Enumeration<TWexoResponEmissao>(
                x, p,
                {{"tbCliEmite", TWexoResponEmissao::tbCliEmite},
                 {"tbBancoEmite", TWexoResponEmissao::tbBancoEmite},
                 {"tbBancoReemite", TWexoResponEmissao::tbBancoReemite},
                 {"tbBancoNaoReemite", TWexoResponEmissao::tbBancoNaoReemite}});
        });
        r.Take("TipoInscricao", [&](const json& x, const std::string& p) {
            c.TipoInscricao = Enumeration(x, p, kPessoas);
        });
        setter("CNPJCPF", &TWexoCedente::SetCNPJCPF);
        text("Logradouro", &TWexoCedente::Logradouro);
        text("NumeroRes", &TWexoCedente::NumeroRes);
        text("Complemento", &TWexoCedente::Complemento);
        text("Bairro", &TWexoCedente::Bairro);
        text("Cidade", &TWexoCedente::Cidade);
        text("UF", &TWexoCedente::UF);
        text("ChavePix", &TWexoCedente::ChavePix);
        text("CEP", &TWexoCedente::CEP);
    });
}

void LoadSacado(const json& v, const std::string& place, TWexoSacado& s) {
    ReadObject(v, place, [&](ObjectReader& r) {
        auto text = [&](const char* key, std::string TWexoSacado::*field) {
            r.Take(key, [&, field](const json& x, const std::string& p) { s.*field = Text(x, p); });
        };
        r.Take("Pessoa", [&](const json& x, const std::string& p) {
            s.Pessoa = Enumeration(x, p, kPessoas);
        });
        text("NomeSacado", &TWexoSacado::NomeSacado);
        text("CNPJCPF", &TWexoSacado::CNPJCPF);
        text("Avalista", &TWexoSacado::Avalista);
        text("Logradouro", &TWexoSacado::Logradouro);
        text("Numero", &TWexoSacado::Numero);
        text("Complemento", &TWexoSacado::Complemento);
        text("Bairro", &TWexoSacado::Bairro);
        text("Cidade", &TWexoSacado::Cidade);
        text("UF", &TWexoSacado::UF);
        text("CEP", &TWexoSacado::CEP);
    });
}

void LoadTitulo(const json& v, const std::string& place, TWexoBoleto& engine) {
    TWexoTitulo* t = nullptr;
    ReadObject(v, place, [&](ObjectReader& r) {
        auto text = [&](const char* key, std::string TWexoTitulo::*field) {
            r.Take(key,
                   [&, field](const json& x, const std::string& p) { t->*field = Text(x, p); });
        };
        auto date = [&](const char* key, Date TWexoTitulo::*field) {
            r.Take(key, [&, field](const json& x, const std::string& p) {
                t->*field = DateValue(x, p);
            });
        };
        auto money = [&](const char* key, Money TWexoTitulo::*field) {
            r.Take(key,
                   [&, field](const json& x, const std::string& p) { t->*field = Amount(x, p); });
        };
        auto integer = [&](const char* key, void (TWexoTitulo::*set)(std::int32_t)) {
            r.Take(key, [&, set](const json& x, const std::string& p) {
                (t->*set)(Integer(x, p, INT32_MIN, INT32_MAX));
            });
        };
        if (t == nullptr && !r.Collecting()) t = &engine.AddTitle();
        text("Instrucao1", &TWexoTitulo::Instrucao1);
        text("Instrucao2", &TWexoTitulo::Instrucao2);
        text("LocalPagamento", &TWexoTitulo::LocalPagamento);
        r.Take("OcorrenciaOriginal", [&](const json& x, const std::string& p) {
            t->OcorrenciaOriginal.Kind = static_cast<std::uint8_t>(Integer(x, p, 0, 255));
        });
        integer("TotalParcelas", &TWexoTitulo::SetTotalParcelas);
        integer("Parcela", &TWexoTitulo::SetParcela);
        r.Take("PercentualMulta",
               [&](const json& x, const std::string& p) { t->PercentualMulta = Real(x, p); });
        text("SeuNumero", &TWexoTitulo::SeuNumero);
        date("Vencimento", &TWexoTitulo::Vencimento);
        date("DataDocumento", &TWexoTitulo::DataDocumento);
        text("NumeroDocumento", &TWexoTitulo::NumeroDocumento);
        text("EspecieDoc", &TWexoTitulo::EspecieDoc);
        r.Take("Aceite", [&](const json& x, const std::string& p) {
            t->Aceite = Enumeration<TWexoAceite>(
                x, p, {{"acSim", TWexoAceite::acSim}, {"acNao", TWexoAceite::acNao}});
        });
        r.Take("DataProcessamento", [&](const json& x, const std::string& p) {
            t->DataProcessamento = DateTimeValue(x, p);
        });
        r.Take("NossoNumero",
               [&](const json& x, const std::string& p) { t->SetNossoNumero(Text(x, p)); });
        r.Take("Carteira",
               [&](const json& x, const std::string& p) { t->SetCarteira(Text(x, p)); });
        money("ValorDocumento", &TWexoTitulo::ValorDocumento);
        r.Take("Mensagem", [&](const json& x, const std::string& p) {
            if (!x.is_array()) Fail(p, cli_text::kExpectedTexts);
            for (std::size_t i = 0; i < x.size(); ++i) {
                t->Mensagem.push_back(Text(x[i], p + "[" + std::to_string(i) + "]"));
            }
        });
        r.Take("Sacado", [&](const json& x, const std::string& p) { LoadSacado(x, p, t->Sacado); });
        date("DataAbatimento", &TWexoTitulo::DataAbatimento);
        date("DataDesconto", &TWexoTitulo::DataDesconto);
        date("DataMoraJuros", &TWexoTitulo::DataMoraJuros);
        date("DataProtesto", &TWexoTitulo::DataProtesto);
        money("ValorAbatimento", &TWexoTitulo::ValorAbatimento);
        money("ValorDesconto", &TWexoTitulo::ValorDesconto);
        money("ValorMoraJuros", &TWexoTitulo::ValorMoraJuros);
        money("ValorIOF", &TWexoTitulo::ValorIOF);
        // Last, so that the payload's amount is checked against the title's value.
        r.Take("PixCopiaECola", [&](const json& x, const std::string& p) {
            t->PixCopiaECola = Text(x, p);
            PixPayloadOf(*t);
        });
    });
}

// Builds the document as the parser reads it and stops at the first key its object already
// holds: a key given twice would silently take its last value, so the file is ambiguous. One
// look-up per key in the object being built keeps reading linear in the size of the file.
class UniqueKeyDocument : public json::json_sax_t {
  public:
    // forget_titles: each element of the top-level "Titulos" array is dropped once read (and
    // counted), so that the text is checked whole without holding every title.
    explicit UniqueKeyDocument(json& root, bool forget_titles = false)
        : root_(root), forget_titles_(forget_titles) {}

    // The parser's error number for a number beyond what a double holds.
    static constexpr int kNumberOverflow = 406;

    // Whether the text is no JSON; then how many bytes the parser had read, and whether it
    // stopped at a number beyond what a double holds (1e400).
    bool Failed() const { return failed_; }
    std::size_t ErrorPosition() const { return error_position_; }
    bool NumberTooLarge() const { return number_too_large_; }
    // The place of the first key given twice ("Titulos[3].Sacado.NomeSacado"); empty if none.
    const std::string& Duplicate() const { return duplicate_; }

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool value) override { return Scalar(value); }
    bool number_integer(json::number_integer_t value) override { return Scalar(value); }
    bool number_unsigned(json::number_unsigned_t value) override { return Scalar(value); }
    bool number_float(json::number_float_t value, const json::string_t&) override {
        return Scalar(value);
    }
    bool string(json::string_t& value) override { return Scalar(std::move(value)); }
    bool binary(json::binary_t& value) override { return Scalar(json::binary(std::move(value))); }

    bool start_object(std::size_t) override {
        open_.push_back({Put(json::value_t::object), nullptr});
        return true;
    }
    bool key(json::string_t& name) override {
        auto& members = open_.back().value->get_ref<json::object_t&>();
        const auto [member, added] = members.try_emplace(name);
        if (!added) {
            duplicate_ = PlaceOf(name);
            return false;
        }
        open_.back().last_key = &member->first;
        next_member_ = &member->second;
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        ForgetFinishedTitle();
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back({Put(json::value_t::array), nullptr});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        ForgetFinishedTitle();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) override {
        error_position_ = position;
        number_too_large_ = e.id == kNumberOverflow;
        failed_ = true;
        return false;
    }

  private:
    // An object or array being filled, and the key of its latest member.
    struct Open {
        json* value;
        const std::string* last_key;
    };

    bool Scalar(json&& value) {
        Put(std::move(value));
        ForgetFinishedTitle();
        return true;
    }

    // Whether the second open value is the top-level "Titulos" array (the parser is reading a
    // title when more are open).
    bool ReadingTitles() const {
        return open_.size() >= 2 && open_[0].value == &root_ && root_.is_object() &&
               open_[0].last_key != nullptr && *open_[0].last_key == "Titulos" &&
               open_[1].value->is_array();
    }

    void ForgetFinishedTitle() {
        if (!forget_titles_ || open_.size() != 2 || !ReadingTitles()) return;
        open_[1].value->get_ref<json::array_t&>().clear();
        ++forgotten_titles_;
    }

    // Stores value where the parser is: the root, the end of the open array or the member whose
    // key came last. Pointers stay valid: a container grows only while it is the innermost one.
    json* Put(json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& container = *open_.back().value;
        if (container.is_array()) {
            auto& items = container.get_ref<json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *next_member_ = std::move(value);
        return next_member_;
    }

    // The path to key in the innermost object, as the input's other messages name places.
    std::string PlaceOf(const std::string& key) const {
        std::string place;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const json& container = *open_[i].value;
            if (container.is_array()) {
                const std::size_t before =
                    i == 1 && forget_titles_ && ReadingTitles() ? forgotten_titles_ : 0;
                place += "[" + std::to_string(before + container.size() - 1) + "]";
            } else {
                place += (place.empty() ? "" : ".") + *open_[i].last_key;
            }
        }
        return place + (place.empty() ? "" : ".") + key;
    }

    json& root_;
    bool forget_titles_;
    std::size_t forgotten_titles_ = 0;
    std::vector<Open> open_;
    json* next_member_ = nullptr;
    bool failed_ = false;
    std::size_t error_position_ = 0;
    bool number_too_large_ = false;
    std::string duplicate_;
};

// Characters a number or a bare word is written with.
bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '+' || c == '-' || c == '.';
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes [first, last] of what the parser read last, as the person wrote it: a whole string
// back to its opening quote, a whole number or bare word, or else the one character at last.
std::pair<std::size_t, std::size_t> TokenAround(const std::string& text, std::size_t last) {
    if (text[last] == '"') {
        // A quote the parser stops on closes a string; its opening quote is the nearest one
        // before it that no backslash escapes.
        for (std::size_t i = last; i-- > 0;) {
            if (text[i] != '"') continue;
            std::size_t slashes = 0;
            while (slashes < i && text[i - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0) return {i, last};
        }
        return {last, last};
    }
    std::size_t first = last;
    std::size_t end = last;
    if (IsWordByte(text[last])) {
        while (first > 0 && IsWordByte(text[first - 1]))
            --first;
        while (end + 1 < text.size() && IsWordByte(text[end + 1]))
            ++end;
    } else {
        while (end + 1 < text.size() && IsContinuationByte(text[end + 1]))
            ++end;
    }
    return {first, end};
}

// Line and column (from 1, in characters) of the character that starts at byte at.
std::pair<std::size_t, std::size_t> LineAndColumn(const std::string& text, std::size_t at) {
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i <= at && i < text.size(); ++i) {
        if (text[i] == '\n' && i < at) {
            ++line;
            column = 0;
        } else if (!IsContinuationByte(text[i])) {
            ++column;
        }
    }
    return {line, std::max<std::size_t>(column, 1)};
}

// Where the parser stopped, as a person counts it, and what it met there in plain words. A
// text that ends too early is placed at its last written character.
std::string JsonErrorText(const std::string& path, const std::string& text,
                          const UniqueKeyDocument& reader) {
    // The parser counts the bytes it read, the end of the text as one more.
    const std::size_t read = reader.ErrorPosition();
    if (read == 0 || read > text.size()) {
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        const auto [line, column] = LineAndColumn(text, last == std::string::npos ? 0 : last);
        return cli_text::InvalidJson(path, line, column, cli_text::kJsonEndsEarly);
    }
    const auto [first, last] = TokenAround(text, read - 1);
    std::string token = text.substr(first, last - first + 1);
    if (CharCount(token) > 40) token = Copy(token, 1, 40) + "…";
    const auto [line, column] = LineAndColumn(text, first);
    return cli_text::InvalidJson(path, line, column,
                                 reader.NumberTooLarge() ? cli_text::JsonNumberTooLarge(token)
                                                         : cli_text::JsonUnexpected(token));
}

}  // namespace

namespace {

std::string ReadInputText(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(NativePath(path), ec)) {
        throw InputError(cli_text::IsAFolder(EscapeControls(path)));
    }
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw InputError(cli_text::Unreadable(EscapeControls(path)));
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) text.resize(static_cast<std::size_t>(size));
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw InputError(cli_text::Unreadable(EscapeControls(path)));
    }
    return text;
}

json ParseInputText(const std::string& path, const std::string& text, bool forget_titles) {
    json doc;
    UniqueKeyDocument reader(doc, forget_titles);
    json::sax_parse(text, &reader);
    if (reader.Failed()) throw InputError(JsonErrorText(EscapeControls(path), text, reader));
    if (!reader.Duplicate().empty()) {
        throw InputError(cli_text::KeyGivenTwice(EscapeControls(path), reader.Duplicate()));
    }
    // The document as a whole is the place of a top level that is no object.
    if (!doc.is_object()) {
        throw InputError(cli_text::AtPlace(EscapeControls(path), cli_text::kExpectedObject));
    }
    return doc;
}

}  // namespace

nlohmann::json ReadInputFile(const std::string& path) {
    return ParseInputText(path, ReadInputText(path), false);
}

StreamedInput::StreamedInput(const std::string& path)
    : text_(ReadInputText(path)),
      settings_(ParseInputText(path, text_, true)),
      titles_(TopLevelArrayElements(text_, "Titulos")) {}

void StreamedInput::LoadSettings(TWexoBoleto& engine) const {
    LoadInput(settings_, engine);
}

bool StreamedInput::AddNextTitle(TWexoBoleto& engine) {
    if (next_ == titles_.size()) return false;
    const JsonSpan span = titles_[next_];
    const std::string place = "Titulos[" + std::to_string(next_++) + "]";
    LoadTitulo(json::parse(text_.begin() + static_cast<std::ptrdiff_t>(span.begin),
                           text_.begin() + static_cast<std::ptrdiff_t>(span.end)),
               place, engine);
    return true;
}

void LoadInput(const json& doc, TWexoBoleto& engine) {
    ReadObject(doc, "", [&](ObjectReader& r) {
        r.Take("TipoCobranca", [&](const json& x, const std::string& p) {
            TWexoTipoCobranca tipo{};
            if (!ParseTipoCobranca(Text(x, p), tipo)) {
                std::vector<std::string> banks;
                for (int kind = 0; kind <= static_cast<int>(TWexoTipoCobranca::cobHSBC); ++kind)
                    banks.push_back(TipoCobrancaName(static_cast<TWexoTipoCobranca>(kind)));
                Fail(p, cli_text::UnknownBank(EscapeControls(Text(x, p)), banks));
            }
            engine.Banco.SetTipoCobranca(tipo);
        });
        r.Take("LayoutRemessa", [&](const json& x, const std::string& p) {
            engine.LayoutRemessa = Enumeration<TWexoLayoutRemessa>(
                x, p, {{"c400", TWexoLayoutRemessa::c400}, {"c240", TWexoLayoutRemessa::c240}});
        });
        r.Take("ImprimirMensagemPadrao", [&](const json& x, const std::string& p) {
            engine.ImprimirMensagemPadrao = Boolean(x, p);
        });
        r.Take("ComprovanteEntrega", [&](const json& x, const std::string& p) {
            engine.ComprovanteEntrega = Boolean(x, p);
        });
        r.Take("DirArqRemessa",
               [&](const json& x, const std::string& p) { engine.SetDirArqRemessa(Text(x, p)); });
        r.Take("NomeArqRemessa",
               [&](const json& x, const std::string& p) { engine.SetNomeArqRemessa(Text(x, p)); });
        r.Take("Cedente",
               [&](const json& x, const std::string& p) { LoadCedente(x, p, engine.Cedente); });
        r.Take("Titulos", [&](const json& x, const std::string& p) {
            if (!x.is_array()) Fail(p, cli_text::kExpectedTitles);
            for (std::size_t i = 0; i < x.size(); ++i) {
                LoadTitulo(x[i], p + "[" + std::to_string(i) + "]", engine);
            }
        });
    });
}

}  // namespace wexo
