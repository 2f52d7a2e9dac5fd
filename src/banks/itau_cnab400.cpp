// Itaú CNAB 400: header, per title a common record ("1") or, for the carteiras that Itaú
// registers with the payment place, a "61" record followed by a "62" message record when the
// title has messages; trailer. Every record is upper-cased (a-z only).
//
// Because a title takes one or two records, numbering from the title's position would repeat
// and skip numbers in a mixed file: records are numbered by a counter that the header sets to 1.
#include <array>
#include <string_view>

#include "banks/cnab400_fields.hpp"
#include "banks/itau.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Membership here changes the record type and, when the title has messages, the number of records
// too. RemittanceDetail400 and DetailRecordCount both ask through UsesCarteiraForm, so a carteira
// added here reaches both.
constexpr std::array<std::string_view, 6> kCarteiraFormWallets = {"102", "103", "107",
                                                                  "172", "173", "196"};

// Blanks around the carteira are ignored for the comparison only; the record itself is given the
// carteira as stored.
bool UsesCarteiraForm(const TWexoTitulo& title) {
    const std::string carteira = Trim(title.Carteira());
    for (const std::string_view c : kCarteiraFormWallets) {
        if (carteira == c) return true;
    }
    return false;
}

// A "61" title's messages go in a "62" record after it.
bool HasMessageRecord(const TWexoTitulo& title) {
    // Looks at the number of lines, not their text: a list with a single empty line still produces
    // a "62" record.
    return !title.Mensagem.empty();
}

// Occurrence code of the common form per occurrence kind; kinds not listed register the title
// ("01").
constexpr std::array<OccurrenceCode, 16> kOccurrenceCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {7, "06"},
    {8, "09"},
    {9, "18"},
    {17, "08"},
    {24, "07"},
    {25, "10"},
    {26, "11"},
    {27, "34"},
    {28, "35"},
    {29, "37"},
    {30, "38"},
    {31, "47"},
    {32, "31"},
}};

// The codes are string literals, so DocumentKind can return the pointer without the caller having
// to copy the text.
struct KindCode {
    std::string_view especie;
    const char* code;
};
// These codes are Itaú's own and cannot be shared with other banks: "DS" is "08" here, whereas the
// HSBC table sends "10" for it and gives "08" to "SD".
constexpr std::array<KindCode, 14> kDocumentKinds = {{{"DM", "01"},
                                                      {"NP", "02"},
                                                      {"NS", "03"},
                                                      {"ME", "04"},
                                                      {"RC", "05"},
                                                      {"CT", "06"},
                                                      {"CS", "07"},
                                                      {"DS", "08"},
                                                      {"LC", "09"},
                                                      {"ND", "13"},
                                                      {"DD", "15"},
                                                      {"EC", "16"},
                                                      {"PS", "17"},
                                                      {"DV", "99"}}};

// The comparison is case-sensitive and happens before the finished record is upper-cased, so "dm"
// finds no entry and gives "00", as does an empty or unlisted kind.
const char* DocumentKind(const TWexoTitulo& title) {
    const std::string especie = Trim(title.EspecieDoc);
    for (const KindCode& k : kDocumentKinds) {
        if (especie == k.especie) return k.code;
    }
    return "00";
}

// Anything other than acSim counts as not accepted.
const char* Acceptance(const TWexoTitulo& title) {
    return title.Aceite == TWexoAceite::acSim ? "A" : "N";
}

// The separating blanks stay when a part is empty: a street alone ends in two blanks. Both record
// types give the result 40 positions.
std::string PayerAddress(const TWexoSacado& s) {
    return s.Logradouro + " " + s.Numero + " " + s.Complemento;
}

// A date the bank reads only together with its amount: zeros without the amount or the date.
std::string DateWithAmount(Date date, Money amount) {
    // An amount below zero is treated like a missing one. The result is six digits in either case,
    // as wide as the date fields of this layout.
    if (amount <= Money() || date.IsNull()) return "000000";
    return date.Format("ddmmyy");
}

// The file carries days after the due date, not a date: due on 10 May with protest on 15 May gives
// "05". A protest date on or before the due date gives "00", which also keeps a negative count out
// of the field.
std::string ProtestDays(const TWexoTitulo& t) {
    if (t.DataProtesto <= t.Vencimento) return "00";
    return PadLeftTo(std::to_string(DaysBetween(t.Vencimento, t.DataProtesto)), 2, '0');
}

// Lets the message record ask for its five lines whatever the title holds: with two lines, indexes
// 2 to 4 give empty texts and their fields stay blank.
std::string MessageLine(const TWexoTitulo& title, std::size_t index) {
    return index < title.Mensagem.size() ? title.Mensagem[index] : std::string();
}

}  // namespace

// Has to be called before the details and the trailer of a file, because it restarts the numbering
// they continue.
std::string TWexoBancoItau::RemittanceHeader400(std::int32_t) {
    const TWexoCedente& c = Cedente();
    // The header writes this 1 itself, without NextRecord400, so the first detail gets 2. Without
    // the reset, a second file made with the same bank object would go on from the last number of
    // the first.
    last_record400_ = 1;
    FixedRecord r("Itau CNAB 400 header", 400);
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 30, AccountDigits(c.Agencia()))
        .Lit(31, 32, "00")
        .Num(33, 37, AccountDigits(c.Conta()))
        .Num(38, 38, CheckDigitAsStored(c.ContaDigito))
        .Spaces(39, 46)
        .Alpha(47, 76, c.Nome)
        .Num(77, 79, Numero)
        .Alpha(80, 94, "BANCO ITAU SA")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Spaces(101, 394)
        .Num(395, 400, last_record400_);
    return UpperAscii(r.Finish());
}

// Returns one record, or two joined by a line break. Each call advances the counter, so calling it
// twice for one title uses up numbers and leaves a gap in the file.
std::string TWexoBancoItau::RemittanceDetail400(TWexoTitulo& title) {
    if (!UsesCarteiraForm(title)) return UpperAscii(CommonRecord400(title));
    // The "61" record is finished in its own statement because each record takes its number while
    // it is being built. With both calls in a single expression their order would be open, and the
    // "62" record could get the lower number.
    std::string text = CarteiraRecord400(title);
    if (HasMessageRecord(title)) text += "\r\n" + MessageRecord400(title);
    return UpperAscii(text);
}

// Has to agree with what the detail methods write without building the records, since building
// them would advance the counter. The condition for two records is therefore the same pair of
// tests that RemittanceDetail400 makes.
std::int32_t TWexoBancoItau::DetailRecordCount(TWexoLayoutRemessa layout,
                                               const TWexoTitulo& title) const {
    // Segments P and Q are written for each title, whatever its carteira or messages.
    if (layout == TWexoLayoutRemessa::c240) return 2;
    return UsesCarteiraForm(title) && HasMessageRecord(title) ? 2 : 1;
}

// Returns the record in its original case; RemittanceDetail400 does the upper-casing. Taking the
// sequence number is its last field but a lasting effect, so it should be called only for a record
// that goes into the file.
std::string TWexoBancoItau::CommonRecord400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Itau CNAB 400 detalhe", 400);
    // Here the discount is cut to zero when negative, to match the zeros DateWithAmount then gives
    // for its date, while the interest, IOF and abatimento are passed on as the title holds them.
    r.Lit(1, 1, "1")
        .Lit(2, 3, PersonKind400(c.TipoInscricao))
        .Num(4, 17, DigitsOnly(c.CNPJCPF()))
        .Num(18, 21, AccountDigits(c.Agencia()))
        .Lit(22, 23, "00")
        .Num(24, 28, AccountDigits(c.Conta()))
        .Alpha(29, 29, c.ContaDigito)
        .Spaces(30, 33)
        .Lit(34, 37, "0000")
        .Alpha(38, 62, t.SeuNumero)
        .Num(63, 70, DigitsOnly(t.NossoNumero()))
        .Lit(71, 83, "0000000000000")
        .AsStored(84, 86, t.Carteira(), Picture::Alphanumeric)
        .Spaces(87, 107)
        .Lit(108, 108, "I")
        .Lit(109, 110, CodeForKind(kOccurrenceCodes, t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Num(140, 142, Numero)
        .Lit(143, 147, "00000")
        .Lit(148, 149, DocumentKind(t))
        .Lit(150, 150, Acceptance(t))
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Fitted(157, 158, NumericInstruction(t.Instrucao1))
        .Fitted(159, 160, NumericInstruction(t.Instrucao2))
        .Cents(161, 173, t.ValorMoraJuros, "ValorMoraJuros")
        .Num(174, 179, DateWithAmount(t.DataDesconto, t.ValorDesconto))
        .Cents(180, 192, t.ValorDesconto > Money() ? t.ValorDesconto : Money(), "ValorDesconto")
        .Cents(193, 205, t.ValorIOF, "ValorIOF")
        .Cents(206, 218, t.ValorAbatimento, "ValorAbatimento")
        .Lit(219, 220, PersonKind400(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 264, s.NomeSacado)
        .Spaces(265, 274)
        .Alpha(275, 314, PayerAddress(s))
        .Alpha(315, 326, s.Bairro)
        .Num(327, 334, CepDigits(s.CEP))
        .Alpha(335, 349, s.Cidade)
        .Alpha(350, 351, s.UF)
        .Spaces(352, 381)
        .Spaces(382, 385)
        .Num(386, 391, DateWithAmount(t.DataMoraJuros, t.ValorMoraJuros))
        .Num(392, 393, ProtestDays(t))
        .Spaces(394, 394)
        .Num(395, 400, NextRecord400());
    return r.Finish();
}

// Used for the carteiras in kCarteiraFormWallets. Unlike the common record it takes no discount,
// interest, instruction or protest data from the title, and it gives SeuNumero 10 positions
// instead of 25.
std::string TWexoBancoItau::CarteiraRecord400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Itau CNAB 400 registro da carteira", 400);
    // The DAC at 26 is the last character of the printed nosso número: "109/12345678-0" gives "0".
    // A change to the end of FormatNossoNumero would therefore change this field too.
    r.Lit(1, 2, "61")
        .Num(3, 6, AccountDigits(c.Agencia()))
        .Lit(7, 8, "00")
        .Num(9, 13, AccountDigits(c.Conta()))
        .Alpha(14, 14, c.ContaDigito)
        .AsStored(15, 17, t.Carteira(), Picture::Alphanumeric)
        .Num(18, 25, DigitsOnly(t.NossoNumero()))
        .Alpha(26, 26, LastChars(FormatNossoNumero(t), 1))
        .Lit(27, 27, "0")
        .Alpha(28, 31, "R$")
        .Cents(32, 44, t.ValorDocumento, "ValorDocumento")
        .Alpha(45, 54, t.SeuNumero)
        .Num(55, 60, t.Vencimento.Format("ddmmyy"))
        .Lit(61, 62, DocumentKind(t))
        .Lit(63, 63, Acceptance(t))
        .Num(64, 69, t.DataDocumento.Format("ddmmyy"))
        .Lit(70, 71, PersonKind400(s.Pessoa))
        .Num(72, 86, DigitsOnly(s.CNPJCPF))
        .Alpha(87, 116, s.NomeSacado)
        .Spaces(117, 125)
        .Alpha(126, 165, PayerAddress(s))
        .Alpha(166, 177, s.Bairro)
        .Num(178, 185, CepDigits(s.CEP))
        .Alpha(186, 200, s.Cidade)
        .Alpha(201, 202, s.UF)
        .Spaces(203, 232)
        .Spaces(233, 236)
        .Alpha(237, 291, t.LocalPagamento)
        .Spaces(292, 346)
        .Lit(347, 348, "01")
        .Lit(349, 363, "000000000000000")
        .Spaces(364, 394)
        .Num(395, 400, NextRecord400());
    return r.Finish();
}

// Called only after the title's "61" record, whose number it follows. It names neither the title
// nor the carteira, so its place directly behind that record is what ties the messages to the
// title.
std::string TWexoBancoItau::MessageRecord400(const TWexoTitulo& t) {
    // Lines past the fifth have no place in the record.
    FixedRecord r("Itau CNAB 400 registro de mensagem", 400);
    // The five message fields are 69 positions wide each, from 3-71 to 279-347.
    r.Lit(1, 1, "6")
        .Lit(2, 2, "2")
        .Alpha(3, 71, MessageLine(t, 0))
        .Alpha(72, 140, MessageLine(t, 1))
        .Alpha(141, 209, MessageLine(t, 2))
        .Alpha(210, 278, MessageLine(t, 3))
        .Alpha(279, 347, MessageLine(t, 4))
        .Spaces(348, 394)
        .Num(395, 400, NextRecord400());
    return r.Finish();
}

// Takes its number from the counter and needs nothing from the lines. A file with one common title
// and one "61" title with messages runs 1 (header), 2, 3 and 4 (the "62" record), and the trailer
// gets 5. It must come last, after the final detail.
std::string TWexoBancoItau::RemittanceTrailer400(TRemittanceLines&) {
    FixedRecord r("Itau CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, NextRecord400());
    return UpperAscii(r.Finish());
}

}  // namespace wexo
