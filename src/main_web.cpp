// The web page's program: the PC's program on the web host, its files in the
// browser's storage and its pictures built in. The page itself (web_host's
// shell) starts it, shows it and starts it anew.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "host/web/web_host.h"
#include "host/web/web_storage.h"
#include "launch/fatal_explanation.h"
#include "logbook/log_file.h"
#include "platform/graphics/pc_fonts.h"
#include "storage/rower_image_file.h"
#include "storage/stored_file_system.h"
#include "training/program.h"

// vornak20.pic, built in (web_pictures.cpp, made by the build).
extern const unsigned char kWebPictureFile[];
extern const std::size_t kWebPictureFileSize;

namespace {

class BrowserStore final : public vornak::FileStore {
 public:
  std::optional<std::string> Load(const std::string& name) override { return vornak::LoadFromBrowser(name); }
  bool Save(const std::string& name, const std::string& bytes) override { return vornak::SaveInBrowser(name, bytes); }
  void Erase(const std::string& name) override { vornak::EraseFromBrowser(name); }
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
  if (!fatal.message.empty()) web.page->Tell(vornak::FatalExplanation(fatal, "the browser's storage"));
  if (logbook.failures > 0) web.page->Tell(vornak::LogFailureReport(logbook.firstFailure, logbook.failures));
  return status;
}
