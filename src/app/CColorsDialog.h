// CColorsDialog: View > Set Colors. The user picks a category (diagram, stratum, relation),
// one of its colour items and then one of the palette's sixteen colours; the sample shows the
// choice at once. "Set default" reloads the colours stored in the settings. The dialog edits
// its own copy, m_aColors, which the caller fills before and reads back after OK.
#pragma once
#include <array>
#include <string>

#include "framework/CExDialog.h"
#include "platform/GdiTypes.h"

class CColorPalette;
class CColorSample;
class QListWidget;

class CColorsDialog : public CExDialog
{
    Q_OBJECT
public:
    explicit CColorsDialog(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnSelchangeCategory();
    void OnSelchangeItem();
    void OnSetDefault();
    void OnColorPicked(int nIndex, COLORREF color);

    // The colour index of an item text, -1 for none.
    int ItemColorIndex(const std::string& item) const;

    CColorPalette* m_wndPalette = nullptr;
    CColorSample* m_wndSample = nullptr;
    std::array<COLORREF, 12> m_aColors{};
    std::string m_strCategories[3];
    std::string m_strItems[12];  // by colour index

    QListWidget* m_pCategories = nullptr;
    QListWidget* m_pItems = nullptr;

private:
    int m_nCategoryRow = 0;  // the category chosen last
};

// Runs the dialog on the colours; true (and the colours changed) after OK.
bool QN_RunColorsDialog(QWidget* pParent, std::array<COLORREF, 12>& colors);
