/*
 * Runs the header and footer page: it builds the controls, keeps two previews in step with them
 * and moves the texts to and from the members. The previews are the store for alignment and font,
 * while the texts travel through UpdateData and DoDataExchange. Every edit of a text expands its
 * field codes with sample values and hands the result to the band's preview as its window title.
 * Menu commands take the same path, because they change the edit and its change signal does the
 * rest. The controls exist only once OnInitDialog has run, so UpdateData does nothing before that.
 */
#include "printing/qt/CPrintHeaderFooterPage.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "framework/QN_FontDialog.h"
#include "framework/CQtTextMetrics.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/QN_FieldCodes.h"
#include "model/CPrintPageInfo.h"
#include "printing/qt/CFlatButton.h"
#include "printing/qt/CHeaderFooterPreview.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "settings/CBitmapButton.h"
#include "framework/CDataExchange.h"
#include "settings/QN_FieldCodeMenu.h"

namespace {

// One picker shared by all pages, constructed on first use. While it is empty, OnFont falls back
// to RunFontDialog.
CPrintHeaderFooterPage::FontPicker& Picker()
{
    static CPrintHeaderFooterPage::FontPicker picker;
    return picker;
}

// The platform's font dialog for screen fonts with effects; the size in pixels both ways. It
// opens on the band's face, style and size; a face or style left alone stays the band's own.
bool RunFontDialog(LOGFONT& lf, QWidget* pParent)
{
    QFont initial = QN_ChooserStartFont(lf);
    // The size goes in as a fraction: 13 pixels at 96 dpi are 9.75 points.
    initial.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / CHeaderFooterPreview::ScreenDpiY());
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, pParent);
    if (!ok)
        return false;
    QN_TakeChosenFont(font, initial, lf);
    // pointSizeF is -1 for a font whose size was set in pixels; the pixel size is converted then.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / CHeaderFooterPreview::ScreenDpiY();
    // Rounds to whole points before going back to pixels, so 9.75 becomes 10 and again 13 pixels
    // at 96 dpi. Accepting the dialog unchanged therefore keeps that size.
    lf.lfHeight = -QN_MulDiv(static_cast<int>(points + 0.5), CHeaderFooterPreview::ScreenDpiY(), 72);
    return true;
}

// Splits at line feeds and drops a carriage return before each, so "a\r\nb" gives "a" and "b".
// Blank lines are kept, which leaves each entry at its line's index; an empty text gives one empty
// entry, and a line feed at the end adds one.
std::vector<std::string> SplitLines(const std::string& list)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t eol = list.find('\n', start);
        std::string line = list.substr(start, eol == std::string::npos ? std::string::npos : eol - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        if (eol == std::string::npos)
            break;
        start = eol + 1;
    }
    return out;
}

// Falls back when the string resource comes back empty, so that the sample is still visible in the
// preview.
std::string StringOr(unsigned id, const char* fallback)
{
    std::string s = QN_LoadString(id);
    return s.empty() ? std::string(fallback) : s;
}

}  // namespace

// Affects every page at once; an empty picker brings the dialog back.
void CPrintHeaderFooterPage::SetFontPicker(FontPicker picker) { Picker() = std::move(picker); }

CPrintHeaderFooterPage::CPrintHeaderFooterPage()
    : CExPropertyPage(IDD_PAGE_HEADER_FOOTER, 0),
      m_wndHeaderPreview(new CHeaderFooterPreview(true, this)),
      m_wndFooterPreview(new CHeaderFooterPreview(false, this))
{
    SetCaption(tr("Header/Footer"));
    SetDlgCtrlID(m_wndHeaderPreview, IDC_HF_HEADER_PREVIEW);
    SetDlgCtrlID(m_wndFooterPreview, IDC_HF_FOOTER_PREVIEW);
    // The previews exist before there is a layout to place them. Without the explicit hide, Qt
    // would show them along with their parent; OnInitDialog shows them once it lays them out.
    m_wndHeaderPreview->hide();
    m_wndFooterPreview->hide();
}

int CPrintHeaderFooterPage::GetHeaderAlignment() const { return m_wndHeaderPreview->m_nAlignment; }
int CPrintHeaderFooterPage::GetFooterAlignment() const { return m_wndFooterPreview->m_nAlignment; }
// Stores the value without pressing a button or repainting. OnInitDialog reads it to choose the
// pressed button, so the setters belong before it.
void CPrintHeaderFooterPage::SetHeaderAlignment(int n) { m_wndHeaderPreview->m_nAlignment = n; }
void CPrintHeaderFooterPage::SetFooterAlignment(int n) { m_wndFooterPreview->m_nAlignment = n; }

bool CPrintHeaderFooterPage::OnInitDialog()
{
    // Down the left: the header's strip of the page picture, the header's caption with its
    // font and alignment buttons, its edit with the field-code button, the same for the footer,
    // and the footer's strip; the print buttons on the right, the hint below.
    auto* grid = new QGridLayout(this);
    auto* column = new QVBoxLayout;
    const int lineHeight = fontMetrics().height();
    for (CHeaderFooterPreview* strip : {m_wndHeaderPreview, m_wndFooterPreview})
        strip->setMinimumSize(lineHeight * 16, lineHeight * 2);
    m_wndHeaderPreview->show();
    m_wndFooterPreview->show();

    // The flat buttons are squares a line of text high (plus their frame).
    const int side = lineHeight + 8;
    // Makes one alignment button. The id is captured by value because the click handler outlives
    // this lambda's call.
    auto toggle = [this, side](unsigned id, int bitmap) {
        auto* b = new CFlatToggleButton(this);
        SetDlgCtrlID(b, id);
        b->m_nBitmapID = bitmap;
        b->setFixedSize(side, side);
        connect(b, &QPushButton::clicked, this, [this, id] { OnAlignment(id); });
        return b;
    };
    auto fontButton = [this, side](unsigned id, bool header) {
        auto* b = new CFlatButton(this);
        SetDlgCtrlID(b, id);
        b->setText(QStringLiteral("#A"));
        // At least square, but wider if the caption needs it in the button's font.
        b->setFixedSize(std::max(side, b->fontMetrics().horizontalAdvance(b->text()) + 8), side);
        connect(b, &QPushButton::clicked, this, [this, header] { OnFont(header); });
        return b;
    };
    auto codes = [this](unsigned id, bool header) {
        auto* b = new CBitmapButton(this);
        SetDlgCtrlID(b, id);
        // The name is passed with its length, so it needs no terminating zero.
        b->AutoLoad(QString::fromLatin1(QN_BITMAP_SPREV.data(), int(QN_BITMAP_SPREV.size())));
        connect(b, &QPushButton::clicked, this, [this, header] { OnCodes(header); });
        return b;
    };
    // One block: the caption row and the edit row.
    auto block = [&](const QString& caption, unsigned captionID, unsigned fontID, unsigned editID, unsigned codesID,
                     const unsigned (&alignIDs)[3], bool header) {
        auto* captionRow = new QHBoxLayout;
        captionRow->setSpacing(0);
        auto* label = new QLabel(caption, this);
        SetDlgCtrlID(label, captionID);
        captionRow->addWidget(label, 1, Qt::AlignBottom);
        CFlatButton* font = fontButton(fontID, header);
        captionRow->addWidget(font);
        CFlatToggleButton* align[3];
        const int bitmaps[3] = {IDB_ALIGN_LEFT, IDB_ALIGN_CENTER, IDB_ALIGN_RIGHT};
        for (int i = 0; i < 3; ++i) {
            align[i] = toggle(alignIDs[i], bitmaps[i]);
            captionRow->addWidget(align[i]);
        }
        auto* editRow = new QHBoxLayout;
        editRow->setSpacing(2);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, editID);
        // The mnemonic in the caption moves the focus to this edit.
        label->setBuddy(edit);
        editRow->addWidget(edit, 1);
        CBitmapButton* codesButton = codes(codesID, header);
        editRow->addWidget(codesButton);
        column->addLayout(captionRow);
        column->addLayout(editRow);
        (header ? m_btnHeaderFont : m_btnFooterFont) = font;
        (header ? m_btnHeaderLeft : m_btnFooterLeft) = align[0];
        (header ? m_btnHeaderCenter : m_btnFooterCenter) = align[1];
        (header ? m_btnHeaderRight : m_btnFooterRight) = align[2];
        (header ? m_btnHeaderCodes : m_btnFooterCodes) = codesButton;
        return edit;
    };
    column->addWidget(m_wndHeaderPreview);
    column->addSpacing(lineHeight / 2);
    QLineEdit* header = block(tr("&Header:"), IDC_HF_HEADER_CAPTION, IDC_HF_HEADER_FONT, IDC_HF_HEADER,
                              IDC_HF_HEADER_CODES, {IDC_HF_HEADER_LEFT, IDC_HF_HEADER_CENTER, IDC_HF_HEADER_RIGHT}, true);
    column->addSpacing(lineHeight / 2);
    QLineEdit* footer = block(tr("&Footer:"), IDC_HF_FOOTER_CAPTION, IDC_HF_FOOTER_FONT, IDC_HF_FOOTER,
                              IDC_HF_FOOTER_CODES, {IDC_HF_FOOTER_LEFT, IDC_HF_FOOTER_CENTER, IDC_HF_FOOTER_RIGHT}, false);
    column->addSpacing(lineHeight / 2);
    column->addWidget(m_wndFooterPreview);
    grid->addLayout(column, 0, 0);

    auto* buttons = new QVBoxLayout;
    auto* print = new QPushButton(tr("&Print..."), this);
    SetDlgCtrlID(print, ID_FILE_PRINT);
    // An auto-default button in a dialog can be pressed by Enter typed in an edit; this one must
    // not start a print that way.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { emit sheetCommand(ID_FILE_PRINT); });
    buttons->addWidget(print);
    auto* preview = new QPushButton(tr("Print pre&view"), this);
    SetDlgCtrlID(preview, ID_FILE_PRINT_PREVIEW);
    preview->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, [this] { emit sheetCommand(ID_FILE_PRINT_PREVIEW); });
    buttons->addWidget(preview);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 1);

    auto* hint = new QLabel(tr("The user defined header and footer can be applied by editing of fields above. Click the "
                               "buttons to the right to display a list of options you can include in."),
                            this);
    SetDlgCtrlID(hint, IDC_PAGE_HINT);
    hint->setWordWrap(true);
    grid->setRowMinimumHeight(1, lineHeight / 2);
    grid->addWidget(hint, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    // Loads the edits before their change signals are connected: the handlers need the field codes
    // and sample values, which are filled in further down. That is why both handlers are called by
    // hand afterwards.
    UpdateData(false);
    CExPropertyPage::OnInitDialog();

    m_aFieldCodes = SplitLines(QN_LoadString(IDS_PAGE_FIELD_CODES));
    // Sized to FieldCount first, so that the assignments by index below stay in range.
    m_aSampleValues.assign(CPrintPageInfo::FieldCount, std::string());
    m_aSampleValues[CPrintPageInfo::FieldTitle] =
        m_strDocumentTitle.empty() ? StringOr(IDS_SAMPLE_FILE_NAME, "<filename>") : m_strDocumentTitle;
    m_aSampleValues[CPrintPageInfo::FieldAppName] = QN_LoadString(IDS_APP_TITLE);
    m_aSampleValues[CPrintPageInfo::FieldPage] = StringOr(IDS_SAMPLE_PAGE_NUMBER, "1");
    m_aSampleValues[CPrintPageInfo::FieldPageCount] = StringOr(IDS_SAMPLE_PAGE_NUMBER, "1");
    // Read once, so that the sample date and time belong to the same moment.
    const QN_DateTime now = QN_Now();
    m_aSampleValues[CPrintPageInfo::FieldDate] = QN_FormatDate(now);
    m_aSampleValues[CPrintPageInfo::FieldTime] = QN_FormatTime(now);

    connect(header, &QLineEdit::textChanged, this, &CPrintHeaderFooterPage::OnHeaderChanged);
    connect(footer, &QLineEdit::textChanged, this, &CPrintHeaderFooterPage::OnFooterChanged);
    OnHeaderChanged();
    OnFooterChanged();
    // Bit 1 wins over bit 2, so a stored 3 presses the centre button, in line with how the preview
    // draws it.
    auto pressed = [](int a) { return (a & 1) ? 1 : (a & 2) ? 2 : 0; };
    PressAlignment(true, pressed(GetHeaderAlignment()));
    PressAlignment(false, pressed(GetFooterAlignment()));
    return true;
}

// Carries the two texts only; alignment and font are not exchanged, as they live in the previews.
void CPrintHeaderFooterPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_HF_FOOTER, m_strFooter);
    DDX_Text(pDX, IDC_HF_HEADER, m_strHeader);
}

bool CPrintHeaderFooterPage::UpdateData(bool bSaveAndValidate)
{
    // Before OnInitDialog there are no edits to read or fill, and the members keep their values. A
    // page that was never opened thus counts as valid.
    if (!m_btnHeaderFont)
        return true;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

// Saves the edits into the members on leaving; a failed exchange is reported as false.
bool CPrintHeaderFooterPage::OnKillActive() { return UpdateData(true); }

std::string CPrintHeaderFooterPage::ExpandFieldCodes(const std::string& text) const
{
    return QN_ExpandFieldCodes(text, m_aFieldCodes, m_aSampleValues);
}

void CPrintHeaderFooterPage::OnHeaderChanged()
{
    auto* e = static_cast<QLineEdit*>(GetDlgItem(this, IDC_HF_HEADER));
    // The expansion works on code page 1252 bytes, so the text is converted for it and back.
    // paintEvent reads the window title, hence the repaint request.
    m_wndHeaderPreview->setWindowTitle(QN_FromCp1252(ExpandFieldCodes(QN_ToCp1252(e->text()))));
    m_wndHeaderPreview->update();
}

void CPrintHeaderFooterPage::OnFooterChanged()
{
    auto* e = static_cast<QLineEdit*>(GetDlgItem(this, IDC_HF_FOOTER));
    m_wndFooterPreview->setWindowTitle(QN_FromCp1252(ExpandFieldCodes(QN_ToCp1252(e->text()))));
    m_wndFooterPreview->update();
}

// Presses the button with index nAlignment (0 left, 1 centre, 2 right) and releases the other two.
// m_bChecked is a plain field that repaints nothing itself, so each button that changes is updated
// here; the others are left alone to avoid needless painting.
void CPrintHeaderFooterPage::PressAlignment(bool bHeader, int nAlignment)
{
    CFlatToggleButton* buttons[3] = {bHeader ? m_btnHeaderLeft : m_btnFooterLeft,
                                     bHeader ? m_btnHeaderCenter : m_btnFooterCenter,
                                     bHeader ? m_btnHeaderRight : m_btnFooterRight};
    for (int i = 0; i < 3; ++i) {
        const bool on = i == nAlignment;
        if (buttons[i]->m_bChecked != on) {
            buttons[i]->m_bChecked = on;
            buttons[i]->update();
        }
    }
}

void CPrintHeaderFooterPage::OnAlignment(unsigned nID)
{
    const bool header = nID >= IDC_HF_HEADER_LEFT && nID <= IDC_HF_HEADER_RIGHT;
    // The offset from the band's first id is the alignment, so the three ids of a band must stay
    // consecutive in the order left, centre, right. An id outside the header's range is taken as a
    // footer button.
    const int n = static_cast<int>(nID - (header ? IDC_HF_HEADER_LEFT : IDC_HF_FOOTER_LEFT));
    auto* button = static_cast<CFlatToggleButton*>(GetDlgItem(this, nID));
    // Must be read before PressAlignment, which sets the flag of this very button.
    const bool wasPressed = button->m_bChecked;
    PressAlignment(header, n);
    // Clicking the pressed button leaves the stored value as it is: a stored 3 shows as centre and
    // stays 3 instead of turning into 1.
    if (wasPressed)
        return;
    CHeaderFooterPreview* preview = header ? m_wndHeaderPreview : m_wndFooterPreview;
    preview->m_nAlignment = n;
    preview->update();
}

void CPrintHeaderFooterPage::OnFont(bool bHeader)
{
    CHeaderFooterPreview* preview = bHeader ? m_wndHeaderPreview : m_wndFooterPreview;
    // A copy, so Cancel leaves the preview's font untouched.
    LOGFONT lf = preview->GetPixelFont();
    const bool ok = Picker() ? Picker()(lf, this) : RunFontDialog(lf, this);
    if (!ok)
        return;
    // Back to points for the preview, which keeps its font in pixels.
    LOGFONT points = lf;
    // Positive here, which is fine because SetLogFont takes either sign. 13 pixels at 96 dpi pass
    // as 10 points and are stored as 13 pixels again.
    points.lfHeight = QN_MulDiv(std::abs(lf.lfHeight), 72, CHeaderFooterPreview::ScreenDpiY());
    preview->SetLogFont(points);
}

void CPrintHeaderFooterPage::OnCodes(bool bHeader)
{
    CBitmapButton* button = bHeader ? m_btnHeaderCodes : m_btnFooterCodes;
    // The button looks pressed for as long as its menu is open.
    button->SetPushed(true);
    // Set before the menu opens and kept after it closes, since OnCommand looks here for the band.
    // Exactly one of the two is true from now on.
    m_bHeaderMenu = bHeader;
    m_bFooterMenu = !bHeader;
    QMenu* menu = QN_LoadPopupMenu(IDR_CONTEXT_MENU, 1, this);
    unsigned chosen = 0;
    // Opens at the button's top right corner. chosen stays 0 if there is no menu, and 0 means that
    // no command follows.
    if (menu)
        chosen = QN_TrackPopupMenu(*menu, button->mapToGlobal(QPoint(button->width(), 0)));
    button->SetPushed(false);
    if (QWidget* e = GetDlgItem(this, bHeader ? IDC_HF_HEADER : IDC_HF_FOOTER))
        e->setFocus();
    // The page is the menu's parent, so without this each click would leave another menu alive
    // until the page goes.
    delete menu;
    if (chosen)
        OnCommand(chosen);
}

bool CPrintHeaderFooterPage::OnCommand(unsigned nID)
{
    const char* code = nullptr;
    switch (nID) {
    case ID_PAGE_CODE_APP_NAME: code = "&A"; break;
    case ID_PAGE_CODE_FILE_NAME: code = "&F"; break;
    case ID_PAGE_CODE_PAGE: code = "&P"; break;
    case ID_PAGE_CODE_PAGES: code = "&N"; break;
    case ID_PAGE_CODE_TIME: code = "&T"; break;
    case ID_PAGE_CODE_DATE: code = "&D"; break;
    default: return false;
    }
    // Until a code button has been used both flags are false, the id is 0 and the command is
    // refused.
    unsigned editID = m_bFooterMenu ? IDC_HF_FOOTER : m_bHeaderMenu ? IDC_HF_HEADER : 0;
    auto* e = editID ? static_cast<QLineEdit*>(GetDlgItem(this, editID)) : nullptr;
    if (!e)
        return false;
    // Appends at the end, not at the cursor: "Page " becomes "Page &P". setText emits textChanged,
    // which refreshes the preview.
    e->setText(e->text() + QString::fromLatin1(code));
    return true;
}
