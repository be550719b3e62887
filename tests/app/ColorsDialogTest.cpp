// The colours dialog: categories and items, the palette's geometry, selection and picks, the
// sample's modes, Set default, and View > Set Colors opening it.
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <array>

#include "AppFixture.h"
#include "app/CColorPalette.h"
#include "app/CColorSample.h"
#include "app/CColorsDialog.h"
#include "framework/CDialog.h"
#include "framework/Cp1252.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// Exercises the colours dialog inside a started application, and its palette and sample also as
// bare widgets. Tests that build a CColorsDialog fill m_aColors before EnsureInitialized or show,
// then compare lists, swatch and sample with the entry chosen. Current, Texts and SelectRow work
// on the label text, so the checks depend on the strings shown and on list order. In m_aColors
// slot 9 is the diagram background, 4 the relation colour and 2 the label text of a stratum.
std::string Current(QListWidget* list)
{
    return list->currentItem() ? QN_ToCp1252(list->currentItem()->text()) : std::string();
}

std::vector<std::string> Texts(QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(QN_ToCp1252(list->item(i)->text()));
    return out;
}

// Makes the row current as a user's choice would, so the dialog follows. A failed ASSERT leaves
// only this helper, not the test that called it.
void SelectRow(QListWidget* list, const std::string& text)
{
    const auto found = list->findItems(QN_FromCp1252(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    list->setCurrentItem(found.front());
}

struct ColorsFixture : AppFixture
{
    // Starting from the built-in colours keeps the expectations independent of any stored
    // settings.
    std::array<COLORREF, 12> Defaults() const
    {
        std::array<COLORREF, 12> c{};
        for (int i = 0; i < 12; ++i)
            c[static_cast<size_t>(i)] = CQuarnelApp::DefaultColor(i);
        return c;
    }
};

}  // namespace

TEST_F(ColorsFixture, OpensOnDiagramBackgroundWithItsSwatch)
{
    ASSERT_TRUE(Start());
    // White is swatch 7 of the palette. The near-white 250 has no swatch, so nothing may be
    // selected for it, not even the closest one.
    for (COLORREF background : {RGB(255, 255, 255), RGB(250, 250, 250)}) {
        CColorsDialog dlg;
        dlg.m_aColors = Defaults();
        dlg.m_aColors[9] = background;
        dlg.EnsureInitialized();
        EXPECT_EQ(Texts(dlg.m_pCategories), (std::vector<std::string>{"Diagram", "Relation object", "Stratum object"}));
        EXPECT_EQ(Current(dlg.m_pCategories), "Diagram");
        EXPECT_EQ(Current(dlg.m_pItems), "Background colour");
        EXPECT_EQ(dlg.m_wndPalette->GetSelected(), background == RGB(255, 255, 255) ? 7 : -1);
        EXPECT_EQ(dlg.m_wndSample->m_nMode, 1);
    }
}

TEST_F(ColorsFixture, PickingAColourChangesTheSelectedItemOnly)
{
    ASSERT_TRUE(Start());
    CColorsDialog dlg;
    dlg.m_aColors = Defaults();
    dlg.EnsureInitialized();
    SelectRow(dlg.m_pCategories, "Stratum object");
    EXPECT_EQ(Current(dlg.m_pItems), "Label text colour");
    EXPECT_EQ(dlg.m_wndSample->m_nMode, 2);
    // Sorted without regard to case: "contemporary" before "Stratum".
    const auto items = Texts(dlg.m_pItems);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[2], "Selected contemporary relation colour");
    EXPECT_EQ(items[4], "Selected Stratum Background colour");
    EXPECT_EQ(items[5], "Selected stratum rectangle colour");
    // The copy lets the loop below prove that the pick changed slot 2 and left the other eleven
    // alone.
    const std::array<COLORREF, 12> before = dlg.m_aColors;
    // A fixed size gives the swatches a known, clickable area whatever the dialog's layout made of
    // them.
    dlg.m_wndPalette->resize(112, 112);
    QTest::mouseClick(dlg.m_wndPalette, Qt::LeftButton, {}, dlg.m_wndPalette->SwatchRect(4).center());  // red
    EXPECT_EQ(dlg.m_wndPalette->GetSelected(), 4);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(dlg.m_aColors[i], i == 2 ? RGB(255, 0, 0) : before[i]) << i;
    SelectRow(dlg.m_pCategories, "Relation object");
    EXPECT_EQ(Current(dlg.m_pItems), "Relation colour");
    EXPECT_EQ(dlg.m_wndSample->m_nMode, 3);
    // The swatch has to follow the newly selected item, whose colour is in slot 4, and not stay on
    // the red just picked.
    EXPECT_EQ(dlg.m_wndPalette->GetSelected(), dlg.m_wndPalette->ColorToIndex(dlg.m_aColors[4]));
}

TEST_F(ColorsFixture, SetDefaultReloadsTheStoredColours)
{
    const std::string section = QN_LoadString(IDS_SECTION_COLORS);
    // Written before Start, because the application reads its colours while starting; the ASSERT
    // on slot 2 below confirms that it did. Only slot 2 is stored, so the other slots have to fall
    // back to their defaults.
    WriteSettings("[" + section + "]\r\n" + CQuarnelApp::ColorValueName(2) + "=RGB(0,0,255)\r\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_pApp->m_aColors[2], RGB(0, 0, 255));
    CColorsDialog dlg;
    // The dialog begins with colours that differ from the stored ones in slots 2 and 4. Otherwise
    // a button that did nothing could pass.
    dlg.m_aColors = Defaults();
    dlg.m_aColors[2] = RGB(255, 0, 0);
    dlg.m_aColors[4] = RGB(0, 255, 0);
    dlg.EnsureInitialized();
    dlg.OnSetDefault();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dlg.m_aColors[static_cast<size_t>(i)],
                  m_pApp->GetProfileColor(section, CQuarnelApp::ColorValueName(i), CQuarnelApp::DefaultColor(i)))
            << i;
    // These two lines name the results outright: slot 4 has no stored value and returns to its
    // default, slot 2 returns to the stored blue.
    EXPECT_EQ(dlg.m_aColors[4], CQuarnelApp::DefaultColor(4));
    EXPECT_EQ(dlg.m_aColors[2], RGB(0, 0, 255));
}

TEST(ColorPaletteTest, GeometryCentresTheGridOnTheLongerSide)
{
    struct
    {
        // Four swatches and three gaps make a grid of 7 cells, with at least 4 pixels around it.
        // At 148 by 78 the cell is (78 - 8) / 7 = 10 and x is (148 - 70) / 2 = 39. At 83 by 80
        // both sides allow a cell of 10; then x stays at 4 and y is (80 - 70) / 2 = 5.
        int w, h, cell, x, y;
    } const cases[] = {{148, 78, 10, 39, 4}, {78, 148, 10, 4, 39}, {78, 78, 10, 4, 4}, {83, 80, 10, 4, 5}};
    for (const auto& c : cases) {
        CColorPalette palette;
        palette.resize(c.w, c.h);
        const QRect first = palette.SwatchRect(0);
        EXPECT_EQ(palette.m_nCell, c.cell) << c.w << "x" << c.h;
        EXPECT_EQ(first.topLeft(), QPoint(c.x, c.y)) << c.w << "x" << c.h;
        // The last swatch lies three columns and three rows on, each a swatch plus a gap, hence 6
        // cells.
        EXPECT_EQ(palette.SwatchRect(15).topLeft(), QPoint(c.x + 6 * c.cell, c.y + 6 * c.cell));
    }
}

// The sunken frame 4 pixels round the selected swatch is drawn whole, in the outer rows and
// columns too: its light right edge shows beside the swatch.
TEST_F(ColorsFixture, TheSelectedSwatchsFrameLiesInsideThePalette)
{
    ASSERT_TRUE(Start());
    CColorsDialog dlg;
    dlg.m_aColors = Defaults();
    dlg.EnsureInitialized();
    dlg.show();
    QApplication::processEvents();
    CColorPalette* palette = dlg.m_wndPalette;
    // The four corners are where a frame reaching 4 pixels outwards could run over the palette's
    // edge.
    for (int i : {0, 3, 12, 15}) {
        palette->SelectColor(i, false);
        const QRect frame = palette->SwatchRect(i).adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(palette->rect().contains(frame)) << "swatch " << i;
        const QImage image = palette->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        // The grabbed image is in device pixels. Adding 0.5 aims at the middle of the frame's last
        // logical pixel: with right = 17, a ratio of 1 gives 17 and a ratio of 2 gives 35, both
        // inside that pixel.
        const QPoint rightEdge(int((frame.right() + 0.5) * ratio), int(frame.center().y() * ratio));
        ASSERT_TRUE(image.rect().contains(rightEdge)) << "swatch " << i;
        EXPECT_EQ(QColor(image.pixel(rightEdge)), palette->palette().color(QPalette::Light)) << "swatch " << i;
    }
}

TEST(ColorPaletteTest, ClicksSelectSwatchesButNotGapsOrTheSelectedOne)
{
    CColorPalette palette;
    palette.resize(78, 78);  // swatches of 10 pixels, the grid 4 pixels inside the edges
    QSignalSpy picked(&palette, &CColorPalette::colorPicked);
    QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(19, 9));  // the gap between swatches 0 and 1
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(palette.GetSelected(), -1);
    QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(25, 9));  // 1 pixel left of swatch 1: inside its margin
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(picked.at(0).at(1).value<COLORREF>(), RGB(0, 0, 255));
    QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(29, 9));
    EXPECT_EQ(picked.count(), 1);  // already selected
    // Valid swatches are 0 to 15; an index beyond them yields -1, the value that also stands for
    // no selection.
    EXPECT_EQ(palette.SelectColor(20, false), -1);
    EXPECT_EQ(palette.ColorToIndex(RGB(192, 192, 192)), 15);
    EXPECT_EQ(palette.ColorToIndex(RGB(1, 2, 3)), -1);
}

TEST(ColorSampleTest, StratumModeShowsTheThirdStratumSelected)
{
    std::array<COLORREF, 12> colors{};
    // With every other slot in grey, white or green, a blue pixel can come only from slot 11.
    for (size_t i = 0; i < 12; ++i)
        colors[i] = RGB(200, 200, 200);
    colors[9] = RGB(255, 255, 255);
    colors[11] = RGB(0, 0, 255);   // selected stratum background
    colors[10] = RGB(0, 255, 0);   // stratum background
    CColorSample sample;
    // The sample reads the array through this pointer. The array is declared first and so outlives
    // the sample.
    sample.m_pColors = &colors;
    sample.resize(300, 150);
    auto countBlue = [&] {
        QImage image(sample.size(), QImage::Format_RGB32);
        sample.render(&image);
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue += image.pixel(x, y) == qRgb(0, 0, 255);
        return blue;
    };
    EXPECT_EQ(countBlue(), 0);
    sample.SetMode(2);
    // The threshold asks for a filled area rather than a few stray pixels.
    EXPECT_GT(countBlue(), 100);
}

TEST_F(ColorsFixture, SetColorsOpensTheDialogAndOkReturnsItsColours)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(CQuarnelApp::s_runColorsDialog);
    // Stands in for the modal loop, so the test does not wait for a user. A dialog of another type
    // is cancelled, which makes the EXPECT_TRUE below fail.
    CDialog::SetModalRunner([](CDialog& d) -> int {
        auto* dlg = dynamic_cast<CColorsDialog*>(&d);
        if (!dlg)
            return IDCANCEL;
        dlg->m_aColors[5] = RGB(128, 0, 0);
        return IDOK;
    });
    std::array<COLORREF, 12> colors = Defaults();
    EXPECT_TRUE(CQuarnelApp::s_runColorsDialog(nullptr, colors));
    EXPECT_EQ(colors[5], RGB(128, 0, 0));
    CDialog::SetModalRunner([](CDialog&) { return IDCANCEL; });
    colors = Defaults();
    EXPECT_FALSE(CQuarnelApp::s_runColorsDialog(nullptr, colors));
    // After a cancel the caller's array has to be as it was passed in.
    EXPECT_EQ(colors, Defaults());
    // The runner is shared by the whole process, so it must not stay set for later tests.
    CDialog::SetModalRunner(nullptr);
}

TEST_F(ColorsFixture, TheCategoryListKeepsOneEntrySelected)
{
    ASSERT_TRUE(Start());
    CColorsDialog dlg;
    dlg.m_aColors = Defaults();
    dlg.show();
    // The clicks below use item rectangles, which need the window laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    SelectRow(dlg.m_pCategories, "Stratum object");
    QWidget* viewport = dlg.m_pCategories->viewport();
    // Checks the current entry and its highlight separately, since a list can drop the highlight
    // and still keep its current item.
    auto keepsStratumObject = [&](const char* what) {
        ASSERT_NE(dlg.m_pCategories->currentItem(), nullptr) << what;
        EXPECT_TRUE(dlg.m_pCategories->currentItem()->isSelected()) << what;
        EXPECT_EQ(Current(dlg.m_pCategories), "Stratum object") << what;
        EXPECT_EQ(dlg.m_pItems->count(), 8) << what;
        EXPECT_EQ(Current(dlg.m_pItems), "Label text colour") << what;
    };
    // Below the three entries.
    const QRect last = dlg.m_pCategories->visualItemRect(dlg.m_pCategories->item(2));
    // Makes sure of blank space under the last entry; otherwise the click 4 pixels above the lower
    // edge could hit an item and prove nothing.
    ASSERT_LT(last.bottom() + 10, viewport->height());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 4));
    keepsStratumObject("blank click");
    // A Ctrl+click that would deselect the chosen entry.
    const QRect chosen = dlg.m_pCategories->visualItemRect(dlg.m_pCategories->currentItem());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, chosen.center());
    keepsStratumObject("Ctrl+click");
    // A swatch still reaches the item.
    dlg.OnColorPicked(4, RGB(255, 0, 0));
    // Slot 2 belongs to the label text colour, so the pick still went to the item shown as
    // current.
    EXPECT_EQ(dlg.m_aColors[2], RGB(255, 0, 0));
}
