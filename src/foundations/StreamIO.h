#pragma once
// Little-endian binary transfers over a QIODevice, written byte by byte so that the stored
// format does not depend on the host. A short read or write throws.
#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace foundations {

struct StreamReadError : std::runtime_error {
    explicit StreamReadError(const std::string& what) : std::runtime_error(what) {}
};
struct StreamWriteError : std::runtime_error {
    explicit StreamWriteError(const std::string& what) : std::runtime_error(what) {}
};

void readExact(QIODevice& s, void* dst, qint64 n);
void writeExact(QIODevice& s, const void* src, qint64 n);

int32_t readInt32(QIODevice& s);
void writeInt32(QIODevice& s, int32_t v);
uint16_t readUInt16(QIODevice& s);
void writeUInt16(QIODevice& s, uint16_t v);
double readDouble(QIODevice& s);
void writeDouble(QIODevice& s, double v);
uint8_t readByte(QIODevice& s);
void writeByte(QIODevice& s, uint8_t v);

// Encoders into plain byte buffers, for fixed layouts built in memory.
void putInt32LE(unsigned char* p, int32_t v);
int32_t getInt32LE(const unsigned char* p);
void putDoubleLE(unsigned char* p, double v);
double getDoubleLE(const unsigned char* p);

// The same little-endian values read from bytes already in memory (a whole file read at once):
// a read past the end throws StreamReadError as a short stream does, and nothing is consumed.
class ByteReader {
public:
    ByteReader(const char* data, qsizetype size)
        : p_(reinterpret_cast<const unsigned char*>(data)), end_(p_ + size) {}
    explicit ByteReader(const QByteArray& bytes) : ByteReader(bytes.constData(), bytes.size()) {}
    qsizetype remaining() const { return end_ - p_; }
    void need(qsizetype n) const {
        if (n > remaining()) throw StreamReadError("Stream read error");
    }
    int32_t readInt32() {
        need(4);
        return static_cast<int32_t>(take<uint32_t>());
    }
    double readDouble() {
        need(8);
        return std::bit_cast<double>(take<uint64_t>());
    }
    uint8_t readByte() {
        need(1);
        return *p_++;
    }
    // For a caller that checked need(n * 8) already: n doubles at once.
    void readDoublesUnchecked(double* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = std::bit_cast<double>(take<uint64_t>());
    }

private:
    template <class U>
    U take() {
        U v;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p_, sizeof v);
        } else {
            v = 0;
            for (size_t i = 0; i < sizeof v; ++i) v |= static_cast<U>(p_[i]) << (8 * i);
        }
        p_ += sizeof v;
        return v;
    }
    const unsigned char* p_;
    const unsigned char* end_;
};

// Little-endian values gathered in a block and passed on a block at a time: appended to a byte
// buffer, or written to a device, so that a file is encoded as it is written and its bytes are
// never held whole. Every block but the last is exactly kBlock bytes, so writes to a file start
// and end on whole pages (a write that ends inside a page costs the system several times as
// much). flush() passes on what is left; a failed write to the device throws StreamWriteError.
// The end of a writer into a buffer flushes it; a writer into a device writes nothing more at
// its end (an error must be able to reach the caller): flush it first.
class ByteWriter {
public:
    static constexpr qsizetype kBlock = 512 * 1024;
    explicit ByteWriter(QByteArray& bytes) : bytes_(&bytes), block_(new char[kBlock + kSpill]) {}
    explicit ByteWriter(QIODevice& device) : device_(&device), block_(new char[kBlock + kSpill]) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    ~ByteWriter() {
        if (bytes_) flush();
    }
    void writeInt32(int32_t v) { put(static_cast<uint32_t>(v)); }
    void writeDouble(double v) { put(std::bit_cast<uint64_t>(v)); }
    void writeByte(uint8_t v) { put(v); }
    // N doubles one after another.
    template <size_t N>
    void writeDoubles(const double (&v)[N]) {
        static_assert(8 * N <= kSpill);
        char* b = block_.get() + used_;
        for (size_t i = 0; i < N; ++i) store(b + 8 * i, std::bit_cast<uint64_t>(v[i]));
        advance(qsizetype(8 * N));
    }
    void writeRaw(const char* data, qsizetype n) {
        while (n > 0) {
            const qsizetype part = std::min(n, kBlock - used_);
            std::memcpy(block_.get() + used_, data, size_t(part));
            data += part;
            n -= part;
            advance(part);
        }
    }
    void flush() {
        const qsizetype n = used_;
        used_ = 0;
        if (n > 0) pass(block_.get(), n);
    }

private:
    // Room past the block for the one value that crosses its end.
    static constexpr qsizetype kSpill = 64;
    // Below kBlock bytes are kept between writes; a value that fills the block passes it on
    // and starts the next one with what crossed its end.
    void advance(qsizetype n) {
        used_ += n;
        if (used_ < kBlock) return;
        pass(block_.get(), kBlock);
        used_ -= kBlock;
        std::memcpy(block_.get(), block_.get() + kBlock, size_t(used_));
    }
    void pass(const char* data, qsizetype n) {
        if (bytes_)
            bytes_->append(data, n);
        else
            writeExact(*device_, data, n);
    }
    template <class U>
    static void store(char* b, U v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(b, &v, sizeof v);
        } else {
            for (size_t i = 0; i < sizeof v; ++i) b[i] = static_cast<char>(v >> (8 * i));
        }
    }
    template <class U>
    void put(U v) {
        store(block_.get() + used_, v);
        advance(sizeof v);
    }
    QByteArray* bytes_ = nullptr;
    QIODevice* device_ = nullptr;
    std::unique_ptr<char[]> block_;
    qsizetype used_ = 0;
};

}  // namespace foundations
