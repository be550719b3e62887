// CMetaFileDC: a drawing context that records instead of painting, for the picture export.
// Every drawing call is kept, in the logical units it was made in and with the state it was
// made in, in a QN_EnhMetaFile; closing the recording hands that picture over, and the
// picture writes itself as an enhanced metafile (.emf) or as Windows metafile records
// (.wmf). The reference device — the screen the view measured its drawing on — gives the
// context its resolution and size (mapping modes map as they would on that device), and text
// is measured with the context's text metrics source, as on the screen. Solid pens of one
// reference pixel are recorded as wide as such a pen can be (RecordedPenWidth).
//
// Standard C++ only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CDC.h"
#include "exchange/QN_EnhMetaFile.h"

class CMetaFileDC : public CDC
{
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;

    // Starts a recording for the reference device. pFrame: the picture's frame in 0.01 mm
    // (inclusive), none to take the bounds of what is drawn; description: the application's
    // name and the picture's name, each ended by a zero character, the whole ended by a
    // second one (empty for none). False when a recording is already open.
    bool CreateEnhanced(const CDeviceCaps& reference, const CRect* pFrame, std::string_view description);
    // Ends the recording and gives the picture (none when no recording was open).
    std::unique_ptr<QN_EnhMetaFile> CloseEnhanced();

    bool Rectangle(const CRect& r) override;
    bool RoundRect(const CRect& r, CPoint ellipse) override;
    bool Polygon(const CPoint* pts, int nCount) override;
    COLORREF SetPixel(int32_t x, int32_t y, COLORREF color) override;
    bool ExtTextOut(int32_t x, int32_t y, unsigned nOptions, const CRect* pRect, std::string_view text) override;
    void DrawFocusRect(const CRect& r) override;
    bool GetClipBox(CRect* pRect) const override;
    void IntersectClipRect(const CRect& r) override;

protected:
    void DrawLine(CPoint from, CPoint to) override;
    void DoFillRect(const CRect& r, COLORREF color) override;

private:
    // A new record in the present state; null when nothing is recording.
    QN_MetaRecord* Add(QN_MetaOp op);
    uint32_t CurrentState();
    // The selected pen's width as recorded, logical units. A solid pen that the reference
    // device draws one pixel wide (any narrower than one and a half pixels) is recorded as
    // wide as it can be and still be drawn so: readers that draw the picture at a
    // resolution of their own, smoothed, show a pen of its own width as a faint hairline,
    // while at the reference resolution it stays one pixel. Dotted and dashed pens keep
    // their width, since wider ones are drawn solid.
    int32_t RecordedPenWidth() const;
    // Widens the record's and the picture's bounds by logical points or a logical rectangle
    // (any corner order).
    void AddBounds(QN_MetaRecord& rec, const CRect& logical);
    void AddBounds(QN_MetaRecord& rec, const CPoint* pts, size_t nCount);
    // The advance of each character of the text in the selected font, logical units.
    std::vector<int32_t> CharAdvances(std::string_view text);

    std::unique_ptr<QN_EnhMetaFile> m_pFile;
    CRect m_clip;  // the drawable area, device units (normalized, right and bottom exclusive)
    // Advances of the 256 characters per device font, in device units (-1 not measured yet).
    std::map<std::string, std::array<int32_t, 256>> m_advances;
};
