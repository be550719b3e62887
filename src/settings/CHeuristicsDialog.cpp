/*
 * Builds a list with one row per crossing pass and turns heuristic codes into names and back.
 * OnInitDialog fills the rows from the code array, so codes must be in place before it runs; later
 * changes to the array do not reach the list. While the dialog is open, edits live only in the
 * cell texts. On accept an open cell editor is closed first, then DoDataExchange looks up each
 * text among the choices and stores its code.
 */
#include "settings/CHeuristicsDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_OkCancelButtons.h"
#include "framework/QN_TextSize.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "settings/CCellComboBox.h"
#include "settings/CComboListCtrl.h"

namespace {
QString Str(unsigned id) { return QN_FromCp1252(QN_LoadString(id)); }
}  // namespace

CHeuristicsDialog::CHeuristicsDialog(QWidget* pParent) : CDialog(IDD_HEURISTICS, pParent)
{
    for (int& h : m_nHeuristic)
        h = 1;
    setWindowTitle(tr("Configure the Heuristics for Crossings"));
}

QString CHeuristicsDialog::HeuristicName(int nCode)
{
    switch (nCode) {
    case 1: return Str(IDS_HEURISTIC_BARYCENTER);
    case 2: return Str(IDS_HEURISTIC_MEDIAN);
    case 3: return Str(IDS_HEURISTIC_BARYMEDIAN);
    default: return Str(IDS_HEURISTIC_MEDIANBARY);
    }
}

bool CHeuristicsDialog::OnInitDialog()
{
    // About 30 characters by 14 lines of the dialog's font, so that it grows with the font.
    resize(QN_TextSize(this, 30, 14));
    auto* layout = new QVBoxLayout(this);
    m_pList = new CComboListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_HEURISTICS_LIST);
    layout->addWidget(m_pList, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(QN_OkCancelButtons(this));
    // Runs the layout now, because the column widths below are computed from the list's real
    // width.
    layout->activate();

    // Columns: the pass, centred, as wide as its header and 15 pixels; the heuristic filling
    // the rest of the list, at least as wide as its own header and 15 pixels.
    QString pass = Str(IDS_HEURISTICS_PASS), heuristic = Str(IDS_HEURISTICS_HEURISTIC);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({pass, heuristic});
    m_pList->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    QFontMetrics fm(m_pList->font());
    int width0 = fm.horizontalAdvance(pass) + 15;
    int border = 1;
    int scroll = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For a list 300 wide, a pass column of 50 and a scroll bar of 16, this gives 300 - 4 - 50 -
    // 16 = 230.
    int width1 = m_pList->width() - 4 * border - width0 - scroll;
    int minimum1 = fm.horizontalAdvance(heuristic) + 15;
    if (minimum1 >= width1)
        width1 = minimum1;
    m_pList->setColumnWidth(0, width0);
    m_pList->setColumnWidth(1, width1);

    // The order must match the codes in HeuristicName, since storing takes the index plus 1 as the
    // code.
    m_pList->SetChoices({Str(IDS_HEURISTIC_BARYCENTER), Str(IDS_HEURISTIC_MEDIAN), Str(IDS_HEURISTIC_BARYMEDIAN),
                         Str(IDS_HEURISTIC_MEDIANBARY)});
    for (int h = 0; h < CDiagramProperties::MaxPasses; ++h) {
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, QString::number(h + 1));
        item->setTextAlignment(0, Qt::AlignCenter);
        item->setText(1, HeuristicName(m_nHeuristic[h]));
    }
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    return true;
}

// The list exists only after OnInitDialog; before that, storing leaves the codes alone. The second
// choice, at index 1, is stored as code 2. A code outside 1 to 4 is shown under the fourth name,
// so with distinct names OK stores it as 4.
void CHeuristicsDialog::DoDataExchange(bool bSave)
{
    if (!bSave || !m_pList)
        return;
    const QStringList& choices = m_pList->GetChoices();
    int rows = std::min(m_pList->topLevelItemCount(), int(CDiagramProperties::MaxPasses));
    for (int i = 0; i < rows; ++i) {
        int index = choices.indexOf(m_pList->topLevelItem(i)->text(1));
        if (index >= 0)
            m_nHeuristic[i] = index + 1;
    }
}

void CHeuristicsDialog::accept()
{
    // An editor still open gives up its choice first (as the click on OK takes its focus).
    if (m_pList && m_pList->GetCellCombo())
        m_pList->GetCellCombo()->EndEdit();
    DoDataExchange(true);
    CDialog::accept();
}
