/*
 * Checks that a sprite's image is a usable PNG, reading the file once and testing it in stages
 * that run from cheap to costly: signature, header, declared size, full decode. A failed stage
 * reports one error and returns, so each stage can rely on the ones before it. The decoded pixels
 * are freed at once, since only the success of the decode matters here.
 */
#include "platform/ui/Sprite.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>

#include "platform/content/ContentFiles.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers with the highest byte first, so shifts build the value whatever the host's
// byte order or the pointer's alignment. The casts come before the shifts because a byte of 0x80
// or more, shifted by 24 as an int, would not fit. Bytes 00 00 08 00 give 2048.
uint32_t Big32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
}  // namespace

void Sprite::CheckAuthored(AuthoredCheck& check) const {
    if (image.file.empty()) {
        return;  // no image named: drawn as a plain rectangle
    }
    const std::string& shown = image.path.empty() ? image.file : image.path;
    std::string problem;
    const auto bytes = ReadDataFile(image.file, problem);
    if (!bytes) {
        check.Error(shown + ": " + problem);
        return;
    }
    if (bytes->size() < sizeof kPngSignature ||
        std::memcmp(bytes->data(), kPngSignature, sizeof kPngSignature) != 0) {
        check.Error(shown + ": not a PNG file (no PNG signature)");
        return;
    }
    // The size comes first, in the IHDR chunk right after the signature; it is
    // read before any decoder is asked to allocate for it.
    const uint8_t* header = bytes->data() + sizeof kPngSignature;
    // Sixteen bytes cover the chunk's length, type, width and height at four each, so the reads up
    // to header + 15 stay inside the file. The size test must come before the memcmp.
    if (bytes->size() < sizeof kPngSignature + 16 || std::memcmp(header + 4, "IHDR", 4) != 0) {
        check.Error(shown + ": broken PNG header (no IHDR chunk first)");
        return;
    }
    const uint32_t width = Big32(header + 8);
    const uint32_t height = Big32(header + 12);
    // Both sides are unsigned, so a field of 0xFFFFFFFF counts as too large and not as -1; 2048
    // passes and 2049 fails.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        check.Error(shown + ": " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels; a sprite is 1 to " + std::to_string(kMaxSide) + " pixels on a side");
        return;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int length = static_cast<int>(bytes->size());
    int decodedWidth = 0, decodedHeight = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &channels, 4);
    if (!pixels) {
        check.Error(shown + ": cannot be decoded (" + stbi_failure_reason() + ")");
        return;
    }
    stbi_image_free(pixels);
}

}  // namespace stackyard
