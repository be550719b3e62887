/*
 * Lets the user take strata out of a contemporary group, one by one or all at once. The buttons
 * change only the list on screen, m_lstRemoved and m_bKeepGroup; the document is touched in
 * accept, which carries the changes out, while reject drops them. A timer runs as long as the
 * dialog is open and keeps the two delete buttons in step with the list.
 */
#include "dialogs/CConRelationDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/QN_DialogLists.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

CConRelationDialog::CConRelationDialog(CQuarnelDoc& doc, QNCConRelation* pGroup, QWidget* pParent)
    : CExDialog(IDD_CON_RELATION, pParent), m_doc(doc), m_refGroup(pGroup)
{
    // The delete buttons follow the list by polling, so they can lag behind a selection by up to
    // about half a second.
    m_timer.setInterval(500);
    // Every tick counts, whatever its timer.
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

bool CConRelationDialog::OnInitDialog()
{
    setWindowTitle(tr("Contemporary Relation"));
    auto* layout = new QHBoxLayout(this);
    m_pMembers = new QListWidget(this);
    SetDlgCtrlID(m_pMembers, IDC_CONREL_MEMBERS);
    m_pMembers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pMembers->setMinimumSize(QN_TextSize(m_pMembers, 24, 9));
    layout->addWidget(m_pMembers, 1);

    auto* column = new QVBoxLayout;
    auto* ok = new QPushButton(tr("OK"), this);
    SetDlgCtrlID(ok, IDOK);
    SetWindowContextHelpId(ok, IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    SetDlgCtrlID(cancel, IDCANCEL);
    SetWindowContextHelpId(cancel, IDCANCEL);
    m_pDeleteStratum = new QPushButton(tr("Delete stratum"), this);
    SetDlgCtrlID(m_pDeleteStratum, IDC_CONREL_DELETE_STRATUM);
    m_pDeleteAll = new QPushButton(tr("Delete all strata"), this);
    SetDlgCtrlID(m_pDeleteAll, IDC_CONREL_DELETE_ALL);
    for (QPushButton* b : {ok, cancel, m_pDeleteStratum, m_pDeleteAll})
        column->addWidget(b);
    column->addStretch(1);
    layout->addLayout(column);
    connect(ok, &QPushButton::clicked, this, [this] { AfxAcceptDialog(this); });
    connect(cancel, &QPushButton::clicked, this, &CConRelationDialog::reject);
    connect(m_pDeleteStratum, &QPushButton::clicked, this, &CConRelationDialog::OnDeleteStratum);
    connect(m_pDeleteAll, &QPushButton::clicked, this, &CConRelationDialog::OnDeleteAllStrata);

    CExDialog::OnInitDialog();

    // Each item carries a reference to its stratum, which OnDeleteStratum later queues. A group
    // that no longer resolves leaves the list empty.
    if (auto* group = m_doc.Resolve<QNCConRelation>(m_refGroup))
        for (QNCStratum* s : group->m_lstMembers)
            QN_AddSortedItem(m_pMembers, QN_FromCp1252(s->GetLabel(-1)), QN_ElementRef(s));
    m_timer.start();
    // The buttons start grey and the first tick enables them. If the timer did not start they stay
    // enabled, since no tick would ever do it.
    if (m_timer.isActive()) {
        m_pDeleteStratum->setEnabled(false);
        m_pDeleteAll->setEnabled(false);
    }
    return true;
}

void CConRelationDialog::OnTimer(int)
{
    const bool any = m_pMembers->count() > 0;
    QListWidgetItem* item = m_pMembers->currentItem();
    // A button that goes grey while it has the focus (it has just done its work) hands the
    // focus to the list: Qt would pass it on to the next button, and the next Enter, meant
    // for OK, would press "Delete all strata".
    auto enable = [this](QPushButton* button, bool on) {
        if (!on && button->hasFocus())
            m_pMembers->setFocus(Qt::OtherFocusReason);
        button->setEnabled(on);
    };
    enable(m_pDeleteAll, any);
    // The current item may be unselected, so both are tested, as in OnDeleteStratum.
    enable(m_pDeleteStratum, any && item && item->isSelected());
}

void CConRelationDialog::OnDeleteStratum()
{
    // Tested again here because the button's state may be older than the selection.
    QListWidgetItem* item = m_pMembers->currentItem();
    if (!item || !item->isSelected())
        return;
    // The reference has to be taken before the item is deleted.
    m_lstRemoved.push_back(QN_ItemRef(item));
    QN_DeleteItem(m_pMembers, m_pMembers->row(item));
}

void CConRelationDialog::OnDeleteAllStrata()
{
    // With 0, accept deletes the whole group and skips the single removals queued earlier.
    m_bKeepGroup = 0;
    m_pMembers->clear();
}

void CConRelationDialog::accept()
{
    bool changed = false;
    auto report = [this] {
        if (m_doc.PeekError())
            m_doc.ReportError(true);
    };
    if (m_bKeepGroup == 0) {
        if (auto* group = m_doc.Resolve<QNCConRelation>(m_refGroup)) {
            // The document's error is cleared before each operation, so that what report finds
            // afterwards belongs to that operation.
            m_doc.DeleteError();
            if (!m_doc.DeleteConGroup(group))
                report();
            // Set even when the call failed, so the views are updated in either case.
            changed = true;
        }
    }
    while (!m_lstRemoved.empty()) {
        const QN_ElementRef ref = m_lstRemoved.front();
        m_lstRemoved.erase(m_lstRemoved.begin());
        // The queue is still emptied when the group as a whole was deleted, but nothing more is
        // done with its entries.
        if (m_bKeepGroup != 1)
            continue;
        // A removal that dissolved the group leaves the later strata outside any group.
        auto* stratum = m_doc.Resolve<QNCStratum>(ref);
        // With A and B queued, if removing A dissolves the group, B has no m_pConGroup left and is
        // passed over without an error.
        if (!stratum || !stratum->m_pConGroup)
            continue;
        m_doc.DeleteError();
        if (!m_doc.RemoveFromConGroup(stratum))
            report();
        changed = true;
    }
    // One update after all the removals, with no view left out.
    if (changed)
        m_doc.UpdateAllViews(nullptr);
    m_timer.stop();
    CExDialog::accept();
}

// The document has not been changed up to here, so cancelling needs no undo.
void CConRelationDialog::reject()
{
    m_timer.stop();
    CExDialog::reject();
}
