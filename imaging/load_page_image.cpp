/*
 * Turns an image file, or image bytes in memory, into a page by sniffing the format from the
 * content and handing the bytes to that format's decoder, with GraphicsMagick behind most of them.
 * The loaders that take a path go through Load, which opens the file and calls Decode; the memory
 * loader checks its buffer and calls Decode itself. The outcome travels as one LoadFailure, which
 * the public functions turn into a bool and store for callers that gave a pointer. Counting pages
 * shares only the opening and the sniffing.
 */
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "imaging/file_bytes.h"
#include "imaging/format_loaders.h"
#include "imaging/image_bytes.h"
#include "imaging/image_limits.h"
#include "imaging/magick_calls.h"
#include "imaging/page_image.h"

namespace dw {

namespace {

/* What the images are called when GraphicsMagick cannot be loaded for them: a format of
 * its own by the file's extension ("BMP images"), a variant of the common ones as this image. */
std::string MagickFormatName(FileFormat format, const std::string &hint) {
    if (format != FileFormat::kOther || hint.empty()) return "this image";
    std::string name = hint;
    // The cast matters for bytes above 127: a negative char passed to toupper is undefined.
    for (char &c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name + " images";
}

LoadFailure ThroughMagick(ImageBytes &bytes, FileFormat format, const std::string &hint, uint32_t index,
                          PageImage *out, std::string *error) {
    const uint8_t *data = nullptr;
    size_t size = 0;
    // The module takes one pointer and size, so the whole file is needed here. Failing to get it
    // counts as unreadable, not as a bad image.
    if (!bytes.Whole(&data, &size, error)) return LoadFailure::kUnreadable;
    return MagickDecode(data, size, hint, index, MagickFormatName(format, hint), out, error);
}

/* For benchmarks and comparisons run through the command: DOTWEAVE_IMAGE_DECODER=magick
 * loads every file as before the formats' own decoders. */
bool MagickOnly() {
    const char *choice = std::getenv("DOTWEAVE_IMAGE_DECODER");
    // The match is exact: unset, or any other value such as "MAGICK", keeps the formats' own
    // decoders.
    return choice != nullptr && std::strcmp(choice, "magick") == 0;
}

/* The format's own decoder where there is one, else (or for a variant it leaves, or data
 * it fails on) GraphicsMagick. A PDF has no second decoder. */
LoadFailure Decode(ImageBytes &bytes, const std::string &hint, uint32_t index, bool magickOnly, PageImage *out,
                   std::string *error) {
    if (bytes.Size() == 0) {
        *error = "the image file is empty";
        return LoadFailure::kNotImage;
    }
    // Only the bytes decide, so a PNG named scan.tif still goes to LoadPng.
    const FileFormat format = SniffFormat(bytes);
    // This has to come before the dispatch, because the PDF branch there does not test magickOnly.
    if (format == FileFormat::kPdf && magickOnly) {
        *error = "PDF pages are rendered by poppler only";
        return LoadFailure::kNotImage;
    }
    // The starting value is what remains when no branch applies: an unlisted format, magickOnly,
    // or an index above 0 for PNG, JPEG or PNM. All of these reach GraphicsMagick.
    FormatLoad load = FormatLoad::kElsewhere;
    // Kept apart from *error, so the message of a decoder that failed is dropped when
    // GraphicsMagick gets its turn.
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
    if (load == FormatLoad::kLoaded) return LoadFailure::kNone;
    // Two results are final: an image over the limits, whatever its format, and any failure on a
    // PDF. Other results fall through to the second decoder.
    if (load == FormatLoad::kTooLarge || format == FileFormat::kPdf) {
        *error = formatError;
        return load == FormatLoad::kTooLarge ? LoadFailure::kTooLarge : LoadFailure::kNotImage;
    }
    return ThroughMagick(bytes, format, hint, index, out, error);
}

bool Load(const std::string &path, uint32_t index, bool magickOnly, PageImage *out, std::string *error,
          LoadFailure *failure) {
    ImageBytes bytes;
    LoadFailure why = ImageBytes::Open(path, &bytes, error);
    if (why == LoadFailure::kNone) {
        why = Decode(bytes, FileExtension(path), index, magickOnly, out, error);
        // Only errors from Decode get the path in front; a message from Open is passed on as it
        // is.
        if (why != LoadFailure::kNone) *error = (path == "-" ? std::string("standard input") : path) + ": " + *error;
    }
    // Written on success too, as kNone, so a caller may reuse the variable.
    if (failure != nullptr) *failure = why;
    return why == LoadFailure::kNone;
}

} // namespace

bool LoadPageImageFromMemory(const uint8_t *data, size_t size, PageImage *out, std::string *error,
                             LoadFailure *failure) {
    // Covers the empty buffer and the PDF below, which set only the message.
    LoadFailure why = LoadFailure::kNotImage;
    if (data == nullptr || size == 0) {
        *error = "the image file is empty";
    } else if (size > kMaxImageFileBytes) {
        *error = "the image file is larger than " + std::to_string(kMaxImageFileBytes) + " bytes";
        why = LoadFailure::kTooLarge;
    } else {
        ImageBytes bytes(data, size);
        if (SniffFormat(bytes) == FileFormat::kPdf) /* a document to render, not an image: files only */
            *error = "PDF pages are loaded from files only";
        else
            why = Decode(bytes, "", 0, MagickOnly(), out, error);
    }
    if (failure != nullptr) *failure = why;
    return why == LoadFailure::kNone;
}

bool LoadPageImage(const std::string &path, PageImage *out, std::string *error, LoadFailure *failure) {
    return Load(path, 0, MagickOnly(), out, error, failure);
}

bool LoadPageImageAt(const std::string &path, uint32_t index, PageImage *out, std::string *error,
                     LoadFailure *failure) {
    return Load(path, index, MagickOnly(), out, error, failure);
}

bool LoadPageImageThroughMagick(const std::string &path, uint32_t index, PageImage *out, std::string *error,
                                LoadFailure *failure) {
    // The fixed true overrides the environment, so a PDF given here fails in Decode.
    return Load(path, index, true, out, error, failure);
}

bool CountPageImages(const std::string &path, uint32_t *count, std::string *error, LoadFailure *failure) {
    // One page is the answer for standard input and for formats without a page counter. "-" is not
    // even opened, which leaves its bytes for the load that follows.
    LoadFailure why = LoadFailure::kNone;
    *count = 1;
    if (path != "-") {
        ImageBytes bytes;
        why = ImageBytes::Open(path, &bytes, error);
        // After a failed open the format is kOther, so neither counter runs and the reason from
        // Open stands.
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
    if (failure != nullptr) *failure = why;
    return why == LoadFailure::kNone;
}

} // namespace dw
