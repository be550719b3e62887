/*
 * Builds a small dialog for paper size and orientation, preset from the printer's current page
 * layout. The constructor makes the controls and only reads the printer; accept() writes both
 * choices back, so Cancel leaves the printer as it was. The dialog keeps a reference, so the
 * printer must outlive it.
 */
#include "framework/CPrintSetupDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CPrintSetupDialog", text); }
}  // namespace

CPrintSetupDialog::CPrintSetupDialog(QPrinter& printer, QWidget* pParent) : QDialog(pParent), m_printer(printer)
{
    setWindowTitle(Tr("Print Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(Tr("No printer is installed. Printing writes PDF files on this paper."), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* form = new QFormLayout;
    m_pPaper = new QComboBox(this);
    const QPageSize::PageSizeId sizes[] = {QPageSize::A3,     QPageSize::A4,     QPageSize::A5,
                                           QPageSize::B4,     QPageSize::B5,     QPageSize::Letter,
                                           QPageSize::Legal,  QPageSize::Tabloid, QPageSize::Executive};
    const QPageSize current = printer.pageLayout().pageSize();
    for (QPageSize::PageSizeId id : sizes) {
        // The size id travels as item data, so accept() does not depend on the item's text or
        // position. The item just added is at count() - 1: A4 comes second, so it is selected as
        // index 1.
        m_pPaper->addItem(QPageSize::name(id), int(id));
        if (current.id() == id)
            m_pPaper->setCurrentIndex(m_pPaper->count() - 1);
    }
    auto* paperLabel = new QLabel(Tr("&Size:"), this);
    // The buddy lets the label's mnemonic, Alt+S, move the focus to the list.
    paperLabel->setBuddy(m_pPaper);
    form->addRow(paperLabel, m_pPaper);
    layout->addLayout(form);

    auto* orientation = new QGroupBox(Tr("Orientation"), this);
    auto* row = new QHBoxLayout(orientation);
    // Radio buttons with the same parent exclude each other, so accept() needs to ask only one of
    // them.
    m_pPortrait = new QRadioButton(Tr("P&ortrait"), orientation);
    m_pLandscape = new QRadioButton(Tr("L&andscape"), orientation);
    row->addWidget(m_pPortrait);
    row->addWidget(m_pLandscape);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_pLandscape : m_pPortrait)->setChecked(true);
    layout->addWidget(orientation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintSetupDialog::reject);
    layout->addWidget(buttons);
}

void CPrintSetupDialog::accept()
{
    // The printer is set before the dialog closes, so a caller sees the new layout once exec()
    // returns.
    m_printer.setPageSize(QPageSize(QPageSize::PageSizeId(m_pPaper->currentData().toInt())));
    m_printer.setPageOrientation(m_pLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}
