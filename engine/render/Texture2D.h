#pragma once
// A 2D texture with a CPU copy that game code reads and writes, in one of two formats: RGBA8
// (four bytes a texel) or R8 (one byte a texel, which shaders read as red, with green and blue 0
// and alpha 1; masks use it). Writes mark it dirty by bumping the version; the device uploads
// the copy the next time the texture is drawn with.

#include "engine/render/Color32.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class EFilterMode { Point = 0, Bilinear = 1 };
enum class EWrapMode { Repeat = 0, Clamp = 1 };
enum class ETextureFormat { Rgba8 = 0, R8 = 1 };

class Texture2D {
public:
    // A width x height RGBA8 texture filled with the colour; sizes below 1 are raised to 1.
    Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});
    // The same in the given format; an R8 texture keeps the fill's red.
    Texture2D(int width, int height, ETextureFormat format, Color32 fill = {255, 255, 255, 255});
    // A PNG file as a smooth, clamped picture with its rows turned (texture rows run bottom up);
    // null with the reason in `error` when it cannot be read.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string& error);

    int Width() const { return _width; }
    int Height() const { return _height; }
    ETextureFormat Format() const { return _format; }
    int BytesPerTexel() const { return _format == ETextureFormat::R8 ? 1 : 4; }

    // Row 0 is the bottom row, as texture coordinates run. An R8 texel reads as the shader sees
    // it, (red, 0, 0, 255), and a write keeps only the red. Out-of-range reads answer
    // transparent black and out-of-range writes are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 colour);
    // Replaces every pixel; the vector must hold Width() * Height() pixels.
    void SetPixels(const std::vector<Color32>& pixels);

    // The texels as the device uploads them: row 0 first, BytesPerTexel() bytes each.
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    // For writing many texels in place: the bytes themselves, without a version bump; call
    // Apply() once the writes are done.
    uint8_t* EditBytes() { return _bytes.data(); }
    void Apply() { ++_version; }

    EFilterMode Filter() const { return _filter; }
    void SetFilter(EFilterMode mode);
    EWrapMode Wrap() const { return _wrap; }
    void SetWrap(EWrapMode mode);

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    size_t OffsetOf(int x, int y) const {
        return (static_cast<size_t>(y) * _width + static_cast<size_t>(x)) * BytesPerTexel();
    }
    void Store(size_t offset, Color32 colour);

    int _width;
    int _height;
    ETextureFormat _format;
    std::vector<uint8_t> _bytes;
    EFilterMode _filter = EFilterMode::Bilinear;
    EWrapMode _wrap = EWrapMode::Repeat;
    uint64_t _version = 1;
    mutable GpuSlot _gpu;
};

}  // namespace engine
