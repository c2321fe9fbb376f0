#pragma once

namespace quilan {

// The warning beep: five short rising tones, about 105 ms; returns when it has ended.
void beep2();

}  // namespace quilan
