/*
 * Installs an alsa-lib error handler that discards every message, once per process however many
 * callers there are.
 */
#include "sound/AlsaStumm.h"

#include <alsa/asoundlib.h>
#include <mutex>

namespace gw {

namespace {

void Schweigen(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void AlsaMeldungenAbschalten() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { snd_lib_error_set_handler(&Schweigen); });
}

} // namespace gw
