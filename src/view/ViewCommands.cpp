// The view's commands with their update rules, the context menu and the tool tip text.
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>

#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/Cp1252.h"
#include "layout/Alg_MergeRelations.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "view/QN_PrintJob.h"
#include "resources/QN_Menus.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CNavigatorWnd.h"
#include "view/CQuarnelView.h"

// Carries out the view's commands and keeps their enabled state, check marks and texts current.
// Messages enter through OnCmdMsg, and the command map pairs most commands with an update handler
// that applies the same conditions as the command. The stratum and relation handlers work on the
// current selection, while the merge, split and element property handlers work on the context
// stratum, which OnContextMenu must store before it fills the menu. Handlers that change the
// diagram finish by refreshing this view and, where the code does so explicitly, by sending the
// other views a notice. The tool tip text is built here too, from the node reference that the
// mouse code stored.
const CCommandMap& CQuarnelView::GetThisCommandMap()
{
    using V = CQuarnelView;
    // Built once, at the first call, and shared by all views of the class; CView's map is given as
    // the parent. One update function may serve several ids: OnUpdateRelationAdd answers for the
    // add command and for the four relation types. ID_DELETE_ELEMENT_KEY and ID_ELEMENT_PROPERTIES
    // have no update entry here, so their handlers have to check the state themselves.
    static const CCommandMap map{&CView::GetThisCommandMap(), "CQuarnelView", {
        CommandHandler(ID_LAYOUT_UNDO, &V::OnLayoutUndo, "CQuarnelView::OnLayoutUndo"),
        UpdateHandler(ID_LAYOUT_UNDO, &V::OnUpdateLayoutUndo, "CQuarnelView::OnUpdateLayoutUndo"),
        CommandHandler(ID_LAYOUT_REDO, &V::OnLayoutRedo, "CQuarnelView::OnLayoutRedo"),
        UpdateHandler(ID_LAYOUT_REDO, &V::OnUpdateLayoutRedo, "CQuarnelView::OnUpdateLayoutRedo"),
        CommandHandler(ID_LAYOUT_SELECT, &V::OnLayoutSelect, "CQuarnelView::OnLayoutSelect"),
        UpdateHandler(ID_LAYOUT_SELECT, &V::OnUpdateLayoutSelect, "CQuarnelView::OnUpdateLayoutSelect"),
        CommandHandler(ID_STRATUM_ADD, &V::OnStratumAdd, "CQuarnelView::OnStratumAdd"),
        UpdateHandler(ID_STRATUM_ADD, &V::OnUpdateStratumAdd, "CQuarnelView::OnUpdateStratumAdd"),
        CommandHandler(ID_STRATUM_DELETE, &V::OnStratumDelete, "CQuarnelView::OnStratumDelete"),
        UpdateHandler(ID_STRATUM_DELETE, &V::OnUpdateStratumSelected, "CQuarnelView::OnUpdateStratumDelete"),
        CommandHandler(ID_STRATUM_PROPERTIES, &V::OnStratumProperties, "CQuarnelView::OnStratumProperties"),
        UpdateHandler(ID_STRATUM_PROPERTIES, &V::OnUpdateStratumSelected, "CQuarnelView::OnUpdateStratumProperties"),
        CommandHandler(ID_RELATION_ADD, &V::OnRelationAdd, "CQuarnelView::OnRelationAdd"),
        UpdateHandler(ID_RELATION_ADD, &V::OnUpdateRelationAdd, "CQuarnelView::OnUpdateRelationAdd"),
        CommandHandler(ID_RELATION_DELETE, &V::OnRelationDelete, "CQuarnelView::OnRelationDelete"),
        UpdateHandler(ID_RELATION_DELETE, &V::OnUpdateRelationDelete, "CQuarnelView::OnUpdateRelationDelete"),
        CommandHandler(ID_RELATION_LATER, &V::OnRelationLater, "CQuarnelView::OnRelationLater"),
        UpdateHandler(ID_RELATION_LATER, &V::OnUpdateRelationAdd, "CQuarnelView::OnUpdateRelationLater"),
        CommandHandler(ID_RELATION_EARLIER, &V::OnRelationEarlier, "CQuarnelView::OnRelationEarlier"),
        UpdateHandler(ID_RELATION_EARLIER, &V::OnUpdateRelationAdd, "CQuarnelView::OnUpdateRelationEarlier"),
        CommandHandler(ID_RELATION_CONTEMPORARY, &V::OnRelationContemporary, "CQuarnelView::OnRelationContemporary"),
        UpdateHandler(ID_RELATION_CONTEMPORARY, &V::OnUpdateRelationAdd, "CQuarnelView::OnUpdateRelationContemporary"),
        CommandHandler(ID_RELATION_EQUAL, &V::OnRelationEqual, "CQuarnelView::OnRelationEqual"),
        UpdateHandler(ID_RELATION_EQUAL, &V::OnUpdateRelationAdd, "CQuarnelView::OnUpdateRelationEqual"),
        CommandHandler(ID_LAYOUT_GENERATE, &V::OnLayoutGenerate, "CQuarnelView::OnLayoutGenerate"),
        UpdateHandler(ID_LAYOUT_GENERATE, &V::OnUpdateLayoutGenerate, "CQuarnelView::OnUpdateLayoutGenerate"),
        CommandHandler(ID_LAYOUT_MERGE_RELATIONS, &V::OnLayoutMergeRelations, "CQuarnelView::OnLayoutMergeRelations"),
        UpdateHandler(ID_LAYOUT_MERGE_RELATIONS, &V::OnUpdateLayoutMergeRelations, "CQuarnelView::OnUpdateLayoutMergeRelations"),
        CommandHandler(ID_VIEW_GRID, &V::OnViewGrid, "CQuarnelView::OnViewGrid"),
        UpdateHandler(ID_VIEW_GRID, &V::OnUpdateViewGrid, "CQuarnelView::OnUpdateViewGrid"),
        CommandHandler(ID_VIEW_RELATION_DIRECTION, &V::OnViewRelationDirection, "CQuarnelView::OnViewRelationDirection"),
        UpdateHandler(ID_VIEW_RELATION_DIRECTION, &V::OnUpdateViewRelationDirection, "CQuarnelView::OnUpdateViewRelationDirection"),
        CommandHandler(ID_VIEW_ORTHOGONAL, &V::OnViewOrthogonal, "CQuarnelView::OnViewOrthogonal"),
        UpdateHandler(ID_VIEW_ORTHOGONAL, &V::OnUpdateViewOrthogonal, "CQuarnelView::OnUpdateViewOrthogonal"),
        CommandHandler(ID_VIEW_ZOOM_IN, &V::OnViewZoomIn, "CQuarnelView::OnViewZoomIn"),
        UpdateHandler(ID_VIEW_ZOOM_IN, &V::OnUpdateViewZoomIn, "CQuarnelView::OnUpdateViewZoomIn"),
        CommandHandler(ID_VIEW_ZOOM_OUT, &V::OnViewZoomOut, "CQuarnelView::OnViewZoomOut"),
        UpdateHandler(ID_VIEW_ZOOM_OUT, &V::OnUpdateViewZoomOut, "CQuarnelView::OnUpdateViewZoomOut"),
        CommandHandler(ID_VIEW_NAVIGATE, &V::OnViewNavigate, "CQuarnelView::OnViewNavigate"),
        UpdateHandler(ID_VIEW_NAVIGATE, &V::OnUpdateViewNavigate, "CQuarnelView::OnUpdateViewNavigate"),
        CommandHandler(ID_DELETE_ELEMENT, &V::OnDeleteElement, "CQuarnelView::OnDeleteElement"),
        UpdateHandler(ID_DELETE_ELEMENT, &V::OnUpdateDeleteElement, "CQuarnelView::OnUpdateDeleteElement"),
        CommandHandler(ID_DELETE_ELEMENT_KEY, &V::OnDeleteElement, "CQuarnelView::OnDeleteElement"),
        CommandHandler(ID_MERGE_LATER, &V::OnMergeLater, "CQuarnelView::OnMergeLater"),
        UpdateHandler(ID_MERGE_LATER, &V::OnUpdateMergeLater, "CQuarnelView::OnUpdateMergeLater"),
        CommandHandler(ID_MERGE_EARLIER, &V::OnMergeEarlier, "CQuarnelView::OnMergeEarlier"),
        UpdateHandler(ID_MERGE_EARLIER, &V::OnUpdateMergeEarlier, "CQuarnelView::OnUpdateMergeEarlier"),
        CommandHandler(ID_SPLIT_LATER, &V::OnSplitLater, "CQuarnelView::OnSplitLater"),
        UpdateHandler(ID_SPLIT_LATER, &V::OnUpdateSplitLater, "CQuarnelView::OnUpdateSplitLater"),
        CommandHandler(ID_SPLIT_EARLIER, &V::OnSplitEarlier, "CQuarnelView::OnSplitEarlier"),
        UpdateHandler(ID_SPLIT_EARLIER, &V::OnUpdateSplitEarlier, "CQuarnelView::OnUpdateSplitEarlier"),
        CommandHandler(ID_ELEMENT_PROPERTIES, &V::OnElementProperties, "CQuarnelView::OnElementProperties"),
        CommandHandler(ID_FILE_PRINT, &V::OnFilePrint, "CQuarnelView::OnFilePrint"),
        UpdateHandler(ID_FILE_PRINT, &V::OnUpdateFilePrint, "CQuarnelView::OnUpdateFilePrint"),
        CommandHandler(ID_FILE_PRINT_DIRECT, &V::OnFilePrintDirect, "CQuarnelView::OnFilePrintDirect"),
        UpdateHandler(ID_FILE_PRINT_DIRECT, &V::OnUpdateFilePrint, "CQuarnelView::OnUpdateFilePrintDirect"),
        CommandHandler(ID_FILE_PRINT_PREVIEW, &V::OnFilePrintPreview, "CQuarnelView::OnFilePrintPreview"),
        UpdateHandler(ID_FILE_PRINT_PREVIEW, &V::OnUpdateFilePrint, "CQuarnelView::OnUpdateFilePrintPreview"),
    }};
    return map;
}

// The drag ends only for CN_COMMAND and for an id found in the command map. Update and probe
// messages pass through without touching it, so refreshing menu states while the button is held
// down does not drop the element.
bool CQuarnelView::OnCmdMsg(unsigned nID, int nCode, CCmdUI* pCmdUI)
{
    // Any command of this view ends a drag first: it may free or move the dragged element.
    if (nCode == CN_COMMAND && m_nDragKind && GetCommandMap()->LookUpCommand(nID))
        CancelDrag();
    return CAdvancedView::OnCmdMsg(nID, nCode, pCmdUI);
}

namespace {
// No document counts as zero nodes, so the update handlers can compare the result directly:
// without a document, NodeCount > 1 is false and the command is greyed.
size_t NodeCount(const CQuarnelDoc* doc) { return doc ? doc->m_lstNodes.size() : 0; }
size_t RelationCount(const CQuarnelDoc* doc) { return doc ? doc->m_lstRelations.size() : 0; }
}  // namespace

// The print commands print or preview this view's diagram (the printing overrides do the pages).
// A drag in progress is ended first by OnCmdMsg.
void CQuarnelView::OnFilePrint()
{
    if (GetQuarnelDoc())
        QN_FilePrint(*this, false, window());
}

void CQuarnelView::OnFilePrintDirect()
{
    // The flag is the one difference from OnFilePrint, which passes false; both hand over the
    // top-level window of the view.
    if (GetQuarnelDoc())
        QN_FilePrint(*this, true, window());
}

void CQuarnelView::OnFilePrintPreview()
{
    if (GetQuarnelDoc())
        QN_FilePrintPreview(*this, window());
}

// Printing needs a document to print; with one, the commands are always there.
void CQuarnelView::OnUpdateFilePrint(CCmdUI* pCmdUI) { pCmdUI->Enable(GetQuarnelDoc() != nullptr); }

// Refreshes this view and its navigator only. Other views of the document learn of a change
// through UpdateAllViews, which a handler has to call itself. Qt's update() just schedules a paint
// event, so calling it several times in one command costs a single repaint.
void CQuarnelView::AfterEditChange()
{
    UpdateNavigator();
    update();
}

void CQuarnelView::OnLayoutUndo()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    // Undo can still report false although the menu entry was enabled; the view is then left as it
    // is. OnLayoutRedo follows the same pattern.
    if (doc && doc->Undo())
        AfterEditChange();
}

void CQuarnelView::OnLayoutRedo()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (doc && doc->Redo())
        AfterEditChange();
}

void CQuarnelView::OnUpdateLayoutUndo(CCmdUI* pCmdUI)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc || !doc->CanUndo()) {
        pCmdUI->SetText(QN_LoadString(IDS_MENU_CANNOT_UNDO));
        pCmdUI->Enable(false);
    } else {
        // Qt shows the part of a menu text after a tab in the shortcut column, so the name of the
        // step stands at the right of the entry. The name is asked for only in this branch, after
        // CanUndo has confirmed that there is a step.
        pCmdUI->SetText(QN_LoadString(IDS_MENU_UNDO) + "\t" + doc->GetUndoName());
        pCmdUI->Enable(true);
    }
}

void CQuarnelView::OnUpdateLayoutRedo(CCmdUI* pCmdUI)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc || !doc->CanRedo()) {
        pCmdUI->SetText(QN_LoadString(IDS_MENU_CANNOT_REDO));
        pCmdUI->Enable(false);
    } else {
        pCmdUI->SetText(QN_LoadString(IDS_MENU_REDO) + "\t" + doc->GetRedoName());
        pCmdUI->Enable(true);
    }
}

void CQuarnelView::OnLayoutSelect() { SetEditMode(0); }
// While a relation is being picked (modes 2 and 3) neither this entry nor the add entry is
// checked, since each tests for its own mode number.
void CQuarnelView::OnUpdateLayoutSelect(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nEditMode == 0 ? 1 : 0); }
void CQuarnelView::OnStratumAdd() { SetEditMode(1); }
void CQuarnelView::OnUpdateStratumAdd(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nEditMode == 1 ? 1 : 0); }

void CQuarnelView::OnStratumDelete()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    QNCStratum* stratum = GetSelectedStratum();
    if (!doc || !stratum)
        return;
    QN_WaitCursor wait;
    // The stratum pointer must not be used after this call. The selection reference is reset right
    // afterwards, so later commands find no selected stratum.
    doc->DeleteStratum(stratum, true);
    m_refSelStratum = QN_ElementRef();
    update();
}

void CQuarnelView::OnStratumProperties()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    QNCStratum* stratum = GetSelectedStratum();
    // Repeats the condition of OnUpdateStratumSelected, because a command can arrive without its
    // menu state having been refreshed.
    if (!doc || !stratum || m_nEditMode != 0)
        return;
    QN_WaitCursor wait;
    // A composite is itself a stratum, so it has to be tested first; with the order reversed, a
    // set of equal strata would open the dialog for a single stratum.
    if (auto* set = DynamicDowncast<QNCComposite>(stratum))
        QN_GetViewHost().ShowEqualStrata(this, *doc, set);
    else
        QN_GetViewHost().ShowStratumInfo(this, *doc, stratum);
    // The dialog took the keyboard focus; without this call, keys such as delete might not reach
    // the view after it closes.
    setFocus();
}

void CQuarnelView::OnUpdateStratumSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nEditMode == 0 && GetSelectedStratum() != nullptr);
}

void CQuarnelView::OnRelationAdd()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return;
    QN_WaitCursor wait;
    // With nothing selected, a null stratum is passed and the dialog has no preselection. The
    // relation is made through the dialog, so the edit mode stays 0, unlike in the four commands
    // that pick both strata with the mouse.
    QN_GetViewHost().ShowCreateRelation(this, *doc, GetSelectedStratum());
    setFocus();
}

void CQuarnelView::OnUpdateRelationAdd(CCmdUI* pCmdUI)
{
    // A relation needs two ends: one node leaves the commands grey, two enable them. They are also
    // grey while another edit mode is running, so a pick in progress cannot change its relation
    // type from the menu.
    pCmdUI->Enable(m_nEditMode == 0 && NodeCount(GetQuarnelDoc()) > 1);
}

void CQuarnelView::OnRelationDelete()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    QNCRelation* relation = GetSelectedRelation();
    if (!doc || !relation)
        return;
    QN_WaitCursor wait;
    doc->DeleteRelation(relation);
    // Cleared before the notice goes out, so code that runs during UpdateAllViews does not find
    // the deleted relation still selected here.
    m_refSelRelation = QN_ElementRef();
    // Every view of the diagram shows the relation gone, not only this one.
    doc->UpdateAllViews(this);
    // UpdateAllViews leaves out the view passed as sender, so this view has to refresh itself.
    AfterEditChange();
}

void CQuarnelView::OnUpdateRelationDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nEditMode == 0 && GetSelectedRelation() != nullptr);
}

// Only stores the type and starts the pick. The type is read at the click on the second stratum,
// in mode 3 of OnLButtonDown, so it has to stay unchanged until then.
void CQuarnelView::OnRelationLater() { m_nRelationType = QN_REL_LATER; SetEditMode(2); }
void CQuarnelView::OnRelationEarlier() { m_nRelationType = QN_REL_EARLIER; SetEditMode(2); }
void CQuarnelView::OnRelationContemporary() { m_nRelationType = QN_REL_CONTEMPORARY; SetEditMode(2); }
void CQuarnelView::OnRelationEqual() { m_nRelationType = QN_REL_EQUAL; SetEditMode(2); }

void CQuarnelView::OnLayoutGenerate()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return;
    QN_WaitCursor wait;
    // The layout records nothing to roll back: a failure goes back to this image.
    doc->KeepImageForCommand();
    doc->Generate();
    // The new layout may have another width or number of levels. The bands of this view are
    // derived from both, and as the sender it gets no notice, so they are rebuilt here before the
    // next paint or hit test uses them.
    RecalcBands(doc->m_nWidth, doc->m_nLevels);
    QN_Hint hint;
    // The extent flag belongs with the two size fields below: the other views need the numbers to
    // rebuild their own bands, not just a repaint.
    hint.m_nFlags = QN_HINT_REPAINT | QN_HINT_EXTENT;
    hint.m_nWidth = doc->m_nWidth;
    hint.m_nLevels = doc->m_nLevels;
    doc->UpdateAllViews(this, 0, &hint);
    AfterEditChange();
}

void CQuarnelView::OnUpdateLayoutGenerate(CCmdUI* pCmdUI)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    // Two nodes and one relation are the least that can be laid out; a diagram of unrelated strata
    // leaves the command grey.
    pCmdUI->Enable(m_nEditMode == 0 && NodeCount(doc) > 1 && RelationCount(doc) >= 1);
}

void CQuarnelView::OnLayoutMergeRelations()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return;
    QN_WaitCursor wait;
    doc->MergeRelations();
    AfterEditChange();
}

void CQuarnelView::OnUpdateLayoutMergeRelations(CCmdUI* pCmdUI)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    // The smallest diagram that enables the command has three nodes and two relations, such as one
    // stratum related to two others. Two nodes are not enough, however many relations are counted.
    pCmdUI->Enable(m_nEditMode == 0 && NodeCount(doc) > 2 && RelationCount(doc) > 1);
}

// Each of the three toggles passes the inverse of the view's current flag to its setter, and the
// update handler beside it shows the same flag as a check mark.
void CQuarnelView::OnViewGrid() { SetShowGrid(!m_bGrid); }
void CQuarnelView::OnUpdateViewGrid(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bGrid ? 1 : 0); }
void CQuarnelView::OnViewRelationDirection() { SetShowDirection(!m_bDirection); }
void CQuarnelView::OnUpdateViewRelationDirection(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bDirection ? 1 : 0); }
void CQuarnelView::OnViewOrthogonal() { SetOrthogonal(!m_bOrthogonal); }
void CQuarnelView::OnUpdateViewOrthogonal(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bOrthogonal ? 1 : 0); }

void CQuarnelView::OnViewNavigate()
{
    // The navigator window may exist but be hidden, so the pointer alone does not decide; a hidden
    // one is shown again. The check mark in OnUpdateViewNavigate uses the same test.
    if (m_pNavigator && m_pNavigator->isVisible())
        HideNavigator();
    else
        ShowNavigator();
}

void CQuarnelView::OnUpdateViewNavigate(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pNavigator && m_pNavigator->isVisible() ? 1 : 0);
}

void CQuarnelView::OnDeleteElement()
{
    // The delete key has no update handler in the map that could grey it, so the mode is tested
    // here; otherwise the key could delete the selected element in the middle of placing a stratum
    // or picking a relation.
    if (m_nEditMode != 0)
        return;
    if (GetSelectedStratum())
        OnStratumDelete();
    else if (GetSelectedRelation())
        OnRelationDelete();
}

void CQuarnelView::OnUpdateDeleteElement(CCmdUI* pCmdUI)
{
    // The order, stratum before relation, has to match OnDeleteElement, so that the text names the
    // element that would go. With nothing selected the entry keeps its text and is only greyed.
    if (m_nEditMode == 0 && GetSelectedStratum()) {
        pCmdUI->SetText(QN_LoadString(IDS_MENU_DELETE_STRATUM));
        pCmdUI->Enable(true);
    } else if (m_nEditMode == 0 && GetSelectedRelation()) {
        pCmdUI->SetText(QN_LoadString(IDS_MENU_DELETE_RELATION));
        pCmdUI->Enable(true);
    } else {
        pCmdUI->Enable(false);
    }
}

// The per-stratum merge and split commands: one bundle step at the context stratum.
void CQuarnelView::RunBundleStep(void (*step)(CQuarnelDoc*, QNCStratum*))
{
    // Without a context stratum nothing runs and nothing is repainted. OnContextMenu sets it when
    // the menu opens on a stratum and clears it otherwise.
    if (QNCStratum* stratum = GetContextStratum()) {
        QN_WaitCursor wait;
        step(GetQuarnelDoc(), stratum);
        AfterEditChange();
    }
}

void CQuarnelView::OnMergeLater() { RunBundleStep(&Alg_MergeRelations::MergeLater); }

void CQuarnelView::OnMergeEarlier() { RunBundleStep(&Alg_MergeRelations::MergeEarlier); }

void CQuarnelView::OnSplitLater() { RunBundleStep(&Alg_MergeRelations::SplitLater); }

void CQuarnelView::OnSplitEarlier() { RunBundleStep(&Alg_MergeRelations::SplitEarlier); }

// The later stratum of a relation is its m_pFrom, the earlier its m_pTo.
void CQuarnelView::OnUpdateMergeLater(CCmdUI* pCmdUI)
{
    QNCStratum* s = GetContextStratum();
    // Merging needs at least two relations on the same side: one leaves the entry grey, two enable
    // it. The later commands count m_aOutRelations, the earlier ones m_aInRelations. The edit mode
    // is not tested here; outside mode 0 a menu opened with the mouse has no context stratum
    // anyway.
    pCmdUI->Enable(s && s->m_aOutRelations.size() >= 2);
}

void CQuarnelView::OnUpdateMergeEarlier(CCmdUI* pCmdUI)
{
    QNCStratum* s = GetContextStratum();
    pCmdUI->Enable(s && s->m_aInRelations.size() >= 2);
}

void CQuarnelView::OnUpdateSplitLater(CCmdUI* pCmdUI)
{
    QNCStratum* s = GetContextStratum();
    // One relation is enough for a split, so a stratum with a single out relation offers the split
    // but not the merge.
    pCmdUI->Enable(s && s->m_aOutRelations.size() >= 1);
}

void CQuarnelView::OnUpdateSplitEarlier(CCmdUI* pCmdUI)
{
    QNCStratum* s = GetContextStratum();
    pCmdUI->Enable(s && s->m_aInRelations.size() >= 1);
}

void CQuarnelView::OnElementProperties()
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    // Differs from OnStratumProperties in two ways: it takes the stratum under the menu instead of
    // the selection, and it does not test the edit mode.
    QNCStratum* stratum = GetContextStratum();
    if (!doc || !stratum)
        return;
    QN_WaitCursor wait;
    if (auto* set = DynamicDowncast<QNCComposite>(stratum))
        QN_GetViewHost().ShowEqualStrata(this, *doc, set);
    else
        QN_GetViewHost().ShowStratumInfo(this, *doc, stratum);
    setFocus();
}

QPoint CQuarnelView::KeyboardMenuPoint(QPoint pt, QSize screen)
{
    // Keeps the menu on the screen when the view lies partly outside it. On a screen 1920 wide, x
    // = 2000 becomes 1910 and x = -30 becomes 0, while values in between stay as they are; y is
    // treated the same way with the height.
    int x = pt.x(), y = pt.y();
    if (x < 0)
        x = 0;
    else if (x > screen.width())
        x = screen.width() - 10;
    if (y < 0)
        y = 0;
    else if (y > screen.height())
        y = screen.height() - 10;
    return QPoint(x, y);
}

namespace {
CMDIFrameWnd* MainFrameOf(QWidget* w)
{
    // The search starts with the widget itself and climbs the parents. A view outside a main frame
    // gives null, and FillMenu then talks to the view directly.
    for (; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CMDIFrameWnd*>(w))
            return frame;
    return nullptr;
}

void FillMenu(QMenu& menu, const QN_MenuItem& popup, CQuarnelView* view, CMDIFrameWnd* frame)
{
    for (const QN_MenuItem& item : popup.items) {
        if (item.kind == QN_MenuItemKind::Separator) {
            menu.addSeparator();
        } else if (item.kind == QN_MenuItemKind::Popup) {
            QMenu* sub = menu.addMenu(QN_FromCp1252(item.text));
            FillMenu(*sub, item, view, frame);
        } else if (item.kind == QN_MenuItemKind::Command) {
            // Copied out of the item because the lambda below captures it by value and runs later,
            // when the user picks the entry.
            const unsigned id = item.id;
            QAction* action = menu.addAction(QN_FromCp1252(item.text));
            action->setData(id);
            CCmdUI ui(id);
            ui.m_strText = item.text;
            // The main frame answers for the whole application when there is one. Without it the
            // view is asked directly; if no update handler answers, or the answer leaves the
            // enabled state unset, the probe decides and an id with a command handler is enabled.
            // ID_ELEMENT_PROPERTIES, which has no update entry in the view's map, depends on this.
            if (frame)
                frame->UpdateCommandUI(ui);
            else if (!view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui) || !ui.m_bEnableChanged)
                ui.m_bEnabled = view->OnCmdMsg(id, CN_COMMAND_PROBE, nullptr);
            action->setEnabled(ui.m_bEnabled);
            // A negative value means that no handler set a check state; such an entry stays a
            // plain one without a check box.
            if (ui.m_nCheck >= 0) {
                action->setCheckable(true);
                action->setChecked(ui.m_nCheck == 1);
            }
            // The entry keeps its resource text unless a handler replaced it, as the undo and
            // delete handlers do. Texts stay in code page 1252 until they are handed to Qt.
            if (ui.m_bTextChanged)
                action->setText(QN_FromCp1252(ui.m_strText));
            // The view is the context object of the connection, so Qt drops the connection if the
            // view is destroyed first. The choice runs along the same route that gave the entry
            // its state.
            QObject::connect(action, &QAction::triggered, view, [view, frame, id] {
                if (frame)
                    frame->ExecuteCommand(id);
                else
                    view->OnCmdMsg(id, CN_COMMAND, nullptr);
            });
        }
    }
}
}  // namespace

void CQuarnelView::OnContextMenu(QPoint ptScreen)
{
    // The view becomes the active one before the menu is filled, so that messages sent through the
    // main frame reach this view and not the one that was active before.
    if (CMDIChildWnd* frame = GetParentFrame()) {
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        frame->SetActiveView(this);
    }
    // The event functions pass (-1, -1) when the menu was opened with the keyboard and there is no
    // pointer position to use.
    const bool keyboard = ptScreen == QPoint(-1, -1);
    QPoint pt = ptScreen;
    CObject* element = nullptr;
    if (keyboard) {
        CRect client = GetClientRect();
        // With no screen known, a size of 1048576 in both directions keeps the limits in
        // KeyboardMenuPoint from taking effect.
        QSize screenSize(1 << 20, 1 << 20);
        if (QScreen* s = screen())
            screenSize = s->geometry().size();
        // A tenth of the way into the client area: in a view of 800 by 600 this is (80, 60),
        // converted to screen coordinates and then kept on the screen.
        pt = KeyboardMenuPoint(mapToGlobal(QPoint(client.Width() / 10, client.Height() / 10)), screenSize);
        if (QNCStratum* stratum = GetSelectedStratum())
            element = stratum;
        else
            element = GetSelectedRelation();
    } else if (m_nEditMode == 0) {
        QPoint local = mapFromGlobal(ptScreen);
        element = HitTest(ClientToLogical(CPoint(local.x(), local.y())), true);
        // A hit selects the element, so the selection commands in the menu act on what was
        // clicked. A click on empty ground keeps the earlier selection.
        if (element)
            SetSelection(element);
    }
    int index = 0;
    // The context has to be stored before FillMenu runs, because the merge and split update
    // handlers read it. In the other branch it is cleared, or those commands would act on the
    // stratum of an earlier menu. A relation gets the general menu, index 0.
    if (auto* stratum = DynamicDowncast<QNCStratum>(element)) {
        index = 2;
        m_refContext = QN_ElementRef(stratum);
    } else {
        m_refContext = QN_ElementRef();
    }
    m_nLastContextMenu = index;
    const QN_MenuItem* popup = QN_FindSubMenu(IDR_CONTEXT_MENU, index);
    if (!popup)
        return;
    QMenu menu(this);
    FillMenu(menu, *popup, this, MainFrameOf(this));
    // When m_execPopup is set it receives the filled menu and the position in place of the
    // blocking exec call.
    if (m_execPopup)
        m_execPopup(menu, pt);
    else
        menu.exec(pt);
}

std::string CQuarnelView::OnToolTipNeedText()
{
    // The tip is active only while the pointer is over a node of the client area.
    if (!m_bToolTipActive)
        return std::string();
    CQuarnelDoc* doc = GetQuarnelDoc();
    // The node is looked up again from its reference, since it may have left the diagram after the
    // pointer reached it. The text then stays empty and ShowToolTip shows nothing.
    CObject* element = doc ? doc->FindElement(m_refToolTip) : nullptr;
    std::string text;
    if (auto* stratum = DynamicDowncast<QNCStratum>(element)) {
        // With the label "12" on level 3 at position 4 the tip reads "12, Level: 3 Pos: 4".
        text = stratum->GetLabel(-1) + ", Level: " + std::to_string(stratum->m_nLevel) +
               " Pos: " + std::to_string(stratum->m_nPosition);
    } else if (auto* dummy = DynamicDowncast<QNCDummy>(element)) {
        std::string upper, lower;
        CQuarnelDoc::DescribeDummy(dummy, upper, lower);
        std::string ellipsis = QN_LoadString(IDS_TIP_ELLIPSIS);
        if (ellipsis.empty())
            ellipsis = "...";
        std::string later = QN_LoadString(IDS_TIP_IS_LATER_THAN);
        if (later.empty())
            later = "->";
        // A label of up to 15 characters stays whole; one of 16 keeps its first 15 and gets the
        // ellipsis. The strings hold one byte per character, so the cut cannot split one.
        auto cut = [&ellipsis](const std::string& s) { return s.size() > 15 ? s.substr(0, 15) + ellipsis : s; };
        text = cut(upper) + " " + later + " " + cut(lower);
    }
    // A text of 80 or more characters is cut to 75 plus three dots, 78 in all.
    if (text.size() >= 80)
        text = text.substr(0, 75) + "...";
    return text;
}
