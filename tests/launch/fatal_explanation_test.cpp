// The fatal end in plain words: what failed, where it looked, what to do.
#include "launch/fatal_explanation.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

// Holds the words a user reads after a fatal end to their exact text, since the table compares
// whole strings. A FatalEnd pairs the message with the file it concerns, and the place comes as a
// separate argument. The file name decides what the text calls it ("the rower pictures" for
// vornak20.pic, "the profile" for vornak20.dat), the message decides the cause and the advice, and
// the place goes in parentheses. RefusedStoreExplanation takes the same two arguments but gives
// the browser's refusal as the cause.
TEST(FatalExplanation, NamesTheFileItsPlaceAndWhatToDo) {
  struct Case {
    FatalEnd fatal;
    const char* place;
    const char* told;
  };
  // The last row has neither file nor place: its text goes straight from the quoted message to the
  // cause, without a name or empty parentheses.
  const Case cases[] = {
      {{"File not found", "vornak20.pic"}, "/home/anna/row/vornak20.pic",
       "the program ended on \"File not found\": the rower pictures (/home/anna/row/vornak20.pic) is not there: copy "
       "vornak20.pic into that folder, or start the installed program from a folder without vornak20.dat, where it "
       "uses its own pictures"},
      {{"Input past end of file", "vornak20.pic"}, "/srv/vornak20.pic",
       "the program ended on \"Input past end of file\": the rower pictures (/srv/vornak20.pic) is cut short or "
       "damaged: copy the pictures there again (the installed ones are in share/vornak20 beside the program's bin "
       "folder)"},
      {{"Path/File access error", "vornak20.dat"}, "/srv/vornak20.dat",
       "the program ended on \"Path/File access error\": the profile (/srv/vornak20.dat) could not be read or "
       "written: it is no regular file (a device, a FIFO, a folder, another user's link), it is read-only, or its "
       "folder may not be written"},
      {{"Disk full", "vornak20.dat"}, "/srv/vornak20.dat",
       "the program ended on \"Disk full\": the profile (/srv/vornak20.dat) could not be written: the disk is full or "
       "the file size limit (ulimit -f) is reached; the old profile is as it was"},
      {{"Overflow", ""}, "", "the program ended on \"Overflow\": a value it worked with was out of its range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fatal.message);
    EXPECT_EQ(FatalExplanation(c.fatal, c.place), c.told);
  }
}

TEST(FatalExplanation, TellsTheBrowsersRefusalWhateverTheMessage) {
  EXPECT_EQ(RefusedStoreExplanation({"Too many files", "vornak20.dat"}, "the browser's storage"),
            "the program ended on \"Too many files\": the profile (the browser's storage) could not be kept: the "
            "browser refused to store it (a private window may store nothing, or the room it gives this page is "
            "full); what it held before is as it was");
  // FatalExplanation blames a full disk for this same message, so only the quoted message and the
  // place are checked here.
  EXPECT_NE(RefusedStoreExplanation({"Disk full", "vornak20.dat"}, "here").find("\"Disk full\": the profile (here)"),
            std::string::npos);
}

}  // namespace
}  // namespace vornak
