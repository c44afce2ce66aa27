/*
 * Builds the sentence that tells a user why the program ended, from the message and the file name
 * a FatalEnd carries. FatalExplanation has WhatFile name the file, then hands that name to
 * Meaning, which picks cause and advice by comparing the message with the known texts.
 * RefusedStoreExplanation uses the same naming but goes round Meaning. The text is returned
 * without a line end, and no file is touched.
 */
#include "launch/fatal_explanation.h"

#include <string_view>

#include "storage/file_places.h"
#include "storage/record_file.h"
#include "storage/rower_image_file.h"

namespace vornak {
namespace {

// The two known files get a plain name with the path in brackets; another file is called by its
// path alone.
std::string WhatFile(const FatalEnd& fatal, const std::string& place) {
  if (fatal.file == kRowerImageFileName) return "the rower pictures (" + place + ")";
  if (fatal.file == kRecordFileName) return "the profile (" + place + ")";
  return place;
}

// What the message means for the file, and what to do about it.
std::string Meaning(std::string_view message, const FatalEnd& fatal, const std::string& file) {
  const bool pictures = fatal.file == kRowerImageFileName;
  if (message == message::kFileNotFound) {
    return file + " is not there" +
           (pictures ? ": copy vornak20.pic into that folder, or start the installed program from a folder without "
                       "vornak20.dat, where it uses its own pictures"
                     : "");
  }
  if (message == message::kInputPastEnd) {
    return file + " is cut short or damaged: copy the pictures there again (the installed ones are in "
                  "share/vornak20 beside the program's bin folder)";
  }
  if (message == message::kPathFileAccessError) {
    return file + " could not be read or written: it is no regular file (a device, a FIFO, a folder, another user's "
                  "link), it is read-only, or its folder may not be written";
  }
  if (message == message::kPermissionDenied) return file + " is locked, or on a disk that may not be written";
  if (message == message::kDiskFull) {
    return file + " could not be written: the disk is full or the file size limit (ulimit -f) is reached; the old "
                  "profile is as it was";
  }
  if (message == message::kTooManyFiles) return file + " could not be made: no more files fit on the disk or in its folder";
  // A message matched by no branch above ends here, so a new one needs its own branch before this
  // line.
  return file + " could not be used: the disk or the device holding it failed";
}

}  // namespace

std::string FatalExplanation(const FatalEnd& fatal, const std::string& place) {
  const std::string head = "the program ended on \"" + fatal.message + "\"";
  // Without a file there is no subject for Meaning's sentence, so this end is told before WhatFile
  // is asked.
  if (fatal.file.empty()) return head + ": a value it worked with was out of its range";
  return head + ": " + Meaning(fatal.message, fatal, WhatFile(fatal, place));
}

std::string RefusedStoreExplanation(const FatalEnd& fatal, const std::string& place) {
  return "the program ended on \"" + fatal.message + "\": " + WhatFile(fatal, place) +
         " could not be kept: the browser refused to store it (a private window may store nothing, or the room it "
         "gives this page is full); what it held before is as it was";
}

}  // namespace vornak
