/*
 * Lets the user recolour the diagram's twelve colour items through a chain of selections: the
 * category fills the item list, the item marks its swatch, and a picked swatch writes into
 * m_aColors. The lists are sorted, so their rows say nothing about table positions; entries are
 * traced back by their text. The sample reads m_aColors through a pointer and needs only a repaint
 * after a change. Swatches selected by the code are set without notice, so that only a user's pick
 * changes a colour.
 */
#include "app/CColorsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CColorPalette.h"
#include "app/CColorSample.h"
#include "app/CQuarnelApp.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_OkCancelButtons.h"
#include "model/QN_FieldCodes.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// One row of the category table: what the item list offers and how palette and sample start when
// the category is chosen.
struct Category
{
    unsigned name;
    // The numbers behind this list live as long as the table only because the struct is
    // initialised as an aggregate; a constructor filling the member would leave it dangling.
    std::initializer_list<int> items;  // colour indices
    int selected;                      // the item chosen with the category
    int mode;                          // of the sample
};

// The rows stand in the order of m_strCategories. Together they name each index from 0 to 11 once,
// and the selected index has to be among the row's own items, since it is looked up in the list
// filled from them.
const Category kCategories[] = {
    {IDS_COLOR_CAT_DIAGRAM, {8, 9}, 9, 1},
    {IDS_COLOR_CAT_STRATUM, {0, 1, 2, 3, 6, 7, 10, 11}, 2, 2},
    {IDS_COLOR_CAT_RELATION, {4, 5}, 4, 3},
};

// The position in this table is the colour index: entry 9, the background, names m_aColors[9].
// Reordering it would attach the names to other colours.
const unsigned kItemNames[12] = {IDS_COLOR_STRATUM_RECT, IDS_COLOR_SEL_STRATUM_RECT, IDS_COLOR_LABEL_TEXT,
                                 IDS_COLOR_SEL_LABEL_TEXT, IDS_COLOR_RELATION,     IDS_COLOR_SEL_RELATION,
                                 IDS_COLOR_CON_LABEL,      IDS_COLOR_SEL_CON_LABEL, IDS_COLOR_GRID,
                                 IDS_COLOR_BACKGROUND,     IDS_COLOR_STRATUM_BACK, IDS_COLOR_SEL_STRATUM_BACK};

// Sorted without regard to case, as a sorted list box orders its entries.
void FillSorted(QListWidget* list, std::vector<std::string> texts)
{
    // Compares upper-cased bytes as unsigned values, so that accented letters of code page 1252
    // come after the ASCII ones instead of before them as negative chars. If one text begins the
    // other, the shorter comes first; texts equal but for case keep their given order.
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            const auto ca = static_cast<unsigned char>(QN_UpperCase1252(a[i]));
            const auto cb = static_cast<unsigned char>(QN_UpperCase1252(b[i]));
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    });
    for (const std::string& t : texts)
        list->addItem(QN_FromCp1252(t));
}

// Qt keeps an item current after it has been deselected, so both states are tested; without a
// selected item the text is empty.
std::string Selected(QListWidget* list)
{
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? QN_ToCp1252(item->text()) : std::string();
}

void SelectText(QListWidget* list, const std::string& text)
{
    const auto found = list->findItems(QN_FromCp1252(text), Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.front());
}

}  // namespace

CColorsDialog::CColorsDialog(QWidget* pParent) : CExDialog(IDD_COLORS, pParent) { setWindowTitle(tr("Colors")); }

// Searches all twelve names, not just those of the chosen category, so the texts must differ
// across categories: of two equal names the lower index would always be found. An empty text is
// refused even if a name is empty too.
int CColorsDialog::ItemColorIndex(const std::string& item) const
{
    for (int i = 0; i < 12; ++i)
        if (!item.empty() && m_strItems[i] == item)
            return i;
    return -1;
}

// The colours must be in m_aColors before this runs, because the first category's swatch is chosen
// from them here.
bool CColorsDialog::OnInitDialog()
{
    auto* grid = new QGridLayout(this);
    auto* catLabel = new QLabel(tr("&Category:"), this);
    m_pCategories = new QListWidget(this);
    SetDlgCtrlID(m_pCategories, IDC_COLORS_CATEGORY);
    catLabel->setBuddy(m_pCategories);
    auto* itemLabel = new QLabel(tr("&Items:"), this);
    m_pItems = new QListWidget(this);
    SetDlgCtrlID(m_pItems, IDC_COLORS_ITEMS);
    itemLabel->setBuddy(m_pItems);
    auto* setDefault = new QPushButton(tr("&Set default"), this);
    SetDlgCtrlID(setDefault, IDC_COLORS_SET_DEFAULT);
    // Keeps Enter from pressing this button just because it has the focus.
    setDefault->setAutoDefault(false);
    SetWindowContextHelpId(setDefault, HID_COLORS_SET_DEFAULT);
    auto* paletteLabel = new QLabel(tr("Colors:"), this);
    m_wndPalette = new CColorPalette(this);
    SetDlgCtrlID(m_wndPalette, IDC_COLORS_PALETTE);
    // Swatches of 16 pixels, with room for the selection frame round the outer ones.
    m_wndPalette->setFixedSize(7 * 16 + 2 * CColorPalette::kFrameMargin, 7 * 16 + 2 * CColorPalette::kFrameMargin);
    auto* group = new QGroupBox(tr("Sample"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_wndSample = new CColorSample(group);
    SetDlgCtrlID(m_wndSample, IDC_COLORS_SAMPLE);
    m_wndSample->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // its size hint fits the diagram font
    m_wndSample->m_pColors = &m_aColors;
    groupLayout->addWidget(m_wndSample);
    QDialogButtonBox* buttons = QN_OkCancelButtons(this);
    // The labels have no help ids.
    for (QLabel* l : {catLabel, itemLabel, paletteLabel})
        SetWindowContextHelpId(l, 0);
    SetWindowContextHelpId(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetWindowContextHelpId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);

    grid->addWidget(catLabel, 0, 0);
    grid->addWidget(m_pCategories, 1, 0);
    grid->addWidget(itemLabel, 2, 0);
    grid->addWidget(m_pItems, 3, 0, 2, 1);
    grid->addWidget(paletteLabel, 0, 1);
    grid->addWidget(m_wndPalette, 1, 1);
    grid->addWidget(setDefault, 2, 1);
    grid->addWidget(group, 3, 1);
    grid->addWidget(buttons, 4, 1);

    connect(setDefault, &QPushButton::clicked, this, &CColorsDialog::OnSetDefault);
    connect(m_wndPalette, &CColorPalette::colorPicked, this, &CColorsDialog::OnColorPicked);

    CExDialog::OnInitDialog();

    for (int i = 0; i < 3; ++i)
        m_strCategories[i] = QN_LoadString(kCategories[i].name);
    for (int i = 0; i < 12; ++i)
        m_strItems[i] = QN_LoadString(kItemNames[i]);
    FillSorted(m_pCategories, {m_strCategories[0], m_strCategories[1], m_strCategories[2]});
    // Row 0 is the first category in sorted order, not necessarily the first of kCategories. The
    // signals are connected only further down, so the handler is called by hand, once.
    m_pCategories->setCurrentRow(0);
    OnSelchangeCategory();
    connect(m_pCategories, &QListWidget::itemSelectionChanged, this, &CColorsDialog::OnSelchangeCategory);
    connect(m_pItems, &QListWidget::itemSelectionChanged, this, &CColorsDialog::OnSelchangeItem);
    return true;
}

void CColorsDialog::OnSelchangeCategory()
{
    // The category list always keeps one entry selected: a click on its blank part, or one that
    // deselects the entry, chooses the category it had again.
    if (m_pCategories->selectedItems().isEmpty() && m_pCategories->count() > 0) {
        // Without the blocker, selecting the row would call this handler again. Items, swatch and
        // sample still belong to that category and are left alone.
        const QSignalBlocker block(m_pCategories);
        m_pCategories->setCurrentRow(std::clamp(m_nCategoryRow, 0, m_pCategories->count() - 1));
        return;
    }
    m_nCategoryRow = m_pCategories->currentRow();
    {
        const QSignalBlocker block(m_pItems);
        m_pItems->clear();
    }
    const std::string category = Selected(m_pCategories);
    if (category.empty())
        return;
    // A category's row in the sorted list need not be its table index, hence the search by text.
    for (int i = 0; i < 3; ++i) {
        if (m_strCategories[i] != category)
            continue;
        const Category& c = kCategories[i];
        std::vector<std::string> items;
        for (int index : c.items)
            items.push_back(m_strItems[index]);
        {
            // Filling and selecting stay silent, so OnSelchangeItem does not run on a half-filled
            // list; the swatch is set once, below.
            const QSignalBlocker block(m_pItems);
            FillSorted(m_pItems, items);
            SelectText(m_pItems, m_strItems[c.selected]);
        }
        // A colour that is not in the palette gives -1: no swatch is marked and the colour itself
        // stays as it is.
        m_wndPalette->SelectColor(m_wndPalette->ColorToIndex(m_aColors[static_cast<size_t>(c.selected)]), false);
        m_wndSample->SetMode(c.mode);
        return;
    }
    m_wndPalette->SelectColor(-1, false);
    m_wndSample->SetMode(0);
}

// Only moves the swatch mark to the item's colour. With nothing selected the mark stays where it
// was.
void CColorsDialog::OnSelchangeItem()
{
    const std::string item = Selected(m_pItems);
    if (item.empty())
        return;
    const int index = ItemColorIndex(item);
    m_wndPalette->SelectColor(index < 0 ? -1 : m_wndPalette->ColorToIndex(m_aColors[static_cast<size_t>(index)]), false);
}

void CColorsDialog::OnColorPicked(int, COLORREF color)
{
    // The target is the selected item; without one the pick changes no colour. The swatch's index
    // is not needed, as the colour comes with it.
    const int index = ItemColorIndex(Selected(m_pItems));
    if (index < 0)
        return;
    m_aColors[static_cast<size_t>(index)] = color;
    m_wndSample->update();
}

// Replaces all twelve colours, not just those of the shown category. Each is read from the
// settings with the built-in colour as its fallback; without an application object the built-in
// ones are used. Nothing is written to the settings.
void CColorsDialog::OnSetDefault()
{
    CQuarnelApp* app = QN_GetApp();
    const std::string section = QN_LoadString(IDS_SECTION_COLORS);
    for (int i = 0; i < 12; ++i) {
        const COLORREF def = CQuarnelApp::DefaultColor(i);
        m_aColors[static_cast<size_t>(i)] = app ? app->GetProfileColor(section, CQuarnelApp::ColorValueName(i), def) : def;
    }
    // The selected item may have a new colour now, so its swatch is marked again.
    OnSelchangeItem();
    m_wndSample->update();
}

bool QN_RunColorsDialog(QWidget* pParent, std::array<COLORREF, 12>& colors)
{
    CColorsDialog dlg(pParent);
    // Copied in before the dialog runs and copied back only after OK, so Cancel leaves the
    // caller's colours as they were.
    dlg.m_aColors = colors;
    if (dlg.DoModal() != IDOK)
        return false;
    colors = dlg.m_aColors;
    return true;
}
