/*
 * Reads and writes single text values in the user's settings, with a fresh QSettings object for
 * each call.
 */
#include "app/settings.h"

#include <QSettings>

namespace dw::app {
namespace {

constexpr int kMaxValue = 259;

QSettings Store() { return QSettings(QSettings::UserScope, "Vantorq", "Dot Weave"); }

} // namespace

bool ReadSetting(const char *name, QString *out) {
    out->clear();
    if (!name) return false;
    *out = Store().value(name).toString().left(kMaxValue);
    return !out->isEmpty();
}

bool WriteSetting(const char *name, const QString &text) {
    QSettings store = Store();
    store.setValue(name, text);
    // sync() pushes the value out now, so that status() can tell of a write that failed.
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace dw::app
