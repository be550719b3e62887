// CStatusBar: a status bar of panes given by indicator ids. Pane 0 (id 0) is the message
// pane, which stretches; each other pane is as wide as the string-table text of its id (the
// text that sizes it) and shows what the program sets.
#pragma once

#include <QStatusBar>
#include <vector>

class QLabel;

class CStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit CStatusBar(QWidget* pParent = nullptr);

    bool SetIndicators(const unsigned* pIDs, int nCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(unsigned nID) const;
    unsigned GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's coordinates.
    QRect GetItemRect(int nIndex) const;
    void SetPaneText(int nIndex, const QString& text);
    QString GetPaneText(int nIndex) const;

private:
    std::vector<unsigned> m_ids;
    std::vector<QLabel*> m_panes;
};
