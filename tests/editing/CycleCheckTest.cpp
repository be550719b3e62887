// The fast cycle check (the kept order of the strata, with the search of the relation
// operations only where the order cannot vouch) against the search alone, and the tracks
// recomputed only where something changed against recomputing them everywhere: the same
// random requests on two documents, one with both kept for speed and one without, must be
// accepted and refused alike, with the same reports, and save the same file byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "model/QN_Testing.h"
#include "support/DocumentChecks.h"
#include "model/CArchive.h"

namespace {

// What a request left: its success and its pending error, reports included.
std::string Outcome(CQuarnelDoc& doc, bool ok)
{
    std::string text = ok ? "done" : "refused";
    if (const QN_Error* e = doc.PeekError()) {
        text += " [" + std::to_string(e->m_nKind) + "] " + e->m_strMessage;
        if (e->m_pCycleLabels)
            for (const std::string& label : *e->m_pCycleLabels)
                text += " " + label;
        if (e->m_pLinkKinds)
            for (char k : *e->m_pLinkKinds)
                text += std::string(" ") + k;
        if (e->m_pMessages)
            for (const std::string& line : *e->m_pMessages)
                text += "\n" + line;
    }
    doc.DeleteError();
    return text;
}

std::vector<QNCStratum*> Strata(CQuarnelDoc& doc)
{
    std::vector<QNCStratum*> result;
    for (QNCObject* p : doc.m_lstNodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p))
            result.push_back(s);
    return result;
}

template <class L>
typename L::value_type Nth(const L& list, size_t n)
{
    auto it = list.begin();
    std::advance(it, n);
    return *it;
}

// One random request, drawn from r, on doc; what it did. Strata and relations are picked by
// their place in the document's lists, so that two documents in the same state get the same
// request.
std::string Request(CQuarnelDoc& doc, std::mt19937& r, int& nLabel)
{
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
    const std::vector<QNCStratum*> strata = Strata(doc);
    QNCStratum* a = strata.empty() ? nullptr : strata[uniform(0, static_cast<int>(strata.size()) - 1)];
    QNCStratum* b = strata.empty() ? nullptr : strata[uniform(0, static_cast<int>(strata.size()) - 1)];
    const int kind = uniform(0, 19);
    bool ok = false;
    if (kind < 9 && a && b) {
        ok = doc.CreateRelation(kind < 6 ? QN_REL_LATER : QN_REL_EARLIER, a, b) != nullptr;
    } else if (kind < 12 && a && b) {
        ok = doc.CreateRelation(QN_REL_CONTEMPORARY, a, b) != nullptr;
    } else if (kind == 12 && a && b) {
        ok = doc.CreateRelation(QN_REL_EQUAL, a, b) != nullptr;
    } else if (kind == 13 && !doc.m_lstRelations.empty()) {
        ok = doc.DeleteRelation(Nth(doc.m_lstRelations, uniform(0, static_cast<int>(doc.m_lstRelations.size()) - 1)));
    } else if (kind == 14 && a) {
        ok = doc.RemoveFromConGroup(a);
    } else if (kind == 15 && a && uniform(0, 3) == 0) {
        ok = doc.DeleteStratum(a, true);
    } else if (kind == 16 && a) {
        ok = doc.MoveStratum(a, {uniform(0, 1) ? a->m_nLevel : uniform(0, 11), uniform(1, 90)}, true);
    } else if (kind == 17) {
        ok = doc.CreateStratum({uniform(0, 11), uniform(1, 90)}, QN_TEXT_LABEL, "n" + std::to_string(nLabel++), "",
                               true) != nullptr;
    } else if (kind == 18) {
        ok = doc.Undo();
    } else {
        ok = doc.Redo();
    }
    return std::to_string(kind) + ": " + Outcome(doc, ok);
}

void Populate(CQuarnelDoc& doc, int nStrata)
{
    doc.InitNewDiagram();
    for (int i = 0; i < nStrata; ++i)
        doc.CreateStratum({i % 12, 1 + 14 * (i / 12)}, QN_TEXT_LABEL, "s" + std::to_string(i), "", true);
}

}  // namespace

TEST(FastCycleCheck, RandomRequestsAreDecidedAndReportedAsByTheSearchAlone)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        CQuarnelDoc fast, reference;
        QN_Testing::SetStratumOrderEnabled(reference.StratumOrder(), false);
        QN_Testing::SetSkipFreshTracks(reference, false);
        Populate(fast, 24 + static_cast<int>(seed % 3) * 8);
        Populate(reference, 24 + static_cast<int>(seed % 3) * 8);
        std::mt19937 rFast(seed), rReference(seed);
        int nFast = 0, nReference = 0;
        for (int step = 0; step < 300; ++step) {
            const std::string got = Request(fast, rFast, nFast);
            const std::string expected = Request(reference, rReference, nReference);
            ASSERT_EQ(got, expected) << "seed " << seed << " step " << step;
            if (step % 20 == 19) {
                ASSERT_EQ(SavedBytes(fast), SavedBytes(reference)) << "seed " << seed << " step " << step;
            }
        }
        ASSERT_EQ(SavedBytes(fast), SavedBytes(reference)) << "seed " << seed;
        EXPECT_EQ(CheckInvariants(fast), "") << "seed " << seed;
    }
}

// Path and placement steps made with recording off build no command while tracks are not kept,
// so they name no gap: runs of requests made with recording off (after the history is cleared,
// as the layout and the import do), between recorded ones, must still leave the tracks that
// recomputing every gap gives.
TEST(FastCycleCheck, RequestsWithRecordingOffKeepTheTracksOfAFullRecompute)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        CQuarnelDoc fast, reference;
        QN_Testing::SetStratumOrderEnabled(reference.StratumOrder(), false);
        QN_Testing::SetSkipFreshTracks(reference, false);
        Populate(fast, 32);
        Populate(reference, 32);
        std::mt19937 rFast(seed), rReference(seed);
        int nFast = 0, nReference = 0;
        for (int step = 0; step < 200; ++step) {
            if (step % 20 == 0)
                for (CQuarnelDoc* doc : {&fast, &reference}) {
                    doc->ClearUndo();
                    doc->ClearRedo();
                }
            fast.m_bRecordUndo = reference.m_bRecordUndo = step % 20 >= 6;
            const std::string got = Request(fast, rFast, nFast);
            const std::string expected = Request(reference, rReference, nReference);
            fast.m_bRecordUndo = reference.m_bRecordUndo = true;
            ASSERT_EQ(got, expected) << "seed " << seed << " step " << step;
            ASSERT_EQ(SavedBytes(fast), SavedBytes(reference)) << "seed " << seed << " step " << step;
        }
        EXPECT_EQ(CheckInvariants(fast), "") << "seed " << seed;
    }
}

// A text dataset read with the order and without it: the same diagram and the same report,
// with cycles through relations, contemporary lists and equal sets among the refusals.
TEST(FastCycleCheck, AnImportGivesTheSameDiagramAndReport)
{
    QN_AppDefaults& defaults = QN_Defaults();
    const bool bImport = defaults.m_bImport;
    defaults.m_bImport = true;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 r(seed);
        const int n = 40;
        std::string text = "               Stratigraphic Dataset T\r\n\r\n  Name\r\n";
        for (int i = 0; i < n; ++i) {
            const int k = seed % 2 ? n - 1 - i : i;  // bottom-up and top-down
            text += "S" + std::to_string(k) + "\r\n            above: \r\n";
            text += "            contemporary with: ";
            if (r() % 6 == 0)
                text += "S" + std::to_string(r() % n);
            text += "\r\n            equal to: ";
            if (r() % 8 == 0)
                text += "S" + std::to_string(r() % n);
            text += "\r\n            below: ";
            for (int j = static_cast<int>(r() % 3); j > 0; --j)
                text += "S" + std::to_string(r() % 10 == 0 ? r() % n : (k + 1 + r() % 6) % n) + ", ";
            text += "\r\n";
        }
        CQuarnelDoc fast, reference;
        QN_Testing::SetStratumOrderEnabled(reference.StratumOrder(), false);
        for (CQuarnelDoc* doc : {&fast, &reference}) {
            doc->InitNewDiagram();
            doc->m_bAutoRecalcTracks = false;
            std::istringstream in(text, std::ios::binary);
            doc->ReadTextDataset(in);
            doc->m_bAutoRecalcTracks = true;
        }
        ASSERT_EQ(Outcome(fast, true), Outcome(reference, true)) << "seed " << seed;
        ASSERT_EQ(SavedBytes(fast), SavedBytes(reference)) << "seed " << seed;
    }
    defaults.m_bImport = bImport;
}

// A transaction rolled back after a nested operation recomputed tracks: the gaps the roll-back
// touched get the tracks of the restored diagram again.
struct RolledBackTracks : ::testing::Test, EditFixture
{
};

TEST_F(RolledBackTracks, AnAbortedTransactionRecomputesTheGapsItTouched)
{
    QNCStratum* a = S(0, 1, "A");   // centre 3
    QNCStratum* d = S(0, 10, "D");  // centre 12
    QNCStratum* c = S(1, 10, "C");  // centre 12
    QNCStratum* b = S(1, 20, "B");  // centre 22
    ASSERT_TRUE(Later(a, c));
    ASSERT_TRUE(Later(d, b));
    ASSERT_EQ(doc.m_aTrackCount[0], 2u);  // 3->12 and 12->22 overlap at 12
    doc.BeginTransaction("outer");
    ASSERT_TRUE(doc.MoveStratum(d, {0, 60}, false));
    ASSERT_EQ(doc.m_aTrackCount[0], 1u);  // 62->22 no longer meets 3->12
    doc.AbortTransaction();
    EXPECT_EQ(d->m_nPosition, 10);
    EXPECT_EQ(doc.m_aTrackCount[0], 2u);
    EXPECT_EQ(StaleTracks(), "");
}
