// CBitmapButton: an owner-drawn push button that shows one of four pictures named after its
// caption: <caption>U up, <caption>D pushed, <caption>F focused, <caption>X disabled. The
// program's only such pictures are the "IDB_SPREV" family, a small arrow pointing right that
// opens a field-code menu; it is drawn here rather than loaded.
#pragma once

#include <QAbstractButton>
#include <QString>

class CBitmapButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CBitmapButton(QWidget* pParent = nullptr);

    // Takes the pictures named after the caption; false when the program has none by that name.
    bool AutoLoad(const QString& caption);
    // The picture the button shows now: 'U', 'D', 'F' or 'X'.
    char CurrentBitmap() const;
    // Draws the button pushed or released while a menu it opened is shown.
    void SetPushed(bool bPushed);

    QSize sizeHint() const override { return QSize(20, 16); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_strName;
    bool m_bPushed = false;
};
