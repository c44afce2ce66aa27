// The web page's program: the PC's program on the web host, its files in the
// browser's storage and its pictures built in. The page itself (web_host's
// shell) starts it, shows it and starts it anew.
#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "host/web/web_host.h"
#include "host/web/web_storage.h"
#include "launch/fatal_explanation.h"
#include "logbook/log_file.h"
#include "logbook/utf8_text.h"
#include "platform/graphics/pc_fonts.h"
#include "storage/profile_check.h"
#include "storage/record_layout.h"
#include "storage/rower_image_file.h"
#include "storage/stored_file_system.h"
#include "training/program.h"

// vornak20.pic, built in (web_pictures.cpp, made by the build).
extern const unsigned char kWebPictureFile[];
extern const std::size_t kWebPictureFileSize;

namespace {

constexpr const char* kStorePlace = "the browser's storage";

// The browser's storage, which remembers the files it refused to store, so
// that a fatal end on one of them says the browser refused it.
class BrowserStore final : public vornak::FileStore {
 public:
  std::optional<std::string> Load(const std::string& name) override { return vornak::LoadFromBrowser(name); }
  bool Save(const std::string& name, const std::string& bytes) override {
    const bool stored = vornak::SaveInBrowser(name, bytes);
    if (!stored) refused_.insert(name);
    return stored;
  }
  void Erase(const std::string& name) override { vornak::EraseFromBrowser(name); }
  bool Refused(const std::string& name) const { return refused_.count(name) != 0; }

 private:
  std::set<std::string> refused_;
};

}  // namespace

int main() {
  BrowserStore store;
  const std::string pictures(reinterpret_cast<const char*>(kWebPictureFile), kWebPictureFileSize);
  vornak::StoredFileSystem files(store, {{vornak::kRowerImageFileName, pictures}});
  vornak::WebHostParts web = vornak::OpenWebHost();
  vornak::LogbookState logbook;
  logbook.utcOffsetMinutes = web.page->UtcOffsetMinutes();
  // A page closed after a workout its log refused would lose it: the page
  // says so at once and keeps the line to download.
  logbook.onLogFailure = [&web](const std::string& failure, const std::string& line) {
    web.page->OfferUnlogged(failure, vornak::kLogHeader, line);
  };
  vornak::FatalEnd fatal;
  const vornak::PcFonts& fonts = vornak::BuiltInPcFonts();
  const int status = vornak::RunProgram(*web.host, fonts.graphics8x8, fonts.text8x16, files, &logbook, &fatal);
  if (!fatal.message.empty()) {
    web.page->Tell(store.Refused(fatal.file) ? vornak::RefusedStoreExplanation(fatal, kStorePlace)
                                             : vornak::FatalExplanation(fatal, kStorePlace));
  }
  if (logbook.failures > 0) web.page->Tell(vornak::LogFailureReport(logbook.firstFailure, logbook.failures));
  return status;
}

// What the page asks before a file a user picked replaces the profile: 1
// when `bytes` are a profile, and then `told` is its name as the home
// screen shows it (UTF-8) and `numbers` its age and level; 0 when they are
// not, and `told` says why. Valid until the next call. (Exported by the
// page's link, web_page.cmake.)
extern "C" int vornak_web_check_profile(const char* bytes, int length, const char** told, int* numbers) {
  static std::string text;
  const std::string given(bytes, static_cast<std::size_t>(length));
  const vornak::ProfileFault fault = vornak::FindProfileFault(given);
  if (fault != vornak::ProfileFault::kNone) {
    text = vornak::DescribeProfileFault(fault, given);
    *told = text.c_str();
    return 0;
  }
  vornak::RecordBytes record{};
  std::copy(given.begin(), given.end(), record.begin());
  const vornak::TrainerRecord decoded = vornak::DecodeRecord(record);
  text = vornak::PcTextAsUtf8(decoded.name);
  *told = text.c_str();
  numbers[0] = decoded.age;
  numbers[1] = decoded.level;
  return 1;
}
