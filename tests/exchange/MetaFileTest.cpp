// Enhanced and placeable Windows metafiles of recorded drawings: whole files of small drawings
// byte for byte, the records the drawing state gives, the frame and header arithmetic, and
// pictures too large for 16-bit coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "PictureTestSupport.h"
#include "exchange/CMetaFileDC.h"
#include "exchange/QN_PictureFormats.h"

namespace {

// The length is given because the text has zero characters inside: 6 + 1 + 7 + 2 = 16. Built from
// the literal alone, the view would end after the first word.
constexpr std::string_view kDescription("Varnix\0Diagram\0\0", 16);

struct MetaFileTest : ::testing::Test
{
    FakeTextMetrics metrics;
    CMetaFileDC dc;
    // The frame that QN_MetaFileFrame gives for 96 by 48 pixels, which is one inch by half an
    // inch, the extent of DrawLine.
    CRect frame{-50, 0, 2590, 1271};

    void SetUp() override
    {
        dc.SetTextMetricsSource(&metrics);
        ASSERT_TRUE(dc.CreateEnhanced(ReferenceScreen(), &frame, kDescription));
        dc.SetMapMode(MM_HIENGLISH);
    }
    // Ends the recording and hands the picture to the caller. It works once per recording, since
    // closing a context that is not recording gives null.
    std::unique_ptr<QN_EnhMetaFile> Close()
    {
        auto picture = dc.CloseEnhanced();
        EXPECT_TRUE(picture);
        return picture;
    }
    // One red line, an inch right and half an inch down.
    void DrawLine()
    {
        // Static, so that the pen outlives this call: it is still selected in dc when the picture
        // is closed later.
        static CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        dc.SelectObject(&pen);
        dc.MoveTo(0, 0);
        dc.LineTo(1000, -500);
    }
};

// The record types in file order, from the header (1) to the end of file (14).
std::vector<uint32_t> Types(const std::vector<uint8_t>& emf)
{
    std::vector<uint32_t> out;
    for (const EmfRecord& r : EmfRecords(emf))
        out.push_back(r.type);
    return out;
}

TEST(MetaFileFrame, DevicePixelsToHundredthsOfMillimetresWidenedByHalfAMillimetre)
{
    const CDeviceCaps caps = ReferenceScreen();
    // The reference screen has 1920 pixels on 508 mm across and 1080 on 286 mm down. So 96 pixels
    // are 2540 hundredths, and 48 are 1271.1, cut to 1271. The extra 50 go to the left and right
    // only; top and bottom stay as converted.
    EXPECT_EQ(QN_MetaFileFrame(CRect(0, 0, 96, 48), caps), CRect(-50, 0, 2590, 1271));
    // Truncated toward zero, both signs.
    EXPECT_EQ(QN_MetaFileFrame(CRect(-1, -1, 1, 1), caps), CRect(-76, -26, 76, 26));
}

TEST(PlaceableHeader, BoundingBoxInThousandthsOfAnInchAndChecksum)
{
    // A coordinate c in hundredths of a millimetre becomes c * 1000 / 2540, rounded to the nearest
    // unit: -50 gives -19.7 and so -20, 2490 gives 980.3 and so 980, and 1270 gives exactly 500.
    const std::array<uint8_t, 22> h = QN_PlaceableHeader(CRect(-50, 0, 2490, 1270), 1000);
    std::vector<uint8_t> v(h.begin(), h.end());
    EXPECT_EQ(U32At(v, 0), 0x9AC6CDD7u);
    EXPECT_EQ(U16At(v, 4), 0);
    EXPECT_EQ(I16At(v, 6), -20);
    EXPECT_EQ(I16At(v, 8), 0);
    EXPECT_EQ(I16At(v, 10), 980);
    EXPECT_EQ(I16At(v, 12), 500);
    EXPECT_EQ(U16At(v, 14), 1000);
    EXPECT_EQ(U32At(v, 16), 0u);
    // The last word is the exclusive or of the ten before it, so combining all eleven must cancel
    // to zero.
    uint16_t all = 0;
    for (size_t i = 0; i < 22; i += 2)
        all ^= U16At(v, i);
    EXPECT_EQ(all, 0) << "the exclusive or of all eleven words";
}

TEST(PlaceableHeader, UnitsPerInchKeepEveryCoordinateWithin16Bits)
{
    // The argument is an extent at 1000 units per inch, and the result is the largest whole number
    // of units, up to 1000, that brings it down to 32767. For 32768 this is 32767 * 1000 / 32768 =
    // 999.97, cut to 999; for 65534 it is 500.
    EXPECT_EQ(QN_PlaceableUnitsPerInch(0), 1000);
    EXPECT_EQ(QN_PlaceableUnitsPerInch(32767), 1000);
    EXPECT_EQ(QN_PlaceableUnitsPerInch(32768), 999);
    EXPECT_EQ(QN_PlaceableUnitsPerInch(65534), 500);
    // The quotient is far below one here. The result stops at 1, because a header with zero units
    // per inch would give the picture no size.
    EXPECT_EQ(QN_PlaceableUnitsPerInch(int64_t(1) << 40), 1);
}

TEST_F(MetaFileTest, EnhancedMetafileOfOneLineByteForByte)
{
    DrawLine();
    const std::vector<uint8_t> emf = Close()->GetEnhMetaFileBits();

    Bytes e;
    e.u32(1).u32(140);                       // header
    e.rect(0, 0, 96, 48);                    // bounds, reference pixels
    e.rect(-50, 0, 2590, 1271);              // frame, 0.01 mm
    e.u32(0x464D4520).u32(0x10000);          // " EMF", version
    e.u32(312).u32(10).u16(7).u16(0);        // bytes, records, handles, reserved
    e.u32(16).u32(108).u32(0);               // description: 16 characters at 108; no palette
    e.i32(1920).i32(1080).i32(508).i32(286); // device pixels and millimetres
    e.u32(0).u32(0).u32(0);                  // no pixel format, no OpenGL
    e.i32(508000).i32(286000);               // micrometres
    e.utf16(std::u16string_view(u"Varnix\0Diagram\0\0", 16));
    // The view's MM_HIENGLISH as the same scale with y growing downwards.
    e.u32(17).u32(12).u32(8);                          // MM_ANISOTROPIC
    e.u32(9).u32(16).i32(1000).i32(1000);              // window: 1000 units
    e.u32(11).u32(16).i32(96).i32(96);                 // are 96 pixels, y down

    // The red pen of width 1 in slot 1, as wide as a one-pixel pen of the screen can be.
    e.u32(38).u32(28).u32(1).u32(0).i32(15).i32(0).u32(0xFF);
    e.u32(37).u32(12).u32(1);                          // selected
    e.u32(4).u32(44).rect(0, 0, 96, 48).u32(2).i32(0).i32(0).i32(1000).i32(500);
    e.u32(37).u32(12).u32(0x80000007);                 // the stock black pen back
    e.u32(40).u32(12).u32(1);                          // and the picture's pen deleted
    e.u32(14).u32(20).u32(0).u32(16).u32(20);          // end of file
    EXPECT_EQ(emf, e.b);
}

TEST_F(MetaFileTest, PlaceableWindowsMetafileOfOneLineByteForByte)
{
    DrawLine();
    const std::vector<uint8_t> wmf = QN_PlaceableMetaFile(*Close());

    // Frame (-50, 0, 2590, 1271) in 0.01 mm: the box (-20, 0, 1020, 500) in 0.001 inch.
    Bytes e;
    e.u32(0x9AC6CDD7).u16(0).i16(-20).i16(0).i16(1020).i16(500).u16(1000).u32(0);
    e.u16(0xCDD7 ^ 0x9AC6 ^ 0xFFEC ^ 1020 ^ 500 ^ 1000);
    e.u16(1).u16(9).u16(0x300).u32(46).u16(1).u32(8).u16(0);  // header: 46 words, 1 object
    e.u32(4).u16(0x0103).u16(8);                                // MM_ANISOTROPIC
    e.u32(5).u16(0x020B).i16(0).i16(-20);                       // window origin (y, x)
    e.u32(5).u16(0x020C).i16(500).i16(1040);                    // window extent (y, x)
    e.u32(8).u16(0x02FA).u16(0).i16(15).i16(0).u32(0xFF);       // the pen in slot 0
    e.u32(4).u16(0x012D).u16(0);                                // selected
    e.u32(8).u16(0x0325).i16(2).i16(0).i16(0).i16(1000).i16(500);
    e.u32(3).u16(0);                                            // end of file
    EXPECT_EQ(wmf, e.b);
}

// A pen the reference device draws one pixel wide is recorded as wide as it can be and still
// be drawn so; wider pens, dotted pens and mappings whose unit is a pixel keep their width.
TEST(MetaFilePenWidth, OnePixelSolidPensAreRecordedAsWideAsOnePixelAllows)
{
    struct Case
    {
        int dpi, mapMode, style, width, recorded;
    } cases[] = {
        {96, MM_HIENGLISH, PS_SOLID, 0, 15},   // 15 units are 1.44 pixels, 16 would be 2
        {96, MM_HIENGLISH, PS_SOLID, 1, 15},
        {96, MM_HIENGLISH, PS_SOLID, 15, 15},
        {96, MM_HIENGLISH, PS_SOLID, 16, 16},  // two pixels on the screen already
        {96, MM_HIENGLISH, PS_SOLID, 40, 40},
        {144, MM_HIENGLISH, PS_SOLID, 1, 10},  // 1.44 pixels of a finer screen
        {96, MM_HIENGLISH, PS_DOT, 0, 0},
        {96, MM_HIENGLISH, PS_NULL, 0, 0},
        {96, MM_TEXT, PS_SOLID, 0, 1},
        {96, MM_TEXT, PS_SOLID, 1, 1},
    };
    for (const Case& c : cases) {
        CDeviceCaps caps = ReferenceScreen();
        caps.dpiX = caps.dpiY = c.dpi;
        CMetaFileDC dc;
        ASSERT_TRUE(dc.CreateEnhanced(caps, nullptr, {}));
        dc.SetMapMode(c.mapMode);
        CPen pen(c.style, c.width, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        dc.MoveTo(0, 0);
        dc.LineTo(100, 0);
        const auto picture = dc.CloseEnhanced();
        ASSERT_EQ(picture->m_records.size(), 1u);
        EXPECT_EQ(picture->m_states[picture->m_records[0].m_nState].m_nPenWidth, c.recorded)
            << c.dpi << " dpi, mapping " << c.mapMode << ", style " << c.style << ", width " << c.width;
    }
}

TEST_F(MetaFileTest, LinesThatGoOnFromTheLastEndBecomeOnePolyline)
{
    dc.MoveTo(0, 0);
    dc.LineTo(100, 0);
    dc.LineTo(100, -100);
    dc.LineTo(0, -100);
    dc.MoveTo(500, 0);  // a new start
    dc.LineTo(600, 0);
    const std::vector<uint8_t> emf = Close()->GetEnhMetaFileBits();
    std::vector<EmfRecord> records = EmfRecords(emf);
    std::vector<uint32_t> counts;
    for (const EmfRecord& r : records)
        if (r.type == 4)
            counts.push_back(U32At(emf, r.at + 24));
    // Three joined lines share their corners and need four points; the separate line after the
    // second MoveTo has two.
    EXPECT_EQ(counts, (std::vector<uint32_t>{4, 2}));
    // The context's default pen, created by the picture itself once.
    const std::vector<uint32_t> types = Types(emf);
    EXPECT_EQ(std::count(types.begin(), types.end(), 38u), 1);
}

TEST_F(MetaFileTest, ObjectsAreCreatedOnlyWhenTheStateChangesAndSlotsAlternate)
{
    CPen a(PS_SOLID, 0, RGB(1, 2, 3)), b(PS_DOT, 0, RGB(4, 5, 6)), a2(PS_SOLID, 0, RGB(1, 2, 3));
    dc.SelectObject(&a);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    dc.MoveTo(0, -20);
    dc.LineTo(10, -20);  // same pen: nothing new
    dc.SelectObject(&b);
    dc.MoveTo(0, -40);
    dc.LineTo(10, -40);
    dc.SelectObject(&a2);  // another object with the first one's values
    dc.MoveTo(0, -60);
    dc.LineTo(10, -60);
    const std::vector<uint8_t> emf = Close()->GetEnhMetaFileBits();
    std::vector<std::pair<uint32_t, uint32_t>> objects;  // (type, handle) of creates, selects, deletes
    for (const EmfRecord& r : EmfRecords(emf))
        if (r.type == 37 || r.type == 38 || r.type == 40)
            objects.push_back({r.type, U32At(emf, r.at + 8)});
    // The new pen is created and selected before the old one is deleted. Both exist for a moment,
    // so they need two slots, which are used in turn. Pen a was deleted when b came, so its values
    // have to be created again for a2.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {38, 1}, {37, 1},           // pen a
        {38, 2}, {37, 2}, {40, 1},  // pen b in the other slot, a deleted
        {38, 1}, {37, 1}, {40, 2},  // a's values again in slot 1
        {37, 0x80000007}, {40, 1},  // clean-up
    };
    EXPECT_EQ(objects, expected);
    // The same count as in the one-line picture, which uses a single slot: it does not follow the
    // number of objects in use.
    EXPECT_EQ(U16At(emf, 56), 7) << "handles in the header";
}

TEST_F(MetaFileTest, TextIsUtf16OfTheCodePageWithTheMeasuredAdvances)
{
    LOGFONT lf{};
    lf.lfHeight = -139;
    lf.lfWeight = 700;
    SetLogFontFaceName(lf, "Liberation Sans");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(200, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    const CRect clip(100, -100, 900, -400);
    dc.ExtTextOut(500, -300, ETO_CLIPPED, &clip, "A\x80\xe9");
    auto picture = Close();

    const std::vector<uint8_t> emf = picture->GetEnhMetaFileBits();
    const std::vector<EmfRecord> records = EmfRecords(emf);
    // Returns the first record of the type. If there is none, the test has failed already, and the
    // zero record keeps the reads that follow at the start of the file instead of going through
    // the end iterator.
    auto find = [&](uint32_t type) {
        auto it = std::find_if(records.begin(), records.end(), [&](const EmfRecord& r) { return r.type == type; });
        EXPECT_NE(it, records.end()) << "record " << type;
        return it == records.end() ? EmfRecord{0, 0, 0} : *it;
    };
    const EmfRecord f = find(82);
    ASSERT_EQ(f.size, 332u);
    // The logical font starts at byte 12 of the record, after type, size and handle. Its weight is
    // 16 bytes further on and its face name 28, which gives the offsets 28 and 40.
    EXPECT_EQ(I32At(emf, f.at + 12), -139);
    EXPECT_EQ(I32At(emf, f.at + 28), 700);
    std::u16string face;
    for (size_t i = 0; U16At(emf, f.at + 40 + 2 * i); ++i)
        face += char16_t(U16At(emf, f.at + 40 + 2 * i));
    EXPECT_EQ(face, u"Liberation Sans");
    EXPECT_EQ(U32At(emf, find(24).at + 8), RGB(200, 0, 0));
    EXPECT_EQ(U32At(emf, find(18).at + 8), 1u);  // TRANSPARENT
    EXPECT_EQ(U32At(emf, find(22).at + 8), unsigned(TA_CENTER | TA_BOTTOM));

    const EmfRecord t = find(84);
    EXPECT_EQ(I32At(emf, t.at + 36), 500);
    EXPECT_EQ(I32At(emf, t.at + 40), 300);  // y down
    ASSERT_EQ(U32At(emf, t.at + 44), 3u);  // characters
    // Both offsets count from the start of the text record, not of the file, so t.at is added
    // wherever they are used.
    const uint32_t offString = U32At(emf, t.at + 48), offDx = U32At(emf, t.at + 72);
    EXPECT_EQ(U32At(emf, t.at + 52), unsigned(ETO_CLIPPED));
    EXPECT_EQ(I32At(emf, t.at + 56), 100);
    EXPECT_EQ(I32At(emf, t.at + 60), 100);
    EXPECT_EQ(U16At(emf, t.at + offString), 0x0041);
    EXPECT_EQ(U16At(emf, t.at + offString + 2), 0x20AC);  // the euro sign of byte 0x80
    EXPECT_EQ(U16At(emf, t.at + offString + 4), 0x00E9);
    // 139 thousandths of an inch are 13 pixels; half of them, 6 pixels, are 63 units.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(I32At(emf, t.at + offDx + 4 * i), 63);
    EXPECT_LE(offDx + 12, t.size);

    // The Windows metafile keeps the code page's bytes and the advances in its units.
    const std::vector<uint8_t> wmf = picture->GetWinMetaFileBits(1000);
    bool seen = false;
    for (const WmfRecord& r : WmfRecords(wmf, 0)) {
        if (r.function == 0x02FB) {
            EXPECT_EQ(I16At(wmf, r.Param(0)), -139);
        }
        if (r.function != 0x0A32)
            continue;
        seen = true;
        EXPECT_EQ(I16At(wmf, r.Param(0)), 300);  // y, measured downwards
        EXPECT_EQ(I16At(wmf, r.Param(1)), 500);
        EXPECT_EQ(I16At(wmf, r.Param(2)), 3);
        EXPECT_EQ(U16At(wmf, r.Param(3)), unsigned(ETO_CLIPPED));
        // Eight words come before the text: y, x, the count, the options and the four edges of the
        // clip rectangle. The three text bytes are padded to an even number, which is why the
        // advances start at text + 4.
        const size_t text = r.Param(8);
        EXPECT_EQ(wmf[text], 'A');
        EXPECT_EQ(wmf[text + 1], 0x80);
        EXPECT_EQ(wmf[text + 2], 0xE9);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(I16At(wmf, text + 4 + 2 * i), 63);
    }
    // Without this, a file with no text record would pass, as the checks in the loop would not
    // run.
    EXPECT_TRUE(seen);
}

TEST_F(MetaFileTest, SolidFillsAreRectanglesWithoutAPen)
{
    dc.FillSolidRect(CRect(0, 0, 2000, -1000), RGB(10, 20, 30));
    const std::vector<uint8_t> emf = Close()->GetEnhMetaFileBits();
    std::vector<uint32_t> drawn;
    for (const EmfRecord& r : EmfRecords(emf)) {
        // Rectangle records are outlined with the selected pen, so a fill has to select a null pen
        // to cover just its own area.
        if (r.type == 38) {
            EXPECT_EQ(U32At(emf, r.at + 12), unsigned(PS_NULL));
        }
        if (r.type == 39) {
            EXPECT_EQ(U32At(emf, r.at + 12), unsigned(BS_SOLID));
            EXPECT_EQ(U32At(emf, r.at + 16), RGB(10, 20, 30));
        }
        if (r.type == 43) {
            EXPECT_EQ(I32At(emf, r.at + 8), 0);
            EXPECT_EQ(I32At(emf, r.at + 12), 0);
            EXPECT_EQ(I32At(emf, r.at + 16), 2000);
            EXPECT_EQ(I32At(emf, r.at + 20), 1000);
        }
        drawn.push_back(r.type);
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 43u), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 38u), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 39u), 1);
}

// The brush each fill of a picture is drawn with, as a reader that starts without any brush
// sees it: the colour of the brush the picture created and selected, or -1 when none is.
std::vector<int64_t> EmfFillBrushes(const std::vector<uint8_t>& emf)
{
    // Pens and fonts take handles from the same numbers, so selecting a handle that is not in this
    // map leaves the brush as it is. Deleting removes the entry, or a pen that gets the slot later
    // would be taken for a brush.
    std::map<uint32_t, int64_t> created;  // handle -> colour, brushes only
    int64_t selected = -1;
    std::vector<int64_t> fills;
    for (const EmfRecord& r : EmfRecords(emf)) {
        if (r.type == 39)
            created[U32At(emf, r.at + 8)] = U32At(emf, r.at + 16);
        else if (r.type == 37 && created.count(U32At(emf, r.at + 8)))
            selected = created[U32At(emf, r.at + 8)];
        else if (r.type == 37 && U32At(emf, r.at + 8) >= 0x80000000u)
            selected = -1;  // a stock object: the reader's own idea of it
        else if (r.type == 40)
            created.erase(U32At(emf, r.at + 8));
        else if (r.type == 43 || r.type == 44 || r.type == 3)
            fills.push_back(selected);
    }
    return fills;
}
std::vector<int64_t> WmfFillBrushes(const std::vector<uint8_t>& wmf)
{
    // Create records of this format carry no handle: a new object takes the lowest free slot, and
    // later records refer to it by that index. Pens and fonts must therefore be entered too, or
    // the brush indices would be off.
    std::vector<int64_t> table;  // object slots: brush colour, -2 another object, -3 free
    auto create = [&](int64_t what) {
        auto it = std::find(table.begin(), table.end(), -3);
        if (it == table.end())
            table.push_back(what);
        else
            *it = what;
    };
    int64_t selected = -1;
    std::vector<int64_t> fills;
    for (const WmfRecord& r : WmfRecords(wmf, 0)) {
        switch (r.function) {
        case 0x02FC: create(U32At(wmf, r.Param(1))); break;
        case 0x02FA:
        case 0x02FB: create(-2); break;
        case 0x012D:
            // Only entries from 0 up are brush colours; selecting a pen or font (-2) keeps the
            // current brush.
            if (table.at(U16At(wmf, r.Param(0))) >= 0)
                selected = table[U16At(wmf, r.Param(0))];
            break;
        case 0x01F0: table.at(U16At(wmf, r.Param(0))) = -3; break;
        case 0x041B:
        case 0x061C:
        case 0x0324: fills.push_back(selected); break;
        default: break;
        }
    }
    return fills;
}

TEST_F(MetaFileTest, EveryFillIsDrawnWithABrushThePictureSelected)
{
    // A white background and strata in the context's default white brush: nothing the
    // reader must already know.
    dc.FillSolidRect(CRect(0, 0, 2000, -1000), RGB(255, 255, 255));
    dc.RoundRect(CRect(100, -100, 400, -300), CPoint(60, 40));
    CBrush green(RGB(200, 255, 200));
    CBrush* old = dc.SelectObject(&green);
    dc.Rectangle(CRect(500, -100, 800, -300));
    // This fill needs a red brush of its own. The triangle drawn after it must come out white
    // again, neither red nor green.
    dc.FillSolidRect(CRect(900, -100, 950, -150), RGB(255, 0, 0));
    dc.SelectObject(old);
    const CPoint triangle[3] = {{0, -500}, {100, -600}, {0, -600}};
    dc.Polygon(triangle, 3);
    auto picture = Close();
    const std::vector<int64_t> expected = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(200, 255, 200),
                                           RGB(255, 0, 0), RGB(255, 255, 255)};
    EXPECT_EQ(EmfFillBrushes(picture->GetEnhMetaFileBits()), expected);
    EXPECT_EQ(WmfFillBrushes(picture->GetWinMetaFileBits(1000)), expected);
}

TEST_F(MetaFileTest, RoundedCornersArePositiveSizesInEveryMapping)
{
    dc.RoundRect(CRect(100, -100, 400, -300), CPoint(60, 40));
    // The same upward y by another route: a negative viewport height instead of the fixed mapping
    // mode. Turning y around must not turn the corner height into -40 in either case.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(96, -96);
    dc.RoundRect(CRect(100, -100, 400, -300), CPoint(60, 40));
    const std::vector<uint8_t> emf = Close()->GetEnhMetaFileBits();
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const EmfRecord& r : EmfRecords(emf))
        if (r.type == 44)
            corners.push_back({I32At(emf, r.at + 24), I32At(emf, r.at + 28)});
    EXPECT_EQ(corners, (std::vector<std::pair<int32_t, int32_t>>{{60, 40}, {60, 40}}));
}

TEST_F(MetaFileTest, EveryDrawingCallHasItsRecord)
{
    CBrush brush(RGB(200, 255, 200));
    dc.SelectObject(&brush);
    dc.Rectangle(CRect(0, 0, 100, -100));
    dc.RoundRect(CRect(200, 0, 400, -100), CPoint(50, 40));
    const CPoint triangle[3] = {{0, -200}, {100, -300}, {0, -300}};
    dc.Polygon(triangle, 3);
    dc.SetPixel(5, -5, RGB(1, 1, 1));
    dc.IntersectClipRect(CRect(0, 0, 50, -50));
    const std::vector<uint32_t> types = Types(Close()->GetEnhMetaFileBits());
    // In order: Rectangle, RoundRect, Polygon, SetPixel, IntersectClipRect and the creation of the
    // brush.
    for (uint32_t type : {43u, 44u, 3u, 15u, 30u, 39u})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << "record " << type;
    EXPECT_EQ(types.front(), 1u);
    EXPECT_EQ(types.back(), 14u);
}

TEST_F(MetaFileTest, AnAnisotropicMappingIsRecordedWithItsExtents)
{
    dc.ScaleToFit(CSize(1000, 500), CSize(200, 100));
    dc.MoveTo(0, 0);
    dc.LineTo(1000, 500);
    const std::vector<uint8_t> emf = Close()->GetEnhMetaFileBits();
    std::vector<std::pair<uint32_t, std::pair<int32_t, int32_t>>> mapping;
    for (const EmfRecord& r : EmfRecords(emf)) {
        if (r.type == 17)
            mapping.push_back({r.type, {I32At(emf, r.at + 8), 0}});
        if (r.type == 9 || r.type == 11)
            mapping.push_back({r.type, {I32At(emf, r.at + 8), I32At(emf, r.at + 12)}});
    }
    const std::vector<std::pair<uint32_t, std::pair<int32_t, int32_t>>> expected = {
        {17, {MM_ANISOTROPIC, 0}}, {9, {1000, 500}}, {11, {200, 100}}};
    // The list holds just these three records. The fixture's MM_HIENGLISH was replaced before
    // anything was drawn, and it leaves no trace in the file.
    EXPECT_EQ(mapping, expected);
}

TEST(MetaFileRecording, HeaderCountsAndSizesMatchTheFile)
{
    FakeTextMetrics metrics;
    CMetaFileDC dc;
    dc.SetTextMetricsSource(&metrics);
    ASSERT_TRUE(dc.CreateEnhanced(ReferenceScreen(), nullptr, ""));
    EXPECT_FALSE(dc.CreateEnhanced(ReferenceScreen(), nullptr, "")) << "one recording at a time";
    dc.SetMapMode(MM_HIENGLISH);
    dc.Rectangle(CRect(1000, -1000, 2000, -2000));
    auto picture = dc.CloseEnhanced();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(dc.CloseEnhanced());
    const std::vector<uint8_t> emf = picture->GetEnhMetaFileBits();
    EXPECT_EQ(U32At(emf, 48), emf.size());
    EXPECT_EQ(U32At(emf, 52), EmfRecords(emf).size());
    EXPECT_EQ(U32At(emf, 64), 0u) << "no description";
    // Without a frame, the bounds give it: pixels 96..192 are 2540..5080 hundredths of a mm.
    EXPECT_EQ(picture->GetBounds(), CRect(96, 96, 192, 192));
    EXPECT_EQ(picture->GetFrame(), CRect(2540, 2542, 5080, 5084));
}

TEST(LargePicture, WindowsMetafileUnitsShrinkSoThatNoCoordinateWraps)
{
    // 50 by 30 inches: at 1000 units per inch the right edge would wrap to a negative number.
    CMetaFileDC dc;
    const CDeviceCaps caps = ReferenceScreen();
    const CRect frame = QN_MetaFileFrame(CRect(0, 0, 4800, 2880), caps);
    ASSERT_TRUE(dc.CreateEnhanced(caps, &frame, kDescription));
    dc.SetMapMode(MM_HIENGLISH);
    dc.MoveTo(0, 0);
    dc.LineTo(50000, -30000);
    auto picture = dc.CloseEnhanced();
    const std::vector<uint8_t> wmf = QN_PlaceableMetaFile(*picture);
    ASSERT_GT(wmf.size(), 22u);
    // The right edge is about 50020 thousandths of an inch, and 32767 / 50.02 leaves some 655
    // units per inch. At 1000 units the line's end, 50000, would be stored as 50000 - 65536 =
    // -15536.
    const int units = U16At(wmf, 14);
    EXPECT_LT(units, 1000);
    EXPECT_GT(units, 600);
    const int16_t right = I16At(wmf, 10), bottom = I16At(wmf, 12);
    EXPECT_GT(right, 32000);
    EXPECT_GT(bottom, 0);
    bool seen = false;
    // The records are read from byte 22, behind the placeable header; files from
    // GetWinMetaFileBits have none and are read from 0.
    for (const WmfRecord& r : WmfRecords(wmf, 22)) {
        if (r.function != 0x0325)
            continue;
        seen = true;
        // Parameter 0 is the point count and 1 and 2 are the start, so the line's end is in 3 and
        // 4.
        const int16_t x = I16At(wmf, r.Param(3)), y = I16At(wmf, r.Param(4));
        EXPECT_NEAR(x, 50000 * units / 1000, 2);
        EXPECT_GT(y, 0);
        EXPECT_LE(x, right);
        EXPECT_LE(y, bottom);
    }
    EXPECT_TRUE(seen);
}

}  // namespace
