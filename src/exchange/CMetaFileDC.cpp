// Recording drawing calls in a CMetaFileDC.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "exchange/CMetaFileDC.h"
#include "platform/QN_Cp1252Table.h"

bool QN_MetaState::SameFont(const QN_MetaState& o) const
{
    // Every byte of the font description counts, including any left after the face name's ending
    // zero, so equal-looking fonts can still compare as different.
    return std::memcmp(&m_font, &o.m_font, sizeof m_font) == 0;
}

CMetaFileDC::~CMetaFileDC() = default;

bool CMetaFileDC::CreateEnhanced(const CDeviceCaps& reference, const CRect* pFrame, std::string_view description)
{
    if (m_pFile)
        return false;
    m_caps = reference;
    m_pFile = std::make_unique<QN_EnhMetaFile>();
    m_pFile->m_reference = reference;
    if (pFrame) {
        m_pFile->m_bFrame = true;
        m_pFile->m_frame = *pFrame;
    }
    m_pFile->m_description = QN_Cp1252ToUtf16(description);
    // The drawable area: the frame on the reference device, or the whole device.
    m_clip = CRect(0, 0, reference.horzRes, reference.vertRes);
    if (pFrame && reference.horzSizeMm > 0 && reference.vertSizeMm > 0) {
        CRect f = *pFrame;
        f.NormalizeRect();
        // Example: on a device 1920 pixels and 508 mm wide, a frame right of 25400 (254 mm) gives
        // 25400 * 1920 / 50800 = 960, plus 1 because the frame is inclusive and m_clip exclusive.
        m_clip = CRect(MulDiv(f.left, reference.horzRes, reference.horzSizeMm * 100),
                       MulDiv(f.top, reference.vertRes, reference.vertSizeMm * 100),
                       MulDiv(f.right, reference.horzRes, reference.horzSizeMm * 100) + 1,
                       MulDiv(f.bottom, reference.vertRes, reference.vertSizeMm * 100) + 1);
    }
    return true;
}

std::unique_ptr<QN_EnhMetaFile> CMetaFileDC::CloseEnhanced()
{
    // The cache key holds the font alone, so widths measured for one reference device must not
    // outlive its recording.
    m_advances.clear();
    // The move leaves m_pFile null, so later drawing calls record nothing until CreateEnhanced
    // runs again.
    return std::move(m_pFile);
}

int32_t CMetaFileDC::RecordedPenWidth() const
{
    // The widest pen the reference device still draws one pixel wide: its device width,
    // rounded as the mapping rounds, stays below one and a half pixels.
    const int64_t device = std::abs(int64_t(m_vpExt.cx)), logical = std::abs(int64_t(m_winExt.cx));
    if (m_pen.m_nStyle != PS_SOLID || device == 0)
        return m_pen.m_nWidth;
    // The largest whole width w with w * device / logical below 1.5, found as a rounded-up
    // division less one. With 1000 logical units on 96 pixels: 3191 / 192 = 16, less 1 is 15; 15
    // maps to 1.44 pixels, while 16 would map to 1.54.
    const int64_t onePixel = (3 * logical + 2 * device - 1) / (2 * device) - 1;
    return std::max<int32_t>(m_pen.m_nWidth, static_cast<int32_t>(std::min<int64_t>(onePixel, INT32_MAX)));
}

// Needs an open recording. Compares with the newest state only, so a run of calls in one state
// shares an index, while a state that returns after another is stored again.
uint32_t CMetaFileDC::CurrentState()
{
    QN_MetaState s;
    s.m_nPenStyle = m_pen.m_nStyle;
    s.m_nPenWidth = RecordedPenWidth();
    s.m_penColor = m_pen.m_color;
    s.m_nBrushStyle = m_brush.m_nStyle;
    s.m_brushColor = m_brush.m_color;
    s.m_font = m_font.m_logFont;
    s.m_textColor = m_textColor;
    s.m_bkColor = m_bkColor;
    s.m_nBkMode = m_nBkMode;
    s.m_nTextAlign = m_nTextAlign;
    s.m_nMapMode = m_nMapMode;
    s.m_winOrg = m_winOrg;
    s.m_vpOrg = m_vpOrg;
    s.m_winExt = m_winExt;
    s.m_vpExt = m_vpExt;
    std::vector<QN_MetaState>& states = m_pFile->m_states;
    if (states.empty() || !(states.back() == s))
        states.push_back(s);
    return static_cast<uint32_t>(states.size() - 1);
}

QN_MetaRecord* CMetaFileDC::Add(QN_MetaOp op)
{
    if (!m_pFile)
        return nullptr;
    // The pointer handed out points into the vector, so it holds only until the next record is
    // added; fill the record before that.
    QN_MetaRecord& r = m_pFile->m_records.emplace_back();
    r.m_op = op;
    r.m_nState = CurrentState();
    return &r;
}

namespace {
void Widen(bool& bHas, CRect& b, CPoint d)
{
    // The flag marks the first point; widening a default rectangle instead could pull its own
    // corners into the bounds.
    if (!bHas) {
        b = CRect(d.x, d.y, d.x, d.y);
        bHas = true;
        return;
    }
    b.left = std::min(b.left, d.x);
    b.top = std::min(b.top, d.y);
    b.right = std::max(b.right, d.x);
    b.bottom = std::max(b.bottom, d.y);
}
}  // namespace

// Points are mapped with the mapping in force now, so call this before the mapping changes. Both
// bounds are inclusive device units.
void CMetaFileDC::AddBounds(QN_MetaRecord& rec, const CPoint* pts, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i) {
        CPoint d = LPtoDP(pts[i]);
        Widen(rec.m_bHasBounds, rec.m_bounds, d);
        Widen(m_pFile->m_bHasBounds, m_pFile->m_bounds, d);
    }
}

void CMetaFileDC::AddBounds(QN_MetaRecord& rec, const CRect& logical)
{
    // Two opposite corners are enough, since Widen takes minimum and maximum on each axis
    // whichever way the mapping turns them.
    CPoint corners[2] = {logical.TopLeft(), logical.BottomRight()};
    AddBounds(rec, corners, 2);
}

void CMetaFileDC::DrawLine(CPoint from, CPoint to)
{
    if (!m_pFile)
        return;
    // A line that goes on from where the last one ended, in the same state, extends it.
    std::vector<QN_MetaRecord>& records = m_pFile->m_records;
    if (!records.empty()) {
        QN_MetaRecord& last = records.back();
        // The operation is tested first because other records may have no points for back() to
        // read. CurrentState may append a state here; if the line then starts a new record, Add
        // finds that state last and reuses it.
        if (last.m_op == QN_MetaOp::Polyline && last.m_points.back() == from && last.m_nState == CurrentState()) {
            last.m_points.push_back(to);
            AddBounds(last, &to, 1);
            return;
        }
    }
    QN_MetaRecord* r = Add(QN_MetaOp::Polyline);
    r->m_points = {from, to};
    AddBounds(*r, r->m_points.data(), 2);
}

void CMetaFileDC::DoFillRect(const CRect& r, COLORREF color)
{
    if (QN_MetaRecord* rec = Add(QN_MetaOp::FillRect)) {
        rec->m_rect = r;
        rec->m_color = color;
        AddBounds(*rec, r);
    }
}

bool CMetaFileDC::Rectangle(const CRect& r)
{
    QN_MetaRecord* rec = Add(QN_MetaOp::Rectangle);
    if (!rec)
        return false;
    rec->m_rect = r;
    AddBounds(*rec, r);
    return true;
}

bool CMetaFileDC::RoundRect(const CRect& r, CPoint ellipse)
{
    QN_MetaRecord* rec = Add(QN_MetaOp::RoundRect);
    if (!rec)
        return false;
    rec->m_rect = r;
    rec->m_corner = ellipse;
    AddBounds(*rec, r);
    return true;
}

bool CMetaFileDC::Polygon(const CPoint* pts, int nCount)
{
    // Checked before Add, so a refused call leaves no record behind.
    if (!pts || nCount < 2)
        return false;
    QN_MetaRecord* rec = Add(QN_MetaOp::Polygon);
    if (!rec)
        return false;
    rec->m_points.assign(pts, pts + nCount);
    AddBounds(*rec, pts, static_cast<size_t>(nCount));
    return true;
}

COLORREF CMetaFileDC::SetPixel(int32_t x, int32_t y, COLORREF color)
{
    if (QN_MetaRecord* rec = Add(QN_MetaOp::SetPixel)) {
        rec->m_points = {CPoint(x, y)};
        rec->m_color = color;
        AddBounds(*rec, rec->m_points.data(), 1);
    }
    return color;
}

std::vector<int32_t> CMetaFileDC::CharAdvances(std::string_view text)
{
    std::vector<int32_t> dx(text.size(), 0);
    CTextMetricsSource* source = GetTextMetricsSource();
    if (!source)
        return dx;
    const LOGFONT lf = GetDeviceFont();
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    auto [it, inserted] = m_advances.try_emplace(key);
    // A new table starts as zeros, and zero is a valid advance, so -1 has to mark what is
    // unmeasured.
    if (inserted)
        it->second.fill(-1);
    std::array<int32_t, 256>& table = it->second;
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, characters above 127 could give a negative index where char is signed.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (table[c] < 0)
            table[c] = source->GetTextExtent(lf, std::string_view(&text[i], 1)).cx;
        // The table stays in device units and each advance is converted on its own, so the sum
        // carries the rounding of every character.
        dx[i] = ToLogicalX(table[c]);
    }
    return dx;
}

bool CMetaFileDC::ExtTextOut(int32_t x, int32_t y, unsigned nOptions, const CRect* pRect, std::string_view text)
{
    QN_MetaRecord* rec = Add(QN_MetaOp::Text);
    if (!rec)
        return false;
    rec->m_points = {CPoint(x, y)};
    // Both options act on the rectangle, so without one they are dropped, as are all other flags.
    rec->m_nOptions = pRect ? nOptions & (ETO_OPAQUE | ETO_CLIPPED) : 0;
    rec->m_bRect = pRect != nullptr;
    if (pRect)
        rec->m_rect = *pRect;
    rec->m_text.assign(text);
    rec->m_dx = CharAdvances(text);

    // Bounds: the text's box at its reference point, within the clipping rectangle.
    int64_t width = 0;
    for (int32_t d : rec->m_dx)
        width += d;
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    // Example with y growing upwards: baseline at y = 500, ascent 120 and height 150 give ySign
    // -1, top 620 and bottom 470.
    const int32_t ySign = m_vpExt.cy * m_winExt.cy < 0 ? -1 : 1;  // y-up mappings
    int32_t left = x;
    // TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the masked
    // value is compared whole rather than bit by bit.
    switch (m_nTextAlign & TA_CENTER) {
    case TA_CENTER: left = x - static_cast<int32_t>(width / 2); break;
    case TA_RIGHT: left = x - static_cast<int32_t>(width); break;
    default: break;
    }
    int32_t top = y;  // the text's top edge, as the reference point moves down the page
    switch (m_nTextAlign & TA_BASELINE) {
    case TA_BOTTOM: top = y - ySign * tm.tmHeight; break;
    case TA_BASELINE: top = y - ySign * tm.tmAscent; break;
    default: break;
    }
    CRect box(left, top, left + static_cast<int32_t>(width), top + ySign * tm.tmHeight);
    bool bVisible = !text.empty();
    if (bVisible && pRect && (nOptions & ETO_CLIPPED)) {
        CRect a = box, b = *pRect;
        // With y growing upwards the box has top above bottom in value, which would count as empty
        // in the intersection.
        a.NormalizeRect();
        b.NormalizeRect();
        bVisible = box.IntersectRect(a, b);
    }
    // The opaque rectangle is painted even when the text is empty or clipped away, so it counts
    // separately.
    if (pRect && (nOptions & ETO_OPAQUE))
        AddBounds(*rec, *pRect);
    if (bVisible)
        AddBounds(*rec, box);
    return true;
}

void CMetaFileDC::DrawFocusRect(const CRect& r)
{
    // Screens invert a dotted frame; a picture keeps a dotted black outline.
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    CPen* oldPen = SelectObject(&dotted);
    CPoint oldPos = MoveTo(r.left, r.top);
    // The sides run end to end, which lets DrawLine join them into one polyline.
    LineTo(r.right, r.top);
    LineTo(r.right, r.bottom);
    LineTo(r.left, r.bottom);
    LineTo(r.left, r.top);
    MoveTo(oldPos);
    // The pen is local, so the old one must be selected again before it goes out of scope.
    SelectObject(oldPen);
}

bool CMetaFileDC::GetClipBox(CRect* pRect) const
{
    if (!pRect)
        return false;
    CRect box = m_clip;
    // The clip is kept in device units, so the answer follows the present mapping, and top may
    // exceed bottom when y grows upwards.
    DPtoLP(&box);
    *pRect = box;
    return !m_clip.IsRectEmpty();
}

void CMetaFileDC::IntersectClipRect(const CRect& r)
{
    CRect d = r;
    LPtoDP(&d);
    d.NormalizeRect();
    CRect clip = m_clip;
    // The area can only shrink until CreateEnhanced sets it anew; a rectangle wholly outside
    // leaves it empty, and GetClipBox then returns false.
    m_clip.IntersectRect(clip, d);
    // The record keeps the logical rectangle as given and adds no bounds, since clipping draws
    // nothing.
    if (QN_MetaRecord* rec = Add(QN_MetaOp::IntersectClip))
        rec->m_rect = r;
}
