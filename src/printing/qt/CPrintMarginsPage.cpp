/*
 * Runs the margins page: six lengths, each an edit with a spin, around a schematic page, plus two
 * centring boxes. The table kLengths ties a length's controls together and gives the guide to
 * highlight, and the handlers look controls up in it by id. Edit and spin follow each other, with
 * m_bUpdating stopping a change made by code from coming back round. The lengths reach the members
 * through UpdateData, which also checks on saving that the margins leave room on the paper. The
 * alignment flags are held in the preview once it exists and in m_nAlignment before that.
 */
#include "printing/qt/CPrintMarginsPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/DialogControls.h"
#include "framework/MessageBoxes.h"
#include "printing/qt/CPageLayoutPreview.h"
#include "view/QN_PrintJob.h"
#include "resources/QN_ResourceIds.h"
#include "framework/CDataExchange.h"
#include "settings/CSpinButtonCtrl.h"

namespace {

// One length: the ids of its three controls, its caption and the number SetHighlight takes for its
// guide.
struct LengthControl
{
    unsigned caption, edit, spin;
    const char* text;
    int highlight;
};

// OnInitDialog places the entries in the grid by index, so reordering them moves the fields on
// screen.
const LengthControl kLengths[] = {
    {IDC_PM_HEADER_CAPTION, IDC_PM_HEADER, IDC_PM_HEADER_SPIN, "&Header:", 5},
    {IDC_PM_TOP_CAPTION, IDC_PM_TOP, IDC_PM_TOP_SPIN, "&Top:", 1},
    {IDC_PM_LEFT_CAPTION, IDC_PM_LEFT, IDC_PM_LEFT_SPIN, "&Left:", 3},
    {IDC_PM_RIGHT_CAPTION, IDC_PM_RIGHT, IDC_PM_RIGHT_SPIN, "&Right:", 4},
    {IDC_PM_FOOTER_CAPTION, IDC_PM_FOOTER, IDC_PM_FOOTER_SPIN, "&Footer:", 6},
    {IDC_PM_BOTTOM_CAPTION, IDC_PM_BOTTOM, IDC_PM_BOTTOM_SPIN, "&Bottom:", 2},
};

// Null for an id that is not one of the six edits; callers test for it.
const LengthControl* ByEdit(unsigned nEditID)
{
    for (const LengthControl& c : kLengths)
        if (c.edit == nEditID)
            return &c;
    return nullptr;
}

// The leading decimal number of a text, read with a point whatever the C library's locale.
double LeadingNumber(const std::string& text)
{
    size_t i = 0;
    // Reads blanks, a sign, digits and a fraction, then ignores whatever follows: " 12.5 mm" gives
    // 12.5 and "-.5" gives -0.5.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value += (text[i++] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    // Without a digit, as in "" or "-", the result is plain 0.
    return digits ? sign * value : 0;
}

}  // namespace

CPrintMarginsPage::CPrintMarginsPage() : CExPropertyPage(IDD_PAGE_MARGINS, 0) { SetCaption(tr("Margins")); }

int CPrintMarginsPage::SpinPosFromText(const std::string& text)
{
    // Spin positions are hundredths, with further decimals cut off: "12.345" gives 1234.
    const double hundredths = std::trunc(LeadingNumber(text) * 100);
    // Clamping as a double comes before the cast, because a long row of digits would not fit an
    // int. "-3" gives 0 and "400" gives 30000.
    return static_cast<int>(std::clamp(hundredths, 0.0, 30000.0));
}

bool CPrintMarginsPage::OnInitDialog()
{
    // Each length: its caption above its edit and spin; the page picture in the middle, the
    // lengths around it where they lie on a page, the centring and the print buttons beside.
    auto* grid = new QGridLayout(this);
    QVBoxLayout* lengths[std::size(kLengths)];
    for (size_t i = 0; i < std::size(kLengths); ++i) {
        const LengthControl& c = kLengths[i];
        auto* label = new QLabel(tr(c.text), this);
        SetDlgCtrlID(label, c.caption);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, c.edit);
        label->setBuddy(edit);
        // Lets eventFilter see the edit's focus changes, which drive the highlighted guide.
        edit->installEventFilter(this);
        // Room for "300.00" and a little more, in the edit's own font.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 8);
        auto* spin = new CSpinButtonCtrl(this);
        SetDlgCtrlID(spin, c.spin);
        spin->SetBuddy(edit);
        spin->SetWrap(true);
        // Hundredths of the 0 to 300 that DoDataExchange accepts; SpinPosFromText clamps to the
        // same limits.
        spin->SetRange(0, 30000);
        const unsigned spinID = c.spin, editID = c.edit;
        connect(spin, &CSpinButtonCtrl::deltaPos, this, [this, spinID](int pos) { OnSpinDelta(spinID, pos); });
        // Typing moves the spin, but text set by UpdateData or OnSpinDelta does not, as both raise
        // m_bUpdating first.
        connect(edit, &QLineEdit::textChanged, this, [this, editID] {
            if (!m_bUpdating)
                SyncSpinFromEdit(editID);
        });
        auto* field = new QHBoxLayout;
        field->setSpacing(0);
        field->addWidget(edit);
        field->addWidget(spin);
        lengths[i] = new QVBoxLayout;
        lengths[i]->setSpacing(2);
        lengths[i]->addWidget(label);
        lengths[i]->addLayout(field);
    }
    // kLengths: header, top, left, right, footer, bottom.
    grid->addLayout(lengths[0], 0, 0, Qt::AlignTop);
    grid->addLayout(lengths[1], 0, 1, Qt::AlignTop);
    grid->addLayout(lengths[2], 1, 0, Qt::AlignVCenter);
    grid->addLayout(lengths[3], 1, 2, Qt::AlignVCenter);
    grid->addLayout(lengths[4], 2, 0, Qt::AlignBottom);
    grid->addLayout(lengths[5], 2, 1, Qt::AlignBottom);

    // Made after the edits: UpdateData and eventFilter take a preview that exists as the sign that
    // the page's edits do too.
    m_wndPreview = new CPageLayoutPreview(this);
    SetDlgCtrlID(m_wndPreview, IDC_PM_PREVIEW);
    // A page of about A4's proportions, five and a half lines of text high.
    const int lineHeight = fontMetrics().height();
    m_wndPreview->setFixedSize(lineHeight * 4, lineHeight * 11 / 2);
    // Hands over flags that were set before the page was built; from here on GetAlignment answers
    // from the preview.
    m_wndPreview->SetAlignment(m_nAlignment);
    grid->addWidget(m_wndPreview, 1, 1, Qt::AlignCenter);

    auto* centring = new QVBoxLayout;
    centring->setSpacing(2);
    auto* center = new QLabel(tr("Center on page(s)"), this);
    SetDlgCtrlID(center, IDC_PM_CENTER_CAPTION);
    centring->addWidget(center);
    auto* horz = new QCheckBox(tr("hori&zontal"), this);
    SetDlgCtrlID(horz, IDC_PM_CENTER_HORZ);
    connect(horz, &QCheckBox::clicked, this, &CPrintMarginsPage::OnCenterHorz);
    centring->addWidget(horz);
    auto* vert = new QCheckBox(tr("&vertical"), this);
    SetDlgCtrlID(vert, IDC_PM_CENTER_VERT);
    connect(vert, &QCheckBox::clicked, this, &CPrintMarginsPage::OnCenterVert);
    centring->addWidget(vert);
    grid->addLayout(centring, 2, 2, Qt::AlignBottom);

    auto* buttons = new QVBoxLayout;
    auto* print = new QPushButton(tr("&Print..."), this);
    SetDlgCtrlID(print, ID_FILE_PRINT);
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { emit sheetCommand(ID_FILE_PRINT); });
    buttons->addWidget(print);
    auto* preview = new QPushButton(tr("Print pre&view"), this);
    SetDlgCtrlID(preview, ID_FILE_PRINT_PREVIEW);
    preview->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, [this] { emit sheetCommand(ID_FILE_PRINT_PREVIEW); });
    buttons->addWidget(preview);
    buttons->addStretch(1);
    // The empty stretching column pushes the print buttons to the right edge.
    grid->setColumnStretch(3, 1);
    grid->addLayout(buttons, 0, 4, 3, 1);

    auto* hint = new QLabel(tr("The user defined page margins dimensions can be applied by editing of fields above."), this);
    hint->setWordWrap(true);
    SetDlgCtrlID(hint, IDC_PAGE_HINT);
    grid->setRowMinimumHeight(3, lineHeight);
    grid->addWidget(hint, 4, 0, 1, 5);
    grid->setRowStretch(5, 1);

    UpdateData(false);
    CExPropertyPage::OnInitDialog();  // the help ids of the controls
    for (const LengthControl& c : kLengths) {
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(this, c.spin));
        // Loading the edits left the spins alone, so they are set from the loaded texts here.
        spin->SetPos(SpinPosFromText(static_cast<QLineEdit*>(GetDlgItem(this, c.edit))->text().toStdString()));
    }
    // The boxes are connected to clicked, which setChecked does not emit, so this does not run the
    // centring handlers.
    horz->setChecked(m_wndPreview->GetAlignment() & 1);
    vert->setChecked(m_wndPreview->GetAlignment() & 4);
    // From now on typed text moves the spins.
    m_bUpdating = false;
    return true;
}

void CPrintMarginsPage::DoDataExchange(CDataExchange* pDX)
{
    struct
    {
        unsigned id;
        double* value;
    } const fields[] = {{IDC_PM_TOP, &m_dTop},       {IDC_PM_RIGHT, &m_dRight},   {IDC_PM_HEADER, &m_dHeader},
                        {IDC_PM_FOOTER, &m_dFooter}, {IDC_PM_BOTTOM, &m_dBottom}, {IDC_PM_LEFT, &m_dLeft}};
    // The range applies to each length by itself; whether the margins fit together is tested
    // below.
    for (const auto& f : fields) {
        DDX_Text(pDX, f.id, *f.value);
        DDV_MinMaxDouble(pDX, *f.value, 0, 300);
    }
    // The margins must leave room for the diagram on the paper the jobs print on.
    if (pDX->m_bSaveAndValidate && !pDX->Failed()) {
        const QPrinter& printer = QN_SetupPrinter();
        const std::string refusal = QN_MarginsRoomMessage(printer, m_dTop, m_dLeft, m_dBottom, m_dRight);
        if (!refusal.empty()) {
            // Asks again with top and bottom at 0: a refusal that remains must come from the
            // width, and the left edit is chosen. Otherwise the height is at fault and the top
            // edit is chosen.
            const bool bWidth = !QN_MarginsRoomMessage(printer, 0, m_dLeft, 0, m_dRight).empty();
            pDX->PrepareCtrl(bWidth ? IDC_PM_LEFT : IDC_PM_TOP);
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION, IDS_PRINT_NO_ROOM);
            // Makes UpdateData return false, and OnKillActive with it.
            pDX->Fail();
        }
    }
}

bool CPrintMarginsPage::UpdateData(bool bSaveAndValidate)
{
    if (!m_wndPreview)
        return true;
    // Restores the earlier value instead of false, so a call made while updates are already held
    // back does not release them.
    const bool updating = m_bUpdating;
    m_bUpdating = true;  // loading the edits must not move the spins
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    m_bUpdating = updating;
    return !dx.Failed();
}

bool CPrintMarginsPage::OnKillActive() { return UpdateData(true); }

int CPrintMarginsPage::GetAlignment() const { return m_wndPreview ? m_wndPreview->GetAlignment() : m_nAlignment; }

void CPrintMarginsPage::SetAlignment(int nFlags)
{
    // Keeps the four flag bits only, and keeps them here too so that they are there when the
    // preview is made.
    m_nAlignment = nFlags & 0xF;
    if (m_wndPreview)
        m_wndPreview->SetAlignment(m_nAlignment);
}

// An unreadable text moves the spin to 0 but leaves the edit as typed.
void CPrintMarginsPage::SyncSpinFromEdit(unsigned nEditID)
{
    const LengthControl* c = ByEdit(nEditID);
    if (!c)
        return;
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(this, c->edit));
    static_cast<CSpinButtonCtrl*>(GetDlgItem(this, c->spin))->SetPos(SpinPosFromText(edit->text().toStdString()));
}

void CPrintMarginsPage::OnSpinDelta(unsigned nSpinID, int nPos)
{
    for (const LengthControl& c : kLengths) {
        if (c.spin != nSpinID)
            continue;
        // 1205 becomes "12.05"; the two padded digits keep it from reading 12.5.
        char text[32];
        // Integer arithmetic keeps the point whatever the C library's locale.
        std::snprintf(text, sizeof text, "%d.%02d", nPos / 100, nPos % 100);
        // Otherwise the new text would set the position of the spin that is just reporting it.
        m_bUpdating = true;
        static_cast<QLineEdit*>(GetDlgItem(this, c.edit))->setText(QString::fromLatin1(text));
        m_bUpdating = false;
    }
}

void CPrintMarginsPage::OnCenterHorz()
{
    auto* box = static_cast<QCheckBox*>(GetDlgItem(this, IDC_PM_CENTER_HORZ));
    // 0xC keeps the vertical flags and clears both horizontal ones, so centring replaces right
    // alignment. Flags 10 (right and bottom) become 8 | 1 = 9; clearing the box again gives 8,
    // which is left and bottom.
    SetAlignment((GetAlignment() & 0xC) | (box->isChecked() ? 1 : 0));
}

void CPrintMarginsPage::OnCenterVert()
{
    auto* box = static_cast<QCheckBox*>(GetDlgItem(this, IDC_PM_CENTER_VERT));
    // The mirror case: 0x3 keeps the horizontal flags. Flags 10 become 2 | 4 = 6, and clearing the
    // box gives 2, so the bottom flag does not return.
    SetAlignment((GetAlignment() & 0x3) | (box->isChecked() ? 4 : 0));
}

bool CPrintMarginsPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (m_wndPreview && (pEvent->type() == QEvent::FocusIn || pEvent->type() == QEvent::FocusOut)) {
        // Going from one edit to the next clears the highlight on focus out and sets the new one
        // on focus in.
        if (const LengthControl* c = ByEdit(GetDlgCtrlID(static_cast<QWidget*>(pWatched))))
            m_wndPreview->SetHighlight(pEvent->type() == QEvent::FocusIn ? c->highlight : 0);
    }
    // The event is only watched here; the base class decides whether it goes on to the edit.
    return CExPropertyPage::eventFilter(pWatched, pEvent);
}
