/*
 * Builds the controls of a stratum's property dialog in code, fills them from the model and, on
 * OK, hands the edited values back to the document. The stratum is known by reference only, so
 * OnInitDialog and accept each resolve it anew and cope with its having gone. OnInitDialog has to
 * run before accept, because it creates the fields and the corner sample that accept reads.
 * Roundness passes through the sample, which the track bars drive, while the relation lists are
 * filled once and not read back.
 */
#include "dialogs/CStratumInfoDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/CCornerSampleStatic.h"
#include "dialogs/QN_DialogLists.h"
#include "dialogs/QN_ElementDialogParts.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

// The pointer is turned into a reference at once and not kept. The document is held by C++
// reference, so it has to outlive the dialog.
CStratumInfoDialog::CStratumInfoDialog(CQuarnelDoc& doc, QNCStratum* pStratum, QWidget* pParent)
    : CExDialog(IDD_STRATUM_INFO, pParent), m_doc(doc), m_refStratum(pStratum)
{
}

bool CStratumInfoDialog::OnInitDialog()
{
    setWindowTitle(tr("Stratum Info"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* labelCaption = new QLabel(tr("&Label:"), this);
    SetDlgCtrlID(labelCaption, IDC_SI_LABEL_CAPTION);
    m_pLabel = new QLineEdit(this);
    SetDlgCtrlID(m_pLabel, IDC_SI_LABEL);
    labelCaption->setBuddy(m_pLabel);
    auto* commentCaption = new QLabel(tr("&Comment:"), this);
    SetDlgCtrlID(commentCaption, IDC_SI_COMMENT_CAPTION);
    m_pComment = new QPlainTextEdit(this);
    SetDlgCtrlID(m_pComment, IDC_SI_COMMENT);
    m_pComment->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pComment->setTabChangesFocus(true);
    // Three lines of the comment, with the edit's frame and margins.
    m_pComment->setFixedHeight(QN_TextSize(m_pComment, 0, 3).height() + 4 * m_pComment->frameWidth() + 8);
    commentCaption->setBuddy(m_pComment);
    auto* texts = new QVBoxLayout;
    texts->addWidget(labelCaption);
    texts->addWidget(m_pLabel);
    texts->addWidget(commentCaption);
    texts->addWidget(m_pComment);
    // The texts span columns 0 and 1 and the roundness group takes column 2, so the row below has
    // three columns for the three relation lists.
    grid->addLayout(texts, 0, 0, 1, 2);

    QN_RoundnessControls round = QN_MakeRoundnessControls(this, grid, 0, 2, IDC_SI_ROUNDNESS_CAPTION,
                                                          IDC_SI_CORNER_SAMPLE, IDC_SI_ROUND_X, IDC_SI_ROUND_Y);
    m_pSample = round.sample;
    m_pRoundX = round.roundX;
    m_pRoundY = round.roundY;

    QN_RelationListControls lists = QN_MakeRelationLists(this, grid, 1, 0);
    for (QListWidget* list : {lists.later, lists.earlier, lists.contemporary})
        SetWindowContextHelpId(list, QN_ControlHelpId(IDD_EQUAL_STRATA, GetDlgCtrlID(list)));
    // QN_MakeRelationLists returns only the lists, so the captions are looked up by their control
    // ids.
    for (unsigned id : {IDC_REL_EARLIER_CAPTION, IDC_REL_LATER_CAPTION, IDC_REL_CONTEMPORARY_CAPTION})
        SetWindowContextHelpId(GetDlgItem(this, id), QN_ControlHelpId(IDD_EQUAL_STRATA, id));

    // The "Movable" and "Chain" controls of the template: never shown, never read.
    const struct
    {
        unsigned id;
        const char* text;
        bool check;
    } unused[] = {
        {IDC_SI_MOVABLE, "Movable", false}, {IDC_SI_MOVE_UP, "up", true},       {IDC_SI_MOVE_DOWN, "down", true},
        {IDC_SI_MOVE_LEFT, "left", true},   {IDC_SI_MOVE_RIGHT, "right", true}, {IDC_SI_CHAIN, "Chain", false},
        {IDC_SI_CHAIN_LEFT, "left", true},  {IDC_SI_CHAIN_RIGHT, "right", true},
    };
    for (const auto& u : unused) {
        // Both branches are cast because the conditional operator finds no common type for
        // QCheckBox* and QLabel*.
        QWidget* w = u.check ? static_cast<QWidget*>(new QCheckBox(tr(u.text), this))
                             : static_cast<QWidget*>(new QLabel(tr(u.text), this));
        SetDlgCtrlID(w, u.id);
        SetWindowContextHelpId(w, 0);
        // These widgets are in no layout. An explicit hide keeps them out of sight when the dialog
        // is shown, since showing a parent also shows children that were not hidden.
        w->hide();
        w->setEnabled(false);
    }

    QN_AddOkCancelRow(this, layout);

    CExDialog::OnInitDialog();

    auto* stratum = m_doc.Resolve<QNCStratum>(m_refStratum);
    // With the stratum gone the fields stay empty, and accept, which fails to resolve it too,
    // closes the dialog as a cancel.
    if (!stratum)
        return true;
    m_pLabel->setText(QN_FromCp1252(stratum->GetLabel(-1)));
    m_strStoredComment = stratum->GetComment(0);
    m_strShownComment = QN_CommentToEdit(m_strStoredComment);
    m_pComment->setPlainText(m_strShownComment);
    QN_SetRoundnessControls(round, stratum->m_nRoundX, stratum->m_nRoundY);
    QN_FillRelationLists(stratum, lists.later, lists.earlier, lists.contemporary, QN_ListItemIcon());
    return true;
}

void CStratumInfoDialog::accept()
{
    auto* stratum = m_doc.Resolve<QNCStratum>(m_refStratum);
    if (!stratum) {
        CExDialog::reject();
        return;
    }
    const std::string label = QN_ToCp1252(m_pLabel->text());
    const QString shown = m_pComment->toPlainText();
    // Converting an unedited comment could alter it: a stored "a\nb" is shown as "a\nb", but
    // QN_CommentFromEdit would return "a\r\nb" and so make a change the user never typed.
    const std::string comment = shown == m_strShownComment ? m_strStoredComment : QN_CommentFromEdit(shown);
    // Only a refusal of this call is reported, not an error some earlier step left pending.
    m_doc.DeleteError();
    // Roundness is taken from the sample, not the track bars, because the horizontal bar runs
    // backwards (position 30 stands for 70).
    if (m_doc.ModifyStratum(stratum, label, comment, m_pSample->m_nRoundX, m_pSample->m_nRoundY)) {
        CExDialog::accept();
        return;
    }
    if (m_doc.PeekError())
        m_doc.ReportError(true);
}
