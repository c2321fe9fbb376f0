/*
 * Steps through a table of tones, holding each one with delay(); nosound() ends the last.
 */
#include "ui/beep.h"

#include "platform/conio.h"

namespace quilan {
namespace {

struct Tone {
  unsigned hz, ms;
};
constexpr Tone kRising[] = {{440, 20}, {550, 20}, {660, 20}, {770, 20}, {880, 25}};

}  // namespace

void beep2() {
  for (const Tone& tone : kRising) {
    sound(tone.hz);
    delay(tone.ms);
  }
  nosound();
}

}  // namespace quilan
