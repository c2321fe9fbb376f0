# Where quilan3, the print menu, finds this site's printer directory, for every user who
# logs in. Nothing here is in effect: take the "# " off a line to set it (quilan3(1)).
#
# The menu reads printer.dbf and queues.dbf from the current directory, and a table not
# found there from k:\shared\prntr\prntr.dbf or k:\shared\prntr\queues.dbf. Drive
# <letter> stands for the directory that QUILAN_DRIVE_<letter> names, and each name below
# it matches without regard to case; an unset drive counts as a missing table. The
# mapped drive that holds the current directory is also the drive the menu puts before
# the name of a capture file (C: when none does).
#
# export QUILAN_DRIVE_K=/srv/printers      # holds shared/prntr/prntr.dbf and queues.dbf
