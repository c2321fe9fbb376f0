// Placeholders for the screens and the menu keys until they land.
#include "app/menu_keys.h"
#include "app/state.h"
#include "platform/conio.h"
#include "screens/main_screen.h"

namespace quilan {

void title() {}
void screen1() {}
void screen2() {}

void choice1() {}
void get_option() { st.c = static_cast<char>(getch()); }
void options() {
  if (st.c == 13 || st.c == 27 || st.c == '3') st.done = 1;
}

}  // namespace quilan
