/*
 * Applies a capture's options to lpoptions text, then undoes them in a second Lpoptions parsed
 * from the first one's output. The CaptureRecord is the one thing carried between the two.
 */
#include "tools/netutils/lpoptions.h"

#include <gtest/gtest.h>

namespace quilan::netutils {
namespace {

TEST(Lpoptions, ACaptureAndItsUndoChangeOnlyTheirOwnLines) {
  const std::string kept =
      "# the user's own words\n"
      "dest  FLOOR1/duplex sides=two-sided-long-edge\n"
      "Dest OTHER media=\"A4 plain\"\n";
  const struct {
    const char* name;
    std::string before, after_capture, after_undo;
  } cases[] = {
      {"none before", "", "Default FLOOR2 copies=3 job-sheets=none\n", ""},
      {"untouched lines stay byte for byte", kept,
       kept + "Default FLOOR2 copies=3 job-sheets=none\n", kept},
      {"a value of the user's comes back", "Dest floor2 copies=2 cpi=12\n",
       "Default floor2 copies=3 cpi=12 job-sheets=none\n", "Dest floor2 copies=2 cpi=12\n"},
      {"another default loses its mark only", "Default OTHER media=\"A4 plain\"\n",
       "Dest OTHER media=A4\\ plain\nDefault FLOOR2 copies=3 job-sheets=none\n",
       "Dest OTHER media=A4\\ plain\n"},
  };
  const std::vector<Option> options = {{"copies", "3"}, {"job-sheets", "none"}};
  for (const auto& c : cases) {
    Lpoptions settings(c.before);
    // The new text no longer holds the user's copies=2, so undo can bring it back only from what
    // apply returned into this record.
    CaptureRecord record{"FLOOR2", options, settings.apply("FLOOR2", options), {}, ""};
    EXPECT_EQ(settings.text(), c.after_capture) << c.name;
    Lpoptions again(settings.text());
    again.undo(record);
    EXPECT_EQ(again.text(), c.after_undo) << c.name;
  }
}

TEST(Lpoptions, UndoLeavesAValueTheUserChangedSince) {
  Lpoptions settings("Default FLOOR2 copies=5\n");
  // The record says copies=3 but the text says 5, so the value stays and only the default mark is
  // taken back: Default becomes Dest.
  settings.undo({"FLOOR2", {{"copies", "3"}}, {}, {}, ""});
  EXPECT_EQ(settings.text(), "Dest FLOOR2 copies=5\n");
}

}  // namespace
}  // namespace quilan::netutils
