/*
 * Reads and writes points, inserts distances in order, and builds TCykl's flat copy of a run. Flat
 * rebuilds the copy only when flatCurrent finds that the run's revision, its cycle count or any
 * cycle's point revision has moved since the last build. The build then records those revisions,
 * so the next unchanged call returns the cached copy.
 */
#include "foundations/PomiarCol.h"

#include <cmath>

void TPunktItem::WriteItem(QIODevice& s) const {
    foundations::writeDouble(s, Dystans);
    foundations::writeDouble(s, Xa);
    foundations::writeDouble(s, Xr);
}

// Fields are read in the same order WriteItem writes them: Dystans, Xa, Xr.
void TPunktItem::ReadItem(QIODevice& s) {
    // Read into temporaries so that a half-read point is never kept.
    const double d = foundations::readDouble(s);
    const double a = foundations::readDouble(s);
    const double r = foundations::readDouble(s);
    Dystans = d;
    Xa = a;
    Xr = r;
}

// Binary search; on a refusal, Index is the position of the near-equal item. Example: distances
// {1,3,5} and Value 4. The search probes 3, then 5, and ends with Index 2. Since 5 is not below 4,
// Index stays 2. The shift moves 5 up one place, giving {1,3,4,5}.
bool TPunkt::InsertSorted(int& Index, double Value) {
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        Index = middle;
        const double d = GetItem(middle).Dystans;
        // The tolerance is absolute: 1e-6 whatever the size of the distances.
        if (std::fabs(Value - d) < 1e-6) return false;
        if (d > Value)
            high = middle - 1;
        else
            low = middle + 1;
    }
    Add();
    // In an empty list the loop never ran, so Index was never set.
    if (Count() == 1) {
        Index = 0;
    } else if (GetItem(Index).Dystans < Value) {
        ++Index;
    }
    // The appended item starts with zero Xa and Xr, and only Dystans values move down the list.
    for (int j = Count() - 2; j >= Index; --j) GetItem(j + 1).Dystans = GetItem(j).Dystans;
    GetItem(Index).Dystans = Value;
    return true;
}

bool TPunkt::AllThirdValuesZero() const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i).Xr != 0.0) return false;
    return true;
}

bool TCykl::flatCurrent() const {
    // Only const access is used here, so checking does not itself raise any revision.
    if (!flat_.made || flat_.revision != Revision() || flat_.pointRevisions.size() != size_t(Count())) return false;
    size_t c = 0;
    for (const TCyklItem& cycle : Items())
        if (cycle.Punkt.Revision() != flat_.pointRevisions[c++]) return false;
    return true;
}

const foundations::FlatRun& TCykl::Flat() const {
    if (flatCurrent()) return flat_.run;
    foundations::FlatRun& f = flat_.run;
    constexpr size_t block = foundations::FlatRun::kRowBlock;
    f.cycles = Count();
    f.points = 0;
    if (f.cycles > 0) {
        f.points = GetItem(0).Punkt.Count();
        // The flat row length is the shortest cycle's point count.
        for (const TCyklItem& cycle : Items()) f.points = std::min(f.points, cycle.Punkt.Count());
    }
    // Rounds up to whole blocks: 100 points give (100+63)/64*64 = 128; 0 points give 0.
    f.stride = (static_cast<size_t>(f.points) + block - 1) / block * block;
    // Every row is written whole below; resizing within the room of an earlier copy sets
    // nothing aside and clears nothing.
    f.forward.resize(f.stride * static_cast<size_t>(f.cycles));
    f.backward.resize(f.stride * static_cast<size_t>(f.cycles));
    // Cleared to zeros, so a cycle without points (skipped at the continue below) keeps zero
    // extents.
    f.extents.assign(4 * static_cast<size_t>(f.cycles), 0.0);
    f.lastDystans.assign(static_cast<size_t>(f.points), 0.0);
    flat_.pointRevisions.resize(static_cast<size_t>(f.cycles));
    // The one walk over the points themselves.
    size_t c = 0;
    for (const TCyklItem& cycle : Items()) {
        flat_.pointRevisions[c] = cycle.Punkt.Revision();
        double* a = f.forward.data() + c * f.stride;
        double* r = f.backward.data() + c * f.stride;
        double* extent = f.extents.data() + 4 * c;
        ++c;
        // Padding is zeroed on every build, because resize leaves old values in place.
        std::fill(a + f.points, a + f.stride, 0.0);
        std::fill(r + f.points, r + f.stride, 0.0);
        if (cycle.Punkt.Count() == 0) continue;
        const TPunktItem& first = cycle.Punkt[0];
        double maxA = first.Xa, minA = maxA, maxR = first.Xr, minR = maxR;
        int k = 0;
        for (const TPunktItem& p : cycle.Punkt.Items()) {
            const double x = p.Xa, y = p.Xr;
            // Points past the common count are not stored, but they still count toward the
            // extents.
            if (k < f.points) {
                a[k] = x;
                r[k] = y;
            }
            ++k;
            maxA = x > maxA ? x : maxA;
            minA = x < minA ? x : minA;
            maxR = y > maxR ? y : maxR;
            minR = y < minR ? y : minR;
        }
        extent[0] = maxA;
        extent[1] = minA;
        extent[2] = maxR;
        extent[3] = minR;
    }
    f.firstCycleXrAllZero = f.cycles == 0 || GetItem(0).Punkt.AllThirdValuesZero();
    if (f.cycles > 0) {
        int k = 0;
        for (const TPunktItem& p : GetItem(f.cycles - 1).Punkt.Items()) {
            if (k == f.points) break;
            f.lastDystans[static_cast<size_t>(k++)] = p.Dystans;
        }
    }
    // The revisions are recorded last; the const walks above leave them as they were when checked.
    flat_.revision = Revision();
    flat_.made = true;
    return f;
}
