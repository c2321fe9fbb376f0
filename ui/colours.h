// The three colour schemes; each sets the console's current colours and draws nothing.
#pragma once

namespace quilan {

enum Colour {
  BLACK,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHTGRAY,
  DARKGRAY,
  LIGHTBLUE,
  LIGHTGREEN,
  LIGHTCYAN,
  LIGHTRED,
  LIGHTMAGENTA,
  YELLOW,
  WHITE,
};
inline constexpr int BLINK = 128;

void rev_vid();   // white on red: prompts, dialogues, the editor panel, the help screen
void norm_vid();  // yellow on blue: the main screen
void mess_vid();  // blue on cyan: messages and field-help panels
// Blue on light gray, the title bar's pair, set background first.
void title_vid();

}  // namespace quilan
