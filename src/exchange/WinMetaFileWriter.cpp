// The recorded picture as Windows metafile records, the form a placeable .wmf carries behind
// its 22-byte header. Windows metafiles hold 16-bit coordinates: the drawing is converted from
// its logical units through the reference device into the placeable header's units (so many
// per inch, measured from the frame's origin) and drawn in anisotropic mapping whose window is
// the frame's bounding box, so any reader that maps the window or the bounding box onto its
// output shows the whole picture.
//
// Drawing objects go into the lowest free slot of the object table, as playback assigns them;
// a new pen, brush or font is created and selected before the one it replaces is deleted. The
// first line, fill and text create their pen, brush, font and text settings rather than rely
// on the reader's defaults (some start with a black brush).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "exchange/QN_EnhMetaFile.h"
#include "exchange/QN_LeBuffer.h"
#include "exchange/QN_PictureFormats.h"

namespace {

enum : uint16_t
{
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETTEXTALIGN = 0x012E,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_ROUNDRECT = 0x061C,
    META_EXTTEXTOUT = 0x0A32,
};

int16_t Clamp16(double v)
{
    v = std::round(v);
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// The mapping of a drawing state's logical units into the metafile's units.
struct Transform
{
    double kx = 1, ky = 1, ox = 0, oy = 0;

    Transform(const QN_MetaState& s, const CDeviceCaps& c, int nUnitsPerInch)
    {
        // Reference pixels to 0.01 mm to metafile units.
        const double px = c.horzRes ? c.horzSizeMm * 100.0 / c.horzRes * nUnitsPerInch / 2540.0 : 0.0;
        const double py = c.vertRes ? c.vertSizeMm * 100.0 / c.vertRes * nUnitsPerInch / 2540.0 : 0.0;
        const double sx = s.m_winExt.cx ? double(s.m_vpExt.cx) / s.m_winExt.cx : 0.0;
        const double sy = s.m_winExt.cy ? double(s.m_vpExt.cy) / s.m_winExt.cy : 0.0;
        kx = sx * px;
        ky = sy * py;
        ox = (s.m_vpOrg.x - s.m_winOrg.x * sx) * px;
        oy = (s.m_vpOrg.y - s.m_winOrg.y * sy) * py;
    }
    double X(int32_t x) const { return ox + x * kx; }
    double Y(int32_t y) const { return oy + y * ky; }
    double LengthX(int32_t v) const { return std::abs(v * kx); }
    double LengthY(int32_t v) const { return std::abs(v * ky); }
};

class WmfWriter
{
public:
    WmfWriter(const QN_EnhMetaFile& file, int nUnitsPerInch) : m_file(file), m_nUnits(nUnitsPerInch) {}

    std::vector<uint8_t> Write()
    {
        // The header, completed at the end.
        m_b.U16(1);       // a metafile in memory
        m_b.U16(9);       // header size in words
        m_b.U16(0x0300);  // version
        m_b.U32(0);       // size in words
        m_b.U16(0);       // number of objects
        m_b.U32(0);       // largest record in words
        m_b.U16(0);

        const CRect box = QN_PlaceableBoundingBox(m_file.GetFrame(), m_nUnits);
        Short(META_SETMAPMODE, MM_ANISOTROPIC);
        {
            size_t at = Begin(META_SETWINDOWORG);
            m_b.I16(static_cast<int16_t>(box.top));
            m_b.I16(static_cast<int16_t>(box.left));
            End(at);
        }
        {
            size_t at = Begin(META_SETWINDOWEXT);
            m_b.I16(Clamp16(double(box.bottom) - box.top));
            m_b.I16(Clamp16(double(box.right) - box.left));
            End(at);
        }
        for (const QN_MetaRecord& r : m_file.m_records)
            WriteRecord(r);
        size_t at = Begin(META_EOF);
        End(at);

        m_b.PatchU32(6, static_cast<uint32_t>(m_b.Size() / 2));
        m_b.PatchU16(10, static_cast<uint16_t>(m_slots.size()));
        m_b.PatchU32(12, m_nMaxRecord);
        return std::move(m_b.m_bytes);
    }

private:
    size_t Begin(uint16_t function)
    {
        size_t at = m_b.Size();
        m_b.U32(0);
        m_b.U16(function);
        return at;
    }
    void End(size_t at)
    {
        if ((m_b.Size() - at) % 2)
            m_b.U8(0);
        uint32_t words = static_cast<uint32_t>((m_b.Size() - at) / 2);
        m_b.PatchU32(at, words);
        m_nMaxRecord = std::max(m_nMaxRecord, words);
    }
    void Short(uint16_t function, uint16_t value)
    {
        size_t at = Begin(function);
        m_b.U16(value);
        End(at);
    }
    void Long(uint16_t function, uint32_t value)
    {
        size_t at = Begin(function);
        m_b.U32(value);
        End(at);
    }
    // A rectangle as the records hold it: bottom, right, top, left.
    void RectParams(const Transform& t, const CRect& r)
    {
        int16_t l = Clamp16(t.X(r.left)), rt = Clamp16(t.X(r.right));
        int16_t tp = Clamp16(t.Y(r.top)), b = Clamp16(t.Y(r.bottom));
        if (l > rt)
            std::swap(l, rt);
        if (tp > b)
            std::swap(tp, b);
        m_b.I16(b);
        m_b.I16(rt);
        m_b.I16(tp);
        m_b.I16(l);
    }

    // ----- objects -----
    uint16_t NewSlot()
    {
        auto it = std::find(m_slots.begin(), m_slots.end(), false);
        if (it == m_slots.end()) {
            m_slots.push_back(true);
            return static_cast<uint16_t>(m_slots.size() - 1);
        }
        *it = true;
        return static_cast<uint16_t>(it - m_slots.begin());
    }
    // Selects the object just created in slot and deletes the one it replaces.
    void SwitchTo(uint16_t slot, int& selected)
    {
        Short(META_SELECTOBJECT, slot);
        if (selected >= 0) {
            Short(META_DELETEOBJECT, static_cast<uint16_t>(selected));
            m_slots[static_cast<size_t>(selected)] = false;
        }
        selected = slot;
    }
    void Pen(const QN_MetaState& s, const Transform& t)
    {
        if (m_bPenKnown && s.SamePen(m_cur))
            return;
        m_bPenKnown = true;
        uint16_t slot = NewSlot();
        size_t at = Begin(META_CREATEPENINDIRECT);
        m_b.U16(static_cast<uint16_t>(s.m_nPenStyle));
        int16_t width = 0;
        if (s.m_nPenWidth > 0)
            width = std::max<int16_t>(1, Clamp16(t.LengthX(s.m_nPenWidth)));
        m_b.I16(width);
        m_b.I16(0);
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
        uint16_t slot = NewSlot();
        size_t at = Begin(META_CREATEBRUSHINDIRECT);
        m_b.U16(static_cast<uint16_t>(s.m_nBrushStyle));
        m_b.U32(s.m_nBrushStyle == BS_SOLID ? s.m_brushColor : 0);
        m_b.U16(0);
        End(at);
        SwitchTo(slot, m_brush);
        m_cur.m_nBrushStyle = s.m_nBrushStyle;
        m_cur.m_brushColor = s.m_brushColor;
    }
    void Font(const QN_MetaState& s, const Transform& t)
    {
        if (m_bFontKnown && s.SameFont(m_cur) && m_fontScale == t.ky)
            return;
        const LOGFONT& lf = s.m_font;
        uint16_t slot = NewSlot();
        size_t at = Begin(META_CREATEFONTINDIRECT);
        const double h = lf.lfHeight * std::abs(t.ky);
        m_b.I16(lf.lfHeight != 0 && Clamp16(h) == 0 ? int16_t(lf.lfHeight < 0 ? -1 : 1) : Clamp16(h));
        m_b.I16(Clamp16(lf.lfWidth * std::abs(t.kx)));
        m_b.I16(Clamp16(lf.lfEscapement));
        m_b.I16(Clamp16(lf.lfOrientation));
        m_b.I16(Clamp16(lf.lfWeight));
        m_b.U8(lf.lfItalic);
        m_b.U8(lf.lfUnderline);
        m_b.U8(lf.lfStrikeOut);
        m_b.U8(lf.lfCharSet);
        m_b.U8(lf.lfOutPrecision);
        m_b.U8(lf.lfClipPrecision);
        m_b.U8(lf.lfQuality);
        m_b.U8(lf.lfPitchAndFamily);
        // The face name in the code page's bytes, as the format keeps it.
        std::string face = LogFontFaceName(lf);
        face.resize(LF_FACESIZE, '\0');
        m_b.Bytes(face.data(), LF_FACESIZE);
        End(at);
        SwitchTo(slot, m_font);
        m_cur.m_font = lf;
        m_fontScale = t.ky;
        m_bFontKnown = true;
    }
    void BkColor(COLORREF c)
    {
        if (c != m_cur.m_bkColor) {
            Long(META_SETBKCOLOR, c);
            m_cur.m_bkColor = c;
        }
    }
    void TextState(const QN_MetaState& s, const Transform& t, bool bNeedsBk)
    {
        Font(s, t);
        if (!m_bTextKnown || s.m_textColor != m_cur.m_textColor) {
            Long(META_SETTEXTCOLOR, s.m_textColor);
            m_cur.m_textColor = s.m_textColor;
        }
        if (!m_bTextKnown || s.m_nBkMode != m_cur.m_nBkMode) {
            Short(META_SETBKMODE, static_cast<uint16_t>(s.m_nBkMode));
            m_cur.m_nBkMode = s.m_nBkMode;
        }
        if (!m_bTextKnown || s.m_nTextAlign != m_cur.m_nTextAlign) {
            Short(META_SETTEXTALIGN, static_cast<uint16_t>(s.m_nTextAlign));
            m_cur.m_nTextAlign = s.m_nTextAlign;
        }
        m_bTextKnown = true;
        if (bNeedsBk || s.m_nBkMode == OPAQUE)
            BkColor(s.m_bkColor);
    }

    // ----- drawing -----
    void Points(uint16_t function, const QN_MetaRecord& r, const Transform& t)
    {
        // A record holds at most 16-bit counts: longer point lists go in pieces that share
        // their end points (a polygon that long is cut to the most a record holds).
        const size_t kMax = 0x7FFF;
        size_t start = 0;
        do {
            size_t count = std::min(r.m_points.size() - start, kMax);
            size_t at = Begin(function);
            m_b.I16(static_cast<int16_t>(count));
            for (size_t i = start; i < start + count; ++i) {
                m_b.I16(Clamp16(t.X(r.m_points[i].x)));
                m_b.I16(Clamp16(t.Y(r.m_points[i].y)));
            }
            End(at);
            if (function != META_POLYLINE)
                break;
            start += count - 1;
        } while (start + 1 < r.m_points.size());
    }
    void Text(const QN_MetaRecord& r, const Transform& t)
    {
        const size_t n = std::min<size_t>(r.m_text.size(), 0x7FFF);
        const unsigned options = r.m_nOptions;
        size_t at = Begin(META_EXTTEXTOUT);
        const CPoint ref = r.m_points[0];
        m_b.I16(Clamp16(t.Y(ref.y)));
        m_b.I16(Clamp16(t.X(ref.x)));
        m_b.I16(static_cast<int16_t>(n));
        m_b.U16(static_cast<uint16_t>(options));
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
            int16_t l = Clamp16(t.X(r.m_rect.left)), rt = Clamp16(t.X(r.m_rect.right));
            int16_t tp = Clamp16(t.Y(r.m_rect.top)), b = Clamp16(t.Y(r.m_rect.bottom));
            if (l > rt)
                std::swap(l, rt);
            if (tp > b)
                std::swap(tp, b);
            m_b.I16(l);
            m_b.I16(tp);
            m_b.I16(rt);
            m_b.I16(b);
        }
        m_b.Bytes(r.m_text.data(), n);
        if (n % 2)
            m_b.U8(0);
        // The advances, rounded so that their running sum stays on the exact positions.
        double exact = 0;
        int64_t placed = 0;
        for (size_t i = 0; i < n; ++i) {
            exact += t.LengthX(i < r.m_dx.size() ? r.m_dx[i] : 0);
            int64_t next = std::llround(exact);
            m_b.I16(Clamp16(double(next - placed)));
            placed = next;
        }
        End(at);
    }

    void WriteRecord(const QN_MetaRecord& r)
    {
        const QN_MetaState& s = m_file.m_states[r.m_nState];
        const Transform t(s, m_file.m_reference, m_nUnits);
        switch (r.m_op) {
        case QN_MetaOp::Polyline:
            Pen(s, t);
            Points(META_POLYLINE, r, t);
            break;
        case QN_MetaOp::Polygon:
            Pen(s, t);
            Brush(s);
            Points(META_POLYGON, r, t);
            break;
        case QN_MetaOp::Rectangle: {
            Pen(s, t);
            Brush(s);
            size_t at = Begin(META_RECTANGLE);
            RectParams(t, r.m_rect);
            End(at);
            break;
        }
        case QN_MetaOp::RoundRect: {
            Pen(s, t);
            Brush(s);
            size_t at = Begin(META_ROUNDRECT);
            m_b.I16(Clamp16(t.LengthY(r.m_corner.y)));
            m_b.I16(Clamp16(t.LengthX(r.m_corner.x)));
            RectParams(t, r.m_rect);
            End(at);
            break;
        }
        case QN_MetaOp::FillRect: {
            // A rectangle without a pen in a brush of the colour, which every reader fills.
            QN_MetaState f = s;
            f.m_nPenStyle = PS_NULL;
            f.m_nPenWidth = 0;
            f.m_penColor = RGB(0, 0, 0);
            f.m_nBrushStyle = BS_SOLID;
            f.m_brushColor = r.m_color;
            Pen(f, t);
            Brush(f);
            size_t at = Begin(META_RECTANGLE);
            RectParams(t, r.m_rect);
            End(at);
            break;
        }
        case QN_MetaOp::SetPixel: {
            size_t at = Begin(META_SETPIXEL);
            m_b.U32(r.m_color);
            m_b.I16(Clamp16(t.Y(r.m_points[0].y)));
            m_b.I16(Clamp16(t.X(r.m_points[0].x)));
            End(at);
            break;
        }
        case QN_MetaOp::Text:
            TextState(s, t, (r.m_nOptions & ETO_OPAQUE) != 0);
            Text(r, t);
            break;
        case QN_MetaOp::IntersectClip: {
            size_t at = Begin(META_INTERSECTCLIPRECT);
            RectParams(t, r.m_rect);
            End(at);
            break;
        }
        }
    }

    const QN_EnhMetaFile& m_file;
    const int m_nUnits;
    QN_LeBuffer m_b;
    uint32_t m_nMaxRecord = 3;
    std::vector<bool> m_slots;  // object table: true where an object lives
    QN_MetaState m_cur;         // what was written, where the Known flags say so
    bool m_bPenKnown = false, m_bBrushKnown = false, m_bFontKnown = false, m_bTextKnown = false;
    double m_fontScale = 0;
    int m_pen = -1, m_brush = -1, m_font = -1;  // selected slots, -1 for the stock object
};

}  // namespace

std::vector<uint8_t> QN_EnhMetaFile::GetWinMetaFileBits(int nUnitsPerInch) const
{
    if (nUnitsPerInch <= 0)
        return {};
    return WmfWriter(*this, nUnitsPerInch).Write();
}

int64_t QN_EnhMetaFile::GetMaxWinMetaFileCoordinate() const
{
    const CRect box = QN_PlaceableBoundingBox(GetFrame(), 1000);
    double m = std::max({std::abs(double(box.left)), std::abs(double(box.top)), std::abs(double(box.right)),
                         std::abs(double(box.bottom)), std::abs(double(box.right) - box.left),
                         std::abs(double(box.bottom) - box.top)});
    for (const QN_MetaRecord& r : m_records) {
        const Transform t(m_states[r.m_nState], m_reference, 1000);
        auto point = [&](CPoint p) { m = std::max({m, std::abs(t.X(p.x)), std::abs(t.Y(p.y))}); };
        for (const CPoint& p : r.m_points)
            point(p);
        if (r.m_op != QN_MetaOp::Polyline && r.m_op != QN_MetaOp::Polygon && r.m_op != QN_MetaOp::SetPixel &&
            (r.m_op != QN_MetaOp::Text || r.m_bRect)) {
            point(r.m_rect.TopLeft());
            point(r.m_rect.BottomRight());
        }
    }
    return static_cast<int64_t>(std::ceil(m));
}
