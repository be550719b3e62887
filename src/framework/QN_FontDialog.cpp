/*
 * Builds the font chooser, keeps its style list and sample in step with the chosen face, and
 * carries a LOGFONT into the dialog and back. OnInitDialog resolves the LOGFONT to a face and
 * style, selects them and records them as the start font; accept builds the chosen font the same
 * way and hands both to QN_TakeChosenFont, which compares them. The free functions at the end do
 * the matching and need no dialog. The setters call EnsureInitialized before they touch a widget,
 * while the getters return empty values as long as the widgets are not made.
 */
#include "framework/QN_FontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/CQtTextMetrics.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

namespace {

// A face in one of its styles (without a style: the face's normal font).
QFont StyledFont(const QString& family, const QString& style)
{
    // QFontDatabase::font returns the application's default font when it cannot make the pair, so
    // the family and style asked for are set again below. The size of 10 has no effect on the
    // result: QN_TakeChosenFont does not read it.
    QFont font = style.isEmpty() ? QFont(family) : QFontDatabase::font(family, style, 10);
    font.setFamily(family);
    font.setStyleName(style);
    return font;
}

}  // namespace

// The LOGFONT is kept by pointer, read in OnInitDialog and written by accept, so it must not be
// null and must outlive the dialog.
QN_FontDialog::QN_FontDialog(LOGFONT* pInitial, unsigned nFlags, void*, QWidget* pParent)
    : CDialog(0, pParent), m_pLogFont(pInitial), m_nFlags(nFlags)
{
    setWindowTitle(tr("Font"));
}

bool QN_FontDialog::OnInitDialog()
{
    auto* grid = new QGridLayout(this);
    auto* faceLabel = new QLabel(tr("&Font:"), this);
    auto* styleLabel = new QLabel(tr("Font st&yle:"), this);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);

    m_pFaces = new QFontComboBox(this);
    SetDlgCtrlID(m_pFaces, IDC_FONTDLG_NAME_LIST);
    if (m_nFlags & CF_SCALABLEONLY)
        m_pFaces->setFontFilters(QFontComboBox::ScalableFonts);
    grid->addWidget(m_pFaces, 1, 0);

    m_pStyles = new QListWidget(this);
    SetDlgCtrlID(m_pStyles, IDC_FONTDLG_STYLE_LIST);
    grid->addWidget(m_pStyles, 1, 1, 2, 1);
    faceLabel->setBuddy(m_pFaces);
    styleLabel->setBuddy(m_pStyles);

    // Effects: strike-out and underline (the colour list of the platform's dialog is not offered).
    auto* effects = new QGroupBox(tr("Effects"), this);
    SetDlgCtrlID(effects, IDC_FONTDLG_EFFECTS_GROUP);
    auto* effectsLayout = new QVBoxLayout(effects);
    m_pStrikeOut = new QCheckBox(tr("Stri&keout"), effects);
    m_pUnderline = new QCheckBox(tr("&Underline"), effects);
    effectsLayout->addWidget(m_pStrikeOut);
    effectsLayout->addWidget(m_pUnderline);
    // Without CF_EFFECTS the boxes are only hidden, not left out: UpdateSample and accept still
    // read them, and the LOGFONT's own two effects pass through them.
    effects->setVisible((m_nFlags & CF_EFFECTS) != 0);

    auto* sample = new QGroupBox(tr("Sample"), this);
    SetDlgCtrlID(sample, IDC_FONTDLG_SAMPLE_GROUP);
    auto* sampleLayout = new QVBoxLayout(sample);
    m_pSample = new QLabel(QStringLiteral("AaBbYyZz"), sample);
    m_pSample->setAlignment(Qt::AlignCenter);
    m_pSample->setMinimumHeight(48);
    sampleLayout->addWidget(m_pSample);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sample, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QN_FontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QN_FontDialog::reject);
    grid->addWidget(buttons, 4, 0, 1, 2);

    // Start at the given font: its face as the system shows it, in the style nearest its own.
    const QFont start = QN_ChooserStartFont(*m_pLogFont);
    // The signals are connected further down, so this call does not fill the style list;
    // FillStyles has to follow by hand.
    m_pFaces->setCurrentFont(start);
    FillStyles();
    if (!SelectStyle(start.styleName()) && m_pStyles->count() > 0)
        m_pStyles->setCurrentRow(0);
    // Read back from the widgets rather than taken from start, so that it is built just as accept
    // builds the chosen font. An untouched dialog then compares equal even where the first row had
    // to stand in for the style.
    m_fontStart = StyledFont(GetFaceName(), GetStyleName());
    m_pStrikeOut->setChecked(m_pLogFont->lfStrikeOut != 0);
    m_pUnderline->setChecked(m_pLogFont->lfUnderline != 0);

    connect(m_pFaces, &QFontComboBox::currentFontChanged, this, [this] {
        // The style name must be read before FillStyles empties the list. A face that also has a
        // "Bold" stays on it; otherwise the first row is taken.
        QString previous = GetStyleName();
        FillStyles();
        if (!SelectStyle(previous) && m_pStyles->count() > 0)
            m_pStyles->setCurrentRow(0);
        UpdateSample();
    });
    connect(m_pStyles, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
    connect(m_pStrikeOut, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(m_pUnderline, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    UpdateSample();
    return true;
}

void QN_FontDialog::FillStyles()
{
    // Clearing also drops the current row, so callers select a style afterwards; until then
    // GetStyleName is empty.
    m_pStyles->clear();
    m_pStyles->addItems(QN_FontStyles(m_pFaces->currentFont().family()));
}

void QN_FontDialog::UpdateSample()
{
    QFont font = QFontDatabase::font(GetFaceName(), GetStyleName(), 14);
    font.setStrikeOut(m_pStrikeOut->isChecked());
    font.setUnderline(m_pUnderline->isChecked());
    m_pSample->setFont(font);
}

void QN_FontDialog::SelectFace(const QString& family)
{
    EnsureInitialized();
    // Once the dialog is set up, a change of face here runs the currentFontChanged handler, which
    // refills the styles and the sample.
    m_pFaces->setCurrentFont(QFont(family));
}

bool QN_FontDialog::SelectStyle(const QString& style)
{
    EnsureInitialized();
    // MatchFixedString compares the whole text without regard to case: "bold" finds "Bold" but not
    // "Bold Italic". Without a match the current row stays.
    QList<QListWidgetItem*> found = m_pStyles->findItems(style, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    m_pStyles->setCurrentItem(found.front());
    return true;
}

QString QN_FontDialog::GetFaceName() const { return m_pFaces ? m_pFaces->currentFont().family() : QString(); }

QString QN_FontDialog::GetStyleName() const
{
    return m_pStyles && m_pStyles->currentItem() ? m_pStyles->currentItem()->text() : QString();
}

QStringList QN_FontDialog::GetStyles() const
{
    QStringList styles;
    if (m_pStyles)
        for (int i = 0; i < m_pStyles->count(); ++i)
            styles << m_pStyles->item(i)->text();
    return styles;
}

void QN_FontDialog::SetUnderline(bool bOn)
{
    EnsureInitialized();
    m_pUnderline->setChecked(bOn);
}

void QN_FontDialog::SetStrikeOut(bool bOn)
{
    EnsureInitialized();
    m_pStrikeOut->setChecked(bOn);
}

void QN_FontDialog::accept()
{
    QFont chosen = StyledFont(GetFaceName(), GetStyleName());
    chosen.setUnderline(m_pUnderline->isChecked());
    chosen.setStrikeOut(m_pStrikeOut->isChecked());
    // The LOGFONT is filled before the base class closes the dialog, so the caller finds the
    // result there when the dialog returns.
    QN_TakeChosenFont(chosen, m_fontStart, *m_pLogFont);
    CDialog::accept();
}

namespace {

// What a style is sorted and matched by; slanted covers italic and oblique alike.
struct StyleKey
{
    int weight;
    bool slanted;
    QString name;
};

StyleKey KeyOf(const QString& family, const QString& style)
{
    const QFont font = StyledFont(family, style);
    return {font.weight(), font.style() != QFont::StyleNormal, style};
}

}  // namespace

QStringList QN_FontStyles(const QString& family)
{
    std::vector<StyleKey> keys;
    for (const QString& style : QFontDatabase::styles(family))
        keys.push_back(KeyOf(family, style));
    // Regular 400, Italic 400, Bold 700 and Bold Italic 700 come out in just that order. The last
    // comparison, by name, settles styles that are equal in all else, so the order does not depend
    // on how the database lists them.
    std::sort(keys.begin(), keys.end(), [](const StyleKey& a, const StyleKey& b) {
        if (a.weight != b.weight)
            return a.weight < b.weight;
        if (a.slanted != b.slanted)
            return !a.slanted;
        if (a.name.size() != b.name.size())
            return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    QStringList styles;
    for (const StyleKey& k : keys)
        styles << k.name;
    return styles;
}

QString QN_MatchFontStyle(const QString& family, int nWeight, bool bItalic)
{
    const int wanted = nWeight > 0 ? nWeight : 400;
    QString best;
    int bestScore = 0;
    // The list is in the usual order, so among equals the plainest name comes first.
    for (const QString& style : QN_FontStyles(family)) {
        const StyleKey k = KeyOf(family, style);
        // Doubling the weight distance leaves the slant, worth 1, to break ties only. For 700
        // italic in a face with just Bold and Italic, Bold scores 0 + 1 = 1 and Italic 300 * 2 + 0
        // = 600, so Bold wins.
        const int score = std::abs(k.weight - wanted) * 2 + (k.slanted != bItalic ? 1 : 0);
        // An empty best means that no style was scored yet; the strict comparison keeps the
        // earlier of two equal scores.
        if (best.isEmpty() || score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

QFont QN_ChooserStartFont(const LOGFONT& lf)
{
    // QFontInfo names the face really used, which may be a substitute; the styles must be looked
    // up in that one, since the LOGFONT's face may not be installed.
    const QString family = QFontInfo(QN_FontFromLogFont(lf)).family();
    const QString style = QN_MatchFontStyle(family, lf.lfWeight, lf.lfItalic != 0);
    QFont font = StyledFont(family, style);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

void QN_TakeChosenFont(const QFont& chosen, const QFont& start, LOGFONT& lf)
{
    const bool sameFace = chosen.family() == start.family();
    // A new face counts as a new style too, so its weight and slant are written. If weight 600 was
    // shown as Bold 700, an untouched OK keeps 600, while picking Regular stores 400.
    const bool sameStyle = sameFace && chosen.weight() == start.weight() && chosen.style() == start.style();
    if (!sameFace)
        SetLogFontFaceName(lf, QN_ToCp1252(chosen.family()));
    if (!sameStyle) {
        lf.lfWeight = static_cast<int32_t>(chosen.weight());
        lf.lfItalic = chosen.style() != QFont::StyleNormal ? 1 : 0;
    }
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
}
