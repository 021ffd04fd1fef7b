#pragma once
/* What the window says of the documents of a stack that were not written and of the pages
 * that held nothing readable, in the words `dotweave decode` uses for them. */
#include "document/document_stack.h"

#include <QString>

#include <cstdint>
#include <string>

namespace dw::app {

/* Why the parts read do not make the document (DocumentStack's Decoded result): "parts
 * missing: 2 of 3", or that they do not match their length and hash. */
QString PartsFailureText(const StackedDocument &document, int32_t result);

/* "NAME: WHY; found on PAGE, PAGE; not written"; before the name is read, "A document
 * whose name is in a missing part: ...". */
QString NotWrittenText(const StackedDocument &document, const QString &why);

/* "PAGE: why it gave nothing" for a page none of whose symbols was read. */
QString UnreadPageText(const std::string &page, int32_t result);

} // namespace dw::app
