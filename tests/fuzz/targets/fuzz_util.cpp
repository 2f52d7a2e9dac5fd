// Text helpers, the Windows-1252 codec, money and date parsing, the check-digit calculator and
// the CPF/CNPJ validator over arbitrary bytes: nothing may crash, hang or read out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "util/calc_digito.hpp"
#include "util/cp1252.hpp"
#include "util/date.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/money.hpp"
#include "util/text.hpp"
#include "util/validador.hpp"

namespace {

// Aborts instead of using assert, so a failed condition still ends the run when NDEBUG is defined.
void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wexo;
    FuzzedDataProvider in(data, size);
    // Both numbers can be negative or larger than the text, so the helpers below also meet widths
    // such as -5 and starts past the end.
    const int width = in.ConsumeIntegralInRange<int>(-5, 300);
    const int start = in.ConsumeIntegralInRange<int>(-5, 300);
    const std::string text = in.ConsumeRandomLengthString(512);
    const std::string other = in.ConsumeRemainingBytesAsString();

    const std::string left = PadLeftTo(text, width, '0');
    const std::string right = PadRightTo(text, width, ' ');
    // A negative width counts as zero: -5 must give an empty string. The count is in characters,
    // so text longer than the width must be cut as well as padded.
    const size_t expected_width = static_cast<size_t>(width < 0 ? 0 : width);
    Check(CharCount(left) == expected_width);
    Check(CharCount(right) == expected_width);
    Copy(text, start, width);
    CopyFrom(text, start);
    LastChars(text, width);
    InsertAt(text, other, start);
    ZeroPadText(text, width);
    ZeroPadInt(width, static_cast<int64_t>(std::hash<std::string>{}(text)));
    RemoveAll(text, {other, "a", "", other.substr(0, 2)});
    StripTrailingDelims(text);
    ToIntOrZero(text);
    UpperAscii(text);
    FlattenLineBreaks(text);
    const std::string bytes = Utf8ToCp1252(text);
    // Each Windows-1252 character is one byte and takes at least one in UTF-8, so the result
    // cannot grow.
    Check(bytes.size() <= text.size());
    Check(Utf8ToCp1252(Cp1252ToUtf8(other)) == other);

    Money::ParseDecimal(text);
    if (auto m = Money::ParseBrazilian(text)) {
        m->Format();
        m->FormatCurrency();
        m->Cents();
    }
    if (auto d = Date::ParseIso(text)) d->Format("dd/mm/yyyy");
    if (auto d = Date::ParseBrazilian(text, 2026)) d->AddMonths(width);
    DateTime::ParseIso(text);

    TWexoCalcDigito calc;
    // The remainder keeps the sign of its left side, so weights run from -5 to 12. The formula
    // needs std::abs to stay within 0 to 2.
    calc.FirstWeight = width % 13;
    calc.LastWeight = start % 13;
    calc.CurrentWeight = width % 7;
    calc.Formula = static_cast<TWexoCalcFormula>(std::abs(start) % 3);
    calc.Document = text;
    calc.Calculate();

    for (auto kind : {TWexoValTipoDocto::docCPF, TWexoValTipoDocto::docCNPJ}) {
        TWexoValidador v;
        v.TipoDocto = kind;
        v.AjustarTamanho = width % 2 == 0;
        v.RaiseExcept = start % 2 == 0;
        v.SetDocumento(text);
        // Only this call may throw an Error. An exception from the other calls would leave the
        // function and end the run.
        try {
            v.Validate();
        } catch (const Error&) {
        }
        v.FormatDocument();
    }

    // The two fields cover positions 1 to 10 and 11 to 30 without a gap.
    FixedRecord r("fuzz", 30);
    r.Num(1, 10, text).Alpha(11, 30, other);
    Check(CharCount(r.Finish()) == 30);
    return 0;
}
