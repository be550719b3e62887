#!/usr/bin/env python3
"""Writes the diagram-file fixtures of this folder, byte by byte.

Every file is spelled out item by item (numbers little-endian, archive counts, texts, class
records and back references by index), so that a reader of this script can follow each byte.
Run it from anywhere; it rewrites the .qn files beside it.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def dword(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def word(v):
    return struct.pack('<H', v)


def count(n):
    return word(n) if n < 0xFFFF else word(0xFFFF) + dword(n)


def text(s):
    b = s.encode('cp1252')
    assert len(b) < 255
    return bytes([len(b)]) + b


def new_class(name, schema):
    return word(0xFFFF) + word(schema) + word(len(name)) + name.encode('ascii')


def known_class(k):
    return word(0x8000 | k)


def ref(k):
    return word(k)


def node(level, position, flags):
    return dword(level) + dword(position) + dword(flags)


def logfont(points, face):
    return dword(points) + bytes(16) + bytes(8) + face.encode('ascii').ljust(32, b'\0')


# The page-setup record: margins 2.5 cm, 2.5 cm, 2 cm, 2 cm, header and footer indents
# 1.5 cm (unit 3 in the top byte, twips below), texts, two fonts, alignments, flags.
PAGE_SETUP = (dword(0x03000589) + dword(0x03000589) + dword(0x0300046E) + dword(0x0300046E)
              + dword(0x03000352) + dword(0x03000352) + text('File &f') + text('page &p')
              + logfont(10, 'Arial') + logfont(10, 'Arial') + dword(1) + dword(1) + dword(0))
assert len(PAGE_SETUP) == 172

# The settings record with the stored defaults (label template "&n", empty comment).
SETTINGS = (word(0) + dword(1) * 50 + dword(4) + dword(1) + word(0) + dword(0) + dword(2)
            + dword(4) + dword(5) + dword(100) + dword(1) + word(1) + dword(2) + dword(2)
            + dword(2) + text('&n') + text('') + dword(1) + dword(1))
assert len(SETTINGS) == 262

DOC_CLASS = new_class('CQuarnelDoc', 1)  # index 1
MARKER = bytes(8)


def empty_diagram():
    """Width 50, 15 levels of height 2, nothing else."""
    b = MARKER + DOC_CLASS + dword(50) + dword(15)
    b += count(15) + dword(2) * 15
    b += count(15) + dword(0) * 15
    b += count(0) * 4
    b += dword(1)
    assert len(b) == 169
    return b + PAGE_SETUP + SETTINGS


def small_head():
    """The first items of the small diagrams, up to B's group: the extent, the per-level
    arrays, the node count, A (index 3) and, inside A, R (6) and B's body (7) up to its
    group."""
    b = MARKER + DOC_CLASS + dword(62) + dword(15)
    b += count(15) + dword(2) * 15
    b += count(15) + dword(0) * 15
    b += count(3)
    # A, new: its class, then (inside its body) the class record of its node part
    b += new_class('QNCStratum', 1) + new_class('QNCObject', 1) + node(0, 1, 0x0F)
    b += text('A') + text('A') + dword(5) + dword(20) + dword(20)
    b += ref(0)                      # no group
    b += count(0)                    # in-relations
    b += count(1)                    # out-relations: R, new
    b += new_class('QNCRelation', 1)
    b += ref(3)                      # R from A
    # R to B, new
    b += known_class(2) + known_class(4) + node(1, 1, 0x0F)
    b += text('B') + text('B') + dword(5) + dword(20) + dword(20)
    return b


def small_diagram(subrel_schema=2, group_schema=2):
    """Strata A (level 0, position 1), B (1, 1), C (1, 7), each label = comment, width 5;
    relation R: A later than B, its path one vertical sub-relation S from A to B (track 0);
    group G = {B, C} labelled "1"; next group number 2. Width 62, 15 levels.

    Indices: CQuarnelDoc 1, QNCStratum 2, A 3, QNCObject 4, QNCRelation 5, R 6, B 7,
    QNCConRelation 8, G 9, C 10, QNCSubRelation 11, S 12.
    """
    b = small_head()
    # B's group G, new
    b += new_class('QNCConRelation', group_schema)
    b += count(2) + ref(7)           # members: B, then C, new
    b += known_class(2) + known_class(4) + node(1, 7, 0x0F)
    b += text('C') + text('C') + dword(5) + dword(20) + dword(20)
    b += ref(9) + count(0) + count(0)  # C's group G; no relations
    if group_schema >= 2:
        b += text('1')               # G's label
    b += count(1) + ref(6)           # B in-relations: R
    b += count(0)                    # B out-relations
    b += count(0)                    # R's bend nodes
    b += count(1)                    # R's sub-relations: S, new
    b += new_class('QNCSubRelation', subrel_schema)
    b += ref(3) + ref(7) + count(1) + ref(6)
    if subrel_schema >= 2:
        b += dword(0)                # track
    b += ref(7) + ref(10)            # node list entries 2 and 3: B, C
    b += count(1) + ref(6)           # relation list
    b += count(1) + ref(12)          # sub-relation list
    b += count(1) + ref(9)           # group list
    b += dword(2)                    # next group number
    if subrel_schema == 2 and group_schema == 2:
        assert len(b) == 401
    return b + PAGE_SETUP + SETTINGS


def equal_set_head():
    """The first items of the equal-set diagrams, up to R's bend nodes: the extent, the
    per-level arrays, the node count, E (index 3) and, inside E, R (7) and D (8)."""
    b = MARKER + DOC_CLASS + dword(50) + dword(5)
    b += count(5) + dword(2) * 5
    b += count(5) + dword(1) + dword(0) + dword(1) + dword(0) + dword(0)
    b += count(4)
    # E: the equal set's class, then its stratum part's and its node part's class records
    b += new_class('QNCComposite', 1) + new_class('QNCStratum', 1) + new_class('QNCObject', 1)
    b += node(0, 0, 0x0F) + text('') + text('') + dword(12) + dword(30) + dword(40)
    b += ref(0) + count(0) + count(1)             # no group; no in-relations; out: R
    b += new_class('QNCRelation', 1)              # R, new
    b += ref(3)                                   # R from E
    b += known_class(4) + known_class(5) + node(3, 2, 0x0F)     # R to D, new
    b += text('D') + text('the lowest') + dword(5) + dword(20) + dword(20)
    b += ref(0) + count(1) + ref(7) + count(0)    # D: no group; in: R; out: none
    return b


def equal_set_tail(x, y, s1, s2, s3):
    """The last items of the equal-set diagrams, from E's members on, given the indices of
    the bend nodes and the sub-relations."""
    b = count(2) + text('P 1') + text('Q')        # E's member labels
    b += count(2) + text('first') + text('')      # E's member comments
    b += ref(x) + ref(y) + ref(8)                 # node list entries 2 to 4: X, Y, D
    b += count(1) + ref(7)
    b += count(3) + ref(s1) + ref(s2) + ref(s3)
    b += count(0)
    b += dword(1)
    return b + PAGE_SETUP + SETTINGS


def equal_set_diagram():
    """An equal set E of members "P 1" (comment "first") and "Q" at (0, 0), width
    4 + 5 + 3 = 12, roundness 30 and 40; a stratum D at (3, 2) with comment "the lowest";
    relation R: E later than D, through bend nodes X (1, 5) and Y (2, 5), its path the
    sub-relations S1 = E-X (track 1), S2 = X-Y (vertical, track 0) and S3 = Y-D (track 1);
    width 50, 5 levels of height 2, track counts 1 0 1 0 0; no groups.

    Indices: CQuarnelDoc 1, QNCComposite 2, E 3, QNCStratum 4, QNCObject 5, QNCRelation 6,
    R 7, D 8, QNCDummy 9, X 10, QNCSubRelation 11, S1 12, S2 13, Y 14, S3 15.
    """
    b = equal_set_head()
    b += count(2)                                 # R's bend nodes: X, new
    b += new_class('QNCDummy', 1)
    b += count(2)                                 # X's sub-relations: S1, new
    b += new_class('QNCSubRelation', 2) + ref(3) + ref(10) + count(1) + ref(7) + dword(1)
    b += known_class(11)                          # S2, new
    b += ref(10)                                  # S2 end A: X
    b += known_class(9)                           # S2 end B: Y, new
    b += count(2) + ref(13)                       # Y's sub-relations: S2, then S3, new
    b += known_class(11) + ref(14) + ref(8) + count(1) + ref(7) + dword(1)
    b += known_class(5) + node(2, 5, 0x0F)        # Y's node part
    b += count(1) + ref(7) + dword(0)             # S2's relations, track
    b += known_class(5) + node(1, 5, 0x0F)        # X's node part
    b += ref(14)                                  # R's second bend node: Y
    b += count(3) + ref(12) + ref(13) + ref(15)   # R's sub-relations
    return b + equal_set_tail(10, 14, 12, 13, 15)


def equal_set_old_bends_diagram():
    """equal-set.qn with its bend nodes X and Y in schema 0, which stores the node part and
    sub-relation ids of the id-based layout, no references: the sub-relations are first
    written in R's path. Opening rebuilds X = [S1, S2] and Y = [S2, S3] from the ends.

    Indices: CQuarnelDoc 1, QNCComposite 2, E 3, QNCStratum 4, QNCObject 5, QNCRelation 6,
    R 7, D 8, QNCDummy 9, X 10, Y 11, QNCSubRelation 12, S1 13, S2 14, S3 15.
    """
    b = equal_set_head()
    b += count(2)                                 # R's bend nodes: X, then Y, both new
    b += new_class('QNCDummy', 0) + node(1, 5, 0x0F) + count(2) + dword(300) + dword(301)
    b += known_class(9) + node(2, 5, 0x0F) + count(2) + dword(301) + dword(302)
    b += count(3)                                 # R's sub-relations, all new
    b += new_class('QNCSubRelation', 2) + ref(3) + ref(10) + count(1) + ref(7) + dword(1)
    b += known_class(12) + ref(10) + ref(11) + count(1) + ref(7) + dword(0)
    b += known_class(12) + ref(11) + ref(8) + count(1) + ref(7) + dword(1)
    return b + equal_set_tail(10, 11, 13, 14, 15)


def small_old_group_diagram():
    """small.qn with its group G in schema 0, which stores a number and member ids, no
    references: C is first written in the node list. Opening gives G the strata that name
    it, B and C, and no label.

    Indices: CQuarnelDoc 1, QNCStratum 2, A 3, QNCObject 4, QNCRelation 5, R 6, B 7,
    QNCConRelation 8, G 9, QNCSubRelation 10, S 11, C 12.
    """
    b = small_head()
    b += new_class('QNCConRelation', 0) + dword(1) + count(2) + dword(101) + dword(102)
    b += count(1) + ref(6) + count(0)            # B in: R; out: none
    b += count(0) + count(1)                     # R: no bend nodes; one sub-relation, new
    b += new_class('QNCSubRelation', 2) + ref(3) + ref(7) + count(1) + ref(6) + dword(0)
    b += ref(7)                                  # node list entry 2: B
    b += known_class(2) + known_class(4) + node(1, 7, 0x0F)     # entry 3: C, new
    b += text('C') + text('C') + dword(5) + dword(20) + dword(20)
    b += ref(9) + count(0) + count(0)            # C's group G; no relations
    b += count(1) + ref(6)
    b += count(1) + ref(11)
    b += count(1) + ref(9)
    b += dword(2)
    return b + PAGE_SETUP + SETTINGS


def small_old_strata_diagram():
    """small.qn with its strata in schema 0, which stores no width, roundness, group or
    relations: R and S are first written in the lists, G (schema 2) names B and C. Opening
    links the strata from R and G and gives them width 5 and roundness 20.

    Indices: CQuarnelDoc 1, QNCStratum 2, A 3, B 4, C 5, QNCRelation 6, R 7,
    QNCSubRelation 8, S 9, QNCConRelation 10, G 11.
    """
    def stratum(level, position, label):
        return node(level, position, 0x0F) + text(label) + text(label) + word(0) + dword(0) + count(0) + count(0)
    b = MARKER + DOC_CLASS + dword(62) + dword(15)
    b += count(15) + dword(2) * 15
    b += count(15) + dword(0) * 15
    b += count(3)
    b += new_class('QNCStratum', 0) + stratum(0, 1, 'A')
    b += known_class(2) + stratum(1, 1, 'B')
    b += known_class(2) + stratum(1, 7, 'C')
    b += count(1) + new_class('QNCRelation', 1) + ref(3) + ref(4) + count(0) + count(1)
    b += new_class('QNCSubRelation', 2) + ref(3) + ref(4) + count(1) + ref(7) + dword(0)
    b += count(1) + ref(9)
    b += count(1) + new_class('QNCConRelation', 2) + count(2) + ref(4) + ref(5) + text('1')
    b += dword(2)
    return b + PAGE_SETUP + SETTINGS


def old_layout_diagram():
    """The id-based layout: A (0, 1), B (1, 1), C (1, 7) with ids 100 to 102; relation 200
    (A later than B) with sub-relation 300; group 1 = {B, C}; next group number 2."""
    def old_stratum(level, position, label):
        return (node(level, position, 0x0F) + text(label) + text(label)
                + bytes(2) + bytes(4) + count(0) + count(0))
    b = dword(50) + dword(15) + count(15) + dword(2) * 15
    b += dword(3)
    b += dword(1) + dword(100) + old_stratum(0, 1, 'A')
    b += dword(1) + dword(101) + old_stratum(1, 1, 'B')
    b += dword(1) + dword(102) + old_stratum(1, 7, 'C')
    b += dword(1) + dword(200) + dword(100) + dword(101) + count(1) + dword(300) + count(0)
    b += dword(1) + dword(300) + dword(100) + dword(101) + count(1) + dword(200)
    b += dword(1) + dword(1) + count(2) + dword(101) + dword(102)
    b += dword(0) * 3 + dword(2)
    assert len(b) == 256
    return b


def old_layout_bend_diagram():
    """The id-based layout with a bend node: A (0, 1) id 100 later than C (2, 1) id 102
    through bend node D (1, 3) id 103; relation 200 with sub-relations 300 (A-D) and 301
    (D-C); no groups; 5 levels of height 2; next group number 1."""
    def old_stratum(level, position, label):
        return (node(level, position, 0x0F) + text(label) + text(label)
                + bytes(2) + bytes(4) + count(0) + count(0))
    b = dword(40) + dword(5) + count(5) + dword(2) * 5
    b += dword(3)
    b += dword(1) + dword(100) + old_stratum(0, 1, 'A')
    b += dword(0) + dword(103) + node(1, 3, 0x0F) + count(2) + dword(300) + dword(301)
    b += dword(1) + dword(102) + old_stratum(2, 1, 'C')
    b += dword(1) + dword(200) + dword(100) + dword(102)
    b += count(2) + dword(300) + dword(301) + count(1) + dword(103)
    b += dword(2)
    b += dword(300) + dword(100) + dword(103) + count(1) + dword(200)
    b += dword(301) + dword(103) + dword(102) + count(1) + dword(200)
    b += dword(0)
    b += dword(0) * 3 + dword(1)
    return b


def main():
    files = {
        'empty.qn': empty_diagram(),
        'small.qn': small_diagram(),
        'small-old-schemas.qn': small_diagram(subrel_schema=1, group_schema=1),
        'equal-set.qn': equal_set_diagram(),
        'equal-set-old-bends.qn': equal_set_old_bends_diagram(),
        'small-old-group.qn': small_old_group_diagram(),
        'small-old-strata.qn': small_old_strata_diagram(),
        'old-layout.qn': old_layout_diagram(),
        'old-layout-bend.qn': old_layout_bend_diagram(),
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
