// The recorded picture as an enhanced metafile: the header (bounds in reference pixels, frame
// in 0.01 mm, the reference device's size, the description), the records of the drawing in
// logical units with the mapping mode they were drawn in, and the end-of-file record.
//
// A drawing made in a mapping whose y axis grows upwards (MM_HIENGLISH, the view's) is written in
// an anisotropic mapping of the same scale whose y axis grows downwards, every y negated: the
// same picture, but sizes (rounded corners, extents) are positive both in the records and on
// the device, which is how every reader takes them.
//
// Drawing objects are created as the drawing needs them: each kind (pen, brush, font) has two
// object slots, a new object goes into the one not selected, is selected, and the one it
// replaces is deleted. Only state that changes is written, but nothing is left to the reader's
// defaults: the first line, fill and text create their pen, brush, font and text settings (some
// readers start with a black brush, which would paint over the whole picture).
#include <algorithm>
#include <cstdlib>

#include "platform/QN_Cp1252Table.h"
#include "exchange/QN_EnhMetaFile.h"
#include "exchange/QN_LeBuffer.h"

namespace {

enum : uint32_t
{
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
};

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x00010000;
constexpr uint32_t kStock = 0x80000000;
constexpr uint32_t kStockWhiteBrush = kStock | 0;
constexpr uint32_t kStockBlackPen = kStock | 7;
constexpr uint32_t kStockSystemFont = kStock | 13;
constexpr uint32_t kGmCompatible = 1;
constexpr size_t kHeaderSize = 108;  // with both header extensions

// Object slots: two for each kind.
constexpr uint32_t kPenSlots[2] = {1, 2};
constexpr uint32_t kBrushSlots[2] = {3, 4};
constexpr uint32_t kFontSlots[2] = {5, 6};
constexpr uint16_t kHandleCount = 7;  // slot 0 is reserved

// The state of a solid fill: no pen, a brush of the colour.
QN_MetaState FillState(const QN_MetaState& s, COLORREF color)
{
    QN_MetaState f = s;
    f.m_nPenStyle = PS_NULL;
    f.m_nPenWidth = 0;
    f.m_penColor = RGB(0, 0, 0);
    f.m_nBrushStyle = BS_SOLID;
    f.m_brushColor = color;
    return f;
}

class EmfWriter
{
public:
    explicit EmfWriter(const QN_EnhMetaFile& file) : m_file(file) {}

    std::vector<uint8_t> Write()
    {
        WriteHeader();
        for (const QN_MetaRecord& r : m_file.m_records)
            WriteRecord(r);
        // Put the stock objects back and delete the picture's own.
        if (m_pen) {
            Select(kStockBlackPen);
            Delete(m_pen);
        }
        if (m_brush) {
            Select(kStockWhiteBrush);
            Delete(m_brush);
        }
        if (m_font) {
            Select(kStockSystemFont);
            Delete(m_font);
        }
        size_t at = Begin(EMR_EOF);
        m_b.U32(0);   // no palette entries
        m_b.U32(16);  // offset of the (empty) palette
        m_b.U32(20);  // this record's size, repeated at its end
        End(at);

        m_b.PatchU32(48, static_cast<uint32_t>(m_b.Size()));
        m_b.PatchU32(52, m_nRecords);
        m_b.PatchU16(56, m_bUsedObjects ? kHandleCount : 1);
        return std::move(m_b.m_bytes);
    }

private:
    size_t Begin(uint32_t type)
    {
        size_t at = m_b.Size();
        m_b.U32(type);
        m_b.U32(0);
        ++m_nRecords;
        return at;
    }
    void End(size_t at)
    {
        while ((m_b.Size() - at) % 4)
            m_b.U8(0);
        m_b.PatchU32(at + 4, static_cast<uint32_t>(m_b.Size() - at));
    }
    void Rect(const CRect& r)
    {
        m_b.I32(r.left);
        m_b.I32(r.top);
        m_b.I32(r.right);
        m_b.I32(r.bottom);
    }
    void Bounds(const QN_MetaRecord& r) { Rect(r.m_bHasBounds ? r.m_bounds : CRect(0, 0, -1, -1)); }
    // A rectangle with its corners in the order that maps to left < right and top < bottom on
    // the device. The platform orders them itself; some readers do not.
    static int Sign(int32_t a, int32_t b) { return (a < 0) == (b < 0) ? 1 : -1; }
    void OrientedRect(const CRect& r, const QN_MetaState& s)
    {
        const bool bRight = Sign(s.m_vpExt.cx, s.m_winExt.cx) > 0, bDown = Sign(s.m_vpExt.cy, s.m_winExt.cy) > 0;
        const int32_t lo = std::min(r.left, r.right), hi = std::max(r.left, r.right);
        const int32_t top = std::min(Y(r.top), Y(r.bottom)), bottom = std::max(Y(r.top), Y(r.bottom));
        Rect(CRect(bRight ? lo : hi, bDown ? top : bottom, bRight ? hi : lo, bDown ? bottom : top));
    }
    // A corner ellipse's size as the platform's own metafiles carry it: a size, positive.
    void CornerSize(CPoint size)
    {
        m_b.I32(std::abs(size.x));
        m_b.I32(std::abs(size.y));
    }
    void Simple(uint32_t type, uint32_t value)
    {
        size_t at = Begin(type);
        m_b.U32(value);
        End(at);
    }
    void Pair(uint32_t type, int32_t a, int32_t b)
    {
        size_t at = Begin(type);
        m_b.I32(a);
        m_b.I32(b);
        End(at);
    }
    void Select(uint32_t handle) { Simple(EMR_SELECTOBJECT, handle); }
    void Delete(uint32_t handle) { Simple(EMR_DELETEOBJECT, handle); }

    void WriteHeader()
    {
        size_t at = Begin(EMR_HEADER);
        Rect(m_file.GetBounds());
        Rect(m_file.GetFrame());
        m_b.U32(kSignature);
        m_b.U32(kVersion);
        m_b.U32(0);  // bytes, patched at the end
        m_b.U32(0);  // records, patched
        m_b.U16(1);  // handles, patched
        m_b.U16(0);
        const std::u16string& d = m_file.m_description;
        m_b.U32(static_cast<uint32_t>(d.size()));
        m_b.U32(d.empty() ? 0 : static_cast<uint32_t>(kHeaderSize));
        m_b.U32(0);  // palette entries
        const CDeviceCaps& c = m_file.m_reference;
        m_b.I32(c.horzRes);
        m_b.I32(c.vertRes);
        m_b.I32(c.horzSizeMm);
        m_b.I32(c.vertSizeMm);
        m_b.U32(0);  // no pixel format
        m_b.U32(0);
        m_b.U32(0);  // no OpenGL
        m_b.I32(c.horzSizeMm * 1000);
        m_b.I32(c.vertSizeMm * 1000);
        for (char16_t ch : d)
            m_b.U16(ch);
        End(at);
    }

    // ----- state -----
    void Mapping(const QN_MetaState& s)
    {
        if (s.m_nMapMode != m_cur.m_nMapMode) {
            Simple(EMR_SETMAPMODE, static_cast<uint32_t>(s.m_nMapMode));
            m_cur.m_nMapMode = s.m_nMapMode;
        }
        if (s.m_nMapMode == MM_ANISOTROPIC) {
            if (s.m_winExt != m_cur.m_winExt)
                Pair(EMR_SETWINDOWEXTEX, s.m_winExt.cx, s.m_winExt.cy);
            if (s.m_vpExt != m_cur.m_vpExt)
                Pair(EMR_SETVIEWPORTEXTEX, s.m_vpExt.cx, s.m_vpExt.cy);
        }
        m_cur.m_winExt = s.m_winExt;
        m_cur.m_vpExt = s.m_vpExt;
        if (s.m_winOrg != m_cur.m_winOrg)
            Pair(EMR_SETWINDOWORGEX, s.m_winOrg.x, s.m_winOrg.y);
        if (s.m_vpOrg != m_cur.m_vpOrg)
            Pair(EMR_SETVIEWPORTORGEX, s.m_vpOrg.x, s.m_vpOrg.y);
        m_cur.m_winOrg = s.m_winOrg;
        m_cur.m_vpOrg = s.m_vpOrg;
    }
    // The slot of the pair that is not selected now.
    static uint32_t FreeSlot(const uint32_t (&slots)[2], uint32_t selected) { return selected == slots[0] ? slots[1] : slots[0]; }

    void Pen(const QN_MetaState& s)
    {
        if (m_bPenKnown && s.SamePen(m_cur))
            return;
        m_bPenKnown = true;
        uint32_t slot = FreeSlot(kPenSlots, m_pen);
        size_t at = Begin(EMR_CREATEPEN);
        m_b.U32(slot);
        m_b.U32(static_cast<uint32_t>(s.m_nPenStyle));
        m_b.I32(s.m_nPenWidth);
        m_b.I32(0);
        m_b.U32(s.m_penColor);
        End(at);
        SwitchTo(slot, m_pen);
        m_cur.m_nPenStyle = s.m_nPenStyle;
        m_cur.m_nPenWidth = s.m_nPenWidth;
        m_cur.m_penColor = s.m_penColor;
    }
    void Brush(const QN_MetaState& s)
    {
        if (m_bBrushKnown && s.SameBrush(m_cur))
            return;
        m_bBrushKnown = true;
        uint32_t slot = FreeSlot(kBrushSlots, m_brush);
        size_t at = Begin(EMR_CREATEBRUSHINDIRECT);
        m_b.U32(slot);
        m_b.U32(static_cast<uint32_t>(s.m_nBrushStyle));
        m_b.U32(s.m_nBrushStyle == BS_SOLID ? s.m_brushColor : 0);
        m_b.U32(0);  // hatch
        End(at);
        SwitchTo(slot, m_brush);
        m_cur.m_nBrushStyle = s.m_nBrushStyle;
        m_cur.m_brushColor = s.m_brushColor;
    }
    void Font(const QN_MetaState& s)
    {
        if (m_bFontKnown && s.SameFont(m_cur))
            return;
        uint32_t slot = FreeSlot(kFontSlots, m_font);
        const LOGFONT& lf = s.m_font;
        size_t at = Begin(EMR_EXTCREATEFONTINDIRECTW);
        m_b.U32(slot);
        m_b.I32(lf.lfHeight);
        m_b.I32(lf.lfWidth);
        m_b.I32(lf.lfEscapement);
        m_b.I32(lf.lfOrientation);
        m_b.I32(lf.lfWeight);
        m_b.U8(lf.lfItalic);
        m_b.U8(lf.lfUnderline);
        m_b.U8(lf.lfStrikeOut);
        m_b.U8(lf.lfCharSet);
        m_b.U8(lf.lfOutPrecision);
        m_b.U8(lf.lfClipPrecision);
        m_b.U8(lf.lfQuality);
        m_b.U8(lf.lfPitchAndFamily);
        std::u16string face = QN_Cp1252ToUtf16(LogFontFaceName(lf));
        face.resize(LF_FACESIZE - 1);
        for (char16_t ch : face)
            m_b.U16(ch);
        m_b.U16(0);
        // The rest of the panose form of the font description (full name, style, version,
        // vendor, culture, panose numbers): not given.
        m_b.Zeros(320 - 92);
        End(at);
        SwitchTo(slot, m_font);
        m_cur.m_font = s.m_font;
        m_bFontKnown = true;
    }
    void SwitchTo(uint32_t slot, uint32_t& selected)
    {
        Select(slot);
        if (selected)
            Delete(selected);
        selected = slot;
        m_bUsedObjects = true;
    }
    void BkColor(COLORREF c)
    {
        if (c != m_cur.m_bkColor) {
            Simple(EMR_SETBKCOLOR, c);
            m_cur.m_bkColor = c;
        }
    }
    void TextState(const QN_MetaState& s, bool bNeedsBk)
    {
        Font(s);
        if (!m_bTextKnown || s.m_textColor != m_cur.m_textColor) {
            Simple(EMR_SETTEXTCOLOR, s.m_textColor);
            m_cur.m_textColor = s.m_textColor;
        }
        if (!m_bTextKnown || s.m_nBkMode != m_cur.m_nBkMode) {
            Simple(EMR_SETBKMODE, static_cast<uint32_t>(s.m_nBkMode));
            m_cur.m_nBkMode = s.m_nBkMode;
        }
        if (!m_bTextKnown || s.m_nTextAlign != m_cur.m_nTextAlign) {
            Simple(EMR_SETTEXTALIGN, s.m_nTextAlign);
            m_cur.m_nTextAlign = s.m_nTextAlign;
        }
        m_bTextKnown = true;
        if (bNeedsBk || s.m_nBkMode == OPAQUE)
            BkColor(s.m_bkColor);
    }

    // ----- drawing -----
    void Points(uint32_t type, const QN_MetaRecord& r)
    {
        size_t at = Begin(type);
        Bounds(r);
        m_b.U32(static_cast<uint32_t>(r.m_points.size()));
        for (const CPoint& p : r.m_points) {
            m_b.I32(p.x);
            m_b.I32(Y(p.y));
        }
        End(at);
    }
    // 0.01 mm per logical unit along an axis, for text in the compatible graphics mode.
    float Scale(int32_t vpExt, int32_t winExt, int32_t sizeMm, int32_t res) const
    {
        if (winExt == 0 || res == 0)
            return 0.0f;
        return static_cast<float>(std::abs(double(vpExt) / winExt) * sizeMm * 100.0 / res);
    }
    void Text(const QN_MetaRecord& r, const QN_MetaState& s)
    {
        const std::u16string text = QN_Cp1252ToUtf16(r.m_text);
        const uint32_t n = static_cast<uint32_t>(text.size());
        const uint32_t offString = 76;
        const uint32_t stringBytes = (2 * n + 3) / 4 * 4;
        size_t at = Begin(EMR_EXTTEXTOUTW);
        Bounds(r);
        m_b.U32(kGmCompatible);
        const CDeviceCaps& c = m_file.m_reference;
        m_b.F32(Scale(s.m_vpExt.cx, s.m_winExt.cx, c.horzSizeMm, c.horzRes));
        m_b.F32(Scale(s.m_vpExt.cy, s.m_winExt.cy, c.vertSizeMm, c.vertRes));
        m_b.I32(r.m_points[0].x);
        m_b.I32(Y(r.m_points[0].y));
        m_b.U32(n);
        m_b.U32(offString);
        m_b.U32(r.m_nOptions);
        if (r.m_bRect)
            OrientedRect(r.m_rect, s);
        else
            Rect(CRect(0, 0, -1, -1));
        m_b.U32(offString + stringBytes);
        for (char16_t ch : text)
            m_b.U16(ch);
        m_b.Zeros(stringBytes - 2 * n);
        for (uint32_t i = 0; i < n; ++i)
            m_b.I32(i < r.m_dx.size() ? r.m_dx[i] : 0);
        End(at);
    }

    // The state as written: a y-up mapping becomes the y-down one (m_bFlipY tells the
    // coordinates).
    QN_MetaState Written(const QN_MetaState& drawn)
    {
        m_bFlipY = drawn.m_nMapMode != MM_TEXT && Sign(drawn.m_vpExt.cy, drawn.m_winExt.cy) < 0;
        QN_MetaState w = drawn;
        if (m_bFlipY) {
            w.m_nMapMode = MM_ANISOTROPIC;
            w.m_vpExt.cy = -w.m_vpExt.cy;
            w.m_winOrg.y = -w.m_winOrg.y;
        }
        return w;
    }
    int32_t Y(int32_t y) const { return m_bFlipY ? -y : y; }

    void WriteRecord(const QN_MetaRecord& r)
    {
        const QN_MetaState s = Written(m_file.m_states[r.m_nState]);
        Mapping(s);
        switch (r.m_op) {
        case QN_MetaOp::Polyline:
            Pen(s);
            Points(EMR_POLYLINE, r);
            break;
        case QN_MetaOp::Polygon:
            Pen(s);
            Brush(s);
            Points(EMR_POLYGON, r);
            break;
        case QN_MetaOp::Rectangle: {
            Pen(s);
            Brush(s);
            size_t at = Begin(EMR_RECTANGLE);
            OrientedRect(r.m_rect, s);
            End(at);
            break;
        }
        case QN_MetaOp::RoundRect: {
            Pen(s);
            Brush(s);
            size_t at = Begin(EMR_ROUNDRECT);
            OrientedRect(r.m_rect, s);
            CornerSize(r.m_corner);
            End(at);
            break;
        }
        case QN_MetaOp::FillRect: {
            // A rectangle without a pen in a brush of the colour: every reader fills it (an
            // opaque text call without characters, the platform's own way, is ignored by many).
            const QN_MetaState f = FillState(s, r.m_color);
            Pen(f);
            Brush(f);
            size_t at = Begin(EMR_RECTANGLE);
            OrientedRect(r.m_rect, s);
            End(at);
            break;
        }
        case QN_MetaOp::SetPixel: {
            size_t at = Begin(EMR_SETPIXELV);
            m_b.I32(r.m_points[0].x);
            m_b.I32(Y(r.m_points[0].y));
            m_b.U32(r.m_color);
            End(at);
            break;
        }
        case QN_MetaOp::Text:
            TextState(s, (r.m_nOptions & ETO_OPAQUE) != 0);
            Text(r, s);
            break;
        case QN_MetaOp::IntersectClip: {
            size_t at = Begin(EMR_INTERSECTCLIPRECT);
            OrientedRect(r.m_rect, s);
            End(at);
            break;
        }
        }
    }

    const QN_EnhMetaFile& m_file;
    QN_LeBuffer m_b;
    uint32_t m_nRecords = 0;
    QN_MetaState m_cur;  // what playback has now, where the Known flags say it was written
    bool m_bPenKnown = false, m_bBrushKnown = false, m_bFontKnown = false, m_bTextKnown = false;
    bool m_bFlipY = false;  // the record being written was drawn with y growing upwards
    uint32_t m_pen = 0, m_brush = 0, m_font = 0;  // selected slots, 0 for the stock object
    bool m_bUsedObjects = false;
};

}  // namespace

CRect QN_EnhMetaFile::GetBounds() const { return m_bHasBounds ? m_bounds : CRect(0, 0, -1, -1); }

CRect QN_EnhMetaFile::GetFrame() const
{
    if (m_bFrame)
        return m_frame;
    const CRect b = GetBounds();
    const CDeviceCaps& c = m_reference;
    if (!m_bHasBounds || c.horzRes == 0 || c.vertRes == 0)
        return CRect(0, 0, -1, -1);
    auto x = [&](int32_t v) { return static_cast<int32_t>(int64_t(v) * c.horzSizeMm * 100 / c.horzRes); };
    auto y = [&](int32_t v) { return static_cast<int32_t>(int64_t(v) * c.vertSizeMm * 100 / c.vertRes); };
    return CRect(x(b.left), y(b.top), x(b.right), y(b.bottom));
}

std::vector<uint8_t> QN_EnhMetaFile::GetEnhMetaFileBits() const { return EmfWriter(*this).Write(); }
