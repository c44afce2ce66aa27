// make_fonts FONT_DIR SOURCE: reads the PC's two console fonts from FONT_DIR
// (Debian's console-data puts them in /usr/share/consolefonts) and writes
// SOURCE, the C++ file that compiles them into the program (see
// console_fonts/font_source.h), so that the program reads no font at start.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "console_fonts/console_fonts.h"
#include "console_fonts/font_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_fonts FONT_DIR SOURCE\n";
    return 2;
  }
  std::string error;
  const std::optional<vornak::ConsoleFonts> fonts = vornak::LoadConsoleFonts(argv[1], error);
  if (!fonts) {
    std::cerr << "make_fonts: " << error << "\n";
    return 1;
  }
  const std::string source =
      vornak::ConsoleFontsSource(*fonts, std::string(vornak::kGraphicsFontFile) + " and " + vornak::kTextFontFile);
  // Written beside and renamed, so that a failed run leaves no half file.
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(source.data(), static_cast<std::streamsize>(source.size()));
    if (!file.flush()) {
      std::cerr << "make_fonts: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << "make_fonts: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
