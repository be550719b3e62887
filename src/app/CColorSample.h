// CColorSample: the colours dialog's miniature diagram: three strata joined by two relations
// on the background with its grid dots, drawn in the dialog's current colours. In the stratum
// mode the third stratum shows the selected colours, in the relation mode the right relation.
#pragma once
#include <QWidget>
#include <array>
#include <string>

#include "platform/GdiTypes.h"
#include "platform/LOGFONT.h"

class CColorSample : public QWidget
{
    Q_OBJECT
public:
    explicit CColorSample(QWidget* pParent = nullptr);

    // 0 none, 1 diagram, 2 stratum, 3 relation; repaints when it changes.
    void SetMode(int nMode);

    int m_nMode = 0;
    std::string m_strStratum1, m_strStratum2, m_strStratum3, m_strGroup;
    // The colours it draws with (the dialog's), read at every paint.
    const std::array<COLORREF, 12>* m_pColors = nullptr;

    // The size that shows the sample in the diagram font without overlapping boxes.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // The diagram font at the cell height of a sample of that height.
    LOGFONT SampleLogFont(int nHeight) const;
};
