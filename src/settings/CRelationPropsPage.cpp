/*
 * Connects a slider for the crossing passes, two check boxes and a preview picture to the page's
 * members. OnInitDialog builds and wires the controls, and DoDataExchange then moves values in
 * either direction. The heuristics have no control here: they stay in m_nHeuristic and are edited
 * through CHeuristicsDialog. Clicks, slider moves and focus events go straight to the sample as an
 * option number from 1 to 3 with a value, without changing the members.
 */
#include "settings/CRelationPropsPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "framework/CDataExchange.h"
#include "settings/CDiagramSampleStatic.h"
#include "settings/CHeuristicsDialog.h"

CRelationPropsPage::CRelationPropsPage() : CExPropertyPage(IDD_PROPS_RELATIONS, 0)
{
    SetCaption(tr("Later/Earlier Relations"));
    // The array has no initialiser in the class, so its entries would be indeterminate without
    // this loop.
    for (int& h : m_nHeuristic)
        h = 1;
}

bool CRelationPropsPage::OnInitDialog()
{
    // At least about 53 characters by 14 lines of the page's font.
    setMinimumSize(QN_TextSize(this, 53, 14));
    auto* grid = new QGridLayout(this);
    auto* left = new QGridLayout;
    QLabel* crossings = Label(tr("Reduce &crossings of relations"), IDC_RP_CROSSINGS_CAPTION);
    left->addWidget(crossings, 0, 0, 1, 3);
    m_pPasses = new QSlider(Qt::Horizontal, this);
    crossings->setBuddy(m_pPasses);
    SetDlgCtrlID(m_pPasses, IDC_RP_PASSES);
    m_pPasses->setTickPosition(QSlider::TicksBelow);
    left->addWidget(m_pPasses, 1, 0, 1, 3);
    left->addWidget(Label(tr("None"), IDC_RP_PASSES_NONE, Qt::AlignCenter), 2, 0);
    m_pPassesValue = Label(QString(), IDC_RP_PASSES_VALUE, Qt::AlignCenter);
    left->addWidget(m_pPassesValue, 2, 1);
    left->addWidget(Label(tr("Best possible"), IDC_RP_PASSES_BEST, Qt::AlignCenter), 2, 2);
    auto* settings = new QPushButton(tr("S&ettings..."), this);
    SetDlgCtrlID(settings, IDC_RP_HEURISTICS);
    left->addWidget(settings, 3, 2);
    left->addWidget(Etched(QFrame::HLine), 4, 0, 1, 3);
    left->addWidget(Label(tr("Extras"), IDC_RP_EXTRAS), 5, 0, 1, 3);
    m_pReduce = new QCheckBox(tr("&reduce excess relations"), this);
    SetDlgCtrlID(m_pReduce, IDC_RP_REDUCE);
    left->addWidget(m_pReduce, 6, 0, 1, 3);
    m_pMerge = new QCheckBox(tr("&merge relations"), this);
    SetDlgCtrlID(m_pMerge, IDC_RP_MERGE);
    left->addWidget(m_pMerge, 7, 0, 1, 3);
    left->addWidget(Etched(QFrame::HLine), 8, 0, 1, 3);
    auto* defaults = new QPushButton(tr("&Set defaults"), this);
    SetDlgCtrlID(defaults, IDC_PAGE_SET_DEFAULTS);
    left->addWidget(defaults, 9, 0);
    left->setRowStretch(10, 1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(Etched(QFrame::VLine), 0, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label(tr("Preview:"), IDC_PAGE_PREVIEW_CAPTION));
    m_pSample = new CDiagramSampleStatic(this);
    SetDlgCtrlID(m_pSample, IDC_PAGE_PREVIEW);
    m_pSample->setFixedSize(75, 97);  // 50 x 60 dialog units
    right->addWidget(m_pSample);
    right->addStretch(1);
    grid->addLayout(right, 0, 2);

    connect(settings, &QPushButton::clicked, this, &CRelationPropsPage::OnHeuristicsSettings);
    connect(defaults, &QPushButton::clicked, this, &CRelationPropsPage::OnSetDefaults);
    // Every position change but the final thumb position shows the number; both report here.
    connect(m_pPasses, &QSlider::valueChanged, this, [this](int pos) {
        m_pPassesValue->setText(QString::number(pos));
        if (m_pPasses->hasFocus())
            SetPassesSample();
    });
    // clicked reports a click but not a setChecked from code, so loading the boxes leaves the
    // picture alone.
    connect(m_pReduce, &QCheckBox::clicked, this, [this] { m_pSample->SetSample(2, m_pReduce->isChecked() ? 1 : 0); });
    connect(m_pMerge, &QCheckBox::clicked, this, [this] { m_pSample->SetSample(3, m_pMerge->isChecked() ? 1 : 0); });
    for (QWidget* w : {static_cast<QWidget*>(m_pPasses), static_cast<QWidget*>(m_pReduce), static_cast<QWidget*>(m_pMerge)})
        w->installEventFilter(this);

    CExPropertyPage::OnInitDialog();
    // The range has to be in place before UpdateData, because setValue cuts the loaded number of
    // passes to the range in force.
    m_pPasses->setRange(0, 50);
    m_pPasses->setTickInterval(5);
    UpdateData(false);
    return true;
}

void CRelationPropsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_RP_MERGE, m_bMerge);
    DDX_Check(pDX, IDC_RP_REDUCE, m_bReduce);
    // The slider is used through its pointer, so the controls must exist before the first
    // exchange. The label is written as well because valueChanged is not emitted when the position
    // stays the same.
    if (pDX->m_bSaveAndValidate) {
        m_nCrossingPasses = m_pPasses->value();
    } else {
        m_pPasses->setValue(m_nCrossingPasses);
        m_pPassesValue->setText(QString::number(m_nCrossingPasses));
    }
}

void CRelationPropsPage::SetPassesSample()
{
    // Scales the slider's 0 to 50 down to 0 to 5 and drops the fraction: 9 gives 0, 37 gives 3 and
    // only 50 gives 5.
    m_pSample->SetSample(1, static_cast<int>(m_pPasses->value() * 0.1));
}

bool CRelationPropsPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Uses the same option numbers and values as the change handlers in OnInitDialog, so gaining
    // the focus shows the control's present state; the two places have to stay in step.
    if (pEvent->type() == QEvent::FocusIn) {
        if (pWatched == m_pPasses)
            SetPassesSample();
        else if (pWatched == m_pReduce)
            m_pSample->SetSample(2, m_pReduce->isChecked() ? 1 : 0);
        else if (pWatched == m_pMerge)
            m_pSample->SetSample(3, m_pMerge->isChecked() ? 1 : 0);
    }
    return CExPropertyPage::eventFilter(pWatched, pEvent);
}

void CRelationPropsPage::OnHeuristicsSettings()
{
    // The dialog works on its own copy of the heuristics. They are copied back only on IDOK, so
    // any other result leaves the page's array as it was.
    CHeuristicsDialog dlg(this);
    std::copy(std::begin(m_nHeuristic), std::end(m_nHeuristic), dlg.m_nHeuristic);
    dlg.m_nCrossingPasses = m_nCrossingPasses;
    if (dlg.DoModal() == IDOK) {
        std::copy(std::begin(dlg.m_nHeuristic), std::end(dlg.m_nHeuristic), m_nHeuristic);
        m_nCrossingPasses = dlg.m_nCrossingPasses;
    }
}

void CRelationPropsPage::OnSetDefaults()
{
    const CDiagramProperties defaults;
    // The heuristics are reset too, although no control on this page shows them.
    std::copy(std::begin(defaults.m_nHeuristic), std::end(defaults.m_nHeuristic), m_nHeuristic);
    m_nCrossingPasses = defaults.m_nCrossingPasses;
    m_bReduce = defaults.m_bReduceRelations ? 1 : 0;
    m_bMerge = defaults.m_bMergeRelations ? 1 : 0;
    // Loading may move the slider, which sets a picture if it has the focus, so the sample is
    // reset afterwards.
    UpdateData(false);
    m_pSample->SetSample(0, 0);
}
