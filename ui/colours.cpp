/*
 * Sets background and text colours in pairs; text printed afterwards takes the pair set last.
 */
#include "ui/colours.h"

#include "platform/conio.h"

namespace quilan {

void rev_vid() {
  textbackground(RED);
  textcolor(WHITE);
}

void norm_vid() {
  textbackground(BLUE);
  textcolor(YELLOW);
}

void mess_vid() {
  textcolor(BLUE);
  textbackground(CYAN);
}

void title_vid() {
  textbackground(LIGHTGRAY);
  textcolor(BLUE);
}

}  // namespace quilan
