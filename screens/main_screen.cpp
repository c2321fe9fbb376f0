#include "screens/main_screen.h"

#include <cstring>

#include "directory/directory_state.h"
#include "directory/records.h"
#include "platform/conio.h"
#include "screens/placed_text.h"
#include "state/run_state.h"
#include "ui/clock.h"
#include "ui/colours.h"
#include "ui/rect.h"

namespace quilan {
namespace {

// The static texts of the list frame, the key help and the settings lines, in the order
// they are written.
constexpr Placed kStaticTexts[] = {
    {7, 4, " Printer "},
    {24, 4, " Location "},
    {51, 4, " Message "},
    {4, 5, "(A) Local Printer             Do not use this choice on a shared printer."},
    {2, 15, "<Escape> to quit without making any changes."},
    {2, 16, "F1 Help   F2 Change default settings  1. Data file. 2. Show status  3. Exit."},
    {2, 20, "Default settings:"},
    {2, 21, "Enable |x|    Banner| |   Formfeed   | |  Number of copies |01|"},
    {2, 22, "Timeout |010| No ban|x|   No Formfeed|x|  Form # | 0|      Notify|n|"},
};

// The white marks of the capture settings in force at start-up, in the order written.
constexpr Placed kDefaultMarks[] = {
    {10, 21, "x"},  {40, 22, "x"},  {11, 22, "010"}, {23, 22, "x"},
    {62, 21, "01"}, {52, 22, " 0"}, {68, 22, "N"},
};

// A queue name that does not sort after two blanks (empty, one blank, or starting with
// two) gets no letter: its row cannot be told apart from a blank one.
bool shows_letter(const char* name) {
  return std::strncmp(name, "  ", 2) > 0;
}

// The list entry on row k (from 0) of the page on screen.
int entry_of_row(int k) {
  return st.page * kRowsPerPage + k;
}

// Row k of the page on screen: letter, name and description of its entry, if it has one.
void list_row(int k) {
  const int p = entry_of_row(k);
  if (p >= printer_dir.que_population) return;
  gotoxy(4, 6 + k);
  cprintf("(%c) ", 'B' + k);
  cputs_glyphs(printer_dir.display_line[p]);
  cprintf("  ");
  cputs_glyphs(printer_dir.queue_mess[p]);
  if (!shows_letter(printer_dir.display_line[p])) text_at(4, 6 + k, "    ");
}

}  // namespace

bool row_shows_printer(int row) {
  const int p = entry_of_row(row - 1);
  return row >= 1 && row <= kRowsPerPage && p < printer_dir.que_population &&
         shows_letter(printer_dir.display_line[p]);
}

void title() {
  title_vid();
  panel(1, 1, 80, 3);
  text_at(5, 2, "Local Area Network Spooled Printers");
  cprintf(" (QUILAN3.1)");
  text_at(63, 3, "User: ");
  gotoxy(69, 3);
  cputs_glyphs(st.userI);
  calltime();
  pDate();
  textbackground(BLUE);
  textcolor(YELLOW);
}

void screen1() {
  frame(1, 4, 80, 14);
  for (const Placed& t : kStaticTexts) text_at(t.x, t.y, t.text);
  textcolor(WHITE);
  for (const Placed& m : kDefaultMarks) text_at(m.x, m.y, m.text);
}

void screen2() {
  norm_vid();
  clrWin(4, 6, 78, 13);
  if (printer_dir.que_population > kRowsPerPage) {
    st.limit = kRowsPerPage;
    norm_vid();
    text_at(2, 17, "<Pg Up>, <Pg Dn>, <Home>, <End> to scroll printer choices");
  } else {
    st.limit = printer_dir.que_population;
    st.page = 0;
  }
  if (printer_dir.que_population > kRowsPerPage - 1) {
    gotoxy(70, 14);
    cprintf("screen %d", st.page + 1);
  }
  for (st.k = 0; st.k < st.limit; ++st.k) list_row(st.k);
}

}  // namespace quilan
