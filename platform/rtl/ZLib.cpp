/*
 * Compresses and decompresses zlib data in bounded chunks. Two loops, one per direction, pull
 * input from a source function and push output to a sink function, so the same loop serves byte
 * arrays and streams. The public functions only pair a loop with its source and sink.
 */
#include "lumo/platform/rtl/ZLib.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

// Neither side ever holds more than this much at a time.
constexpr std::size_t ChunkSize = 256 * 1024;

// Hands out the input piece by piece; an empty piece means the input has ended.
using TChunkSource = std::function<std::span<const Byte>()>;
using TChunkSink = std::function<void(std::span<const Byte>)>;

// zlib can leave msg null; the general text for the code then stands in.
[[noreturn]] void RaiseZLibError(const char* action, const z_stream& stream, int code) {
    String reason = stream.msg != nullptr ? String(stream.msg) : String(zError(code));
    throw EZLibError(String(action) + ": " + reason);
}

class TDeflater {
public:
    TDeflater() {
        if (int code = deflateInit(&FStream, Z_DEFAULT_COMPRESSION); code != Z_OK)
            RaiseZLibError("Cannot start compression", FStream, code);
    }
    ~TDeflater() { deflateEnd(&FStream); }
    z_stream& Stream() { return FStream; }

private:
    // Zeroed because deflateInit reads the allocator fields, where null selects zlib's own
    // allocator.
    z_stream FStream{};
};

class TInflater {
public:
    TInflater() {
        if (int code = inflateInit(&FStream); code != Z_OK)
            RaiseZLibError("Cannot start decompression", FStream, code);
    }
    ~TInflater() { inflateEnd(&FStream); }
    z_stream& Stream() { return FStream; }

private:
    // inflateInit reads next_in and avail_in as well, so they must hold a value before the
    // constructor body runs.
    z_stream FStream{};
};

void SetInput(z_stream& stream, std::span<const Byte> chunk) {
    // The cast only meets zlib's field type; the input is not written to. The chunk must stay
    // valid until avail_in is 0.
    stream.next_in = const_cast<Byte*>(chunk.data());
    stream.avail_in = static_cast<uInt>(chunk.size());
}

void Deflate(const TChunkSource& source, const TChunkSink& sink) {
    TDeflater deflater;
    z_stream& stream = deflater.Stream();
    TBytes output(ChunkSize);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        std::span<const Byte> chunk = source();
        flush = chunk.empty() ? Z_FINISH : Z_NO_FLUSH;
        SetInput(stream, chunk);
        // A full output buffer may mean that more is waiting, so the call is repeated until it
        // leaves room. If the output ended exactly at the buffer's end, the extra call returns
        // Z_BUF_ERROR, which is no failure; hence only Z_STREAM_ERROR raises.
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            if (int code = deflate(&stream, flush); code == Z_STREAM_ERROR)
                RaiseZLibError("Cannot compress", stream, code);
            sink({output.data(), output.size() - stream.avail_out});
        } while (stream.avail_out == 0);
    }
}

void Inflate(const TChunkSource& source, const TChunkSink& sink) {
    TInflater inflater;
    z_stream& stream = inflater.Stream();
    TBytes output(ChunkSize);
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        // Fetched only once the last chunk is used up: StreamSource reuses its buffer, so an
        // earlier fetch would overwrite bytes not yet inflated.
        if (stream.avail_in == 0) {
            std::span<const Byte> chunk = source();
            if (chunk.empty()) throw EZLibError("Cannot decompress: the compressed data ends too early");
            SetInput(stream, chunk);
        }
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        code = inflate(&stream, Z_NO_FLUSH);
        if (code == Z_NEED_DICT) throw EZLibError("Cannot decompress: the data needs a preset dictionary");
        if (code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR)
            RaiseZLibError("Cannot decompress", stream, code);
        sink({output.data(), output.size() - stream.avail_out});
    }
}

TChunkSource SpanSource(std::span<const Byte> data) {
    // The captured span shrinks with each call: 600,000 bytes come out as 262,144, 262,144 and
    // 75,712, then as empty chunks.
    return [data]() mutable {
        std::span<const Byte> chunk = data.first(std::min(data.size(), ChunkSize));
        data = data.subspan(chunk.size());
        return chunk;
    };
}

TChunkSink BytesSink(TBytes& target) {
    return
        [&target](std::span<const Byte> chunk) { target.insert(target.end(), chunk.begin(), chunk.end()); };
}

// Reads the stream through a buffer of ChunkSize bytes.
TChunkSource StreamSource(TStream* stream) {
    // Shared because std::function requires a copyable callable; copies of the source use the same
    // buffer.
    auto buffer = std::make_shared<TBytes>(ChunkSize);
    return [stream, buffer]() {
        Integer count = stream->Read(buffer->data(), static_cast<Integer>(buffer->size()));
        return std::span<const Byte>(buffer->data(), count > 0 ? static_cast<std::size_t>(count) : 0);
    };
}

TChunkSink StreamSink(TStream* stream) {
    return [stream](std::span<const Byte> chunk) {
        stream->WriteBuffer(chunk.data(), static_cast<NativeInt>(chunk.size()));
    };
}

} // namespace

TBytes ZCompress(std::span<const Byte> Source) {
    TBytes result;
    Deflate(SpanSource(Source), BytesSink(result));
    return result;
}

TBytes ZDecompress(std::span<const Byte> Source) {
    TBytes result;
    Inflate(SpanSource(Source), BytesSink(result));
    return result;
}

void ZCompressStream(TStream* InStream, TStream* OutStream) {
    Deflate(StreamSource(InStream), StreamSink(OutStream));
}

void ZDecompressStream(TStream* InStream, TStream* OutStream) {
    Inflate(StreamSource(InStream), StreamSink(OutStream));
}

} // namespace platform
