#pragma once
/* A copy of the read document where the person chose to keep it. */
#include <QString>

namespace dw::app {

enum class SaveOutcome { kSaved, kExists, kFailed };

/* Copies `source` to `target`. A copy of a decrypted document (`privateCopy`) is 0600, any
 * other one 0666 less the umask. An existing file of that name is replaced only when
 * `replace`, else the answer is kExists and nothing changes. The bytes go to a temporary
 * file beside the target, renamed to it when complete: a failed copy leaves nothing and an
 * existing file as it was; a link of that name is replaced, never followed. kFailed with
 * *reason in words. */
SaveOutcome SaveCopy(const QString &source, const QString &target, bool privateCopy, bool replace, QString *reason);

} // namespace dw::app
