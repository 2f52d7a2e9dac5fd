// Every bank and every operation over random beneficiaries and titles. The output invariants
// must hold whatever the input: a barcode of 44 digits and a typeable line of 54 characters,
// or a wexo::Error; records of exactly their layout's length without line breaks inside, or a
// wexo::Error. Any other exception aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace {

using namespace wexo;

// Aborts instead of throwing, so that no catch of Error around a check can swallow a broken
// invariant.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Up to 40 arbitrary bytes, which may include CR, LF, NUL and broken UTF-8.
std::string Text(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(40);
}

// Of the four draws, 0 gives the default date and 1 a very wide range, negative serials included;
// 2 and 3 share the narrow range, so that one comes up about half the time.
Date RandomDate(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return Date();
        case 1:
            return Date::FromSerial(in.ConsumeIntegralInRange<int32_t>(-800000, 2900000));
        default:
            return Date::FromSerial(in.ConsumeIntegralInRange<int32_t>(35000, 60000));
    }
}

Money RandomMoney(FuzzedDataProvider& in) {
    // Dividing by 4 keeps the raw amount, negative ones included, within a quarter of the int64_t
    // range, so a sum of three still fits.
    if (in.ConsumeBool()) return Money::FromRaw(in.ConsumeIntegral<int64_t>() / 4);
    return Money::FromCents(in.ConsumeIntegralInRange<int64_t>(0, 10'000'000));
}

// The order of the draws decides which input bytes reach which field; moving a line gives saved
// inputs another meaning.
void FillTitle(FuzzedDataProvider& in, TWexoTitulo& t) {
    // A setter that refuses its value leaves the field as it was and the filling goes on. Only
    // Error is caught.
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const Error&) {
        }
    };
    t.Instrucao1 = Text(in);
    t.Instrucao2 = Text(in);
    t.OcorrenciaOriginal.Kind = in.ConsumeIntegral<uint8_t>();
    guarded([&] { t.SetTotalParcelas(in.ConsumeIntegralInRange<int32_t>(-5, 200)); });
    guarded([&] { t.SetParcela(in.ConsumeIntegralInRange<int32_t>(-5, 200)); });
    t.PercentualMulta = in.ConsumeFloatingPointInRange<double>(-100, 1000);
    t.SeuNumero = Text(in);
    t.Vencimento = RandomDate(in);
    t.DataDocumento = RandomDate(in);
    t.NumeroDocumento = Text(in);
    t.EspecieDoc = Text(in);
    t.Aceite = in.ConsumeBool() ? TWexoAceite::acSim : TWexoAceite::acNao;
    guarded([&] { t.SetNossoNumero(Text(in)); });
    // Not guarded, unlike the number above: an Error from this setter would leave the target and
    // count as a crash.
    t.SetCarteira(Text(in));
    t.ValorDocumento = RandomMoney(in);
    const int lines = in.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < lines; ++i)
        t.Mensagem.push_back(Text(in));
    TWexoSacado& s = t.Sacado;
    s.Pessoa = static_cast<TWexoPessoa>(in.ConsumeIntegralInRange<int>(0, 2));
    for (std::string* field : {&s.NomeSacado, &s.CNPJCPF, &s.Avalista, &s.Logradouro, &s.Numero,
                               &s.Complemento, &s.Bairro, &s.Cidade, &s.UF, &s.CEP}) {
        *field = Text(in);
    }
    t.DataAbatimento = RandomDate(in);
    t.DataDesconto = RandomDate(in);
    t.DataMoraJuros = RandomDate(in);
    t.DataProtesto = RandomDate(in);
    t.ValorAbatimento = RandomMoney(in);
    t.ValorDesconto = RandomMoney(in);
    t.ValorMoraJuros = RandomMoney(in);
    t.ValorIOF = RandomMoney(in);
}

// The caller must have selected the bank already, because the agency and account setters use its
// widths.
void FillCedente(FuzzedDataProvider& in, TWexoCedente& c) {
    for (std::string* field :
         {&c.CodigoTransmissao, &c.Logradouro, &c.Bairro, &c.NumeroRes, &c.CEP, &c.Cidade,
          &c.CodigoCedente, &c.Complemento, &c.Nome, &c.AgenciaDigito, &c.ContaDigito,
          &c.Modalidade, &c.Convenio, &c.UF}) {
        *field = Text(in);
    }
    c.SetAgencia(Text(in));
    c.SetConta(Text(in));
    c.ResponEmissao = static_cast<TWexoResponEmissao>(in.ConsumeIntegralInRange<int>(0, 3));
    c.TipoInscricao = static_cast<TWexoPessoa>(in.ConsumeIntegralInRange<int>(0, 2));
    try {
        c.SetCNPJCPF(Text(in));
    } catch (const Error&) {
    }
}

// Each physical record of text must have width characters and no CR or LF of its own.
void CheckRecords(const std::string& text, size_t width) {
    // Text without any record passes.
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        // When no CR LF follows, end is npos and substr takes the rest. Two records of 400 make
        // 802 characters if they are plain ASCII: the first ends at 400 and the second starts at
        // 402.
        const std::string record = text.substr(start, end == std::string::npos ? end : end - start);
        // Counts characters, not bytes, so accented text can be longer in bytes. A CR LF at the
        // very end also fails here, as it leaves an empty last record.
        Check(CharCount(record) == width);
        Check(record.find_first_of("\r\n") == std::string::npos);
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

// A refusal by Error is a valid outcome. Each operation gets its own call, so that one refusal
// does not skip the next operation.
template <typename F>
void Attempt(F&& f) {
    try {
        f();
    } catch (const Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    TWexoBoleto engine;
    // A fixed time makes a saved input give the same result on any day.
    const FixedClock clock(DateTime(Date::FromYmd(2026, 12, 15), 3600));
    engine.SetClock(clock);
    // Comes before the filling, since the setters normalise by the selected bank.
    engine.Banco.SetTipoCobranca(
        static_cast<TWexoTipoCobranca>(in.ConsumeIntegralInRange<int>(0, 12)));
    FillCedente(in, engine.Cedente);
    const int titles = in.ConsumeIntegralInRange<int>(1, 3);
    for (int i = 0; i < titles; ++i)
        FillTitle(in, engine.AddTitle());

    TWexoBanco& bank = engine.Banco;
    TWexoBancoClass& rules = bank.BankRules();
    for (const auto& title : engine.ListadeBoletos) {
        Attempt([&] { rules.NossoNumeroCheckDigit(*title); });
        Attempt([&] { rules.FormatNossoNumero(*title); });
        Attempt([&] { rules.FormatBeneficiaryCode(*title); });
        Attempt([&] {
            const std::string barcode = rules.BuildBarcode(*title);
            // An empty barcode is accepted only while the bank number is 0; from any other bank it
            // fails the check below.
            if (bank.Numero() == 0 && barcode.empty()) return;
            Check(barcode.size() == 44 && IsAllDigits(barcode));
            Check(rules.BuildTypeableLine(barcode).size() == 54);
        });
    }
    // Outside Attempt on purpose of the check: arbitrary text of up to 60 bytes must not raise
    // even an Error here.
    rules.BuildTypeableLine(in.ConsumeRandomLengthString(60));
    for (const size_t width : {size_t{400}, size_t{240}}) {
        // The lines belong to one width. An Error in any record drops the rest of that file, and
        // the next width starts afresh.
        Attempt([&] {
            TRemittanceLines lines;
            lines.push_back(width == 400 ? bank.RemittanceHeader400(1)
                                         : bank.RemittanceHeader240(1));
            for (const auto& title : engine.ListadeBoletos) {
                lines.push_back(width == 400 ? bank.RemittanceDetail400(*title)
                                             : bank.RemittanceDetail240(*title));
            }
            // Built last, because the trailer is given the header and details collected so far.
            lines.push_back(width == 400 ? bank.RemittanceTrailer400(lines)
                                         : bank.RemittanceTrailer240(lines));
            // An entry can hold several records joined by CR LF, which is why it is split before
            // its width is checked.
            for (const auto& entry : lines)
                CheckRecords(entry, width);
        });
    }
    return 0;
}
