/*
 * Draws the help from constant tables over a screen that is already there. The full page puts each
 * line at its own cell, waits for a key and then restores the cells it covered. A field text fills
 * a small panel from the top down and returns at once, so the panel stands until the caller puts
 * the rows back. Both go through one line writer, which takes the start-up drive's letter from
 * `st`, so that letter has to be set before any help is shown.
 */
#include "screens/help.h"

#include "platform/conio.h"
#include "screens/placed_text.h"
#include "state/run_state.h"
#include "ui/clock.h"
#include "ui/colours.h"
#include "ui/rect.h"

namespace quilan {
namespace {

// A line of help. Where it names the start-up drive, the letter stands between `text`
// and `after_drive`: no help text is ever read as a format.
struct HelpLine {
  // Null in the slots a shorter topic leaves unfilled: Banner has three lines, so its last three
  // slots are null.
  const char* text;
  const char* after_drive = nullptr;
};

// A help line at column x, row y, the start-up drive's letter where the line names it.
void help_line_at(int x, int y, const HelpLine& line) {
  // text_at leaves the cursor just past `text`, so the letter follows without a move of its own:
  // in the file help, "The '" fills columns 5 to 9 and the letter lands in column 10.
  text_at(x, y, line.text);
  if (line.after_drive) cprintf("%c%s", st.drive, line.after_drive);
}

struct PlacedHelp {
  int x, y;
  HelpLine line;
};

// The first and last lines lie on rows 3 and 23, the edges of the page's frame, so they must be
// written after the frame or it would wipe them out.
constexpr PlacedHelp kHelpScreen[] = {
    {20, 3, {"Help Screen"}},
    {3, 4, {"QUILAN3 ver. 3.1 helps you control where you want to send your print job."}},
    {3, 6, {"All the printers that you are able to use are displayed.  Choose the letter"}},
    {3, 7, {"on the left side to choose a printer with the options at the bottom of the"}},
    {3, 8, {"screen."}},
    {3, 10, {"If you want to capture to a file hit 1.  This means all output will"}},
    {3, 11, {"be saved to a file. Drive ", ": is assumed. To use this file end capturing"}},
    {3, 12, {"by choosing 'A' for local printer. This is the same as the Netware Endcap "}},
    {3, 13, {"command."}},
    {3, 14, {"To view the capture status, hit 2."}},
    {3, 15, {"To end this program without changes hit 3, <Escape> or <Enter>"}},
    {3, 16, {"F2 enables changing the defaults on the bottom of the screen."}},
    {3, 17, {"Help is displayed when changing the default options."}},
    {3, 20, {"Call the Help Desk or enter 'Help Capture' at any DOS prompt to learn"}},
    {3, 21, {"more about the options."}},
    {14, 23, {"Hit any key to continue"}},
};

// The order must match the blocks of kFieldHelp, which are found by position alone. kTopics stays
// last, as it is the number of blocks.
enum Topic { kTimeout, kBanner, kFormFeed, kCopies, kForm, kNotify, kFile, kTopics };

// The lines of each field-help text, from row 6 of the panel down; the panel has room
// for six.
constexpr HelpLine kFieldHelp[kTopics][6] = {
    {
        // Timeout
        {"Include this option if you want to print from an application without"},
        {"exiting.  The Timeout option sends data to the printer a specified number"},
        {"of seconds after the application last writes to the file. Increase the"},
        {"Timeout if only part of the file is printed.  If using a Postscript "},
        {"printer, disable Timeout. That means TI=0 or make Enable a blank."},
        {"For example: 015 means wait 15 seconds before sending data to printer."},
    },
    {
        // Banner
        {"If Banner is enabled the printer will print a banner page at the "},
        {"beginning of your print job. Your logon name will be on the banner page."},
        {"Enter an X to enable or <space> to disable."},
    },
    {
        // FormFeed
        {"Include this option to enable a form feed after your job has been"},
        {"printed. FormFeed enabled means that the printer starts printing the next"},
        {"job at the top of the next sheet of paper.  If an application sends a "},
        {"form feed at the end of a print job, adding this option causes a blank "},
        {"page to be fed through printer. WordPerfect and 1-2-3 are among the "},
        {"programs that send a form feed when done printing."},
    },
    {
        // Copies
        {"Use this option to indicate how many copies you want to print."},
        {"Default is 1. Enter two digits for number of copies. System allows "},
        {"up to 99 copies."},
    },
    {
        // Form
        {"Use this option to indicate which form number to use.  At this time"},
        {"we have not defined forms other than 0."},
    },
    {
        // Notify
        {"Use this option if you want the file server to send you a message"},
        {"when your print job is completed."},
        {"Enter a Y to enable or N for no."},
    },
    {
        // File
        {"Use this option if you want to save all printer output to a disk file."},
        {"The '", ":' for the drive name is part of the program. Enter a valid"},
        {"file name. You may include full directory names. Ex. test1.scr."},
        {"Note! File names may not start with or include blank spaces, *, or ?"},
        {"In order to use the file you must end the capturing either with the"},
        {"ENDCAP command at a DOS prompt or local printer option in this program."},
    },
};

// The field-help panel, filled with the lines of one topic; leaves yellow on blue.
void field_help(Topic topic) {
  // Comes first because it wipes the previous topic, which may have had more lines, and sets the
  // colours the new lines are written in.
  help_d();
  int row = 6;
  // A null slot takes no row. Lines start in column 5 and the frame stands in column 78, so a line
  // has room for 73 characters, the drive letter included; the second Timeout line uses them all.
  for (const HelpLine& line : kFieldHelp[topic])
    if (line.text) help_line_at(5, row++, line);
  norm_vid();
}

}  // namespace

void help1() {
  // 23 rows of 80 cells at two bytes each take 3680 of the buffer's 4096 bytes. The defaults
  // editor keeps its rows in st.scrbuff, which this leaves alone.
  gettext(1, 3, 80, 25, st.scrbuff1);
  rev_vid();
  panel(1, 3, 80, 23);
  for (const PlacedHelp& t : kHelpScreen) help_line_at(t.x, t.y, t.line);
  // The clock runs here until a key is there; the read below would block with the clock standing
  // still.
  time_on_scr();
  st.c = static_cast<char>(getch_whole());
  puttext(1, 3, 80, 25, st.scrbuff1);
  _setcursortype(2);
}

void help_d() {
  mess_vid();
  panel(3, 5, 78, 12);
}

// These wrappers take no argument so that the defaults editor can hold them as plain function
// pointers in its field tables.
void timout_scr() {
  field_help(kTimeout);
}
void banner_scr() {
  field_help(kBanner);
}
void formf_scr() {
  field_help(kFormFeed);
}
void copies_scr() {
  field_help(kCopies);
}
void form_scr() {
  field_help(kForm);
}
void notif_scr() {
  field_help(kNotify);
}
void file_scr() {
  field_help(kFile);
}

}  // namespace quilan
