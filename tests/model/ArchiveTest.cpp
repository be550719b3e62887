// The object archive: item encodings, the shared index space, schemas and every reader check.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "platform/QN_Cp1252Table.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes ints so that hex bytes, character constants and sums such as schema >> 8 go in one list
// without casts. A value keeps only its low eight bits, so a number wider than a byte has to be
// split by the caller, as NewClass does with the schema.
Bytes B(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<uint8_t>(v));
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Builds the record that introduces a class: the word 0xFFFF, the schema as a little-endian word,
// the name's length as another word, then the name without a terminator. NewClass("QNCStratus", 1)
// gives FF FF 01 00 0A 00 and ten letters. The length's high byte is fixed at 0, so names must
// stay under 256 bytes. The writer tests use it for expected output and the reader tests for
// input.
Bytes NewClass(const std::string& name, int schema)
{
    return Concat({B({0xFF, 0xFF, schema & 0xFF, schema >> 8, int(name.size()), 0}), Ascii(name)});
}

// Gives the bytes f writes through a fresh archive. Class and object indices therefore start at 1
// in each call, and the expected bytes in the tests count on that.
template <class F>
Bytes Store(F f)
{
    Bytes out;
    CArchive ar(&out);
    f(ar);
    return out;
}

// The cause of the failure of reading the bytes with f, or none.
template <class F>
CArchiveException::Cause LoadCause(const Bytes& data, F f, CDocument* pDoc = nullptr)
{
    // The archive lives inside the try block, so it is gone, with the objects it created, before
    // the cause is returned. An f that needs pointers or positions must turn them into plain
    // values before it ends. Exceptions of other types pass through and fail the test.
    try {
        CArchive ar(data.data(), data.size(), pDoc);
        f(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// The length takes the shortest form that fits: one byte up to 254, FF and a word up to 0xFFFD,
// then FF FF FF and a dword. 0xFFFE cannot use the word form, because FF FE FF is the marker of a
// 16-bit text. 300 is 0x012C and gives FF 2C 01; 70000 is 0x11170 and ends in 70 11 01 00.
TEST(Archive, TextsAreWrittenWithTheirLengthForm)
{
    struct Case
    {
        size_t length;
        // The bytes expected before the text. The text is left out here: the total size and the
        // read back cover it.
        Bytes head;
    } cases[] = {
        {0, B({0x00})},
        {3, B({0x03})},
        {254, B({0xFE})},
        {255, B({0xFF, 0xFF, 0x00})},
        {300, B({0xFF, 0x2C, 0x01})},
        {0xFFFD, B({0xFF, 0xFD, 0xFF})},
        {0xFFFE, B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, B({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        Bytes out = Store([&](CArchive& ar) { ar.WriteString(text); });
        ASSERT_EQ(out.size(), c.head.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.head.size()), c.head) << c.length;
        CArchive in(out.data(), out.size());
        EXPECT_EQ(in.ReadString(), text) << c.length;
        // Nothing may be left over, or the next item of a real stream would start at the wrong
        // byte.
        EXPECT_EQ(in.GetBytesLeft(), 0u);
    }
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteString("abc"); }), B({0x03, 0x61, 0x62, 0x63}));
}

TEST(Archive, CountsAndNumbers)
{
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(5); }), B({0x05, 0x00}));
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(65534); }), B({0xFE, 0xFF}));
    // 0xFFFF as a word announces a dword count, so 65535 is the first count that needs the long
    // form and 65534 the last that fits in a word.
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(65535); }), B({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    Bytes out = Store([](CArchive& ar) {
        ar.WriteByte(0x12);
        ar.WriteWord(0x3456);
        ar.WriteDWord(0x789ABCDE);
        ar.WriteInt32(-2);
        ar.WriteBool(true);
        ar.WriteInt32Array({1, -1});
    });
    // In pieces: 12, the word 56 34, the dword DE BC 9A 78, -2 as FE FF FF FF, TRUE as the word 01
    // 00, then the array with its count 02 00 before the two values. Numbers are little-endian,
    // and a bool takes two bytes, not one.
    EXPECT_EQ(out, B({0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00,
                      0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    CArchive in(out.data(), out.size());
    EXPECT_EQ(in.ReadByte(), 0x12);
    EXPECT_EQ(in.ReadWord(), 0x3456);
    EXPECT_EQ(in.ReadDWord(), 0x789ABCDEu);
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_TRUE(in.ReadBool());
    std::vector<int32_t> a;
    in.ReadInt32Array(a);
    EXPECT_EQ(a, (std::vector<int32_t>{1, -1}));
    // Any word but 0 is TRUE.
    Bytes two = B({0x02, 0x00});
    CArchive in2(two.data(), two.size());
    EXPECT_TRUE(in2.ReadBool());
}

TEST(Archive, SixteenBitTextsAreConvertedToTheCodePage)
{
    // After the marker FF FE FF comes the length in 16-bit units, not in bytes: 02 here stands for
    // the four bytes 41 00 42 00.
    Bytes ab = B({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42, 0x00});
    CArchive in(ab.data(), ab.size());
    EXPECT_EQ(in.ReadString(), "AB");
    // Euro sign, e acute, a CJK character (not in the code page) and a surrogate pair.
    Bytes mixed = B({0xFF, 0xFE, 0xFF, 0x05, 0xAC, 0x20, 0xE9, 0x00, 0x00, 0x4E, 0x3D, 0xD8, 0x00, 0xDE});
    CArchive in2(mixed.data(), mixed.size());
    // Five units give four bytes. 0x20AC becomes 80, 0x00E9 becomes E9, 0x4E00 has no byte and
    // becomes '?', and the pair D83D DE00 becomes a single '?', not one for each half.
    EXPECT_EQ(in2.ReadString(), "\x80\xE9??");

    // Every byte's character, as the metafile writers and the GUI take it, comes back as that
    // byte (the undefined bytes through their C1 controls).
    std::string all;
    // 256 units are too many for the one-byte length, so the marker is followed by FF and the word
    // 0x0100, the same long form that byte texts use.
    Bytes wide = B({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01});
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        const char16_t u = QN_Cp1252ToUnicode(static_cast<unsigned char>(b));
        wide.push_back(static_cast<uint8_t>(u & 0xFF));
        wide.push_back(static_cast<uint8_t>(u >> 8));
    }
    CArchive in3(wide.data(), wide.size());
    // The text holds a zero byte, so it has to be compared as a std::string with its own length; a
    // C string comparison would stop at the first byte.
    EXPECT_EQ(in3.ReadString(), all);
}

TEST(Archive, IndicesAreSharedByClassesAndObjects)
{
    CQuarnelDoc doc;
    auto* g1 = new QNCConRelation;
    auto* g2 = new QNCConRelation;
    g1->m_strLabel = "1";
    g2->m_strLabel = "2";
    Bytes out = Store([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CQuarnelDoc));  // index 1
        ar.WriteObject(g1);                         // class 2, object 3
        ar.WriteObject(g1);
        ar.WriteObject(g2);                         // known class, object 4
        ar.WriteObject(nullptr);
    });
    // A body here is an empty array's count, 00 00, and the label with its length, 01 31. The
    // second write of g1 is just its index, 03 00. For g2 the class is known, so its tag is the
    // class index with the top bit set, 0x8000 + 2, stored as 02 80. A null pointer is 00 00.
    Bytes expected = Concat({NewClass("CQuarnelDoc", 1), NewClass("QNCConRelation", 2), B({0x00, 0x00, 0x01, 0x31}),
                             B({0x03, 0x00}), B({0x02, 0x80, 0x00, 0x00, 0x01, 0x32}), B({0x00, 0x00})});
    EXPECT_EQ(out, expected);

    CArchive in(out.data(), out.size(), &doc);
    EXPECT_EQ(in.ReadClass(RUNTIME_CLASS(CQuarnelDoc)), RUNTIME_CLASS(CQuarnelDoc));
    auto* r1 = in.ReadObjectOf<QNCConRelation>();
    auto* r2 = in.ReadObject(RUNTIME_CLASS(QNCConRelation));
    auto* r3 = in.ReadObjectOf<QNCConRelation>();
    EXPECT_EQ(in.ReadObject(), nullptr);
    ASSERT_NE(r1, nullptr);
    // A back reference has to give the same pointer, not an equal copy, since the links between
    // strata, relations and groups depend on identity.
    EXPECT_EQ(r1, r2);
    ASSERT_NE(r3, nullptr);
    EXPECT_NE(r3, r1);
    EXPECT_EQ(r1->m_strLabel, "1");
    EXPECT_EQ(r3->m_strLabel, "2");
    EXPECT_EQ(in.GetCreatedCount(), 2u);  // deleted with the archive
    // The writing archive leaves the objects it wrote to the caller, while the reading one frees
    // what it created. The groups made here are therefore deleted by hand, and r1 and r3 must not
    // be.
    delete g1;
    delete g2;
}

TEST(Archive, LargeIndicesUseTheDwordEscape)
{
    // 0x7FFE groups take indices 2 .. 0x7FFF (the class is 1); the next ones need the escape.
    std::vector<QNCConRelation*> groups;
    // The group at position i gets index i + 2, so the last one, at 0x7FFE, gets 0x8000, the first
    // index that no longer fits beside the class bit of a word tag.
    for (int i = 0; i < 0x7FFF; ++i)
        groups.push_back(new QNCConRelation);
    auto* stratum = new QNCStratum;
    Bytes out;
    {
        CArchive ar(&out);
        for (QNCConRelation* g : groups)
            ar.WriteObject(g);
        // Marking the size between two writes isolates the bytes of the second one. It needs the
        // archive to append to the vector at once, while it is still open.
        size_t mark = out.size();
        ar.WriteObject(groups.back());  // object 0x8000
        // The word 0x7FFF is the escape, and the dword after it holds the index, 0x00008000.
        EXPECT_EQ(Bytes(out.begin() + mark, out.end()), B({0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}));
        ar.WriteObject(stratum);  // class QNCStratum 0x8001, object 0x8002, class QNCObject 0x8003
        mark = out.size();
        ar.WriteObject(groups[0]);  // object 2: the short form
        ar.WriteObject(stratum);
        EXPECT_EQ(Bytes(out.begin() + mark, out.end()), B({0x02, 0x00, 0xFF, 0x7F, 0x02, 0x80, 0x00, 0x00}));
        auto* second = new QNCStratum;
        mark = out.size();
        ar.WriteObject(second);
        // In the long form the class bit moves to the top of the dword: class 0x8001 becomes
        // 0x80008001, stored as 01 80 00 80. The body then opens with the record of QNCObject,
        // which is known as 0x8003 by now and so takes the same form, 03 80 00 80.
        EXPECT_EQ(Bytes(out.begin() + mark, out.begin() + mark + 12),
                  B({0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80, 0xFF, 0x7F, 0x03, 0x80, 0x00, 0x80}));
        delete second;
    }
    CArchive in(out.data(), out.size());
    std::vector<CObject*> read;
    // The reader hands out indices in the order it meets classes and objects, so the reads below
    // must follow the order of the writes above.
    for (size_t i = 0; i < groups.size(); ++i)
        read.push_back(in.ReadObject(RUNTIME_CLASS(QNCConRelation)));
    EXPECT_EQ(in.ReadObject(), read.back());
    CObject* s = in.ReadObject(RUNTIME_CLASS(QNCStratum));
    EXPECT_EQ(in.ReadObject(), read.front());
    EXPECT_EQ(in.ReadObject(), s);
    CObject* s2 = in.ReadObject(RUNTIME_CLASS(QNCStratum));
    EXPECT_NE(s2, s);
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    for (QNCConRelation* g : groups)
        delete g;
    delete stratum;
}

TEST(Archive, ManyObjectsOfEveryClassAreReadBackByTheirReferences)
{
    // More objects than one block of the reader's table holds, of all seven element classes
    // (more classes than the table tells apart by itself: the last one is asked of its
    // objects), then a run of references naming them in another order, with new objects,
    // none and long tags among them.
    std::vector<std::unique_ptr<CObject>> owned;
    // Keeps the written objects alive until the test ends and frees them even when an ASSERT
    // leaves early. The copies made by reading belong to the reading archive instead.
    auto own = [&](CObject* p) {
        owned.emplace_back(p);
        return p;
    };
    std::vector<CObject*> objects = {own(new QNCObject), own(new QNCDummy), own(new QNCStratum),
                                     own(new QNCComposite), own(new QNCRelation), own(new QNCSubRelation)};
    // With this many objects most indices lie above 0x7FFF, so the run below mixes short tags with
    // escaped ones.
    for (int i = 0; i < 70000; ++i)
        objects.push_back(own(new QNCConRelation));
    const size_t n = objects.size();
    std::vector<CObject*> list;
    for (size_t i = 0; i < n; ++i) {
        // The list visits the objects out of order but without repeats: there are 70006 of them,
        // and the prime 7919 does not divide that number, so i * 7919 modulo n takes a different
        // value for each i.
        list.push_back(objects[(i * 7919) % n]);
        if (i % 1000 == 0)
            list.push_back(own(new QNCDummy));
        if (i % 999 == 0)
            list.push_back(nullptr);
    }
    Bytes out = Store([&](CArchive& ar) {
        for (CObject* p : objects)
            ar.WriteObject(p);
        for (CObject* p : list)
            ar.WriteObject(p);
        ar.WriteObject(objects[2]);
        ar.WriteObject(objects[3]);
        ar.WriteObject(objects.back());
        ar.WriteObject(objects.back());
    });

    CArchive in(out.data(), out.size());
    // Maps a written object to the one read for it. The null entry is there from the start so that
    // empty places in the list are compared like the others.
    std::map<const CObject*, CObject*> readOf = {{nullptr, nullptr}};
    for (CObject* p : objects) {
        CObject* q = in.ReadObject();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->GetRuntimeClass(), p->GetRuntimeClass());
        readOf[p] = q;
    }
    std::vector<CObject*> read;
    in.ReadObjects(static_cast<uint32_t>(list.size()), read);
    ASSERT_EQ(read.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // For an object read before, try_emplace keeps the earlier pointer and the comparison
        // below tests identity. A dummy first met in the list has no entry yet: its pointer is
        // added, which makes that comparison trivially true, so its class is checked instead.
        auto [it, added] = readOf.try_emplace(list[i], read[i]);
        if (added)
            ASSERT_TRUE(read[i] && read[i]->GetRuntimeClass() == RUNTIME_CLASS(QNCDummy)) << i;
        EXPECT_EQ(read[i], it->second) << i;
    }
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(QNCStratum)), readOf[objects[2]]);
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(QNCStratum)), readOf[objects[3]]);  // derived
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(QNCConRelation)), readOf[objects.back()]);
    // The null entry is not an object, hence the 1. Equality also shows that no reference led to a
    // second copy.
    EXPECT_EQ(in.GetCreatedCount(), readOf.size() - 1);
    try {
        // The last tag names a group already read, so the class asked for is checked for known
        // objects too, not just for new ones.
        in.ReadObject(RUNTIME_CLASS(QNCStratum));
        ADD_FAILURE() << "a group read as a stratum";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(Archive, AReadRunFailsWhereSingleReadsFail)
{
    // A run of references read at once stops at the entry, and with the cause, that reading
    // them one by one meets.
    const Bytes group = Concat({NewClass("QNCConRelation", 2), B({0x00, 0x00, 0x00})});  // class 1, object 2
    // A group whose class is named by index 1 with the top bit set. Placed after the leading group
    // it becomes object 3, so in "new object among known ones" the later 03 00 refers to an object
    // created in the middle of the run.
    const Bytes more = B({0x01, 0x80, 0x00, 0x00, 0x00});                               // object 3
    struct Case
    {
        const char* name;
        Bytes list;
        uint32_t n;
    } cases[] = {
        {"known objects", B({0x02, 0x00, 0x03, 0x00, 0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}), 4},
        {"object not given out", B({0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x02, 0x00}), 4},
        {"object escape not given out", B({0x02, 0x00, 0xFF, 0x7F, 0x09, 0x00, 0x00, 0x00}), 2},
        {"object naming a class", B({0x02, 0x00, 0x01, 0x00}), 2},
        {"escape naming a class", B({0x03, 0x00, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00}), 2},
        {"escape cut short", B({0x02, 0x00, 0xFF, 0x7F, 0x02, 0x00}), 2},
        {"list cut short", B({0x02, 0x00, 0x03, 0x00}), 3},
        {"new object among known ones", Concat({B({0x02, 0x00}), more, B({0x03, 0x00, 0x02, 0x00})}), 4},
        {"new object, then one not given out", Concat({B({0x02, 0x00}), more, B({0x03, 0x00, 0x04, 0x00})}), 4},
        {"new object of an unknown class", Concat({B({0x02, 0x00}), NewClass("QNCStratus", 1)}), 2},
    };
    for (const Case& c : cases) {
        const Bytes data = Concat({group, c.list});
        std::vector<uintptr_t> single, run;
        size_t singleAt = 0, runAt = 0;
        // Objects are compared by their place among those created, the same in both reads.
        auto placeOf = [](const CArchive& ar, CObject* p) {
            // Counts from 1, leaving 0 for a null pointer. Addresses differ between the two
            // archives, so places are what can be compared.
            uintptr_t place = 0, k = 0;
            ar.ForEachCreated([&](CObject* q, const CRuntimeClass*) {
                ++k;
                if (q == p)
                    place = k;
            });
            return place;
        };
        const CArchiveException::Cause singleCause = LoadCause(data, [&](CArchive& ar) {
            // Reads the leading group first, so that class 1 and object 2 exist before the list
            // begins.
            ar.ReadObject();
            for (uint32_t i = 0; i < c.n; ++i)
                single.push_back(placeOf(ar, ar.ReadObject()));
            // Reached only when no read failed. After a failure both positions stay 0, so the
            // comparison of positions tells something just for the runs that succeed.
            singleAt = ar.GetPosition();
        });
        const CArchiveException::Cause runCause = LoadCause(data, [&](CArchive& ar) {
            ar.ReadObject();
            std::vector<CObject*> read;
            try {
                ar.ReadObjects(c.n, read);
            } catch (...) {
                // The run must leave the entries read before the failure in its vector. They are
                // turned into places here, while the archive still lives, and the rethrow lets
                // LoadCause see the cause.
                for (CObject* p : read)
                    run.push_back(placeOf(ar, p));
                throw;
            }
            for (CObject* p : read)
                run.push_back(placeOf(ar, p));
            runAt = ar.GetPosition();
        });
        EXPECT_EQ(runCause, singleCause) << c.name;
        EXPECT_EQ(run, single) << c.name;
        EXPECT_EQ(runAt, singleAt) << c.name;
    }
}

TEST(Archive, OlderSchemaOfAClassHoldsForItsKnownRecords)
{
    // Two groups stored without labels (schema 1): the second names the class by index and
    // is read by the remembered schema too; both take the document's next numbers.
    CQuarnelDoc doc;
    doc.m_nNextConGroup = 5;
    // The second group is the tag 01 80 and an empty array, with no label bytes. Reading it by
    // schema 2 would look for a label past the end of the data, so the schema has to be remembered
    // with the class.
    Bytes data = Concat({NewClass("QNCConRelation", 1), B({0x00, 0x00}), B({0x01, 0x80, 0x00, 0x00})});
    CArchive in(data.data(), data.size(), &doc);
    auto* g1 = in.ReadObjectOf<QNCConRelation>();
    auto* g2 = in.ReadObjectOf<QNCConRelation>();
    // Labels are given in reading order from the document's counter: 5, then 6, which leaves 7 as
    // the next number.
    EXPECT_EQ(g1->m_strLabel, "5");
    EXPECT_EQ(g2->m_strLabel, "6");
    EXPECT_EQ(doc.m_nNextConGroup, 7);
    // -1 means that no schema is pending once an object has been read.
    EXPECT_EQ(in.GetObjectSchema(), -1);
}

TEST(Archive, ObjectSchemaIsRestoredAfterANestedBody)
{
    // A class record sets the object schema; an object read after it leaves it as it was.
    Bytes data = Concat({NewClass("QNCObject", 0), NewClass("QNCConRelation", 2), B({0x00, 0x00, 0x00})});
    CArchive in(data.data(), data.size());
    in.ReadClass(RUNTIME_CLASS(QNCObject));
    in.ReadObject(RUNTIME_CLASS(QNCConRelation));
    // The order of these two calls matters: asking for the schema also clears it, so the first
    // gives the 0 of the QNCObject record and the second gives -1. A body has to ask once and keep
    // the answer.
    EXPECT_EQ(in.GetObjectSchema(), 0);
    EXPECT_EQ(in.GetObjectSchema(), -1);
}

TEST(Archive, ReaderChecks)
{
    auto readText = [](CArchive& ar) { ar.ReadString(); };
    auto readObject = [](CArchive& ar) { ar.ReadObject(); };
    auto readClass = [](CArchive& ar) { ar.ReadClass(); };
    auto readStratum = [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(QNCStratum)); };
    // The class record read first takes index 1, which gives the cases a class to name where an
    // object is expected, and the other way round.
    auto docThenObject = [](CArchive& ar) {
        ar.ReadClass(RUNTIME_CLASS(CQuarnelDoc));
        ar.ReadObject();
    };
    auto docThenClass = [](CArchive& ar) {
        ar.ReadClass(RUNTIME_CLASS(CQuarnelDoc));
        ar.ReadObject(RUNTIME_CLASS(QNCConRelation));
        ar.ReadClass();
    };
    Bytes group = Concat({NewClass("QNCConRelation", 2), B({0x00, 0x00, 0x00})});  // index 2, object 3
    using C = CArchiveException;
    // Each case is meant to reach one check. The cause tells damage apart: endOfFile for data too
    // short for what it announces, badIndex for a tag that names nothing or the wrong kind of
    // thing, badClass for an unknown or unsuitable class, badSchema for a schema newer than the
    // class knows. A count is tested before its elements are read: 0x03E8 announces 1000 objects
    // with ten bytes left, and ReadCount alone must fail.
    struct Case
    {
        const char* name;
        Bytes data;
        std::function<void(CArchive&)> read;
        C::Cause cause;
    } cases[] = {
        {"text cut short", B({0x05, 0x61, 0x62}), readText, C::endOfFile},
        {"long text cut short", B({0xFF, 0x2C, 0x01, 0x61}), readText, C::endOfFile},
        {"huge text length", B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x61}), readText, C::endOfFile},
        {"16-bit text cut short", B({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42}), readText, C::endOfFile},
        {"double 16-bit marker", B({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00}), readText, C::endOfFile},
        {"raw block cut short", B({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00}),
         [](CArchive& ar) { std::vector<int32_t> a; ar.ReadInt32Array(a); }, C::endOfFile},
        {"count beyond the data", Concat({B({0xE8, 0x03}), Bytes(10, 0)}),
         [](CArchive& ar) { ar.ReadCount(CArchive::ElementObject); }, C::endOfFile},
        {"huge count", Concat({B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), Bytes(10, 0)}),
         [](CArchive& ar) {
             // The count is 0x7FFFFFFF with ten bytes behind it. It has to end as endOfFile, not
             // as a failed allocation, which LoadCause would not catch.
             std::vector<std::string> a;
             ar.ReadStringArray(a);
         },
         C::endOfFile},
        {"word cut short", B({0x01}), [](CArchive& ar) { ar.ReadWord(); }, C::endOfFile},
        {"class name of 64 bytes", NewClass(std::string(64, 'Q'), 1), readObject, C::badClass},
        {"unknown class", NewClass("QNCStratus", 1), readObject, C::badClass},
        {"class name case differs", NewClass("qncstratum", 1), readObject, C::badClass},
        {"class name cut short", Bytes(B({0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'Q', 'N', 'C'})), readObject, C::endOfFile},
        {"known class 0", B({0x00, 0x80}), readObject, C::badIndex},
        {"known class not given out", B({0x05, 0x80}), readObject, C::badIndex},
        {"known class escape not given out", B({0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}), readObject, C::badIndex},
        {"known class naming an object", Concat({NewClass("CQuarnelDoc", 1), group, B({0x03, 0x80})}), docThenClass,
         C::badIndex},
        {"object naming a class", Concat({NewClass("CQuarnelDoc", 1), B({0x01, 0x00})}), docThenObject,
         C::badIndex},
        {"object not given out", B({0x09, 0x00}), readObject, C::badIndex},
        {"object escape not given out", B({0xFF, 0x7F, 0x00, 0x01, 0x00, 0x00}), readObject, C::badIndex},
        {"object where a class record must be", Concat({NewClass("CQuarnelDoc", 1), group, B({0x03, 0x00})}),
         docThenClass, C::badIndex},
        {"no object where a class record must be", B({0x00, 0x00}), readClass, C::badIndex},
        {"new object of another class", group, readStratum, C::badClass},
        {"known object of another class", Concat({group, B({0x02, 0x00})}),
         [](CArchive& ar) {
             // Without a document record in front, the group's class is 1 and the group itself is
             // object 2, which is what the tag 02 00 names.
             ar.ReadObject();
             ar.ReadObject(RUNTIME_CLASS(QNCStratum));
         },
         C::badClass},
        {"class record of another class", NewClass("QNCConRelation", 2),
         [](CArchive& ar) { ar.ReadClass(RUNTIME_CLASS(QNCObject)); }, C::badClass},
        {"object of the document's class", NewClass("CQuarnelDoc", 1), readObject, C::badClass},
        {"object of the document's known class", Concat({NewClass("CQuarnelDoc", 1), B({0x01, 0x80})}),
         docThenObject, C::badClass},
        {"newer schema", Concat({NewClass("QNCConRelation", 3), B({0x00, 0x00, 0x00})}), readObject, C::badSchema},
        {"relation of schema 0", NewClass("QNCRelation", 0), readObject, C::badClass},
        {"sub-relation of schema 0", NewClass("QNCSubRelation", 0), readObject, C::badClass},
        {"node of schema 2", Concat({NewClass("QNCDummy", 1), B({0x00, 0x00}), NewClass("QNCObject", 2),
                                     Bytes(12, 0)}),
         readObject, C::badSchema},
        {"empty entry in an array", Concat({NewClass("QNCConRelation", 2), B({0x01, 0x00, 0x00, 0x00, 0x00})}),
         readObject, C::badClass},
        {"array entry naming a class", Concat({NewClass("QNCConRelation", 2), B({0x01, 0x00, 0x01, 0x00, 0x00})}),
         readObject, C::badIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.data, c.read), c.cause) << c.name;
}

TEST(Archive, WrongDirection)
{
    // A whole word is present, so a throw cannot come from data running out.
    Bytes data = B({0x01, 0x00});
    CArchive in(data.data(), data.size());
    EXPECT_THROW(in.WriteWord(1), CArchiveException);
    CArchive out;
    EXPECT_THROW(out.ReadWord(), CArchiveException);
}

TEST(Archive, ObjectsCreatedByAFailedReadAreFreed)
{
    // A stratum whose body fails after it created a group and a relation: the archive frees
    // all three (the sanitizer build reports any leak).
    Bytes data = Concat({NewClass("QNCStratum", 1), NewClass("QNCObject", 1), Bytes(12, 0), B({0x01, 0x41, 0x00}),
                         Bytes(12, 0), NewClass("QNCConRelation", 2), B({0x00, 0x00, 0x00}), B({0x01, 0x00}),
                         NewClass("QNCRelation", 1), B({0x02, 0x00})});
    // Declared outside the try block because the archive that knows the count is destroyed before
    // the check at the end. By index: the stratum is object 2, the group object 5 and the relation
    // object 7. The relation's 02 00 refers back to the stratum, whose body is still being read,
    // and then the data ends.
    size_t created = 0;
    try {
        CArchive in(data.data(), data.size());
        try {
            in.ReadObject();
        } catch (...) {
            // The count has to be taken here, between the failure and the archive's destructor;
            // the rethrow then runs that destructor and so the freeing under test.
            created = in.GetCreatedCount();
            throw;
        }
        FAIL() << "the read did not fail";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(created, 3u);
}

TEST(Archive, DeepNestingRunsOnTheArchivesOwnStack)
{
    // A chain of 50,000 strata nests 100,000 bodies, far more than the call stack would take.
    const int n = 50000;
    std::vector<QNCStratum*> strata;
    std::vector<QNCRelation*> relations;
    for (int i = 0; i < n; ++i)
        strata.push_back(new QNCStratum);
    for (int i = 0; i + 1 < n; ++i) {
        auto* r = new QNCRelation(strata[i], strata[i + 1]);
        // The relation goes into the lists of both its ends, as in a real diagram. Writing the
        // first stratum then reaches its relation, the next stratum, and so on to the end of the
        // chain.
        strata[i]->m_aOutRelations.push_back(r);
        strata[i + 1]->m_aInRelations.push_back(r);
        relations.push_back(r);
    }
    Bytes out;
    {
        CArchive ar(&out);
        ar.WriteObject(strata[0]);
    }
    CArchive in(out.data(), out.size());
    auto* first = in.ReadObjectOf<QNCStratum>();
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    // n strata and n - 1 relations: 99,999 objects, all created by the single read of the first
    // stratum.
    EXPECT_EQ(in.GetCreatedCount(), size_t(2 * n - 1));
    const QNCStratum* s = first;
    int length = 1;
    while (!s->m_aOutRelations.empty()) {
        // The relation's start is a back reference to a stratum whose body was still open when it
        // was read, so it must already have had its index and address by then.
        EXPECT_EQ(s->m_aOutRelations[0]->m_pFrom, s);
        s = s->m_aOutRelations[0]->m_pTo;
        ++length;
    }
    EXPECT_EQ(length, n);
    // Strata and relations are deleted separately, since a stratum does not own the relations in
    // its lists. The copies that were read go with the archive.
    for (QNCStratum* p : strata)
        delete p;
    for (QNCRelation* p : relations)
        delete p;
}

TEST(FileException, CausesAndTexts)
{
    EXPECT_EQ(CFileException::OsErrorToCause(ENOENT), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::OsErrorToCause(EACCES), CFileException::accessDenied);
    EXPECT_EQ(CFileException::OsErrorToCause(ENOSPC), CFileException::diskFull);
    EXPECT_EQ(CFileException::OsErrorToCause(EMFILE), CFileException::tooManyOpenFiles);
    EXPECT_EQ(CFileException::OsErrorToCause(ENOTDIR), CFileException::badPath);
    // An error code without a cause of its own falls back to the generic one.
    EXPECT_EQ(CFileException::OsErrorToCause(EXDEV), CFileException::genericException);
    CFileException e(CFileException::fileNotFound, ENOENT, "/tmp/x.qn");
    EXPECT_EQ(e.GetMessageId(), 61858u);
    // The text is completed with the path given to the constructor, so the message names the file
    // concerned.
    EXPECT_EQ(e.GetErrorMessage(), "/tmp/x.qn was not found.");
    EXPECT_EQ(CFileException(CFileException::endOfFile, 0, "f").GetErrorMessage(),
              "An attempt was made to access f past its end.");
    EXPECT_EQ(CFileException(CFileException::genericException, 0, "f").GetErrorMessage(),
              "An unknown error occurred while accessing f.");
}

}  // namespace
