#include "print/text_fit.hpp"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

#include "print/qt_renderer.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFontMetricsF Metrics(const Font& font) {
    EnsureQtApplication();
    return QFontMetricsF(QtFontFor(font));
}

// Breaks a word wider than width into pieces that fit, the last piece returned unfinished.
QString BreakWord(QString word, const QFontMetricsF& metrics, double width, QStringList& lines) {
    while (word.size() > 1 && metrics.horizontalAdvance(word) > width) {
        qsizetype n = word.size() - 1;
        while (n > 1 && metrics.horizontalAdvance(word.left(n)) > width)
            --n;
        lines << word.left(n);
        word = word.mid(n);
    }
    return word;
}

QStringList Wrap(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            line = BreakWord(word, metrics, width, lines);
        }
        lines << line;
    }
    return lines;
}

std::string Joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The lines of a box at a font size: how many fit its height, at least one.
qsizetype Room(const Rect& box, const Font& font) {
    return std::max<qsizetype>(1, qsizetype(box.height / LineHeight(font)));
}

Font Sized(Font font, int pixel_size) {
    font.pixel_size = pixel_size;
    return font;
}

// The sizes a text may take, from its own down to the readable minimum (its own when smaller).
int Smallest(const TextItem& text) {
    return std::min(text.font.pixel_size, kMinReadablePixels);
}

// A block (TextFit::Block): the largest size down to the readable minimum at which the wrapped
// text fits the box; at the minimum, the lines that fit, the last one cut with "…".
void FitBlock(TextItem& text, const Rect& box) {
    const QString content = ToQString(text.text);
    for (int size = text.font.pixel_size;; --size) {
        const Font font = Sized(text.font, size);
        const QFontMetricsF metrics = Metrics(font);
        QStringList lines = Wrap(content, metrics, box.width);
        const qsizetype room = Room(box, font);
        if (lines.size() > room && size > Smallest(text)) continue;
        if (lines.size() > room) {
            const QString rest = QStringList(lines.mid(room - 1)).join(QLatin1Char(' '));
            lines = lines.mid(0, room - 1);
            lines << metrics.elidedText(rest, Qt::ElideRight, box.width);
        }
        text.font = font;
        text.text = Joined(lines);
        return;
    }
}

// A value (TextFit::Whole): the largest size down to the readable minimum at which it fits the
// box's width on one line.
void FitWhole(TextItem& text, const Item& item) {
    const QString content = ToQString(text.text);
    for (int size = text.font.pixel_size; size >= Smallest(text); --size) {
        const Font font = Sized(text.font, size);
        if (Metrics(font).horizontalAdvance(content) <= item.box.width) {
            text.font = font;
            return;
        }
    }
    throw Error("O valor \"" + text.text + "\" não cabe no boleto (" + item.name + ")");
}

// A memo (TextFit::Lines): the largest size down to the readable minimum at which all its
// wrapped lines fit the box; at the minimum, the lines that fit but one, and a last line that
// counts the lines left out. Returns that count.
int FitLines(TextItem& text, const Rect& box) {
    const QString content = ToQString(text.text);
    for (int size = text.font.pixel_size;; --size) {
        const Font font = Sized(text.font, size);
        QStringList lines = Wrap(content, Metrics(font), box.width);
        const qsizetype room = Room(box, font);
        if (lines.size() > room && size > Smallest(text)) continue;
        int left_out = 0;
        if (lines.size() > room) {
            left_out = int(lines.size() - (room - 1));
            lines = lines.mid(0, room - 1);
            lines << ToQString(MoreLinesText(left_out));
        }
        text.font = font;
        text.text = Joined(lines);
        return left_out;
    }
}

// A code (TextFit::Code): the largest size down to the code minimum at which the text, broken
// at any character, fits the box whole.
void FitCode(TextItem& text, const Item& item) {
    const QString content = ToQString(text.text);
    for (int size = text.font.pixel_size; size >= std::min(text.font.pixel_size, kMinCodePixels);
         --size) {
        const Font font = Sized(text.font, size);
        const QFontMetricsF metrics = Metrics(font);
        QStringList lines;
        const QString last = BreakWord(content, metrics, item.box.width, lines);
        lines << last;
        if (lines.size() <= Room(item.box, font)) {
            text.font = font;
            text.text = Joined(lines);
            return;
        }
    }
    throw Error("O texto \"" + text.text + "\" não cabe no boleto (" + item.name + ")");
}

}  // namespace

double TextWidth(const std::string& text, const Font& font) {
    const QFontMetricsF metrics = Metrics(font);
    double widest = 0;
    for (const QString& line : ToQString(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

double LineHeight(const Font& font) {
    return Metrics(font).lineSpacing();
}

std::vector<std::string> WrapLines(const std::string& text, const Font& font, double width) {
    std::vector<std::string> lines;
    for (const QString& line : Wrap(ToQString(text), Metrics(font), width))
        lines.push_back(line.toStdString());
    return lines;
}

std::string MoreLinesText(int lines) {
    return "… mais " + std::to_string(lines) + (lines == 1 ? " linha" : " linhas");
}

std::vector<LinesLeftOut> FitTexts(std::vector<Item>& items) {
    std::vector<LinesLeftOut> left_out;
    for (Item& item : items) {
        auto* text = std::get_if<TextItem>(&item.content);
        if (text == nullptr) continue;
        const TextFit fit = std::exchange(text->fit, TextFit::None);
        if (fit == TextFit::None || text->text.empty()) continue;
        switch (fit) {
            case TextFit::Block:
                FitBlock(*text, item.box);
                break;
            case TextFit::Whole:
                FitWhole(*text, item);
                break;
            case TextFit::Lines:
                if (const int lines = FitLines(*text, item.box); lines > 0)
                    left_out.push_back({&item, lines});
                break;
            case TextFit::Code:
                FitCode(*text, item);
                break;
            case TextFit::None:
                break;
        }
        text->word_wrap = false;
    }
    return left_out;
}

}  // namespace wexo
