/*
 * Builds a vertical splitter holding one horizontal splitter per row, and fills the cells with
 * views as rows and columns open. All permitted cells exist from the start, the closed ones at
 * size 0, so opening or closing creates, moves or destroys views but not cells. Drags and the
 * Split methods meet in OnRowsMoved and OnColumnsMoved, which compare the sizes with the minimum
 * and then open, close or snap back. The open rows and columns start at index 0, and m_bAdjusting
 * silences both handlers while the code sets sizes.
 */
#include "framework/CSplitterWnd.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "framework/CView.h"

namespace {

QWidget* MakeSlot(QWidget* parent)
{
    auto* slot = new QWidget(parent);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    slot->setMinimumSize(0, 0);
    return slot;
}

QSplitter* MakeSplitter(Qt::Orientation orientation, QWidget* parent)
{
    auto* splitter = new QSplitter(orientation, parent);
    // Collapsing must be allowed, since a closed row or column is a child of size 0.
    splitter->setChildrenCollapsible(true);
    // The bar is tracked while dragged and the panes change when it is let go.
    splitter->setOpaqueResize(false);
    return splitter;
}

}  // namespace

CSplitterWnd::CSplitterWnd(QWidget* pParent, int nMaxRows, int nMaxCols, CSize sizeMin, const CCreateContext& context)
    : QWidget(pParent), m_nMaxRows(std::clamp(nMaxRows, 1, 2)), m_nMaxCols(std::clamp(nMaxCols, 1, 2)),
      m_sizeMin(sizeMin), m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pRows = MakeSplitter(Qt::Vertical, this);
    layout->addWidget(m_pRows);
    for (int r = 0; r < m_nMaxRows; ++r) {
        m_pCols[r] = MakeSplitter(Qt::Horizontal, m_pRows);
        for (int c = 0; c < m_nMaxCols; ++c)
            m_slots[r][c] = MakeSlot(m_pCols[r]);
        if (m_nMaxCols == 2) {
            // The first column takes the extra width when the frame grows, and the second starts
            // closed.
            m_pCols[r]->setStretchFactor(0, 1);
            m_pCols[r]->setStretchFactor(1, 0);
            m_pCols[r]->setSizes({1, 0});
        }
        connect(m_pCols[r], &QSplitter::splitterMoved, this, [this, r] { OnColumnsMoved(r); });
    }
    if (m_nMaxRows == 2) {
        m_pRows->setStretchFactor(0, 1);
        m_pRows->setStretchFactor(1, 0);
        m_pRows->setSizes({1, 0});
    }
    connect(m_pRows, &QSplitter::splitterMoved, this, [this] { OnRowsMoved(); });
    CreatePaneView(0, 0);
}

CSplitterWnd::~CSplitterWnd()
{
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (m_views[r][c]) {
                // The entry is cleared before the delete, so code reached from the view's
                // destructor finds no pointer to a dying view here.
                CView* view = m_views[r][c];
                m_views[r][c] = nullptr;
                delete view;
            }
}

CMDIChildWnd* CSplitterWnd::ParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CMDIChildWnd*>(w))
            return frame;
    return nullptr;
}

CView* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols)
        return nullptr;
    return m_views[row][col];
}

std::vector<CView*> CSplitterWnd::GetViews() const
{
    std::vector<CView*> views;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (m_views[r][c])
                views.push_back(m_views[r][c]);
    return views;
}

void CSplitterWnd::CreatePaneView(int row, int col)
{
    // If no view is made, the cell stays empty and its entry null; GetViews skips it.
    CView* view = CMDIChildWnd::CreateView(m_context, m_slots[row][col]);
    if (!view)
        return;
    m_slots[row][col]->layout()->addWidget(view);
    m_views[row][col] = view;
    if (row != 0 || col != 0) {
        // A pane made by a split is a fresh view of the document.
        view->OnInitialUpdate();
        view->show();
    }
}

void CSplitterWnd::DestroyPaneView(int row, int col)
{
    CView* view = m_views[row][col];
    m_views[row][col] = nullptr;
    delete view;
}

void CSplitterWnd::MovePaneView(int fromRow, int fromCol, int toRow, int toCol)
{
    CView* view = m_views[fromRow][fromCol];
    m_views[fromRow][fromCol] = nullptr;
    m_views[toRow][toCol] = view;
    if (view) {
        // Qt hides a widget when its parent changes, hence the show() at the end.
        view->setParent(m_slots[toRow][toCol]);
        m_slots[toRow][toCol]->layout()->addWidget(view);
        view->show();
    }
}

void CSplitterWnd::ApplyRowSizes()
{
    if (m_nMaxRows < 2)
        return;
    m_bAdjusting = true;
    QList<int> sizes = m_pRows->sizes();
    int total = sizes.value(0) + sizes.value(1);
    // The closed row's height goes back to the first: 260 and 40 become 300 and 0. The minimum of
    // 1 keeps the first share above 0 when there is no height yet.
    if (m_nRows == 1)
        m_pRows->setSizes({std::max(total, 1), 0});
    m_bAdjusting = false;
}

void CSplitterWnd::ApplyColumnSizes(int source)
{
    m_bAdjusting = true;
    QList<int> sizes = m_pCols[source]->sizes();
    if (m_nCols == 1 && sizes.size() == 2) {
        sizes = {std::max(sizes[0] + sizes[1], 1), 0};
        m_pCols[source]->setSizes(sizes);
    }
    // Rows that are not open are included, so a second row opens with its columns already aligned.
    for (int r = 0; r < m_nMaxRows; ++r)
        if (r != source && m_pCols[r])
            m_pCols[r]->setSizes(sizes);
    m_bAdjusting = false;
}

void CSplitterWnd::OnRowsMoved()
{
    if (m_bAdjusting || m_nMaxRows < 2)
        return;
    QList<int> sizes = m_pRows->sizes();
    // With a minimum of 50, sizes 260 and 40 close the second row if both are open, and otherwise
    // send the bar back to the edge.
    bool open0 = sizes.value(0) >= m_sizeMin.cy;
    bool open1 = sizes.value(1) >= m_sizeMin.cy;
    if (m_nRows == 2) {
        if (!open1)
            DeleteRow(1);
        else if (!open0)
            DeleteRow(0);
    } else if (open0 && open1) {
        m_nRows = 2;
        for (int c = 0; c < m_nCols; ++c)
            CreatePaneView(1, c);
        ApplyColumnSizes(0);
    } else {
        ApplyRowSizes();
    }
}

void CSplitterWnd::OnColumnsMoved(int source)
{
    if (m_bAdjusting || m_nMaxCols < 2)
        return;
    QList<int> sizes = m_pCols[source]->sizes();
    bool open0 = sizes.value(0) >= m_sizeMin.cx;
    bool open1 = sizes.value(1) >= m_sizeMin.cx;
    if (m_nCols == 2) {
        if (!open1)
            DeleteColumn(1);
        else if (!open0)
            DeleteColumn(0);
        else
            ApplyColumnSizes(source);
    } else if (open0 && open1) {
        m_nCols = 2;
        for (int r = 0; r < m_nRows; ++r)
            CreatePaneView(r, 1);
        ApplyColumnSizes(source);
    } else {
        ApplyColumnSizes(source);
    }
}

bool CSplitterWnd::SplitRow(int cyBefore)
{
    if (m_nRows == 2 || m_nMaxRows < 2)
        return false;
    // The bar's own thickness is not available to the panes: height 306 with a handle of 6 leaves
    // 300, so with a minimum of 50 the split may lie from 50 to 250.
    int total = m_pRows->height() - m_pRows->handleWidth();
    if (cyBefore < m_sizeMin.cy || total - cyBefore < m_sizeMin.cy)
        return false;
    m_bAdjusting = true;
    m_pRows->setSizes({cyBefore, total - cyBefore});
    m_bAdjusting = false;
    // The handler returns at once while the flag is on, so it is called here after the flag is
    // cleared. It judges the sizes the splitter really took, and the row count then tells whether
    // the row opened.
    OnRowsMoved();
    return m_nRows == 2;
}

bool CSplitterWnd::SplitColumn(int cxBefore)
{
    if (m_nCols == 2 || m_nMaxCols < 2)
        return false;
    int total = m_pCols[0]->width() - m_pCols[0]->handleWidth();
    if (cxBefore < m_sizeMin.cx || total - cxBefore < m_sizeMin.cx)
        return false;
    // Only the first row is sized here; OnColumnsMoved copies its sizes to the other one.
    m_bAdjusting = true;
    m_pCols[0]->setSizes({cxBefore, total - cxBefore});
    m_bAdjusting = false;
    OnColumnsMoved(0);
    return m_nCols == 2;
}

bool CSplitterWnd::DeleteRow(int row)
{
    if (m_nRows < 2 || row < 0 || row > 1)
        return false;
    for (int c = 0; c < m_nCols; ++c)
        DestroyPaneView(row, c);
    // Closing the first row moves the second row's views up, so the remaining row is at index 0
    // again.
    if (row == 0)
        for (int c = 0; c < m_nCols; ++c)
            MovePaneView(1, c, 0, c);
    m_nRows = 1;
    ApplyRowSizes();
    // If the frame has no active view after the deletion, the first remaining pane takes over; an
    // active view that survived is kept.
    if (CMDIChildWnd* frame = ParentFrame(); frame && !frame->GetActiveView())
        frame->SetActiveView(m_views[0][0]);
    return true;
}

bool CSplitterWnd::DeleteColumn(int col)
{
    if (m_nCols < 2 || col < 0 || col > 1)
        return false;
    for (int r = 0; r < m_nRows; ++r)
        DestroyPaneView(r, col);
    if (col == 0)
        for (int r = 0; r < m_nRows; ++r)
            MovePaneView(r, 1, r, 0);
    m_nCols = 1;
    ApplyColumnSizes(0);
    if (CMDIChildWnd* frame = ParentFrame(); frame && !frame->GetActiveView())
        frame->SetActiveView(m_views[0][0]);
    return true;
}

void CSplitterWnd::ActivateNext(bool bPrev)
{
    std::vector<CView*> views = GetViews();
    if (views.size() < 2)
        return;
    CMDIChildWnd* frame = ParentFrame();
    CView* active = frame ? frame->GetActiveView() : nullptr;
    size_t index = 0;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i] == active)
            index = i;
    // Adding the size before subtracting keeps the unsigned index from wrapping: from 0 of 4
    // views, going back gives (0 + 4 - 1) % 4 = 3. Without a matching active view, index 0 counts
    // as the current one.
    size_t next = bPrev ? (index + views.size() - 1) % views.size() : (index + 1) % views.size();
    if (frame)
        frame->SetActiveView(views[next]);
    views[next]->setFocus();
}
