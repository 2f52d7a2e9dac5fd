/*
 * Turns a typed line or a barcode into its fields: bank, currency, due date, value and free field.
 * Both inputs are first brought to the 44-digit barcode, from which everything else is read,
 * including a newly formatted typeable line. Text of the wrong form raises an error, while wrong
 * check digits are collected as problems and decoding goes on. The due-date factor repeats, so a
 * reference date chooses among its possible dates.
 */
#include "engine/boleto_decoder.hpp"

#include <cstdlib>

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

const Date kFactorBase = Date::FromYmd(1997, 10, 7);
const Date kFactorRestart = Date::FromYmd(2025, 2, 22);
// Factors 1000 to 9999 make 9000 days before the count repeats.
constexpr std::int32_t kFactorCycle = 9000;

int Digit(char c) {
    return c - '0';
}

// The typeable line's field digit: weights 2, 1, 2… from the right, digits of products summed.
int Modulo10(std::string_view digits) {
    // For "25": 5 * 2 = 10 adds 1 + 0, 2 * 1 adds 2, the sum is 3 and the digit is 7. The outer
    // remainder turns 10 into 0 when the sum is a multiple of ten.
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int product = Digit(*it) * weight;
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return (10 - sum % 10) % 10;
}

// The barcode's general digit: weights 2 to 9 from the right; 0, 10 and 11 give 1.
int Modulo11(std::string_view digits) {
    // For "25": 5 * 2 + 2 * 3 = 16, which leaves 5, so the digit is 6.
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += Digit(*it) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    return digit == 0 || digit > 9 ? 1 : digit;
}

void CheckDigit(std::vector<std::string>& problems, const std::string& name, char has, int should) {
    if (Digit(has) != should) {
        problems.push_back(name + ": dígito " + std::string(1, has) + ", deveria ser " +
                           std::to_string(should));
    }
}

// Field digits are computed afresh, so a line typed with a wrong one comes back with the computed
// digit. The general digit is copied from the barcode unchanged.
std::string FormatLine(const std::string& b) {
    const std::string f1 = b.substr(0, 4) + b.substr(19, 5);
    const std::string f2 = b.substr(24, 10);
    const std::string f3 = b.substr(34, 10);
    const auto field = [](const std::string& digits) {
        return digits.substr(0, 5) + "." + digits.substr(5) + std::to_string(Modulo10(digits));
    };
    return field(f1) + " " + field(f2) + " " + field(f3) + " " + b.substr(4, 1) + " " +
           b.substr(5, 14);
}

void ReadFactor(DecodedBoleto& d, Date reference) {
    const std::int32_t factor = ToIntOrZero(d.factor);
    // A zero factor means no due date, so the date fields stay as they were.
    if (factor == 0) return;
    // Later cycles begin at 1000, so a smaller factor can only belong to the first count.
    if (factor < 1000) {
        d.due = kFactorBase.AddDays(factor);
        return;
    }
    // Factor f names restart + (f - 1000) + 9000 k; k = -1 is the first cycle, counted from
    // 1997-10-07.
    const Date first = kFactorRestart.AddDays(factor - 1000 - kFactorCycle);
    const std::int32_t offset = DaysBetween(first, reference);
    // Rounds to the cycle whose date lies nearest the reference. With factor 1000 and reference
    // 2025-06-01, first is 2000-07-03 and the offset 9099, so (9099 + 4500) / 9000 = 1 and the due
    // date is 2025-02-22. Factor 9999 gives offset 100, cycle 0 and 2025-02-21.
    const std::int32_t cycle = offset <= 0 ? 0 : (offset + kFactorCycle / 2) / kFactorCycle;
    d.due = first.AddDays(cycle * kFactorCycle);
    d.cycle_start = kFactorRestart.AddDays((cycle - 1) * kFactorCycle);
    if (cycle == 0) d.cycle_start = kFactorBase.AddDays(1000);
}

}  // namespace

DecodedBoleto DecodeBoleto(std::string_view text, Date reference) {
    std::string digits;
    for (const char c : text) {
        if (c == ' ' || c == '.' || c == '-') continue;
        if (c < '0' || c > '9') {
            throw Error("\"" + EscapeControls(text) +
                        "\" não é uma linha digitável nem um código de barras: só dígitos, "
                        "espaços, pontos e hífens");
        }
        digits.push_back(c);
    }
    // Tested before the length, so that a 48-digit collection slip gets this explanation instead
    // of a digit count.
    if (!digits.empty() && digits[0] == '8') {
        throw Error(
            "Começa com 8: é uma guia de arrecadação (concessionárias e tributos, 48 "
            "dígitos), não um boleto bancário");
    }
    DecodedBoleto d;
    if (digits.size() == 47) {
        const std::string& l = digits;
        // The line holds the free field in pieces of 5, 10 and 10 digits, each followed by a field
        // digit that the barcode lacks, and puts the general digit, factor and value at its end.
        d.barcode = l.substr(0, 4) + l.substr(32, 1) + l.substr(33, 14) + l.substr(4, 5) +
                    l.substr(10, 10) + l.substr(21, 10);
        CheckDigit(d.problems, "campo 1", l[9], Modulo10(l.substr(0, 9)));
        CheckDigit(d.problems, "campo 2", l[20], Modulo10(l.substr(10, 10)));
        CheckDigit(d.problems, "campo 3", l[31], Modulo10(l.substr(21, 10)));
    } else if (digits.size() == 44) {
        d.barcode = digits;
    } else {
        throw Error("Tem " + std::to_string(digits.size()) +
                    " dígitos: uma linha digitável tem 47 e um código de barras 44");
    }
    const std::string& b = d.barcode;
    // The general digit sits at index 4 and is left out of its own sum.
    CheckDigit(d.problems, "dígito geral do código de barras", b[4],
               Modulo11(b.substr(0, 4) + b.substr(5)));
    d.typeable_line = FormatLine(b);
    d.bank = b.substr(0, 3);
    d.currency = b.substr(3, 1);
    d.factor = b.substr(5, 4);
    // Ten digits of cents: "0000012345" is 123,45.
    d.value = Money::FromCents(std::strtoll(b.substr(9, 10).c_str(), nullptr, 10));
    d.free_field = b.substr(19, 25);
    ReadFactor(d, reference);
    return d;
}

}  // namespace wexo
