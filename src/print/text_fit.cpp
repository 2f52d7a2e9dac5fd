#include "print/text_fit.hpp"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "print/qt_renderer.hpp"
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

// A block (TextFit::Block): the largest size down to the readable minimum at which the wrapped
// text fits the box; at the minimum, the lines that fit, the last one cut with "…".
void FitBlock(TextItem& text, const Rect& box) {
    const QString content = ToQString(text.text);
    const int smallest = std::min(text.font.pixel_size, kMinReadablePixels);
    for (int size = text.font.pixel_size;; --size) {
        Font font = text.font;
        font.pixel_size = size;
        const QFontMetricsF metrics = Metrics(font);
        QStringList lines = Wrap(content, metrics, box.width);
        const auto room = std::max<qsizetype>(1, qsizetype(box.height / LineHeight(font)));
        if (lines.size() > room && size > smallest) continue;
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

void FitTexts(std::vector<Item>& items) {
    for (Item& item : items) {
        auto* text = std::get_if<TextItem>(&item.content);
        if (text == nullptr || text->text.empty()) continue;
        switch (text->fit) {
            case TextFit::Block:
                FitBlock(*text, item.box);
                break;
            case TextFit::None:
                break;
        }
        text->fit = TextFit::None;
    }
}

}  // namespace wexo
