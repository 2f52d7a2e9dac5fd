/*
 * Filters Qt's messages and installs its Brazilian Portuguese translation; the filter goes in
 * first, so that messages from loading the translation pass through it too.
 */
#include "print/qt_setup.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wexo {
namespace {

bool QtDebugWanted() {
    const char* value = std::getenv("WEXO_QT_DEBUG");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void QuietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Qt itself ends the program once the handler returns from a fatal message, so printing it is
    // enough here.
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

void KeepQtChatterOffStderr() {
    if (!QtDebugWanted()) qInstallMessageHandler(QuietMessageHandler);
}

void SetUpQtForPeople() {
    KeepQtChatterOffStderr();
    static bool translated = false;
    if (translated) return;
    // Set before the load, so a translation that is not found is not looked for again.
    translated = true;
    // Owned by the application object from here on, as the translation must outlive every dialog.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace wexo
