/*
 * Assembles a WAV file in memory from plain fields whose defaults describe valid 16-bit mono at
 * 8000 Hz. Bytes writes the fmt chunk, any extra chunks and the data chunk, and wraps them in the
 * RIFF header. The fields are written without checks, so a test can spoil one of them and keep the
 * rest valid.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stackyard {

// Builds WAV files byte by byte, so tests can make good and broken ones.
struct WavBytes {
    // In the WAV format 1 stands for PCM and 3 for float samples.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: the right one
    bool extensible = false;
    std::vector<uint8_t> data{};
    std::vector<uint8_t> before{};  // chunks written between fmt and data

    static void Put16(std::vector<uint8_t>& out, uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        Put16(out, v & 0xFFFF);
        Put16(out, v >> 16);
    }
    static void Chunk(std::vector<uint8_t>& out, const std::string& id,
                      const std::vector<uint8_t>& body) {
        out.insert(out.end(), id.begin(), id.end());
        Put32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        // Chunks start at even offsets. The pad byte is not counted in the size written above.
        if (body.size() % 2) {
            out.push_back(0);
        }
    }
    // 16-bit samples from -1..1 floats.
    static std::vector<uint8_t> Pcm16(const std::vector<float>& samples) {
        std::vector<uint8_t> out;
        for (float s : samples) {
            // The input has to stay within -1..1 to fit 16 bits. The cast cuts towards zero: -0.25
            // gives -8191.
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(s * 32767.0f)));
        }
        return out;
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> fmt;
        Put16(fmt, extensible ? 0xFFFE : format);
        Put16(fmt, channels);
        Put32(fmt, sampleRate);
        // Any value from 0 up is written as it is, even a wrong one; otherwise 1 channel of 16
        // bits gives 2.
        const uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign)
                                               : static_cast<uint16_t>(channels * bits / 8);
        Put32(fmt, sampleRate * align);
        Put16(fmt, align);
        Put16(fmt, bits);
        if (extensible) {
            // The size of the extension that follows: 2 + 4 + 2 + 14 bytes. The real format sits
            // in it, since the first field holds only the extensible marker.
            Put16(fmt, 22);
            Put16(fmt, bits);
            Put32(fmt, 0);
            Put16(fmt, format);
            for (int i = 0; i < 14; ++i) {
                fmt.push_back(0);
            }
        }
        std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
        Chunk(body, "fmt ", fmt);
        body.insert(body.end(), before.begin(), before.end());
        Chunk(body, "data", data);
        std::vector<uint8_t> file{'R', 'I', 'F', 'F'};
        Put32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

}  // namespace stackyard
