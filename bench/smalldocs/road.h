/* The road a printed page takes before it is read, made outside the project: the PDF rendered
 * at 300 dpi in grey (poppler's pdftoppm, or Ghostscript), then with GraphicsMagick turned 0.8
 * degrees, blurred 0.6 pixels, given Gaussian noise and written as JPEG quality 90. */
#pragma once
#include <string>

namespace smalldocs {

enum class Renderer { Poppler, Ghostscript };

const char *RendererName(Renderer r);

/* Page 1 of `pdf` through the road into `jpeg`, with the rendered page kept in `folder`. */
bool RunRoad(Renderer renderer, const std::string &pdf, const std::string &folder, const std::string &jpeg,
             std::string *error);

} // namespace smalldocs
