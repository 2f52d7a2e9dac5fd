/*
 * Checks the process-wide Qt set-up: a standard dialog button comes out in Portuguese, and of two
 * logged messages only the critical one reaches stderr, bare and ended by a newline.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtGlobal>

#include "print/qt_renderer.hpp"
#include "print/qt_setup.hpp"

namespace wexo {
namespace {

TEST(QtSetUp, QtsOwnButtonsSpeakPortugueseAndItsChatterStaysOffStderr) {
    // Widgets need an application object first; QDialogButtonBox cannot be built without one.
    EnsureQtApplication();
    SetUpQtForPeople();

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancelar");

    testing::internal::CaptureStderr();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qCritical("falha grave do Qt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "falha grave do Qt\n");
}

}  // namespace
}  // namespace wexo
