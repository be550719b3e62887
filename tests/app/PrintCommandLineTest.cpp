// The command line's print switches: -p prints on the default printer, -pt on the printer it
// names; when nothing can be printed a message says why and the program ends with status 1.
#include <QApplication>
#include <QFile>
#include <QPrinterInfo>
#include <QTimer>

#include "AppFixture.h"
#include "framework/CPrintSetupDialog.h"
#include "resources/QN_ResourceIds.h"

namespace {

// Starts the program with print switches and checks that it ends at once with exit status 1,
// reading the outcome from the recorded message boxes, the application's exit code and the
// document list. The set-up gives each test an empty diagram file to print. The last test starts
// normally and answers the print setup dialog from a timer.
struct PrintCommandLine : AppFixture
{
    QString diagram;
    void SetUp() override
    {
        AppFixture::SetUp();
        diagram = m_config.filePath(QStringLiteral("site.qn"));
        QFile file(diagram);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // an empty file opens as an empty diagram
    }
};

}  // namespace

TEST_F(PrintCommandLine, AnUnknownPrinterIsNamedAndTheProgramFails)
{
    EXPECT_FALSE(Start({"-pt", diagram.toStdString(), "No Such Printer", "driver", "port"}));
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, "There is no printer named No Such Printer.");
    EXPECT_EQ(m_pApp->m_nExitCode, 1);
    EXPECT_TRUE(Docs().empty()) << "the diagram opened for printing is closed again";
}

TEST_F(PrintCommandLine, WithoutAPrinterTheDefaultPrintFails)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_FALSE(Start({"-p", diagram.toStdString()}));
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    // -p shows no print dialog: the message says what to do instead.
    const std::string& text = m_ui.m_boxes[0].text;
    EXPECT_EQ(text.rfind("No printer is installed", 0), 0u) << text;
    EXPECT_NE(text.find("from the command line"), std::string::npos) << text;
    EXPECT_NE(text.find("(quarnel FILE)"), std::string::npos) << text;
    EXPECT_EQ(text.find("in the print dialog"), std::string::npos) << text;
    EXPECT_EQ(m_pApp->m_nExitCode, 1);
}

TEST_F(PrintCommandLine, AFileThatCannotBeOpenedFails)
{
    EXPECT_FALSE(Start({"-p", m_config.filePath(QStringLiteral("missing.qn")).toStdString()}));
    EXPECT_EQ(m_pApp->m_nExitCode, 1);
}

TEST_F(PrintCommandLine, PrintSetupWithoutAPrinterOffersThePaperOfPdfOutput)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    ASSERT_TRUE(Start());
    bool sawSetup = false;
    // Queued before the command, because the command returns only when the modal dialog has
    // closed; the timer fires inside that dialog's event loop. Another modal window is closed too,
    // so the test fails at sawSetup and does not hang.
    QTimer::singleShot(0, [&] {
        if (auto* setup = qobject_cast<CPrintSetupDialog*>(QApplication::activeModalWidget())) {
            sawSetup = true;
            setup->reject();
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            other->close();
        }
    });
    Frame()->ExecuteCommand(ID_FILE_PRINT_SETUP);
    EXPECT_TRUE(sawSetup);
}
