#pragma once
/* The two remembered directories, in the user's settings of "Vantorq" / "Dot Weave". */
#include <QString>

namespace dw::app {

inline constexpr const char *kLastOpenDirectory = "LastOpenDirectory";
inline constexpr const char *kLastSaveDirectory = "LastSaveDirectory";

/* True with the value (at most 259 characters); false with an empty one when there is
 * none or it is empty. Read afresh every time: nothing is cached. */
bool ReadSetting(const char *name, QString *out);
/* True when the value was stored. */
bool WriteSetting(const char *name, const QString &text);

} // namespace dw::app
