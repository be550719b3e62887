// CSplitterWnd: the dynamic splitter of a child frame: up to two rows and two columns of panes,
// each a view of the same document. A frame starts with one pane; dragging the bar at the
// bottom or right edge out by at least the minimum pane size opens a second row or column
// (new views for the new panes), dragging a bar back below the minimum closes that row or
// column again (its views are destroyed). Columns stay aligned across the rows.
#pragma once

#include <QWidget>

#include "framework/CMDIChildWnd.h"
#include "platform/GdiTypes.h"

class QSplitter;
class CView;

class CSplitterWnd : public QWidget
{
    Q_OBJECT
public:
    CSplitterWnd(QWidget* pParent, int nMaxRows, int nMaxCols, CSize sizeMin, const CCreateContext& context);
    ~CSplitterWnd() override;

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetPaneCount() const { return m_nRows * m_nCols; }
    CView* GetPane(int row, int col) const;
    // The views, row by row.
    std::vector<CView*> GetViews() const;

    // Opens the second row (column) at that distance from the top (left), as a drag of the
    // bar there does; false when it is open already, not allowed, or the place is too close
    // to an edge.
    bool SplitRow(int cyBefore);
    bool SplitColumn(int cxBefore);
    // Closes a row (column), destroying its views; the other one stays.
    bool DeleteRow(int row);
    bool DeleteColumn(int col);

    // The next (or previous) pane, row by row, becomes the active view.
    void ActivateNext(bool bPrev);

private:
    CMDIChildWnd* ParentFrame() const;
    void OnRowsMoved();
    void OnColumnsMoved(int source);
    void CreatePaneView(int row, int col);
    void DestroyPaneView(int row, int col);
    void MovePaneView(int fromRow, int fromCol, int toRow, int toCol);
    void ApplyRowSizes();
    void ApplyColumnSizes(int source);

    int m_nMaxRows;
    int m_nMaxCols;
    CSize m_sizeMin;
    CCreateContext m_context;
    int m_nRows = 1;
    int m_nCols = 1;
    QSplitter* m_pRows = nullptr;
    QSplitter* m_pCols[2] = {nullptr, nullptr};
    QWidget* m_slots[2][2] = {};
    CView* m_views[2][2] = {};
    bool m_bAdjusting = false;
};
