// CConRelationDialog: "Contemporary Relation" for one contemporary group: its members, from
// which the user takes single strata out (Delete stratum) or dissolves the group (Delete all
// strata). Nothing changes before OK, which applies the deletions; Cancel changes nothing.
// A 500 ms timer keeps the two buttons enabled only when they have something to act on.
#pragma once

#include <QTimer>
#include <vector>

#include "framework/CExDialog.h"
#include "model/QN_ElementId.h"

class CQuarnelDoc;
class QNCConRelation;
class QListWidget;
class QPushButton;

class CConRelationDialog : public CExDialog
{
    Q_OBJECT
public:
    CConRelationDialog(CQuarnelDoc& doc, QNCConRelation* pGroup, QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnDeleteStratum();
    void OnDeleteAllStrata();
    void accept() override;  // OnOK: applies the deletions
    void reject() override;
    void OnTimer(int nIDEvent);

    static constexpr int kTimerId = 100;

private:
    CQuarnelDoc& m_doc;
    QN_ElementRef m_refGroup;
    QTimer m_timer;
    int m_bKeepGroup = 1;
    // The strata taken out with Delete stratum, in the order taken.
    std::vector<QN_ElementRef> m_lstRemoved;
    QListWidget* m_pMembers = nullptr;
    QPushButton* m_pDeleteStratum = nullptr;
    QPushButton* m_pDeleteAll = nullptr;
};
