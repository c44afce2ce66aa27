#include "logbook/logbook_commands.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "host/png/png_file.h"
#include "logbook/heart_rate_file.h"
#include "logbook/internal/chart_picture.h"
#include "logbook/internal/fit_document.h"
#include "logbook/internal/iso_time.h"
#include "logbook/internal/progress_chart.h"
#include "logbook/internal/progress_table.h"
#include "logbook/internal/tcx_document.h"
#include "logbook/log_file.h"
#include "storage/file_places.h"
#include "storage/file_replacement.h"

namespace vornak {
namespace {

constexpr int kFailureStatus = 1;
constexpr int kDefaultColumns = 80;

// The log's workouts, each damaged line told on `err`; none, with the
// message on `err`, when the log holds none that can be read.
std::optional<std::vector<LogEntry>> Workouts(FileSystem& files, std::ostream& err) {
  ParsedLog log = ReadLog(files);
  if (!log.error.empty()) {
    err << "vornak20: " << log.error << "\n";
    return std::nullopt;
  }
  for (const std::string& warning : log.warnings) err << "vornak20: " << warning << "\n";
  if (log.entries.empty()) {
    err << "vornak20: " << kLogbookFileName << " holds no workout yet\n";
    return std::nullopt;
  }
  return std::move(log.entries);
}

// Writes `text` as a new file; false with errno set when it cannot, and
// then no part of it stays. EEXIST: the file was there.
bool WriteNewFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  int error = 0;
  for (std::size_t done = 0; done < text.size() && error == 0;) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0) {
      error = ENOSPC;  // the disk takes nothing more
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) return true;
  ::unlink(path.c_str());
  errno = error;
  return false;
}

// The strap's readings of each workout, by its start; a damaged heart-rate
// file is told on `err` and its readings are left out, since the export
// stands without them.
std::map<std::string, HeartRateSeconds> HeartRatesByStart(FileSystem& files, std::ostream& err) {
  const ParsedHeartRates read = ReadHeartRates(files);
  if (!read.error.empty()) err << "vornak20: " << read.error << "; the export has no heart rates\n";
  for (const std::string& warning : read.warnings) err << "vornak20: " << warning << "\n";
  std::map<std::string, HeartRateSeconds> byStart;
  for (const HeartRateSample& sample : read.samples) {
    // Workouts of the same second (a clock set back) share their lines:
    // each second keeps its first reading.
    byStart[LocalIsoText(sample.start)].emplace(sample.second, sample.bpm);
  }
  return byStart;
}

// A form a workout is exported in.
struct ExportFormat {
  const char* name;       // in what the export tells: "TCX"
  const char* extension;  // of its files: ".tcx"
  std::string (*document)(const LogEntry& entry, const HeartRateSeconds& heartRates);
  // Whether the form can hold the workout (none: every one), and why not.
  bool (*holds)(const LogEntry& entry) = nullptr;
  const char* whyNot = "";        // "FIT cannot date a workout before ..."
  const char* leftOutBecause = "";  // after "N left out, "
};

std::string FitBytes(const LogEntry& entry, const HeartRateSeconds& heartRates) {
  const std::vector<std::uint8_t> bytes = FitDocument(entry, heartRates);
  return {bytes.begin(), bytes.end()};
}

const ExportFormat kTcx{"TCX", ".tcx", TcxDocument};
const ExportFormat kFit{"FIT", ".fit", FitBytes, FitCanDate, "FIT cannot date a workout before 1989-12-31 00:00 UTC",
                        "dated before 1989-12-31"};

// Writes one file of `format` for each of `entries` into `directory`, with
// the rates of `heartRates`.
int WriteExports(const std::vector<LogEntry>& entries, const std::map<std::string, HeartRateSeconds>& heartRates,
                 const std::string& directory, const ExportFormat& format, std::ostream& out, std::ostream& err) {
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
    err << "vornak20: cannot make the folder " << directory << " (" << std::strerror(errno) << ")\n";
    return kFailureStatus;
  }
  int written = 0, kept = 0, leftOut = 0;
  std::map<std::string, int> sameSecond;  // workouts so far, by the second they began
  for (const LogEntry& entry : entries) {
    if (format.holds != nullptr && !format.holds(entry)) {
      err << "vornak20: the workout of " << LocalIsoText(entry.start) << " is left out of the " << format.name
          << " files: " << format.whyNot << "\n";
      ++leftOut;
      continue;
    }
    const int occurrence = ++sameSecond[ExportFileName(entry, format.extension)];
    const std::string path = directory + "/" + ExportFileName(entry, format.extension, occurrence);
    const auto rates = heartRates.find(LocalIsoText(entry.start));
    if (WriteNewFile(path, format.document(entry, rates == heartRates.end() ? HeartRateSeconds{} : rates->second))) {
      ++written;
    } else if (errno == EEXIST) {
      ++kept;
    } else {
      err << "vornak20: cannot write " << path << " (" << std::strerror(errno) << ")\n";
      return kFailureStatus;
    }
  }
  out << "Wrote " << written << " " << format.name << " file" << (written == 1 ? "" : "s") << " to " << directory;
  if (kept > 0) out << "; " << kept << " already there, left alone";
  if (leftOut > 0) out << "; " << leftOut << " left out, " << format.leftOutBecause;
  out << "\n";
  return 0;
}

}  // namespace

LogbookViewOptions ViewOptionsForStandardOutput() {
  LogbookViewOptions options;
  options.columns = kDefaultColumns;
  winsize size{};
  if (isatty(STDOUT_FILENO) != 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    options.columns = size.ws_col;
  }
  std::setlocale(LC_CTYPE, "");
  options.unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return options;
}

int ShowLogbook(const LogbookViewOptions& options, FileSystem& files, std::ostream& out, std::ostream& err) {
  const std::optional<std::vector<LogEntry>> entries = Workouts(files, err);
  if (!entries) return kFailureStatus;
  out << ProgressTable(*entries, options.columns, options.unicode) << "\n";
  if (options.pngPath.empty()) {
    out << ProgressChart(*entries, options.columns, options.unicode);
    return 0;
  }
  if (options.font == nullptr) {
    err << "vornak20: no font to draw the chart with\n";
    return kFailureStatus;
  }
  std::vector<std::uint8_t> picture;
  std::string error;
  if (!EncodePng(ChartPicture(*entries, *options.font), picture, error)) {
    err << "vornak20: cannot draw the chart (" << error << ")\n";
    return kFailureStatus;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(picture.data()), picture.size());
  error = ReplaceFile(files, options.pngPath, bytes, ProgramFiles(files));
  if (!error.empty()) {
    err << "vornak20: " << error << "\n";
    return kFailureStatus;
  }
  out << "The chart is drawn in " << options.pngPath << "\n";
  return 0;
}

int ExportWorkouts(const ExportFolders& folders, FileSystem& files, std::ostream& out, std::ostream& err) {
  // The log and the heart-rate file are read once, and what they hold that
  // is damaged is told once, whatever the forms.
  const std::optional<std::vector<LogEntry>> entries = Workouts(files, err);
  if (!entries) return kFailureStatus;
  const std::map<std::string, HeartRateSeconds> heartRates = HeartRatesByStart(files, err);
  for (const auto& [folder, format] : {std::pair{&folders.tcx, &kTcx}, std::pair{&folders.fit, &kFit}}) {
    if (!*folder) continue;
    const int status = WriteExports(*entries, heartRates, **folder, *format, out, err);
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace vornak
