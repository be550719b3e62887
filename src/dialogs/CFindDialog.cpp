/*
 * Collects the search texts and the search kind and passes them to the active diagram view.
 * UpdateData moves values between the controls and the public fields, and UpdateControls adapts
 * the form to the chosen kind. OnFindNext reads the controls again and looks up the view at each
 * press, so the search follows the user from one diagram window to another. Closing is left to the
 * surrounding window, which lets the texts survive.
 */
#include "dialogs/CFindDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/CMDIFrameWnd.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CQuarnelView.h"

std::function<CQuarnelView*(CFindDialog&)> CFindDialog::s_findActiveView;

CFindDialog::CFindDialog() : CExDialog(IDD_FIND, nullptr) {}

// The constructor gives no parent, so it is set here; the Qt::Widget flag makes the dialog a plain
// child instead of a window of its own.
bool CFindDialog::Create(QWidget* pParent)
{
    setParent(pParent, Qt::Widget);
    EnsureInitialized();
    return true;
}

bool CFindDialog::OnInitDialog()
{
    auto* layout = new QGridLayout(this);
    m_pFromLabel = new QLabel(tr("Fi&nd \"From\" what:"), this);
    SetDlgCtrlID(m_pFromLabel, IDC_FIND_FROM_LABEL);
    m_pFrom = new QLineEdit(this);
    SetDlgCtrlID(m_pFrom, IDC_FIND_FROM);
    m_pFromLabel->setBuddy(m_pFrom);
    auto* toLabel = new QLabel(tr("Find \"&To\" what:"), this);
    SetDlgCtrlID(toLabel, IDC_FIND_TO_LABEL);
    m_pTo = new QLineEdit(this);
    SetDlgCtrlID(m_pTo, IDC_FIND_TO);
    toLabel->setBuddy(m_pTo);
    layout->addWidget(m_pFromLabel, 0, 0);
    layout->addWidget(m_pFrom, 0, 1);
    layout->addWidget(toLabel, 1, 0);
    layout->addWidget(m_pTo, 1, 1);

    auto* group = new QGroupBox(tr("Search in"), this);
    SetDlgCtrlID(group, IDC_FIND_GROUP);
    auto* groupLayout = new QVBoxLayout(group);
    m_pStrata = new QRadioButton(tr("&Strata"), group);
    SetDlgCtrlID(m_pStrata, IDC_FIND_STRATA);
    m_pRelations = new QRadioButton(tr("&Relations"), group);
    SetDlgCtrlID(m_pRelations, IDC_FIND_RELATIONS);
    groupLayout->addWidget(m_pStrata);
    groupLayout->addWidget(m_pRelations);
    layout->addWidget(group, 2, 0);

    auto* buttons = new QVBoxLayout;
    auto* findNext = new QPushButton(tr("&Find Next"), this);
    SetDlgCtrlID(findNext, IDC_FIND_NEXT);
    findNext->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    SetDlgCtrlID(cancel, IDCANCEL);
    SetWindowContextHelpId(cancel, IDCANCEL);
    buttons->addWidget(findNext);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 1, Qt::AlignRight);
    connect(findNext, &QPushButton::clicked, this, &CFindDialog::OnFindNext);
    connect(cancel, &QPushButton::clicked, this, &CFindDialog::reject);
    // clicked comes from the user, not from setChecked, so filling the radio buttons in UpdateData
    // does not call UpdateControls.
    connect(m_pStrata, &QRadioButton::clicked, this, &CFindDialog::UpdateControls);
    connect(m_pRelations, &QRadioButton::clicked, this, &CFindDialog::UpdateControls);

    CExDialog::OnInitDialog();
    // The fields must reach the controls first, because UpdateControls reads the controls back. In
    // the reverse order, with no radio button checked yet, m_nKind would become -1.
    UpdateData(false);
    UpdateControls();
    return true;
}

void CFindDialog::UpdateData(bool bSaveAndValidate)
{
    // Before OnInitDialog there are no controls, and the fields keep their values.
    if (!m_pFrom)
        return;
    if (bSaveAndValidate) {
        m_strFrom = QN_ToCp1252(m_pFrom->text());
        m_strTo = QN_ToCp1252(m_pTo->text());
        // -1 stands for no button checked, and OnFindNext then searches nothing.
        m_nKind = m_pRelations->isChecked() ? 1 : m_pStrata->isChecked() ? 0 : -1;
    } else {
        m_pFrom->setText(QN_FromCp1252(m_strFrom));
        m_pTo->setText(QN_FromCp1252(m_strTo));
        m_pStrata->setChecked(m_nKind == 0);
        m_pRelations->setChecked(m_nKind == 1);
    }
}

void CFindDialog::UpdateControls()
{
    UpdateData(true);
    // The second label matters only for relations; its text is kept while the edit is disabled.
    m_pTo->setEnabled(m_nKind == 1);
    m_pFromLabel->setText(QN_FromCp1252(QN_LoadString(m_nKind == 1 ? IDS_FIND_FROM_WHAT : IDS_FIND_WHAT)));
}

// Uses the finder in s_findActiveView when one is set. Otherwise the nearest main frame among the
// parents decides, and the result is null when its active view is not a diagram.
CQuarnelView* CFindDialog::ActiveDiagramView()
{
    if (s_findActiveView)
        return s_findActiveView(*this);
    // The tool window's parent is the main window.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMDIFrameWnd*>(w))
            return dynamic_cast<CQuarnelView*>(frame->GetActiveView());
    return nullptr;
}

void CFindDialog::OnFindNext()
{
    UpdateData(true);
    CQuarnelView* view = ActiveDiagramView();
    if (!view)
        return;
    if (m_nKind == 0)
        view->FindStratum(m_strFrom);
    else if (m_nKind == 1)
        view->FindRelation(m_strFrom, m_strTo);
}

// Does not call the base class: closing the outer window is enough, and its close handler hides
// it. A dialog that is its own window does nothing here.
void CFindDialog::reject()
{
    // The tool window hides itself; the dialog stays as it is inside it.
    if (QWidget* frame = window(); frame && frame != this)
        frame->close();
}

void CFindDialog::FocusFindWhat()
{
    if (!m_pFrom)
        return;
    m_pFrom->setFocus(Qt::ActiveWindowFocusReason);
    m_pFrom->selectAll();
}
