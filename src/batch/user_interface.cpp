#include "batch/user_interface.hpp"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <ostream>

namespace wexo {
namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Each run of line breaks becomes one blank: the error box's two carriage returns included.
std::string OneLine(const std::string& text) {
    std::string out;
    bool in_break = false;
    for (char c : text) {
        const bool is_break = c == '\r' || c == '\n';
        if (is_break && !in_break) out.push_back(' ');
        if (!is_break) out.push_back(c);
        in_break = is_break;
    }
    return out;
}

class HeadlessInterface : public UserInterface {
  public:
    HeadlessInterface(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    bool Headless() const override { return true; }
    void Information(const std::string& text) override { out_ << OneLine(text) << std::endl; }
    void ShowError(const std::string& text) override { err_ << OneLine(text) << std::endl; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void Warning(const std::string& text) override {
        err_ << "warning: " << OneLine(text) << std::endl;
    }
    void WriteBackDone(const std::string& text) override { out_ << OneLine(text) << std::endl; }
    void FileWritten(const std::string& what, const std::string& path) override {
        out_ << what << " written to " << path << std::endl;
    }

  private:
    std::ostream& out_;
    std::ostream& err_;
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
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& default_text) override {
        bool ok = false;
        const QString answer = QInputDialog::getText(parent_, Q(title), Q(prompt),
                                                     QLineEdit::Normal, Q(default_text), &ok);
        if (!ok) return std::nullopt;
        return answer.toUtf8().toStdString();
    }

  private:
    // The messages break lines with carriage returns; a Qt box breaks at line feeds.
    static QString Display(const std::string& text) {
        QString s = Q(text);
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QChar('\r'), QChar('\n'));
        return s;
    }

    QPointer<QWidget> parent_;
};

}  // namespace

std::unique_ptr<UserInterface> MakeHeadlessInterface(std::ostream& out, std::ostream& err) {
    return std::make_unique<HeadlessInterface>(out, err);
}

std::unique_ptr<UserInterface> MakeWidgetInterface(QWidget* parent, std::ostream& out,
                                                   std::ostream& err) {
    return std::make_unique<WidgetInterface>(parent, out, err);
}

}  // namespace wexo
