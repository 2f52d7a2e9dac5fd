#include "print/qt_renderer.hpp"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QHashSeed>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "print/itf_barcode.hpp"
#include "print/qr_code.hpp"
#include "print/qt_setup.hpp"
#include "util/error.hpp"
#include "util/system_error.hpp"
#include "util/text.hpp"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, under Qt's font database, keeps its pattern caches until the process ends;
// the leak checker of sanitizer builds would report them at every exit of a program that
// draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// The list of suppressions used would otherwise end every such program's stderr, after its own
// lines.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace wexo {
namespace {

constexpr int kPdfDotsPerInch = 1200;

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QRectF ToQRect(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// Why the file operation that just failed did, errno cleared before it: the system's reason in
// this system's words, or the device's own text when the system left none.
std::string FailureReason(const QIODevice& device) {
    return errno != 0 ? SystemErrorText(errno) : device.errorString().toStdString();
}

}  // namespace

// Fonts are built once per family, size and weight: a page has a hundred texts in a handful
// of fonts.
const QFont& QtFontFor(const Font& font) {
    static QHash<QString, QFont> cache;
    const QString key = ToQString(font.family) + QLatin1Char('/') +
                        QString::number(font.pixel_size) +
                        (font.bold ? QLatin1String("b") : QLatin1String(""));
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont qfont(ToQString(font.family));
        qfont.setPixelSize(font.pixel_size);
        qfont.setBold(font.bold);
        if (font.family == "Courier New") qfont.setStyleHint(QFont::Monospace);
        it = cache.insert(key, qfont);
    }
    return *it;
}

namespace {

int AlignmentFlags(HAlign align) {
    switch (align) {
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Justify:
            return Qt::AlignJustify;
        case HAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

void PaintRotatedText(QPainter& painter, const TextItem& text, const QRectF& box) {
    painter.save();
    painter.translate(box.center());
    painter.rotate(-text.rotation);
    const QRectF turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    painter.drawText(turned, AlignmentFlags(text.align) | Qt::AlignVCenter | Qt::TextDontClip,
                     ToQString(text.text));
    painter.restore();
}

void PaintText(QPainter& painter, const TextItem& text, const QRectF& box) {
    if (text.opaque) painter.fillRect(box, Qt::white);
    if (text.text.empty()) return;
    painter.setFont(QtFontFor(text.font));
    if (text.rotation != 0) {
        PaintRotatedText(painter, text, box);
        return;
    }
    const QString content = ToQString(text.text);
    int flags = AlignmentFlags(text.align) |
                (text.vertical_center ? int(Qt::AlignVCenter) : int(Qt::AlignTop));
    if (text.word_wrap) {
        // A memo shows what fits in its box.
        painter.save();
        painter.setClipRect(box);
        painter.drawText(box, flags | Qt::TextWordWrap, content);
        painter.restore();
        return;
    }
    // Fitted texts hold their own line breaks and fit their boxes.
    painter.drawText(box, flags | Qt::TextDontClip, content);
}

void PaintLine(QPainter& painter, const LineItem& line, const QRectF& box) {
    if (line.opaque) painter.fillRect(box, Qt::white);
    QPen pen(Qt::black, 1.0, line.dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    if (line.orientation == LineOrientation::Horizontal) {
        const double y = box.center().y();
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    } else {
        const double x = box.center().x();
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
}

void PaintImage(QPainter& painter, const ImageItem& image, const QRectF& box) {
    if (image.picture.isNull()) return;
    QSizeF size = image.picture.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(box.topLeft(), size);
    if (image.center) target.moveCenter(box.center());
    painter.drawImage(target, image.picture);
}

// The bars are drawn on the device's pixel grid (the printer's dots, the picture's pixels), so
// no edge is smeared into grey. The PDF's grid is fine enough (1/1200 inch) to keep every width.
void PaintBarcode(QPainter& painter, const BarcodeItem& barcode, const Rect& box) {
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF(0, 0));
    painter.save();
    painter.resetTransform();
    for (const Rect& bar : ItfBarsOnGrid(barcode.text, box, device.m11()))
        painter.fillRect(ToQRect(bar.Translated(std::round(origin.x()), std::round(origin.y()))),
                         Qt::black);
    painter.restore();
}

// The modules are one path of rectangles on the device's grid (QrModuleRunsOnGrid): crisp
// pixels in a picture, and in a PDF (1/1200 inch) squares at their size that a viewer fills as
// one shape, without hairlines between neighbours.
void PaintQrCode(QPainter& painter, const QrCodeItem& code, const Rect& box) {
    if (code.text.empty()) return;
    const QRectF device_box = painter.deviceTransform().mapRect(ToQRect(box));
    QPainterPath modules;
    for (const Rect& run : QrModuleRunsOnGrid(
             EncodeQr(code.text),
             {device_box.left(), device_box.top(), device_box.width(), device_box.height()}))
        modules.addRect(ToQRect(run));
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(modules, Qt::black);
    painter.restore();
}

void PaintItem(QPainter& painter, const Item& item, const Rect& box) {
    const QRectF qbox = ToQRect(box);
    if (const auto* text = std::get_if<TextItem>(&item.content)) {
        painter.setPen(Qt::black);
        PaintText(painter, *text, qbox);
    } else if (const auto* line = std::get_if<LineItem>(&item.content)) {
        PaintLine(painter, *line, qbox);
    } else if (const auto* image = std::get_if<ImageItem>(&item.content)) {
        PaintImage(painter, *image, qbox);
    } else if (const auto* barcode = std::get_if<BarcodeItem>(&item.content)) {
        PaintBarcode(painter, *barcode, box);
    } else if (const auto* code = std::get_if<QrCodeItem>(&item.content)) {
        PaintQrCode(painter, *code, box);
    }
}

// Qt dates a PDF with the moment it is written, "(D:YYYYMMDDHHMMSS" and the time zone. The date
// becomes when instead, without a zone, in place: blanks after the string keep every byte offset
// of the file where Qt put it.
void StampCreationDate(QByteArray& pdf, const DateTime& when) {
    const QByteArray key = "/CreationDate (";
    const qsizetype start = pdf.indexOf(key);
    if (start < 0) return;
    const qsizetype open = start + key.size() - 1;
    const qsizetype close = pdf.indexOf(')', open);
    const std::string stamp =
        "(D:" + when.date().Format("yyyymmdd") + when.FormatTime("hhnnss") + ")";
    if (close < 0 || close - open + 1 < qsizetype(stamp.size())) return;
    QByteArray replacement(stamp.data(), qsizetype(stamp.size()));
    replacement.append(QByteArray(close - open + 1 - replacement.size(), ' '));
    pdf.replace(open, replacement.size(), replacement);
}

// Paints pages onto the printer or the preview's printer.
void PaintOnPrinter(QPrinter& printer, const Document& document) {
    printer.setFullPage(true);
    PaintDocument(printer, document);
}

}  // namespace

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((platform == nullptr || *platform == '\0') && (display == nullptr || *display == '\0') &&
        (wayland == nullptr || *wayland == '\0')) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The application object lives until the program ends, as Qt requires of it.
    static int argc = 1;
    static char name[] = "wexoboleto";
    static char* argv[] = {name, nullptr};
    KeepQtChatterOffStderr();
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    SetUpQtForPeople();
}

void PaintPage(QPainter& painter, const Page& page) {
    for (const Item& item : page.page_items)
        PaintItem(painter, item, item.box);
    for (const PlacedBand& band : page.bands) {
        for (const Item& item : band.items) {
            PaintItem(painter, item, item.box.Translated(band.left, band.top));
        }
    }
}

void PaintDocument(QPagedPaintDevice& device, const Document& document) {
    QPainter painter;
    if (!painter.begin(&device)) throw Error("Não foi possível iniciar a impressão");
    const double scale = device.logicalDpiX() / kPixelsPerInch;
    bool first = true;
    for (const Page& page : document.pages) {
        if (!first) device.newPage();
        first = false;
        painter.save();
        painter.scale(scale, scale);
        PaintPage(painter, page);
        painter.restore();
    }
    painter.end();
}

void WritePdf(const Document& document, const std::string& path) {
    EnsureQtApplication();
    // Qt's PDF writer lists the fonts in the order of a hash table, which a random seed per
    // process reorders from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Device units of 1/1200 inch: the barcode's 1/100 inch module is a whole 12 of them.
        writer.setResolution(kPdfDotsPerInch);
        writer.setCreator(QStringLiteral("wexoboleto"));
        writer.setTitle(QStringLiteral("Boletos"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error("Não foi possível criar o arquivo " + EscapeControls(path));
        bool first = true;
        for (const Page& page : document.pages) {
            if (!first) writer.newPage();
            first = false;
            painter.save();
            painter.scale(kPdfDotsPerInch / kPixelsPerInch, kPdfDotsPerInch / kPixelsPerInch);
            PaintPage(painter, page);
            painter.restore();
        }
        if (!painter.end())
            throw Error("Não foi possível gravar o arquivo " + EscapeControls(path));
    }
    if (!document.created.date().IsNull()) StampCreationDate(pdf, document.created);
    SaveFileAtomically(path, std::string_view(pdf.constData(), std::size_t(pdf.size())));
}

void SaveFileAtomically(const std::string& path, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(ToQString(path));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        throw Error("Não foi possível criar o arquivo " + EscapeControls(path) + ": " +
                    FailureReason(file));
    }
    write(file);
    // QSaveFile refuses to commit after any failed write (a full disk), and commits by flushing
    // to disk and renaming.
    errno = 0;
    if (!file.commit()) {
        throw Error("Não foi possível gravar o arquivo " + EscapeControls(path) + ": " +
                    FailureReason(file));
    }
}

void SaveFileAtomically(const std::string& path, std::string_view bytes) {
    SaveFileAtomically(path, [&](QIODevice& device) {
        // A short write is no error yet; the write after it names the reason (a full disk).
        for (std::size_t done = 0; done < bytes.size();) {
            errno = 0;
            const qint64 n =
                device.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
            if (n <= 0) {
                throw Error("Não foi possível gravar o arquivo " + EscapeControls(path) + ": " +
                            FailureReason(device));
            }
            done += static_cast<std::size_t>(n);
        }
    });
}

QImage RenderPageImage(const Page& page, int dpi) {
    EnsureQtApplication();
    const double scale = dpi / kPixelsPerInch;
    QImage image(int(page.width * scale + 0.5), int(page.height * scale + 0.5),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / kMillimetresPerInch * 1000 + 0.5));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintPage(painter, page);
    painter.end();
    return image;
}

std::vector<std::string> WritePngPages(const Document& document, const std::string& folder,
                                       int dpi) {
    if (!QDir().mkpath(ToQString(folder)))
        throw Error("Não foi possível criar a pasta " + EscapeControls(folder));
    std::vector<std::string> paths;
    int number = 1;
    for (const Page& page : document.pages) {
        const QString path =
            QDir(ToQString(folder))
                .filePath(QStringLiteral("page-%1.png").arg(number++, 3, 10, QLatin1Char('0')));
        SaveFileAtomically(path.toStdString(), [&](QIODevice& device) {
            if (!RenderPageImage(page, dpi).save(&device, "PNG")) {
                throw Error("Não foi possível gravar o arquivo " +
                            EscapeControls(path.toStdString()));
            }
        });
        paths.push_back(path.toStdString());
    }
    return paths;
}

void PrintDocument(const Document& document, int copies, bool show_setup) {
    EnsureQtApplication();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setCopyCount(copies);
    if (show_setup) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted) throw PrintCancelled();
    }
    PaintOnPrinter(printer, document);
}

void PreviewDocument(const Document& document, int copies) {
    EnsureQtApplication();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setCopyCount(copies);
    QPrintPreviewDialog preview(&printer);
    preview.setModal(true);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter* target) { PaintOnPrinter(*target, document); });
    preview.exec();
}

}  // namespace wexo
