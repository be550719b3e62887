// The program's message box as the user sees it (its caption, icon, text and buttons): nothing
// cut off at the normal and at a doubled font, and its picture when QUARNEL_SCREENSHOT_DIR
// names a folder.
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "app/CQtUserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "support/WidgetLooks.h"

using namespace widget_looks;

namespace {

void CheckMessageBox(const char* suffix, bool bPicture)
{
    CQtUserInterface ui;
    bool seen = false;
    OnNextModalWindow([&](QWidget* box) {
        seen = qobject_cast<QMessageBox*>(box) != nullptr;
        const std::string name = std::string("message-box") + suffix;
        ExpectReadable(box, name.c_str());
        if (bPicture)
            SaveScreenshot(box, QString::fromStdString(name));
    });
    const std::string text = QN_LoadString(IDS_ERR_REFLEXIVE) + "\n" + QN_LoadString(IDS_ASK_NEW_SECOND_STRATUM);
    const int answer = ui.MessageBox(text, MB_YESNO | MB_ICONEXCLAMATION, 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(answer, IDNO);  // closing answers as Esc does
}

}  // namespace

TEST(FrameworkScreenshots, MessageBoxIsReadable)
{
    CheckMessageBox("", true);
    ScopedLargeFont large;
    CheckMessageBox(" (large font)", false);
}
