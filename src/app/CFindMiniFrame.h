// CFindMiniFrame: the small floating tool window "Find" that holds the Find dialog as its
// whole client area. The main frame makes it on the first Layout > Find and shows it again on
// later ones; closing it only hides it. It comes up activated, the focus in "Find what", and Esc
// closes it.
#pragma once

#include <QWidget>

class CFindDialog;
class CMainFrame;

class CFindMiniFrame : public QWidget
{
    Q_OBJECT
public:
    CFindMiniFrame();

    // Builds the dialog inside the frame and sizes the frame to it; -1 when that fails.
    int OnCreate();
    CFindDialog* GetDialog() const { return m_pDialog; }

    // The main frame's maker of its Find window: a new tool window with the main window as
    // parent, or none when it cannot be made.
    static QWidget* CreateFor(CMainFrame* pMainFrame);

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    CFindDialog* m_pDialog = nullptr;
};
