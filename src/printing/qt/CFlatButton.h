// CFlatButton: a push button that looks flat until the mouse is over it: then its frame is
// raised, and while it is pressed sunken. It shows a bitmap stretched over its face (4 pixels
// inside its edge) or its caption. A 60 ms timer notices the mouse leaving, also when it leaves
// too fast for a leave event. CFlatToggleButton adds a pressed state its owner sets, so that a
// group of them acts as a radio group.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QTimer>

class CFlatButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CFlatButton(QWidget* pParent = nullptr);

    // The program's bitmap with that resource id (the alignment pictures), none for others.
    static QImage LoadBitmap(int nBitmapID);

    bool IsHovering() const { return m_bHover; }
    // The hover state machine: the mouse moved over the button / a timer tick.
    void OnMouseMove();
    void OnTimer();

    int m_nBitmapID = 0;  // 0: the caption is drawn
    QColor m_clrText;
    QColor m_clrFace;
    QColor m_clrTopLeft;
    QColor m_clrBottomRight;

protected:
    // Whether the button is drawn pressed.
    virtual bool IsDrawnPressed() const { return isDown(); }
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void ReadSystemColors();
    bool m_bHover = false;
    QTimer m_timer;
};

class CFlatToggleButton : public CFlatButton
{
    Q_OBJECT
public:
    explicit CFlatToggleButton(QWidget* pParent = nullptr) : CFlatButton(pParent) {}
    bool m_bChecked = false;

protected:
    bool IsDrawnPressed() const override { return m_bChecked || CFlatButton::IsDrawnPressed(); }
};
