// Random editing: hundreds of operations, refusals included, with undo and redo mixed in;
// then everything undone and redone. After every step the invariants hold, a refusal has
// changed nothing, the routing tracks are what a full recompute gives, every undo and
// redo gives back the diagram of that point of the history, and a twin document that makes
// the same edits with every kept structure rebuilt in full (level index, tracks) saves the
// same bytes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "EditFixture.h"
#include "model/QN_Testing.h"

namespace {

class RandomEditing : public ::testing::TestWithParam<unsigned>, public EditFixture
{
protected:
    // The test parameter is the seed, so a failing seed can be run again on its own and meets the
    // same sequence of draws.
    std::mt19937 rng{GetParam()};

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    template <class T>
    std::vector<T*> All(CQuarnelDoc& d)
    {
        // The result keeps the order of the node list. Two documents whose lists run alike
        // therefore give the same stratum for the same drawn index, which the comparison with the
        // twin relies on.
        std::vector<T*> result;
        for (QNCObject* p : d.m_lstNodes)
            if (auto* t = DynamicDowncast<T>(p))
                result.push_back(t);
        return result;
    }
    template <class T>
    T* Pick(const std::vector<T*>& v)
    {
        // Both bounds of Uniform are inclusive, hence the size less one. An empty vector returns
        // before anything is drawn from the generator.
        return v.empty() ? nullptr : v[Uniform(0, static_cast<int>(v.size()) - 1)];
    }
    template <class L>
    auto PickFrom(const L& list) -> typename L::value_type
    {
        if (list.empty())
            return nullptr;
        auto it = list.begin();
        std::advance(it, Uniform(0, static_cast<int>(list.size()) - 1));
        return *it;
    }
    std::string Label()
    {
        std::string label;
        // One to six letters from a to f. The small alphabet makes short labels repeat often, so
        // duplicates get tried as well.
        for (int n = Uniform(1, 6); n > 0; --n)
            label += static_cast<char>('a' + Uniform(0, 5));
        return label;
    }

    // One random operation on the document; its result, or false when there was nothing to
    // work on. Two documents with the same diagram given the same random state get the same
    // operation.
    bool RandomOperation(std::string& name) { return RandomOperation(doc, name); }
    // The parameter hides the fixture's own document, so the same body can serve either the tested
    // document or its twin. Everything random in it has to come from rng, or the two would part.
    bool RandomOperation(CQuarnelDoc& doc, std::string& name)
    {
        // Both strata, the level and the position are drawn before the choice of operation,
        // whether it needs them or not. The two picks are independent, so s and t can be the same
        // stratum, which is how relations of a stratum with itself get requested.
        QNCStratum* s = Pick(All<QNCStratum>(doc));
        QNCStratum* t = Pick(All<QNCStratum>(doc));
        const int level = Uniform(0, 9);
        const int position = Uniform(0, 70);
        // Twenty equal chances: three create a stratum, seven a relation, two move a stratum, and
        // each other operation gets one.
        switch (Uniform(0, 19)) {
        case 0:
        case 1:
        case 2:
            name = "CreateStratum";
            return doc.CreateStratum({level, position}, QN_TEXT_LABEL, Label(), "", Uniform(0, 1)) != nullptr;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            name = "CreateRelation";
            return s && t && doc.CreateRelation(Uniform(0, 9) < 6 ? Uniform(0, 1) : Uniform(2, 3), s, t) != nullptr;
        case 10:
            name = "DeleteStratum";
            return s && doc.DeleteStratum(s, Uniform(0, 1));
        case 11:
            name = "ModifyStratum";
            if (!s || DynamicDowncast<QNCComposite>(s))
                return false;
            return doc.ModifyStratum(s, Uniform(0, 1) ? Label() : s->GetLabel(), Label(), Uniform(-10, 120), 20);
        case 12:
        case 13:
            name = "MoveStratum";
            // Two times in three the stratum stays on its level and only the position varies;
            // otherwise the random level is used.
            return s && doc.MoveStratum(s, {Uniform(0, 2) ? s->m_nLevel : level, position}, Uniform(0, 1));
        case 14: {
            name = "SetMemberLabel";
            auto* set = Pick(All<QNCComposite>(doc));
            return set && doc.SetMemberLabel(set, Uniform(-1, set->GetMemberCount()), Label());
        }
        case 15:
            name = "DeleteRelation";
            return !doc.m_lstRelations.empty() && doc.DeleteRelation(PickFrom(doc.m_lstRelations));
        case 16:
            name = "DeleteAllRelations";
            return s && doc.DeleteAllRelations(s);
        case 17:
            name = "RemoveFromConGroup / DeleteConGroup";
            if (Uniform(0, 1))
                return s && doc.RemoveFromConGroup(s);
            return !doc.m_lstConGroups.empty() && doc.DeleteConGroup(PickFrom(doc.m_lstConGroups));
        case 18: {
            name = "MoveDummy";
            QNCDummy* d = Pick(All<QNCDummy>(doc));
            return d && doc.MoveDummy(d, position, Uniform(0, 1));
        }
        default: {
            name = "ClearRelation / FillRelation";
            QNCRelation* r = PickFrom(doc.m_lstRelations);
            if (!r)
                return false;
            // A relation without segments is one that an earlier step cleared, so the same case
            // fills it again when it is picked later.
            if (!r->m_aSubRelations.empty()) {
                if (!doc.ClearRelation(r))
                    return false;
                // Clearing leaves the tracks to its caller.
                doc.RecalcLevelTracks(-1);
                return true;
            }
            return doc.FillRelation(r);
        }
        }
    }
};

}  // namespace

TEST_P(RandomEditing, EveryStepCanBeUndoneAndRedone)
{
    // history[k]: the diagram while the undo list holds k steps.
    std::vector<std::string> history{Snapshot() + Orders()};
    CQuarnelDoc full;
    full.InitNewDiagram();
    QN_Testing::SetKeepLevelIndex(full, false);
    QN_Testing::SetSkipFreshTracks(full, false);
    // Snapshot has already fitted the extent of the tested document, so the twin must be fitted
    // too before their saved bytes are compared.
    full.FitExtent();
    int nRefused = 0, nUndone = 0;
    for (int step = 0; step < 400; ++step) {
        const size_t k = doc.m_lstUndo.size();
        // The history may be longer than the undo list, since the diagrams of undone steps stay in
        // it for as long as they can be redone.
        ASSERT_EQ(history.size() - 1 >= k, true);
        std::string name;
        bool ok = false;
        const int choice = Uniform(0, 19);
        if (choice == 0 && doc.CanUndo()) {
            name = "Undo";
            ASSERT_TRUE(doc.Undo());
            ASSERT_TRUE(full.Undo());
            ok = true;
            ++nUndone;
        } else if (choice == 1 && doc.CanRedo()) {
            name = "Redo";
            ASSERT_TRUE(doc.Redo());
            ASSERT_TRUE(full.Redo());
            ok = true;
        } else {
            // The twin replays the operation from the same generator state. Afterwards the state
            // left by the tested document is put back, so its draws alone decide how the run goes
            // on.
            const std::mt19937 before = rng;
            ok = RandomOperation(name);
            const std::mt19937 after = rng;
            rng = before;
            std::string twin;
            EXPECT_EQ(RandomOperation(full, twin), ok);
            rng = after;
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + name);
        // The bytes are compared before the checks below, because StaleTracks recomputes the
        // tracks and Snapshot fits the extent, both in the tested document only.
        ASSERT_EQ(SavedBytes(doc), SavedBytes(full));
        ASSERT_EQ(CheckInvariants(doc), "");
        ASSERT_EQ(doc.m_nTransactionDepth, 0);
        ASSERT_EQ(StaleTracks(), "");
        const size_t k2 = doc.m_lstUndo.size();
        const std::string now = Snapshot() + Orders();
        full.FitExtent();
        if (name == "Undo") {
            ASSERT_EQ(k2, k - 1);
            ASSERT_EQ(now, history[k2]);
        } else if (name == "Redo") {
            ASSERT_EQ(k2, k + 1);
            ASSERT_EQ(now, history[k2]);
        } else if (!ok || k2 == k) {
            // A refusal, or a request that changed nothing.
            ASSERT_EQ(k2, k);
            ASSERT_EQ(now, history[k]);
            // Only false results count here. A request that succeeds without adding an undo step
            // reaches this branch too, but is no refusal.
            nRefused += !ok;
        } else {
            ASSERT_EQ(k2, k + 1);
            ASSERT_FALSE(doc.CanRedo());
            // A new step ends the redo branch, so its diagrams go. With k = 5 and two steps
            // undone, history has 8 entries; it is cut to 6 and gets the new diagram at index 6,
            // the new length of the undo list.
            history.resize(k + 1);
            history.push_back(now);
        }
    }
    // These minimums keep the test from passing on a run that hardly refused, undid or recorded
    // anything.
    EXPECT_GT(nRefused, 20);
    EXPECT_GT(nUndone, 5);
    const size_t steps = doc.m_lstUndo.size();
    ASSERT_GT(steps, 50u);
    // One diagram for the start, one for each step on the undo list and one for each step still
    // waiting to be redone.
    ASSERT_EQ(history.size(), steps + 1 + doc.m_lstRedo.size());

    // The way back to the empty start and forward again visits each recorded diagram. The length
    // of the undo list is the index of the diagram expected at that point.
    while (doc.CanUndo()) {
        ASSERT_TRUE(doc.Undo());
        ASSERT_TRUE(full.Undo());
        ASSERT_EQ(SavedBytes(doc), SavedBytes(full));
        ASSERT_EQ(CheckInvariants(doc), "");
        ASSERT_EQ(Snapshot() + Orders(), history[doc.m_lstUndo.size()]) << "undo to " << doc.m_lstUndo.size();
        full.FitExtent();
    }
    while (doc.CanRedo()) {
        ASSERT_TRUE(doc.Redo());
        ASSERT_TRUE(full.Redo());
        ASSERT_EQ(SavedBytes(doc), SavedBytes(full));
        ASSERT_EQ(CheckInvariants(doc), "");
        ASSERT_EQ(Snapshot() + Orders(), history[doc.m_lstUndo.size()]) << "redo to " << doc.m_lstUndo.size();
        full.FitExtent();
    }
    EXPECT_EQ(doc.m_lstUndo.size() + 1, history.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));
