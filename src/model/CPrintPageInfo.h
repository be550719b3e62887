// A document's page setup: margins, header and footer bands with their texts and fonts,
// alignments and centring. Stored in the diagram file; its initial values come from the
// settings store's "Page Setup" section, which the program only ever reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GdiObjects.h"
#include "model/CObject.h"
#include "platform/LOGFONT.h"
#include "model/QN_Measure.h"

class CDC;
class CDocument;
class QN_Profile;
struct CPrintInfo;

class CPrintPageInfo : public CObject
{
    DECLARE_SERIAL(CPrintPageInfo)
public:
    // The field codes' indices in m_aFieldCodes and m_aFieldValues.
    enum FieldCode
    {
        FieldTitle = 0,      // &F the document's title
        FieldAppName = 1,    // &A the program's name
        FieldPage = 2,       // &P the page being printed
        FieldPageCount = 3,  // &N the print job's highest page number
        FieldDate = 4,       // &D
        FieldTime = 5,       // &T
        FieldCount = 6,
    };
    // Alignments of the header and footer texts (the text drawing's left, centre and right).
    enum : int32_t
    {
        AlignLeft = 0,
        AlignCenter = 1,
        AlignRight = 2,
    };
    // Layout alignment flags: where the diagram stands on its pages (printing honours the
    // centring flags only).
    enum : int32_t
    {
        LayoutCenterHorz = 1,
        LayoutRight = 2,
        LayoutCenterVert = 4,
        LayoutBottom = 8,
    };
    // Mask bits of SetMargins and SetIndents.
    enum : int
    {
        MaskTop = 0x01,
        MaskLeft = 0x02,
        MaskBottom = 0x04,
        MaskRight = 0x08,
        MaskHeader = 0x10,
        MaskFooter = 0x20,
    };

    // Everything zero and empty, then the values of the program's "Page Setup" settings and
    // the field codes.
    CPrintPageInfo();
    ~CPrintPageInfo() override = default;
    CPrintPageInfo(const CPrintPageInfo&) = default;
    CPrintPageInfo& operator=(const CPrintPageInfo&) = default;

    // Writes or reads the page setup record of the diagram file; values read are kept as
    // stored, except that a face name always ends within its 32 bytes.
    void Serialize(CArchive& ar) override;

    // Runs the page setup sheet on this object; true when it closed with OK.
    virtual bool DoPageSetup();
    // The thirteen settings of the section. Loading: a length that does not parse leaves its
    // field as it was; the integers are taken as read. Returns true.
    virtual void SaveToRegistry(QN_Profile& profile, const std::string& section) const;
    virtual bool LoadFromRegistry(QN_Profile& profile, const std::string& section);

    // The text with every field code replaced by its current value.
    virtual std::string ExpandFieldCodes(const std::string& text) const;
    // The current value of field code nIndex; empty past the end.
    virtual std::string GetFieldValue(int nIndex) const;
    // Sets the six values: the document's title (empty without one), the program's name, the
    // page and the page count ("0" outside a print job), the date and the time, taken now.
    virtual void SetFieldValues(const CDocument* pDoc = nullptr, int nCurPage = 0, int nMaxPage = 0);

    // The header or footer text; with bExpand, expanded with the values outside a print job.
    void GetHeaderText(std::string& strText, bool bExpand);
    void GetFooterText(std::string& strText, bool bExpand);

    // Margins and indents in twips, as stored.
    void GetMargins(int& nTop, int& nLeft, int& nBottom, int& nRight) const;
    void GetIndents(int& nHeader, int& nFooter) const;
    // Sets the margins (mask 1 top, 2 left, 4 bottom, 8 right) and indents (0x10 header,
    // 0x20 footer) from lengths in the unit (1 inch, 2 mm, 3 cm; anything else counts as cm):
    // twips truncated toward zero, low 24 bits, the unit in the top bits.
    void SetMargins(double top, double left, double bottom, double right, int nMask, int nUnit);
    void SetIndents(double header, double footer, int nMask, int nUnit);

    // The alignment the band drawing uses for a stored alignment value: a value with bit 0
    // set is centred, else one with bit 1 set is right-aligned, anything else left-aligned,
    // as the header and footer page shows it. Other bits never reach the text drawing.
    static int32_t EffectiveAlignment(int32_t nAlign);

    uint32_t m_dwTopMargin;
    uint32_t m_dwBottomMargin;
    uint32_t m_dwLeftMargin;
    uint32_t m_dwRightMargin;
    uint32_t m_dwHeaderIndent;  // from the top edge of the sheet to the top of the header band
    uint32_t m_dwFooterIndent;  // from the bottom edge of the sheet to the bottom of the footer band
    std::string m_strHeader;
    std::string m_strFooter;
    std::vector<std::string> m_aFieldCodes;   // &F &A &P &N &D &T, from the string table
    std::vector<std::string> m_aFieldValues;  // the value of each code, same index
    LOGFONT m_lfHeader;  // lfHeight holds the size in points, its sign ignored
    LOGFONT m_lfFooter;
    int32_t m_nHeaderAlign;  // AlignLeft, AlignCenter or AlignRight
    int32_t m_nFooterAlign;
    int32_t m_nLayoutAlign;  // Layout... flags

    // ----- print jobs (printing/PageSetupPrinting.cpp; the rest is in model/CPrintPageInfo.cpp) -----
    // Margins and indents in the context's current logical units, measured from the edges of
    // the printable area: the printer's unprintable border is taken off (never below 0).
    void GetMargins(CDC* pDC, int& nTop, int& nLeft, int& nBottom, int& nRight) const;
    void GetIndents(CDC* pDC, int& nHeader, int& nFooter) const;
    // Starts a job: keeps this object in the print info, makes the printer fonts and sets the
    // field values from the printed document (none: an empty title) and the job's page count.
    virtual void BeginPrinting(CDC* pDC, CPrintInfo* pInfo, const CDocument* pDoc);
    // The header and footer of the print info's current page.
    virtual void PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo);
    // The expanded text in its band (device pixels): the header at the top, the footer at the
    // bottom, one line, not clipped.
    virtual void DrawHeader(CDC* pDC, CPrintInfo* pInfo, const CRect& rcBand);
    virtual void DrawFooter(CDC* pDC, CPrintInfo* pInfo, const CRect& rcBand);
    // Ends the job: the print info forgets this object and the printer fonts go.
    virtual void EndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The header and footer fonts for the printer; created only during a job.
    CFont m_hHeaderFont;
    CFont m_hFooterFont;
};
