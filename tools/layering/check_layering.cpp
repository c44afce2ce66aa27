// check_layering [--stamp FILE] ROOT: the layer rules that the include roots
// cannot enforce, checked on the source tree at ROOT by every build (see
// layering/layering_check.h).
#include <iostream>
#include <string_view>
#include <vector>

#include "layering/layering_check.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vornak::layering::RunLayeringCheck(arguments, std::cout, std::cerr);
}
