/*
 * Builds the numbering page in code and moves its values between members and controls by control
 * id. OnInitDialog creates the controls and gives them their ids, then fills them from the members
 * through UpdateData, which runs DoDataExchange. A code button leads through ShowCodes, which
 * records the target template and runs the menu, to OnCommand, which appends the chosen code to
 * that template's edit. Set defaults replaces the members and refreshes the controls.
 */
#include "settings/CNewStratumPropsPage.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <memory>

#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/CDiagramProperties.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CBitmapButton.h"
#include "framework/CDataExchange.h"
#include "settings/CSpinButtonCtrl.h"
#include "settings/QN_FieldCodeMenu.h"

namespace {

// The code each field-code command appends.
const char* CodeOf(unsigned nID)
{
    switch (nID) {
    case ID_STRATUM_CODE_APP_NAME: return "&A";
    case ID_STRATUM_CODE_FILE_NAME: return "&F";
    case ID_STRATUM_CODE_ID: return "&ID";
    case ID_STRATUM_CODE_NUMBER: return "&N";
    case ID_STRATUM_CODE_TIME: return "&T";
    case ID_STRATUM_CODE_DATE: return "&D";
    default: return nullptr;
    }
}

}  // namespace

CNewStratumPropsPage::CNewStratumPropsPage() : CExPropertyPage(IDD_PROPS_NUMBERING, 0)
{
    SetCaption(tr("Numbering of Strata"));
}

bool CNewStratumPropsPage::OnInitDialog()
{
    auto* grid = new QGridLayout(this);
    QLabel* labelCaption = Label(tr("&Label:"), IDC_NP_LABEL_CAPTION);
    grid->addWidget(labelCaption, 0, 0);
    auto* label = new QLineEdit(this);
    labelCaption->setBuddy(label);
    SetDlgCtrlID(label, IDC_NP_LABEL);
    grid->addWidget(label, 0, 1);
    m_pLabelCodes = new CBitmapButton(this);
    m_pLabelCodes->setText(QN_FromCp1252(QN_BITMAP_SPREV));
    SetDlgCtrlID(m_pLabelCodes, IDC_NP_LABEL_CODES);
    grid->addWidget(m_pLabelCodes, 0, 2, Qt::AlignTop);
    QLabel* commentCaption = Label(tr("&Comment:"), IDC_NP_COMMENT_CAPTION);
    grid->addWidget(commentCaption, 1, 0, Qt::AlignTop);
    auto* comment = new QPlainTextEdit(this);
    commentCaption->setBuddy(comment);
    SetDlgCtrlID(comment, IDC_NP_COMMENT);
    // Tab moves on to the next control instead of putting a tab character into the comment.
    comment->setTabChangesFocus(true);
    grid->addWidget(comment, 1, 1);
    m_pCommentCodes = new CBitmapButton(this);
    m_pCommentCodes->setText(QN_FromCp1252(QN_BITMAP_SPREV));
    SetDlgCtrlID(m_pCommentCodes, IDC_NP_COMMENT_CODES);
    grid->addWidget(m_pCommentCodes, 1, 2, Qt::AlignTop);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 2, 0, 1, 3);

    // Makes an edit and its spin control side by side and returns their layout. Both are children
    // of the page with their ids set, so the GetDlgItem calls below find them once this has run.
    auto makeNumber = [this](unsigned editId, unsigned spinId) {
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, editId);
        // Digits, and the minus the up-down control writes for negative values.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
        auto* spin = new CSpinButtonCtrl(this);
        SetDlgCtrlID(spin, spinId);
        spin->SetBuddy(edit);
        spin->SetBuddyInt(true);
        spin->SetRange(-1000, 1000);
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        box->addWidget(spin);
        box->addStretch(1);
        return box;
    };
    QLabel* startCaption = Label(tr("S&tart value:"), IDC_NP_START_CAPTION);
    grid->addWidget(startCaption, 3, 0);
    grid->addLayout(makeNumber(IDC_NP_START, IDC_NP_START_SPIN), 3, 1);
    startCaption->setBuddy(GetDlgItem(this, IDC_NP_START));
    QLabel* stepCaption = Label(tr("St&ep value:"), IDC_NP_STEP_CAPTION);
    grid->addWidget(stepCaption, 4, 0);
    grid->addLayout(makeNumber(IDC_NP_STEP, IDC_NP_STEP_SPIN), 4, 1);
    stepCaption->setBuddy(GetDlgItem(this, IDC_NP_STEP));
    auto* line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line2, 5, 0, 1, 3);
    auto* defaults = new QPushButton(tr("&Set defaults"), this);
    SetDlgCtrlID(defaults, IDC_PAGE_SET_DEFAULTS);
    grid->addWidget(defaults, 6, 0, 1, 2, Qt::AlignLeft);
    // The empty last row takes the spare height, which keeps the number fields and the button
    // directly below the templates.
    grid->setRowStretch(7, 1);

    connect(defaults, &QPushButton::clicked, this, &CNewStratumPropsPage::OnSetDefaults);
    connect(m_pLabelCodes, &QAbstractButton::clicked, this, &CNewStratumPropsPage::OnLabelCodes);
    connect(m_pCommentCodes, &QAbstractButton::clicked, this, &CNewStratumPropsPage::OnCommentCodes);

    CExPropertyPage::OnInitDialog();
    // Needs the controls and their ids from above, as the exchange finds each control by its id.
    UpdateData(false);
    m_pLabelCodes->AutoLoad(m_pLabelCodes->text());
    m_pCommentCodes->AutoLoad(m_pCommentCodes->text());
    if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(this, IDC_NP_START_SPIN)))
        spin->SetPos(m_nValue);
    if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(this, IDC_NP_STEP_SPIN)))
        spin->SetPos(m_nValueStep);
    return true;
}

// One list serves both directions: UpdateData(false) fills the controls from the members, and a
// saving exchange reads them back.
void CNewStratumPropsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NP_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_NP_COMMENT, m_strComment);
    DDX_Text(pDX, IDC_NP_START, m_nValue);
    DDX_Text(pDX, IDC_NP_STEP, m_nValueStep);
}

void CNewStratumPropsPage::OnSetDefaults()
{
    // A freshly constructed settings object supplies the defaults, so they are not repeated here.
    // Only this page's members and controls change; the diagram's settings stay as they are.
    const CDiagramProperties defaults;
    m_strLabel = defaults.m_strNewLabel;
    m_strComment = defaults.m_strNewComment;
    m_nValue = defaults.m_nNewValue;
    m_nValueStep = defaults.m_nNewValueStep;
    UpdateData(false);
}

void CNewStratumPropsPage::OnLabelCodes() { ShowCodes(m_pLabelCodes, true); }

void CNewStratumPropsPage::OnCommentCodes() { ShowCodes(m_pCommentCodes, false); }

void CNewStratumPropsPage::ShowCodes(CBitmapButton* pButton, bool bLabel)
{
    pButton->SetPushed(true);
    // Set before the menu runs, because OnCommand picks the target edit by this flag and not by
    // the focus.
    m_bCodeToLabel = bLabel;
    std::unique_ptr<QMenu> menu(QN_LoadPopupMenu(IDR_NEW_STRATUM_CODES_MENU, 0, this));
    // The menu opens at the button's right edge, and the button is drawn pushed until this call
    // returns. A result of 0 means that nothing was chosen, and no text is changed.
    unsigned chosen = QN_TrackPopupMenu(*menu, pButton->mapToGlobal(pButton->rect().topRight()));
    pButton->SetPushed(false);
    // The focus goes to the template's edit even when the menu was dismissed, so typing can go on
    // there.
    if (QWidget* target = GetDlgItem(this, bLabel ? IDC_NP_LABEL : IDC_NP_COMMENT))
        target->setFocus(Qt::OtherFocusReason);
    if (chosen)
        OnCommand(chosen);
}

// With the label "S" as target, the number command leaves "S&N". True means that the command was a
// field code.
bool CNewStratumPropsPage::OnCommand(unsigned nID)
{
    const char* code = CodeOf(nID);
    if (!code)
        return false;
    QWidget* target = GetDlgItem(this, m_bCodeToLabel ? IDC_NP_LABEL : IDC_NP_COMMENT);
    // Appended at the end of the text, wherever the caret stands.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        // Setting the whole text also moves the caret to the end and clears the edit's undo
        // history.
        edit->setText(edit->text() + QString::fromLatin1(code));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(target)) {
        // This cursor is a copy: moving it to the end does not move the visible caret there, and
        // the insertion can be undone.
        QTextCursor cursor = text->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString::fromLatin1(code));
    }
    return true;
}
