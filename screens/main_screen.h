// The main screen: title bar, the framed printer list and its pages, the key help and the
// capture defaults.
#pragma once

namespace quilan {

void title();
void screen1();
void screen2();

}  // namespace quilan
