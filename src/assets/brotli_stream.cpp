/*
 * Feeds a compressed stream to the Brotli decoder in pieces and gathers the output through a fixed
 * buffer. Input and output advance independently: either may run out first, and the decoder's
 * result says which. The output is handed back only when the stream has ended, its input is used
 * up and the length matches.
 */
#include "assets/brotli_stream.hpp"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <memory>
#include <string>

namespace vorn::assets {

namespace {

constexpr std::size_t k_buffer_size = 4096;

// Lets the unique_ptr free the decoder on every return path, including the error ones.
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

}

Result<std::vector<std::uint8_t>> decompress_brotli(std::span<const std::uint8_t> stream, std::size_t expected_size)
{
    Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder)
        return make_error(ErrorCode::Failed, "cannot create a Brotli decoder");

    std::vector<std::uint8_t> output;
    output.reserve(expected_size);
    std::array<std::uint8_t, k_buffer_size> buffer {};
    std::size_t offset = 0;
    std::size_t available_in = 0;
    std::uint8_t const* next_in = stream.data();

    for (;;) {
        // Refilled only when the last piece is used up, because next_in may still point at unread
        // bytes after a full output buffer.
        if (available_in == 0 && offset < stream.size()) {
            next_in = stream.data() + offset;
            available_in = std::min(k_buffer_size, stream.size() - offset);
            offset += available_in;
        }
        std::size_t available_out = buffer.size();
        std::uint8_t* next_out = buffer.data();
        auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        std::size_t produced = buffer.size() - available_out;
        // Checked before the bytes are appended, so output never grows past the reserved size,
        // however far a stream would expand.
        if (output.size() + produced > expected_size)
            return make_error(ErrorCode::Io, "Brotli stream is longer than its asset");
        output.insert(output.end(), buffer.data(), buffer.data() + produced);

        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            // Trailing bytes can sit in the current piece, where available_in counts them, or in
            // pieces not yet fed, where offset is still short of the end.
            if (available_in != 0 || offset != stream.size())
                return make_error(ErrorCode::Io, "bytes after the end of the Brotli stream");
            if (output.size() != expected_size)
                return make_error(ErrorCode::Io, "Brotli stream is shorter than its asset");
            return output;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            // The next round offers the whole buffer again, with the remaining input untouched.
            continue;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            // With input left to feed, the next round refills; otherwise the stream stopped early.
            // An empty stream ends here too.
            if (available_in == 0 && offset == stream.size())
                return make_error(ErrorCode::Io, "Brotli stream is truncated");
            continue;
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return make_error(ErrorCode::Io,
                std::string("corrupt Brotli stream: ") + BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
        }
    }
}

}
