// The small structures the document keeps for speed: the element map (open addressing with
// marks for erased entries, the ids read from the elements) against a standard map, and the
// labelled order list under insertions that exhaust the room between neighbours again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <list>
#include <random>
#include <unordered_map>
#include <vector>

#include "model/CObject.h"
#include "model/QN_ElementMap.h"
#include "model/QN_OrderList.h"
#include "model/QN_RefArray.h"

namespace {

// Elements for the map, with ids given one after the other as the program gives them.
struct MapElement : QN_ElementId
{
};

// The map's value of element k with a tag.
QN_ElementMap::Value Value(std::deque<MapElement>& elements, size_t k, unsigned nTag)
{
    return QN_ElementMap::Pack(&elements[k], nTag);
}

}  // namespace

TEST(ElementMap, RandomInsertsAndErasesAgreeWithAStandardMap)
{
    std::mt19937_64 random(7);
    std::deque<MapElement> elements(5000);
    for (int round = 0; round < 20; ++round) {
        QN_ElementMap map;
        std::unordered_map<uint64_t, QN_ElementMap::Value> expected;
        // Few distinct elements so that probe runs collide, are erased from the middle and wrap.
        const size_t nElements = round % 2 ? 40 : 5000;
        // Half the rounds on an array reserved to a size that is no power of two, which then
        // also grows from there.
        if (round % 4 >= 2)
            map.Reserve(nElements / 3 + 1);
        for (int step = 0; step < 20000; ++step) {
            const size_t k = random() % nElements;
            const uint64_t id = elements[k].GetElementId();
            if (random() % 3 == 0) {
                map.Erase(&elements[k]);
                expected.erase(id);
            } else {
                // Entering an element again gives it the new tag.
                const QN_ElementMap::Value v = Value(elements, k, static_cast<unsigned>(random() % 8));
                map.Insert(v);
                expected[id] = v;
            }
            if (step % 97 == 0)
                for (size_t j = 0; j < nElements; j += 1 + nElements / 50) {
                    auto it = expected.find(elements[j].GetElementId());
                    ASSERT_EQ(map.Find(elements[j].GetElementId()), it == expected.end() ? 0 : it->second)
                        << "round " << round;
                }
        }
        ASSERT_EQ(map.Size(), expected.size());
        for (const auto& [id, v] : expected)
            ASSERT_EQ(map.Find(id), v);
        EXPECT_EQ(map.Find(0), 0u);
    }
}

TEST(ElementMap, ErasingFromFullRunsThatWrapKeepsEveryOtherEntry)
{
    // Small arrays filled to the brim from ids that share runs of 8: the probe runs collide and
    // run past the array's end to its start. Half the entries go, the array is filled again
    // (over the marks the erasures left), and then emptied: every other entry stays found, and
    // the array keeps its size.
    std::mt19937_64 random(11);
    std::deque<MapElement> elements(64);
    for (int trial = 0; trial < 2000; ++trial) {
        QN_ElementMap map;
        const size_t nReserved = static_cast<size_t>(3 + trial % 10);
        map.Reserve(nReserved);
        const size_t nCapacity = map.Capacity();
        ASSERT_EQ(nCapacity, nReserved + nReserved / 3 + 1);
        const size_t nFill = nCapacity - std::max<size_t>(nCapacity / 8, 1);
        std::vector<size_t> in;
        auto check = [&] {
            ASSERT_EQ(map.Size(), in.size());
            for (size_t k = 0; k < elements.size(); ++k) {
                const bool bIn = std::find(in.begin(), in.end(), k) != in.end();
                ASSERT_EQ(map.Find(elements[k].GetElementId()), bIn ? Value(elements, k, 1) : 0) << "trial " << trial;
            }
        };
        auto fill = [&] {
            while (in.size() < nFill) {
                const size_t k = random() % elements.size();
                if (std::find(in.begin(), in.end(), k) == in.end()) {
                    map.Insert(Value(elements, k, 1));
                    in.push_back(k);
                }
            }
        };
        fill();
        for (const size_t nLeft : {nFill / 2, size_t(0)}) {
            std::shuffle(in.begin(), in.end(), random);
            while (in.size() > nLeft) {
                map.Erase(&elements[in.back()]);
                in.pop_back();
                check();
            }
            if (nLeft > 0) {
                fill();
                check();
            }
        }
        EXPECT_EQ(map.Capacity(), nCapacity);
    }
}

TEST(ElementMap, ChurnAtOneSizeTakesTheErasedSlotsAgain)
{
    // An element out, another in, many times over: the marks of the erased entries are taken
    // again or cleared by rebuilding the array at its size, which never doubles.
    std::mt19937_64 random(5);
    std::deque<MapElement> elements(3000);
    QN_ElementMap map;
    map.Reserve(1000);
    const size_t nCapacity = map.Capacity();
    std::vector<size_t> in, out;
    for (size_t k = 0; k < elements.size(); ++k)
        (k % 3 == 0 ? in : out).push_back(k);
    for (const size_t k : in)
        map.Insert(Value(elements, k, 0));
    for (int step = 0; step < 200000; ++step) {
        std::swap(in[random() % in.size()], in.back());
        std::swap(out[random() % out.size()], out.back());
        map.Erase(&elements[in.back()]);
        map.Insert(Value(elements, out.back(), 0));
        std::swap(in.back(), out.back());
    }
    EXPECT_EQ(map.Capacity(), nCapacity);
    ASSERT_EQ(map.Size(), in.size());
    for (const size_t k : in)
        ASSERT_EQ(map.Find(elements[k].GetElementId()), Value(elements, k, 0));
    for (const size_t k : out)
        ASSERT_EQ(map.Find(elements[k].GetElementId()), 0u);
}

TEST(ElementMap, BatchInsertsAgreeWithSingleOnes)
{
    std::mt19937_64 random(3);
    std::deque<MapElement> elements(200000);
    // Batches into an empty map, onto entries already there (some elements again, with another
    // tag), and large enough to need several sorting passes and growth.
    for (const size_t nBatch : {size_t(1), size_t(300), size_t(5000), size_t(70000)}) {
        QN_ElementMap map;
        std::unordered_map<uint64_t, QN_ElementMap::Value> expected;
        for (int i = 0; i < 1000; ++i) {
            const QN_ElementMap::Value v = Value(elements, random() % elements.size(), 0);
            map.Insert(v);
            expected[QN_ElementMap::ElementOf(v)->GetElementId()] = v;
        }
        for (int round = 0; round < 3; ++round) {
            std::vector<QN_ElementMap::Value> batch;
            for (size_t i = 0; i < nBatch; ++i)
                batch.push_back(Value(elements, random() % elements.size(), static_cast<unsigned>(random() % 8)));
            // An element twice within a batch: the later tag is the one that stays.
            for (const QN_ElementMap::Value v : batch)
                expected[QN_ElementMap::ElementOf(v)->GetElementId()] = v;
            map.InsertMany(batch);
            ASSERT_EQ(map.Size(), expected.size()) << nBatch;
            for (const auto& [id, v] : expected)
                ASSERT_EQ(map.Find(id), v) << nBatch;
        }
    }
}

TEST(ElementMap, ASmallReservedMapNeverFillsUp)
{
    // Reserved for 3, the array has 5 slots: a fifth entry must grow it, or the search for an
    // element not in the map (and its erasure) would run round the full array for ever.
    std::deque<MapElement> elements(6);
    QN_ElementMap map;
    map.Reserve(3);
    for (size_t k = 0; k < 5; ++k)
        map.Insert(Value(elements, k, 0));
    EXPECT_EQ(map.Find(elements[5].GetElementId()), 0u);
    map.Erase(&elements[5]);
    EXPECT_EQ(map.Size(), 5u);
}

TEST(ElementMap, AReservedMapTakesMoreEntriesBeforeItGrows)
{
    // After a batch has filled what was reserved for it, the next few insertions (an edit
    // after Generate) must not rebuild the whole array.
    std::deque<MapElement> elements(33000);
    QN_ElementMap map;
    map.Reserve(30000);
    const size_t nCapacity = map.Capacity();
    for (size_t k = 0; k < elements.size(); ++k)
        map.Insert(Value(elements, k, 0));
    EXPECT_EQ(map.Capacity(), nCapacity);
    for (size_t k = 0; k < elements.size(); k += 997)
        ASSERT_EQ(map.Find(elements[k].GetElementId()), Value(elements, k, 0));
}

TEST(RefArray, RandomEditsAgreeWithAStandardVector)
{
    std::mt19937 random(5);
    auto ref = [](uint32_t k) { return reinterpret_cast<CObject*>(static_cast<uintptr_t>(0x1000 + 16 * k)); };
    for (int round = 0; round < 200; ++round) {
        QN_RefArray<CObject*> a;
        std::vector<CObject*> v;
        // Mostly short arrays, so that they move between the inline entries and the heap.
        const uint32_t nLimit = round % 4 == 0 ? 40 : 4;
        for (int step = 0; step < 60; ++step) {
            const uint32_t op = random() % 8;
            if ((op <= 2 && v.size() < nLimit) || v.empty()) {
                a.push_back(ref(step));
                v.push_back(ref(step));
            } else if (op == 3) {
                const size_t at = random() % v.size();
                a.erase(a.begin() + at);
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (op == 4 && v.size() < nLimit) {
                const size_t at = random() % (v.size() + 1);
                a.insert(a.begin() + at, ref(100 + step));
                v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), ref(100 + step));
            } else if (op == 5) {
                QN_RefArray<CObject*> copy(a);
                QN_RefArray<CObject*> moved(std::move(copy));
                ASSERT_TRUE(copy.empty());
                a = moved;
            } else if (op == 6) {
                QN_RefArray<CObject*> other;
                other = std::move(a);
                ASSERT_TRUE(a.empty());
                a = std::move(other);
                a.reserve(random() % 8);
            } else {
                a.pop_back();
                v.pop_back();
            }
            ASSERT_EQ(a.size(), v.size()) << "round " << round << " step " << step;
            ASSERT_TRUE(a == v) << "round " << round << " step " << step;
        }
        a = {ref(1), ref(2), ref(3)};
        EXPECT_EQ(static_cast<std::vector<CObject*>>(a), (std::vector<CObject*>{ref(1), ref(2), ref(3)}));
        a.clear();
        EXPECT_TRUE(a.empty());
    }
}

// The edges of the two entries kept inside: the third entry moves them to the heap, emptying
// and shrinking inside leaves no entry behind, and a null reference is an entry like any.
TEST(RefArray, EntriesAtTheInsideAndHeapBoundaries)
{
    auto ref = [](uint32_t k) { return reinterpret_cast<CObject*>(static_cast<uintptr_t>(0x1000 + 16 * k)); };
    using Array = QN_RefArray<CObject*>;
    using Vector = std::vector<CObject*>;
    struct Case
    {
        const char* what;
        void (*edit)(Array&, CObject* const* r);
        std::vector<int> expected;  // indices into r, -1 for a null reference
        size_t capacity;
    };
    const Case cases[] = {
        {"two stay inside", [](Array& a, CObject* const* r) { a.push_back(r[0]); a.push_back(r[1]); }, {0, 1}, 2},
        {"the third spills", [](Array& a, CObject* const* r) { a = {r[0], r[1]}; a.push_back(r[2]); }, {0, 1, 2}, 4},
        {"an insert at the front spills",
         [](Array& a, CObject* const* r) { a = {r[0], r[1]}; a.insert(a.begin(), r[2]); }, {2, 0, 1}, 4},
        {"the fifth grows the heap", [](Array& a, CObject* const* r) { a = {r[0], r[1], r[2], r[3]}; a.push_back(r[4]); },
         {0, 1, 2, 3, 4}, 8},
        {"erase inside, then push", [](Array& a, CObject* const* r) { a = {r[0], r[1]}; a.erase(a.begin()); a.push_back(r[2]); },
         {1, 2}, 2},
        {"pop to empty inside, then push",
         [](Array& a, CObject* const* r) { a = {r[0], r[1]}; a.pop_back(); a.pop_back(); a.push_back(r[3]); }, {3}, 2},
        {"erase both inside", [](Array& a, CObject* const* r) { a = {r[0], r[1]}; a.erase(a.begin(), a.end()); }, {}, 2},
        {"shrink on the heap to two and one",
         [](Array& a, CObject* const* r) { a = {r[0], r[1], r[2]}; a.erase(a.begin() + 1); a.pop_back(); }, {0}, 3},
        {"clear on the heap keeps its room",
         [](Array& a, CObject* const* r) { a = {r[0], r[1], r[2]}; a.clear(); a.push_back(r[4]); }, {4}, 3},
        {"resize down inside and up", [](Array& a, CObject* const* r) { a = {r[0], r[1]}; a.resize(1); a.resize(2, r[5]); },
         {0, 5}, 2},
        {"reserve within two stays inside", [](Array& a, CObject* const* r) { a.reserve(2); a.push_back(r[1]); }, {1}, 2},
        {"null entries", [](Array& a, CObject* const*) { a.resize(3); a.erase(a.begin()); }, {-1, -1}, 3},
        {"a null first entry", [](Array& a, CObject* const* r) { a.push_back(nullptr); a.push_back(r[1]); a.pop_back(); },
         {-1}, 2},
        {"moved from the heap", [](Array& a, CObject* const* r) { Array h{r[0], r[1], r[2]}; a = std::move(h); h.push_back(r[6]);
             a.push_back(h.front()); }, {0, 1, 2, 6}, 6},
    };
    CObject* r[7];
    for (uint32_t k = 0; k < 7; ++k)
        r[k] = ref(k);
    for (const Case& c : cases) {
        Array a;
        c.edit(a, r);
        Vector expected;
        for (const int e : c.expected)
            expected.push_back(e < 0 ? nullptr : r[e]);
        EXPECT_EQ(a.size(), expected.size()) << c.what;
        EXPECT_EQ(a.empty(), expected.empty()) << c.what;
        EXPECT_TRUE(a == expected) << c.what;
        EXPECT_EQ(a.capacity(), c.capacity) << c.what;
        EXPECT_EQ(static_cast<size_t>(a.end() - a.begin()), expected.size()) << c.what;
    }
    EXPECT_EQ(sizeof(QN_RefArray<CObject*>), 2 * sizeof(void*));
}

TEST(OrderList, LabelsFollowTheListThroughCrowdedInsertions)
{
    std::mt19937 random(11);
    QN_OrderList order;
    std::list<QN_OrderNode> storage;
    std::vector<QN_OrderNode*> inList;  // the expected order
    for (int i = 0; i < 3000; ++i) {
        storage.emplace_back();
        QN_OrderNode* n = &storage.back();
        // Mostly right after one hot node, so that the room there is used up and windows are
        // relabelled; sometimes at the ends or anywhere, and sometimes one leaves.
        const size_t at = inList.empty() ? 0 : (i % 5 ? std::min<size_t>(3, inList.size()) : random() % (inList.size() + 1));
        QN_OrderNode* after = at == 0 ? nullptr : inList[at - 1];
        order.InsertAfter(after, n);
        inList.insert(inList.begin() + static_cast<std::ptrdiff_t>(at), n);
        if (i % 7 == 6) {
            const size_t gone = random() % inList.size();
            order.Unlink(inList[gone]);
            inList.erase(inList.begin() + static_cast<std::ptrdiff_t>(gone));
        }
    }
    ASSERT_EQ(order.Count(), inList.size());
    const QN_OrderNode* p = order.First();
    for (size_t i = 0; i < inList.size(); ++i, p = p->m_pNext) {
        ASSERT_EQ(p, inList[i]);
        if (i > 0) {
            ASSERT_TRUE(QN_OrderList::Before(inList[i - 1], inList[i])) << "at " << i;
        }
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(order.Last(), inList.back());
}
