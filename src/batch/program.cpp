/*
 * Takes the batch program from its command line to its exit status. It first makes the standard
 * streams usable, then turns the options into settings, decides whether there is a display, and
 * only then sets up Qt, the interface and the log. After that it either imports a return file or
 * creates the demo window, which is driven by a direct FormShow call when headless and by Qt's
 * event loop otherwise. Wrong options end the program before Qt starts, and runs that get past
 * them return through Flushed.
 */
#include "batch/program.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/frm_demo.hpp"
#include "batch/messages.hpp"
#include "batch/return_import.hpp"
#include "batch/run_log.hpp"
#include "batch/user_interface.hpp"
#include "print/qt_setup.hpp"
#include "util/clock.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

#ifndef WEXO_VERSION
#define WEXO_VERSION "0"
#endif

namespace wexo {
namespace {

constexpr int kExitUsage = 2;

// The command line as given: the folder and the clock text are checked later, in RunBatchProgram.
// An empty string stands for an option that was not used. headless is also switched on there when
// no display is found.
struct Options {
    bool headless = false;
    bool manual = false;
    bool allow_unmatched = false;
    bool repeat_remittance = false;
    bool help = false;
    bool version = false;
    std::string config_file;
    std::string folder;
    std::string now;
    std::string return_file;  // --retorno: import it instead of running the batch
};

// Sets mistakes in the options apart from other failures: RunBatchProgram catches only this type
// and answers with the message, the usage hint and kExitUsage.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void PrintHelp(std::ostream& out) {
    out << batch_text::kHelp;
}

// Reads every argument before any is acted on, so an unknown option is refused even next to
// --help. When an option with a value is repeated, the last value wins.
Options ParseOptions(int argc, char** argv) {
    Options o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option. a still refers to the option itself, which is what the error names.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError(batch_text::MissingValue(a));
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--manual") {
            o.manual = true;
        } else if (a == "--allow-unmatched") {
            o.allow_unmatched = true;
        } else if (a == "--repetir-remessa") {
            o.repeat_remittance = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--config") {
            o.config_file = value();
        } else if (a == "--dir") {
            o.folder = value();
        } else if (a == "--now") {
            o.now = value();
        } else if (a == "--retorno") {
            o.return_file = value();
        } else {
            throw UsageError(batch_text::UnknownOption(a));
        }
    }
    return o;
}

// A variable set to an empty value counts as not set.
bool EnvironmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A platform that draws nowhere a person looks counts as no display.
bool DisplayAvailable() {
    if (EnvironmentHas("QT_QPA_PLATFORM")) {
        const std::string platform = std::getenv("QT_QPA_PLATFORM");
        // Only the start is compared, because Qt allows arguments after the platform's name,
        // separated by a colon.
        if (platform.rfind("offscreen", 0) == 0 || platform.rfind("minimal", 0) == 0) {
            return false;
        }
    }
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    // Elsewhere a display means an X11 or Wayland server named in the environment. With neither,
    // RunBatchProgram goes headless by itself.
    return EnvironmentHas("DISPLAY") || EnvironmentHas("WAYLAND_DISPLAY");
#endif
}

// Gives the --dir folder as an absolute path, or the executable's folder when the option is
// absent. A path that is not an existing folder is a usage error.
std::string ProgramFolder(const std::string& option) {
    if (option.empty()) return ExecutableFolder();
    const QFileInfo info(QString::fromLocal8Bit(option.c_str()));
    if (!info.isDir()) throw UsageError(batch_text::NoSuchFolder(option));
    std::string folder =
        QDir::toNativeSeparators(info.absoluteFilePath()).toLocal8Bit().toStdString();
    // File names are appended directly, as for the run log, so the folder must end in a separator.
    // A root such as / already has one.
    if (folder.empty() || folder.back() != kPathSeparator) folder.push_back(kPathSeparator);
    return folder;
}

// A standard stream the caller closed would hand its number to the next file the program
// opens, and report lines would land in that file (a database, the remittance): /dev/null takes
// the place. True when standard output was closed.
bool StandardOutputWasClosed() {
#ifdef _WIN32
    return false;
#else
    bool closed = false;
    // Goes upwards because open returns the lowest free number: with 0 and 1 closed, the first
    // open fills 0 and the second fills 1. null then equals fd, and there is nothing to duplicate
    // or close.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) closed = true;
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    return closed;
#endif
}

// Every line went out: a failed standard output (a full disk, a closed pipe) is a failure.
int Flushed(int status) {
    std::cout.flush();
    // Only a success is changed: 0 becomes kExitFailure, while a status such as 3 is kept because
    // it already says what went wrong.
    return std::cout.good() || status != kExitSuccess ? status : kExitFailure;
}

}  // namespace

int RunBatchProgram(int argc, char** argv) {
    if (StandardOutputWasClosed()) {
        std::cerr << batch_text::kStdoutClosed << "\n";
        return kExitFailure;
    }
#ifndef _WIN32
    // A reader that went away makes writes fail (EPIPE) instead of ending the program halfway.
    signal(SIGPIPE, SIG_IGN);
#endif
    Options options;
    // Declared at function level because settings.clock points into it, and the log, the import
    // and the window are given that clock or the settings.
    std::optional<FixedClock> fixed_clock;
    BatchSettings settings;
    try {
        options = ParseOptions(argc, argv);
        if (options.help) {
            PrintHelp(std::cout);
            return Flushed(kExitSuccess);
        }
        if (options.version) {
            std::cout << "wexoboleto-batch " << WEXO_VERSION << "\n";
            return Flushed(kExitSuccess);
        }
        if (!options.now.empty()) {
            const auto at = DateTime::ParseIso(options.now);
            if (!at) throw UsageError(batch_text::BadClock(options.now));
            fixed_clock.emplace(*at);
            settings.clock = &*fixed_clock;
        }
        // Comes before the check of --manual, so that asking for the manual window without a
        // display is refused as a usage error.
        if (!options.headless && !DisplayAvailable()) options.headless = true;
        if (options.headless && options.manual) {
            throw UsageError(batch_text::kManualNeedsDisplay);
        }
        if (options.manual && !options.return_file.empty()) {
            throw UsageError(batch_text::kReturnWithManual);
        }
        settings.program_folder = ProgramFolder(options.folder);
        settings.config_file = options.config_file;
        settings.manual = options.manual;
        settings.allow_unmatched = options.allow_unmatched;
        settings.repeat_remittance = options.repeat_remittance;
    } catch (const UsageError& e) {
        std::cerr << "wexoboleto-batch: " << EscapeControls(e.what()) << batch_text::kUsageHint
                  << "\n";
        return kExitUsage;
    }

    // Headless still needs Qt's font and PDF machinery, which the offscreen platform gives.
    if (options.headless && !EnvironmentHas("QT_QPA_PLATFORM")) {
        // Must happen before QApplication is constructed, since that is when Qt chooses its
        // platform. A platform the caller set is left alone.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    KeepQtChatterOffStderr();
    QApplication app(argc, argv);
    SetUpQtForPeople();
    QApplication::setApplicationDisplayName(QStringLiteral("Geração Cobrança....."));

    std::unique_ptr<UserInterface> ui = options.headless
                                            ? MakeHeadlessInterface(std::cout, std::cerr)
                                            : MakeWidgetInterface(nullptr, std::cout, std::cerr);
    // A run leaves its lines in the log of the program folder; the manual window runs nothing.
    std::optional<RunLog> log;
    // Declared after the interface and the log it is built on, so it is destroyed before them.
    std::unique_ptr<UserInterface> logged;
    if (!settings.manual) {
        log.emplace(settings.program_folder + kRunLogFileName, *settings.clock);
        logged = MakeLoggingInterface(*ui, *log);
        log->Append(batch_text::LogStart(WEXO_VERSION, settings.program_folder));
    }
    int status = kExitSuccess;
    if (!options.return_file.empty()) {
        // log and logged are sure to exist here: they are missing only with --manual, which the
        // options check refuses together with --retorno.
        status = RunReturnImport(options.return_file, settings.config_file, settings.program_folder,
                                 *settings.clock, *logged);
        if (status == kExitSuccess && !ui->OutputError().empty()) status = kExitFailure;
        log->Append(batch_text::LogEnd(status));
        // A log that could not be written is reported on standard error but leaves the exit status
        // as it is.
        if (!log->Failure().empty()) {
            std::cerr << batch_text::LogFailed(log->Path(), log->Failure()) << std::endl;
        }
        return Flushed(status);
    }
    // QPointer turns null if the window is destroyed elsewhere, for example on closing, so the
    // delete below cannot free it twice.
    QPointer<TfrmDemo> window = new TfrmDemo(settings, logged ? *logged : *ui);
    if (options.headless) {
        // No event loop is started here: FormShow is called directly, and the status is read once
        // it returns.
        window->FormShow();
        status = window->ExitStatus();
    } else {
        window->show();
        status = QApplication::exec();
    }
    // The window goes while the interface, the log and the QApplication still exist; a widget must
    // not outlive the application object.
    delete window.data();
    if (status == kExitSuccess && !ui->OutputError().empty()) status = kExitFailure;
    if (log) {
        log->Append(batch_text::LogEnd(status));
        if (!log->Failure().empty()) {
            std::cerr << batch_text::LogFailed(log->Path(), log->Failure()) << std::endl;
        }
    }
    return Flushed(status);
}

}  // namespace wexo
