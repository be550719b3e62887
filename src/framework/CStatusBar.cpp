/*
 * Builds a row of label panes from a list of ids and gives access to them by index. SetIndicators
 * fills two parallel vectors, ids and labels, so an index found by CommandToIndex also fits the
 * rectangle and text methods. Before it has run the count is 0, and those methods return empty
 * results or do nothing.
 */
#include "framework/CStatusBar.h"

#include <QFontMetrics>
#include <QLabel>

#include "framework/Cp1252.h"
#include "resources/QN_Strings.h"

CStatusBar::CStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(true);
}

bool CStatusBar::SetIndicators(const unsigned* pIDs, int nCount)
{
    // The panes are set up once: a second call returns false and leaves them as they are.
    if (!pIDs || nCount <= 0 || !m_panes.empty())
        return false;
    for (int i = 0; i < nCount; ++i) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        m_ids.push_back(pIDs[i]);
        m_panes.push_back(pane);
        if (pIDs[i] == 0) {
            // An explicit minimum replaces the label's own size hint, so a long message cannot
            // force the window wider.
            pane->setMinimumWidth(1);
            addWidget(pane, 1);
        } else {
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            pane->setAlignment(Qt::AlignCenter);
            QString sizing = QN_FromCp1252(QN_LoadString(pIDs[i]));
            // The width is fixed here; text set later does not change it.
            pane->setFixedWidth(QFontMetrics(pane->font()).horizontalAdvance(sizing) + 8);
            addPermanentWidget(pane);
        }
    }
    return true;
}

int CStatusBar::CommandToIndex(unsigned nID) const
{
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == nID)
            return static_cast<int>(i);
    return -1;
}

unsigned CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_ids[static_cast<size_t>(nIndex)] : 0;
}

QRect CStatusBar::GetItemRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return QRect();
    return m_panes[static_cast<size_t>(nIndex)]->geometry();
}

void CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[static_cast<size_t>(nIndex)]->setText(text);
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)]->text() : QString();
}
