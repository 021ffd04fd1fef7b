/* The parts of the system that need large libraries (GraphicsMagick, poppler, CUPS) live in
 * loadable modules of our own, opened the first time one is needed and kept open, so that a
 * run that needs none of them does not pay for loading them. Each module exports one table
 * of functions (magick_module.h, pdf_module.h, print/print_queue.h) whose first field is the
 * table's version. */
#ifndef DW_IMAGING_MODULE_LOADER_H
#define DW_IMAGING_MODULE_LOADER_H

#include <cstdint>
#include <string>

namespace dw {

/* The table `entry` of module `file` (a bare file name such as "dotweave-magick.so") from
 * the module directory, loading the module on the first call; safe from any thread. Null
 * with *error naming the file and the reason when it cannot be opened, lacks the entry or
 * was built for another version of the table, or naming the build option when this build
 * left the module out. */
const void *LoadModule(const char *file, const char *entry, uint32_t version, std::string *error);

template <class Table>
const Table *LoadModuleTable(std::string *error) {
    return static_cast<const Table *>(LoadModule(Table::kFile, Table::kEntry, Table::kVersion, error));
}

/* Where the modules are taken from: fixed when the program was built (the build tree's
 * module folder for a program that runs from the build tree, else the installed one beside
 * the program's own folder), never the current directory or the environment. */
std::string ModuleDirectory();

/* For tests only: takes the modules from `directory` instead, "" for the fixed one again.
 * A module already loaded from elsewhere is not used while this is set. */
void SetModuleDirectoryForTests(const std::string &directory);

} // namespace dw

#endif
