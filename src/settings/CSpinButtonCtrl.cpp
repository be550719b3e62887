/*
 * Turns arrow clicks and the buddy's Up and Down keys into calls of Step, which alone writes the
 * buddy's text and emits deltaPos. SetRange and SetPos do neither. The buddy is not owned, and in
 * "set buddy int" mode its text, if it parses, overrides the stored position.
 */
#include "settings/CSpinButtonCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/CDataExchange.h"

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* pParent) : QWidget(pParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pUp = new QToolButton(this);
    m_pDown = new QToolButton(this);
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_pUp, m_pDown}) {
        b->setAutoRepeat(true);
        // Keeps the focus, and with it the Up and Down keys, in the buddy while an arrow is
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* pBuddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    SetPos(m_nPos);
}

void CSpinButtonCtrl::SetPos(int nPos)
{
    // The range may be given in reverse, but std::clamp needs ordered bounds.
    m_nPos = std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CSpinButtonCtrl::Step(int nDelta)
{
    if (m_bSetBuddyInt && m_pBuddy) {
        // With a range of 2 to 50, a typed 70 is first cut to 50: a step down gives 49, a step up
        // 50, or 2 when wrapping.
        int fromText;
        if (QN_ParseInt(m_pBuddy->text().toStdString(), fromText))
            SetPos(fromText);
    }
    int lo = std::min(m_nLower, m_nUpper), hi = std::max(m_nLower, m_nUpper);
    // In a reversed range such as 100 to 0, up moves towards 0.
    int dir = m_nLower <= m_nUpper ? nDelta : -nDelta;
    long next = static_cast<long>(m_nPos) + dir;
    if (next > hi)
        next = m_bWrap ? lo : hi;
    else if (next < lo)
        next = m_bWrap ? hi : lo;
    m_nPos = static_cast<int>(next);
    if (m_bSetBuddyInt && m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
    emit deltaPos(m_nPos);
}

bool CSpinButtonCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBuddy && pEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(pEvent);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
