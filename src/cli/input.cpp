#include "cli/input.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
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
    std::vector<std::string> known_;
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

}  // namespace

nlohmann::json ReadInputFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A key given twice would silently take its last value: the file is ambiguous, so it is
    // refused. One set of keys per object being read, innermost last.
    std::vector<std::set<std::string>> keys_seen;
    std::string duplicate;
    const json::parser_callback_t refuse_duplicates = [&](int, json::parse_event_t event,
                                                          json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keys_seen.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys_seen.pop_back();
        } else if (event == json::parse_event_t::key && duplicate.empty() &&
                   !keys_seen.back().insert(parsed.get<std::string>()).second) {
            duplicate = parsed.get<std::string>();
        }
        return true;
    };
    json doc;
    try {
        doc = json::parse(buffer.str(), refuse_duplicates);
    } catch (const json::exception& e) {
        // Besides syntax errors: a number beyond what a double holds (1e400).
        throw InputError(path + ": invalid JSON: " + e.what());
    }
    if (!duplicate.empty()) throw InputError(path + ": key \"" + duplicate + "\" given twice");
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
