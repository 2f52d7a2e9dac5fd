#include "cli/input.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/boleto.hpp"
#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {
namespace {

using nlohmann::json;

// A JSON object being read: hands out its keys in the order the caller asks for them and
// refuses keys nobody asked for.
class ObjectReader {
  public:
    // A collecting reader only learns the keys; an applying one reads them.
    ObjectReader(const json& value, std::string place, bool collecting)
        : value_(value), place_(std::move(place)), collecting_(collecting) {
        if (!value.is_object()) Fail("expected an object");
    }

    // Calls read with the value of key when the key is present.
    void Take(const char* key, const std::function<void(const json&, const std::string&)>& read) {
        known_.push_back(key);
        if (collecting_) return;
        const auto it = value_.find(key);
        if (it != value_.end()) read(*it, Child(key));
    }

    void RefuseUnknownKeys() const {
        for (const auto& item : value_.items()) {
            if (std::find(known_.begin(), known_.end(), item.key()) == known_.end()) {
                throw InputError(Child(item.key()) + ": unknown key");
            }
        }
    }

    bool Collecting() const { return collecting_; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw InputError(place_ + ": " + what);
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
    throw InputError(place + ": " + what);
}

std::string Text(const json& v, const std::string& place) {
    if (!v.is_string()) Fail(place, "expected a string");
    return v.get<std::string>();
}

bool Boolean(const json& v, const std::string& place) {
    if (!v.is_boolean()) Fail(place, "expected true or false");
    return v.get<bool>();
}

std::int32_t Integer(const json& v, const std::string& place, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) Fail(place, "expected an integer");
    const auto n = v.get<std::int64_t>();
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        Fail(place, "out of range");
    }
    if (n < min || n > max) Fail(place, "out of range");
    return static_cast<std::int32_t>(n);
}

double Real(const json& v, const std::string& place) {
    if (!v.is_number()) Fail(place, "expected a number");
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
        Fail(place, "expected an amount (number or decimal string)");
    }
    if (!m) Fail(place, "not an amount: " + v.dump());
    return *m;
}

// Records write years with two digits (ddmmyy) and 1899-12-30 is the engine's "no date", so a
// date outside these years would reach the bank as another date or as none.
void RequireDateInRange(Date d, const std::string& place) {
    const int year = d.Year();
    if (year < 1900 || year > 2099) Fail(place, "out of range (1900-01-01 to 2099-12-31)");
}

Date DateValue(const json& v, const std::string& place) {
    if (v.is_null()) return Date();
    if (!v.is_string()) Fail(place, "expected a date \"YYYY-MM-DD\" or null");
    const auto d = Date::ParseIso(v.get<std::string>());
    if (!d) Fail(place, "not a date \"YYYY-MM-DD\": " + v.get<std::string>());
    RequireDateInRange(*d, place);
    return *d;
}

DateTime DateTimeValue(const json& v, const std::string& place) {
    if (v.is_null()) return DateTime();
    if (!v.is_string()) Fail(place, "expected a date-time \"YYYY-MM-DDTHH:MM:SS\" or null");
    const auto d = DateTime::ParseIso(v.get<std::string>());
    if (!d) Fail(place, "not a date-time \"YYYY-MM-DDTHH:MM:SS\": " + v.get<std::string>());
    RequireDateInRange(d->date(), place);
    return *d;
}

template <typename Enum>
Enum Enumeration(const json& v, const std::string& place,
                 const std::vector<std::pair<const char*, Enum>>& names) {
    if (!v.is_string()) Fail(place, "expected a name");
    for (const auto& [name, value] : names) {
        if (v.get<std::string>() == name) return value;
    }
    std::string list;
    for (const auto& [name, value] : names)
        list += std::string(list.empty() ? "" : ", ") + name;
    Fail(place, "unknown value \"" + v.get<std::string>() + "\" (one of " + list + ")");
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
            if (!x.is_array()) Fail(p, "expected an array of strings");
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
    });
}

// Builds the document as the parser reads it and stops at the first key its object already
// holds: a key given twice would silently take its last value, so the file is ambiguous. One
// look-up per key in the object being built keeps reading linear in the size of the file.
class UniqueKeyDocument : public json::json_sax_t {
  public:
    explicit UniqueKeyDocument(json& root) : root_(root) {}

    // The parser's message when the text is no JSON; empty otherwise.
    const std::string& Error() const { return error_; }
    // The place of the first key given twice ("Titulos[3].Sacado.NomeSacado"); empty if none.
    const std::string& Duplicate() const { return duplicate_; }

    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool value) override { return Put(value) != nullptr; }
    bool number_integer(json::number_integer_t value) override { return Put(value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t value) override { return Put(value) != nullptr; }
    bool number_float(json::number_float_t value, const json::string_t&) override {
        return Put(value) != nullptr;
    }
    bool string(json::string_t& value) override { return Put(std::move(value)) != nullptr; }
    bool binary(json::binary_t& value) override {
        return Put(json::binary(std::move(value))) != nullptr;
    }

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
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back({Put(json::value_t::array), nullptr});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) override {
        error_ = e.what();
        return false;
    }

  private:
    // An object or array being filled, and the key of its latest member.
    struct Open {
        json* value;
        const std::string* last_key;
    };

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
                place += "[" + std::to_string(container.size() - 1) + "]";
            } else {
                place += (place.empty() ? "" : ".") + *open_[i].last_key;
            }
        }
        return place + (place.empty() ? "" : ".") + key;
    }

    json& root_;
    std::vector<Open> open_;
    json* next_member_ = nullptr;
    std::string error_;
    std::string duplicate_;
};

}  // namespace

nlohmann::json ReadInputFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot be read");
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) text.resize(static_cast<std::size_t>(size));
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw InputError(path + ": cannot be read");
    }
    json doc;
    UniqueKeyDocument reader(doc);
    json::sax_parse(text, &reader);
    // Besides syntax errors: a number beyond what a double holds (1e400).
    if (!reader.Error().empty()) throw InputError(path + ": invalid JSON: " + reader.Error());
    if (!reader.Duplicate().empty()) {
        throw InputError(path + ": " + reader.Duplicate() + ": key given twice");
    }
    return doc;
}

void LoadInput(const json& doc, TWexoBoleto& engine) {
    ReadObject(doc, "", [&](ObjectReader& r) {
        r.Take("TipoCobranca", [&](const json& x, const std::string& p) {
            TWexoTipoCobranca tipo{};
            if (!ParseTipoCobranca(Text(x, p), tipo)) {
                Fail(p, "unknown bank \"" + Text(x, p) + "\"");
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
            if (!x.is_array()) Fail(p, "expected an array of titles");
            for (std::size_t i = 0; i < x.size(); ++i) {
                LoadTitulo(x[i], p + "[" + std::to_string(i) + "]", engine);
            }
        });
    });
}

}  // namespace wexo
