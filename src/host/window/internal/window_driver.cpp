/*
 * Accepts desktop drivers by name, or any the user chose.
 */
#include "host/window/internal/window_driver.h"

namespace vornak {

bool AcceptsVideoDriver(std::string_view driver, bool chosenByUser) {
  return chosenByUser || driver == "x11" || driver == "wayland";
}

}  // namespace vornak
