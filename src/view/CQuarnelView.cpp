// The diagram view's construction and the elements its references resolve to.
#include "view/CQuarnelView.h"

#include "model/CQuarnelDoc.h"

CQuarnelView::CQuarnelView(QWidget* pParent) : CAdvancedView(pParent)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    // The timer fires once per start, so each tip needs a new start.
    m_toolTipTimer.setSingleShot(true);
    m_toolTipTimer.setInterval(200);
    connect(&m_toolTipTimer, &QTimer::timeout, this, [this] { ShowToolTip(); });
    m_aColors = QN_GetViewHost().GetColors();
}

CQuarnelView::~CQuarnelView() = default;

// The result can be null, so callers test it before resolving anything.
CQuarnelDoc* CQuarnelView::GetQuarnelDoc() const { return DynamicDowncast<CQuarnelDoc>(GetDocument()); }

QNCStratum* CQuarnelView::GetSelectedStratum() const
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    // The reference is looked up on each call, so callers should fetch the element again after a
    // change and not hold on to the pointer.
    return doc ? doc->Resolve<QNCStratum>(m_refSelStratum) : nullptr;
}

QNCRelation* CQuarnelView::GetSelectedRelation() const
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    return doc ? doc->Resolve<QNCRelation>(m_refSelRelation) : nullptr;
}

QNCStratum* CQuarnelView::GetContextStratum() const
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    return doc ? doc->Resolve<QNCStratum>(m_refContext) : nullptr;
}

QNCStratum* CQuarnelView::GetFirstStratum() const
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    return doc ? doc->Resolve<QNCStratum>(m_refFirst) : nullptr;
}

