// What every program that shows Qt to a person sets up: Qt's diagnostic chatter kept off the
// user's stderr, and Qt's own texts (the print, preview and page set-up dialogs, the standard
// buttons) in Brazilian Portuguese.
#pragma once

namespace wexo {

// Installs a message handler that drops Qt's debug, info and warning lines ("QStandardPaths:
// XDG_RUNTIME_DIR not set"…) and passes critical and fatal ones to stderr; WEXO_QT_DEBUG=1 in
// the environment keeps them all. Call it before creating the application object, which
// already speaks.
void KeepQtChatterOffStderr();

// Keeps the chatter off (as above) and loads Qt's pt_BR translation when the system has it
// (package qt6-translations-l10n); without it Qt's dialogs stay in English.
// REQUIRES: a QCoreApplication exists. Safe to call more than once.
void SetUpQtForPeople();

}  // namespace wexo
