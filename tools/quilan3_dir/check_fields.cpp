/*
 * Checks what the fields hold against what the menu and the utilities can handle. One pass sorts
 * the rows that name queues and judges each distinct name once, against its neighbour in that
 * order and against queues.dbf through the QueueIndex. The other goes row by row over the raw
 * bytes of both tables and the length of each message. Both only add to the Findings they are
 * given.
 */
#include "tools/quilan3_dir/check_fields.h"

#include <algorithm>
#include <string>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

bool has_control(const char* bytes, std::size_t length) {
  return std::any_of(bytes, bytes + length, is_control);
}

// What a queue name does on the utilities' command line, or nothing.
const char* command_line_trouble(const std::string& name) {
  // queue_of has cut the padding, so a blank found here belongs to the name itself. One trouble is
  // told per name: "-a b" is reported for its blank, not for its dash.
  if (name.find(' ') != std::string::npos)
    return "holds a blank: the utilities take it as more than one word";
  if (!name.empty() && (name[0] == '/' || name[0] == '-'))
    return "begins with an option character: the utilities may take it as an option";
  return nullptr;
}

}  // namespace

void check_named_queues(const RowImage& rows, const Index& named_rows, const QueueIndex& index,
                        Findings& findings) {
  // Sorting brings equal names together and puts names that share their first 18 characters side
  // by side, so comparing each group with the one before it is enough. The sort is stable, so the
  // login a finding names is the first in `named_rows` with that queue.
  const Index named = by_queue_name<printer_rec>(rows, kQueueNameWidth, named_rows);
  const printer_rec* previous = nullptr;
  // Each turn takes one group of equal names: for rows A, A, B the first turn has end 2 and uses
  // 2, and the next starts at 2.
  for (std::size_t at = 0; at < named.size();) {
    const printer_rec& r = rows.as<printer_rec>(named[at]);
    std::size_t end = at + 1;
    while (end < named.size() && compare_names(rows.as<printer_rec>(named[end]).que_name,
                                               r.que_name, kQueueNameWidth) == 0)
      ++end;
    const std::size_t uses = end - at;
    at = end;
    const std::string name_text = queue_of(r);
    const std::string name = quoted(name_text);
    // Two named queues that agree where the merge compares share one row unless each has
    // its own; when each has, the warning on the rows of queues.dbf already says so.
    if (previous && compare_names(previous->que_name, r.que_name, kComparedNameLength) == 0 &&
        !(index.has_own_row(r.que_name) && index.has_own_row(previous->que_name)))
      findings.warning("named queues that agree in 18 characters",
                       "printer.dbf names queues " + quoted(queue_of(*previous)) + " and " + name +
                           ", which agree in their first 18 characters: the menu cannot tell " +
                           "them apart");
    previous = &r;
    // row_of falls back to the first 18 characters, so this is a breach only when no row agrees
    // even in those.
    if (!index.row_of(r.que_name))
      findings.breach("queues without a row in queues.dbf",
                      "queue " + name + " has no row in queues.dbf (" +
                          (uses == 1 ? "login " + quoted(login_of(r)) + " names it"
                                     : std::to_string(uses) + " logins name it, " +
                                           quoted(login_of(r)) + " first") +
                          ")");
    if (name_text.size() > kShownNameLength)
      findings.warning("queue names longer than 19 characters",
                       "queue " + name + " is longer than 19 characters: the menu's command " +
                           "line names it " + quoted(name_text.substr(0, kShownNameLength)));
    if (const char* trouble = command_line_trouble(name_text))
      findings.warning("queue names the utilities misread", "queue " + name + " " + trouble);
  }
}

void check_fields(const RowImage& printers, const RowImage& queues, Findings& findings) {
  for (std::uint64_t i = 0; i < printers.rows(); ++i)
    if (has_control(printers.row(i), sizeof(printer_rec)))
      findings.warning("printer.dbf rows holding control characters",
                       row_label(kPrinterTable, i) + ": a control character in its login or queue");
  for (std::uint64_t i = 0; i < queues.rows(); ++i) {
    const queue_rec& r = queues.as<queue_rec>(i);
    if (has_control(queues.row(i), sizeof(queue_rec)))
      findings.warning(
          "queues.dbf rows holding control characters",
          row_label(kQueuesTable, i) + ": a control character in its location, message or queue");
    // The padding is cut before measuring, so blanks that merely fill the field do not make a
    // message too long.
    const std::string message = field_text(r.message, kMessageWidth);
    if (message.size() > kShownMessageLength)
      findings.warning("messages longer than the menu shows",
                       row_label(kQueuesTable, i) + ": the message of queue " +
                           quoted(queue_of(r)) + " has " + std::to_string(message.size()) +
                           " characters; the menu shows the first " +
                           std::to_string(kShownMessageLength) + ", " +
                           quoted(message.substr(0, kShownMessageLength)));
  }
}

}  // namespace quilan::dirtool
