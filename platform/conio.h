// The console calls of the DOS design, bound to the platform of the current run.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace quilan {

// The platform every call below acts on; set by the run for its duration.
void bind_platform(Platform* p);
// The platform bound now; only valid during a run.
Platform& platform();

// The foreground (and blink) of the text written from now on; the background stays.
void textcolor(int c);
// The background of the text written from now on; the foreground stays.
void textbackground(int b);
// The window that positions, clearing and writing keep to, the cursor at its top left.
void window(int left, int top, int right, int bottom);
// The window blanked in the current colours, the cursor at its top left.
void clrscr();
// The cursor to column x, row y of the window; a place outside it leaves the cursor where it is.
void gotoxy(int x, int y);
// The cursor's column and row within the window.
int wherex();
int wherey();
// %d, %c and %s (and the rest of printf's conversions) written at the cursor.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text that comes from data (table fields, the login name, a typed file name) written at
// the cursor with every byte as its code page 437 glyph: a BEL, LF, CR or BS in it shows
// as a character and never rings or moves the cursor. Program texts use cprintf.
void cputs_glyphs(std::string_view text);
// The cursor hidden (0) or in its normal shape (any other type).
void _setcursortype(int type);
// A rectangle of the screen saved, two bytes a cell (character, attribute), and put back.
void gettext(int left, int top, int right, int bottom, void* dest);
void puttext(int left, int top, int right, int bottom, const void* src);

// The next key code, waiting for it, not echoed; a two-code key gives 0 first.
int getch();
// One key whole: the second code of a two-code key is taken with its 0, so that nothing of
// the key is left for the next read. Returns the first code (0 for a two-code key).
int getch_whole();
// Whether a key is waiting to be read.
bool kbhit();
// One line ended by Enter, at most max characters, the line end not stored; each
// character is echoed as its glyph.
// A character the line has no room for is neither stored nor echoed: refused() is called.
// Backspace takes back the last character; a two-code key is passed over.
void read_line(char* dest, int max, void (*refused)());

// The speaker: a tone that sounds until nosound, and a pause in milliseconds.
void sound(unsigned hz);
void nosound();
void delay(unsigned ms);
// The time of day and the date, as the platform's clock has them.
void gettime(time* t);
void getdate(date* d);

// A formatted write to standard output; the console acts on the ANSI clear-screen
// sequence ESC [ 2 J and shows every other byte as teletype output.
int printf_stdout(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A variable of the run's environment; null when it is not set.
const char* getenv_value(const char* name);
// The current drive, 0 for A.
int getdisk();
// Runs a command line to its end in the same console; returns its exit status.
int system_command(const char* line);
// The end of the run leaves the cursor where the last command left it.
void keep_command_cursor();

}  // namespace quilan
