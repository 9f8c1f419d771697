// zlib compression: data in the zlib format (header, deflate data, Adler-32 checksum).
#pragma once

#include <span>

#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/System.h"

namespace platform {

// Compresses Source at zlib's default level.
TBytes ZCompress(std::span<const Byte> Source);
// Decompresses one zlib stream; bytes after its end are ignored. A damaged, truncated or
// checksum-failing stream raises EZLibError.
TBytes ZDecompress(std::span<const Byte> Source);

// The same from InStream's position to its end, written at OutStream's position. Decompression
// stops at the end of the zlib stream; InStream may have been read past it.
void ZCompressStream(TStream* InStream, TStream* OutStream);
void ZDecompressStream(TStream* InStream, TStream* OutStream);

} // namespace platform
