#pragma once
// alsa-lib writes every failed configuration lookup to stderr ("cannot find
// card '0'"), which on a machine without sound card means a screenful per
// start. The station handles those failures itself, so the messages go.

namespace gw {

void AlsaMeldungenAbschalten();

} // namespace gw
