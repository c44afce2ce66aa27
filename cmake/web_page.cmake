# The page (emscripten only): placeholder until the web host is built.
