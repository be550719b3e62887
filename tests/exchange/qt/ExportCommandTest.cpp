// File > Export on a diagram view: the dialog's request, the file name rules, the four formats,
// the empty diagram, read-only targets, the modified flag and the export flag.
#include <sys/stat.h>

#include <QFileInfo>
#include <algorithm>

#include "ExportFixture.h"
#include "exchange/QN_PictureFormats.h"
#include "app/CExportCommand.h"
#include "framework/CPainterDC.h"
#include "model/CArchive.h"
#include "resources/QN_Strings.h"

namespace {

// The screen the metafiles are made for: 20 inches at the view's resolution.
CDeviceCaps ReferenceOf(const CQuarnelView& view)
{
    // Only the resolution is taken from the view; pixels and millimetres are replaced so that they
    // agree. 20 inches are 508 mm, so at 96 dpi the screen is 1920 pixels over 508 mm, and a
    // length converted through it matches one converted by dpi.
    CDeviceCaps caps = CPainterDC::CapsOf(&view);
    caps.horzRes = caps.dpiX * 20;
    caps.vertRes = caps.dpiY * 20;
    caps.horzSizeMm = caps.vertSizeMm = 508;
    return caps;
}

struct ExportCommandTest : ExportFixture
{
    // Runs one export as if the user had picked this name and type. nFilterIndex counts from 1 in
    // the order of the dialog's types: 1 text, 2 enhanced metafile, 3 Windows metafile, 4 bitmap.
    // Both flags are checked here, so the tests that go through this helper cover them on failing
    // exports too.
    void Export(const std::string& name, int nFilterIndex)
    {
        Choose(name, nFilterIndex);
        CExportCommand::Run(doc, view.get());
        EXPECT_FALSE(QN_Defaults().m_bExport) << "the export flag is cleared after the command";
        EXPECT_FALSE(view->m_bOutput) << "the view's output flag is cleared after drawing";
    }
    // Gives an empty string when there is no such box, so it can be streamed into a failure
    // message without indexing past the end.
    std::string Box(size_t i = 0) const { return i < ui.m_boxes.size() ? ui.m_boxes[i].text : std::string(); }
    // The diagram rectangle in screen pixels, as the frame and the bitmap measure it.
    CRect DeviceRect(int32_t widen) const
    {
        // The view's rectangle is in thousandths of an inch. It is normalized first so that
        // widening moves the left and right edges outwards; top and bottom are not widened.
        CRect r = view->GetDiagramRect();
        r.NormalizeRect();
        r.left -= widen;
        r.right += widen;
        const int dpiX = view->logicalDpiX(), dpiY = view->logicalDpiY();
        // The edges are scaled one by one, not the width, so rounding falls on the edges. At 96
        // dpi a left edge of 0 widened by 50 becomes -50, then -4.8, then -5. The negative dpiY
        // turns upward logical y into downward pixels.
        CRect d(MulDiv(r.left, dpiX, 1000), MulDiv(r.top, -dpiY, 1000), MulDiv(r.right, dpiX, 1000),
                MulDiv(r.bottom, -dpiY, 1000));
        // The change of sign in y swaps top and bottom, so the rectangle has to be put in order
        // again before Height() is used.
        d.NormalizeRect();
        return d;
    }
};

TEST_F(ExportCommandTest, TheDialogIsAnExportDialogWithFourTypesAndTheTitleAsName)
{
    // The fake dialog reports a cancel but still records the request, so the request can be
    // examined without any export taking place.
    files.m_bOk = false;
    CExportCommand::Run(doc, view.get());
    ASSERT_EQ(files.m_dialogs.size(), 1u);
    const FakeImportExportUI::Dialog& d = files.m_dialogs[0];
    EXPECT_FALSE(d.bImport);
    EXPECT_EQ(d.nFlags, 6u);
    // The fixture's title is "Site 12.qn"; only its first word is proposed.
    EXPECT_EQ(d.proposed, "Site");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Bonn program (*.lst)", "*.lst"},
        {"Enhanced Metafile (*.emf)", "*.emf"},
        {"Windows Metafile (*.wmf)", "*.wmf"},
        {"24-bit Bitmap (*.bmp)", "*.bmp"},
    };
    // The sizes must agree before the loop indexes both lists. The order counts as well, since the
    // chosen type comes back as a position in this list.
    ASSERT_EQ(d.filters.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(d.filters[i].m_strText, expected[i].first);
        EXPECT_EQ(d.filters[i].m_strPattern, expected[i].second);
    }
    // Cancelled: nothing written, nothing shown, the flag down again.
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_TRUE(files.m_reports.empty());
    EXPECT_FALSE(QN_Defaults().m_bExport);
    // ls -A also lists names that begin with a dot, so a hidden temporary file would be noticed.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir + "')\"").c_str()), 0) << "nothing written";
}

TEST_F(ExportCommandTest, WithoutADocumentNothingHappens)
{
    CExportCommand::Run(nullptr, view.get());
    EXPECT_TRUE(files.m_dialogs.empty());
    EXPECT_FALSE(QN_Defaults().m_bExport);
}

TEST_F(ExportCommandTest, TextDatasetIsWrittenAndTheModifiedFlagKept)
{
    SmallDiagram();
    // The two rounds use different names, so the second does not run into the first one's file and
    // its replace question.
    for (bool bModified : {false, true}) {
        SCOPED_TRACE(bModified);
        doc->SetModifiedFlag(bModified);
        Export(bModified ? "plan-m" : "plan", 1);
        EXPECT_EQ(doc->IsModified(), bModified);
        const std::vector<uint8_t> bytes = Read(dir + (bModified ? "/plan-m.lst" : "/plan.lst"));
        const std::string text(bytes.begin(), bytes.end());
        // rfind with position 0 can match only at the start, so this tests that the text begins
        // with the header.
        EXPECT_EQ(text.rfind("               Stratigraphic Dataset Site 12.qn\r\n\r\n  Name\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("Wall"), std::string::npos);
        // SmallDiagram relates Wall to Floor as later, which the dataset expresses as Floor lying
        // below.
        EXPECT_NE(text.find("            below: Floor\r\n"), std::string::npos) << text;
    }
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_TRUE(files.m_reports.empty());
}

TEST_F(ExportCommandTest, AnEmptyDiagramGivesNoPictureButATextDatasetOfHeaderLines)
{
    // The fixture's new document has no strata, so these picture types have nothing to draw. The
    // boxes are cleared in each round because the recorder accumulates them.
    for (int type : {2, 3, 4}) {
        ui.m_boxes.clear();
        const std::string name = "empty" + std::to_string(type);
        Export(name, type);
        ASSERT_EQ(ui.m_boxes.size(), 1u) << type;
        const std::string ext = type == 2 ? ".emf" : type == 3 ? ".wmf" : ".bmp";
        EXPECT_EQ(Box(), "Failed to export the diagram to " + dir + "/" + name + ext + ".\nThe diagram is empty.");
        EXPECT_EQ(ui.m_boxes[0].style, unsigned(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(ui.m_boxes[0].helpId, 2003u);
        EXPECT_FALSE(Exists(dir + "/" + name + ext));
    }
    ui.m_boxes.clear();
    // The same empty document succeeds as text: the file ends right after the column heading.
    Export("empty", 1);
    EXPECT_TRUE(ui.m_boxes.empty());
    const std::vector<uint8_t> bytes = Read(dir + "/empty.lst");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "               Stratigraphic Dataset Site 12.qn\r\n\r\n  Name\r\n");
}

TEST_F(ExportCommandTest, EnhancedMetafileHasTheFrameOfTheDiagramAndItsDrawing)
{
    SmallDiagram();
    Export("plan", 2);
    ASSERT_TRUE(ui.m_boxes.empty()) << Box();
    const std::vector<uint8_t> emf = Read(dir + "/plan.emf");
    // Guards the fixed header offsets read below.
    ASSERT_GT(emf.size(), 140u);
    // Reads a little-endian value. The top byte is widened to unsigned before the shift, as
    // shifting it as an int could reach the sign bit.
    auto u32 = [&](size_t at) { return uint32_t(emf[at]) | emf[at + 1] << 8 | emf[at + 2] << 16 | uint32_t(emf[at + 3]) << 24; };
    auto i32 = [&](size_t at) { return int32_t(u32(at)); };
    EXPECT_EQ(u32(0), 1u);
    EXPECT_EQ(u32(40), 0x464D4520u);
    EXPECT_EQ(u32(48), emf.size());
    // The reference screen's millimetres agree with the view's resolution: 20 inches wide.
    EXPECT_EQ(CRect(i32(72), i32(76), i32(80), i32(84)),
              CRect(view->logicalDpiX() * 20, view->logicalDpiY() * 20, 508, 508));
    // The expected frame is computed from the view itself, so the test holds at whatever
    // resolution the platform reports.
    const CRect frame = QN_MetaFileFrame(DeviceRect(0), ReferenceOf(*view));
    EXPECT_EQ(CRect(i32(24), i32(28), i32(32), i32(36)), frame);
    // The frame is the diagram rectangle in 0.01 mm (1 pixel = 2540 / dpi of them), widened by 0.5 mm.
    const CRect r = DeviceRect(0);
    // The 0.5 mm applies on both sides, hence 100 units. A diagram 96 pixels wide at 96 dpi gives
    // 2540 + 100 = 2640; the tolerance of 1 absorbs rounding of the edges.
    EXPECT_NEAR(frame.right - frame.left, r.Width() * 2540.0 / view->logicalDpiX() + 100, 1.0);
    // The description, and the labels as UTF-16 text records.
    std::string utf16;
    // The header holds the description's length in UTF-16 units at 60 and its offset at 64.
    // Keeping the low byte is enough for this ASCII text.
    for (size_t at = u32(64), n = 0; n < u32(60); ++n, at += 2)
        utf16 += char(emf[at]);
    // The explicit length of 16 keeps the embedded and trailing nulls, which a plain C string
    // would cut off.
    EXPECT_EQ(utf16, std::string("Varnix\0Diagram\0\0", 16));
    int roundRects = 0;
    std::vector<std::string> texts;
    // Walks from record to record by the size stored 4 bytes into each. Type 44 is a rounded
    // rectangle, one per stratum here; type 84 is a Unicode text output.
    for (size_t at = 0; at + 8 <= emf.size(); at += u32(at + 4)) {
        if (u32(at) == 44)
            ++roundRects;
        if (u32(at) == 84) {
            std::string t;
            // In a text record the character count is at 44 and the string's offset at 48,
            // measured from the start of the record rather than of the file.
            for (uint32_t i = 0; i < u32(at + 44); ++i)
                t += char(emf[at + u32(at + 48) + 2 * i]);
            texts.push_back(t);
        }
        // A size of zero would leave the position unchanged and the loop would never end.
        if (u32(at + 4) == 0)
            break;
    }
    EXPECT_EQ(roundRects, 3);
    // Sorted because the order in which the labels are drawn is not part of this test.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Floor", "Pit fill", "Wall"}));
}

TEST_F(ExportCommandTest, WindowsMetafileHasThePlaceableHeaderOfTheFrame)
{
    SmallDiagram();
    Export("plan", 3);
    ASSERT_TRUE(ui.m_boxes.empty()) << Box();
    ASSERT_TRUE(files.m_reports.empty());
    const std::vector<uint8_t> wmf = Read(dir + "/plan.wmf");
    ASSERT_GT(wmf.size(), 22u + 18u);
    const CRect frame = QN_MetaFileFrame(DeviceRect(0), ReferenceOf(*view));
    const std::array<uint8_t, 22> header = QN_PlaceableHeader(frame, 1000);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), wmf.begin()));
    // After the 22 placeable bytes comes the standard header: type 1, then its own length of 9
    // words, which is 18 bytes.
    EXPECT_EQ(wmf[22], 1);  // the metafile's own header follows
    EXPECT_EQ(wmf[24], 9);
}

TEST_F(ExportCommandTest, BitmapIsTheWidenedRectangleAtScreenResolutionBottomRowFirst)
{
    SmallDiagram();
    view->SetSelection(doc->m_lstNodes.front());  // output drawing shows no selection
    Export("plan", 4);
    ASSERT_TRUE(ui.m_boxes.empty()) << Box();
    const std::vector<uint8_t> bmp = Read(dir + "/plan.bmp");
    ASSERT_GT(bmp.size(), 54u);
    auto u32 = [&](size_t at) { return uint32_t(bmp[at]) | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t(bmp[at + 3]) << 24; };
    // The bitmap is measured with 50 thousandths of an inch added at the left and right, unlike
    // the metafile frame, which starts from the unwidened rectangle.
    const CRect device = DeviceRect(50);
    const int32_t w = int32_t(u32(18)), h = int32_t(u32(22));
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(2), 54u + u32(34));
    EXPECT_EQ(bmp.size(), 54u + u32(34));
    EXPECT_EQ(w, device.Width());
    EXPECT_EQ(h, device.Height());
    // Bitmap rows are padded to a multiple of 4 bytes: 7 pixels take 21 bytes and occupy 24.
    const size_t rowBytes = (size_t(w) * 3 + 3) / 4 * 4;
    auto pixel = [&](int32_t x, int32_t yFromTop) {
        // Rows are stored bottom first, so the top row is the last one in the file. The bytes of a
        // pixel are blue, green, red, which is why they are read in reverse.
        size_t at = 54 + size_t(h - 1 - yFromTop) * rowBytes + size_t(x) * 3;
        return RGB(bmp[at + 2], bmp[at + 1], bmp[at]);
    };
    EXPECT_EQ(pixel(0, 0), TintedViewHost::kBackground);
    EXPECT_EQ(pixel(w - 1, h - 1), TintedViewHost::kBackground);
    // Inside each stratum's box, one cell in from its left edge, half-way up: the fill colour
    // (the selected one is drawn unselected).
    for (QNCObject* node : doc->m_lstNodes) {
        CRect e = view->GetElementRect(node);
        // Scaled like the edges in DeviceRect, then shifted by the picture's corner, because pixel
        // (0, 0) is the corner of the widened rectangle and not the view's origin.
        const int32_t x = MulDiv(e.left + view->GetCellWidth(), view->logicalDpiX(), 1000) - device.left;
        const int32_t y = MulDiv((e.top + e.bottom) / 2, -view->logicalDpiY(), 1000) - device.top;
        EXPECT_EQ(pixel(x, y), RGB(192, 192, 192)) << "node at level " << node->m_nLevel;
    }
    // Looks over the whole picture, since the samples above touch one point per stratum. ASSERT
    // stops at the first hit instead of reporting thousands.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_NE(pixel(x, y), RGB(255, 0, 255)) << "a selected stratum's fill at " << x << "," << y;
}

TEST_F(ExportCommandTest, PicturesFollowTheViewsZoom)
{
    SmallDiagram();
    Export("small", 4);
    Export("small", 2);
    for (int i = 0; i < 4; ++i)
        view->OnViewZoomIn();
    Export("large", 4);
    Export("large", 2);
    ASSERT_TRUE(ui.m_boxes.empty()) << Box();
    // Both formats store these fields as little-endian 32-bit values: the bitmap's width at 18,
    // the metafile frame's left at 24 and right at 32.
    auto width = [](const std::vector<uint8_t>& b, size_t at) { return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    EXPECT_GT(width(Read(dir + "/large.bmp"), 18), width(Read(dir + "/small.bmp"), 18));
    const std::vector<uint8_t> small = Read(dir + "/small.emf"), large = Read(dir + "/large.emf");
    EXPECT_GT(width(large, 32) - width(large, 24), width(small, 32) - width(small, 24)) << "frame width";
}

TEST_F(ExportCommandTest, TheExtensionIsAddedAndAnotherFileItNamesIsAskedAbout)
{
    SmallDiagram();
    // An extension of another type counts as part of the name, so the chosen type's extension is
    // appended. The matching one is recognized in any case, as plan.EMF shows.
    Export("plan.bmp", 2);
    EXPECT_TRUE(Exists(dir + "/plan.bmp.emf"));
    EXPECT_FALSE(Exists(dir + "/plan.bmp"));
    Export("plan.EMF", 2);
    EXPECT_TRUE(Exists(dir + "/plan.EMF"));
    EXPECT_FALSE(Exists(dir + "/plan.EMF.emf"));
    EXPECT_TRUE(ui.m_boxes.empty());

    // The temporary stream is closed at the end of this statement, so the old contents are on disk
    // before the export looks at the file.
    std::ofstream(dir + "/plan.emf") << "old";
    ui.m_nBoxResult = IDNO;
    Export("plan", 2);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(Box(), "plan.emf already exists.\nDo you want to replace it?");
    // The low four bits hold the set of buttons; the mask leaves out the icon bits.
    EXPECT_EQ(ui.m_boxes[0].style & 0xF, unsigned(MB_YESNO));
    EXPECT_EQ(Read(dir + "/plan.emf"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    ui.m_nBoxResult = IDYES;
    Export("plan", 2);
    EXPECT_GT(Read(dir + "/plan.emf").size(), 140u);
}

TEST_F(ExportCommandTest, AReadOnlyTargetStaysUnchanged)
{
    SmallDiagram();
    for (int type : {1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        ui.m_boxes.clear();
        files.m_reports.clear();
        const std::string ext = type == 1 ? ".lst" : type == 2 ? ".emf" : type == 3 ? ".wmf" : ".bmp";
        const std::string path = dir + "/locked" + ext;
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        const bool bModified = doc->IsModified();
        // The name already carries its extension, so the existing target raises no replace
        // question and the export goes on to the write.
        Export("locked" + ext, type);
        EXPECT_EQ(Read(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(doc->IsModified(), bModified);
        // The enhanced metafile reports its failure in a message box with its own text; the other
        // three types go through the file error report, with the cause and the path.
        if (type == 2) {
            EXPECT_EQ(Box(), "Failed to export the diagram to " + path +
                                 ".\nCannot create the enhanced records for this diagram.");
            EXPECT_TRUE(files.m_reports.empty());
            continue;
        }
        EXPECT_TRUE(ui.m_boxes.empty()) << Box();
        ASSERT_EQ(files.m_reports.size(), 1u);
        EXPECT_EQ(files.m_reports[0].path, path);
        EXPECT_EQ(files.m_reports[0].cause, CFileException::accessDenied);
        EXPECT_TRUE(files.m_reports[0].bSaving);
        EXPECT_EQ(files.m_reports[0].nIDPrompt, 2003u);
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir + "' | grep -v '^locked')\"").c_str()), 0);
}

TEST_F(ExportCommandTest, APictureNeedsADiagramView)
{
    SmallDiagram();
    Choose("plan", 3);
    // Called directly because Export passes the fixture's view.
    CExportCommand::Run(doc, nullptr);
    EXPECT_EQ(Box(), "Failed to export the diagram to " + dir +
                         "/plan.wmf.\nInternal error. Cannot find attached view information.");
    EXPECT_FALSE(Exists(dir + "/plan.wmf"));
}

}  // namespace

// A picture over 2 GiB of 32-bit pixels (Qt's raster engine would crash drawing it) is refused
// with 2005 before any image is made, and no file is written.
TEST_F(ExportCommandTest, ABitmapThePainterCannotTakeIsRefusedBeforeItIsMade)
{
    ASSERT_NE(Stratum(1, 1, "A"), nullptr);
    QNCStratum* b = Stratum(2, 2, "B");
    ASSERT_NE(b, nullptr);
    doc->m_aLevelHeight[1] = 1000;  // a tall picture of two strata
    // B moves right until the picture needs a little over 2^31 bytes.
    auto widthAt = [&](int32_t position) {
        // EXPECT is used because ASSERT returns without a value, which a lambda returning a
        // rectangle does not allow. OnUpdate has to follow the move so that the view measures the
        // new layout.
        EXPECT_TRUE(doc->MoveStratum(b, {2, position}, true));
        view->OnUpdate(nullptr, 0, nullptr);
        return DeviceRect(50);
    };
    const CRect near = widthAt(1000), far = widthAt(2000);
    const double pixelsPerPosition = (far.Width() - near.Width()) / 1000.0;
    // Extrapolates from the two measurements, as width grows linearly with position. With a height
    // of 1000, a width of 10000 and 10 pixels per position, 2.2e9 / 4 / 1000 asks for 550000
    // pixels, so B goes to 1000 + 54000 = 55000.
    widthAt(1000 + int32_t((2.2e9 / 4 / near.Height() - near.Width()) / pixelsPerPosition));
    const CRect device = DeviceRect(50);
    const double bytes = 4.0 * device.Width() * device.Height();
    // Measured again after the move: the lower bound proves that the picture really exceeds the
    // limit, the upper one that the extrapolation landed near its target.
    ASSERT_GT(bytes, double(INT32_MAX)) << device.Width() << " x " << device.Height();
    ASSERT_LT(bytes, 2.6e9) << device.Width() << " x " << device.Height();

    Export("huge", 4);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(Box(), "Failed to export the diagram to " + dir + "/huge.bmp.\n" + QN_LoadString(2005));
    EXPECT_FALSE(Exists(dir + "/huge.bmp"));
}
