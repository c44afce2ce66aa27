/*
 * Loads the graphics font and then the text font from one folder, and gives back either both or
 * nothing. The first font that fails ends the loading, so the error text describes that font
 * alone.
 */
#include "console_fonts/console_fonts.h"

#include "console_fonts/psf_font.h"

namespace vornak {
namespace {

constexpr const char* kPackageAdvice = ": install the Debian package console-data";

// One font of the required height, or the user's message in `error`.
std::optional<Font> LoadFontOfHeight(const std::string& directory, const char* file, int height, std::string& error) {
  const std::string path = directory + "/" + file;
  FontResult result = LoadPsfFile(path);
  if (!result.font) {
    error = result.error + kPackageAdvice;
    return std::nullopt;
  }
  // The PSF reader accepts any height from 1 to 16, so a readable font can still have the wrong
  // shape for its use, such as 16 rows where the graphics mode needs 8.
  if (result.font->height != height) {
    error = path + " has glyphs of " + std::to_string(result.font->height) + " rows, not " + std::to_string(height) +
            kPackageAdvice;
    return std::nullopt;
  }
  return result.font;
}

}  // namespace

std::optional<ConsoleFonts> LoadConsoleFonts(const std::string& directory, std::string& error) {
  std::optional<Font> graphics = LoadFontOfHeight(directory, kGraphicsFontFile, 8, error);
  if (!graphics) return std::nullopt;
  std::optional<Font> text = LoadFontOfHeight(directory, kTextFontFile, 16, error);
  if (!text) return std::nullopt;
  return ConsoleFonts{*graphics, *text};
}

}  // namespace vornak
