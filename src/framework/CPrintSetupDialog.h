// CPrintSetupDialog: File > Print Setup on a machine without a printer, where the toolkit's own
// page setup dialog refuses to open: the paper size and orientation of the application's
// printer, which then prints into PDF files. Says so in its text.
#pragma once

#include <QDialog>

class QComboBox;
class QPrinter;
class QRadioButton;

class CPrintSetupDialog : public QDialog
{
    Q_OBJECT
public:
    CPrintSetupDialog(QPrinter& printer, QWidget* pParent = nullptr);

    // OK: the chosen paper and orientation go to the printer.
    void accept() override;

    QComboBox* PaperList() const { return m_pPaper; }
    QRadioButton* Landscape() const { return m_pLandscape; }

private:
    QPrinter& m_printer;
    QComboBox* m_pPaper = nullptr;
    QRadioButton* m_pPortrait = nullptr;
    QRadioButton* m_pLandscape = nullptr;
};
