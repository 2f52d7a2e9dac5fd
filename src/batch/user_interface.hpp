// How the batch talks to a person: message boxes and an input box on a display, one line each
// on standard output (information) or standard error (errors, warnings) without one.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace wexo {

class UserInterface {
  public:
    virtual ~UserInterface() = default;

    virtual bool Headless() const = 0;
    // An information box with the single button OK.
    virtual void Information(const std::string& text) = 0;
    // An error box with the single button OK.
    virtual void ShowError(const std::string& text) = 0;
    // An input box; empty when the person cancels. Headless there is nobody to ask: empty.
    virtual std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                                const std::string& default_text) = 0;
    // A file to open, chosen in a dialog that starts in folder; empty when the person cancels.
    // Headless there is nobody to ask: empty.
    virtual std::optional<std::string> ChooseFile(const std::string& title,
                                                  const std::string& folder) {
        (void)title;
        (void)folder;
        return std::nullopt;
    }
    // A warning that needs no answer (a failed ERP write-back): always one line on stderr,
    // "aviso: " and the text.
    virtual void Warning(const std::string& text) = 0;
    // A warning box that sums up what the warning lines said (the write-backs that stored no
    // row); without a window the lines said it all and nothing is shown.
    virtual void WarningBox(const std::string& text) = 0;
    // A nosso número committed to the ERP: always one line on stdout.
    virtual void WriteBackDone(const std::string& text) = 0;
    // Where an output file was written: always one line on stdout, "<what> gravado em <path>".
    virtual void FileWritten(const std::string& what, const std::string& path) = 0;
    // Why a line could not be written to stdout (a closed pipe, a full disk); empty while every
    // line was written.
    virtual std::string OutputError() const = 0;
};

// A message as one report line: its control characters are shown escaped ("\n", "\x1b"); the
// message's own line breaks (the error box's two carriage returns, CR LF) become one blank.
std::string ReportLine(const std::string& text);

// Each message is exactly one line (ReportLine).
std::unique_ptr<UserInterface> MakeHeadlessInterface(std::ostream& out, std::ostream& err);
// Real boxes over parent (which may be null); warnings and file lines still go to the streams.
std::unique_ptr<UserInterface> MakeWidgetInterface(QWidget* parent, std::ostream& out,
                                                   std::ostream& err);

}  // namespace wexo
