/*
 * Tests the measurement collections: point lists, cycles that each hold a point list, and value
 * lists. They are saved as a little-endian count followed by each item, in which doubles are
 * written in order and an inner list is written as its own count and items. Loading appends to the
 * existing items. A cut or damaged stream throws StreamReadError after keeping the items read
 * whole. A decoder that reads from memory must give the same items and fail in the same way. Items
 * keep their addresses while the list changes.
 */
#include <QBuffer>
#include <gtest/gtest.h>

#include "foundations/PomiarCol.h"

namespace {

// Saves through the stream writer into an in-memory buffer and returns the bytes written.
QByteArray save(const auto& c) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    c.SaveToStream(b);
    return b.data();
}

template <class C>
void load(C& c, const QByteArray& bytes) {
    // QBuffer needs a writable byte array even for reading, hence the copy.
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    c.LoadFromStream(b);
}

}  // namespace

TEST(PomiarCol, EmptyPunktIsFourZeroBytes) {
    TPunkt p;
    // An empty list is just its count of zero.
    EXPECT_EQ(save(p), QByteArray(4, '\0'));
    TPunkt q;
    load(q, save(p));
    EXPECT_EQ(q.Count(), 0);
}

TEST(PomiarCol, PunktBytesAreLittleEndianDoubles) {
    TPunkt p;
    auto& it = p.Add();
    it.Dystans = 1.0;
    it.Xa = -2.0;
    it.Xr = 0.5;
    // A 4-byte count of one, then Dystans, Xa and Xr as 8-byte doubles.
    const QByteArray expected = QByteArray::fromHex(
        "01000000"
        "000000000000f03f"
        "00000000000000c0"
        "000000000000e03f");
    EXPECT_EQ(save(p), expected);
}

TEST(PomiarCol, CyklOfThreeAndZeroPointsIs84Bytes) {
    TCykl c;
    auto& c0 = c.Add();
    for (int i = 0; i < 3; ++i) c0.Punkt.Add().Xa = i + 0.25;
    c.Add();
    const QByteArray bytes = save(c);
    // 84 = 4 (cycle count) + 4 + 3 × 24 (the first cycle's points) + 4 (the empty second cycle).
    EXPECT_EQ(bytes.size(), 84);
    TCykl back;
    load(back, bytes);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0].Punkt.Count(), 3);
    EXPECT_EQ(back[0].Punkt[2].Xa, 2.25);
    EXPECT_EQ(back[1].Punkt.Count(), 0);
}

TEST(PomiarCol, LoadingTwiceAppends) {
    TVelValue v;
    v.Add().Value = 3.5;
    const QByteArray bytes = save(v);
    TVelValue w;
    load(w, bytes);
    // The second load does not clear the first, so the list ends with two items.
    load(w, bytes);
    ASSERT_EQ(w.Count(), 2);
    EXPECT_EQ(w[1].Value, 3.5);
}

TEST(PomiarCol, TruncatedStreamKeepsWholeItemsAndThrows) {
    TPunkt p;
    for (int i = 0; i < 3; ++i) p.Add().Dystans = i;
    QByteArray bytes = save(p);
    // A point takes 24 bytes, so 46 bytes hold the count, one point (ending at byte 28) and 18
    // bytes of the next.
    bytes.chop(30);  // 4 + 72 - 30 = 46 bytes: one whole point and part of the second
    TPunkt q;
    EXPECT_THROW(load(q, bytes), foundations::StreamReadError);
    EXPECT_EQ(q.Count(), 1);
}

TEST(PomiarCol, DamagedCountIsALoadError) {
    const char* cases[] = {
        "ffffff7f",  // 2^31-1 points announced, none there: nothing set aside for them
        "ffffffff",  // -1
        "00000080",  // -2^31
    };
    for (const char* hex : cases) {
        TPunkt q;
        EXPECT_THROW(load(q, QByteArray::fromHex(hex)), foundations::StreamReadError) << hex;
        // A failed count leaves the list empty.
        EXPECT_EQ(q.Count(), 0) << hex;
    }
    // A negative count of an inner list damages the whole cycle stream.
    TCykl c;
    EXPECT_THROW(load(c, QByteArray::fromHex("01000000feffffff")), foundations::StreamReadError);
}

TEST(PomiarCol, InsertSortedCases) {
    struct Case {
        std::vector<double> before;
        double value;
        bool inserted;
        int index;
        std::vector<double> after;
    };
    const Case cases[] = {
        {{}, 4.0, true, 0, {4.0}},
        {{1.0, 3.0, 7.0}, 5.0, true, 2, {1.0, 3.0, 5.0, 7.0}},
        {{3.0}, 3.0000005, false, 0, {3.0}},
        {{3.0}, 3.000002, true, 1, {3.0, 3.000002}},
        {{1.0, 3.0, 7.0}, 0.5, true, 0, {0.5, 1.0, 3.0, 7.0}},
        {{1.0, 3.0, 7.0}, 9.0, true, 3, {1.0, 3.0, 7.0, 9.0}},
    };
    for (const auto& c : cases) {
        TPunkt p;
        for (double d : c.before) p.Add().Dystans = d;
        // idx starts at -1 so the test shows InsertSorted always sets it.
        int idx = -1;
        EXPECT_EQ(p.InsertSorted(idx, c.value), c.inserted) << c.value;
        EXPECT_EQ(idx, c.index) << c.value;
        ASSERT_EQ(p.Count(), static_cast<int>(c.after.size()));
        for (int i = 0; i < p.Count(); ++i) EXPECT_EQ(p[i].Dystans, c.after[i]);
    }
}

TEST(PomiarCol, AllThirdValuesZero) {
    TPunkt p;
    EXPECT_TRUE(p.AllThirdValuesZero());
    // Negative zero counts as zero.
    p.Add().Xr = -0.0;
    EXPECT_TRUE(p.AllThirdValuesZero());
    // Any nonzero Xr, however small, makes the test false.
    p.Add().Xr = 1e-300;
    EXPECT_FALSE(p.AllThirdValuesZero());
}

TEST(PomiarCol, AssignCopiesDeeply) {
    TCykl a;
    a.Add().Punkt.Add().Xa = 7.0;
    TCykl b;
    b.Add();
    b.Add();
    // Assign drops b's two items and copies a's one, including its inner point list.
    b.Assign(a);
    ASSERT_EQ(b.Count(), 1);
    // Changing the source afterwards must not reach the copy.
    a[0].Punkt[0].Xa = 1.0;
    EXPECT_EQ(b[0].Punkt[0].Xa, 7.0);
    // GetItem checks the index and throws for one past the end.
    EXPECT_THROW(b.GetItem(1), std::out_of_range);
}

namespace {

// The writer buffers its output, so flush must run before the bytes are returned.
QByteArray saveToBytes(const auto& c) {
    QByteArray bytes;
    foundations::ByteWriter w(bytes);
    c.SaveToBytes(w);
    w.flush();
    return bytes;
}

// What a load left: the items read (as their bytes) and whether it threw.
template <class C>
std::pair<QByteArray, bool> outcome(const QByteArray& bytes, bool fromMemory) {
    C c;
    bool threw = false;
    try {
        if (fromMemory) {
            foundations::ByteReader r(bytes);
            c.LoadFromBytes(r);
        } else {
            load(c, bytes);
        }
    } catch (const foundations::StreamReadError&) {
        threw = true;
    }
    return {save(c), threw};
}

}  // namespace

// The decoder of a file read whole into memory writes the same bytes as the stream writer and
// is exactly as strict as the stream reader: for every cut of a good stream and for damaged
// counts it keeps the same items and fails alike.
TEST(PomiarCol, MemoryDecoderMatchesTheStreamReader) {
    // Cycles with 1, 2 and 3 points make inner counts that differ from one another.
    TCykl cycles;
    for (int c = 0; c < 3; ++c) {
        TPunkt& p = cycles.Add().Punkt;
        for (int k = 0; k < c + 1; ++k) {
            TPunktItem& it = p.Add();
            it.Dystans = k;
            it.Xa = 0.5 * c - k;
            it.Xr = -1.25 * k;
        }
    }
    const QByteArray good = save(cycles);
    ASSERT_EQ(saveToBytes(cycles), good);
    // Every prefix of the good stream, from empty to whole, is decoded both ways.
    for (qsizetype cut = 0; cut <= good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ((outcome<TCykl>(good.left(cut), true)), (outcome<TCykl>(good.left(cut), false)));
    }
    TVelValue v;
    v.Add().Value = -3.5;
    v.Add().Value = 1e300;
    ASSERT_EQ(saveToBytes(v), save(v));
    // The inputs include huge and negative counts and counts that run past the bytes present, each
    // tried against all three list types.
    for (const char* hex : {"ffffff7f", "ffffffff", "00000080", "0200000000000000000000c0", "01000000feffffff",
                            "0300000001000000"}) {
        SCOPED_TRACE(hex);
        const QByteArray bytes = QByteArray::fromHex(hex);
        EXPECT_EQ((outcome<TCykl>(bytes, true)), (outcome<TCykl>(bytes, false)));
        EXPECT_EQ((outcome<TPunkt>(bytes, true)), (outcome<TPunkt>(bytes, false)));
        EXPECT_EQ((outcome<TVelValue>(bytes, true)), (outcome<TVelValue>(bytes, false)));
    }
}

TEST(PomiarCol, ResizeKeepsTheFirstItems) {
    TPunkt p;
    for (int i = 0; i < 3; ++i) p.Add().Xa = i;
    // first is kept to check that resizing never moves an existing item.
    const TPunktItem* first = &p[0];
    p.Resize(5);
    ASSERT_EQ(p.Count(), 5);
    EXPECT_EQ(&p[0], first);
    EXPECT_EQ(p[2].Xa, 2.0);
    // Items added by growing start as zeros.
    EXPECT_EQ(p[4].Xa, 0.0);
    p.Resize(1);
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(&p[0], first);
    // A negative size empties the list.
    p.Resize(-1);
    EXPECT_EQ(p.Count(), 0);
}

// Items share blocks of memory: each keeps its address while others are added, read in and
// deleted, and an item that takes a deleted one's place starts empty.
TEST(PomiarCol, ItemsKeepTheirPlaceAndATakenOverPlaceStartsEmpty) {
    TCykl run;
    std::vector<const TCyklItem*> where;
    // 40 items, then 20 more loaded from memory, so the items span several blocks.
    for (int c = 0; c < 40; ++c) {
        TCyklItem& cycle = run.Add();
        cycle.Punkt.Add().Xa = c;
        where.push_back(&cycle);
    }
    TCykl more;
    for (int c = 40; c < 60; ++c) more.Add().Punkt.Add().Xa = c;
    const QByteArray bytes = saveToBytes(more);
    foundations::ByteReader r(bytes);
    run.LoadFromBytes(r);
    for (int c = 40; c < 60; ++c) where.push_back(&run[c]);
    // Deleting 59, 17 and 0 in that order removes the items whose Xa is 59, 17 and 0.
    for (int gone : {59, 17, 0}) {
        run.Delete(gone);
        where.erase(where.begin() + gone);
    }
    ASSERT_EQ(run.Count(), 57);
    for (int i = 0; i < run.Count(); ++i) {
        EXPECT_EQ(&run[i], where[size_t(i)]) << i;
        // After those deletions, index i holds Xa i + 1 below 16 and i + 2 from 16 on. For
        // example, index 16 holds 18, and 57 items remain.
        EXPECT_EQ(run[i].Punkt[0].Xa, double(i < 16 ? i + 1 : i + 2)) << i;
    }
    // New items may reuse the places of deleted ones, and they must not inherit those items'
    // points.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run.Add().Punkt.Count(), 0);

    TPunkt p;
    for (int i = 0; i < 4; ++i) p.Add().Xa = i + 1;
    p.Resize(1);
    // Places freed by shrinking come back as zeros when the list grows again.
    p.Resize(4);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(p[i].Xa, 0.0) << i;
    EXPECT_EQ(p[0].Xa, 1.0);
}
