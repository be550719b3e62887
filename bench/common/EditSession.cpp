/*
 * Times editing operations on a live document and reduces the samples to medians. RunEditSession
 * makes one EditSession and repeats Round, which hands each kind of edit to Measure as a lambda;
 * the lambda draws a place, runs the operation through Time and reports how it went. The random
 * generator and the two pools of element references are shared by the kinds, so their order in
 * Round is part of the sequence a seed gives. Successful edits are undone and redone, so the
 * document is left changed.
 */
#include "common/EditSession.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "common/BenchSupport.h"
#include "model/CQuarnelDoc.h"

namespace {

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class EditSession
{
public:
    // The pools hold references, not pointers, because later edits delete elements; Pick resolves
    // a reference anew at each draw. Equal sets enter m_strata as well, since the cast accepts
    // derived classes; dummies do not.
    EditSession(CQuarnelDoc& doc, uint64_t nSeed) : m_doc(doc), m_rng(nSeed)
    {
        for (QNCObject* p : doc.m_lstNodes)
            if (auto* s = DynamicDowncast<QNCStratum>(p))
                m_strata.emplace_back(s);
        for (QNCRelation* r : doc.m_lstRelations)
            m_relations.emplace_back(r);
    }

    void Round();
    EditMedians Result() const;

private:
    using Clock = std::chrono::steady_clock;

    // Times one call of an operation; false when it failed.
    template <class F>
    bool Time(std::vector<double>& into, F op)
    {
        // The clock is read again before the sample is stored, so vector growth is not timed. A
        // failed call leaves no sample, and its error is removed from the document before the next
        // attempt.
        const auto start = Clock::now();
        const bool ok = op();
        const double ms = MillisecondsSince(start);
        if (ok)
            into.push_back(ms);
        else
            m_doc.DeleteError();
        return ok;
    }
    // Times the Undo and the Redo of the operation just done, after which its change stands.
    void UndoRedo()
    {
        // A failed Undo skips the Redo, so the pair adds at most one failure.
        if (!Time(m_undo, [&] { return m_doc.Undo(); }) || !Time(m_redo, [&] { return m_doc.Redo(); }))
            ++m_nFailures;
    }
    // Draws places until the operation succeeds (refusals untimed but counted), then undoes
    // and redoes it.
    template <class F>
    void Measure(std::vector<double>& into, F attempt)
    {
        // Up to 50 draws, stopping at the first success. A draw without a usable place (-1) costs
        // a try but is not a refusal; running out of tries counts as one failure.
        for (int tries = 0; tries < 50; ++tries) {
            int outcome = attempt(into);  // 1 done, 0 refused, -1 no place drawn
            if (outcome == 1) {
                UndoRedo();
                return;
            }
            if (outcome == 0)
                ++m_nRefusals;
        }
        ++m_nFailures;
    }

    template <class T>
    T* Pick(std::vector<QN_ElementRef>& refs)
    {
        // Dropping a dead reference by overwriting it with the last one takes constant time; the
        // order of the pool does not matter for a random draw.
        for (int tries = 0; tries < 1000 && !refs.empty(); ++tries) {
            size_t i = std::uniform_int_distribution<size_t>(0, refs.size() - 1)(m_rng);
            if (T* p = m_doc.Resolve<T>(refs[i]))
                return p;
            refs[i] = refs.back();  // gone: forget it
            refs.pop_back();
        }
        return nullptr;
    }
    int Random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // A plain stratum (not an equal set) on the given level, or nullptr.
    QNCStratum* StratumOnLevel(int nLevel);
    // The right end of a level: the position after its last node.
    int32_t LevelEnd(int nLevel) const;

    CQuarnelDoc& m_doc;
    std::mt19937_64 m_rng;
    std::vector<QN_ElementRef> m_strata, m_relations;
    std::vector<double> m_createStratum, m_createRelation, m_deleteRelation, m_deleteStratum, m_moveStratum,
        m_moveStratumLevel, m_modifyStratum, m_undo, m_redo;
    int m_nFailures = 0;
    int m_nRefusals = 0;
    int m_nLabel = 0;
};

QNCStratum* EditSession::StratumOnLevel(int nLevel)
{
    // Callers may ask for a level outside the diagram, so the bounds test must come before the
    // index is read.
    if (nLevel < 0 || nLevel >= m_doc.m_nLevels || m_doc.m_aLevelIndex[nLevel].IsEmpty())
        return nullptr;
    std::vector<QNCStratum*> found;
    const QN_LevelRange& range = m_doc.m_aLevelIndex[nLevel];
    // The range includes its last node, so the end test follows the visit; this needs the
    // non-empty level checked above.
    for (QNNodePos it = *range.first;; ++it) {
        if (auto* s = DynamicDowncast<QNCStratum>(*it); s && !DynamicDowncast<QNCComposite>(s))
            found.push_back(s);
        if (it == *range.last)
            break;
    }
    return found.empty() ? nullptr : found[Random(0, static_cast<int>(found.size()) - 1)];
}

int32_t EditSession::LevelEnd(int nLevel) const
{
    // The level must be within the diagram. An empty level starts at position 1; otherwise a last
    // node at position 10 with width 5 gives 17.
    const QN_LevelRange& range = m_doc.m_aLevelIndex[nLevel];
    if (range.IsEmpty())
        return 1;
    const QNCObject* last = **range.last;
    return last->m_nPosition + last->GetWidth() + 2;
}

void EditSession::Round()
{
    // A new stratum at the right end of a random level.
    Measure(m_createStratum, [&](std::vector<double>& into) {
        // Empty levels can be drawn too. The label number advances even when the attempt is
        // refused, so labels do not repeat within a session.
        const int level = Random(0, m_doc.m_nLevels - 1);
        const std::string label = "new" + std::to_string(m_nLabel++);
        QNCStratum* s = nullptr;
        Time(into, [&] {
            s = m_doc.CreateStratum({level, LevelEnd(level)}, QN_TEXT_LABEL | QN_TEXT_COMMENT, label, "", true);
            return s != nullptr;
        });
        if (s)
            m_strata.emplace_back(s);
        return s ? 1 : 0;
    });
    // A later-than relation from a random stratum to one 1 to 3 levels below it.
    Measure(m_createRelation, [&](std::vector<double>& into) {
        QNCStratum* a = Pick<QNCStratum>(m_strata);
        // The lower end lies on a deeper level, and a level past the bottom yields nullptr, which
        // means a new draw. The upper end may be an equal set, the lower may not.
        QNCStratum* b = a ? StratumOnLevel(a->m_nLevel + Random(1, 3)) : nullptr;
        if (!b)
            return -1;
        CObject* r = nullptr;
        Time(into, [&] { return (r = m_doc.CreateRelation(QN_REL_LATER, a, b)) != nullptr; });
        if (r)
            m_relations.emplace_back(static_cast<QNCRelation*>(r));
        return r ? 1 : 0;
    });
    // Runs after the creation above, so even a diagram that began without relations can have one
    // to delete. The reference stays in the pool until Pick finds that it no longer resolves.
    Measure(m_deleteRelation, [&](std::vector<double>& into) {
        QNCRelation* r = Pick<QNCRelation>(m_relations);
        if (!r)
            return -1;
        return Time(into, [&] { return m_doc.DeleteRelation(r); }) ? 1 : 0;
    });
    Measure(m_deleteStratum, [&](std::vector<double>& into) {
        QNCStratum* s = Pick<QNCStratum>(m_strata);
        if (!s)
            return -1;
        return Time(into, [&] { return m_doc.DeleteStratum(s, true); }) ? 1 : 0;
    });
    // Within its level: to the right end of the level.
    Measure(m_moveStratum, [&](std::vector<double>& into) {
        QNCStratum* s = Pick<QNCStratum>(m_strata);
        if (!s)
            return -1;
        const QN_Place place{s->m_nLevel, LevelEnd(s->m_nLevel)};
        return Time(into, [&] { return m_doc.MoveStratum(s, place, true); }) ? 1 : 0;
    });
    // To the right end of a level 1 to 3 levels above or below.
    Measure(m_moveStratumLevel, [&](std::vector<double>& into) {
        QNCStratum* s = Pick<QNCStratum>(m_strata);
        if (!s)
            return -1;
        // From level 2, a step of -3 gives -1, which is drawn again rather than counted as a
        // refusal.
        int level = s->m_nLevel + (Random(0, 1) ? 1 : -1) * Random(1, 3);
        if (level < 0 || level >= m_doc.m_nLevels)
            return -1;
        const QN_Place place{level, LevelEnd(level)};
        return Time(into, [&] { return m_doc.MoveStratum(s, place, true); }) ? 1 : 0;
    });
    // A longer label: the box grows and pushes its right neighbours.
    Measure(m_modifyStratum, [&](std::vector<double>& into) {
        QNCStratum* s = Pick<QNCStratum>(m_strata);
        // Equal sets are passed over: only a plain stratum's single label and comment are
        // rewritten here.
        if (!s || DynamicDowncast<QNCComposite>(s))
            return -1;
        const std::string label = s->GetLabel(-1) + "+";
        const std::string comment = s->GetComment(0);
        return Time(into, [&] { return m_doc.ModifyStratum(s, label, comment, s->m_nRoundX, s->m_nRoundY); }) ? 1 : 0;
    });
}

EditMedians EditSession::Result() const
{
    // A kind that never succeeded has no samples and reports 0, so a zero median must be read
    // together with the failure count.
    EditMedians m;
    m.createStratum = Median(m_createStratum);
    m.createRelation = Median(m_createRelation);
    m.deleteRelation = Median(m_deleteRelation);
    m.deleteStratum = Median(m_deleteStratum);
    m.moveStratum = Median(m_moveStratum);
    m.moveStratumLevel = Median(m_moveStratumLevel);
    m.modifyStratum = Median(m_modifyStratum);
    m.undo = Median(m_undo);
    m.redo = Median(m_redo);
    m.failures = m_nFailures;
    m.refusals = m_nRefusals;
    return m;
}

}  // namespace

EditMedians RunEditSession(CQuarnelDoc& doc, uint64_t nSeed, int nRounds)
{
    EditSession session(doc, nSeed);
    for (int i = 0; i < nRounds; ++i)
        session.Round();
    return session.Result();
}
