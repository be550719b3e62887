// The shell's windows as the user sees them: the main window with a diagram, the colours, font
// and About dialogs, every label readable (mnemonics underlined with a buddy, nothing cut off)
// at the normal and at a doubled font, and their pictures when QUARNEL_SCREENSHOT_DIR names a
// folder. The colours sample keeps its boxes apart with a wide bold diagram font.
#include <QImage>
#include <QMdiSubWindow>
#include <functional>

#include "AppFixture.h"
#include "app/CAboutDialog.h"
#include "app/CColorSample.h"
#include "app/CColorsDialog.h"
#include "framework/QN_FontDialog.h"
#include "framework/CMDIFrameWnd.h"
#include "support/WidgetLooks.h"

using namespace widget_looks;

namespace {

struct AppScreenshots : AppFixture
{
    // Checks a dialog at the normal and at the doubled font and pictures it at the normal one.
    template <class D>
    void Check(const char* name, const std::function<std::unique_ptr<D>()>& make)
    {
        {
            std::unique_ptr<D> dlg = make();
            dlg->EnsureInitialized();
            ExpectReadable(dlg.get(), name);
            SaveScreenshot(dlg.get(), QString::fromLatin1(name));
        }
        ScopedLargeFont large;
        std::unique_ptr<D> dlg = make();
        dlg->EnsureInitialized();
        ExpectReadable(dlg.get(), (std::string(name) + " (large font)").c_str());
    }
    std::unique_ptr<CColorsDialog> Colors()
    {
        auto dlg = std::make_unique<CColorsDialog>();
        for (int i = 0; i < 12; ++i)
            dlg->m_aColors[static_cast<size_t>(i)] = CQuarnelApp::DefaultColor(i);
        return dlg;
    }
};

}  // namespace

TEST_F(AppScreenshots, DialogsAreReadable)
{
    ASSERT_TRUE(Start());
    Check<CColorsDialog>("colors", [this] { return Colors(); });
    Check<QN_FontDialog>("font", [this] {
        return std::make_unique<QN_FontDialog>(&m_pApp->m_lfFont, CF_SCREENFONTS | CF_EFFECTS | CF_SCALABLEONLY);
    });
    Check<CAboutDialog>("about", [] { return std::make_unique<CAboutDialog>(); });
}

TEST_F(AppScreenshots, MainWindowIsReadable)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    frame->resize(900, 640);
    frame->show();
    QApplication::processEvents();
    ExpectReadable(frame, "main-window");
    SaveScreenshot(frame, QStringLiteral("main-window"));
}

TEST_F(AppScreenshots, MainWindowIsReadableWithLargeText)
{
    ScopedLargeFont large;
    ASSERT_TRUE(Start());
    Frame()->resize(1200, 800);
    ExpectReadable(Frame(), "main-window (large font)");
}

// The sample is sized for the diagram font: with a wide bold face its two lower boxes neither
// overlap in the middle nor run over its edges, where only the background shows.
TEST_F(AppScreenshots, ColorSampleFitsABoldDiagramFont)
{
    ASSERT_TRUE(Start());
    SetLogFontFaceName(m_pApp->m_lfFont, "URW Bookman");  // a wide face
    m_pApp->m_lfFont.lfWeight = 700;
    std::unique_ptr<CColorsDialog> dlg = Colors();
    dlg->EnsureInitialized();
    dlg->show();
    QApplication::processEvents();
    CColorSample* sample = dlg->m_wndSample;
    SaveScreenshot(sample, QStringLiteral("colors-sample-bold"));
    const QImage image = sample->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QColor background(GetRValue(dlg->m_aColors[9]), GetGValue(dlg->m_aColors[9]), GetBValue(dlg->m_aColors[9]));
    // The lower boxes' band: the lower half of the sample, where the relations have ended.
    const int top = int(image.height() * 0.62), bottom = int(image.height() * 0.9);
    const int columns[] = {0, image.width() / 2, image.width() - 1};
    for (int x : columns)
        for (int y = top; y < bottom; ++y)
            ASSERT_EQ(QColor(image.pixel(x, y)), background) << "x " << x / ratio << " y " << y / ratio;
}
