/*
 * Builds the dialog that relates two strata of the document and carries out the choice.
 * OnInitDialog creates the controls, puts the same strata into both lists and starts the timer,
 * whose ticks do nothing but enable or disable Apply. OnApply reads the choice again, has the
 * document create the relation and then brings the extent, the views and, after an equal merge,
 * both lists up to date. The lists hold element references rather than pointers, so OnApply
 * resolves them to strata just before use. OK goes through OnApply too and closes only when it
 * succeeds.
 */
#include "dialogs/CCreateRelationDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/QN_DialogLists.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "framework/MessageBoxes.h"
#include "model/CQuarnelDoc.h"
#include "resources/QN_ResourceIds.h"

CCreateRelationDialog::CCreateRelationDialog(CQuarnelDoc& doc, QWidget* pParent)
    : CExDialog(IDD_CREATE_RELATION, pParent), m_doc(doc)
{
    // Only set up here; it starts at the end of OnInitDialog, because OnTimer uses control
    // pointers that are null until then.
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

bool CCreateRelationDialog::OnInitDialog()
{
    setWindowTitle(tr("Create Relation between Strata"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);

    auto makeList = [this](unsigned id) {
        auto* list = new QListWidget(this);
        SetDlgCtrlID(list, id);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumSize(QN_TextSize(list, 24, 10));
        return list;
    };
    m_pFrom = makeList(IDC_CREL_FROM);
    row->addWidget(m_pFrom, 1);

    auto* group = new QGroupBox(this);
    SetDlgCtrlID(group, IDC_CREL_TYPE_GROUP);
    auto* groupLayout = new QVBoxLayout(group);
    m_pTypes = new QButtonGroup(this);
    m_pTypes->setExclusive(true);
    const struct
    {
        unsigned id;
        const char* text;
        int type;
    } types[] = {
        {IDC_CREL_EARLIER, "is &earlier than", QN_REL_EARLIER},
        {IDC_CREL_LATER, "is &later than", QN_REL_LATER},
        {IDC_CREL_CONTEMPORARY, "is co&ntemporary with", QN_REL_CONTEMPORARY},
        {IDC_CREL_EQUAL, "is e&qual with", QN_REL_EQUAL},
    };
    // The relation constant is also the button's id in the group, so checkedId() gives the type
    // for CreateRelation directly. It is -1 while no button is checked, which is why the constants
    // must not be negative.
    for (const auto& t : types) {
        auto* button = new QRadioButton(tr(t.text), group);
        SetDlgCtrlID(button, t.id);
        m_pTypes->addButton(button, t.type);
        groupLayout->addWidget(button);
    }
    groupLayout->addStretch(1);
    row->addWidget(group);

    m_pTo = makeList(IDC_CREL_TO);
    row->addWidget(m_pTo, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(tr("&OK"), this);
    SetDlgCtrlID(ok, IDC_CREL_OK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    SetDlgCtrlID(cancel, IDC_CREL_CANCEL);
    m_pApply = new QPushButton(tr("&Apply"), this);
    SetDlgCtrlID(m_pApply, IDC_CREL_APPLY);
    for (QPushButton* b : {ok, cancel, m_pApply})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { AfxAcceptDialog(this); });
    connect(cancel, &QPushButton::clicked, this, &CCreateRelationDialog::reject);
    connect(m_pApply, &QPushButton::clicked, this, [this] { AfxRunDialogCommand(this, [this] { OnApply(); }); });

    CExDialog::OnInitDialog();

    // Each stratum goes into both lists, so the same one can be chosen on both sides; OnApply
    // refuses that pair.
    for (QNCObject* node : m_doc.m_lstNodes) {
        auto* stratum = DynamicDowncast<QNCStratum>(node);
        if (!stratum)
            continue;  // bend nodes
        const QString text = QN_FromCp1252(stratum->GetLabel(-1));
        QN_AddSortedItem(m_pFrom, text, QN_ElementRef(stratum));
        QN_AddSortedItem(m_pTo, text, QN_ElementRef(stratum));
    }
    // A preselected stratum without an entry leaves the From list without a choice made here.
    if (m_pPreselected) {
        int row = QN_FindItem(m_pFrom, QN_ElementRef(m_pPreselected));
        if (row >= 0)
            m_pFrom->setCurrentRow(row);
    }
    m_timer.start();
    // OnTimer is what enables Apply again, so the button starts disabled only when the timer
    // really runs. Without a timer it stays enabled and the checks in OnApply do the work alone.
    if (m_timer.isActive())
        m_pApply->setEnabled(false);
    return true;
}

void CCreateRelationDialog::OnTimer(int nIDEvent)
{
    if (nIDEvent != kTimerId)
        return;
    // Qt keeps the current item and the selection apart: an item can be current without being
    // selected, so both are tested.
    const bool ready = m_pFrom->currentItem() && m_pFrom->currentItem()->isSelected() && m_pTo->currentItem() &&
                       m_pTo->currentItem()->isSelected() && m_pTypes->checkedId() >= 0;
    m_pApply->setEnabled(ready);
}

bool CCreateRelationDialog::OnApply()
{
    auto selected = [](QListWidget* list) -> QListWidgetItem* {
        QListWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item : nullptr;
    };
    QListWidgetItem* fromItem = selected(m_pFrom);
    QListWidgetItem* toItem = selected(m_pTo);
    // These checks are needed although the timer guards Apply: OK is not disabled by it, and a
    // changed choice can be up to 500 ms ahead of the next tick.
    if (!fromItem) {
        AfxMessageBox(IDS_ERR_SELECT_FROM, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!toItem) {
        AfxMessageBox(IDS_ERR_SELECT_TO, MB_OK | MB_ICONSTOP);
        return false;
    }
    const QN_ElementRef fromRef = QN_ItemRef(fromItem);
    const QN_ElementRef toRef = QN_ItemRef(toItem);
    if (fromRef == toRef) {
        AfxMessageBox(IDS_ERR_REFLEXIVE_SELECT_OTHER, MB_OK | MB_ICONSTOP);
        return false;
    }
    const int type = m_pTypes->checkedId();
    if (type < 0) {
        AfxMessageBox(IDS_ERR_RELATION_TYPE_UNDEFINED, MB_OK | MB_ICONSTOP);
        return false;
    }
    // A reference that no longer resolves to a stratum ends the attempt without a message.
    auto* from = m_doc.Resolve<QNCStratum>(fromRef);
    auto* to = m_doc.Resolve<QNCStratum>(toRef);
    if (!from || !to)
        return false;

    // Only a refusal of this call is reported, not an error an earlier step left pending.
    m_doc.DeleteError();
    CObject* result = m_doc.CreateRelation(type, from, to);
    // Without a pending error there is no message; the false result still keeps the dialog open
    // after OK.
    if (!result) {
        if (m_doc.PeekError())
            m_doc.ReportError(true);
        return false;
    }
    // From here on the two strata of an equal merge are out of the diagram: only their
    // references are used.
    QN_Hint hint;
    // Measured after the creation, since the new relation can change the space needed. If the
    // document is 40 wide with 5 levels and now needs 40 and 6, SetExtent(40, 6) runs and the hint
    // carries both values, not just the changed one.
    const QN_Extent needed = m_doc.ComputeNeededExtent();
    if (needed.width != m_doc.m_nWidth || needed.levels != m_doc.m_nLevels) {
        m_doc.SetExtent(needed.width, needed.levels);
        hint.m_nFlags |= QN_HINT_EXTENT;
        hint.m_nWidth = needed.width;
        hint.m_nLevels = needed.levels;
    }
    // Stays null for the other three types, which then select nothing and leave the lists alone.
    // For an equal relation the result is the merged set, which replaces the two strata.
    auto* set = type == QN_REL_EQUAL ? DynamicDowncast<QNCStratum>(result) : nullptr;
    if (set) {
        hint.m_nFlags |= QN_HINT_SELECT_NODE | QN_HINT_SELECT_RELATION;
        hint.m_lstNodes.push_back(set);
        // The null entry keeps m_lstRelations the same length as m_lstNodes.
        hint.m_lstRelations.push_back(nullptr);
    }
    hint.m_nFlags |= QN_HINT_REPAINT;
    m_doc.UpdateAllViews(nullptr, 0, &hint);

    if (set) {
        auto removePair = [](QListWidget* list, QN_ElementRef selectedRef, QN_ElementRef otherRef) {
            int a = QN_FindItem(list, selectedRef);
            int b = QN_FindItem(list, otherRef);
            // The higher row first, so that the lower one keeps its row; a missing entry is skipped.
            for (int row : {std::max(a, b), std::min(a, b)})
                if (row >= 0)
                    QN_DeleteItem(list, row);
        };
        // Both strata leave both lists, whichever side each was chosen on, since the set now
        // stands for them.
        removePair(m_pFrom, fromRef, toRef);
        removePair(m_pTo, toRef, fromRef);
        const QString text = QN_FromCp1252(set->GetLabel(-1));
        QN_AddSortedItem(m_pTo, text, QN_ElementRef(set));
        // The set becomes the From choice, so the next relation can start from it.
        m_pFrom->setCurrentRow(QN_AddSortedItem(m_pFrom, text, QN_ElementRef(set)));
    }
    return true;
}

void CCreateRelationDialog::accept()
{
    // A refusal keeps the dialog open with the timer still running. OK after Apply runs the
    // creation once more with the current choice.
    if (!OnApply())
        return;
    m_timer.stop();
    CExDialog::accept();
}

void CCreateRelationDialog::reject()
{
    m_timer.stop();
    CExDialog::reject();
}
