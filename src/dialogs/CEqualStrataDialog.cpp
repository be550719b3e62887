/*
 * Edits one equal set directly in the document, inside a transaction that OnInitDialog opens and
 * that accept, reject or the destructor closes; m_bTransactionOpen tells whether that is still to
 * be done. Label edits pass from the delegate to OnEndLabelEdit, and selection changes go to
 * OnMemberChanged, which stores the comment of the member left and shows that of the member
 * entered. All this relies on a list row being the index into the set's member arrays. Roundness
 * is written only in accept, which also turns a set with one member left into a plain stratum.
 */
#include "dialogs/CEqualStrataDialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMetaProperty>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "dialogs/CCornerSampleStatic.h"
#include "dialogs/CSplitStratumDialog.h"
#include "dialogs/QN_DialogLists.h"
#include "dialogs/QN_ElementDialogParts.h"
#include "editing/Cmd_Commands.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

namespace {

// The in-place label editor: the new text reaches the item only when the dialog accepts it.
class MemberLabelDelegate : public QStyledItemDelegate
{
public:
    MemberLabelDelegate(CEqualStrataDialog* pDialog) : QStyledItemDelegate(pDialog), m_pDialog(pDialog) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QByteArray name = editor->metaObject()->userProperty().name();
        const QString text = editor->property(name).toString();
        // Closing the editor without a change must not reach the document, where it would count as
        // a rename.
        if (text == index.data(Qt::EditRole).toString())
            return;
        if (m_pDialog->OnEndLabelEdit(index.row(), text))
            model->setData(index, text, Qt::EditRole);
    }

private:
    CEqualStrataDialog* m_pDialog;
};

// The pending error's message in a plain box; the error stays pending.
void ShowPendingMessage(CQuarnelDoc& doc)
{
    // Stays null when nothing is pending, and then no box appears.
    QN_Error* error = nullptr;
    doc.GetError(error);
    if (error)
        QN_UI().MessageBox(error->m_strMessage, MB_OK, 0);
}

}  // namespace

CEqualStrataDialog::CEqualStrataDialog(CQuarnelDoc& doc, QNCComposite* pSet, QWidget* pParent)
    : CExDialog(IDD_EQUAL_STRATA, pParent), m_doc(doc), m_refSet(pSet)
{
}

// The selection model is disconnected first because the list is a child widget, destroyed only
// after this body and the dialog's own members are gone. A selection notice sent then would run
// OnMemberChanged on a dialog that no longer exists.
CEqualStrataDialog::~CEqualStrataDialog()
{
    // A dialog that goes without OK or Cancel must not leave its transaction open: every later
    // change would nest into it.
    if (m_pMembers)
        m_pMembers->selectionModel()->disconnect(this);
    // accept and reject clear the flag, so a transaction they closed is not aborted again.
    if (m_bTransactionOpen)
        m_doc.AbortTransaction();
}

bool CEqualStrataDialog::OnInitDialog()
{
    setWindowTitle(tr("Equal Strata Info"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* labelCaption = new QLabel(tr("&Label:"), this);
    SetDlgCtrlID(labelCaption, IDC_ES_LABEL_CAPTION);
    m_pMembers = new QListWidget(this);
    SetDlgCtrlID(m_pMembers, IDC_ES_MEMBERS);
    QN_SetSmallIconView(m_pMembers);
    m_pMembers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pMembers->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_pMembers->setItemDelegate(new MemberLabelDelegate(this));
    m_pMembers->setMinimumHeight(60);
    labelCaption->setBuddy(m_pMembers);
    m_pRemove = new QPushButton(tr("&Remove from equal set"), this);
    SetDlgCtrlID(m_pRemove, IDC_ES_REMOVE_MEMBER);
    // Nothing is selected at the start; OnMemberChanged enables the button and the comment edit
    // with the first selection.
    m_pRemove->setEnabled(false);
    auto* commentCaption = new QLabel(tr("&Comment:"), this);
    SetDlgCtrlID(commentCaption, IDC_ES_COMMENT_CAPTION);
    m_pComment = new QPlainTextEdit(this);
    SetDlgCtrlID(m_pComment, IDC_ES_COMMENT);
    m_pComment->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pComment->setTabChangesFocus(true);
    // Three lines of the comment, with the edit's frame and margins.
    m_pComment->setFixedHeight(QN_TextSize(m_pComment, 0, 3).height() + 4 * m_pComment->frameWidth() + 8);
    m_pComment->setEnabled(false);
    commentCaption->setBuddy(m_pComment);
    auto* texts = new QVBoxLayout;
    texts->addWidget(labelCaption);
    texts->addWidget(m_pMembers);
    texts->addWidget(m_pRemove, 0, Qt::AlignLeft);
    texts->addWidget(commentCaption);
    texts->addWidget(m_pComment);
    grid->addLayout(texts, 0, 0, 1, 2);

    QN_RoundnessControls round = QN_MakeRoundnessControls(this, grid, 0, 2, IDC_ES_ROUNDNESS_CAPTION,
                                                          IDC_ES_CORNER_SAMPLE, IDC_ES_ROUND_X, IDC_ES_ROUND_Y);
    m_pSample = round.sample;
    QN_RelationListControls lists = QN_MakeRelationLists(this, grid, 1, 0);

    QN_AddOkCancelRow(this, layout);
    connect(m_pRemove, &QPushButton::clicked, this, [this] { AfxRunDialogCommand(this, [this] { OnRemoveMember(); }); });
    // Deselected rows are handled first. Going from row 0 to row 2, the call for 0 stores its
    // comment and empties the edit, then the call for 2 fills it. The other way round, the edit
    // would end up cleared and disabled with row 2 selected.
    connect(m_pMembers->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& i : deselected.indexes())
                    OnMemberChanged(i.row(), false);
                for (const QModelIndex& i : selected.indexes())
                    OnMemberChanged(i.row(), true);
            });

    CExDialog::OnInitDialog();

    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    // Without the set no transaction is opened, and accept then falls back to reject.
    if (!set)
        return true;
    // Added in array order, so that row and member index agree. List items are not editable by
    // default, hence the extra flag.
    for (const std::string& label : set->m_aMemberLabels) {
        auto* item = new QListWidgetItem(QN_FromCp1252(label), m_pMembers);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    QN_SetRoundnessControls(round, set->m_nRoundX, set->m_nRoundY);
    QN_FillRelationLists(set, lists.later, lists.earlier, lists.contemporary, QN_ListItemIcon());

    m_doc.BeginTransaction(IDS_UNDO_MODIFY_EQUAL_STRATA);
    m_bTransactionOpen = true;
    return true;
}

void CEqualStrataDialog::OnMemberChanged(int nItem, bool bSelected)
{
    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    if (!set || nItem < 0 || nItem >= set->GetMemberCount())
        return;
    if (bSelected) {
        m_pComment->setEnabled(true);
        m_nShownMember = nItem;
        // Kept in the form the edit shows, so that StoreShownComment can tell typed changes from
        // an untouched text.
        m_strShownComment = QN_CommentToEdit(set->m_aMemberComments[nItem]);
        m_pComment->setPlainText(m_strShownComment);
        // The last member cannot be split off; accept handles a set with one member.
        if (m_pMembers->count() > 1)
            m_pRemove->setEnabled(true);
        return;
    }
    if (nItem == m_nShownMember)
        StoreShownComment();
    // Must follow the store, which still needs the index and the text in the edit.
    m_nShownMember = -1;
    m_pComment->clear();
    m_pComment->setEnabled(false);
    m_pRemove->setEnabled(false);
}

void CEqualStrataDialog::StoreShownComment()
{
    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    const int i = m_nShownMember;
    if (!set || !m_bTransactionOpen || i < 0 || i >= set->GetMemberCount())
        return;
    const QString shown = m_pComment->toPlainText();
    // Two comparisons: this one finds out whether the user typed anything, the one below drops a
    // change that disappears in the conversion to the stored form. Either way no empty command is
    // recorded.
    if (shown == m_strShownComment)
        return;
    const std::string comment = QN_CommentFromEdit(shown);
    if (comment == set->m_aMemberComments[i])
        return;
    auto* cmd = new Cmd_ModifyComposite(set);
    cmd->m_nCmdFlags = Cmd_ModifyComposite::CommentChanged;
    cmd->m_nLabelIndex = i;
    cmd->m_nCommentIndex = i;
    // The command takes the old comment, so it has to be filled before the next line overwrites
    // it.
    cmd->m_strComment = set->m_aMemberComments[i];
    set->m_aMemberComments[i] = comment;
    m_doc.RecordCommand(cmd, QN_EXEC_NEW);
    m_doc.SetModifiedFlag();
    // The new text becomes the base for comparison, so a second call without further typing
    // records nothing.
    m_strShownComment = shown;
}

bool CEqualStrataDialog::OnEndLabelEdit(int nItem, const QString& text)
{
    if (text.isEmpty())
        return true;  // cancelled: nothing happens
    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    if (!set)
        return false;
    // An older pending error is dropped first, so the message shown below belongs to this rename.
    m_doc.DeleteError();
    if (m_doc.SetMemberLabel(set, nItem, QN_ToCp1252(text)))
        return true;
    ShowPendingMessage(m_doc);
    return false;
}

void CEqualStrataDialog::OnRemoveMember()
{
    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    QListWidgetItem* item = m_pMembers->currentItem();
    if (!set || !item || !item->isSelected())
        return;
    // Read before the split, while the row still names the member to be removed.
    const int index = m_pMembers->row(item);
    if (index >= set->GetMemberCount())
        return;
    // A comment typed for this member goes with it into the new stratum.
    StoreShownComment();
    CSplitStratumDialog split(m_doc, set, index, this);
    if (split.DoModal() != IDOK)
        return;
    // The member has left the set. Take its item out without the selection notices, which
    // would now compare and fill the comment of the member that moved up to its index.
    m_nShownMember = -1;
    m_pComment->clear();
    m_pComment->setEnabled(false);
    m_pRemove->setEnabled(false);
    {
        QSignalBlocker block(m_pMembers->selectionModel());
        // Set and list shrink at the same index, so they stay in step: with A, B, C and B removed,
        // C is member 1 and row 1.
        delete m_pMembers->takeItem(index);
        m_pMembers->clearSelection();
        // With no current item left, a further Remove does nothing until the user selects a member
        // again.
        m_pMembers->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
    // The view did not hear of the blocked selection changes, so it is laid out and repainted
    // here.
    m_pMembers->doItemsLayout();
}

void CEqualStrataDialog::SendUpdate(int32_t nFlags, QNCObject* pSelect)
{
    QN_Hint hint;
    hint.m_nFlags = nFlags;
    // Without an element to select the lists stay empty, and the caller passes no selection flags.
    if (pSelect) {
        hint.m_lstNodes.push_back(pSelect);
        hint.m_lstRelations.push_back(nullptr);
    }
    // Measured on the document as it is now, so callers must finish or roll back their changes
    // first.
    const QN_Extent needed = m_doc.ComputeNeededExtent();
    if (needed.width != m_doc.m_nWidth || needed.levels != m_doc.m_nLevels) {
        m_doc.SetExtent(needed.width, needed.levels);
        hint.m_nWidth = needed.width;
        hint.m_nLevels = needed.levels;
        hint.m_nFlags |= QN_HINT_EXTENT;
    }
    hint.m_nFlags |= QN_HINT_REPAINT;
    m_doc.UpdateAllViews(nullptr, 0, &hint);
}

void CEqualStrataDialog::accept()
{
    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    // Nothing can be committed without the set or an open transaction, so OK acts as Cancel here.
    if (!set || !m_bTransactionOpen) {
        reject();
        return;
    }
    // The selected member has had no deselection notice yet, so a comment just typed for it would
    // otherwise be lost.
    if (QListWidgetItem* item = m_pMembers->currentItem(); item && item->isSelected())
        StoreShownComment();

    // The sample's values are public fields that can be written without SetRoundness, so they are
    // clamped again here.
    const int roundX = std::clamp(m_pSample->m_nRoundX, 0, 100);
    const int roundY = std::clamp(m_pSample->m_nRoundY, 0, 100);
    const int n = m_pMembers->count();
    int32_t flags = 0;
    QNCStratum* created = nullptr;
    if (n > 1) {
        // Recorded even when nothing changed, so that the step is never empty.
        auto* cmd = new Cmd_ModifyStratum(set);
        cmd->m_nCmdFlags = Cmd_ModifyStratum::Roundness;
        // The old values go into the command before the set gets the new ones.
        cmd->m_nRoundX = set->m_nRoundX;
        cmd->m_nRoundY = set->m_nRoundY;
        m_doc.RecordCommand(cmd, QN_EXEC_NEW);
        set->m_nRoundX = roundX;
        set->m_nRoundY = roundY;
    } else if (n == 1 && set->GetMemberCount() == 1) {
        // The last member becomes a plain stratum in the set's place, with the set's relations.
        m_doc.BeginTransaction(IDS_UNDO_SPLIT_STRATUM);
        // Every failure in this branch aborts the inner transaction and returns with
        // m_bTransactionOpen still true: the dialog stays open, and Cancel can still abort the
        // outer one.
        m_doc.DeleteError();
        // Copies, because RemoveMember below takes the originals out while the command still needs
        // them.
        const std::string label = set->m_aMemberLabels[0];
        const std::string comment = set->m_aMemberComments[0];
        created = m_doc.CreateStratum(QN_Place{set->m_nLevel, set->m_nPosition}, QN_TEXT_LABEL | QN_TEXT_COMMENT,
                                      label, comment, false);
        if (!created) {
            ShowPendingMessage(m_doc);
            m_doc.AbortTransaction();
            return;
        }
        created->m_nRoundX = roundX;
        created->m_nRoundY = roundY;
        // Has to succeed before the removal is recorded and done; it is given the width the set
        // will have without member 0.
        if (!m_doc.PrepareMemberChange(set, set->WidthAfterRemove(0))) {
            m_doc.AbortTransaction();
            return;
        }
        auto* cmd = new Cmd_ModifyComposite(set);
        cmd->m_nCmdFlags = Cmd_ModifyComposite::LabelRemoved | Cmd_ModifyComposite::CommentRemoved;
        cmd->m_nLabelIndex = 0;
        cmd->m_nCommentIndex = 0;
        cmd->m_strLabel = label;
        cmd->m_strComment = comment;
        m_doc.RecordCommand(cmd, QN_EXEC_NEW);
        // The set has no members now but must stay in the document: its relations and its
        // contemporary group are read below.
        set->RemoveMember(0);

        // The strata are taken first: creating relations does not change the set's arrays,
        // but the copies keep the walk safe whatever the operations do.
        std::vector<QNCStratum*> later, earlier;
        // A relation runs from the later to the earlier stratum. With L -> set and set -> E, L is
        // put in later and E in earlier, and the loops below create "created is earlier than L"
        // and "created is later than E".
        for (QNCRelation* r : set->m_aInRelations)
            later.push_back(r->m_pFrom);
        for (QNCRelation* r : set->m_aOutRelations)
            earlier.push_back(r->m_pTo);
        bool ok = true;
        // The && stops at the first refusal, so no further relation is tried and that call's error
        // is the one reported.
        for (QNCStratum* s : later)
            ok = ok && m_doc.CreateRelation(QN_REL_EARLIER, created, s) != nullptr;
        for (QNCStratum* s : earlier)
            ok = ok && m_doc.CreateRelation(QN_REL_LATER, created, s) != nullptr;
        // The new stratum joins the group by being made contemporary with the set itself, which
        // works only while the set still exists.
        if (ok && set->m_pConGroup)
            ok = m_doc.CreateRelation(QN_REL_CONTEMPORARY, created, set) != nullptr;
        if (!ok) {
            if (m_doc.PeekError())
                m_doc.ReportError(true);
            m_doc.AbortTransaction();
            return;
        }
        // Comes last, once everything taken from the set has been passed on.
        if (!m_doc.DeleteStratum(set, false)) {
            m_doc.AbortTransaction();
            return;
        }
        m_doc.EndTransaction();
        flags = QN_HINT_SELECT_NODE | QN_HINT_SELECT_RELATION;
    }
    // With several members left, flags is 0 and created is null, so the views keep their selection
    // and only extent and repaint are sent.
    SendUpdate(flags, created);
    m_doc.SetModifiedFlag();
    // Cleared before the transaction ends, so the destructor does not abort it afterwards.
    m_bTransactionOpen = false;
    m_doc.EndTransaction();
    CExDialog::accept();
}

void CEqualStrataDialog::reject()
{
    if (m_bTransactionOpen) {
        m_bTransactionOpen = false;
        // The rollback comes before SendUpdate, so that extent and views follow the restored set.
        m_doc.AbortTransaction();
        SendUpdate(0, nullptr);
    }
    CExDialog::reject();
}
