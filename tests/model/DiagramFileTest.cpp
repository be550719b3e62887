// The diagram file: the fixtures of tests/data/files open to the expected diagrams and save
// back byte for byte; damaged and inconsistent files are refused; saving never harms the file
// it replaces.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "model/QN_FileWrite.h"
#include "support/DocumentChecks.h"
#include "support/FakeUserInterface.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

Bytes Fixture(const std::string& name) { return ReadFile(fs::path(QUARNEL_TEST_DATA) / "files" / name); }

// The bytes a document saves to.
Bytes StoreBytes(CQuarnelDoc& doc)
{
    Bytes out;
    CArchive ar(&out, &doc);
    doc.Serialize(ar);
    return out;
}

class DiagramFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quarnel-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // Copies kept by saves in place go to a state folder of the test's own, which a user
        // without privileges may write too.
        fs::create_directory(m_dir / "state");
        fs::create_directory(m_dir / "tmp");
        ::chmod((m_dir / "state").c_str(), 0777);
        ::chmod((m_dir / "tmp").c_str(), 0777);
        for (const char* name : {"XDG_STATE_HOME", "TMPDIR"})
            if (const char* value = std::getenv(name))
                m_savedEnvironment.emplace_back(name, value);
        ::setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
        ::setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : m_savedEnvironment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::chmod(m_dir.c_str(), 0700);
        fs::remove_all(m_dir);
    }

    std::string Put(const std::string& name, const Bytes& data)
    {
        fs::path p = m_dir / name;
        WriteFile(p, data);
        return p.string();
    }

    // Opens the bytes as a file; the document and the boxes shown stay for the test.
    bool Open(CQuarnelDoc& doc, const Bytes& data, const std::string& name = "diagram.qn")
    {
        return doc.OnOpenDocument(Put(name, data));
    }

    // The files of the test's folder, besides the state and temporary folders.
    size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})) - 2; }
    // The copies that saves in place keep (complete or not).
    std::vector<fs::path> KeptCopies() const
    {
        std::vector<fs::path> files;
        if (fs::exists(m_dir / "state" / "Varnix"))
            for (const auto& entry : fs::directory_iterator(m_dir / "state" / "Varnix"))
                files.push_back(entry.path());
        return files;
    }

    FakeUserInterface m_ui;
    fs::path m_dir;
    std::vector<std::pair<std::string, std::string>> m_savedEnvironment;
};

QNCStratum* NodeAt(CQuarnelDoc& doc, size_t i)
{
    auto it = doc.m_lstNodes.begin();
    std::advance(it, i);
    return DynamicDowncast<QNCStratum>(*it);
}

struct Edit
{
    size_t offset;
    Bytes expect;   // the bytes found there (checked, so that the table keeps to the fixture)
    Bytes replace;  // what stands there instead
};

Bytes Apply(Bytes data, const std::vector<Edit>& edits)
{
    // From the last offset to the first, so that earlier offsets stay valid.
    std::vector<Edit> sorted = edits;
    std::sort(sorted.begin(), sorted.end(), [](const Edit& x, const Edit& y) { return x.offset > y.offset; });
    for (const Edit& e : sorted) {
        EXPECT_LE(e.offset + e.expect.size(), data.size());
        EXPECT_EQ(Bytes(data.begin() + e.offset, data.begin() + e.offset + e.expect.size()), e.expect)
            << "at " << e.offset;
        data.erase(data.begin() + e.offset, data.begin() + e.offset + e.expect.size());
        data.insert(data.begin() + e.offset, e.replace.begin(), e.replace.end());
    }
    return data;
}

// ----- fixtures that open and save back -----

TEST_F(DiagramFileTest, EmptyDiagramLayout)
{
    const Bytes file = Fixture("empty.qn");
    ASSERT_EQ(file.size(), 603u);

    // Width 50, 15 levels of height 2, nothing else: the fixed part is the fixture's.
    CQuarnelDoc fresh;
    fresh.m_nWidth = 50;
    fresh.m_nLevels = 15;
    fresh.m_aLevelHeight.assign(15, 2);
    fresh.m_aTrackCount.assign(15, 0);
    Bytes written = StoreBytes(fresh);
    ASSERT_GE(written.size(), 169u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 169), Bytes(file.begin(), file.begin() + 169));

    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, file));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_nWidth, 50);
    EXPECT_EQ(doc.m_nLevels, 15);
    EXPECT_EQ(doc.m_aLevelHeight, std::vector<int32_t>(15, 2));
    EXPECT_TRUE(doc.m_lstNodes.empty());
    EXPECT_EQ(doc.m_nNextConGroup, 1);
    EXPECT_EQ(CheckInvariants(doc), "");
    EXPECT_EQ(StoreBytes(doc), file);
}

TEST_F(DiagramFileTest, SmallFixtureOpensToItsObjects)
{
    const Bytes file = Fixture("small.qn");
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, file));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(CheckInvariants(doc), "");

    EXPECT_EQ(doc.m_nWidth, 62);
    EXPECT_EQ(doc.m_nLevels, 15);
    EXPECT_EQ(doc.m_aTrackCount, std::vector<uint32_t>(15, 0));
    ASSERT_EQ(doc.m_lstNodes.size(), 3u);
    QNCStratum* a = NodeAt(doc, 0);
    QNCStratum* b = NodeAt(doc, 1);
    QNCStratum* c = NodeAt(doc, 2);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->m_strLabel, "A");
    EXPECT_EQ(a->m_strComment, "A");
    EXPECT_EQ(a->m_nLevel, 0);
    EXPECT_EQ(a->m_nPosition, 1);
    EXPECT_EQ(a->m_nFlags, 0x0F);
    EXPECT_EQ(a->m_nWidth, 5);
    EXPECT_EQ(a->m_nRoundX, 20);
    EXPECT_EQ(c->m_nLevel, 1);
    EXPECT_EQ(c->m_nPosition, 7);

    ASSERT_EQ(doc.m_lstRelations.size(), 1u);
    QNCRelation* r = doc.m_lstRelations.front();
    EXPECT_EQ(r->m_pFrom, a);  // written in the node list, referenced again by the relation
    EXPECT_EQ(r->m_pTo, b);
    ASSERT_EQ(a->m_aOutRelations.size(), 1u);
    EXPECT_EQ(a->m_aOutRelations[0], r);
    ASSERT_EQ(b->m_aInRelations.size(), 1u);
    EXPECT_EQ(b->m_aInRelations[0], r);

    ASSERT_EQ(doc.m_lstSubRelations.size(), 1u);
    QNCSubRelation* s = doc.m_lstSubRelations.front();
    EXPECT_EQ(s->m_pEndA, a);
    EXPECT_EQ(s->m_pEndB, b);
    EXPECT_EQ(s->m_aRelations, std::vector<QNCRelation*>{r});
    EXPECT_EQ(r->m_aSubRelations, std::vector<QNCSubRelation*>{s});

    ASSERT_EQ(doc.m_lstConGroups.size(), 1u);
    QNCConRelation* g = doc.m_lstConGroups.front();
    EXPECT_EQ(g->m_strLabel, "1");
    EXPECT_EQ(g->m_lstMembers, (std::list<QNCStratum*>{b, c}));
    EXPECT_EQ(b->m_pConGroup, g);
    EXPECT_EQ(c->m_pConGroup, g);
    EXPECT_EQ(a->m_pConGroup, nullptr);
    EXPECT_EQ(doc.m_nNextConGroup, 2);
    EXPECT_EQ(doc.m_Properties.m_strNewLabel, "&n");
    EXPECT_EQ(doc.GetElementCount(), 6u);

    EXPECT_EQ(StoreBytes(doc), file);
}

TEST_F(DiagramFileTest, EqualSetAndBendNodesSaveBackByteForByte)
{
    const Bytes file = Fixture("equal-set.qn");
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, file));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_EQ(CheckInvariants(doc), "");
    ASSERT_EQ(doc.m_lstNodes.size(), 4u);
    auto* e = DynamicDowncast<QNCComposite>(doc.m_lstNodes.front());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_aMemberLabels, (std::vector<std::string>{"P 1", "Q"}));
    EXPECT_EQ(e->m_aMemberComments, (std::vector<std::string>{"first", ""}));
    EXPECT_EQ(e->GetLabel(-1), "P 1=Q");
    EXPECT_EQ(e->m_nWidth, 12);
    EXPECT_EQ(e->m_nRoundX, 30);
    EXPECT_EQ(e->m_nRoundY, 40);
    QNCRelation* r = doc.m_lstRelations.front();
    ASSERT_EQ(r->m_aDummies.size(), 2u);
    EXPECT_EQ(r->m_aDummies[0]->m_nLevel, 1);
    EXPECT_EQ(r->m_aDummies[1]->m_nLevel, 2);
    ASSERT_EQ(r->m_aSubRelations.size(), 3u);
    EXPECT_EQ(r->m_aSubRelations[0]->m_nTrack, 1);
    EXPECT_EQ(r->m_aSubRelations[1]->m_nTrack, 0);
    EXPECT_EQ(r->m_aSubRelations[2]->m_nTrack, 1);
    EXPECT_EQ(doc.m_aTrackCount, (std::vector<uint32_t>{1, 0, 1, 0, 0}));
    EXPECT_EQ(StoreBytes(doc), file);
}

TEST_F(DiagramFileTest, OlderSchemasOpenAndSaveInTheCurrentOnes)
{
    // Sub-relations without tracks and a group without a label: the tracks are recomputed,
    // the group is numbered from 1 whatever the document counted before, and the stored
    // counter then holds.
    CQuarnelDoc doc;
    doc.m_nNextConGroup = 9;
    ASSERT_TRUE(Open(doc, Fixture("small-old-schemas.qn")));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(CheckInvariants(doc), "");
    EXPECT_EQ(doc.m_lstConGroups.front()->m_strLabel, "1");
    EXPECT_EQ(doc.m_nNextConGroup, 2);
    EXPECT_EQ(doc.m_aTrackCount.size(), 15u);

    CQuarnelDoc current;
    ASSERT_TRUE(Open(current, Fixture("small.qn"), "current.qn"));
    EXPECT_EQ(DumpDocument(doc), DumpDocument(current));
    EXPECT_EQ(StoreBytes(doc), Fixture("small.qn"));
}

TEST_F(DiagramFileTest, OlderElementsWithoutLinksAreLinkedFromTheElementsNamingThem)
{
    // Bend nodes, strata and groups of schema 0 store none of their links; each fixture is
    // the diagram of a current one and saves to it (the group of schema 0 has no label).
    const struct
    {
        const char* fixture;
        Bytes saved;
    } cases[] = {
        {"equal-set-old-bends.qn", Fixture("equal-set.qn")},
        {"small-old-strata.qn", Fixture("small.qn")},
        {"small-old-group.qn", Apply(Fixture("small.qn"), {{337, {0x01, 0x31}, {0x00}}})},
    };
    for (const auto& c : cases) {
        m_ui.m_boxes.clear();
        CQuarnelDoc doc;
        ASSERT_TRUE(Open(doc, Fixture(c.fixture))) << c.fixture;
        EXPECT_TRUE(m_ui.m_boxes.empty()) << c.fixture;
        EXPECT_EQ(CheckInvariants(doc), "") << c.fixture;
        EXPECT_EQ(StoreBytes(doc), c.saved) << c.fixture;
    }
}

TEST_F(DiagramFileTest, OldLayoutOpens)
{
    CQuarnelDoc doc;
    doc.m_Properties.m_strNewLabel = "changed";
    ASSERT_TRUE(Open(doc, Fixture("old-layout.qn")));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(CheckInvariants(doc), "");
    EXPECT_EQ(doc.m_nWidth, 50);
    EXPECT_EQ(doc.m_nLevels, 15);
    EXPECT_EQ(doc.m_aTrackCount.size(), 15u);  // recomputed
    ASSERT_EQ(doc.m_lstNodes.size(), 3u);
    QNCStratum* a = NodeAt(doc, 0);
    QNCStratum* b = NodeAt(doc, 1);
    QNCStratum* c = NodeAt(doc, 2);
    ASSERT_TRUE(a && b && c);
    for (QNCStratum* s : {a, b, c}) {
        EXPECT_EQ(s->m_nRoundX, 20);
        EXPECT_EQ(s->m_nRoundY, 20);
        EXPECT_EQ(s->m_nWidth, 5);
        EXPECT_EQ(s->m_strComment, s->m_strLabel);
    }
    EXPECT_EQ(c->m_nPosition, 7);
    QNCRelation* r = doc.m_lstRelations.front();
    EXPECT_EQ(r->m_pFrom, a);
    EXPECT_EQ(r->m_pTo, b);
    EXPECT_EQ(a->m_aOutRelations, std::vector<QNCRelation*>{r});
    EXPECT_EQ(b->m_aInRelations, std::vector<QNCRelation*>{r});
    QNCSubRelation* s = doc.m_lstSubRelations.front();
    EXPECT_EQ(r->m_aSubRelations, std::vector<QNCSubRelation*>{s});
    EXPECT_EQ(s->m_aRelations, std::vector<QNCRelation*>{r});
    QNCConRelation* g = doc.m_lstConGroups.front();
    EXPECT_EQ(g->m_strLabel, "1");
    EXPECT_EQ(g->m_lstMembers, (std::list<QNCStratum*>{b, c}));
    EXPECT_EQ(c->m_pConGroup, g);
    EXPECT_EQ(doc.m_nNextConGroup, 2);
    // No settings record: the constructor's defaults, not the document's earlier ones.
    EXPECT_EQ(doc.m_Properties.m_strNewLabel, "&id");
}

TEST_F(DiagramFileTest, OldLayoutRelationArraysFollowTheFileOrder)
{
    // Two relations from A (ids 200, 201) to B and C: A's out-relations in file order.
    Bytes file = Fixture("old-layout.qn");
    Bytes extra = {0xC9, 0, 0, 0, 0x64, 0, 0, 0, 0x66, 0, 0, 0, 0, 0, 0, 0};
    file[176] = 2;
    file.insert(file.begin() + 200, extra.begin(), extra.end());
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, file));
    QNCStratum* a = NodeAt(doc, 0);
    ASSERT_EQ(a->m_aOutRelations.size(), 2u);
    EXPECT_EQ(a->m_aOutRelations[0]->m_pTo, NodeAt(doc, 1));
    EXPECT_EQ(a->m_aOutRelations[1]->m_pTo, NodeAt(doc, 2));
    EXPECT_EQ(CheckInvariants(doc), "");
}

TEST_F(DiagramFileTest, OldLayoutBendNodesTakeTheirSubRelations)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("old-layout-bend.qn")));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_EQ(CheckInvariants(doc), "");
    ASSERT_EQ(doc.m_lstNodes.size(), 3u);
    auto it = doc.m_lstNodes.begin();
    auto* a = DynamicDowncast<QNCStratum>(*it++);
    auto* d = DynamicDowncast<QNCDummy>(*it++);
    auto* c = DynamicDowncast<QNCStratum>(*it++);
    ASSERT_TRUE(a && d && c);
    EXPECT_EQ(d->m_nPosition, 3);
    QNCRelation* r = doc.m_lstRelations.front();
    EXPECT_EQ(r->m_pFrom, a);
    EXPECT_EQ(r->m_pTo, c);
    EXPECT_EQ(r->m_aDummies, std::vector<QNCDummy*>{d});
    std::vector<QNCSubRelation*> subs(doc.m_lstSubRelations.begin(), doc.m_lstSubRelations.end());
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(r->m_aSubRelations, subs);
    EXPECT_EQ(d->m_aSubRelations, subs);
    EXPECT_EQ(subs[0]->m_pEndA, a);
    EXPECT_EQ(subs[1]->m_pEndB, c);
    EXPECT_EQ(doc.m_aTrackCount.size(), 5u);
}

TEST_F(DiagramFileTest, OldLayoutRepeatedIdNamesTheLaterNode)
{
    // C takes B's id 101: the relation and the group then name C; B stays in the list.
    Bytes file = Fixture("old-layout.qn");
    file[146] = 0x65;  // C's id
    file[236] = 0x64;  // the group's second member: A
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, file));
    EXPECT_EQ(CheckInvariants(doc), "");
    QNCStratum* a = NodeAt(doc, 0);
    QNCStratum* b = NodeAt(doc, 1);
    QNCStratum* c = NodeAt(doc, 2);
    EXPECT_EQ(doc.m_lstRelations.front()->m_pTo, c);
    EXPECT_TRUE(b->m_aInRelations.empty());
    EXPECT_EQ(doc.m_lstConGroups.front()->m_lstMembers, (std::list<QNCStratum*>{c, a}));
    EXPECT_EQ(b->m_pConGroup, nullptr);
}

TEST_F(DiagramFileTest, ZeroLengthFileIsANewDiagram)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, {}));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_FALSE(doc.IsModified());
    const QN_AppDefaults& defaults = QN_Defaults();
    EXPECT_EQ(doc.m_nWidth, defaults.m_nDefaultPositions);
    EXPECT_EQ(doc.m_nLevels, defaults.m_nDefaultLevels);
    EXPECT_EQ(doc.m_aLevelHeight,
              std::vector<int32_t>(defaults.m_nDefaultLevels, defaults.m_defaultProperties.m_nMinLevelHeight));
    EXPECT_EQ(CheckInvariants(doc), "");
}

// ----- refused files -----

struct Damage
{
    const char* name;
    const char* fixture;
    std::vector<Edit> edits;
};

// The bytes of a bend node on level 2 without sub-relations, as a new object.
Bytes LoneBendNode()
{
    Bytes b = {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'Q', 'N', 'C', 'D', 'u', 'm', 'm', 'y', 0x00, 0x00, 0x04, 0x80};
    Bytes body = {2, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0, 0, 0};
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

const Damage kRefused[] = {
    // archive failures
    {"unknown class", "small.qn", {{174, {'m'}, {'n'}}}},
    {"newer schema of a stratum", "small.qn", {{161, {0x01}, {0x02}}}},
    {"relation of schema 0", "small.qn", {{226, {0x01}, {0x00}}}},
    {"sub-relation of schema 0", "small.qn", {{351, {0x02}, {0x00}}}},
    {"back reference not given out", "small.qn", {{241, {0x03, 0x00}, {0x40, 0x00}}}},
    {"object of the document's class in the node list", "small.qn", {{381, {0x07, 0x00}, {0x01, 0x80}}}},
    {"node list entry that is a relation", "small.qn", {{381, {0x07, 0x00}, {0x06, 0x00}}}},
    {"relation array entry that is a stratum", "small.qn", {{341, {0x06, 0x00}, {0x0A, 0x00}}}},
    {"group member that is a relation", "small.qn", {{297, {0x07, 0x00}, {0x06, 0x00}}}},
    {"group of a stratum that is a relation", "small.qn", {{331, {0x09, 0x00}, {0x06, 0x00}}}},
    {"sub-relation end that is a relation", "small.qn", {{371, {0x07, 0x00}, {0x06, 0x00}}}},
    {"unknown document class", "small.qn", {{14, {0x43, 0x51}, {0x51, 0x4E}}}},
    // extent and levels
    {"negative width", "small.qn", {{25, {0x3E, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}}}},
    {"negative level count", "small.qn", {{29, {0x0F, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}}}},
    {"level heights fewer than the levels", "small.qn", {{29, {0x0F}, {0x10}}}},
    {"track counts fewer than the levels", "small.qn",
     {{29, {0x0F}, {0x10}}, {33, {0x0F, 0x00}, {0x10, 0x00, 2, 0, 0, 0}}}},
    {"node beyond the last level", "small.qn", {{303, {0x01, 0, 0, 0}, {0x0F, 0, 0, 0}}}},
    {"node above the first level", "small.qn", {{190, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}}}},
    {"node on the lowest level a number holds", "small.qn", {{190, {0, 0, 0, 0}, {0, 0, 0, 0x80}}}},
    {"node on the highest level a number holds", "small.qn", {{303, {0x01, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0x7F}}}},
    {"levels decreasing along the node list", "small.qn", {{303, {0x01}, {0x00}}}},
    // places no writer gives a node
    {"node at a negative position", "small.qn", {{307, {0x07, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}}}},
    {"node ending beyond the bound of positions", "small.qn", {{307, {0x07, 0, 0, 0}, {0xFC, 0xFF, 0xFF, 0x1F}}}},
    {"widths adding up beyond the bound of positions", "small.qn",
     {{263, {0x05, 0, 0, 0}, {0, 0, 0, 0x10}}, {319, {0x05, 0, 0, 0}, {0, 0, 0, 0x10}}}},
    // lists
    {"node twice in the node list", "small.qn", {{383, {0x0A, 0x00}, {0x07, 0x00}}}},
    {"relation twice in the relation list", "small.qn", {{385, {0x01, 0x00, 0x06, 0x00}, {0x02, 0x00, 0x06, 0x00, 0x06, 0x00}}}},
    {"stratum in no list", "small.qn", {{157, {0x03}, {0x02}}, {383, {0x0A, 0x00}, {}}}},
    {"relation in no list", "small.qn", {{385, {0x01, 0x00, 0x06, 0x00}, {0x00, 0x00}}}},
    {"sub-relation in no list", "small.qn", {{389, {0x01, 0x00, 0x0C, 0x00}, {0x00, 0x00}}}},
    {"group in no list", "small.qn", {{393, {0x01, 0x00, 0x09, 0x00}, {0x00, 0x00}}}},
    // links that are not mutual
    {"relation without an upper stratum", "small.qn", {{241, {0x03, 0x00}, {0x00, 0x00}}}},
    {"relation missing from its lower stratum", "small.qn", {{339, {0x01, 0x00, 0x06, 0x00}, {0x00, 0x00}}}},
    {"relation twice in its lower stratum", "small.qn", {{339, {0x01, 0x00}, {0x02, 0x00, 0x06, 0x00}}}},
    {"group member naming no group", "small.qn", {{331, {0x09, 0x00}, {0x00, 0x00}}}},
    {"group member twice", "small.qn", {{295, {0x02, 0x00, 0x07, 0x00}, {0x03, 0x00, 0x07, 0x00, 0x07, 0x00}}}},
    {"sub-relation not listing its relation", "small.qn", {{373, {0x01, 0x00, 0x06, 0x00}, {0x00, 0x00}}}},
    {"sub-relation without an end", "small.qn", {{371, {0x07, 0x00}, {0x00, 0x00}}}},
    {"sub-relation with one end twice", "small.qn", {{371, {0x07, 0x00}, {0x03, 0x00}}}},
    {"bend node not listing a sub-relation that ends at it", "equal-set.qn",
     {{284, {0x02, 0x00, 0x0D, 0x00}, {0x01, 0x00}}}},
    // old layout
    {"old-layout node of an unknown kind", "old-layout.qn", {{74, {0x01}, {0x02}}}},
    {"old-layout relation to an unknown stratum", "old-layout.qn", {{188, {0x65}, {0x99}}}},
    {"old-layout path through a stratum", "old-layout.qn", {{198, {0x00, 0x00}, {0x01, 0x00, 0x64, 0, 0, 0}}}},
    {"old-layout sub-relation of an unknown relation", "old-layout.qn", {{218, {0xC8}, {0xC9}}}},
    {"old-layout group member unknown", "old-layout.qn", {{236, {0x66}, {0x99}}}},
    {"old-layout stratum in two groups", "old-layout.qn",
     {{222, {0x01}, {0x02}}, {240, {}, {0x02, 0, 0, 0, 0x01, 0x00, 0x65, 0, 0, 0}}}},
    {"old-layout extent too small", "old-layout.qn", {{4, {0x0F}, {0x01}}}},
    {"old-layout bend node of an unknown sub-relation", "old-layout-bend.qn", {{94, {0x2D, 0x01}, {0x2E, 0x01}}}},
    {"old-layout relation end that is a bend node", "old-layout-bend.qn", {{144, {0x66}, {0x67}}}},
};

TEST_F(DiagramFileTest, DamagedFilesAreRefused)
{
    for (const Damage& d : kRefused) {
        Bytes data = Apply(Fixture(d.fixture), d.edits);
        m_ui.m_boxes.clear();
        CQuarnelDoc doc;
        EXPECT_FALSE(Open(doc, data)) << d.name;
        ASSERT_EQ(m_ui.m_boxes.size(), 1u) << d.name;
        EXPECT_EQ(m_ui.m_boxes[0].text, "Unexpected file format.") << d.name;
        EXPECT_EQ(m_ui.m_boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(doc.m_lstNodes.empty() && doc.m_lstRelations.empty() && doc.m_lstSubRelations.empty() &&
                    doc.m_lstConGroups.empty())
            << d.name;
        EXPECT_EQ(doc.GetElementCount(), 0u) << d.name;
    }
}

TEST_F(DiagramFileTest, EveryCutShortFileIsRefused)
{
    // Read in memory (the open path's handling of the failure is shown above).
    for (const char* name : {"small.qn", "equal-set.qn", "old-layout.qn", "old-layout-bend.qn", "small-old-schemas.qn",
                             "equal-set-old-bends.qn", "small-old-group.qn", "small-old-strata.qn"}) {
        const Bytes file = Fixture(name);
        for (size_t n = 1; n < file.size(); ++n) {
            CQuarnelDoc doc;
            bool refused = false;
            try {
                CArchive ar(file.data(), n, &doc);
                doc.Serialize(ar);
            } catch (const CArchiveException&) {
                refused = true;
            }
            EXPECT_TRUE(refused) << name << " cut at " << n;
            EXPECT_EQ(doc.GetElementCount(), 0u) << name << " cut at " << n;
            EXPECT_TRUE(doc.m_lstNodes.empty() && doc.m_lstRelations.empty());
        }
    }
}

TEST_F(DiagramFileTest, DamageTheEditorCanLiveWithOpensAsStored)
{
    const Damage tolerated[] = {
        {"overlapping nodes of one level", "small.qn", {{307, {0x07}, {0x03}}}},
        {"nodes of one level out of position order", "small.qn", {{307, {0x07}, {0x00}}}},
        {"node ending at the bound of positions", "small.qn", {{307, {0x07, 0, 0, 0}, {0xFB, 0xFF, 0xFF, 0x1F}}}},
        {"bend node without sub-relations", "small.qn", {{157, {0x03}, {0x04}}, {385, {}, LoneBendNode()}}},
        {"bytes after the settings record", "small.qn", {{835, {}, {1, 2, 3}}}},
    };
    for (const Damage& d : tolerated) {
        Bytes data = Apply(Fixture(d.fixture), d.edits);
        m_ui.m_boxes.clear();
        CQuarnelDoc doc;
        EXPECT_TRUE(Open(doc, data)) << d.name;
        EXPECT_TRUE(m_ui.m_boxes.empty()) << d.name;
        Bytes saved = StoreBytes(doc);
        if (std::string(d.name) == "bytes after the settings record")
            EXPECT_EQ(saved, Fixture("small.qn"));
        else
            EXPECT_EQ(saved, data) << d.name;
        doc.RecalcLevelTracks(-1);
    }
}

TEST_F(DiagramFileTest, NegativeWidthsOpenAsTheirLabelsGiveAndLayOutWithNothingLost)
{
    // Earlier versions saved equal sets of negative width. E's labels "P 1" and "Q" give
    // 2 + 5 + 3; B's label gives 1 + 4.
    const struct
    {
        Damage damage;
        size_t node;
        int32_t width;
    } cases[] = {
        {{"equal set of negative width", "equal-set.qn", {{142, {0x0C, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}}}}, 0, 10},
        {{"grouped stratum of negative width", "small.qn", {{263, {0x05, 0, 0, 0}, {0x05, 0x00, 0xFF, 0xFF}}}}, 1, 5},
        {{"grouped stratum of negative width that may not be pushed", "small.qn",
          {{255, {0x0F}, {0x00}}, {263, {0x05, 0, 0, 0}, {0x05, 0x00, 0xFF, 0xFF}}}},
         1,
         5},
    };
    for (const auto& c : cases) {
        const char* name = c.damage.name;
        m_ui.m_boxes.clear();
        CQuarnelDoc doc;
        ASSERT_TRUE(Open(doc, Apply(Fixture(c.damage.fixture), c.damage.edits))) << name;
        EXPECT_TRUE(m_ui.m_boxes.empty()) << name;
        EXPECT_EQ(NodeAt(doc, c.node)->GetWidth(), c.width) << name;
        EXPECT_EQ(CheckInvariants(doc), "") << name;

        std::vector<std::string> labels;
        for (const QNCObject* p : doc.m_lstNodes)
            if (auto* s = DynamicDowncast<QNCStratum>(p))
                labels.push_back(s->GetLabel(-1));
        const size_t nRelations = doc.m_lstRelations.size();
        ASSERT_TRUE(doc.Generate()) << name;
        std::vector<std::string> laidOut;
        for (const QNCObject* p : doc.m_lstNodes)
            if (auto* s = DynamicDowncast<QNCStratum>(p)) {
                laidOut.push_back(s->GetLabel(-1));
                EXPECT_GE(s->GetWidth(), 5) << name;
            }
        std::sort(labels.begin(), labels.end());
        std::sort(laidOut.begin(), laidOut.end());
        EXPECT_EQ(laidOut, labels) << name;
        EXPECT_EQ(doc.m_lstRelations.size(), nRelations) << name;
        EXPECT_EQ(CheckInvariants(doc), "") << name;
        CQuarnelDoc again;
        EXPECT_TRUE(Open(again, StoreBytes(doc), "again.qn")) << name;
    }
}

TEST_F(DiagramFileTest, MemberOperationsOnANarrowSetSaveAFileThatOpens)
{
    // equal-set.qn with E at the width of its empty label, as a file of the oldest element
    // schema opens an equal set.
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Apply(Fixture("equal-set.qn"), {{142, {0x0C, 0, 0, 0}, {0x04, 0, 0, 0}}})));
    auto* e = DynamicDowncast<QNCComposite>(NodeAt(doc, 0));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetWidth(), 4);
    // Before, these took the width to 4 - 3 - 3 = -2, and the saved file was refused.
    ASSERT_TRUE(doc.SetMemberLabel(e, 1, ""));
    ASSERT_TRUE(e->RemoveMember(0));
    EXPECT_EQ(e->GetWidth(), 4);  // what the one empty label gives
    CQuarnelDoc again;
    ASSERT_TRUE(Open(again, StoreBytes(doc), "again.qn"));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_EQ(NodeAt(again, 0)->GetWidth(), 4);
}

// A consistent little diagram built through the document's list helpers: strata U (level 0)
// and L (level 2), relation U later than L through bend node D (level 1) and sub-relations
// U-D and D-L, and a group of U alone.
struct BuiltDiagram
{
    CQuarnelDoc doc;
    QNCStratum* u = new QNCStratum(0, 0);
    QNCDummy* d = new QNCDummy(1, 3);
    QNCStratum* l = new QNCStratum(2, 0);
    QNCRelation* r = new QNCRelation(u, l);
    QNCSubRelation* s1 = new QNCSubRelation(u, d);
    QNCSubRelation* s2 = new QNCSubRelation(d, l);
    QNCConRelation* g = new QNCConRelation;
    std::vector<CObject*> outside;  // elements in no list, freed by the test

    BuiltDiagram()
    {
        doc.m_nWidth = 50;
        doc.m_nLevels = 4;
        doc.m_aLevelHeight.assign(4, 2);
        doc.m_aTrackCount.assign(4, 0);
        doc.NodeListInsert(doc.m_lstNodes.end(), u);
        doc.NodeListInsert(doc.m_lstNodes.end(), d);
        doc.NodeListInsert(doc.m_lstNodes.end(), l);
        u->m_aOutRelations.push_back(r);
        l->m_aInRelations.push_back(r);
        r->m_aDummies.push_back(d);
        r->m_aSubRelations = {s1, s2};
        s1->m_aRelations.push_back(r);
        s2->m_aRelations.push_back(r);
        d->m_aSubRelations = {s1, s2};
        doc.RelationListAdd(r);
        doc.SubRelationListAdd(s1);
        doc.SubRelationListAdd(s2);
        g->m_strLabel = "1";
        g->m_lstMembers.push_back(u);
        u->m_pConGroup = g;
        doc.ConGroupListAdd(g);
        doc.m_nNextConGroup = 2;
        doc.RebuildLevelIndex();
    }
    ~BuiltDiagram()
    {
        for (CObject* p : outside)
            delete p;
    }
};

TEST_F(DiagramFileTest, InconsistentDiagramsAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(BuiltDiagram&)> breakIt;
    } cases[] = {
        {"relation of a stratum with itself",
         [](BuiltDiagram& b) {
             b.r->m_pTo = b.u;
             b.l->m_aInRelations.clear();
             b.u->m_aInRelations.push_back(b.r);
         }},
        {"relation missing from its upper stratum", [](BuiltDiagram& b) { b.u->m_aOutRelations.clear(); }},
        {"relation twice in its upper stratum", [](BuiltDiagram& b) { b.u->m_aOutRelations.push_back(b.r); }},
        {"relation naming another lower stratum",
         [](BuiltDiagram& b) {
             auto* other = new QNCStratum(3, 0);
             b.doc.NodeListInsert(b.doc.m_lstNodes.end(), other);
             b.r->m_pTo = other;
         }},
        {"path listing a sub-relation that does not list the relation",
         [](BuiltDiagram& b) { b.s2->m_aRelations.clear(); }},
        {"bend node listing a sub-relation that does not end at it",
         [](BuiltDiagram& b) { b.s2->m_pEndA = b.u; }},
        {"bend node in no list",
         [](BuiltDiagram& b) {
             auto* lone = new QNCDummy(1, 20);
             b.r->m_aDummies.push_back(lone);
             b.outside.push_back(lone);
         }},
        {"path passing a level twice",
         [](BuiltDiagram& b) {
             // A second bend node on the first one's level, with its own segment of the path.
             auto* again = new QNCDummy(1, 20);
             b.doc.NodeListInsert(std::next(b.d->m_posNode.value()), again);
             auto* s3 = new QNCSubRelation(b.d, again);
             s3->m_aRelations.push_back(b.r);
             b.d->m_aSubRelations.push_back(s3);
             again->m_aSubRelations.push_back(s3);
             b.r->m_aSubRelations.push_back(s3);
             b.r->m_aDummies.push_back(again);
             b.doc.SubRelationListAdd(s3);
         }},
        {"path naming its bend node twice", [](BuiltDiagram& b) { b.r->m_aDummies.push_back(b.d); }},
        {"path naming a bend node none of its segments ends at",
         [](BuiltDiagram& b) {
             // Clearing R frees D, which the second relation's path still names.
             auto* r2 = new QNCRelation(b.u, b.l);
             b.u->m_aOutRelations.push_back(r2);
             b.l->m_aInRelations.push_back(r2);
             r2->m_aDummies.push_back(b.d);
             b.doc.RelationListAdd(r2);
         }},
        {"sub-relation in no list",
         [](BuiltDiagram& b) {
             b.doc.SubRelationListRemove(b.s2);
             b.outside.push_back(b.s2);
         }},
        {"group listing a stratum twice", [](BuiltDiagram& b) { b.g->m_lstMembers.push_back(b.u); }},
        {"stratum naming a group that does not list it", [](BuiltDiagram& b) { b.l->m_pConGroup = b.g; }},
        {"equal set with member arrays of unequal length",
         [](BuiltDiagram& b) {
             auto* e = new QNCComposite(3, 10);
             e->SetLabel("x", -1);
             e->m_aMemberComments.push_back("extra");
             b.doc.NodeListInsert(b.doc.m_lstNodes.end(), e);
         }},
    };
    {
        BuiltDiagram intact;
        CQuarnelDoc doc;
        ASSERT_TRUE(Open(doc, StoreBytes(intact.doc)));
        EXPECT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(DumpDocument(doc), DumpDocument(intact.doc));
    }
    for (const Case& c : cases) {
        BuiltDiagram built;
        c.breakIt(built);
        // The invariant checker of the tests refuses what the reader refuses.
        EXPECT_NE(CheckInvariants(built.doc), "") << c.name;
        Bytes data = StoreBytes(built.doc);
        m_ui.m_boxes.clear();
        CQuarnelDoc doc;
        EXPECT_FALSE(Open(doc, data)) << c.name;
        ASSERT_EQ(m_ui.m_boxes.size(), 1u) << c.name;
        EXPECT_EQ(m_ui.m_boxes[0].text, "Unexpected file format.") << c.name;
        EXPECT_EQ(doc.GetElementCount(), 0u) << c.name;
    }
}

// ----- file errors and saving -----

TEST_F(DiagramFileTest, MissingFileGivesItsFileError)
{
    CQuarnelDoc doc;
    std::string path = (m_dir / "nowhere.qn").string();
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, path + " was not found.");
}

TEST_F(DiagramFileTest, SaveReplacesTheTargetThroughANewFile)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    std::string target = Put("target.qn", {1, 2, 3});
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, m_dir / "link.qn");
    struct stat before{};
    ::stat(target.c_str(), &before);

    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnSaveDocument((m_dir / "link.qn").string()));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.qn"));
    EXPECT_EQ(ReadFile(target), Fixture("small.qn"));
    struct stat after{};
    ::stat(target.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the target's place
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesInFolder(), 3u);  // source, target and link: no temporary file left
}

TEST_F(DiagramFileTest, FailedSaveLeavesTheTargetIntact)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    const Bytes original = Fixture("equal-set.qn");
    std::string target = Put("target.qn", original);
    doc.SetModifiedFlag(true);

    // Writing more than 512 bytes fails as a full disk would.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool ok = doc.OnSaveDocument(target);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, "Disk full while accessing " + target + ".");
    EXPECT_EQ(ReadFile(target), original);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(FilesInFolder(), 2u);  // the temporary file is gone
}

// Runs f as a user without privileges and returns its result: root may write any file, so
// when the tests run as root, f runs in a child process that has given root up. 77: no
// other user could be taken.
int AsUnprivilegedUser(const std::function<int()>& f)
{
    if (::geteuid() != 0)
        return f();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(77);
        ::_exit(f());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(DiagramFileTest, SaveRefusesATargetTheUserMayNotWrite)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    const Bytes original = Fixture("equal-set.qn");
    std::string target = Put("target.qn", original);
    ::chmod(target.c_str(), 0444);
    ::chmod(m_dir.c_str(), 0777);  // the folder would take a new file
    doc.SetModifiedFlag(true);
    const int result = AsUnprivilegedUser([&] {
        if (doc.OnSaveDocument(target))
            return 1;
        return m_ui.m_boxes.size() == 1 && m_ui.m_boxes[0].text == "Access to " + target + " was denied." ? 0 : 2;
    });
    ::chmod(m_dir.c_str(), 0700);
    if (result == 77)
        GTEST_SKIP() << "no unprivileged user to save as";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(target), original);
    EXPECT_EQ(FilesInFolder(), 2u);  // no temporary file left
}

TEST_F(DiagramFileTest, SaveWritesInPlaceWhereTheFolderTakesNoNewFile)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    std::string target = Put("target.qn", Fixture("equal-set.qn"));
    ::chmod(target.c_str(), 0666);
    struct stat before{};
    ::stat(target.c_str(), &before);
    ::chmod(m_dir.c_str(), 0555);
    doc.SetModifiedFlag(true);
    const int result = AsUnprivilegedUser([&] { return doc.OnSaveDocument(target) && m_ui.m_boxes.empty() ? 0 : 1; });
    ::chmod(m_dir.c_str(), 0700);
    if (result == 77)
        GTEST_SKIP() << "no unprivileged user to save as";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(target), Fixture("small.qn"));
    struct stat after{};
    ::stat(target.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(DiagramFileTest, SaveRemovesTheTemporaryFilesOfKilledSaves)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    std::string target = Put("target.qn", {1, 2, 3});
    Put(".target.qn.0123456789abcdef.tmp", {4});
    // Not names a save of target.qn makes: kept.
    const char* others[] = {".target.qn.0123456789ABCDEF.tmp", ".target.qn.keep.tmp", ".source.qn.0123456789abcdef.tmp",
                            ".target.qn.0123456789abcdef.tmp.old"};
    for (const char* name : others)
        Put(name, {5});
    ASSERT_TRUE(doc.OnSaveDocument(target));
    EXPECT_FALSE(fs::exists(m_dir / ".target.qn.0123456789abcdef.tmp"));
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(m_dir / name)) << name;
    EXPECT_EQ(ReadFile(target), Fixture("small.qn"));
}

TEST_F(DiagramFileTest, OpeningWhatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string fifo = (m_dir / "pipe.qn").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), m_dir.string()}) {
        m_ui.m_boxes.clear();
        CQuarnelDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path)) << path;
        ASSERT_EQ(m_ui.m_boxes.size(), 1u) << path;
        EXPECT_EQ(m_ui.m_boxes[0].text, "Access to " + path + " was denied.");
    }
}

TEST_F(DiagramFileTest, AFileOfNoStatedSizeIsReadToItsEnd)
{
    // A regular file whose size the system gives as 0 (as files under /proc) still holds
    // bytes: it is read whole and refused as no diagram, not opened as an empty one.
    CQuarnelDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument("/proc/self/status"));
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, "Unexpected file format.");
}

TEST_F(DiagramFileTest, SaveIntoAMissingFolderFails)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn")));
    std::string target = (m_dir / "no-such-folder" / "x.qn").string();
    EXPECT_FALSE(doc.OnSaveDocument(target));
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, target + " was not found.");
}

// A chain of n strata, one per level, each later than the next, each relation with a vertical
// sub-relation: every body nests inside the one before. Labels are the prefix and the number.
void MakeChain(CQuarnelDoc& doc, int n, const std::string& prefix)
{
    doc.m_nWidth = 50;
    doc.m_nLevels = n;
    doc.m_aLevelHeight.assign(n, 2);
    doc.m_aTrackCount.assign(n, 0);
    std::vector<QNCStratum*> strata;
    for (int i = 0; i < n; ++i) {
        auto* s = new QNCStratum(i, 0);
        s->SetLabel(prefix + std::to_string(i));
        doc.NodeListInsert(doc.m_lstNodes.end(), s);
        strata.push_back(s);
    }
    for (int i = 0; i + 1 < n; ++i) {
        auto* r = new QNCRelation(strata[i], strata[i + 1]);
        strata[i]->m_aOutRelations.push_back(r);
        strata[i + 1]->m_aInRelations.push_back(r);
        auto* s = new QNCSubRelation(strata[i], strata[i + 1]);
        s->m_aRelations.push_back(r);
        r->m_aSubRelations.push_back(s);
        doc.RelationListAdd(r);
        doc.SubRelationListAdd(s);
    }
    doc.RebuildLevelIndex();
}

TEST_F(DiagramFileTest, LongChainSavesAndOpens)
{
    // 100,000 strata in one chain, one per level, each later than the next, each relation
    // with a vertical sub-relation: every body nests inside the one before.
    const int n = 100000;
    CQuarnelDoc doc;
    MakeChain(doc, n, "s");
    std::string path = (m_dir / "chain.qn").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));

    CQuarnelDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_EQ(opened.m_lstNodes.size(), size_t(n));
    EXPECT_EQ(opened.m_lstRelations.size(), size_t(n - 1));
    EXPECT_EQ(opened.m_lstSubRelations.size(), size_t(n - 1));
    EXPECT_EQ(DynamicDowncast<QNCStratum>(opened.m_lstNodes.back())->m_strLabel, "s99999");
    EXPECT_EQ(StoreBytes(opened), ReadFile(path));
}

// ----- saves stopped part way, saves at the same time, links -----

// Runs f in a child process, as a user without privileges when the tests run as root (root
// may make files in any folder); its exit status, 128 + the signal when it was killed, 77 when
// no other user could be taken.
int InChildProcess(const std::function<int()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        ::_exit(f());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The write of the child processes: at most 7 bytes a call, as slow and network disks return,
// and the process killed once g_nKillAt bytes have been written (the bytes before it written).
size_t g_nKillAt = SIZE_MAX;
size_t g_nWritten = 0;
ssize_t WriteInPiecesUntilKilled(int fd, const void* pData, size_t nBytes)
{
    nBytes = std::min<size_t>(nBytes, 7);
    if (g_nWritten + nBytes > g_nKillAt) {
        if (g_nKillAt > g_nWritten)
            (void)::write(fd, pData, g_nKillAt - g_nWritten);
        ::raise(SIGKILL);
    }
    ssize_t n = ::write(fd, pData, nBytes);
    if (n > 0)
        g_nWritten += static_cast<size_t>(n);
    return n;
}

// A write that takes at most 512 bytes a call.
ssize_t WriteInSmallPieces(int fd, const void* pData, size_t nBytes) { return ::write(fd, pData, std::min<size_t>(nBytes, 512)); }

// The kept copy a refusal names, or empty.
std::string KeptCopyNamed(const std::string& message)
{
    const std::string head = "Unexpected file format.\nThe diagram as it was before a save that did not finish is kept in ";
    if (message.compare(0, head.size(), head) != 0 || message.back() != '.')
        return std::string();
    return message.substr(head.size(), message.size() - head.size() - 1);
}

TEST_F(DiagramFileTest, SaveInPlaceStoppedAtAnyByteLosesNothing)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    const Bytes before = Fixture("equal-set.qn"), after = Fixture("small.qn");
    const std::string target = (m_dir / "target.qn").string();
    // The child first writes the kept copy (the old bytes), then the target.
    enum Outcome { Old, Kept, New };
    const struct
    {
        const char* name;
        size_t killAt;
        Outcome outcome;
        bool nextInPlace;  // after Kept: whether the save that then finishes writes in place
    } cases[] = {
        {"at the first byte of the copy", 0, Old, false},
        {"in the middle of the copy", before.size() / 2, Old, false},
        {"after the copy, the target cut", before.size(), Kept, true},
        {"in the middle of the target", before.size() + after.size() / 2, Kept, false},
        {"one byte short", before.size() + after.size() - 1, Kept, true},
        {"not at all", SIZE_MAX, New, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_boxes.clear();
        for (const fs::path& kept : KeptCopies())
            fs::remove(kept);
        ::chmod(m_dir.c_str(), 0700);
        WriteFile(target, before);
        ::chmod(target.c_str(), 0666);
        ::chmod(m_dir.c_str(), 0555);  // the folder takes no new file: the save writes in place
        doc.SetModifiedFlag(true);
        const size_t killAt = c.killAt;
        const int status = InChildProcess([&] {
            g_nKillAt = killAt;
            QN_SetWriteFunction(WriteInPiecesUntilKilled);
            return doc.OnSaveDocument(target) && m_ui.m_boxes.empty() ? 0 : 1;
        });
        ::chmod(m_dir.c_str(), 0700);
        if (status == 77)
            GTEST_SKIP() << "no unprivileged user to save as";
        EXPECT_EQ(status, c.outcome == New ? 0 : 128 + SIGKILL);

        m_ui.m_boxes.clear();
        CQuarnelDoc reopened;
        const bool opened = reopened.OnOpenDocument(target);
        if (c.outcome != Kept) {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(m_ui.m_boxes.empty());
            EXPECT_EQ(ReadFile(target), c.outcome == Old ? before : after);
            if (c.outcome == New) {
                EXPECT_TRUE(KeptCopies().empty());
            }
            continue;
        }
        // The target does not open; the message names the copy, which opens as the old diagram.
        EXPECT_FALSE(opened);
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        const std::string kept = KeptCopyNamed(m_ui.m_boxes[0].text);
        ASSERT_FALSE(kept.empty()) << m_ui.m_boxes[0].text;
        EXPECT_EQ(fs::path(kept).parent_path(), m_dir / "state" / "Varnix");
        EXPECT_EQ(ReadFile(kept), before);
        CQuarnelDoc old;
        EXPECT_TRUE(old.OnOpenDocument(kept));
        EXPECT_EQ(StoreBytes(old), before);

        // The next save that finishes, in place or through a new file, leaves no copy behind.
        if (c.nextInPlace) {
            ::chmod(m_dir.c_str(), 0555);
            EXPECT_EQ(InChildProcess([&] { return doc.OnSaveDocument(target) ? 0 : 1; }), 0);
            ::chmod(m_dir.c_str(), 0700);
        } else {
            EXPECT_TRUE(doc.OnSaveDocument(target));
        }
        EXPECT_EQ(ReadFile(target), after);
        EXPECT_TRUE(KeptCopies().empty());
    }
}

TEST_F(DiagramFileTest, TheOldBytesAreKeptInTheTemporaryFolderOrTheSaveInPlaceIsRefused)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    const Bytes before = Fixture("equal-set.qn"), after = Fixture("small.qn");
    const std::string target = (m_dir / "target.qn").string();
    const std::string noFolder = Put("no-folder", {1});  // a file: no folder can be made in it
    const std::string user = std::to_string(::geteuid() == 0 ? 65534 : ::getuid());
    const struct
    {
        const char* name;
        bool temporaryFolder;  // whether the temporary folder takes the copy
    } cases[] = {
        {"no state folder", true},
        {"no folder at all", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir / "tmp" / ("quarnel-" + user));
        WriteFile(target, before);
        ::chmod(target.c_str(), 0666);
        ::setenv("XDG_STATE_HOME", noFolder.c_str(), 1);
        ::setenv("TMPDIR", c.temporaryFolder ? (m_dir / "tmp").c_str() : noFolder.c_str(), 1);
        ::chmod(m_dir.c_str(), 0555);
        const int status = InChildProcess([&] {
            g_nKillAt = before.size() + after.size() / 2;
            QN_SetWriteFunction(WriteInPiecesUntilKilled);
            if (doc.OnSaveDocument(target))
                return 0;
            return m_ui.m_boxes.size() == 1 && m_ui.m_boxes[0].text == "Access to " + target + " was denied." ? 1 : 2;
        });
        if (status == 77)
            GTEST_SKIP() << "no unprivileged user to save as";
        if (!c.temporaryFolder) {
            EXPECT_EQ(status, 1);  // refused, and the target is as it was
            EXPECT_EQ(ReadFile(target), before);
            continue;
        }
        EXPECT_EQ(status, 128 + SIGKILL);
        // The user who saved finds the copy when the target does not open.
        const std::string folder = (m_dir / "tmp" / ("quarnel-" + user)).string();
        EXPECT_EQ(InChildProcess([&] {
                      m_ui.m_boxes.clear();
                      CQuarnelDoc reopened;
                      if (reopened.OnOpenDocument(target) || m_ui.m_boxes.size() != 1)
                          return 1;
                      const std::string kept = KeptCopyNamed(m_ui.m_boxes[0].text);
                      return QN_FolderOf(kept) == folder && ReadFile(kept) == before ? 0 : 2;
                  }),
                  0);
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);  // the folder is the user's alone
    }
    ::chmod(m_dir.c_str(), 0700);
}

// A write of at most 7 bytes a call that fails once, as a full disk, when g_nFailAt bytes have
// been written.
size_t g_nFailAt = SIZE_MAX;
ssize_t WriteFailingOnce(int fd, const void* pData, size_t nBytes)
{
    nBytes = std::min<size_t>(nBytes, 7);
    if (g_nWritten + nBytes > g_nFailAt) {
        g_nFailAt = SIZE_MAX;
        errno = ENOSPC;
        return -1;
    }
    ssize_t n = ::write(fd, pData, nBytes);
    if (n > 0)
        g_nWritten += static_cast<size_t>(n);
    return n;
}

TEST_F(DiagramFileTest, AFailedSaveInPlacePutsTheOldBytesBack)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    const Bytes before = Fixture("equal-set.qn");
    const std::string target = Put("target.qn", before);
    ::chmod(target.c_str(), 0666);
    ::chmod(m_dir.c_str(), 0555);
    doc.SetModifiedFlag(true);
    const int status = InChildProcess([&] {
        g_nFailAt = before.size() + 10;  // the copy is made, the target cut and partly written
        QN_SetWriteFunction(WriteFailingOnce);
        if (doc.OnSaveDocument(target))
            return 1;
        return m_ui.m_boxes.size() == 1 && m_ui.m_boxes[0].text == "Disk full while accessing " + target + "." ? 0 : 2;
    });
    ::chmod(m_dir.c_str(), 0700);
    if (status == 77)
        GTEST_SKIP() << "no unprivileged user to save as";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_TRUE(KeptCopies().empty());
}

TEST_F(DiagramFileTest, SaveInPlaceKilledAtRandomMomentsLosesNothing)
{
    // Two diagrams of about a megabyte, saved in place in turn by child processes killed at
    // random moments of their save. Their writes return in pieces, as on slow and network disks.
    CQuarnelDoc first, second;
    MakeChain(first, 12000, "first ");
    MakeChain(second, 12000, "second ");
    const Bytes firstBytes = StoreBytes(first), secondBytes = StoreBytes(second);
    const std::string target = (m_dir / "target.qn").string();
    WriteFile(target, firstBytes);
    ::chmod(target.c_str(), 0666);
    ::chmod(m_dir.c_str(), 0555);

    // How long one save takes, so that the kills fall in it.
    auto start = std::chrono::steady_clock::now();
    const int status = InChildProcess([&] {
        QN_SetWriteFunction(WriteInSmallPieces);
        return second.OnSaveDocument(target) ? 0 : 1;
    });
    const auto saveTime = std::chrono::steady_clock::now() - start;
    if (status == 77)
        GTEST_SKIP() << "no unprivileged user to save as";
    ASSERT_EQ(status, 0);

    std::mt19937 random(20270103);
    Bytes current = secondBytes;  // what the target holds when the round begins
    for (int round = 0; round < 16; ++round) {
        CQuarnelDoc& doc = current == firstBytes ? second : first;
        const Bytes& next = current == firstBytes ? secondBytes : firstBytes;
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(77);
            QN_SetWriteFunction(WriteInSmallPieces);
            ::_exit(doc.OnSaveDocument(target) ? 0 : 1);
        }
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(saveTime * std::uniform_real_distribution<double>(0.0, 1.2)(random));
        ::kill(pid, SIGKILL);
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(pid, &waitStatus, 0), pid);

        m_ui.m_boxes.clear();
        CQuarnelDoc reopened;
        if (reopened.OnOpenDocument(target)) {
            const Bytes now = ReadFile(target);
            EXPECT_TRUE(now == current || now == next) << "round " << round;
            current = now;
            continue;
        }
        // Torn: the copy holds the diagram the target held.
        ASSERT_EQ(m_ui.m_boxes.size(), 1u) << "round " << round;
        const std::string kept = KeptCopyNamed(m_ui.m_boxes[0].text);
        ASSERT_FALSE(kept.empty()) << m_ui.m_boxes[0].text;
        EXPECT_EQ(ReadFile(kept), current) << "round " << round;
        // The user puts the kept diagram back.
        ::chmod(m_dir.c_str(), 0700);
        WriteFile(target, current);
        for (const fs::path& copy : KeptCopies())
            fs::remove(copy);
        ::chmod(m_dir.c_str(), 0555);
    }
    ::chmod(m_dir.c_str(), 0700);
}

// The write of a save that stops at its first write until it is told to go on.
int g_nPausedTell = -1, g_nPausedWait = -1;
ssize_t WriteAfterAPause(int fd, const void* pData, size_t nBytes)
{
    if (g_nPausedTell >= 0) {
        char c = 0;
        (void)::write(g_nPausedTell, &c, 1);
        (void)::read(g_nPausedWait, &c, 1);
        g_nPausedTell = -1;
    }
    return ::write(fd, pData, nBytes);
}

TEST_F(DiagramFileTest, TwoSavesOfOneFileAtOnceBothSucceed)
{
    CQuarnelDoc mine, theirs;
    ASSERT_TRUE(Open(mine, Fixture("small.qn"), "mine.qn"));
    ASSERT_TRUE(Open(theirs, Fixture("equal-set.qn"), "theirs.qn"));
    const std::string target = Put("target.qn", {1, 2, 3});

    // Another process is in the middle of writing its temporary file when this one saves
    // (and cleans up after itself); then the other goes on.
    int tell[2], wait[2];
    ASSERT_EQ(::pipe(tell), 0);
    ASSERT_EQ(::pipe(wait), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_nPausedTell = tell[1];
        g_nPausedWait = wait[0];
        QN_SetWriteFunction(WriteAfterAPause);
        ::_exit(theirs.OnSaveDocument(target) && m_ui.m_boxes.empty() ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    char c = 0;
    ASSERT_EQ(::read(tell[0], &c, 1), 1);
    EXPECT_TRUE(mine.OnSaveDocument(target));
    EXPECT_EQ(ReadFile(target), Fixture("small.qn"));
    ASSERT_EQ(::write(wait[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(target), Fixture("equal-set.qn"));
    EXPECT_EQ(FilesInFolder(), 3u);

    // A save killed in the middle leaves its temporary file; the next save removes it.
    const pid_t killed = ::fork();
    if (killed == 0) {
        g_nPausedTell = tell[1];
        g_nPausedWait = wait[0];
        QN_SetWriteFunction(WriteAfterAPause);
        ::_exit(theirs.OnSaveDocument(target) ? 0 : 1);
    }
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::read(tell[0], &c, 1), 1);
    ::kill(killed, SIGKILL);
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    EXPECT_EQ(FilesInFolder(), 4u);
    EXPECT_TRUE(mine.OnSaveDocument(target));
    EXPECT_EQ(FilesInFolder(), 3u);
    EXPECT_TRUE(m_ui.m_boxes.empty());
    for (int fd : {tell[0], tell[1], wait[0], wait[1]})
        ::close(fd);
}

TEST_F(DiagramFileTest, SaveThroughALinkWritesWhereItLeadsAndRefusesLoops)
{
    CQuarnelDoc doc;
    ASSERT_TRUE(Open(doc, Fixture("small.qn"), "source.qn"));
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it leads to
        const char* creates;                                      // the file the save makes, or none: refused
    } cases[] = {
        {"to a missing file", {{"link.qn", "made.qn"}}, "made.qn"},
        {"by its full path", {{"link.qn", (m_dir / "made.qn").string()}}, "made.qn"},
        {"through another link", {{"link.qn", "hop.qn"}, {"hop.qn", "made.qn"}}, "made.qn"},
        {"to itself", {{"link.qn", "link.qn"}}, nullptr},
        {"in a circle", {{"link.qn", "hop.qn"}, {"hop.qn", "link.qn"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"link.qn", "hop.qn", "made.qn"})
            fs::remove(m_dir / name);
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, m_dir / name);
        m_ui.m_boxes.clear();
        const std::string link = (m_dir / "link.qn").string();
        const bool saved = doc.OnSaveDocument(link);
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name;
            EXPECT_EQ(fs::read_symlink(m_dir / name), to) << name;
        }
        if (c.creates) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(m_ui.m_boxes.empty());
            EXPECT_EQ(ReadFile(m_dir / c.creates), Fixture("small.qn"));
            EXPECT_EQ(FilesInFolder(), c.links.size() + 2);
        } else {
            EXPECT_FALSE(saved);
            ASSERT_EQ(m_ui.m_boxes.size(), 1u);
            EXPECT_EQ(m_ui.m_boxes[0].text, "Access to " + link + " was denied.");
            EXPECT_EQ(FilesInFolder(), c.links.size() + 1);
        }
    }
}

}  // namespace
