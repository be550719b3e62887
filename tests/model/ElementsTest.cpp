/*
 * Checks the model's elements: label widths, label and comment indexing, export labels, the end
 * points of a sub-relation, class records, and list positions. The label tests set a label or
 * member and then read the width back, so each expected number depends on the calls before it in
 * the same test. The list tests follow a position stored in the element itself, first where the
 * test assigns it by hand, then where the list operations keep it up to date. Order() reads a
 * sub-relation list from both ends, so a broken link in either direction shows up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/Elements.h"

TEST(Elements, StratumAtAPlaceHasTheDefaultLabelAndFlags)
{
    QNCStratum s(3, 10);
    EXPECT_EQ(s.GetLabel(), "stratum");
    EXPECT_EQ(s.GetComment(), "stratum");
    // The width is the label's length plus 4: "stratum" has 7 characters and gives 11, "A B" has 3
    // and gives 7 below.
    EXPECT_EQ(s.GetWidth(), 11);
    EXPECT_EQ(s.m_nFlags, 0x0F);
    // A stratum has a single label, so index 5 is accepted and the answer is index 0.
    EXPECT_EQ(s.SetLabel("A B", 5), 0);
    EXPECT_EQ(s.GetWidth(), 7);
}

// A member adds its label's length plus 2 to the set's width. The empty set starts at 4, "12" and
// "3a" add 4 each to reach 12, shortening "12" to "1" gives 11, and removing "3a" gives 7.
TEST(Elements, EqualSetWidthFollowsItsMembers)
{
    QNCComposite c(0, 1);
    EXPECT_EQ(c.GetWidth(), 4);
    // Index -1 asks for the label of the whole set, its members joined by "="; in SetLabel the
    // same index appends a member.
    EXPECT_EQ(c.GetLabel(-1), "");
    c.SetLabel("12", -1);
    c.SetLabel("3a", -1);
    EXPECT_EQ(c.GetWidth(), 12);
    EXPECT_EQ(c.GetLabel(-1), "12=3a");
    EXPECT_EQ(c.SetLabel("1", 0), 0);
    EXPECT_EQ(c.GetWidth(), 11);
    EXPECT_TRUE(c.RemoveMember(1));
    EXPECT_EQ(c.GetWidth(), 7);
    // An index that names no member changes nothing.
    EXPECT_FALSE(c.RemoveMember(1));
    EXPECT_FALSE(c.RemoveMember(-1));
    EXPECT_EQ(c.GetWidth(), 7);
    EXPECT_EQ(c.GetMemberCount(), 1);

    // SetLabel answers the index where the label landed. One member is left here, so the appended
    // one is at 1, with an empty comment of its own.
    EXPECT_EQ(c.SetLabel("x", 7), 1);  // out of range appends
    EXPECT_EQ(c.GetComment(1), "");
    // Unlike SetLabel, SetComment does not append: index 2 is past the two members, and the
    // comment array keeps one entry per member.
    c.SetComment("ignored", 2);
    EXPECT_EQ(c.m_aMemberComments.size(), 2u);
    EXPECT_EQ(c.GetLabel(5), "");
}

TEST(Elements, MemberOperationsNeverLeaveASetNarrowerThanItsLabels)
{
    // A set of members AB and CD, whose labels give 2 + 4 + 4 = 10: at 4 it is as a file of
    // the oldest element schema opens it (the width of its empty label).
    struct Case
    {
        const char* name;
        int32_t width;
        std::function<void(QNCComposite&)> op;
        int32_t expected;
    } cases[] = {
        {"removing a member of a narrow set", 4, [](QNCComposite& c) { c.RemoveMember(1); }, 6},
        {"removing every member of a narrow set", 4, [](QNCComposite& c) { c.RemoveMember(1), c.RemoveMember(0); }, 2},
        {"renaming a member of a narrow set", 4, [](QNCComposite& c) { c.SetLabel("A", 0); }, 9},
        {"appending to a narrow set", 4, [](QNCComposite& c) { c.SetLabel("E", -1); }, 13},
        // Sets at their labels' width or wider change by the change of the labels alone.
        {"removing from a set made by the equal merge", 10, [](QNCComposite& c) { c.RemoveMember(1); }, 6},
        {"removing from a set built member by member", 12, [](QNCComposite& c) { c.RemoveMember(0); }, 8},
        {"renaming in a set built member by member", 12, [](QNCComposite& c) { c.SetLabel("ABC", 1); }, 13},
    };
    for (const Case& k : cases) {
        QNCComposite c(0, 1);
        // The fields are filled directly because SetLabel would adjust the width itself, and the
        // narrow starting state could not be set up that way. Labels and comments must get the
        // same number of entries.
        c.m_aMemberLabels = {"AB", "CD"};
        c.m_aMemberComments = {"", ""};
        c.m_nWidth = k.width;
        k.op(c);
        EXPECT_EQ(c.GetWidth(), k.expected) << k.name;
        EXPECT_GE(c.GetWidth(), c.GetLabelsWidth()) << k.name;
    }
}

TEST(Elements, ExportLabels)
{
    struct Case
    {
        const char* label;
        uint32_t duplicate;
        int maxLength;
        const char* expected;
    } cases[] = {
        {"Pit 3", 0, 12, "Pit_3"},
        {"ABCDEFGHIJKLMN", 2, 12, "ABCDEFGHIJ_2"},
        {"ABCDEFGHIJKLMN", 2, -1, "ABCDEFGHIJKLMN_2"},
        {"A", 1234, 4, "1234"},
    };
    for (const Case& c : cases) {
        QNCStratum s;
        s.SetLabel(c.label);
        s.m_aScratch = {c.duplicate};
        EXPECT_EQ(s.GetExportLabel(c.maxLength), c.expected) << c.label;
    }
    QNCComposite set;
    set.SetLabel("a b");
    set.SetLabel("c");
    // One duplicate number per member, in member order: "a b" gets none and "c" gets 1. Index -1
    // joins the export labels with ", ", and an index past the members gives an empty string.
    set.m_aScratch = {0, 1};
    EXPECT_EQ(set.GetExportLabel(12, -1), "a_b, c_1");
    EXPECT_EQ(set.GetExportLabel(12, 1), "c_1");
    EXPECT_EQ(set.GetExportLabel(12, 2), "");
}

TEST(Elements, SubRelationEndPointsAndClassRecords)
{
    QNCStratum s(3, 10);
    s.SetLabel("ABC");  // width 7
    QNCDummy d(2, 20);
    QNCSubRelation sub(&s, &d);
    QN_LevelPoint upper, lower;
    EXPECT_TRUE(sub.GetEndPoints(upper, lower));
    // The dummy's end at level 2 comes out as the upper one although it was passed second. The
    // stratum's end lies at the middle of its width, rounded down: 10 + 7 / 2 = 13.
    EXPECT_EQ(upper, (QN_LevelPoint{2, 20}));
    EXPECT_EQ(lower, (QN_LevelPoint{3, 13}));

    QNCComposite c;
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(QNCStratum)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(QNCObject)));
    EXPECT_FALSE(d.IsKindOf(RUNTIME_CLASS(QNCStratum)));
    EXPECT_EQ(RUNTIME_CLASS(QNCSubRelation)->m_wSchema, 2);
    EXPECT_NE(s.GetElementId(), d.GetElementId());
}

TEST(Elements, ListPositionIsNoneOutsideTheListAndTheEntryInside)
{
    QNNodeList list;
    QNCDummy d(2, 5);
    EXPECT_FALSE(d.m_posNode.has_value());
    EXPECT_FALSE(static_cast<bool>(d.m_posNode));
    // The first entry of a list and its end are positions like any other.
    d.m_posNode = list.insert(list.end(), &d);
    ASSERT_TRUE(d.m_posNode);
    EXPECT_EQ(*d.m_posNode, list.begin());
    EXPECT_EQ(**d.m_posNode, &d);
    const std::optional<QNNodePos> copy = d.m_posNode;
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, list.begin());
    // Having a value means that a position was stored, not that it refers to an element: end()
    // counts as set and must not be dereferenced.
    d.m_posNode = list.end();
    EXPECT_TRUE(d.m_posNode.has_value());
    d.m_posNode.reset();
    EXPECT_FALSE(d.m_posNode);
    EXPECT_FALSE(static_cast<std::optional<QNNodePos>>(d.m_posNode).has_value());
    EXPECT_THROW(d.m_posNode.value(), std::bad_optional_access);
    d.m_posNode = std::nullopt;
    EXPECT_FALSE(d.m_posNode.has_value());
}

namespace {

// The list's elements in order, read forwards and checked against a backward read and size().
std::vector<int32_t> Order(const QNSubRelationList& list)
{
    std::vector<int32_t> forward, backward;
    for (QNCSubRelation* p : list)
        forward.push_back(p->m_nTrack);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        backward.insert(backward.begin(), (*it)->m_nTrack);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward.size(), list.size());
    EXPECT_EQ(list.empty(), forward.empty());
    return forward;
}

}  // namespace

TEST(Elements, IntrusiveListKeepsOrderSizeAndEachElementsPosition)
{
    // Declared before the lists, so the elements are destroyed after them; the list named other
    // still links d[1] when the test ends.
    std::vector<std::unique_ptr<QNCSubRelation>> d;
    for (int32_t i = 0; i < 5; ++i) {
        d.push_back(std::make_unique<QNCSubRelation>());
        d.back()->m_nTrack = i;
    }
    QNSubRelationList list, other;
    const QNCSubRelation& d0 = *d[0];
    EXPECT_FALSE(d0.m_posSubRelation.has_value());
    EXPECT_FALSE(static_cast<bool>(d0.m_posSubRelation));
    // Dereferencing an unset position is defined here and gives a default-constructed one, whereas
    // value() throws as std::optional does.
    EXPECT_EQ(*d0.m_posSubRelation, QNSubRelationPos());
    EXPECT_FALSE(static_cast<std::optional<QNSubRelationPos>>(d0.m_posSubRelation).has_value());
    EXPECT_THROW(d0.m_posSubRelation.value(), std::bad_optional_access);
    EXPECT_EQ(Order(list), std::vector<int32_t>{});

    list.push_back(d[1].get());
    list.push_front(d[0].get());
    // at3 is kept for the rest of the test: it must stay valid while neighbours are inserted,
    // erased and spliced, and while its own entry moves.
    const QNSubRelationPos at3 = list.insert(list.end(), d[3].get());
    list.insert(at3, d[2].get());
    list.push_back(d[4].get());
    EXPECT_EQ(Order(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.front(), d[0].get());
    EXPECT_EQ(list.back(), d[4].get());
    // Each element's position is its own entry, the first and the last like the others.
    for (const auto& p : d) {
        ASSERT_TRUE(p->m_posSubRelation);
        EXPECT_EQ(**p->m_posSubRelation, p.get());
    }
    EXPECT_EQ(*d0.m_posSubRelation, list.begin());
    EXPECT_EQ(std::next(*d[4]->m_posSubRelation), list.end());
    EXPECT_EQ(static_cast<std::optional<QNSubRelationPos>>(d[2]->m_posSubRelation), std::prev(at3));

    // Erase answers the entry that followed; the element is then in no list.
    EXPECT_EQ(list.erase(*d[2]->m_posSubRelation), at3);
    EXPECT_FALSE(d[2]->m_posSubRelation);
    list.pop_front();
    list.pop_back();
    EXPECT_FALSE(d[0]->m_posSubRelation || d[4]->m_posSubRelation);
    EXPECT_EQ(Order(list), (std::vector<int32_t>{1, 3}));

    // Splicing one element within a list, onto itself and beside itself, and from another.
    list.splice(list.begin(), list, at3);
    EXPECT_EQ(Order(list), (std::vector<int32_t>{3, 1}));
    // Moving an entry before itself, or before the entry that already follows it, must leave the
    // order alone; unlinking it first would lose the place to insert at.
    list.splice(at3, list, at3);
    list.splice(std::next(at3), list, at3);
    EXPECT_EQ(Order(list), (std::vector<int32_t>{3, 1}));
    other.push_back(d[0].get());
    other.push_back(d[2].get());
    // The moved element must leave other's count and join this list's, which Order() checks
    // through size() on both sides.
    list.splice(std::next(list.begin()), other, other.begin());
    EXPECT_EQ(Order(list), (std::vector<int32_t>{3, 0, 1}));
    EXPECT_EQ(Order(other), (std::vector<int32_t>{2}));
    other.push_front(d[4].get());
    // A whole list moves in order and leaves the other empty.
    list.splice(*d[0]->m_posSubRelation, other);
    EXPECT_EQ(Order(list), (std::vector<int32_t>{3, 4, 2, 0, 1}));
    EXPECT_EQ(Order(other), std::vector<int32_t>{});
    // The other list is empty by now, so this splice must change nothing.
    list.splice(list.end(), other);
    EXPECT_EQ(list.size(), 5u);

    // A copy of an element is in no list; clearing takes every element out.
    const QNCSubRelation copy(*d[3]);
    EXPECT_FALSE(copy.m_posSubRelation);
    list.clear();
    EXPECT_EQ(Order(list), std::vector<int32_t>{});
    for (const auto& p : d)
        EXPECT_FALSE(p->m_posSubRelation);
    // An element taken out by clear() can enter another list straight away.
    other.push_back(d[1].get());
    EXPECT_EQ(Order(other), std::vector<int32_t>{1});
}
