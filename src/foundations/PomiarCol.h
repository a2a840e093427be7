#pragma once
// The measurement collections: points of three doubles, cycles of points, velocity samples,
// and their stream format (Int32 count, then the items as little-endian doubles).
#include <QIODevice>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <type_traits>
#include <vector>

#include "foundations/StreamIO.h"

// The items of a collection seen through their owning pointers: walked in order, indexed, or
// from the n-th on. Plain iterators, so that every compiler the project builds with takes it.
template <class Item, class Ptr>
class TItemRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Item>;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;
        iterator() = default;
        explicit iterator(Ptr* p) : p_(p) {}
        Item& operator*() const { return **p_; }
        Item* operator->() const { return &**p_; }
        iterator& operator++() {
            ++p_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++p_;
            return old;
        }
        bool operator==(const iterator& o) const { return p_ == o.p_; }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }

    private:
        Ptr* p_ = nullptr;
    };
    TItemRange(Ptr* first, Ptr* last) : first_(first), last_(last) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(last_); }
    std::size_t size() const { return std::size_t(last_ - first_); }
    Item& operator[](std::size_t i) const { return *first_[i]; }
    // The items from the n-th on (none when there are fewer).
    TItemRange From(std::size_t n) const { return TItemRange(n < size() ? first_ + n : last_, last_); }

private:
    Ptr* first_;
    Ptr* last_;
};

// True for an item whose bytes in memory are its stream bytes (doubles only, no gaps, on a
// little-endian host): it says so with kStreamFields, the number of doubles it writes.
template <class Item>
constexpr bool kStoredAsIs = [] {
    if constexpr (requires { Item::kStreamFields; })
        return std::endian::native == std::endian::little && std::is_trivially_copyable_v<Item> &&
               std::is_standard_layout_v<Item> && sizeof(Item) == Item::kStreamFields * sizeof(double);
    else
        return false;
}();

// Items are owned by their collection and keep their address until deleted, so a reference
// from GetItem stays valid while other items are added. They live in blocks set aside for many
// items at a time (a loaded cycle's points in one), not one heap item each; the slot of a
// deleted item is taken again by the next one added.
template <class Item>
class TOwnedCollection {
public:
    TOwnedCollection() = default;
    TOwnedCollection(const TOwnedCollection& o) { Assign(o); }
    TOwnedCollection& operator=(const TOwnedCollection& o) {
        if (this != &o) Assign(o);
        return *this;
    }
    // A moved-from collection is left empty, and both sides count as changed (see Revision).
    TOwnedCollection(TOwnedCollection&& o) noexcept : items_(std::move(o.items_)), store_(std::move(o.store_)) {
        o.items_.clear();
        o.store_.clear();
        ++o.revision_;
    }
    TOwnedCollection& operator=(TOwnedCollection&& o) noexcept {
        if (this != &o) {
            items_ = std::move(o.items_);
            store_ = std::move(o.store_);
            o.items_.clear();
            o.store_.clear();
            ++o.revision_;
        }
        ++revision_;
        return *this;
    }

    int Count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    // Goes up whenever the collection may have changed: on every change, and whenever an item is
    // handed out for change (any non-const access to the items, whether or not it writes), so
    // that a copy made from the collection can tell it is out of date. An item reference kept
    // from before and written later goes unseen: take items afresh for each change.
    std::uint64_t Revision() const { return revision_; }
    // Out-of-range index: std::out_of_range (the list index error).
    Item& GetItem(int i) {
        Item& item = *items_.at(checked(i));
        ++revision_;
        return item;
    }
    const Item& GetItem(int i) const { return *items_.at(checked(i)); }
    Item& operator[](int i) { return GetItem(i); }
    const Item& operator[](int i) const { return GetItem(i); }
    // The items in order, for walks over the whole collection with no per-item index check.
    TItemRange<const Item, Item* const> Items() const { return {items_.data(), items_.data() + items_.size()}; }
    TItemRange<Item, Item* const> Items() {
        ++revision_;
        return {items_.data(), items_.data() + items_.size()};
    }
    // Exactly n items: the first ones kept as they are, missing ones added as new items, the
    // rest deleted. For results refilled on every evaluation without freeing and allocating
    // each item again.
    void Resize(int n) {
        ++revision_;
        const size_t want = n < 0 ? 0 : static_cast<size_t>(n);
        while (items_.size() > want) {
            store_.release(items_.back());
            items_.pop_back();
        }
        if (items_.size() < want) {
            store_.setAside(want - items_.size());
            items_.reserve(want);
            while (items_.size() < want) items_.push_back(store_.take());
        }
    }
    Item& Add() {
        ++revision_;
        items_.reserve(items_.size() + 1);
        items_.push_back(store_.take());
        return *items_.back();
    }
    void Delete(int i) {
        const size_t at = checked(i);
        store_.release(items_[at]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        ++revision_;
    }
    void Clear() {
        items_.clear();
        store_.clear();
        ++revision_;
    }
    // Copies every item of Source (this collection's items are cleared first).
    void Assign(const TOwnedCollection& source) {
        TOwnedCollection copy;
        copy.store_.setAside(source.items_.size());
        copy.items_.reserve(source.items_.size());
        for (const Item* it : source.items_) {
            copy.items_.push_back(copy.store_.take());
            copy.items_.back()->Assign(*it);
        }
        items_ = std::move(copy.items_);
        store_ = std::move(copy.store_);
        ++revision_;
    }
    // Writes Count, then each item.
    void SaveToStream(QIODevice& s) const {
        foundations::writeInt32(s, Count());
        for (const Item* it : items_) it->WriteItem(s);
    }
    // Appends the stream's items; nothing is cleared first. A stream that ends early throws
    // StreamReadError, keeping only the items whose fields were read whole. No memory is set
    // aside from the stored count: items are added as they are read. A negative count is a
    // damaged stream, refused like a short one.
    void LoadFromStream(QIODevice& s) {
        ++revision_;
        const int32_t n = foundations::readInt32(s);
        if (n < 0) throw foundations::StreamReadError("negative item count");
        for (int32_t i = 0; i < n; ++i) {
            Item* item = store_.take();
            try {
                item->ReadItem(s);
            } catch (...) {
                store_.release(item);
                throw;
            }
            items_.push_back(item);
        }
    }
    // The same two, in memory: the format, the checks and what a short input keeps are those of
    // the stream. Item room is set aside only for as many items as the bytes left can hold.
    void SaveToBytes(foundations::ByteWriter& w) const {
        w.writeInt32(Count());
        if constexpr (kStoredAsIs<Item>) {
            // Items that lie one after another in their block (as loaded or added) hold their
            // stream bytes already: each such run goes out in one copy.
            const size_t n = items_.size();
            for (size_t i = 0; i < n;) {
                size_t j = i + 1;
                while (j < n && items_[j] == items_[j - 1] + 1) ++j;
                w.writeRaw(reinterpret_cast<const char*>(items_[i]), qsizetype((j - i) * sizeof(Item)));
                i = j;
            }
        } else {
            for (const Item* it : items_) it->WriteItem(w);
        }
    }
    void LoadFromBytes(foundations::ByteReader& r) {
        ++revision_;
        const int32_t n = r.readInt32();
        if (n < 0) throw foundations::StreamReadError("negative item count");
        const size_t fits = static_cast<size_t>(std::min<int64_t>(n, r.remaining() / Item::kMinBytes));
        store_.setAside(fits);
        items_.reserve(items_.size() + fits);
        for (int32_t i = 0; i < n; ++i) {
            Item* item = store_.take();
            try {
                item->ReadItem(r);
            } catch (...) {
                store_.release(item);
                throw;
            }
            items_.push_back(item);
        }
    }

private:
    size_t checked(int i) const {
        if (i < 0 || i >= Count()) throw std::out_of_range("List index out of bounds");
        return static_cast<size_t>(i);
    }

    // Where the items live: blocks of cells, each cell holding a constructed item from the
    // time it is first taken until the block is freed; cells given back wait in `spare_`.
    class Store {
    public:
        // Room for n more items taken after this without a further allocation.
        void setAside(size_t n) {
            const size_t free = spare_.size() + (blocks_.empty() ? 0 : blocks_.back().size - blocks_.back().used);
            // A new block leaves the rest of the last one unused: it is counted only when enough.
            if (free < n) newBlock(n - spare_.size());
        }
        Item* take() {
            if (!spare_.empty()) {
                Item* it = spare_.back();
                spare_.pop_back();
                return it;
            }
            if (blocks_.empty() || blocks_.back().used == blocks_.back().size) newBlock(std::max<size_t>(8, held_));
            Block& b = blocks_.back();
            Item* it = ::new (static_cast<void*>(b.cells + b.used)) Item();
            ++b.used;
            return it;
        }
        // An item no longer in the collection: emptied now (what it holds is freed), its slot kept.
        void release(Item* it) {
            *it = Item();
            spare_.push_back(it);
        }
        void clear() {
            blocks_.clear();
            spare_.clear();
            held_ = 0;
        }

    private:
        struct Block {
            Item* cells = nullptr;
            size_t size = 0, used = 0;
            explicit Block(size_t n)
                : cells(static_cast<Item*>(::operator new(n * sizeof(Item), std::align_val_t(alignof(Item))))), size(n) {}
            Block(Block&& o) noexcept : cells(std::exchange(o.cells, nullptr)), size(o.size), used(o.used) {}
            Block& operator=(Block&&) = delete;
            ~Block() {
                if (!cells) return;
                std::destroy_n(cells, used);
                ::operator delete(cells, std::align_val_t(alignof(Item)));
            }
        };
        void newBlock(size_t n) {
            blocks_.emplace_back(n);
            held_ += n;
        }
        std::vector<Block> blocks_;
        std::vector<Item*> spare_;
        size_t held_ = 0;  // cells of all blocks
    };

    std::vector<Item*> items_;
    Store store_;
    std::uint64_t revision_ = 0;
};

class TPunktItem {
public:
    double Dystans = 0.0;
    double Xa = 0.0;
    double Xr = 0.0;
    void Assign(const TPunktItem& src) {
        Dystans = src.Dystans;
        Xa = src.Xa;
        Xr = src.Xr;
    }
    void WriteItem(QIODevice& s) const;
    void ReadItem(QIODevice& s);
    static constexpr int kMinBytes = 24;
    static constexpr int kStreamFields = 3;  // Dystans, Xa, Xr, in this order
    void WriteItem(foundations::ByteWriter& w) const { w.writeDoubles({Dystans, Xa, Xr}); }
    // All three fields or none.
    void ReadItem(foundations::ByteReader& r) {
        r.need(kMinBytes);
        double v[3];
        r.readDoublesUnchecked(v, 3);
        Dystans = v[0];
        Xa = v[1];
        Xr = v[2];
    }
};

static_assert(offsetof(TPunktItem, Dystans) == 0 && offsetof(TPunktItem, Xa) == 8 && offsetof(TPunktItem, Xr) == 16);

class TPunkt : public TOwnedCollection<TPunktItem> {
public:
    // Keeps the list ordered by Dystans; refuses a value within 1e-6 of a stored one.
    // Only the Dystans values move; Xa and Xr stay at their positions.
    bool InsertSorted(int& Index, double Value);
    // True when every Xr equals 0.0 exactly (also for an empty list).
    bool AllThirdValuesZero() const;
};

class TCyklItem {
public:
    TPunkt Punkt;
    void Assign(const TCyklItem& src) { Punkt.Assign(src.Punkt); }
    void WriteItem(QIODevice& s) const { Punkt.SaveToStream(s); }
    void ReadItem(QIODevice& s) { Punkt.LoadFromStream(s); }
    static constexpr int kMinBytes = 4;
    void WriteItem(foundations::ByteWriter& w) const { Punkt.SaveToBytes(w); }
    void ReadItem(foundations::ByteReader& r) { Punkt.LoadFromBytes(r); }
};

namespace foundations {

// A run's readings laid out flat, cycle after cycle, for an evaluation to walk in memory order
// instead of two checked look-ups and two pointer hops per reading.
struct FlatRun {
    // Rows run on with zeros to a whole number of blocks of this many points, so that a reader
    // can take them in fixed blocks.
    static constexpr int kRowBlock = 64;
    int cycles = 0;
    int points = 0;      // the points every cycle has: cycle 0's count, or a shorter cycle's
    size_t stride = 0;   // row length: points rounded up to whole blocks
    // Xa and Xr of cycle c, point k < points, at c * stride + k.
    std::vector<double> forward, backward;
    // Dystans of the last cycle's first `points` points.
    std::vector<double> lastDystans;
    // Per cycle, over all its points: largest Xa, smallest Xa, largest Xr, smallest Xr, each
    // starting at the cycle's first point and replaced only by a strictly larger (smaller)
    // one; zeros for a cycle without points.
    std::vector<double> extents;
    bool firstCycleXrAllZero = true;  // also for a run without cycles
};

}  // namespace foundations

class TCykl : public TOwnedCollection<TCyklItem> {
public:
    // The run's flat copy: made when first asked for and kept until the run or any of its
    // cycles' points changes (see Revision), then made again when next asked for. The reference
    // stays valid while the run lives; its contents are those of the last call. Not for two
    // threads at once.
    const foundations::FlatRun& Flat() const;

private:
    // The copy and the revisions it was made at. A copied or moved run makes its own.
    struct FlatCopy {
        FlatCopy() = default;
        FlatCopy(const FlatCopy&) {}
        FlatCopy(FlatCopy&&) noexcept {}
        FlatCopy& operator=(const FlatCopy&) {
            made = false;
            return *this;
        }
        FlatCopy& operator=(FlatCopy&&) noexcept {
            made = false;
            return *this;
        }
        foundations::FlatRun run;
        bool made = false;
        std::uint64_t revision = 0;
        std::vector<std::uint64_t> pointRevisions;  // each cycle's Punkt
    };
    bool flatCurrent() const;
    mutable FlatCopy flat_;
};

class TVelValueItem {
public:
    double Value = 0.0;
    void Assign(const TVelValueItem& src) { Value = src.Value; }
    void WriteItem(QIODevice& s) const { foundations::writeDouble(s, Value); }
    void ReadItem(QIODevice& s) { Value = foundations::readDouble(s); }
    static constexpr int kMinBytes = 8;
    static constexpr int kStreamFields = 1;
    void WriteItem(foundations::ByteWriter& w) const { w.writeDouble(Value); }
    void ReadItem(foundations::ByteReader& r) { Value = r.readDouble(); }
};

class TVelValue : public TOwnedCollection<TVelValueItem> {};
