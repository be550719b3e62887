/*
 * Connects a slider, five number edits with up-down controls and a preview picture to the page's
 * public members. OnInitDialog creates and wires the controls, then loads them through UpdateData
 * and DoDataExchange. After that, a changed text or a gained focus reaches the sample through
 * OnEditChange or eventFilter, as an option number from 4 to 7 with a value. These live reads are
 * clamped and leave the members alone, which take over the controls' contents only in the saving
 * direction of DoDataExchange.
 */
#include "settings/CPlacementPropsPage.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <algorithm>
#include <climits>

#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/CDiagramProperties.h"
#include "resources/QN_ResourceIds.h"
#include "framework/CDataExchange.h"
#include "settings/CDiagramSampleStatic.h"
#include "settings/CSpinButtonCtrl.h"

namespace {

// One row per number edit. The bounds are inclusive and appear again as literals in DoDataExchange
// and OnEditChange, so a range has to be changed in all three places. OnInitDialog picks rows by
// index, so their order matters too.
struct SpinEdit
{
    unsigned edit;
    unsigned spin;
    int lower;
    int upper;
};

// The edits with their up-down controls and ranges (also the clamping bounds of the samples).
const SpinEdit kSpinEdits[] = {
    {IDC_PP_LEVEL_INCREMENT, IDC_PP_LEVEL_INCREMENT_SPIN, 0, 50},
    {IDC_PP_MIN_HEIGHT, IDC_PP_MIN_HEIGHT_SPIN, 2, 50},
    {IDC_PP_MAX_HEIGHT, IDC_PP_MAX_HEIGHT_SPIN, 2, 50},
    {IDC_PP_MIN_STRATA, IDC_PP_MIN_STRATA_SPIN, 1, 1000},
    {IDC_PP_MAX_STRATA, IDC_PP_MAX_STRATA_SPIN, 1, 1000},
};

}  // namespace

CPlacementPropsPage::CPlacementPropsPage() : CExPropertyPage(IDD_PROPS_PLACEMENT, 0)
{
    SetCaption(tr("Strata Placement"));
}

bool CPlacementPropsPage::OnInitDialog()
{
    auto* grid = new QGridLayout(this);
    auto* left = new QGridLayout;
    int row = 0;
    left->addWidget(Label(tr("Horizontal placement of strata"), IDC_PP_HORZ_CAPTION), row++, 0, 1, 4);
    m_pHorz = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pHorz, IDC_PP_HORZ);
    m_pHorz->setTickPosition(QSlider::TicksBelow);
    left->addWidget(m_pHorz, row++, 0, 1, 4);
    left->addWidget(Label(tr("None"), IDC_PP_HORZ_NONE, Qt::AlignCenter), row, 0);
    m_pHorzValue = Label(QString(), IDC_PP_HORZ_VALUE, Qt::AlignCenter);
    left->addWidget(m_pHorzValue, row, 1, 1, 2);
    left->addWidget(Label(tr("Best possible"), IDC_PP_HORZ_BEST, Qt::AlignCenter), row++, 3);
    left->addWidget(Etched(QFrame::HLine), row++, 0, 1, 4);
    left->addWidget(Label(tr("Vertical placement of strata"), IDC_PP_VERT_CAPTION), row++, 0, 1, 4);

    // The validator admits digits or an empty text but checks no range; that is left to the DDV
    // calls and the clamping. The edit ends up with two event filters: the spin control's,
    // installed by SetBuddy, for the Up and Down keys, and the page's for focus.
    auto makeEdit = [this](const SpinEdit& se) {
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, se.edit);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        auto* spin = new CSpinButtonCtrl(this);
        SetDlgCtrlID(spin, se.spin);
        spin->SetBuddy(edit);
        spin->SetBuddyInt(true);
        spin->SetRange(se.lower, se.upper);
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        box->addWidget(spin);
        connect(edit, &QLineEdit::textChanged, this, [this, id = se.edit] { OnEditChange(id); });
        edit->installEventFilter(this);
        return box;
    };
    // Each caption with a mnemonic takes the edit after it as its buddy.
    auto captioned = [&](const QString& text, unsigned id, const SpinEdit& se, int column) {
        // Leaves row as it is, so that a minimum and a maximum can share one; the caller advances
        // it.
        QLabel* caption = Label(text, id);
        left->addWidget(caption, row, column);
        left->addLayout(makeEdit(se), row, column + 1);
        caption->setBuddy(GetDlgItem(this, se.edit));
    };
    captioned(tr("&insert"), IDC_PP_INSERT_CAPTION, kSpinEdits[0], 0);
    left->addWidget(Label(tr("intermediate levels"), IDC_PP_LEVELS_CAPTION), row++, 2, 1, 2);
    left->addWidget(Label(tr("height of level (wrt. strata height):"), IDC_PP_HEIGHT_CAPTION), row++, 0, 1, 4);
    captioned(tr("&min:"), IDC_PP_MIN_HEIGHT_CAPTION, kSpinEdits[1], 0);
    captioned(tr("m&ax:"), IDC_PP_MAX_HEIGHT_CAPTION, kSpinEdits[2], 2);
    ++row;
    left->addWidget(Label(tr("strata in each level:"), IDC_PP_STRATA_CAPTION), row++, 0, 1, 4);
    captioned(tr("mi&n:"), IDC_PP_MIN_STRATA_CAPTION, kSpinEdits[3], 0);
    captioned(tr("ma&x:"), IDC_PP_MAX_STRATA_CAPTION, kSpinEdits[4], 2);
    ++row;
    left->addWidget(Etched(QFrame::HLine), row++, 0, 1, 4);
    auto* defaults = new QPushButton(tr("&Set defaults"), this);
    SetDlgCtrlID(defaults, IDC_PAGE_SET_DEFAULTS);
    left->addWidget(defaults, row++, 0, 1, 2);
    left->setRowStretch(row, 1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(Etched(QFrame::VLine), 0, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label(tr("Preview:"), IDC_PAGE_PREVIEW_CAPTION));
    m_pSample = new CDiagramSampleStatic(this);
    SetDlgCtrlID(m_pSample, IDC_PAGE_PREVIEW);
    m_pSample->setFixedSize(75, 97);
    right->addWidget(m_pSample);
    right->addStretch(1);
    grid->addLayout(right, 0, 2);

    connect(defaults, &QPushButton::clicked, this, &CPlacementPropsPage::OnSetDefaults);
    // The number follows every change of position, but the picture changes only while the slider
    // has the focus, so a setValue from code with the focus elsewhere does not switch pictures.
    connect(m_pHorz, &QSlider::valueChanged, this, [this](int pos) {
        m_pHorzValue->setText(QString::number(pos));
        if (m_pHorz->hasFocus())
            m_pSample->SetSample(4, pos);
    });
    m_pHorz->installEventFilter(this);

    CExPropertyPage::OnInitDialog();
    UpdateData(false);
    // The range comes first because setValue cuts its argument to the range in force. The label is
    // written directly, as valueChanged is not emitted when the position stays the same.
    m_pHorz->setRange(0, 50);
    m_pHorz->setValue(m_nHorzPlacement);
    m_pHorz->setTickInterval(5);
    m_pHorzValue->setText(QString::number(m_nHorzPlacement));
    // Same order as kSpinEdits. SetPos only stores a position; the edits' texts come from the data
    // exchange.
    const int positions[] = {m_nLevelIncrement, static_cast<int>(m_nMinLevelHeight), static_cast<int>(m_nMaxLevelHeight),
                             static_cast<int>(m_nMinStrataInLevel), static_cast<int>(m_nMaxStrataInLevel)};
    for (size_t i = 0; i < std::size(kSpinEdits); ++i)
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(this, kSpinEdits[i].spin)))
            spin->SetPos(static_cast<int16_t>(positions[i]));
    m_bInitializing = false;
    return true;
}

// Each minimum is exchanged before its maximum because it serves as the maximum's lower bound:
// with a minimum height of 10, the maximum must lie in 10 to 50, not 2 to 50.
void CPlacementPropsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PP_LEVEL_INCREMENT, m_nLevelIncrement);
    DDV_MinMaxInt(pDX, m_nLevelIncrement, 0, 50);
    DDX_Text(pDX, IDC_PP_MIN_HEIGHT, m_nMinLevelHeight);
    DDV_MinMaxUInt(pDX, m_nMinLevelHeight, 2, 50);
    DDX_Text(pDX, IDC_PP_MAX_HEIGHT, m_nMaxLevelHeight);
    DDV_MinMaxUInt(pDX, m_nMaxLevelHeight, m_nMinLevelHeight, 50);
    DDX_Text(pDX, IDC_PP_MIN_STRATA, m_nMinStrataInLevel);
    DDV_MinMaxUInt(pDX, m_nMinStrataInLevel, 1, 1000);
    DDX_Text(pDX, IDC_PP_MAX_STRATA, m_nMaxStrataInLevel);
    DDV_MinMaxUInt(pDX, m_nMaxStrataInLevel, m_nMinStrataInLevel, 1000);
    DDX_Slider(pDX, IDC_PP_HORZ, m_nHorzPlacement);
    if (!pDX->m_bSaveAndValidate && !pDX->Failed())
        m_pHorzValue->setText(QString::number(m_nHorzPlacement));
}

// Skips leading white space, takes one optional sign and stops at the first character that is not
// a digit, so "12ab" gives 12 within 0 to 50. Text without digits counts as 0 before clamping, so
// an empty strata edit yields 1. nLower must not exceed nUpper, as std::clamp requires.
int CPlacementPropsPage::ClampedAtoi(const std::string& text, int nLower, int nUpper)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    // Saturates one above INT_MAX, so v cannot overflow however many digits follow, and negating
    // it still reaches INT_MIN. "99999999999" hits that cap at its tenth digit and is then clamped
    // to nUpper.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, nLower, nUpper));
}

int CPlacementPropsPage::GetClampedInt(unsigned nIDC, int nLower, int nUpper) const
{
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(this, nIDC));
    return ClampedAtoi(edit ? QN_ToCp1252(edit->text()) : std::string(), nLower, nUpper);
}

void CPlacementPropsPage::OnEditChange(unsigned nIDC)
{
    // Loading the edits while the page starts leaves the picture alone.
    if (m_bInitializing || !m_pSample)
        return;
    switch (nIDC) {
    case IDC_PP_LEVEL_INCREMENT:
        m_pSample->SetSample(5, GetClampedInt(IDC_PP_LEVEL_INCREMENT, 0, 50));
        break;
    case IDC_PP_MIN_HEIGHT:
    case IDC_PP_MAX_HEIGHT: {
        // Both ends are read whichever one changed, and the sample gets their spread: 10 and 30
        // give 20. With 10 and a half-typed 3, max(3, 10) - 10 gives 0 instead of a negative
        // spread.
        int lo = GetClampedInt(IDC_PP_MIN_HEIGHT, 2, 50), hi = GetClampedInt(IDC_PP_MAX_HEIGHT, 2, 50);
        m_pSample->SetSample(6, std::max(hi, lo) - lo);
        break;
    }
    case IDC_PP_MIN_STRATA:
    case IDC_PP_MAX_STRATA: {
        int lo = GetClampedInt(IDC_PP_MIN_STRATA, 1, 1000), hi = GetClampedInt(IDC_PP_MAX_STRATA, 1, 1000);
        m_pSample->SetSample(7, std::max(hi, lo) - lo);
        break;
    }
    default:
        break;
    }
}

bool CPlacementPropsPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Gaining the focus shows the option's picture before anything is changed; the event still
    // goes on to the base class.
    if (pEvent->type() == QEvent::FocusIn) {
        if (pWatched == m_pHorz)
            m_pSample->SetSample(4, m_pHorz->value());
        else if (auto* w = qobject_cast<QWidget*>(pWatched); w && qobject_cast<QLineEdit*>(w))
            OnEditChange(GetDlgCtrlID(w));
    }
    return CExPropertyPage::eventFilter(pWatched, pEvent);
}

void CPlacementPropsPage::OnSetDefaults()
{
    const CDiagramProperties defaults;
    m_nHorzPlacement = defaults.m_nHorzPlacement;
    m_nLevelIncrement = defaults.m_nLevelIncrement;
    m_nMinLevelHeight = static_cast<unsigned>(defaults.m_nMinLevelHeight);
    m_nMaxLevelHeight = static_cast<unsigned>(defaults.m_nMaxLevelHeight);
    m_nMinStrataInLevel = static_cast<unsigned>(defaults.m_nMinStrataInLevel);
    m_nMaxStrataInLevel = static_cast<unsigned>(defaults.m_nMaxStrataInLevel);
    // Rewriting the edits can fire textChanged and so set other pictures through OnEditChange,
    // which is why the sample is reset last. The spin positions need no update, since Step reads
    // the edit's text first.
    UpdateData(false);
    m_pSample->SetSample(0, 0);
}
