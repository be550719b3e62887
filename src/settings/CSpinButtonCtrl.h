// CSpinButtonCtrl: an up-down control beside an edit (its buddy). The arrows, and the Up and
// Down keys in the buddy, move the position by one within the range (or wrap around at its
// ends); with "set buddy int" the buddy's text is read as the start position and the new
// position is written back as a plain integer. Every step is reported through deltaPos.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class CSpinButtonCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* pParent = nullptr);

    void SetBuddy(QLineEdit* pBuddy);
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    void SetRange(int nLower, int nUpper);
    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    // Positions outside the range are raised or cut to it.
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void SetBuddyInt(bool bOn) { m_bSetBuddyInt = bOn; }
    void SetWrap(bool bOn) { m_bWrap = bOn; }

    // One step up (+1) or down (-1), as the arrows and keys do.
    void Step(int nDelta);

signals:
    // After a step: the new position.
    void deltaPos(int nPos);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    bool m_bSetBuddyInt = false;
    bool m_bWrap = false;
};
