// CQuarnelView: the diagram view. Every pane of a diagram window holds one; the views of one
// document show the same diagram, each with its own scroll position, zoom, selection, display
// toggles and edit mode. The view keeps display state only: every change of the diagram goes
// through the document's operations.
//
// Coordinates are MM_HIENGLISH (0.001 inch, y up): the diagram lies at x >= 0, y <= 0;
// position p starts at p * cell width; level i is a band from -top(i) down to -(top(i) + height(i)),
// its node row one row height high in the band's middle.
//
// The view never keeps a plain pointer to an element across a change: selection, context
// stratum, tool tip element, picked strata and dragged nodes are element references resolved
// through the document at every use (an element that left the diagram reads as none).
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GdiObjects.h"
#include "model/QN_ElementId.h"
#include "view/CAdvancedView.h"
#include "view/QN_ViewCursors.h"
#include "view/QN_ViewHost.h"

class CQuarnelDoc;
struct CPrintInfo;
class QMenu;
class QNCObject;
class QNCStratum;
class QNCDummy;
class QNCRelation;
class QNCSubRelation;
class QN_Error;

class CQuarnelView : public CAdvancedView
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    explicit CQuarnelView(QWidget* pParent = nullptr);
    ~CQuarnelView() override;

    CQuarnelDoc* GetQuarnelDoc() const;

    // ----- metrics and updates (ViewMetrics.cpp, with the zoom commands) -----
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, long lHint, CObject* pHint) override;
    void RecalcMetrics();
    // Level bands and scroll sizes for the extent (heights from the document's level heights).
    void RecalcBands(int32_t nWidth, int32_t nLevels);
    std::pair<int, int> PointToCell(CPoint pt) const;  // (level, position)
    CRect GetElementRect(const QNCObject* pNode) const;
    CRect GetDiagramRect() const;
    void FindStratum(const std::string& text);
    bool FindRelation(const std::string& later, const std::string& earlier);
    bool SetShowGrid(bool bShow);
    bool SetShowDirection(bool bShow);
    bool SetOrthogonal(bool bOrthogonal);

    // ----- drawing (ViewDrawing.cpp) -----
    void OnDraw(CDC* pDC) override;
    void DrawStratum(CDC* pDC, QNCStratum* pStratum, bool bSelected);
    void DrawDummy(CDC* pDC, QNCDummy* pDummy);
    void DrawSubRelation(CDC* pDC, QNCSubRelation* pSub, QNCObject* pEndA = nullptr, QNCObject* pEndB = nullptr);
    void DrawRelation(CDC* pDC, QNCRelation* pRelation, bool bSelected);
    void DrawDirectionMark(CDC* pDC, QNCRelation* pRelation, bool bSelected);

    // ----- printing and print preview (ViewPrinting.cpp) -----
    // The page count on the context that stands for the printer before the job starts (the
    // default printer, or an 8.5 x 11 inch page of the screen); true.
    bool OnPreparePrinting(CPrintInfo* pInfo, CDC* pMeasureDC);
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // One page: header and footer, then the diagram's tile of the page.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The printer context's mapping for a page: MM_HIENGLISH from the printable area's corner.
    void PreparePrinterDC(CDC* pDC);

    // ----- hit testing and mouse editing (ViewMouse.cpp) -----
    void SetEditMode(int nMode);
    // A node (stratum, equal set, dummy) or a segment under the logical point, or none.
    CObject* HitTest(CPoint pt, bool bSegments);
    void SetSelection(CObject* pElement);
    void OnLButtonDown(unsigned nFlags, CPoint point);
    void OnMouseMove(unsigned nFlags, CPoint point);
    void OnLButtonUp(unsigned nFlags, CPoint point);
    void OnLButtonDblClk(unsigned nFlags, CPoint point);
    // Ends a drag without dropping (a command, a document notice, a menu or a lost grab).
    void CancelDrag();

    // ----- commands (ViewCommands.cpp) -----
    bool OnCmdMsg(unsigned nID, int nCode, CCmdUI* pCmdUI) override;
    void OnLayoutUndo();
    void OnLayoutRedo();
    void OnUpdateLayoutUndo(CCmdUI* pCmdUI);
    void OnUpdateLayoutRedo(CCmdUI* pCmdUI);
    void OnLayoutSelect();
    void OnUpdateLayoutSelect(CCmdUI* pCmdUI);
    void OnStratumAdd();
    void OnUpdateStratumAdd(CCmdUI* pCmdUI);
    void OnStratumDelete();
    void OnStratumProperties();
    void OnUpdateStratumSelected(CCmdUI* pCmdUI);
    void OnRelationAdd();
    void OnUpdateRelationAdd(CCmdUI* pCmdUI);
    void OnRelationDelete();
    void OnUpdateRelationDelete(CCmdUI* pCmdUI);
    void OnRelationLater();
    void OnRelationEarlier();
    void OnRelationContemporary();
    void OnRelationEqual();
    void OnLayoutGenerate();
    void OnUpdateLayoutGenerate(CCmdUI* pCmdUI);
    void OnLayoutMergeRelations();
    void OnUpdateLayoutMergeRelations(CCmdUI* pCmdUI);
    void OnViewGrid();
    void OnUpdateViewGrid(CCmdUI* pCmdUI);
    void OnViewRelationDirection();
    void OnUpdateViewRelationDirection(CCmdUI* pCmdUI);
    void OnViewOrthogonal();
    void OnUpdateViewOrthogonal(CCmdUI* pCmdUI);
    void OnViewZoomIn();
    void OnViewZoomOut();
    void OnUpdateViewZoomIn(CCmdUI* pCmdUI);
    void OnUpdateViewZoomOut(CCmdUI* pCmdUI);
    void OnViewNavigate();
    void OnUpdateViewNavigate(CCmdUI* pCmdUI);
    void OnDeleteElement();
    void OnUpdateDeleteElement(CCmdUI* pCmdUI);
    void OnMergeLater();
    void OnMergeEarlier();
    void OnSplitLater();
    void OnSplitEarlier();
    void OnUpdateMergeLater(CCmdUI* pCmdUI);
    void OnUpdateMergeEarlier(CCmdUI* pCmdUI);
    void OnUpdateSplitLater(CCmdUI* pCmdUI);
    void OnUpdateSplitEarlier(CCmdUI* pCmdUI);
    void OnElementProperties();
    // File > Print (with the print dialog), the shell's direct print and File > Print Preview.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnUpdateFilePrint(CCmdUI* pCmdUI);
    // The context menu at a screen point ((-1, -1) from the keyboard).
    void OnContextMenu(QPoint ptScreen);
    // The tool tip's text for the tool tip element (empty: no tip).
    std::string OnToolTipNeedText();
    // Where the context menu opens for the keyboard (a tenth into the client area, kept on the screen).
    static QPoint KeyboardMenuPoint(QPoint ptGlobal, QSize screen);

    // ----- resolved state (none when the element left the diagram; CQuarnelView.cpp) -----
    QNCStratum* GetSelectedStratum() const;
    QNCRelation* GetSelectedRelation() const;
    QNCStratum* GetContextStratum() const;
    QNCStratum* GetFirstStratum() const;
    int GetEditMode() const { return m_nEditMode; }
    int GetDragKind() const { return m_nDragKind; }
    QN_ViewCursor GetCurrentCursor() const { return m_nCursor; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetFontHeight() const { return m_nFontHeight; }
    int32_t BandTop(int nLevel) const;
    int32_t BandHeight(int nLevel) const;
    int GetBandCount() const { return static_cast<int>(m_aBandHeight.size()); }
    bool GetShowGrid() const { return m_bGrid; }
    bool GetShowDirection() const { return m_bDirection; }
    const CRect& GetBandRect() const { return m_rcBand; }

    // Set while drawing for printing, print preview or picture export.
    bool m_bOutput = false;
    // Printing (ViewPrinting.cpp), valid from OnBeginPrinting to the end of the job: the page
    // area inside the margins and the shifts that centre the diagram on its pages.
    CSize m_sizePrintable;
    CPoint m_ptCenterOffset;
    // The menu the context menu would show (for tests: 0 general, 2 stratum; -1 none yet).
    int m_nLastContextMenu = -1;
    // Tests replace the modal menu loop; by default the menu is executed at the point.
    std::function<void(QMenu&, QPoint)> m_execPopup;

protected:
    void PaintOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    struct NodeGeom
    {
        int32_t upper = 0;  // upper edge of the node row
        int32_t lower = 0;  // lower edge
    };
    NodeGeom RowOf(int nLevel) const;
    // Zooms to the font height, keeping the point under the centre of the client area.
    void ZoomTo(int nFontHeight);
    void CreateFonts(const LOGFONT& lf);
    void CreateBrushes();
    void MeasureCells();
    void ApplyCursor();
    void SetCursorKind(QN_ViewCursor kind);
    void UpdateStatus(CPoint ptLogical);
    void AfterEditChange();
    void RunBundleStep(void (*step)(CQuarnelDoc*, QNCStratum*));
    void DrawBand(CDC* pDC, const CRect& band);
    void ShowToolTip();
    // Hides the tip when the node it names is no longer in the diagram.
    void DropStaleToolTip();
    // Clears a fresh pending error's "fetched" state: errors left from before count as shown.
    void MarkOldErrorShown();
    bool HasFreshError(QN_Error*& pError);

    int m_nEditMode = 0;
    int32_t m_nRowHeight = 1;
    int32_t m_nCellWidth = 1;
    std::vector<int32_t> m_aBandHeight;
    std::vector<int32_t> m_aBandTop;
    QN_ElementRef m_refSelStratum;
    QN_ElementRef m_refSelRelation;
    bool m_bGrid = true;
    bool m_bDirection = true;
    bool m_bOrthogonal = false;
    int m_nRelationType = 0;
    QN_ElementRef m_refFirst;
    QN_ElementRef m_refSecond;
    int m_nDragKind = 0;
    CPoint m_ptLast;
    CRect m_rcBand;
    CRect m_rcStart;
    QN_ElementRef m_refDragStratum;
    QN_ElementRef m_refDragDummy;
    std::vector<CPoint> m_aUpperPoints;
    std::vector<CPoint> m_aLowerPoints;
    QN_ElementRef m_refContext;
    QN_ElementRef m_refToolTip;
    bool m_bToolTipActive = false;
    QTimer m_toolTipTimer;
    QPoint m_ptToolTip;
    QN_ViewCursor m_nCursor = QN_ViewCursor::Arrow;
    QN_ColorArray m_aColors{};
    CBrush m_brStratum;
    CBrush m_brSelStratum;
    CFont m_fontMain;
    CFont m_fontSmall;
    int m_nFontHeight = 139;
};
