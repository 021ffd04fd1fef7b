#include <cstring>
#include <exception>

#include "imaging/file_bytes.h"
#include "imaging/image_limits.h"
#include "imaging/magick_init.h"
#include "imaging/magick_page.h"
#include "imaging/page_image.h"

namespace dw {

namespace {

// GraphicsMagick's PNG reader reports its own size limits as a plain coder error, so
// the size of a PNG file is taken from its IHDR chunk: width and height, big-endian.
bool PngOverLimits(const Magick::Blob &blob, std::string *error)
{
    static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const uint8_t *data = static_cast<const uint8_t *>(blob.data());
    if (blob.length() < 24 || std::memcmp(data, kStart, sizeof kStart) != 0)
        return false;
    auto be32 = [](const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
    return !WithinImageLimits(be32(data + 16), be32(data + 20), error);
}

// Reads the first image of the blob; the extension helps only formats that carry no
// signature of their own. The header is read first (ping), and an image larger than
// the limits is refused before its pixels are decoded.
LoadFailure Decode(const Magick::Blob &blob, const std::string &hint, PageImage *out, std::string *error)
{
    if (blob.length() == 0) {
        *error = "the image file is empty";
        return LoadFailure::kNotImage;
    }
    if (PngOverLimits(blob, error))
        return LoadFailure::kTooLarge;
    EnsureMagick();
    std::string firstError;
    for (const std::string &magick : {std::string(), hint}) {
        if (!firstError.empty() && magick.empty())
            break;
        try {
            const auto firstImageOf = [&](Magick::Image &image) {
                image.quiet(true); // warnings about odd tags do not spoil a readable image
                image.subRange(1);
                if (!magick.empty())
                    image.magick(magick);
            };
            Magick::Image header;
            firstImageOf(header);
            header.ping(blob);
            if (!WithinImageLimits(header.columns(), header.rows(), error))
                return LoadFailure::kTooLarge;
            Magick::Image image;
            firstImageOf(image);
            image.read(blob);
            if (PageFromMagick(image, out, error))
                return LoadFailure::kNone;
            return image.columns() == 0 || image.rows() == 0 ? LoadFailure::kNotImage : LoadFailure::kTooLarge;
        } catch (const Magick::ErrorResourceLimit &e) {
            // The library's own limits (magick_init.cpp), met by the header or the decoder.
            *error = std::string("the image is too large: ") + e.what();
            return LoadFailure::kTooLarge;
        } catch (const std::exception &e) {
            if (firstError.empty())
                firstError = e.what();
        }
    }
    *error = "not a readable image: " + firstError;
    return LoadFailure::kNotImage;
}

} // namespace

bool LoadPageImageFromMemory(const uint8_t *data, size_t size, PageImage *out, std::string *error,
                             LoadFailure *failure)
{
    LoadFailure why = LoadFailure::kNotImage;
    if (data == nullptr || size == 0)
        *error = "the image file is empty";
    else if (size > kMaxImageFileBytes)
        *error = "the image file is larger than " + std::to_string(kMaxImageFileBytes) + " bytes", why = LoadFailure::kTooLarge;
    else
        why = Decode(Magick::Blob(data, size), "", out, error);
    if (failure != nullptr)
        *failure = why;
    return why == LoadFailure::kNone;
}

bool LoadPageImage(const std::string &path, PageImage *out, std::string *error, LoadFailure *failure)
{
    LoadFailure why = LoadFailure::kUnreadable;
    Magick::Blob blob;
    {
        std::vector<uint8_t> bytes;
        const FileRead read = ReadFileBytes(path, kMaxImageFileBytes, &bytes, error);
        if (read == FileRead::kTooLarge)
            why = LoadFailure::kTooLarge;
        else if (read == FileRead::kOk)
            blob = Magick::Blob(bytes.data(), bytes.size()), why = LoadFailure::kNone;
    } // the blob keeps the only copy of the file while it is decoded
    if (why == LoadFailure::kNone) {
        why = Decode(blob, FileExtension(path), out, error);
        if (why != LoadFailure::kNone)
            *error = (path == "-" ? std::string("standard input") : path) + ": " + *error;
    }
    if (failure != nullptr)
        *failure = why;
    return why == LoadFailure::kNone;
}

} // namespace dw
