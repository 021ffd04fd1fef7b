#include <exception>

#include "imaging/file_bytes.h"
#include "imaging/magick_init.h"
#include "imaging/magick_page.h"
#include "imaging/page_image.h"

namespace dw {

namespace {

// Reads the first image of the blob; the extension helps only formats that
// carry no signature of their own.
bool Decode(const uint8_t *data, size_t size, const std::string &hint, PageImage *out, std::string *error)
{
    if (data == nullptr || size == 0) {
        *error = "the image file is empty";
        return false;
    }
    EnsureMagick();
    std::string firstError;
    for (const std::string &magick : {std::string(), hint}) {
        if (!firstError.empty() && magick.empty())
            break;
        try {
            Magick::Image image;
            image.quiet(true); // warnings about odd tags do not spoil a readable image
            image.subRange(1);
            if (!magick.empty())
                image.magick(magick);
            image.read(Magick::Blob(data, size));
            return PageFromMagick(image, out, error);
        } catch (const std::exception &e) {
            if (firstError.empty())
                firstError = e.what();
        }
    }
    *error = "not a readable image: " + firstError;
    return false;
}

} // namespace

bool LoadPageImageFromMemory(const uint8_t *data, size_t size, PageImage *out, std::string *error)
{
    return Decode(data, size, "", out, error);
}

bool LoadPageImage(const std::string &path, PageImage *out, std::string *error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, &bytes, error))
        return false;
    if (!Decode(bytes.data(), bytes.size(), FileExtension(path), out, error)) {
        *error = (path == "-" ? std::string("standard input") : path) + ": " + *error;
        return false;
    }
    return true;
}

} // namespace dw
