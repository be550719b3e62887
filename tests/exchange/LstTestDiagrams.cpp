/*
 * Builds one diagram of ten strata on three levels for the dataset tests. The strata are created
 * first because the relations take their pointers, and two small helpers report a refused call by
 * its labels.
 */
#include "LstTestDiagrams.h"

#include <gtest/gtest.h>

namespace {

QNCStratum* Stratum(CQuarnelDoc& doc, int level, int position, const std::string& label, const std::string& comment)
{
    QNCStratum* p = doc.CreateStratum({level, position}, QN_TEXT_LABEL | QN_TEXT_COMMENT, label, comment, false);
    EXPECT_NE(p, nullptr) << label;
    return p;
}

void Relate(CQuarnelDoc& doc, int type, QNCStratum* a, QNCStratum* b)
{
    EXPECT_NE(doc.CreateRelation(type, a, b), nullptr) << a->GetLabel(-1) << " " << b->GetLabel(-1);
}

}  // namespace

void BuildWriterDiagram(CQuarnelDoc& doc)
{
    doc.InitNewDiagram();
    doc.SetTitle("Site 7");
    QNCStratum* u = Stratum(doc, 0, 2, "U", "upper unit \xfc");
    QNCStratum* a0 = Stratum(doc, 0, 10, "A", "");
    QNCStratum* long0 = Stratum(doc, 0, 20, "abcdefghijklm", "long label");
    QNCStratum* m1 = Stratum(doc, 1, 2, "M1", "first member");
    QNCStratum* m2 = Stratum(doc, 1, 10, "M2", "");
    QNCStratum* a1 = Stratum(doc, 1, 30, "A", "second A");
    QNCStratum* pit = Stratum(doc, 1, 40, "pit 3", "first line\r\nsecond line of a comment that goes on");
    QNCStratum* long2 = Stratum(doc, 2, 10, "abcdefghijklm", "");
    QNCStratum* c = Stratum(doc, 2, 30, "C", "");
    QNCStratum* lowA = Stratum(doc, 2, 60, "a", "");

    Relate(doc, QN_REL_LATER, u, m1);
    Relate(doc, QN_REL_LATER, u, m2);
    // Joins two strata that U is already later than. The set then counts as one stratum with one
    // relation from U, hence nine strata and four relations in the round-trip test.
    Relate(doc, QN_REL_EQUAL, m1, m2);
    Relate(doc, QN_REL_LATER, a0, lowA);  // over level 1: a bend node there
    Relate(doc, QN_REL_LATER, a1, long2);
    Relate(doc, QN_REL_LATER, long0, a1);
    Relate(doc, QN_REL_CONTEMPORARY, pit, c);
    // C already belongs to the pair above, so A joins that group instead of starting a second one.
    Relate(doc, QN_REL_CONTEMPORARY, c, a1);
    doc.ClearUndo();
}
