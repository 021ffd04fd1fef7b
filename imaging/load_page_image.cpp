#include <cstdlib>
#include <cstring>
#include <exception>

#include "imaging/file_bytes.h"
#include "imaging/format_loaders.h"
#include "imaging/image_bytes.h"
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

// Reads image `index` of the blob; the extension helps only formats that carry no
// signature of their own. The header is read first (ping), and an image larger than
// the limits is refused before its pixels are decoded.
LoadFailure DecodeWithMagick(const Magick::Blob &blob, const std::string &hint, uint32_t index, PageImage *out,
                             std::string *error)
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
            const auto oneImageOf = [&](Magick::Image &image) {
                image.quiet(true); // warnings about odd tags do not spoil a readable image
                image.subImage(index);
                image.subRange(1);
                if (!magick.empty())
                    image.magick(magick);
            };
            Magick::Image header;
            oneImageOf(header);
            header.ping(blob);
            if (!WithinImageLimits(header.columns(), header.rows(), error))
                return LoadFailure::kTooLarge;
            Magick::Image image;
            oneImageOf(image);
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

LoadFailure ThroughMagick(ImageBytes &bytes, const std::string &hint, uint32_t index, PageImage *out,
                          std::string *error)
{
    const uint8_t *data = nullptr;
    size_t size = 0;
    if (!bytes.Whole(&data, &size, error))
        return LoadFailure::kUnreadable;
    return DecodeWithMagick(Magick::Blob(data, size), hint, index, out, error);
}

// For benchmarks and comparisons run through the command: DOTWEAVE_IMAGE_DECODER=magick
// loads every file as before the formats' own decoders.
bool MagickOnly()
{
    const char *choice = std::getenv("DOTWEAVE_IMAGE_DECODER");
    return choice != nullptr && std::strcmp(choice, "magick") == 0;
}

// The format's own decoder where there is one, else (or for a variant it leaves, or data
// it fails on) GraphicsMagick. A PDF has no second decoder.
LoadFailure Decode(ImageBytes &bytes, const std::string &hint, uint32_t index, bool magickOnly, PageImage *out,
                   std::string *error)
{
    if (bytes.Size() == 0) {
        *error = "the image file is empty";
        return LoadFailure::kNotImage;
    }
    const FileFormat format = SniffFormat(bytes);
    if (format == FileFormat::kPdf && magickOnly) {
        *error = "PDF pages are rendered by poppler only";
        return LoadFailure::kNotImage;
    }
    FormatLoad load = FormatLoad::kElsewhere;
    std::string formatError;
    if (!magickOnly && index == 0 && format == FileFormat::kPng)
        load = LoadPng(bytes, out, &formatError);
    else if (!magickOnly && index == 0 && format == FileFormat::kJpeg)
        load = LoadJpeg(bytes, out, &formatError);
    else if (!magickOnly && index == 0 && format == FileFormat::kPnm)
        load = LoadPnm(bytes, out, &formatError);
    else if (!magickOnly && format == FileFormat::kTiff)
        load = LoadTiff(bytes, index, out, &formatError);
    else if (format == FileFormat::kPdf)
        load = LoadPdf(bytes, index, out, &formatError);
    if (load == FormatLoad::kLoaded)
        return LoadFailure::kNone;
    if (load == FormatLoad::kTooLarge || format == FileFormat::kPdf) {
        *error = formatError;
        return load == FormatLoad::kTooLarge ? LoadFailure::kTooLarge : LoadFailure::kNotImage;
    }
    return ThroughMagick(bytes, hint, index, out, error);
}

bool Load(const std::string &path, uint32_t index, bool magickOnly, PageImage *out, std::string *error,
          LoadFailure *failure)
{
    ImageBytes bytes;
    LoadFailure why = ImageBytes::Open(path, &bytes, error);
    if (why == LoadFailure::kNone) {
        why = Decode(bytes, FileExtension(path), index, magickOnly, out, error);
        if (why != LoadFailure::kNone)
            *error = (path == "-" ? std::string("standard input") : path) + ": " + *error;
    }
    if (failure != nullptr)
        *failure = why;
    return why == LoadFailure::kNone;
}

} // namespace

bool LoadPageImageFromMemory(const uint8_t *data, size_t size, PageImage *out, std::string *error,
                             LoadFailure *failure)
{
    LoadFailure why = LoadFailure::kNotImage;
    if (data == nullptr || size == 0) {
        *error = "the image file is empty";
    } else if (size > kMaxImageFileBytes) {
        *error = "the image file is larger than " + std::to_string(kMaxImageFileBytes) + " bytes";
        why = LoadFailure::kTooLarge;
    } else {
        ImageBytes bytes(data, size);
        if (SniffFormat(bytes) == FileFormat::kPdf) // a document to render, not an image: files only
            *error = "PDF pages are loaded from files only";
        else
            why = Decode(bytes, "", 0, MagickOnly(), out, error);
    }
    if (failure != nullptr)
        *failure = why;
    return why == LoadFailure::kNone;
}

bool LoadPageImage(const std::string &path, PageImage *out, std::string *error, LoadFailure *failure)
{
    return Load(path, 0, MagickOnly(), out, error, failure);
}

bool LoadPageImageAt(const std::string &path, uint32_t index, PageImage *out, std::string *error,
                     LoadFailure *failure)
{
    return Load(path, index, MagickOnly(), out, error, failure);
}

bool LoadPageImageThroughMagick(const std::string &path, uint32_t index, PageImage *out, std::string *error,
                                LoadFailure *failure)
{
    return Load(path, index, true, out, error, failure);
}

bool CountPageImages(const std::string &path, uint32_t *count, std::string *error, LoadFailure *failure)
{
    LoadFailure why = LoadFailure::kNone;
    *count = 1;
    if (path != "-") {
        ImageBytes bytes;
        why = ImageBytes::Open(path, &bytes, error);
        const FileFormat format = why == LoadFailure::kNone ? SniffFormat(bytes) : FileFormat::kOther;
        bool counted = true;
        if (format == FileFormat::kTiff)
            counted = CountTiffPages(bytes, count, error);
        else if (format == FileFormat::kPdf)
            counted = CountPdfPages(bytes, count, error);
        if (!counted) {
            why = LoadFailure::kNotImage;
            *error = path + ": " + *error;
        }
    }
    if (failure != nullptr)
        *failure = why;
    return why == LoadFailure::kNone;
}

} // namespace dw
