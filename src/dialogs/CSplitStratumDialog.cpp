/*
 * Splits one member off an equal set in two phases. OnInitDialog lists the set's relations, and
 * the user prunes them through eventFilter and OnListKeyDown, which touch only list entries.
 * accept then works inside one transaction: it creates the stratum, takes the member out of the
 * set, relates the stratum to the entries left in the lists and fits the document's extent. Both
 * phases look the set up again from m_refSet, and once the transaction has begun, a failure rolls
 * it back and leaves the dialog open.
 */
#include "dialogs/QN_ElementDialogParts.h"
#include "dialogs/CSplitStratumDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/CCornerSampleStatic.h"
#include "dialogs/CEqualStrataDialog.h"
#include "dialogs/QN_DialogLists.h"
#include "editing/Cmd_Commands.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

// nMember is stored unchecked; OnInitDialog and accept each test it against the set's member count
// before using it as an index.
CSplitStratumDialog::CSplitStratumDialog(CQuarnelDoc& doc, QNCComposite* pSet, int nMember, QWidget* pParent)
    : CExDialog(IDD_SPLIT_STRATUM, pParent), m_doc(doc), m_refSet(pSet), m_nMember(nMember)
{
}

bool CSplitStratumDialog::OnInitDialog()
{
    setWindowTitle(tr("Split Stratum from Equal Set"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* caption = new QLabel(tr("Stratum:"), this);
    SetDlgCtrlID(caption, IDC_SPLIT_STRATUM_CAPTION);
    m_pLabel = new QLabel(tr("Label"), this);
    SetDlgCtrlID(m_pLabel, IDC_SPLIT_LABEL);
    m_pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_pLabel, 0, 1);

    auto makeList = [this, grid](unsigned captionId, const char* text, unsigned listId, int column) {
        auto* label = new QLabel(tr(text), this);
        SetDlgCtrlID(label, captionId);
        auto* list = new QListWidget(this);
        SetDlgCtrlID(list, listId);
        QN_SetSmallIconView(list);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(QN_TextSize(list, 18, 6));
        label->setBuddy(list);
        grid->addWidget(label, 1, column);
        grid->addWidget(list, 2, column);
        return list;
    };
    // The lists are named for the strata they hold, the captions and ids for the new stratum's
    // side: what stands under "is earlier than" is later than it. So m_pLater is filled from the
    // set's in-relations and m_pEarlier from its out-relations.
    m_pLater = makeList(IDC_SPLIT_EARLIER_CAPTION, "is &earlier than", IDC_SPLIT_EARLIER_LIST, 0);
    m_pEarlier = makeList(IDC_SPLIT_LATER_CAPTION, "is l&ater than", IDC_SPLIT_LATER_LIST, 1);

    auto* andIs = new QLabel(tr("and is"), this);
    SetDlgCtrlID(andIs, IDC_SPLIT_AND_IS);
    m_pContemporary = new QCheckBox(tr("&contemporary with other strata in equal set"), this);
    SetDlgCtrlID(m_pContemporary, IDC_SPLIT_CONTEMPORARY);
    grid->addWidget(andIs, 3, 0, 1, 2);
    grid->addWidget(m_pContemporary, 4, 0, 1, 2);

    QN_AddOkCancelRow(this, layout, false);

    CExDialog::OnInitDialog();

    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    // With the set gone or the index out of range the dialog still opens, with empty lists; OK
    // then ends in reject without starting a transaction.
    if (!set || m_nMember < 0 || m_nMember >= set->GetMemberCount())
        return true;
    m_pLabel->setText(QN_FromCp1252(set->m_aMemberLabels[m_nMember]));
    const QIcon icon = QN_ListItemIcon();
    for (const QNCRelation* r : set->m_aInRelations)
        QN_AddSortedItem(m_pLater, QN_FromCp1252(r->m_pFrom->GetLabel(-1)), QN_ElementRef(r->m_pFrom), icon);
    for (const QNCRelation* r : set->m_aOutRelations)
        QN_AddSortedItem(m_pEarlier, QN_FromCp1252(r->m_pTo->GetLabel(-1)), QN_ElementRef(r->m_pTo), icon);
    if (set->m_pConGroup) {
        m_pContemporary->setChecked(true);
    } else {
        // The box stays unchecked here, and accept also tests m_pConGroup, so a set without a
        // contemporary group gives the new stratum no such relation.
        m_pContemporary->hide();
        andIs->hide();
    }
    return true;
}

bool CSplitStratumDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && (pWatched == m_pLater || pWatched == m_pEarlier)) {
        auto* key = static_cast<QKeyEvent*>(pEvent);
        if (key->key() == Qt::Key_Delete) {
            OnListKeyDown(static_cast<QListWidget*>(pWatched), key->key());
            return true;
        }
    }
    return CExDialog::eventFilter(pWatched, pEvent);
}

void CSplitStratumDialog::OnListKeyDown(QListWidget* pList, int nKey)
{
    if (nKey != Qt::Key_Delete)
        return;
    // From the last row up, because taking a row moves those below it up by one. With rows 1 and 2
    // selected, going down the list would take row 1, find the old row 3 at index 2 and miss the
    // old row 2. takeItem hands the entry over to the caller, hence the delete.
    for (int row = pList->count() - 1; row >= 0; --row)
        if (pList->item(row)->isSelected())
            delete pList->takeItem(row);
}

void CSplitStratumDialog::accept()
{
    auto* set = m_doc.Resolve<QNCComposite>(m_refSet);
    if (!set || m_nMember < 0 || m_nMember >= set->GetMemberCount()) {
        reject();
        return;
    }
    // From here on each way out must end or abort the transaction.
    m_doc.BeginTransaction(IDS_UNDO_SPLIT_STRATUM);
    m_doc.DeleteError();
    // Copies, since they are needed for the command below as well as for the new stratum, and
    // RemoveMember takes the member out of the set.
    const std::string label = set->m_aMemberLabels[m_nMember];
    const std::string comment = set->m_aMemberComments[m_nMember];
    QNCStratum* stratum = m_doc.CreateStratum(QN_Place{set->m_nLevel, set->m_nPosition},
                                              QN_TEXT_LABEL | QN_TEXT_COMMENT, label, comment, false);
    if (!stratum) {
        QN_Error* error = nullptr;
        m_doc.GetError(error);
        if (error)
            QN_UI().MessageBox(error->m_strMessage, MB_OK, 0);
        m_doc.AbortTransaction();
        return;
    }
    // The roundness the Equal Strata Info dialog shows now; the set's own without it.
    int roundX = set->m_nRoundX;
    int roundY = set->m_nRoundY;
    if (auto* owner = qobject_cast<CEqualStrataDialog*>(parentWidget()); owner && owner->GetCornerSample()) {
        roundX = owner->GetCornerSample()->m_nRoundX;
        roundY = owner->GetCornerSample()->m_nRoundY;
    }
    stratum->m_nRoundX = std::clamp(roundX, 0, 100);
    stratum->m_nRoundY = std::clamp(roundY, 0, 100);

    // The width is the one the set will have without the member, so this comes before
    // RemoveMember. A refusal also takes back the stratum created above.
    if (!m_doc.PrepareMemberChange(set, set->WidthAfterRemove(m_nMember))) {
        m_doc.AbortTransaction();
        return;
    }
    // Filled and recorded while m_nMember still denotes this member; after RemoveMember the same
    // index would mean the next one, or none.
    auto* cmd = new Cmd_ModifyComposite(set);
    cmd->m_nCmdFlags = Cmd_ModifyComposite::LabelRemoved | Cmd_ModifyComposite::CommentRemoved;
    cmd->m_nLabelIndex = m_nMember;
    cmd->m_nCommentIndex = m_nMember;
    cmd->m_strLabel = label;
    cmd->m_strComment = comment;
    m_doc.RecordCommand(cmd, QN_EXEC_NEW);
    set->RemoveMember(m_nMember);

    bool ok = true;
    // Stops at the first failure, and as ok is shared, the second call then does nothing. An entry
    // whose element no longer resolves counts as a failure, so the split is never finished with a
    // listed relation left out. An empty list is no failure.
    auto relate = [&](QListWidget* list, int type) {
        for (int i = 0; ok && i < list->count(); ++i) {
            auto* other = m_doc.Resolve<QNCStratum>(QN_ItemRef(list->item(i)));
            ok = other && m_doc.CreateRelation(type, stratum, other) != nullptr;
        }
    };
    relate(m_pLater, QN_REL_EARLIER);
    relate(m_pEarlier, QN_REL_LATER);
    // Related to the set itself, which is still in its contemporary group, rather than to the
    // group's members one by one.
    if (ok && set->m_pConGroup && m_pContemporary->isChecked())
        ok = m_doc.CreateRelation(QN_REL_CONTEMPORARY, stratum, set) != nullptr;
    if (!ok) {
        // Reported before the roll-back, which frees the new stratum the report may name.
        if (m_doc.PeekError())
            m_doc.ReportError(true);
        m_doc.AbortTransaction();
        return;
    }

    QN_Hint hint;
    // Computed last, when the new stratum and its relations are in place. The hint carries a width
    // and level count only if the extent changed; the repaint flag is set either way.
    const QN_Extent needed = m_doc.ComputeNeededExtent();
    if (needed.width != m_doc.m_nWidth || needed.levels != m_doc.m_nLevels) {
        m_doc.SetExtent(needed.width, needed.levels);
        hint.m_nWidth = needed.width;
        hint.m_nLevels = needed.levels;
        hint.m_nFlags |= QN_HINT_EXTENT;
    }
    hint.m_nFlags |= QN_HINT_REPAINT;
    m_doc.UpdateAllViews(nullptr, 0, &hint);
    m_doc.EndTransaction();
    CExDialog::accept();
}
