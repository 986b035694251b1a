/*
 * Generates sine tones as WAV and Ogg Vorbis files, so audio tests need no stored sounds. Both
 * writers turn the duration into a frame count and take their values from sample(). The WAV writer
 * emits a fixed header and then raw samples; the Ogg writer passes chunks through the Vorbis
 * encoder, whose packets are gathered into pages and written out.
 */
#include "support/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {
// Writes the lowest byte first, as WAV requires, whatever the machine's byte order: 0x1234 in two
// bytes becomes 34 12.
void put(std::FILE* f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(int((v >> (8 * i)) & 0xff), f);
}
float sample(long i, int rate) { return 0.5f * float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(i) / rate)); }
}  // namespace

bool writeTestWav(const std::string& path, double seconds, int rate, int channels, int bits) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    long frames = std::lround(seconds * rate);
    uint32_t bytesPer = uint32_t(bits / 8);
    uint32_t data = uint32_t(frames) * uint32_t(channels) * bytesPer;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8 plus the
    // samples: 88236 for one second of 16-bit mono at 44100.
    put(f, 36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put(f, 16, 4);
    put(f, 1, 2);
    put(f, uint32_t(channels), 2);
    put(f, uint32_t(rate), 4);
    put(f, uint32_t(rate) * uint32_t(channels) * bytesPer, 4);
    put(f, uint32_t(channels) * bytesPer, 2);
    put(f, uint32_t(bits), 2);
    std::fwrite("data", 1, 4, f);
    put(f, data, 4);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            float s = sample(i, rate);
            // 8-bit WAV samples are unsigned around 128, so the 0.5 peak becomes 128 + 63 = 191;
            // 16-bit ones are signed around 0.
            if (bits == 8) put(f, uint32_t(uint8_t(128 + int(s * 127))), 1);
            else put(f, uint32_t(uint16_t(int16_t(s * 32767))), 2);
        }
    return std::fclose(f) == 0;
}

bool writeTestOgg(const std::string& path, double seconds, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    // The three header packets must come first and in this order, and the flush after them makes
    // the audio start on a new page.
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    auto writePage = [&] {
        std::fwrite(og.header, 1, std::size_t(og.header_len), f);
        std::fwrite(og.body, 1, std::size_t(og.body_len), f);
    };
    while (ogg_stream_flush(&os, &og) != 0) writePage();

    long frames = std::lround(seconds * rate);
    long done = 0;
    bool eos = false;
    while (!eos) {
        // Feeds at most 1024 frames a round: 2500 go in as 1024, 1024 and 452, then a round with
        // nothing left signals the end.
        long n = std::min<long>(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            // Indexing from done keeps the wave continuous across chunks.
            for (long i = 0; i < n; ++i) buf[0][i] = sample(done + i, rate);
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                // pageout only hands over pages that are full enough; the flush below forces out
                // the rest.
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage();
                if (ogg_page_eos(&og)) eos = true;
            }
            // Ends the loop even if no page carried the end mark.
            eos = true;
        }
    }
    // The encoder state refers to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}

}  // namespace testsupport
