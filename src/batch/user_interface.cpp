/*
 * Delivers the batch's messages as lines on two streams or as Qt boxes. WidgetInterface derives
 * from HeadlessInterface and replaces the boxes and dialogs, so warnings, write-back lines and
 * file lines take the same path to the streams in both modes. Lines for standard output pass
 * through Out, which keeps the first write failure for OutputError. ReportLine folds a message
 * into one line for the streams, while Display keeps its breaks for the boxes.
 */
#include "batch/user_interface.hpp"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <cerrno>
#include <ostream>

#include "batch/messages.hpp"
#include "util/system_error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

QString Q(const std::string& s) {
    // The explicit length keeps a zero byte inside the text from cutting it short.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Holds both streams by reference, so they must outlive the interface.
class HeadlessInterface : public UserInterface {
  public:
    HeadlessInterface(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    bool Headless() const override { return true; }
    void Information(const std::string& text) override { Out(ReportLine(text)); }
    void ShowError(const std::string& text) override { err_ << ReportLine(text) << std::endl; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void Warning(const std::string& text) override {
        err_ << "aviso: " << ReportLine(text) << std::endl;
    }
    void WarningBox(const std::string&) override {}
    void WriteBackDone(const std::string& text) override { Out(ReportLine(text)); }
    void FileWritten(const std::string& what, const std::string& path) override {
        // A file name can contain a line feed; escaping it keeps the report on one line.
        Out(what + " gravado em " + EscapeControls(path));
    }
    std::string OutputError() const override { return output_error_; }

  protected:
    // One line on standard output; the first line that cannot be written is reported on
    // standard error and kept as the output's error.
    void Out(const std::string& line) {
        // Cleared so that the reason kept below does not come from an earlier, unrelated call.
        errno = 0;
        // std::endl flushes, so a closed pipe or full disk shows up at this line and not at some
        // later one.
        out_ << line << std::endl;
        // A failed stream stays failed, so later lines fail too; the second test keeps the first
        // reason and reports it once.
        if (out_.good() || !output_error_.empty()) return;
        output_error_ = SystemErrorText(errno);
        err_ << batch_text::StdoutFailed(output_error_) << std::endl;
    }

  private:
    std::ostream& out_;
    std::ostream& err_;
    std::string output_error_;
};

class WidgetInterface : public HeadlessInterface {
  public:
    WidgetInterface(QWidget* parent, std::ostream& out, std::ostream& err)
        : HeadlessInterface(out, err), parent_(parent) {}

    bool Headless() const override { return false; }
    void Information(const std::string& text) override {
        QMessageBox::information(parent_, QString(), Display(text), QMessageBox::Ok);
    }
    void ShowError(const std::string& text) override {
        QMessageBox::critical(parent_, QString(), Display(text), QMessageBox::Ok);
    }
    void WarningBox(const std::string& text) override {
        QMessageBox::warning(parent_, QString(), Display(text), QMessageBox::Ok);
    }
    std::optional<std::string> ChooseFile(const std::string& title,
                                          const std::string& folder) override {
        const QString path = QFileDialog::getOpenFileName(
            parent_, Q(title), Q(folder), QString::fromUtf8(batch_text::kReturnFileFilter));
        if (path.isEmpty()) return std::nullopt;
        return path.toUtf8().toStdString();
    }
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& default_text) override {
        bool ok = false;
        const QString answer = QInputDialog::getText(parent_, Q(title), Q(prompt),
                                                     QLineEdit::Normal, Q(default_text), &ok);
        // ok tells a cancelled box from an empty answer: OK on an empty field returns an empty
        // text, not nullopt.
        if (!ok) return std::nullopt;
        return answer.toUtf8().toStdString();
    }

  private:
    // The messages break lines with carriage returns; a Qt box breaks at line feeds.
    static QString Display(const std::string& text) {
        QString s = Q(text);
        // The pairs go first; otherwise the next replacement would turn each CR LF into two line
        // feeds.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QChar('\r'), QChar('\n'));
        return s;
    }

    // Becomes null when the widget is destroyed, so a later box opens without a parent instead of
    // using a dangling pointer.
    QPointer<QWidget> parent_;
};

}  // namespace

// Cuts the text at each pair CR CR or CR LF, escapes the pieces and joins them with a blank. In
// "Ao\r\rBo" the pair is found at 2, "Ao " is stored, start becomes 4 and the rest gives "Ao Bo".
std::string ReportLine(const std::string& text) {
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t brk = text.find('\r', start);
        // A carriage return followed by another character is no break: the search moves on and it
        // stays in its piece, to be escaped.
        while (brk != std::string::npos && brk + 1 < text.size() && text[brk + 1] != '\r' &&
               text[brk + 1] != '\n')
            brk = text.find('\r', brk + 1);
        // No pair is left, or the carriage return found is the last byte. The rest is taken whole;
        // after a closing pair start equals the size and the rest is empty.
        if (brk == std::string::npos || brk + 1 >= text.size()) {
            line += EscapeControls(text.substr(start));
            break;
        }
        line += EscapeControls(text.substr(start, brk - start)) + " ";
        start = brk + 2;
    }
    return line;
}

std::unique_ptr<UserInterface> MakeHeadlessInterface(std::ostream& out, std::ostream& err) {
    return std::make_unique<HeadlessInterface>(out, err);
}

std::unique_ptr<UserInterface> MakeWidgetInterface(QWidget* parent, std::ostream& out,
                                                   std::ostream& err) {
    return std::make_unique<WidgetInterface>(parent, out, err);
}

}  // namespace wexo
